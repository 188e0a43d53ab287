// Word-search scene tests: waiting for the board worker, and starting a category from the list.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/word_search/async_task.h"
#include "games/word_search/word_search_controller.h"
#include "tests/support/game_test.h"

namespace word_search_test {

// The board worker is a real thread. While one of these lives, each poll waits for it, as the
// headless app does, so a board asked for arrives the next frame however fast or busy the
// build and the machine are. Make it a fixture's first member, so it outlives the run.
struct WaitForBoards {
    WaitForBoards() { WordSearch::AsyncTask::waitForResult = true; }
    ~WaitForBoards() { WordSearch::AsyncTask::waitForResult = false; }
    WaitForBoards(const WaitForBoards&) = delete;
    WaitForBoards& operator=(const WaitForBoards&) = delete;
};

// Whether the board asked for has arrived (within 3 s of game time).
inline bool boardArrives(game_test::GameRun& run, const WordSearch::WordSearchController& c) {
    return run.runUntil([&] { return c.ActiveBoardState() == WordSearch::BoardState::BoardActive; },
                        3) &&
           c.ActiveBoard().has_value();
}

// Taps category k on the main page's list, waits for its board and for the page slide. Call
// it through ASSERT_NO_FATAL_FAILURE, so a board that never came stops the test.
inline void playCategory(game_test::GameRun& run, const WordSearch::WordSearchController& c,
                         int k) {
    run.runFor(1);
    ASSERT_TRUE(
        run.tap("Canvas/PlayArea/Pages/MainScreen/Content/CategoryList/CategoryItem(Clone)[" +
                std::to_string(k) + "]/Item"));
    ASSERT_TRUE(boardArrives(run, c));
    run.runFor(0.5);  // the page slide
}

}  // namespace word_search_test
