// BoardCreator::CreateBoard: the generation as an AsyncTask, its result back as a Board.
#include <algorithm>
#include <any>
#include <chrono>

#include "engine/core/random.h"
#include "games/word_search/async_task.h"
#include "games/word_search/board_creator.h"

namespace WordSearch {

void BoardCreator::CreateBoard(BoardConfig boardConfig, BoardCompleted OnBoardCompleted) {
    if (!boardConfig.seed) boardConfig.seed = engine::Random::shared().next();
    // A stopped worker ends after the attempt it is in; the budget covers one slow attempt.
    const auto budget = std::chrono::milliseconds(
        std::max<int64_t>(boardConfig.algoTimeoutInMilliseconds, 0) + 500);
    AsyncTask::Start(
        std::any(std::move(boardConfig)),
        [](std::any in, std::stop_token stop) -> std::any {
            BoardConfig config = std::any_cast<BoardConfig>(std::move(in));
            std::optional<Board> board = GenerateBoard(config, nullptr, stop);
            if (!board) return {};
            return std::any(std::move(*board));
        },
        [done = std::move(OnBoardCompleted)](std::any out) {
            if (!done) return;
            if (Board* board = std::any_cast<Board>(&out)) {
                done(std::move(*board));
            } else {
                done(std::nullopt);
            }
        },
        budget);
}

}  // namespace WordSearch
