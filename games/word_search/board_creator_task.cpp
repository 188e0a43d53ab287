// BoardCreator::CreateBoard: the generation as an AsyncTask, its result back as a Board.
#include <any>

#include "games/word_search/async_task.h"
#include "games/word_search/board_creator.h"

namespace WordSearch {

void BoardCreator::CreateBoard(BoardConfig boardConfig, BoardCompleted OnBoardCompleted) {
    AsyncTask::Start(
        std::any(std::move(boardConfig)),
        [](std::any in) -> std::any {
            BoardConfig config = std::any_cast<BoardConfig>(std::move(in));
            std::optional<Board> board = GenerateBoard(config);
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
        });
}

}  // namespace WordSearch
