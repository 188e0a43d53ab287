// The word search's rounds in the play statistics: a completed board is a win, a timed board
// that runs out is a time-out, and a new game is a new round.
#include <gtest/gtest.h>

#include "engine/core/files.h"
#include "engine/ui/ui.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/word_search_controller.h"
#include "shell/play_statistics.h"
#include "tests/support/game_test.h"

using namespace engine;
using namespace WordSearch;

namespace {

constexpr const char* kScene = "Game2_WordSearch";
constexpr const char* kCategories = "Canvas/PlayArea/Pages/MainScreen/Content/CategoryList";
constexpr const char* kLetters = "Canvas/PlayArea/Pages/GameScreen/Content/Grid/Letters";

class WordSearchRoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run.start({kScene, 1}));
        // The round that began with the scene ends on the file once the parent has agreed.
        run.world().settings().setInt("GDPR_ACCEPTED", 1);
        c = run.component<WordSearchController>(kScene);
        grid = run.component<CharacterGrid>(kLetters);
        ASSERT_TRUE(c && grid);
    }
    void play(int k) {
        run.runFor(1);
        ASSERT_TRUE(run.tap(std::string(kCategories) + "/CategoryItem(Clone)[" + std::to_string(k) +
                            "]/Item"));
        ASSERT_TRUE(
            run.runUntil([&] { return c->ActiveBoardState() == BoardState::BoardActive; }, 3));
        run.runFor(0.5);
    }
    // The rounds on file as "start" or the outcome, in order.
    std::vector<std::string> rounds() {
        std::vector<std::string> out;
        const auto text = readTextFile(run.runner().dataDir() / play_stats::kFileName);
        for (const auto& r : play_stats::parse(text.value_or("")).rounds) {
            EXPECT_EQ(r.game, 2);
            out.push_back(r.ended ? play_stats::toString(r.outcome) : "start");
        }
        return out;
    }

    game_test::GameRun run;
    WordSearchController* c = nullptr;
    CharacterGrid* grid = nullptr;
};

TEST_F(WordSearchRoundsTest, ACompletedBoardIsAWinAndANewGameANewRound) {
    play(1);
    const Board board = *c->ActiveBoard();
    for (const WordPlacement& p : board.wordPlacements)
        c->OnWordSelected(
            p.startingPosition,
            {p.startingPosition.row + (static_cast<int>(p.word.size()) - 1) * p.verticalDirection,
             p.startingPosition.col +
                 (static_cast<int>(p.word.size()) - 1) * p.horizontalDirection});
    ASSERT_EQ(c->ActiveBoardState(), BoardState::Completed);
    EXPECT_EQ(rounds(), std::vector<std::string>{"win"});
    run.runFor(0.5);  // the end popup zooms in
    ASSERT_TRUE(run.tap(
        "Canvas/PlayArea/Pages/GameScreen/Content/CompletePopup/UIContainer/NewGameButton"));
    ASSERT_TRUE(run.runUntil([&] { return c->ActiveBoardState() == BoardState::BoardActive; }, 3));
    EXPECT_EQ(rounds(), (std::vector<std::string>{"win", "start"}));
    run.world().loadScene("Game2_WordSearch");
    run.runner().frame();
    EXPECT_EQ(rounds(), (std::vector<std::string>{"win", "start", "left", "start"}));
}

TEST_F(WordSearchRoundsTest, ATimedBoardThatRunsOutIsATimeOut) {
    for (ModeInfo& m : c->modeInfos) m.isTimed = true;
    for (DifficultyInfo& d : c->difficultyInfos) d.timedModeStartTime = 2;
    play(0);
    ASSERT_TRUE(run.runUntil([&] { return c->ActiveBoardState() == BoardState::TimesUp; }, 5));
    EXPECT_EQ(rounds(), std::vector<std::string>{"timeout"});
}

}  // namespace
