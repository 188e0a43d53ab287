// The word-search controller: word-list loading rules, the word choice quotas, judging
// selections, the clock, and the save file (its two "nothing shown" shapes, round trips and a
// damaged file set aside).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/testing/scene_runner.h"
#include "games/word_search/utilities.h"
#include "games/word_search/word_search_controller.h"

using namespace engine;
using namespace WordSearch;

namespace {

struct Fixture {
    std::vector<std::string> files;  // one category each
    std::vector<Word> filters;
};

// A scene with a controller only (no grid, list or pages), configured by `fixture`.
Fixture gFixture;

void buildControllerScene(World& w) {
    auto* c = w.createObject("Controller")->addComponent<WordSearchController>();
    c->modeInfos = {{"Timed", SortType::Alphabetical, true, false},
                    {"Relaxed", SortType::Alphabetical, false, false},
                    {"In order", SortType::Alphabetical, false, true}};
    c->difficultyInfos = {{"Easy", 8, 8, 6, 6, 60, 20}, {"Hard", 12, 12, 12, 10, 60, 20}};
    for (size_t i = 0; i < gFixture.files.size(); ++i) {
        CategoryInfo info;
        info.categoryName = "Cat" + std::to_string(i);
        info.wordsFile.inlineText = gFixture.files[i];
        c->categoryInfos.push_back(info);
    }
    c->filterWords = gFixture.filters;
}

class WordSearchControllerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { SceneRegistry::add("WordSearchProbe", buildControllerScene); }
    void start(Fixture f, std::filesystem::path dataDir = {}) {
        gFixture = std::move(f);
        SceneRunner::Options o;
        o.dataDir = dataDir;
        runner = std::make_unique<SceneRunner>(o);
        ASSERT_TRUE(runner->load("WordSearchProbe"));
        c = runner->component<WordSearchController>("Controller");
        ASSERT_NE(c, nullptr);
    }
    int warnings(std::string_view fragment) const {
        int n = 0;
        for (const LogLine& l : runner->log())
            if (l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // A 4 x 5 board with three words: "cat" across row 0, "dog" down column 4, "tac" nowhere
    // but "cat" read backwards.
    static Board smallBoard() {
        Board b;
        b.rowSize = 4;
        b.columnSize = 5;
        b.boardCharacters = {{u'c', u'a', u't', u'x', u'd'},
                             {u'x', u'x', u'x', u'x', u'o'},
                             {u'x', u'x', u'x', u'x', u'g'},
                             {u'b', u'e', u'e', u'x', u'x'}};
        b.usedWords = {u"tac", u"cat", u"dog", u"bee"};
        b.wordPlacements = {{u"cat", {0, 0}, 0, 1}, {u"dog", {0, 4}, 1, 0}, {u"bee", {3, 0}, 0, 1}};
        return b;
    }

    std::unique_ptr<SceneRunner> runner;
    WordSearchController* c = nullptr;
};

TEST_F(WordSearchControllerTest, LoadingKeepsTheLastRepeatDropsBadWordsAndTreatsCrLfAsLf) {
    // Lines 2 and 9 hold "tiger"; "ox" is short, "hippopotamus" too long, "sea lion" has a
    // space, "scatter" holds both filter words "cat" and "att".
    const std::string lf = "zebra\ntiger\nox\nhippopotamus\nsea lion\nscatter\nlion\nbear\ntiger";
    std::string crlf;
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    start({{lf, crlf + "\r\n"}, {u"cat", u"att"}});
    const std::vector<Word> expected{u"zebra", u"lion", u"bear", u"tiger"};
    EXPECT_EQ(c->allCategoryWords().at("Cat0"), expected);
    EXPECT_EQ(c->allCategoryWords().at("Cat1"), expected);
    // Per file: the early tiger, ox, hippopotamus and sea lion (plus the CR LF file's empty
    // last line) are invalid; scatter is removed once, naming the first filter word.
    EXPECT_EQ(warnings("is invalid and will not be used. Category: Cat0, Word: "), 4);
    EXPECT_EQ(warnings("is invalid and will not be used. Category: Cat1, Word: "), 5);
    EXPECT_EQ(warnings("Category: Cat0, Word: scatter, Filter Word: cat"), 1);
    EXPECT_EQ(warnings("Filter Word: att"), 0);
}

// A list far past any real one (the probe's 40,000 lines took 1.5 s to load, 100 MB never
// finished) is taken up to its bounds, with one line saying so; repeats are found in linear time.
TEST_F(WordSearchControllerTest, ALongListIsTakenUpToItsBoundsWithOneLogLine) {
    auto word = [](int i) {
        std::string w(4, 'a');
        for (int k = 3; k >= 0; --k, i /= 26)
            w[static_cast<size_t>(k)] = static_cast<char>('a' + i % 26);
        return w;
    };
    std::string distinct, same, longLines;
    for (int i = 0; i < 40000; ++i) {
        distinct += word(i) + "\n";
        same += "bear\n";
    }
    for (int i = 0; i < 1500; ++i) longLines += std::string(60, 'x') + word(i) + "\n";
    const struct {
        const char* what;
        std::string text;
        size_t kept;
    } cases[] = {
        {"40,000 different words", distinct, kMaxWordFileLines},
        {"40,000 times one word", same, 1},
        {"1,500 lines of 64 letters", longLines, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        start({{k.text}});
        const std::vector<Word>& kept = c->allCategoryWords().at("Cat0");
        EXPECT_EQ(kept.size(), k.kept);
        EXPECT_EQ(warnings("lines or 64 KB; the rest is left out"), 1);
    }
    const std::vector<Word> words = SplitWordFile(distinct);
    ASSERT_EQ(words.size(), kMaxWordFileLines);
    EXPECT_EQ(words.front(), u"aaaa");
    EXPECT_EQ(Utilities::ToUtf8(words.back()), word(static_cast<int>(kMaxWordFileLines) - 1));
    // The byte bound cuts at a whole line: no word comes torn.
    for (const Word& w : SplitWordFile(longLines)) EXPECT_EQ(w.size(), 64u);
    // From a file, no more than the bound is read.
    TextResource file;
    file.file = runner->dataDir() / "huge.txt";
    ASSERT_TRUE(writeFileAtomically(file.file, distinct + distinct));
    EXPECT_EQ(file.read().size(), kMaxWordFileBytes + 1);
}

TEST_F(WordSearchControllerTest, WordChoiceQuotasGrowTowardsTheShortGroups) {
    auto groupsOf = [](int groups) {
        std::vector<Word> words;
        for (int g = 0; g < groups; ++g)
            for (int k = 0; k < 5; ++k)
                words.push_back(Word(static_cast<size_t>(14 - g), u'a' + k));
        return words;
    };
    struct Case {
        int groups, maxWords;
        std::vector<size_t> lengths;  // of the chosen words, in picking order
    };
    const Case cases[] = {
        // 9 groups: d = 3, quotas 1,1,1,2,2,2,3,3,3; the first pass is cut at 12.
        {9, 12, {14, 13, 12, 11, 11, 10, 10, 9, 9, 8, 8, 8}},
        // 10 groups: the last gives four a pass.
        {10, 40, {14, 13, 12, 11, 11, 10, 10, 9,  9,  8, 8, 8, 7, 7, 7, 6, 6, 6, 5,  5,
                  5,  5,  14, 13, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 14, 13}},
        // Fewer than 3 groups: one word a group a pass, until every group is empty.
        {2, 40, {14, 13, 14, 13, 14, 13, 14, 13, 14, 13}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.groups);
        const std::vector<Word> chosen =
            WordSearchController::ChooseBoardWords(groupsOf(k.groups), 20, k.maxWords);
        std::vector<size_t> lengths;
        for (const Word& w : chosen) lengths.push_back(w.size());
        EXPECT_EQ(lengths, k.lengths);
    }
    // Words over the difficulty's limit are skipped before the groups are made.
    const auto capped = WordSearchController::ChooseBoardWords(groupsOf(9), 9, 100);
    for (const Word& w : capped) EXPECT_LE(w.size(), 9u);
    EXPECT_EQ(capped.size(), 20u);
}

TEST_F(WordSearchControllerTest, SelectionsAreJudgedBothWaysOnceAndInTheListsOrder) {
    start({{"cat\ndog\nbee"}});
    c->SetSelectedMode(1);
    c->SetSelectedDifficulty(0);
    c->StartCategory(0);
    c->SetActiveBoard(smallBoard());
    // "cat" forwards reads "tac" backwards: the first listed word matching either wins.
    EXPECT_EQ(c->OnWordSelected({0, 0}, {0, 2}), std::optional<Word>(u"tac"));
    EXPECT_EQ(c->OnWordSelected({0, 2}, {0, 0}), std::nullopt) << "already found either way";
    EXPECT_EQ(c->OnWordSelected({2, 4}, {0, 4}), std::optional<Word>(u"dog"));
    EXPECT_EQ(c->OnWordSelected({1, 1}, {1, 3}), std::nullopt);
    EXPECT_EQ(c->FoundWords().size(), 2u);
    EXPECT_EQ(c->ActiveBoardState(), BoardState::BoardActive);
    EXPECT_EQ(c->OnWordSelected({3, 0}, {3, 2}), std::optional<Word>(u"bee"));
    EXPECT_EQ(c->OnWordSelected({0, 4}, {0, 0}), std::nullopt);

    // Sequential mode: only the target counts, read either way.
    c->SetSelectedMode(2);
    c->StartCategory(0);
    c->SetActiveBoard(smallBoard());
    EXPECT_EQ(c->OnWordSelected({0, 4}, {2, 4}), std::nullopt) << "dog is not the target";
    EXPECT_EQ(c->OnWordSelected({0, 2}, {0, 0}), std::optional<Word>(u"tac"));
    EXPECT_EQ(c->ActiveSeqIndex(), 1);
    EXPECT_EQ(c->OnWordSelected({0, 0}, {0, 2}), std::nullopt) << "cat is tac, found";
}

TEST_F(WordSearchControllerTest, TimedFindsAddTheBonusAndTheClockRoundsUp) {
    start({{"cat\ndog\nbee"}});
    c->SetSelectedMode(0);
    c->SetSelectedDifficulty(0);
    c->StartCategory(0);
    EXPECT_FLOAT_EQ(c->TimeLeft(), 60);
    c->SetActiveBoard(smallBoard());
    c->OnWordSelected({0, 0}, {0, 2});
    c->OnWordSelected({0, 4}, {2, 4});
    EXPECT_FLOAT_EQ(c->TimeLeft(), 100) << "no upper bound";
    // Without the game page shown the clock stands still.
    runner->seconds(1);
    EXPECT_FLOAT_EQ(c->TimeLeft(), 100);
    for (auto [t, s] : {std::pair{0.2f, 1}, {-0.01f, 0}, {9.2f, 10}, {60.0f, 60}}) {
        c->setTimeLeft(t);
        EXPECT_EQ(c->TimeLeftInSeconds(), s) << t;
    }
}

class WordSearchSaveTest : public WordSearchControllerTest {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mindora-ws-XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    void TearDown() override {
        runner.reset();
        std::filesystem::remove_all(dir);
    }
    nlohmann::json saved() {
        runner.reset();  // leaving the scene saves
        std::ifstream in(dir / "save_data.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    std::filesystem::path dir;
};

TEST_F(WordSearchSaveTest, NothingStartedAndLeftWhileGeneratingHaveTheirShapes) {
    start({{"cat\ndog"}}, dir);
    runner->frame();
    const std::string nothing =
        Utilities::ConvertToJsonString(JsonMap{{"SelectedModeIndex", 0},
                                               {"SelectedDifficultyIndex", 0},
                                               {"ActiveModeIndex", -1},
                                               {"ActiveDifficultyIndex", -1},
                                               {"ActiveCategoryIndex", -1},
                                               {"ActiveBoardState", 0},
                                               {"ActiveSeqIndex", 0},
                                               {"TimeLeft", 0.0f},
                                               {"FoundWords", JsonList{}},
                                               {"ActiveBoard", "null"}},
                                       false);
    runner.reset();
    EXPECT_EQ(readTextFile(dir / "save_data.json").value_or(""), nothing);

    start({{"cat\ndog"}}, dir);
    c->SetSelectedMode(1);
    c->StartCategory(0);  // the board is still being made when the scene goes
    const nlohmann::json j = saved();
    EXPECT_EQ(j["ActiveBoardState"], 1);
    EXPECT_EQ(j["ActiveBoard"], "null");
    EXPECT_EQ(j["ActiveCategoryIndex"], 0);

    start({{"cat\ndog"}}, dir);
    EXPECT_EQ(c->ActiveBoardState(), BoardState::Generating);
    EXPECT_FALSE(c->ActiveBoard());
}

TEST_F(WordSearchSaveTest, ABoardRoundTripsItsLettersFindsAndClock) {
    start({{"cat\ndog\nbee"}}, dir);
    c->SetSelectedMode(0);
    c->SetSelectedDifficulty(1);
    c->StartCategory(0);
    Board b = smallBoard();
    b.boardCharacters[1][1] = u'Ñ';  // any case, any letter: stored as code-unit numbers
    b.boardCharacters[2][2] = u'q';
    c->SetActiveBoard(b);
    c->OnWordSelected({3, 0}, {3, 2});
    c->OnWordSelected({0, 4}, {2, 4});
    c->setTimeLeft(42.5f);
    const nlohmann::json j = saved();
    EXPECT_EQ(j["ActiveBoard"]["wordPlacements"][1]["startingPosition"], "0-4");
    EXPECT_EQ(j["ActiveBoard"]["boardCharacters"][1][1], 0xD1);

    start({{"cat\ndog\nbee"}}, dir);
    EXPECT_EQ(c->ActiveBoardState(), BoardState::BoardActive);
    ASSERT_TRUE(c->ActiveBoard());
    EXPECT_EQ(*c->ActiveBoard(), b);
    EXPECT_EQ(c->FoundWords(), (std::set<Word>{u"dog", u"bee"}));
    EXPECT_FLOAT_EQ(c->TimeLeft(), 42.5f);
    ASSERT_NE(c->ActiveDifficulty(), nullptr);
    EXPECT_EQ(c->ActiveDifficulty()->difficultyName, "Hard");
}

TEST_F(WordSearchSaveTest, TheBoardAndEachFindAreOnDiskWhileTheGameRuns) {
    // A browser tab or a phone app can be closed without the scene ever ending.
    start({{"cat\ndog\nbee"}}, dir);
    c->SetSelectedMode(1);
    c->StartCategory(0);
    c->SetActiveBoard(smallBoard());
    auto onDisk = [&] {
        return nlohmann::json::parse(readTextFile(dir / "save_data.json").value_or(""), nullptr,
                                     false);
    };
    nlohmann::json j = onDisk();
    EXPECT_EQ(j["ActiveBoardState"], static_cast<int>(BoardState::BoardActive));
    EXPECT_TRUE(j["ActiveBoard"].is_object());
    EXPECT_EQ(j["FoundWords"].size(), 0u);
    c->OnWordSelected({3, 0}, {3, 2});
    EXPECT_EQ(onDisk()["FoundWords"].size(), 1u);
}

TEST_F(WordSearchSaveTest, ADamagedFileIsSetAsideAndTheGameStartsFresh) {
    const char* damaged[] = {
        "{\"SelectedModeIndex\":1,\"ActiveBoardState\":2,\"ActiveBoard\":{\"rowSize\":3",
        "garbage",
        "{\"ActiveBoardState\":2,\"ActiveModeIndex\":0,\"ActiveDifficultyIndex\":0,"
        "\"ActiveCategoryIndex\":0,\"ActiveBoard\":{\"rowSize\":2,\"columnSize\":2,"
        "\"usedWords\":[],\"boardCharacters\":[[97]],\"wordPlacements\":[]}}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writeFileAtomically(dir / "save_data.json", text));
        start({{"cat\ndog"}}, dir);
        EXPECT_EQ(c->ActiveBoardState(), BoardState::None);
        EXPECT_FALSE(c->ActiveBoard());
        EXPECT_EQ(readTextFile(dir / "save_data.json.bad").value_or(""), text);
        EXPECT_EQ(warnings("kept as save_data.json.bad"), 1);
        runner.reset();
        std::filesystem::remove(dir / "save_data.json.bad");
    }
}

// Every number of the file is checked before it is used: an index, size or letter past what the
// game writes, a clock of 1e30, a direction that would carry a word off the board, or a board
// larger than any difficulty makes (which took minutes to lay out) is a damaged file.
TEST_F(WordSearchSaveTest, NumbersOutOfRangeMakeADamagedFile) {
    start({{"cat\ndog\nbee"}}, dir);
    c->SetSelectedMode(1);
    c->StartCategory(0);
    c->SetActiveBoard(smallBoard());
    const nlohmann::json good = saved();
    ASSERT_EQ(good["ActiveBoardState"], 2);

    auto big = [](int rows, int cols) {
        nlohmann::json b = {{"rowSize", rows}, {"columnSize", cols}, {"usedWords", {"cat"}}};
        b["boardCharacters"] = nlohmann::json::array();
        for (int r = 0; r < rows; ++r)
            b["boardCharacters"].push_back(std::vector<int>(static_cast<size_t>(cols), 97));
        b["wordPlacements"] = {{{"word", "cat"},
                                {"startingPosition", "0-0"},
                                {"verticalDirection", 0},
                                {"horizontalDirection", 1}}};
        return b;
    };
    const struct {
        const char* what;
        nlohmann::json::json_pointer at;
        nlohmann::json value;
    } cases[] = {
        {"a letter past 16 bits", "/ActiveBoard/boardCharacters/1/1"_json_pointer, 1e10},
        {"a letter past int", "/ActiveBoard/boardCharacters/1/1"_json_pointer, 5000000000LL},
        {"a NUL letter", "/ActiveBoard/boardCharacters/0/3"_json_pointer, 0},
        {"a negative letter", "/ActiveBoard/boardCharacters/0/3"_json_pointer, -97},
        {"an index past int", "/ActiveCategoryIndex"_json_pointer, 3000000000LL},
        {"an index of 1e300", "/SelectedModeIndex"_json_pointer, 1e300},
        {"a row count past int", "/ActiveBoard/rowSize"_json_pointer, 1e12},
        {"a clock of 1e30", "/TimeLeft"_json_pointer, 1e30},
        {"a next word past the last", "/ActiveSeqIndex"_json_pointer, 99},
        {"a direction past int", "/ActiveBoard/wordPlacements/0/verticalDirection"_json_pointer,
         2147483647},
        {"a direction of 2", "/ActiveBoard/wordPlacements/1/verticalDirection"_json_pointer, 2},
        {"a word running off the board",
         "/ActiveBoard/wordPlacements/1/startingPosition"_json_pointer, "3-4"},
        {"a start past int", "/ActiveBoard/wordPlacements/0/startingPosition"_json_pointer,
         "99999999999-0"},
        {"a start with a sign", "/ActiveBoard/wordPlacements/0/startingPosition"_json_pointer,
         "-1-0"},
        {"a board of 200 x 200", "/ActiveBoard"_json_pointer, big(200, 200)},
        {"a board one row taller than the largest", "/ActiveBoard"_json_pointer, big(13, 12)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        nlohmann::json j = good;
        j[k.at] = k.value;
        const std::string text = j.dump();
        ASSERT_TRUE(writeFileAtomically(dir / "save_data.json", text));
        start({{"cat\ndog\nbee"}}, dir);
        EXPECT_EQ(c->ActiveBoardState(), BoardState::None);
        EXPECT_FALSE(c->ActiveBoard());
        EXPECT_FLOAT_EQ(c->TimeLeft(), 0);
        EXPECT_EQ(readTextFile(dir / "save_data.json.bad").value_or(""), text);
        EXPECT_EQ(warnings("kept as save_data.json.bad"), 1);
        runner.reset();
        std::filesystem::remove(dir / "save_data.json.bad");
    }
    // The largest board the game makes still comes back.
    nlohmann::json j = good;
    j["ActiveBoard"] = big(12, 12);
    j["FoundWords"] = nlohmann::json::array();
    j["ActiveSeqIndex"] = 0;
    ASSERT_TRUE(writeFileAtomically(dir / "save_data.json", j.dump()));
    start({{"cat\ndog\nbee"}}, dir);
    EXPECT_EQ(c->ActiveBoardState(), BoardState::BoardActive);
    ASSERT_TRUE(c->ActiveBoard());
    EXPECT_EQ(c->ActiveBoard()->rowSize, 12);
}

}  // namespace
