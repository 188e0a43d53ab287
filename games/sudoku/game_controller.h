// Sudoku (game 4): select a cell, enter digits from the pad, ask for help or a check; a board
// filled in with any correct solution wins.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "games/sudoku/sudoku_board.h"

namespace engine {
class AudioSource;
class ImageWidget;
class SceneObject;
class TextLabel;
}  // namespace engine

// The game controller. The scene sets the public fields: the 81 digit labels (each two levels
// under an object whose ImageWidget is the cell's background), the clock, the help button, the
// captions and the sounds. The component needs an AudioSource on its own object.
class GameController : public engine::Component {
  public:
    using Grid = Orvane::SudokuGenerator::SudokuBoard::Grid;
    using Labels = std::array<engine::TextLabel*, 9>;

    // The session's choices, set by the scene from the frame.
    int dificultad = 1;
    int idioma = 1;

    engine::TextLabel* Timer = nullptr;
    Labels Row1{}, Row2{}, Row3{}, Row4{}, Row5{}, Row6{}, Row7{}, Row8{}, Row9{};
    engine::SceneObject* helpButton = nullptr;
    engine::Color colorNewNumber = rgba(82, 85, 152);
    engine::Color colorLine = rgba(235, 255, 163);
    engine::Color colorLineCenter = rgba(253, 216, 119);
    engine::Color colorBoard = rgba(225, 225, 225);
    engine::Color colorHelpNumber = rgba(0, 0, 0);
    engine::SceneObject* WinLayer = nullptr;
    int HELP_CLICKS = 10;
    engine::AudioClip soundWinIni;
    engine::AudioClip soundTouch;
    engine::AudioClip soundTouch2;
    engine::AudioClip soundCheck;
    engine::TextLabel* txtHelp = nullptr;
    engine::TextLabel* txtCheck = nullptr;

    static constexpr engine::Color kRed{1, 0, 0, 1};

    void start() override;

    void OnNewGameButtonPressed();
    void OnClearButtonPressed();
    void adjustToDifficulty();
    // "column-row", as the cell buttons carry it.
    void onSelectPostion(const std::string& pos);
    // 1 ... 9 writes the digit into the selected cell, -1 erases it.
    void onClickButton(int num);
    void OnCheckButtonPressed(bool changeColor);
    void onClickHelp();
    void OnSolveButtonPressed();
    void cleanBoard();

    engine::Routine countTime();
    engine::Routine openWinLayer(float time);

    // Read-only views for tests and the dump.
    bool stopGame() const { return _STOP_GAME; }
    int touchX() const { return touch_x; }
    int touchY() const { return touch_y; }
    const Grid& puzzleGrid() const { return puzzle; }
    // The generated grid.
    const Grid& board() const;
    // What check and help compare with: the completion of the digits on the board when there
    // is one (nearest to the generated grid), else the generated grid.
    Grid answer() const;
    // The digits on the board (0 for an empty or unreadable label).
    Grid shownDigits() const;
    int elapsedSeconds() const { return elapsed; }
    engine::TextLabel* field(int row, int col) const;
    engine::ImageWidget* background(int row, int col) const;
    // The mark a check puts on an empty cell ("Empty", beside the label under the background),
    // shown until a digit is entered there.
    engine::SceneObject* emptyMark(int row, int col) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "GameController"; }

    static constexpr engine::Color rgba(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

  private:
    // Empty cells and digits that differ from `ans`, in row-major order.
    std::vector<std::pair<int, int>> openCells(const Grid& ans) const;
    void play(const engine::AudioClip& clip) const;
    void setDigit(int row, int col, int digit);
    void showEmptyMark(int row, int col, bool on) const;

    int touch_x = -1;
    int touch_y = -1;
    std::unique_ptr<Orvane::SudokuGenerator::SudokuBoard> sudokuBoard;
    Grid puzzle{};
    std::array<Labels, 9> fields{};
    bool _STOP_GAME = false;
    int elapsed = 0;
    engine::AudioSource* audioSrc = nullptr;
};
