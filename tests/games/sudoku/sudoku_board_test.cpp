// Sudoku generator: grid validity over many seeds, puzzle givens per difficulty, random list draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/random.h"
#include "games/sudoku/matrix_utils.h"
#include "games/sudoku/sudoku_board.h"
#include "shell/game_helper.h"

using Orvane::Common::RandomList;
using Orvane::SudokuGenerator::MatrixUtils;
using Orvane::SudokuGenerator::SudokuBoard;

namespace {

// Every digit once per row, column and box; no zero.
::testing::AssertionResult isCompleteSudoku(const SudokuBoard::Grid& g) {
    // One index i names three units at once: row i, column i and box i, with boxes counted left to
    // right, then top to bottom.
    for (int i = 0; i < 9; ++i) {
        std::set<int> row, col, box;
        for (int j = 0; j < 9; ++j) {
            row.insert(g[i][j]);
            col.insert(g[j][i]);
            // i picks the box and j walks its cells row by row. For i = 4, j = 5 the row is 3 + 1
            // = 4 and the column 3 + 2 = 5, inside the centre box.
            box.insert(g[(i / 3) * 3 + j / 3][(i % 3) * 3 + j % 3]);
        }
        // Sets drop repeats, so nine distinct integers with least 1 and greatest 9 can only be 1
        // to 9. A repeated digit shows as a size below 9, a zero as a least value of 0.
        for (const auto* s : {&row, &col, &box})
            if (s->size() != 9 || *s->begin() != 1 || *s->rbegin() != 9)
                return ::testing::AssertionFailure() << "unit " << i << " is not 1..9";
    }
    return ::testing::AssertionSuccess();
}

// Collects the columns whose cell is not 0, the mark of an open cell. The set is sorted, so two
// rows compare by columns alone, whatever their digits.
std::set<int> givenColumns(const SudokuBoard::Grid& puzzle, int row) {
    std::set<int> cols;
    for (int c = 0; c < 9; ++c)
        if (puzzle[row][c] != 0) cols.insert(c);
    return cols;
}

// Sets the global difficulty for one scope and puts the old value back on exit, including an early
// return from a failed assertion, so later tests don't inherit it.
class DifficultyGuard {
  public:
    explicit DifficultyGuard(int d) : saved_(GameHelper::DIFICULTAD) { GameHelper::DIFICULTAD = d; }
    ~DifficultyGuard() { GameHelper::DIFICULTAD = saved_; }

  private:
    int saved_;
};

}  // namespace

TEST(SudokuBoard, EveryGridIsACompleteSudoku) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // Seeding must come before the board is constructed, since its grid depends on the
        // generator's state.
        engine::Random::seed(seed);
        SudokuBoard board;
        ASSERT_TRUE(isCompleteSudoku(board.Board())) << "seed " << seed;
    }
}

TEST(SudokuBoard, SameSeedSameGrid) {
    engine::Random::seed(42);
    SudokuBoard a;
    // Seeding again rewinds the shared generator; without it the second board would carry on from
    // where the first one stopped.
    engine::Random::seed(42);
    SudokuBoard b;
    EXPECT_EQ(a.Board(), b.Board());
}

TEST(SudokuBoard, ToStringIsNineLinesOfNineCommaSeparatedDigits) {
    engine::Random::seed(7);
    SudokuBoard board;
    std::string expected;
    for (const auto& row : board.Board()) {
        // The newline follows every row, the last included, so the text ends with one.
        for (int c = 0; c < 9; ++c) expected += std::to_string(row[c]) + (c < 8 ? "," : "\n");
    }
    EXPECT_EQ(board.ToString(), expected);

    // Rows and columns differ in number here, so swapped dimensions would show, which a 9 by 9
    // grid could not reveal.
    const int small[2][3] = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(MatrixUtils::MatrixToString(small), "1,2,3\n4,5,6\n");
}

// Easy and normal: even rows get k givens from a fresh pool; the odd row below gets the columns
// left over plus column 0, because the draw past the empty pool yields 0.
TEST(SudokuBoard, PuzzleGivensFollowTheColumnPool) {
    struct Case {
        int difficulty;
        size_t evenRowGivens;
        int minTotal, maxTotal;
    };
    // The totals follow from five even and four odd rows. Easy: 5 * 8 = 40, and each odd row adds
    // 1 or 2, giving 44 to 48. Normal: 5 * 5 = 25, and each odd row adds 4 or 5, giving 41 to 45.
    for (const Case& tc : {Case{1, 8, 44, 48}, Case{2, 5, 41, 45}}) {
        DifficultyGuard guard(tc.difficulty);
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            engine::Random::seed(seed);
            SudokuBoard board;
            const auto puzzle = board.GetPuzzle();
            int total = 0;
            for (int r = 0; r < 9; ++r) {
                std::set<int> cols = givenColumns(puzzle, r);
                total += static_cast<int>(cols.size());
                if (r % 2 == 0) {
                    EXPECT_EQ(cols.size(), tc.evenRowGivens) << "row " << r;
                } else {
                    // Column 0 merges with the leftovers when the row above did not use it. Above
                    // {0,2,4,5,7} gives {0,1,3,6,8}, five givens; above {1,2,4,5,7} gives
                    // {0,3,6,8}, four.
                    std::set<int> expected{0};
                    const std::set<int> above = givenColumns(puzzle, r - 1);
                    for (int c = 0; c < 9; ++c)
                        if (!above.count(c)) expected.insert(c);
                    EXPECT_EQ(cols, expected) << "difficulty " << tc.difficulty << " row " << r;
                }
                for (int c : cols) EXPECT_EQ(puzzle[r][c], board.Board()[r][c]);
            }
            EXPECT_GE(total, tc.minTotal);
            EXPECT_LE(total, tc.maxTotal);
        }
    }
}

// Hard, and any value other than 1 or 2: three givens per row, each band covering every
// column exactly once.
TEST(SudokuBoard, HardPuzzleBandsCoverEveryColumnOnce) {
    for (int difficulty : {3, 0, 4}) {
        DifficultyGuard guard(difficulty);
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            engine::Random::seed(seed);
            SudokuBoard board;
            const auto puzzle = board.GetPuzzle();
            for (int band = 0; band < 3; ++band) {
                // A multiset keeps repeats, so a column given twice within a band fails the
                // comparison instead of being merged away.
                std::multiset<int> cols;
                for (int r = band * 3; r < band * 3 + 3; ++r) {
                    const std::set<int> rowCols = givenColumns(puzzle, r);
                    EXPECT_EQ(rowCols.size(), 3u);
                    cols.insert(rowCols.begin(), rowCols.end());
                }
                EXPECT_EQ(cols, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
            }
        }
    }
}

TEST(RandomList, InitRandomListHoldsAscendingValues) {
    EXPECT_EQ(SudokuBoard::initRandomList(false).ToVector(),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SudokuBoard::initRandomList(true).ToVector(),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RandomList, EmptyListDrawsAndErrors) {
    RandomList<int> list;
    // With the flag false, an empty draw returns 0 instead of throwing; the puzzle's odd rows rely
    // on this for their column 0.
    EXPECT_EQ(list.GetRandom(0, false), 0);
    EXPECT_EQ(list.ToString(), "Empty");
    try {
        list.GetRandom(0, true);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No values available");
    }
    // Excluding every node counts as empty too, and leaves the list as it was.
    RandomList<int> three{4, 5, 6};
    EXPECT_EQ(three.GetRandom(3, false), 0);
    EXPECT_THROW(three.GetRandom(5, true), std::runtime_error);
    EXPECT_EQ(three.ToVector(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(three.ToString(), "List with 3 items.");
}

TEST(RandomList, IsEmptyWhenExcludeReachesCount) {
    RandomList<int> list{1, 2, 3};
    // The exclusion runs one past the count: 0, 1 and 2 leave something to draw, while 3 and 4
    // leave nothing.
    for (uint32_t e = 0; e <= 4; ++e) EXPECT_EQ(list.IsEmpty(e), e >= 3) << e;
}

TEST(RandomList, DrawsNeverComeFromTheExcludedTail) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::seed(seed);
        RandomList<int> list{10, 11, 12, 13, 14};
        // Excluding 2 of 5 nodes leaves the first three, 10 to 12, and the drawn node is removed
        // from the list.
        const int drawn = list.GetRandom(2, true);
        EXPECT_TRUE(drawn >= 10 && drawn <= 12) << drawn;
        seen.insert(drawn);
        std::vector<int> rest = list.ToVector();
        EXPECT_EQ(rest.size(), 4u);
        EXPECT_EQ(std::count(rest.begin(), rest.end(), drawn), 0);
        // The remaining nodes keep their order.
        EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
    }
    // Over all the seeds each allowed value must turn up, so a draw that could never reach the
    // last allowed node, 12, fails here.
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
}

TEST(RandomList, DrainsEveryElementExactlyOnce) {
    engine::Random::seed(3);
    RandomList<std::string> list(std::vector<std::string>{"a", "b", "c", "d"});
    std::multiset<std::string> drawn;
    while (!list.IsEmpty(0)) drawn.insert(list.GetRandom(0, true));
    EXPECT_EQ(drawn, (std::multiset<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(list.ToString(), "Empty");
    // The list is usable again after being drained (start and end were both cleared).
    list.Append("e");
    // The throwing form is used so that a list still counted as empty raises an error here.
    EXPECT_EQ(list.GetRandom(0, true), "e");
}
