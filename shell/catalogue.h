// The game catalogue: the twelve games by number, with their scene names and analytics events.
#pragma once

#include <array>
#include <string_view>

struct CatalogueEntry {
    int number;
    std::string_view sceneName;
    std::string_view analyticsEvent;
    std::string_view title;  // English name, for the menu and the README
};

inline constexpr std::array<CatalogueEntry, 12> kGameCatalogue = {{
    {1, "Game1_Guess", "MD_Game1_Guess", "Guess the picture"},
    {2, "Game2_WordSearch", "MD_Game2_WordSearch", "Word search"},
    {3, "Game3_Concentration", "MD_Game3_Concentration", "Concentration"},
    {4, "Game4_Sudoku", "MD_Game4_SudokuGuess", "Sudoku"},
    {5, "Game5_Memory", "MD_Game5_Memory", "Memory pairs"},
    {6, "Game6_Find", "MD_Game6_Find", "Find the hidden objects"},
    {7, "Game7_Shapes", "MD_Game7_Shapes", "Shapes"},
    {8, "Game8_Puzzle", "MD_Game8_Puzzle", "Jigsaw puzzle"},
    {9, "Game9_Maze", "MD_Game9_Maze", "Maze"},
    {10, "Game10_Memory2", "MD_Game10_Memory2", "Memory pattern"},
    {11, "Game11_Mines", "MD_Game11_Mines", "Mines"},
    {12, "Game12_Cup", "MD_Game12_Cup", "Cups"},
}};

// The entry of game `number`, or nullptr outside 1...12.
inline const CatalogueEntry* findGame(int number) {
    if (number < 1 || number > static_cast<int>(kGameCatalogue.size())) return nullptr;
    return &kGameCatalogue[static_cast<size_t>(number - 1)];
}

inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kParentalScene = "ParentalScreen";
