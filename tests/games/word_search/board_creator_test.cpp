// Board generator: finished-board invariants, filter words, the fill failure, single placements.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "games/word_search/board_creator.h"
#include "tests/games/word_search/board_check.h"

using namespace WordSearch;
using WordSearch::testing::isValidBoard;

namespace {

BoardConfig config(int rows, int cols, std::vector<Word> words, std::vector<Word> filters = {},
                   Word letters = u"abcdefghijklmnopqrstuvwxyz", int64_t timeoutMs = 2000) {
    BoardConfig c;
    c.rowSize = rows;
    c.columnSize = cols;
    c.words = std::move(words);
    c.filterWords = std::move(filters);
    c.randomCharacters = std::move(letters);
    c.algoTimeoutInMilliseconds = timeoutMs;
    return c;
}

// A hand-made board from rows of text, ' ' for blank cells.
Board boardOf(std::initializer_list<Word> rows) {
    Board b = BoardCreator::MakeBlankBoard(static_cast<int>(rows.size()),
                                           static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const Word& row : rows) b.boardCharacters[r++].assign(row.begin(), row.end());
    return b;
}

// A budget clock that moves on by `tick` at each reading: the budget is then a count of the
// generator's budget checks, the same on every machine however fast or busy.
BudgetClock countingClock(std::chrono::steady_clock::duration tick = std::chrono::microseconds(1)) {
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now, tick] { return *now += tick; };
}

// A generation on the counting clock: the default 2000 ms budget is two million checks, far
// more than the attempts these boards need.
std::optional<Board> generate(BoardConfig& cfg, BoardCreator::Stats* stats = nullptr) {
    return BoardCreator::GenerateBoard(cfg, stats, {}, countingClock());
}

std::vector<Word> sorted(std::vector<Word> w) {
    std::sort(w.begin(), w.end());
    return w;
}

}  // namespace

// Boards on which every word fits: the first attempt places them all and ends the loop.
TEST(BoardCreator, PlacesEveryWordWhenTheyFit) {
    struct Case {
        const char* name;
        BoardConfig cfg;
    };
    const std::vector<Case> cases = {
        {"10x10, 8 words", config(10, 10,
                                  {u"elephant", u"giraffe", u"monkey", u"zebra", u"lion", u"tiger",
                                   u"bear", u"cat"})},
        {"filtered", config(10, 10, {u"apple", u"banana", u"cherry", u"grape"}, {u"ass", u"bum"})},
        {"one row", config(1, 12, {u"cat", u"dog"})},
        {"non-ASCII, case matters",
         config(8, 8, {u"ñandú", u"Árbol", u"CAMIÓN"}, {u"ár", u"ÑA"}, u"aáeéiíoóuúnñ")},
        {"no words", config(4, 4, {})},
    };
    for (const Case& tc : cases) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            BoardConfig cfg = tc.cfg;
            cfg.seed = seed;
            BoardCreator::Stats stats;
            const auto board = generate(cfg, &stats);
            ASSERT_TRUE(board) << tc.name;
            EXPECT_TRUE(isValidBoard(*board, cfg.filterWords)) << tc.name << " seed " << seed;
            EXPECT_EQ(sorted(board->usedWords), sorted(tc.cfg.words)) << tc.name;
            EXPECT_EQ(stats.attempts, 1) << tc.name;
            // Longest first, the order the generator sorted them in.
            EXPECT_TRUE(
                std::is_sorted(board->usedWords.begin(), board->usedWords.end(),
                               [](const Word& a, const Word& b) { return a.size() > b.size(); }));
        }
    }
}

TEST(BoardCreator, SameSeedSameBoard) {
    BoardConfig a = config(10, 10, {u"alpha", u"beta", u"gamma", u"delta"}, {u"xx"});
    a.seed = 99;
    BoardConfig b = a;
    EXPECT_EQ(generate(a), generate(b));
}

// When not every word fits, the attempts run for the whole budget and the fullest board wins;
// once the budget is spent the generation stops within a few checks. On the counting clock
// (10 us a check) the 30 ms budget is 3000 checks, so the number of attempts is the same on
// every machine.
TEST(BoardCreator, CrowdedBoardKeepsTheWordsThatFit) {
    BoardConfig cfg = config(5, 5,
                             {u"abcde", u"fghij", u"klmno", u"pqrst", u"uvwxy", u"zabcd", u"efghi",
                              u"jklmn", u"opqrs", u"tuvwx", u"yzabc", u"defgh"},
                             {u"bad"}, u"abcdefghijklmnopqrstuvwxyz", 30);
    cfg.seed = 5;
    BoardCreator::Stats stats;
    const auto board =
        BoardCreator::GenerateBoard(cfg, &stats, {}, countingClock(std::chrono::microseconds(10)));
    ASSERT_TRUE(board);
    EXPECT_TRUE(isValidBoard(*board, cfg.filterWords));
    EXPECT_LT(board->usedWords.size(), cfg.words.size());
    EXPECT_GE(board->usedWords.size(), 2u);
    EXPECT_GT(stats.attempts, 1);
    EXPECT_GE(stats.placementMilliseconds, 30.0);
    EXPECT_LE(stats.placementMilliseconds, 30.0 + 10 * 0.01) << "ten checks past the budget";
    // With the budget on the real clock the result is as well formed, however many attempts
    // the machine's speed allowed.
    BoardConfig real = cfg;
    const auto fast = BoardCreator::GenerateBoard(real, &stats);
    ASSERT_TRUE(fast);
    EXPECT_TRUE(isValidBoard(*fast, cfg.filterWords));
    EXPECT_GE(stats.attempts, 1);
    EXPECT_GE(stats.placementMilliseconds, 30.0);
}

TEST(BoardCreator, WordLongerThanBothSidesIsNeverPlaced) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        // The default budget: the long word is left out before the attempts, so the first
        // attempt places the rest, however busy the machine.
        BoardConfig cfg = config(4, 5, {u"abcdef", u"cat", u"dog"}, {}, u"xyz");
        cfg.seed = seed;
        const auto board = generate(cfg);
        ASSERT_TRUE(board);
        EXPECT_TRUE(isValidBoard(*board, {}));
        EXPECT_EQ(sorted(board->usedWords), (std::vector<Word>{u"cat", u"dog"}));
    }
}

// Words no board could hold are left out before the attempts, with one warning each, so the
// rest end the first attempt as "every word"; a word holding a filter word either way round
// counts among them.
TEST(BoardCreator, ImpossibleWordsAreLeftOutBeforeAnyScan) {
    engine::Log::clearCaptured();
    BoardConfig cfg = config(6, 6, {u"abcdefg", u"rabbit", u"tibbar", u"cat"}, {u"bb"});
    cfg.seed = 3;
    BoardCreator::Stats st;
    const auto board = generate(cfg, &st);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->usedWords, (std::vector<Word>{u"cat"}));
    EXPECT_EQ(st.attempts, 1) << "the possible words all fit: no attempt waits for the others";
    int warnings = 0;
    for (const auto& l : engine::Log::captured())
        warnings += l.text.find("can never be placed") != std::string::npos;
    EXPECT_EQ(warnings, 3);
    EXPECT_FALSE(BoardCreator::CanEverBePlaced(cfg, u"abbc"));
    EXPECT_FALSE(BoardCreator::CanEverBePlaced(cfg, u"aaaaaaa"));
    EXPECT_TRUE(BoardCreator::CanEverBePlaced(cfg, u"abab"));
}

// The budget is looked at inside an attempt: a spent one stops a placement before it takes a
// single start cell, and a stop request does the same.
TEST(BoardCreator, ASpentBudgetStopsAPlacementAtOnce) {
    const BoardConfig cfg = config(5, 5, {});
    engine::Rng rng(1);
    BoardCreator::Budget spent;
    spent.deadline = std::chrono::steady_clock::now() - std::chrono::milliseconds(1);
    std::stop_source source;
    BoardCreator::Budget stopped;
    stopped.stop = source.get_token();
    source.request_stop();
    for (const BoardCreator::Budget* b : {&spent, &stopped}) {
        Board board = BoardCreator::MakeBlankBoard(5, 5);
        EXPECT_FALSE(BoardCreator::PlaceWordOnBoard(cfg, board, u"cat", rng, *b));
        EXPECT_EQ(board, BoardCreator::MakeBlankBoard(5, 5));
    }
    Board board = BoardCreator::MakeBlankBoard(5, 5);
    EXPECT_TRUE(BoardCreator::PlaceWordOnBoard(cfg, board, u"cat", rng, {}));
}

// A one-letter filter word that is also a fill letter: it never appears, and words holding it
// are left out.
TEST(BoardCreator, OneLetterFilterWordNeverAppears) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // "box" holds the filter word, so it is left out before the attempts and the first
        // attempt places the other two, however busy the machine.
        BoardConfig cfg = config(6, 6, {u"box", u"cat", u"hen"}, {u"x"}, u"xyz");
        cfg.seed = seed;
        const auto board = generate(cfg);
        ASSERT_TRUE(board);
        EXPECT_TRUE(isValidBoard(*board, cfg.filterWords));
        EXPECT_EQ(sorted(board->usedWords), (std::vector<Word>{u"cat", u"hen"}));
    }
}

// Dense filters over a small alphabet, so the filter check turns down many letters and
// directions, both while placing and while filling.
TEST(BoardCreator, NoFilterWordReadableAnywhere) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        BoardConfig cfg = config(7, 7, {u"acbd", u"cadb", u"dacb", u"bdac"},
                                 {u"aa", u"bb", u"abc", u"dd"}, u"abcde");
        cfg.seed = seed;
        const auto board = generate(cfg);
        ASSERT_TRUE(board) << "seed " << seed;
        EXPECT_TRUE(isValidBoard(*board, cfg.filterWords)) << "seed " << seed;
        EXPECT_EQ(board->usedWords.size(), 4u) << "seed " << seed;
    }
}

TEST(BoardCreator, FillFailsWhenEveryLetterCompletesAFilterWord) {
    const char* kError =
        "[WordSearch] A random character could not be placed because all letters in the "
        "randomCharacters list create a word in filterWords.";
    struct Case {
        const char* name;
        BoardConfig cfg;
    };
    const std::vector<Case> cases = {
        {"one-letter filters", config(3, 3, {u"ab"}, {u"a", u"b"}, u"ab", 5)},
        // Any fill letter next to the placed "q" completes a two-letter filter word.
        {"pairs", config(1, 2, {u"q"}, {u"qa", u"qb", u"aq", u"bq"}, u"ab", 5)},
        {"empty randomCharacters", config(2, 2, {}, {}, u"", 5)},
    };
    engine::Log::setQuiet(true);
    for (const Case& tc : cases) {
        engine::Log::clearCaptured();
        BoardConfig cfg = tc.cfg;
        cfg.seed = 1;
        BoardCreator::Stats stats;
        EXPECT_FALSE(generate(cfg, &stats)) << tc.name;
        EXPECT_TRUE(stats.fillFailed) << tc.name;
        EXPECT_TRUE(engine::Log::contains(kError)) << tc.name;
    }
}

TEST(BoardCreator, EmptyWordIsSkippedWithOneWarning) {
    engine::Log::setQuiet(true);
    engine::Log::clearCaptured();
    BoardConfig cfg = config(5, 5, {u"", u"cat", u""});
    cfg.seed = 3;
    BoardCreator::Stats stats;
    const auto board = generate(cfg, &stats);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->usedWords, (std::vector<Word>{u"cat"}));
    EXPECT_EQ(stats.attempts, 1);  // the skipped words do not keep the loop going
    const auto& lines = engine::Log::captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogLine& l) {
                                return l.level == engine::LogLevel::Warning &&
                                       l.text ==
                                           "[WordSearch] One of the words what an empty string.";
                            }),
              2);
}

// Single placements on hand-made boards, where the outcome does not depend on the draws.
TEST(BoardCreator, PlaceWordOnBoard) {
    engine::Rng rng(1);
    {
        // "taco" read right to left would cross the placed "at": "oc" can only go leftwards
        // from column 1, giving "coat".
        BoardConfig cfg = config(1, 4, {}, {u"taco"});
        Board b = boardOf({u"  at"});
        ASSERT_TRUE(BoardCreator::PlaceWordOnBoard(cfg, b, u"oc", rng));
        EXPECT_EQ(b.boardCharacters[0], (std::vector<Letter>{u'c', u'o', u'a', u't'}));
        EXPECT_EQ(b.wordPlacements.back(), (WordPlacement{u"oc", Position(0, 1), 0, -1}));
    }
    {
        // The only start would spell "cat" (and "tac" backwards): nothing changes.
        BoardConfig cfg = config(1, 3, {}, {u"tac"});
        Board b = boardOf({u" at"});
        const Board before = b;
        EXPECT_FALSE(BoardCreator::PlaceWordOnBoard(cfg, b, u"c", rng));
        EXPECT_EQ(b, before);
    }
    {
        // A word lying entirely on other words' letters writes nothing; any direction will do.
        BoardConfig cfg = config(3, 3, {});
        Board b = boardOf({u"aaa", u"aaa", u"aaa"});
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(BoardCreator::PlaceWordOnBoard(cfg, b, u"aaa", rng));
        EXPECT_EQ(b.boardCharacters, boardOf({u"aaa", u"aaa", u"aaa"}).boardCharacters);
        EXPECT_TRUE(isValidBoard(b, {}));
    }
    {
        // "bad" must cross "cat" at its "a". Downwards it would spell "xb" in the top row, so
        // that try is undone without blanking the shared "a", and only upwards remains.
        BoardConfig cfg = config(3, 3, {}, {u"xb"});
        const Board start = boardOf({u"x x", u"cat", u"y y"});
        for (int i = 0; i < 20; ++i) {
            Board b = start;
            ASSERT_TRUE(BoardCreator::PlaceWordOnBoard(cfg, b, u"bad", rng));
            EXPECT_EQ(b.boardCharacters, boardOf({u"xdx", u"cat", u"yby"}).boardCharacters);
            EXPECT_EQ(b.wordPlacements.back(), (WordPlacement{u"bad", Position(2, 1), -1, 0}));
        }
    }
}

TEST(BoardCreator, CheckForFilterWordInEveryDirection) {
    // "ab" around the centre in each direction, then the check from both of its cells.
    for (const auto& d : BoardCreator::kDirections) {
        BoardConfig cfg = config(3, 3, {}, {u"ab"});
        Board b = boardOf({u"   ", u"   ", u"   "});
        b.boardCharacters[1][1] = u'a';
        b.boardCharacters[1 + d[0]][1 + d[1]] = u'b';
        EXPECT_TRUE(BoardCreator::CheckForFilterWord(cfg, b, Position(1, 1)));
        EXPECT_TRUE(BoardCreator::CheckForFilterWord(cfg, b, Position(1 + d[0], 1 + d[1])));
        cfg.filterWords = {u"aB"};  // exact comparison: a different case is another word
        EXPECT_FALSE(BoardCreator::CheckForFilterWord(cfg, b, Position(1, 1)));
    }
    BoardConfig cfg = config(1, 2, {}, {u" "});
    EXPECT_FALSE(BoardCreator::CheckForFilterWord(cfg, boardOf({u"  "}), Position(0, 0)));
}
