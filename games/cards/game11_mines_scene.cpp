// The "Game11_Mines" scene on the game kit's frame: the board and its frame, the cell template
// with its six parts, the flag-mode and help buttons, laid out for every screen shape.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/cards/game11_mines.h"
#include "games/cards/game11_mines_layout.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// Bright, well-apart colours for the counts 1 … 8, readable on the cream of an open cell.
const Color kCountColors[8] = {
    Color::hex(0x1C7ED6), Color::hex(0x2B8A3E), Color::hex(0xE03131), Color::hex(0x5F3DC4),
    Color::hex(0xA61E4D), Color::hex(0x0B7285), Color::hex(0x212529), Color::hex(0x868E96),
};
const Color kOpenCell = Color::hex(0xFFF4DC);
const Color kBoardFrame = Color::hex(0x9C6B3F);
// On easy the big cells keep a wider gap, so the grid reads as separate tiles.
constexpr float kEasyInset = 2.5f;

SceneObject* part(World& w, const char* name, SceneObject* cell, Vec2 min, Vec2 max,
                  float inset = 0) {
    return menu_ui::box(w, name, cell, min, max, {inset, inset}, {-inset, -inset});
}

// The cell template: the root takes the press over the whole cell (no gap between cells is dead
// to a finger); the parts draw in child order, the flag and hint over the cover.
SceneObject* buildCellTemplate(World& w, SceneObject* parent, float cellPixels) {
    TextureLibrary& lib = TextureLibrary::global();
    const int px = std::max(48, static_cast<int>(std::ceil(cellPixels)));

    SceneObject* cell = createUiObject(w, "Celda", parent);
    UiRect* r = cell->rect();
    r->setAnchors({0, 0}, {0, 0});
    r->pivot = {0, 0};
    menu_ui::image(cell, nullptr, Color::white().withAlpha(0))->raycastTarget = true;
    cell->addComponent<Button>()->pressedTint = {0.75f, 0.75f, 0.75f, 1};
    auto* element = cell->addComponent<Element>();
    std::copy(std::begin(kCountColors), std::end(kCountColors), element->colors.begin());
    element->touchedTint = Color::hex(0xFF6B6B);
    element->foundTint = Color::hex(0x8CE99A);

    menu_ui::image(part(w, "default", cell, {0, 0}, {1, 1}, kEasyInset),
                   &lib.art("mine_cover", px, px));
    SceneObject* empty = part(w, "empty", cell, {0, 0}, {1, 1}, kEasyInset);
    auto* open = empty->addComponent<RawImageWidget>();
    open->setColor(kOpenCell);
    open->raycastTarget = false;
    empty->setActive(false);
    SceneObject* mine = part(w, "mine", cell, {0.1f, 0.1f}, {0.9f, 0.9f});
    menu_ui::image(mine, &lib.art("mine", px, px));
    mine->setActive(false);
    SceneObject* text = part(w, "text", cell, {0, 0}, {1, 1});
    menu_ui::label(text, "", 32)->raycastTarget = false;
    auto* fit = text->addComponent<menu_ui::FitText>();
    fit->heightShare = 0.72f;
    fit->maxFontSize = 96;
    fit->minFontSize = 10;
    text->setActive(false);
    SceneObject* help = part(w, "help", cell, {0.04f, 0.04f}, {0.96f, 0.96f});
    menu_ui::image(help, &lib.art("hint", px, px));
    help->setActive(false);
    SceneObject* flag = part(w, "mine_selected", cell, {0.08f, 0.08f}, {0.92f, 0.92f});
    menu_ui::image(flag, &lib.art("flag", px, px));
    flag->setActive(false);

    cell->setActive(false);
    return cell;
}

SceneObject* roundButton(World& w, const char* name, SceneObject* parent, const char* art) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->setAnchors({0, 0}, {0, 0});
    o->rect()->pivot = {0, 0};
    o->rect()->sizeDelta = {game_kit::kHomeSize, game_kit::kHomeSize};
    auto* face = o->addComponent<RawImageWidget>();
    face->texture = &TextureLibrary::global().art(art, 176, 176);
    o->addComponent<Button>();
    return o;
}

void buildGame11Mines(game_kit::Frame& f) {
    World& w = f.world;
    const Game11_Mines::Grid g = Game11_Mines::gridFor(f.session.difficulty);

    // Everything of the game lives on "Mesa", which covers the canvas: the home button's corner
    // is the only part the layout keeps free, so the cells get all the room there is.
    SceneObject* mesa = menu_ui::box(w, "Mesa", f.canvas, {0, 0}, {1, 1});
    f.home->setAsLastSibling();  // drawn over the board's frame
    SceneObject* frame = createUiObject(w, "BoardBackground", mesa);
    auto* background = frame->addComponent<RawImageWidget>();
    background->setColor(kBoardFrame);
    background->raycastTarget = false;
    SceneObject* board = createUiObject(w, "Board", mesa);
    SceneObject* flagButton = roundButton(w, "BtnSelectMine", mesa, "button_flag");
    SceneObject* helpButton = roundButton(w, "BtnHelp", mesa, "button_help");

    auto* layout = mesa->addComponent<mines::MinesLayout>();
    layout->cols = g.cols;
    layout->rows = g.rows;
    layout->board = board;
    layout->background = frame;
    layout->flagButton = flagButton;
    layout->helpButton = helpButton;
    layout->setLayout();  // the board's size for this screen before the cells are made

    const float cellUnits = mines::arrange(f.canvasSize(), g.cols, g.rows).cell;
    SceneObject* cell = buildCellTemplate(w, f.canvas, cellUnits * f.pixelsPerUnit());

    auto* mines = f.addController<Game11_Mines>();
    mines->dificultad = f.session.difficulty;
    mines->prefabField = cell;
    mines->board = board;
    mines->boardBackground = background;
    mines->WinLayer = f.win.layer;
    mines->LoseLayer = f.lose.layer;
    mines->btnSelectMine = flagButton->getComponent<RawImageWidget>();
    mines->btnSelectMine->setColor({0.5f, 0.5f, 0.5f, 1});  // flag mode starts off
    flagButton->getComponent<Button>()->addListener(mines, &Game11_Mines::onSelectMine);
    helpButton->getComponent<Button>()->addListener(mines, &Game11_Mines::onClickHelp);
    SoundBank& sounds = SoundBank::global();
    mines->soundTouchCarta = sounds.clip("pop");
    mines->soundFallo = sounds.clip("wrong");
    mines->soundComplete = sounds.clip("complete");
}

}  // namespace

// The showing hand: a tap on a square in the middle of the field.
static std::optional<game_kit::Gesture> firstSquare(engine::World& w) {
    const auto* game = w.findObjectOfType<Game11_Mines>();
    if (!game || game->stopGame()) return std::nullopt;
    const engine::SceneObject* board = w.find("Canvas/Mesa/Board");
    if (!board) return std::nullopt;
    // The covered safe square nearest the field's centre (a first tap never shown onto a mine).
    const engine::Vec2 centre = game_kit::screenCentre(*board);
    std::optional<game_kit::Gesture> best;
    for (const engine::SceneObject* cell : game->cartas()) {
        const auto* e = cell ? cell->getComponent<Element>() : nullptr;
        if (!e || e->mine || !e->isCovered() || !cell->activeInHierarchy()) continue;
        const engine::Vec2 c = game_kit::screenCentre(*cell);
        if (!best || (c - centre).length() < (best->from - centre).length())
            best = game_kit::Gesture{c, c, false};
    }
    return best;
}

static const game_kit::Registration registration{
    {"Game11_Mines", 11, game_kit::Theme::Meadow, true, buildGame11Mines, firstSquare}};
