// The game catalogue: the twelve games by number, with their scene names and analytics events.
#pragma once

#include <array>
#include <string_view>
#include <vector>

struct CatalogueEntry {
    int number;
    std::string_view sceneName;
    std::string_view analyticsEvent;
    std::string_view title;  // English name, for the menu and the README
    // The main menu's tile: a picture (or art piece) by name and a short name per language
    // (English, Spanish, Portuguese), short enough for a tile a child taps.
    std::string_view menuPicture;
    std::array<std::string_view, 3> menuTitle;
};

// clang-format off
inline constexpr std::array<CatalogueEntry, 12> kGameCatalogue = {{
    {1, "Game1_Guess", "MD_Game1_Guess", "Guess the picture",
     "magic wand", {"Guess it", "Adivina", "Adivinha"}},
    {2, "Game2_WordSearch", "MD_Game2_WordSearch", "Word search",
     "crayon", {"Words", "Palabras", "Palavras"}},
    {3, "Game3_Concentration", "MD_Game3_Concentration", "Concentration",
     "football", {"Stop it", "Para", "Pare"}},
    {4, "Game4_Sudoku", "MD_Game4_SudokuGuess", "Sudoku",
     "dice", {"Sudoku", "Sudoku", "Sudoku"}},
    {5, "Game5_Memory", "MD_Game5_Memory", "Memory pairs",
     "cherries", {"Pairs", "Parejas", "Pares"}},
    {6, "Game6_Find", "MD_Game6_Find", "Find the hidden objects",
     "owl", {"Find it", "Encuentra", "Encontre"}},
    {7, "Game7_Shapes", "MD_Game7_Shapes", "Shapes",
     "butterfly", {"Shapes", "Formas", "Formas"}},
    {8, "Game8_Puzzle", "MD_Game8_Puzzle", "Jigsaw puzzle",
     "puzzle piece", {"Puzzle", "Puzle", "Quebra-cabeça"}},
    {9, "Game9_Maze", "MD_Game9_Maze", "Maze",
     "mouse", {"Maze", "Laberinto", "Labirinto"}},
    {10, "Game10_Memory2", "MD_Game10_Memory2", "Memory pattern",
     "rainbow", {"Colours", "Colores", "Cores"}},
    {11, "Game11_Mines", "MD_Game11_Mines", "Mines",
     "volcano", {"Mines", "Minas", "Minas"}},
    {12, "Game12_Cup", "MD_Game12_Cup", "Cups",
     "cup", {"Cups", "Vasos", "Copos"}},
}};
// clang-format on

// The entry of game `number`, or nullptr outside 1...12.
inline const CatalogueEntry* findGame(int number) {
    if (number < 1 || number > static_cast<int>(kGameCatalogue.size())) return nullptr;
    return &kGameCatalogue[static_cast<size_t>(number - 1)];
}

// The tiles' pictures, in catalogue order (decoded together where the tiles are built).
inline std::vector<std::string_view> menuPictures() {
    std::vector<std::string_view> out;
    for (const CatalogueEntry& game : kGameCatalogue) out.push_back(game.menuPicture);
    return out;
}

inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kParentalScene = "ParentalScreen";
