// JSON writer: output for a table of values, quote escapes, and the save file read back by a
// real JSON reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "games/word_search/board_creator.h"
#include "games/word_search/utilities.h"
#include "tests/games/word_search/board_check.h"

using namespace WordSearch;

// Pins the JSON writer's exact text, then confirms with nlohmann::json that an independent reader
// gets the same data back. The table compares literal output, because parsing it first would hide
// differences in number format. The later tests embed escaped output in a JSON string, and parse a
// save-shaped document whose board boardFromJson rebuilds for comparison with the generated one.
TEST(Utilities, ConvertToJsonStringTable) {
    struct Case {
        JsonValue value;
        const char* expected;
    };
    // Maps keep insertion order, so "b" stays ahead of "a". Floats come out with up to seven
    // significant digits, 59.983334f as 59.98333, while NaN and infinity, which JSON cannot
    // express, become 0. A single letter is written as its code-unit number, u'ñ' as 241, but a
    // whole word as a UTF-8 string.
    const std::vector<Case> cases = {
        {JsonMap{}, "{}"},
        {JsonList{}, "[]"},
        {JsonMap{{"b", 1}, {"a", 2}, {"c", JsonMap{}}}, R"({"b":1,"a":2,"c":{}})"},
        {JsonList{1, "x", true, false, JsonList{}}, R"([1,"x",true,false,[]])"},
        {"", R"("")"},
        {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
        {"cat\r", R"("cat\u000d")"},
        {std::u16string(u"ñandú"), "\"ñandú\""},
        {0, "0"},
        {-1, "-1"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {59.983334f, "59.98333"},
        {120.0f, "120"},
        {-0.25f, "-0.25"},
        {0.1f, "0.1"},
        {1e10f, "1e+10"},
        {std::nanf(""), "0"},
        {std::numeric_limits<float>::infinity(), "0"},
        {0.1, "0.1"},
        {JsonList{JsonList{u'a', u'b'}, JsonList{u'ñ'}}, "[[97,98],[241]]"},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(Utilities::ConvertToJsonString(tc.value, false), tc.expected);

    JsonMap repeated{{"k", 1}};
    repeated.set("other", 2);
    repeated.set("k", 3);  // replaced in place, keeping its position
    EXPECT_EQ(Utilities::ConvertToJsonString(repeated, false), R"({"k":3,"other":2})");
}

TEST(Utilities, QuoteEscapedOutputEmbedsInAJsonString) {
    const JsonValue value = JsonMap{{"word", "cat"}, {"list", JsonList{"a", 1, 2.5f}}};
    const std::string plain = Utilities::ConvertToJsonString(value, false);
    const std::string escaped = Utilities::ConvertToJsonString(value, true);
    // In this raw literal each backslash is a real character: the structural quotes are escaped
    // too, not just those around values.
    EXPECT_EQ(escaped, R"({\"word\":\"cat\",\"list\":[\"a\",1,2.5]})");
    // Adding outer quotes turns the escaped text into one JSON string, and decoding it must give
    // back the unescaped form exactly.
    EXPECT_EQ(nlohmann::json::parse("\"" + escaped + "\"").get<std::string>(), plain);
}

namespace {

// Reverses Utilities::BoardToJson. The keys must all be present, since operator[] on a const json
// object does not handle a missing one.
Board boardFromJson(const nlohmann::ordered_json& j) {
    Board b;
    b.rowSize = j["rowSize"];
    b.columnSize = j["columnSize"];
    for (const auto& w : j["usedWords"])
        b.usedWords.push_back(Utilities::ToUtf16(w.get<std::string>()));
    for (const auto& row : j["boardCharacters"]) {
        b.boardCharacters.emplace_back();
        for (const auto& n : row)
            b.boardCharacters.back().push_back(static_cast<Letter>(n.get<int>()));
    }
    for (const auto& p : j["wordPlacements"]) {
        const std::string pos = p["startingPosition"];
        // Row and column share one string: "10-3" has its dash at index 2 and splits into 10 and
        // 3. The first dash is the separator because a row on the board is never negative.
        const size_t dash = pos.find('-');
        b.wordPlacements.push_back(
            WordPlacement{Utilities::ToUtf16(p["word"].get<std::string>()),
                          Position(std::stoi(pos.substr(0, dash)), std::stoi(pos.substr(dash + 1))),
                          p["verticalDirection"], p["horizontalDirection"]});
    }
    return b;
}

}  // namespace

// The save file as the controller writes it, read back member by member.
TEST(Utilities, SaveFileShapeRoundTrips) {
    BoardConfig cfg;
    // Unequal sides make swapped dimensions visible, and the words carry a quote, a backslash and
    // non-ASCII letters through the writer.
    cfg.rowSize = 11;
    cfg.columnSize = 12;
    cfg.words = {u"Ñandú", u"say\"hi", u"back\\slash", u"zebra", u"cat"};
    cfg.randomCharacters = u"aábcdeéñÑXYZ";
    cfg.seed = 4;
    const auto board = BoardCreator::GenerateBoard(cfg);
    ASSERT_TRUE(board);

    // The second pass covers a save with no board: active indexes of -1, an empty FoundWords and
    // ActiveBoard as the string "null", not a JSON null.
    for (bool withBoard : {true, false}) {
        const JsonValue save = JsonMap{
            {"SelectedModeIndex", 1},
            {"SelectedDifficultyIndex", 2},
            {"ActiveModeIndex", withBoard ? 1 : -1},
            {"ActiveDifficultyIndex", withBoard ? 0 : -1},
            {"ActiveCategoryIndex", withBoard ? 7 : -1},
            {"ActiveBoardState", withBoard ? 2 : 0},
            {"ActiveSeqIndex", 3},
            {"TimeLeft", 59.983334f},
            {"FoundWords", withBoard ? JsonList{u"cat", u"Ñandú"} : JsonList{}},
            {"ActiveBoard", withBoard ? Utilities::BoardToJson(*board) : JsonValue("null")},
        };
        const std::string text = Utilities::ConvertToJsonString(save, false);
        // This works only while no key or word in the save contains a space.
        EXPECT_EQ(text.find_first_of(" \n\t\r"), std::string::npos);  // compact
        // ordered_json keeps keys in document order; plain json would sort them and defeat the
        // key-order checks below.
        const auto j = nlohmann::ordered_json::parse(text);

        std::vector<std::string> keys;
        for (const auto& [k, v] : j.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{
                            "SelectedModeIndex", "SelectedDifficultyIndex", "ActiveModeIndex",
                            "ActiveDifficultyIndex", "ActiveCategoryIndex", "ActiveBoardState",
                            "ActiveSeqIndex", "TimeLeft", "FoundWords", "ActiveBoard"}));
        EXPECT_EQ(j["ActiveCategoryIndex"], withBoard ? 7 : -1);
        // The text holds 59.98333, so the expected value is the shortened number, not the
        // 59.983334f that went in.
        EXPECT_FLOAT_EQ(static_cast<float>(j["TimeLeft"].get<double>()), 59.98333f);
        if (!withBoard) {
            EXPECT_EQ(j["ActiveBoard"], "null");
            EXPECT_TRUE(j["FoundWords"].empty());
            // The remaining checks index into a board object, which this shape does not have.
            continue;
        }
        EXPECT_EQ(j["FoundWords"][1], "Ñandú");
        const auto& jb = j["ActiveBoard"];
        keys.clear();
        for (const auto& [k, v] : jb.items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"rowSize", "columnSize", "usedWords",
                                                  "boardCharacters", "wordPlacements"}));
        keys.clear();
        for (const auto& [k, v] : jb["wordPlacements"][0].items()) keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"word", "startingPosition", "verticalDirection",
                                                  "horizontalDirection"}));
        EXPECT_EQ(boardFromJson(jb), *board);
    }
}
