// The "Game4_Sudoku" scene on the game kit's frame: the 9 x 9 board with its box shading, the
// number pad with erase, check and help, the clock, and the layout that follows the screen.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/sudoku/game_controller.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

const Color kGrid = Color::hex(0x3B4A6B);   // lines between cells and the thick box borders
const Color kGiven = Color::hex(0x1B2440);  // the puzzle's own digits
const Color kKey = Color::hex(0x74C0FC);
const Color kCheck = Color::hex(0x69DB7C);
const Color kHelp = Color::hex(0xFFC078);
const Color kClock = Color::hex(0xFFFFFF, 0.85f);
const Color kEmptyMark = Color::hex(0xFF6B6B, 0.45f);

constexpr float kGap = 24;         // between the pad and the board
constexpr float kPadShare = 0.5f;  // widest pad, as a share of the board side
constexpr float kPadMin = 0.3f;    // narrowest pad before the board shrinks for it
constexpr float kThin = 1.5f;      // half a thin line between two cells
constexpr float kThick = 3.5f;     // half a box border

// Lays out the board (a square as tall as the area allows) on the right and the pad on its
// left, below the home button's corner, in every layout pass; digit and key sizes follow.
class SudokuLayout : public LayoutGroup {
  public:
    SceneObject* board = nullptr;
    SceneObject* pad = nullptr;
    std::vector<TextLabel*> digits;
    std::vector<TextLabel*> keys;
    std::vector<TextLabel*> captions;
    TextLabel* clock = nullptr;

    void setLayout() override {
        UiRect* self = object().rect();
        if (!self || !board || !pad) return;
        const Vec2 area = self->size();
        const float side = std::max(0.0f, std::min(area.y, (area.x - kGap) / (1 + kPadMin)));
        const float padWidth = std::min(side * kPadShare, area.x - kGap - side);
        const float x0 = (area.x - side - kGap - padWidth) * 0.5f;
        const float y0 = (area.y - side) * 0.5f;
        // The pad keeps clear of the home button when it comes near the left edge.
        const float padTop =
            x0 < game_kit::kHomeReserve ? area.y - game_kit::kHomeReserve : y0 + side;
        place(*pad->rect(), {x0, y0}, {padWidth, padTop - y0});
        place(*board->rect(), {x0 + padWidth + kGap, y0}, {side, side});

        const int digitFont = static_cast<int>(side / 9 * 0.62f);
        for (TextLabel* l : digits) l->fontSize = digitFont;
        const float rowHeight = (padTop - y0) * kRowShare;
        const int keyFont = static_cast<int>(std::min(rowHeight * 0.6f, padWidth / 3 * 0.62f));
        for (TextLabel* l : keys) l->fontSize = keyFont;
        // Captions stay on one line in their half of the pad.
        for (TextLabel* l : captions)
            l->fontSize = static_cast<int>(std::min(rowHeight * 0.42f, padWidth * 0.12f));
        if (clock)
            clock->fontSize = static_cast<int>(std::min(rowHeight * 0.45f, padWidth * 0.13f));
    }
    std::string typeName() const override { return "SudokuLayout"; }

    static constexpr int kRows = 6;  // clock, three digit rows, erase and check, help
    static constexpr float kRowGap = 0.025f;
    static constexpr float kRowShare = (1 - (kRows - 1) * kRowGap) / kRows;

  private:
    static void place(UiRect& r, Vec2 at, Vec2 size) {
        r.setAnchors({0, 0}, {0, 0});
        r.pivot = {0, 0};
        r.sizeDelta = size;
        r.setAnchoredPosition(at);
    }
};

// Rows of the pad from the top: the lower and upper anchor of row `k`.
Vec2 padRow(int k) {
    const float top = 1 - k * (SudokuLayout::kRowShare + SudokuLayout::kRowGap);
    return {top - SudokuLayout::kRowShare, top};
}

SceneObject* key(World& w, const std::string& name, SceneObject* pad, Vec2 xs, int row, Color color,
                 const std::string& text, std::function<void()> onClick) {
    SceneObject* k = menu_ui::pillButton(w, name, pad, color, text, 40, std::move(onClick));
    k->getComponent<Button>()->clickSound = {};
    const Vec2 ys = padRow(row);
    k->rect()->setAnchors({xs.x, ys.x}, {xs.y, ys.y});
    k->rect()->sizeDelta = {0, 0};
    k->rect()->setAnchoredPosition({0, 0});
    return k;
}

TextLabel* keyText(SceneObject* k) {
    return k->find("Text")->getComponent<TextLabel>();
}

void buildGame4Sudoku(game_kit::Frame& f) {
    World& w = f.world;
    SceneObject* root = menu_ui::box(w, "Sudoku", f.playArea, {0, 0}, {1, 1});
    auto* layout = root->addComponent<SudokuLayout>();
    auto* game = f.addController<GameController>();
    game->dificultad = f.session.difficulty;
    game->idioma = f.session.language;
    game->WinLayer = f.win.layer;

    // The board: a dark plate whose gaps between the cells are the lines, wider between boxes.
    SceneObject* board = createUiObject(w, "Board", root);
    menu_ui::image(board, &menu_ui::pillSprite(), kGrid, true)->pixelsPerUnitMultiplier = 6;
    layout->board = board;
    std::array<GameController::Labels*, 9> rows{&game->Row1, &game->Row2, &game->Row3,
                                                &game->Row4, &game->Row5, &game->Row6,
                                                &game->Row7, &game->Row8, &game->Row9};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const std::string pos = std::to_string(c) + "-" + std::to_string(r);
            // The cell takes presses over its whole ninth, lines included.
            SceneObject* cell = menu_ui::box(w, "Cell" + pos, board, {c / 9.0f, (8 - r) / 9.0f},
                                             {(c + 1) / 9.0f, (9 - r) / 9.0f});
            menu_ui::image(cell, nullptr, Color::clear())->raycastTarget = true;
            // The controller plays its own sound for every press of the board and the pad.
            auto* button = cell->addComponent<Button>();
            button->clickSound = {};
            button->addListener([game, pos] { game->onSelectPostion(pos); });
            const Vec2 lo{c % 3 == 0 ? 2 * kThick : kThin, r % 3 == 2 ? 2 * kThick : kThin};
            const Vec2 hi{c % 3 == 2 ? 2 * kThick : kThin, r % 3 == 0 ? 2 * kThick : kThin};
            SceneObject* back = menu_ui::box(w, "Back", cell, {0, 0}, {1, 1}, lo, {-hi.x, -hi.y});
            const bool shaded = (r >= 3 && r <= 5) == (c >= 3 && c <= 5);
            menu_ui::image(back, nullptr, shaded ? game->colorBoard : Color::white());
            // A check's mark on an empty cell: a soft red tile inside it, off until then.
            SceneObject* empty = menu_ui::box(w, "Empty", back, {0.08f, 0.08f}, {0.92f, 0.92f});
            menu_ui::image(empty, &menu_ui::pillSprite(), kEmptyMark, true)->raycastTarget = false;
            empty->setActive(false);
            SceneObject* inner = menu_ui::box(w, "Inner", back, {0, 0}, {1, 1});
            SceneObject* digit = menu_ui::box(w, "Digit", inner, {0, 0}, {1, 1});
            TextLabel* l = menu_ui::label(digit, "", 40, kGiven);
            l->raycastTarget = false;
            (*rows[static_cast<size_t>(r)])[static_cast<size_t>(c)] = l;
            layout->digits.push_back(l);
        }

    // The pad: the clock, 1 ... 9, erase, check and help.
    SceneObject* pad = createUiObject(w, "Pad", root);
    layout->pad = pad;
    SceneObject* clock = menu_ui::box(w, "Timer", pad, {0, padRow(0).x}, {1, padRow(0).y});
    menu_ui::image(clock, &menu_ui::pillSprite(), kClock, true);
    game->Timer = menu_ui::label(menu_ui::box(w, "Text", clock, {0, 0}, {1, 1}), "Time: 00:00", 30);
    layout->clock = game->Timer;
    constexpr float kThird = 1 / 3.0f, kSpace = 0.03f;
    for (int n = 1; n <= 9; ++n) {
        const int col = (n - 1) % 3;
        SceneObject* k =
            key(w, "Key" + std::to_string(n), pad,
                {col * kThird + kSpace / 2, (col + 1) * kThird - kSpace / 2}, 1 + (n - 1) / 3, kKey,
                std::to_string(n), [game, n] { game->onClickButton(n); });
        layout->keys.push_back(keyText(k));
    }
    SceneObject* erase = key(w, "Erase", pad, {kSpace / 2, kThird - kSpace / 2}, 4,
                             Color::hex(0xFFE3C2), "", [game] { game->onClickButton(-1); });
    SceneObject* icon = menu_ui::box(w, "Icon", erase, {0.12f, 0.18f}, {0.88f, 0.82f});
    menu_ui::image(icon, &TextureLibrary::global().art("erase", 128, 96));
    icon->addComponent<menu_ui::KeepSquare>();
    SceneObject* check = key(w, "Check", pad, {kThird + kSpace / 2, 1 - kSpace / 2}, 4, kCheck,
                             "Check", [game] { game->OnCheckButtonPressed(true); });
    game->txtCheck = keyText(check);
    SceneObject* help = key(w, "Help", pad, {kSpace / 2, 1 - kSpace / 2}, 5, kHelp, "Help",
                            [game] { game->onClickHelp(); });
    game->helpButton = help;
    game->txtHelp = keyText(help);
    layout->captions = {game->txtCheck, game->txtHelp};

    SoundBank& sounds = SoundBank::global();
    game->soundTouch = sounds.clip("tap");
    game->soundTouch2 = sounds.clip("pop");
    game->soundCheck = sounds.clip("hint");
    game->soundWinIni = sounds.clip("complete");
}

}  // namespace

// The showing hand: a tap on the first empty square.
static std::optional<game_kit::Gesture> firstSquare(engine::World& w) {
    const auto* game = w.findObjectOfType<GameController>();
    const engine::SceneObject* board = w.find("Canvas/PlayArea/Sudoku/Board");
    if (!game || game->stopGame() || !board) return std::nullopt;
    for (const auto& cell : board->children()) {
        const engine::SceneObject* digit = cell->find("Back/Inner/Digit");
        const auto* label = digit ? digit->getComponent<engine::TextLabel>() : nullptr;
        if (cell->activeInHierarchy() && label && label->text.empty()) {
            const engine::Vec2 c = game_kit::screenCentre(*cell);
            return game_kit::Gesture{c, c, false};
        }
    }
    return std::nullopt;
}

static const game_kit::Registration registration{
    {"Game4_Sudoku", 4, game_kit::Theme::Meadow, false, buildGame4Sudoku, firstSquare}};
