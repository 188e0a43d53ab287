// Worker-thread hand-off: results arrive once, on the main thread, through the polling object;
// none when the scene went first. Runs under the thread sanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "games/word_search/async_task.h"
#include "games/word_search/board_creator.h"
#include "tests/games/word_search/board_check.h"

using namespace WordSearch;
using namespace std::chrono_literals;

namespace {

class AsyncTaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setQuiet(true);
        engine::SceneRegistry::add("AsyncTaskTest_Empty", [](engine::World&) {});
        world_ = std::make_unique<engine::World>(engine::World::Options{});
    }

    // Steps frames until `done` holds or a generous wall-clock bound passes (sanitizer builds
    // are slow); returns whether it held.
    template <class Pred>
    bool frameUntil(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world_->frame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    size_t asyncTaskObjects() const {
        size_t n = 0;
        for (const auto& r : world_->roots())
            if (r->name() == "AsyncTask") ++n;
        return n;
    }

    std::unique_ptr<engine::World> world_;
};

}  // namespace

TEST_F(AsyncTaskTest, ResultArrivesOnceOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    constexpr int kTasks = 64;
    std::vector<int> results(kTasks, 0);
    std::vector<int> calls(kTasks, 0);
    std::atomic<int> offMain{0};
    for (int i = 0; i < kTasks; ++i) {
        AsyncTask* task = AsyncTask::Start(
            i,
            [&offMain, mainThread](std::any in) -> std::any {
                if (std::this_thread::get_id() != mainThread) offMain.fetch_add(1);
                return std::any_cast<int>(in) * 10;
            },
            [&, i, mainThread](std::any out) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                ++calls[i];
                results[i] = std::any_cast<int>(out);
            });
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->object().name(), "AsyncTask");
    }
    auto allCalled = [&] {
        for (int c : calls)
            if (c == 0) return false;
        return true;
    };
    ASSERT_TRUE(frameUntil(allCalled));
    world_->frame(1.0 / 60.0);  // the destroys happen at the end of the delivering frame
    for (int i = 0; i < 5; ++i) world_->frame(1.0 / 60.0);
    for (int i = 0; i < kTasks; ++i) {
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(results[i], i * 10);
    }
    EXPECT_EQ(offMain.load(), kTasks);
    EXPECT_EQ(asyncTaskObjects(), 0u);
}

// A scene change while the worker runs: the worker is asked to stop and joined, and nobody
// is called back. A worker that ignores the request past its budget is left to finish on its
// own (a warning) instead of holding the scene change forever.
TEST_F(AsyncTaskTest, NoCallbackWhenTheSceneIsGoneAndTheWorkerIsStopped) {
    std::atomic<bool> release{false};
    int calls = 0;
    AsyncTask* polite = AsyncTask::Start(
        0,
        [](std::any, std::stop_token stop) -> std::any {
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
            return 1;
        },
        [&calls](std::any) { ++calls; });
    AsyncTask* stubborn = AsyncTask::Start(
        0,
        [&release](std::any) -> std::any {
            while (!release.load()) std::this_thread::sleep_for(1ms);
            return 1;
        },
        [&calls](std::any) { ++calls; });
    ASSERT_TRUE(polite && stubborn);
    // The polite worker ends once asked, however slow the machine; the stubborn one never does
    // on its own, so its short budget always runs out.
    polite->stopBudget = 60s;
    stubborn->stopBudget = 20ms;
    std::shared_ptr<TaskInfo> politeInfo = polite->taskInfo;
    std::shared_ptr<TaskInfo> stubbornInfo = stubborn->taskInfo;
    world_->frame(1.0 / 60.0);
    world_->loadScene("AsyncTaskTest_Empty");
    world_->frame(1.0 / 60.0);
    EXPECT_EQ(asyncTaskObjects(), 0u);
    EXPECT_TRUE(politeInfo->IsDone()) << "stopped and joined before the scene went";
    EXPECT_FALSE(stubbornInfo->IsDone());
    EXPECT_TRUE(engine::Log::contains("[AsyncTask] A worker did not stop within 20 ms"));

    release = true;
    EXPECT_TRUE(stubbornInfo->waitDone(60s));  // it ran to its end into the orphaned record
    for (int i = 0; i < 5; ++i) world_->frame(1.0 / 60.0);
    EXPECT_EQ(calls, 0);
}

// Word-search boards come from the session's generator: the same seed gives the same board,
// so a seeded scripted run replays. Quitting mid-generation stops and joins the worker.
TEST(BoardReplayTest, TheSessionSeedDecidesTheBoardAndQuitJoinsTheWorker) {
    engine::Log::setQuiet(true);
    auto boardFor = [](uint32_t seed) {
        engine::World world(engine::World::Options{.seed = seed});
        BoardConfig cfg;
        cfg.rowSize = 8;
        cfg.columnSize = 8;
        cfg.words = {u"apple", u"pear", u"plum", u"fig", u"kiwi"};
        std::optional<Board> out;
        bool done = false;
        BoardCreator::CreateBoard(cfg, [&](std::optional<Board> b) {
            out = std::move(b);
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            world.frame(1.0 / 60.0);
            std::this_thread::sleep_for(1ms);
        }
        return out;
    };
    const std::optional<Board> a = boardFor(42), b = boardFor(42), c = boardFor(43);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(*a, *b);
    EXPECT_NE(a->boardCharacters, c->boardCharacters);

    // A board that never completes with a long budget: the world ends while the worker is in
    // its attempts. Each word fits on its own, but five words of three different letters
    // cannot share nine cells. (A word longer than the board would not do: it is left out
    // before the attempts, and the board is complete at once.)
    std::shared_ptr<TaskInfo> info;
    {
        engine::World world(engine::World::Options{});
        BoardConfig cfg;
        cfg.rowSize = 3;
        cfg.columnSize = 3;
        cfg.words = {u"abc", u"def", u"ghi", u"jkl", u"mno"};
        cfg.algoTimeoutInMilliseconds = 60000;
        BoardCreator::CreateBoard(cfg, [](std::optional<Board>) { FAIL() << "no delivery"; });
        world.frame(1.0 / 60.0);
        auto* task = world.findObjectOfType<AsyncTask>();
        ASSERT_NE(task, nullptr) << "the board was delivered at once";
        info = task->taskInfo;
        ASSERT_NE(info, nullptr);
    }
    EXPECT_TRUE(info->IsDone()) << "the worker was stopped and joined when the world ended";
}

TEST_F(AsyncTaskTest, ThrowingTaskDeliversNothing) {
    bool called = false;
    bool empty = false;
    AsyncTask::Start(
        0, [](std::any) -> std::any { throw std::runtime_error("boom"); },
        [&](std::any out) {
            called = true;
            empty = !out.has_value();
        });
    ASSERT_TRUE(frameUntil([&] { return called; }));
    EXPECT_TRUE(empty);
    EXPECT_TRUE(engine::Log::contains("[AsyncTask] The task failed: boom"));
}

// Many generations in flight at once, each delivered as a valid board (or nothing on the fill
// failure), each exactly once.
TEST_F(AsyncTaskTest, BoardGenerationsHandOffCleanly) {
    constexpr int kBoards = 200;
    constexpr int kInFlight = 8;
    int started = 0, finished = 0, failed = 0;
    auto startOne = [&] {
        const int n = started++;
        BoardConfig cfg;
        cfg.rowSize = 6 + n % 4;
        cfg.columnSize = 6 + n % 3;
        cfg.words = {u"apple", u"pear", u"plum", u"fig", u"kiwi"};
        cfg.filterWords = {u"xx", u"bad"};
        // Every tenth board cannot be filled: each letter is a filter word of its own.
        cfg.randomCharacters = n % 10 == 9 ? Word(u"xy") : Word(u"abcdefghijklmnopqrstuvwxyz");
        if (n % 10 == 9) cfg.filterWords = {u"x", u"y"};
        // A budget no machine's first attempts come near: the five words fit, so the attempts
        // end as soon as they are placed, and a busy machine only takes longer.
        cfg.algoTimeoutInMilliseconds = 60000;
        const std::vector<Word> filters = cfg.filterWords;
        BoardCreator::CreateBoard(std::move(cfg), [&, n, filters](std::optional<Board> board) {
            ++finished;
            if (n % 10 == 9) {
                EXPECT_FALSE(board) << n;
                ++failed;
                return;
            }
            ASSERT_TRUE(board) << n;
            EXPECT_TRUE(WordSearch::testing::isValidBoard(*board, filters)) << n;
            EXPECT_EQ(board->usedWords.size(), 5u) << n;
        });
    };
    while (started < kInFlight) startOne();
    ASSERT_TRUE(frameUntil([&] {
        while (started < kBoards && started - finished < kInFlight) startOne();
        return finished == kBoards;
    }));
    for (int i = 0; i < 3; ++i) world_->frame(1.0 / 60.0);
    EXPECT_EQ(finished, kBoards);
    EXPECT_EQ(failed, kBoards / 10);
    EXPECT_EQ(asyncTaskObjects(), 0u);
}
