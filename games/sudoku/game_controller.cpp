// Sudoku: the new game and its reveals, cell selection, digit entry, check, help and the clock.
#include "games/sudoku/game_controller.h"

#include <charconv>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "games/sudoku/sudoku_solver.h"

using engine::TextLabel;
using Orvane::SudokuGenerator::SudokuBoard;

namespace {

// The label's digit, or 0 when it is empty or holds anything else.
int digitOf(const TextLabel* label) {
    // Null is accepted, so callers can pass field() straight in. The whole text has to parse: "5"
    // gives 5, while "5x" stops before the end and "12" is out of range, so both give 0.
    if (!label || label->text.empty()) return 0;
    int v = 0;
    const char* end = label->text.data() + label->text.size();
    const auto [ptr, ec] = std::from_chars(label->text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < 1 || v > 9) return 0;
    return v;
}

// A value outside 0 to 9 is written as 0, so the text is always one character per cell.
std::string gridText(const GameController::Grid& g) {
    std::string s;
    s.reserve(81);
    for (const auto& row : g)
        for (int v : row) s += static_cast<char>('0' + (v >= 0 && v <= 9 ? v : 0));
    return s;
}

}  // namespace

// Order matters: the audio source comes first because the reveals play a sound, and the label
// table must be filled before a new game writes through field(). A missing label ends the setup
// before any board exists, and help, solve and the reveals then return at once.
void GameController::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    if (idioma == 2) {
        if (txtHelp) txtHelp->text = "Ayuda";
        if (txtCheck) txtCheck->text = "Corregir";
    } else if (idioma == 3) {
        if (txtHelp) txtHelp->text = "Ajuda";
        if (txtCheck) txtCheck->text = "Verifica";
    }
    fields = {Row1, Row2, Row3, Row4, Row5, Row6, Row7, Row8, Row9};
    for (const Labels& row : fields)
        for (const TextLabel* l : row)
            if (!l) {
                engine::Log::error("GameController: the scene is missing digit labels");
                return;
            }
    OnNewGameButtonPressed();
    adjustToDifficulty();
}

// The old clock is stopped before the board is replaced, so two clocks never count together. The
// puzzle is held as the controller's own grid because reveals are later added to it.
void GameController::OnNewGameButtonPressed() {
    stopRoutine("countTime");
    sudokuBoard = std::make_unique<SudokuBoard>();
    puzzle = sudokuBoard->GetPuzzle();
    OnClearButtonPressed();
    startRoutine("countTime", countTime());
}

// Rewrites the labels from the puzzle grid: the player's and the help's digits go, while givens
// and reveals stay because they are stored there.
void GameController::OnClearButtonPressed() {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (TextLabel* l = field(r, c))
                l->text = puzzle[r][c] > 0 ? std::to_string(puzzle[r][c]) : std::string();
}

// Runs right after a new game, when the labels show only the puzzle, so the open cells are exactly
// its empty ones.
void GameController::adjustToDifficulty() {
    if (!sudokuBoard) return;
    std::vector<std::pair<int, int>> open = openCells(board());
    const int reveals = dificultad == 1 ? 30 : dificultad == 2 ? 10 : 0;
    for (int k = 0; k < reveals && !open.empty(); ++k) {
        // Tested before the reveal is made. With 40 open cells and 30 reveals, the last pass sees
        // 11 and hides the help button; with 41 it sees 12 and the button stays.
        if (open.size() <= 11 && helpButton) helpButton->setActive(false);
        // [0, count - 1): the last listed cell is not drawn while others remain.
        const int i = engine::Random::range(0, static_cast<int>(open.size()) - 1);
        const auto [r, c] = open[static_cast<size_t>(i)];
        const int digit = board()[r][c];
        if (TextLabel* l = field(r, c)) {
            l->text = std::to_string(digit);
            l->setColor(engine::Color::black());
        }
        // Storing the digit in the puzzle turns the cell into a given: the pad can no longer
        // change it and clearing keeps it.
        puzzle[r][c] = digit;
        play(soundTouch2);
        open.erase(open.begin() + i);
    }
}

// A part that fails to parse leaves its -1, so the range test below rejects malformed text as well
// as cells off the board.
void GameController::onSelectPostion(const std::string& pos) {
    play(soundTouch);
    const size_t dash = pos.find('-');
    int col = -1, row = -1;
    if (dash != std::string::npos) {
        std::from_chars(pos.data(), pos.data() + dash, col);
        std::from_chars(pos.data() + dash + 1, pos.data() + pos.size(), row);
    }
    if (col < 0 || col > 8 || row < 0 || row > 8) {
        engine::Log::warning("GameController: no cell at \"", pos, "\"");
        return;
    }
    // touch_x holds the row and touch_y the column: "3-7" gives touch_y 3 and touch_x 7. The field
    // and background calls take them in that row, column order.
    touch_y = col;
    touch_x = row;
    cleanBoard();
    for (int i = 0; i < 9; ++i) {
        if (engine::ImageWidget* b = background(touch_x, i)) b->setColor(colorLine);
        if (engine::ImageWidget* b = background(i, touch_y)) b->setColor(colorLine);
    }
    // Painted last, since the loop has just given this cell the line colour twice.
    if (engine::ImageWidget* b = background(touch_x, touch_y)) b->setColor(colorLineCenter);
}

void GameController::cleanBoard() {
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            engine::ImageWidget* b = background(r, c);
            if (!b) continue;
            // Equal flags mean the centre box or a corner box. Row 4, column 4 is true and true,
            // so shaded; row 0, column 4 is false and true, so white. The scene builder uses the
            // same rule for the first colours, and the two must agree.
            const bool middleRows = r >= 3 && r <= 5, middleCols = c >= 3 && c <= 5;
            b->setColor(middleRows == middleCols ? colorBoard : engine::Color::white());
        }
}

void GameController::onClickButton(int num) {
    play(soundTouch2);
    if (_STOP_GAME || touch_x == -1 || touch_y == -1) return;
    // Givens and reveals are locked. Help digits are not in the puzzle, so they can still be
    // overwritten or erased.
    if (puzzle[touch_x][touch_y] > 0) return;
    if (num != -1 && (num < 1 || num > 9)) return;
    TextLabel* l = field(touch_x, touch_y);
    if (!l) return;
    if (num == -1) {
        l->text.clear();
    } else {
        l->text = std::to_string(num);
        l->setColor(colorNewNumber);
        showEmptyMark(touch_x, touch_y, false);
    }
    // A silent check after every change finds the win without a press of the check button.
    OnCheckButtonPressed(false);
}

// With changeColor the player asked, so mistakes are marked and a sound plays; without it the pass
// only looks for a win.
void GameController::OnCheckButtonPressed(bool changeColor) {
    if (_STOP_GAME) return;
    if (changeColor) play(soundCheck);
    const Grid ans = answer();
    bool allRight = true;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            TextLabel* l = field(r, c);
            if (!l) continue;
            if (l->text.empty() || digitOf(l) != ans[r][c]) {
                allRight = false;
                // The red stays on the label until the next digit entered or given by help sets
                // its own colour.
                if (changeColor) l->setColor(kRed);
                // An empty label draws nothing: the cell itself shows the child the answer.
                if (changeColor && l->text.empty()) showEmptyMark(r, c, true);
            }
        }
    if (!allRight) return;
    stopRoutine("countTime");
    play(soundWinIni);
    // Blocks the pad, help and further checks, so the win cannot start twice during the delay
    // before the layer opens.
    _STOP_GAME = true;
    startRoutine("openWinLayer", openWinLayer(3.0f));
}

void GameController::onClickHelp() {
    if (_STOP_GAME || !sudokuBoard) return;
    // Taken once before anything is written, so the open cells and the digit filled in come from
    // the same solution. Wrong digits count as open, so help may replace one instead of filling a
    // gap.
    const Grid ans = answer();
    const std::vector<std::pair<int, int>> open = openCells(ans);
    if (open.empty()) {
        OnCheckButtonPressed(false);
        return;
    }
    if (open.size() <= 11 && helpButton) helpButton->setActive(false);
    const int i = engine::Random::range(0, static_cast<int>(open.size()) - 1);
    const auto [r, c] = open[static_cast<size_t>(i)];
    if (TextLabel* l = field(r, c)) {
        l->text = std::to_string(ans[r][c]);
        l->setColor(colorHelpNumber);
        showEmptyMark(r, c, false);
    }
    play(soundTouch2);
    OnCheckButtonPressed(false);
    // Counted after the help is given: from 10, the tenth leaves 0 and the eleventh reaches -1 and
    // hides the button.
    if (--HELP_CLICKS < 0 && helpButton) helpButton->setActive(false);
}

// Fills from the generated grid, not from answer(), so the player's digits are replaced even where
// they allowed another solution. No check follows.
void GameController::OnSolveButtonPressed() {
    if (!sudokuBoard) return;
    stopRoutine("countTime");
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            TextLabel* l = field(r, c);
            if (!l) continue;
            if (puzzle[r][c] > 0) {
                l->text = std::to_string(puzzle[r][c]);
            } else {
                l->text = std::to_string(board()[r][c]);
                l->setColor(colorNewNumber);
            }
            showEmptyMark(r, c, false);
        }
}

// Loops without end; it is stopped by the name "countTime", which must match the one given to
// startRoutine.
engine::Routine GameController::countTime() {
    elapsed = 0;
    char text[32];
    std::snprintf(text, sizeof text, "Time: %02d:%02d", 0, 0);
    if (Timer) Timer->text = text;
    while (true) {
        co_await wait(1);
        ++elapsed;
        // Minutes wrap after an hour: 3725 seconds shows 02:05, while elapsed keeps the full
        // count.
        std::snprintf(text, sizeof text, "Time: %02d:%02d", (elapsed / 60) % 60, elapsed % 60);
        if (Timer) Timer->text = text;
    }
}

engine::Routine GameController::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

const GameController::Grid& GameController::board() const {
    // The function returns a reference, so the all-zero grid used before a board exists must
    // outlive the call.
    static const Grid empty{};
    return sudokuBoard ? sudokuBoard->Board() : empty;
}

GameController::Grid GameController::answer() const {
    // The puzzles have no uniqueness check: judging only against the generated grid would call
    // another correct solution wrong.
    if (std::optional<Grid> done = sudoku::complete(shownDigits(), &board())) return *done;
    // Reached when the digits shown have no completion, for example after a clashing entry.
    return board();
}

GameController::Grid GameController::shownDigits() const {
    Grid g{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) g[r][c] = digitOf(field(r, c));
    return g;
}

// Reveals pass the generated grid and help passes answer(), so "open" depends on the solution
// given.
std::vector<std::pair<int, int>> GameController::openCells(const Grid& ans) const {
    std::vector<std::pair<int, int>> open;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const TextLabel* l = field(r, c);
            if (!l) continue;
            if (l->text.empty() || digitOf(l) != ans[r][c]) open.emplace_back(r, c);
        }
    return open;
}

TextLabel* GameController::field(int row, int col) const {
    if (row < 0 || row > 8 || col < 0 || col > 8) return nullptr;
    return fields[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

engine::SceneObject* GameController::emptyMark(int row, int col) const {
    engine::ImageWidget* b = background(row, col);
    return b ? b->object().find("Empty") : nullptr;
}

void GameController::showEmptyMark(int row, int col, bool on) const {
    if (engine::SceneObject* mark = emptyMark(row, col)) mark->setActive(on);
}

// Climbs from the digit label through its parent to the object with the background image. Another
// level between them in the scene would break both the highlighting and the empty marks.
engine::ImageWidget* GameController::background(int row, int col) const {
    TextLabel* l = field(row, col);
    engine::SceneObject* p = l ? l->object().parent() : nullptr;
    engine::SceneObject* cell = p ? p->parent() : nullptr;
    return cell ? cell->getComponent<engine::ImageWidget>() : nullptr;
}

void GameController::play(const engine::AudioClip& clip) const {
    if (audioSrc) audioSrc->playOneShot(clip);
}

void GameController::describeFields(engine::Description& out) const {
    out.add("touch_x", touch_x);
    out.add("touch_y", touch_y);
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("HELP_CLICKS", HELP_CLICKS);
    out.add("time", elapsed);
    // Rows top to bottom, 81 digits, 0 for empty.
    out.add("Board", gridText(board()));
    // Includes the reveals, so it can hold more digits than the puzzle first generated.
    out.add("puzzle", gridText(puzzle));
    out.add("shown", gridText(shownDigits()));
}
