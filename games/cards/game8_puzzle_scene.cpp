// The "Game8_Puzzle" scene on the game kit's frame: three boards of 9, 16 and 25 places cut
// from the scene pictures, the tray, the help button and the touch dispatcher.
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/cards/game8_puzzle.h"
#include "games/cards/game8_puzzle_layout.h"
#include "games/cards/jigsaw_cut.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"
#include "shell/touch_script.h"

using namespace engine;

namespace {

constexpr float kShadowOffset = 5;  // down and to the right, puzzle units
const Color kShadow = Color::hex(0x1B2440, 0.35f);

// A held piece looks lifted: its picture grows a little over its shadow, so a finger that picks
// a piece sees it answer at once, before it moves. Look only; the controller knows nothing of it.
class HeldPieceLook : public Component {
  public:
    Game8_Puzzle* game = nullptr;
    float lift = 1.1f;

    void update() override {
        const int held = game ? game->dragged() : -1;
        if (held == shown_) return;
        scale(shown_, 1);
        scale(held, lift);
        shown_ = held;
    }
    std::string typeName() const override { return "HeldPieceLook"; }

  private:
    void scale(int i, float k) const {
        if (i < 0 || i >= static_cast<int>(game->cartes().size())) return;
        if (SceneObject* forma = game->cartes()[static_cast<size_t>(i)]->find("forma"))
            forma->transform().localScale = {k, k, 1};
    }
    int shown_ = -1;
};

// The first frame shows the whole picture over the board while the pieces are cut behind it, one
// a frame from the second frame on; the places draw nothing until the last is cut, when the
// picture goes (a fraction of a second in, long before the opening takes the board apart, which
// makes any cut still missing at once). The outline the help shows is cut after them.
class OpeningCuts : public Component {
  public:
    Game8_Puzzle* game = nullptr;
    SceneObject* cover = nullptr;  // the whole picture, over the places
    int g = 0;
    int outlinePixels = 0;

    void update() override {
        if (!shown_) {
            // The first frame only shows the picture the round chose.
            shown_ = true;
            if (cover)
                if (auto* img = cover->getComponent<RawImageWidget>()) img->texture = picture();
            showPlaces(false);
            return;
        }
        step();
    }
    void finish() {
        while (step()) {
        }
    }
    std::string typeName() const override { return "OpeningCuts"; }

  private:
    const Texture* picture() const {
        SceneObject* board = game ? game->currentBoard() : nullptr;
        auto* img = board ? board->getComponent<RawImageWidget>() : nullptr;
        return img ? img->texture : nullptr;
    }
    // The places' pieces and shadows (their widgets: the opening switches the objects).
    void showPlaces(bool on) const {
        for (int n = 1; n <= g * g; ++n) {
            SceneObject* place = game ? game->place(n) : nullptr;
            if (!place) continue;
            for (const char* part : {"forma/fondo", "sombra"})
                if (SceneObject* o = place->find(part))
                    if (auto* img = o->getComponent<RawImageWidget>()) img->setEnabled(on);
        }
    }
    // Makes the next cut; false when none is left.
    bool step() {
        if (next_ <= g * g) {
            if (const Texture* p = picture()) jigsaw::pieceTexture(p, g, next_);
            if (++next_ > g * g) {
                showPlaces(true);
                if (cover) cover->setActive(false);
            }
            return true;
        }
        if (!outlineCut_ && outlinePixels > 0) {
            outlineCut_ = true;
            jigsaw::outlineTexture(g, outlinePixels);
            return true;
        }
        return false;
    }
    bool shown_ = false;
    bool outlineCut_ = false;
    int next_ = 1;
};

// One place of a g × g board: number n counts from the upper left, row by row. Its rectangle
// is the square the piece is picked by and snaps to; "forma" and "sombra" reach past it by the
// knobs' margin and show the place's jigsaw-shaped cut of the picture (set when the picture is
// chosen), the shadow darkened under it.
SceneObject* buildPlace(World& w, SceneObject* board, int g, int n) {
    const float side = jigsaw::kBoardSize / static_cast<float>(g);
    const float m = jigsaw::kTabMargin * side;
    const int col = (n - 1) % g, rowFromTop = (n - 1) / g;
    SceneObject* place = createUiObject(w, std::to_string(n), board);
    UiRect* r = place->rect();
    r->setAnchors({0, 0}, {0, 0});
    r->pivot = {0.5f, 0.5f};
    r->sizeDelta = {side, side};
    r->setAnchoredPosition({side * (static_cast<float>(col) + 0.5f),
                            side * (static_cast<float>(g - rowFromTop) - 0.5f)});

    SceneObject* sombra =
        menu_ui::box(w, "sombra", place, {0, 0}, {1, 1}, {-m + kShadowOffset, -m - kShadowOffset},
                     {m + kShadowOffset, m - kShadowOffset});
    auto* shadow = sombra->addComponent<RawImageWidget>();
    shadow->setColor(kShadow);
    shadow->raycastTarget = false;
    SceneObject* forma = menu_ui::box(w, "forma", place, {0, 0}, {1, 1}, {-m, -m}, {m, m});
    SceneObject* fondo = menu_ui::box(w, "fondo", forma, {0, 0}, {1, 1});
    fondo->addComponent<RawImageWidget>()->raycastTarget = false;
    return place;
}

// `outlinePixels` 0: a board this session does not play, whose outline is never drawn; the
// played one gets its whole-picture cover ("Whole", returned in `cover`).
SceneObject* buildBoard(World& w, const char* name, SceneObject* puzzle, int g, Color tint,
                        int outlinePixels, SceneObject** cover) {
    SceneObject* board = createUiObject(w, name, puzzle);
    auto* guide = board->addComponent<RawImageWidget>();
    guide->setColor(tint);
    guide->raycastTarget = false;
    SceneObject* forma = menu_ui::box(w, "Forma", board, {0, 0}, {1, 1});
    auto* outline = forma->addComponent<RawImageWidget>();
    outline->raycastTarget = false;
    outline->setEnabled(false);
    if (outlinePixels > 0) outline->texture = jigsaw::reservedOutlineTexture(g, outlinePixels);
    for (int n = 1; n <= g * g; ++n) buildPlace(w, board, g, n);
    if (outlinePixels > 0) {
        *cover = menu_ui::box(w, "Whole", board, {0, 0}, {1, 1});
        (*cover)->addComponent<RawImageWidget>()->raycastTarget = false;
    }
    return board;
}

void buildGame8Puzzle(game_kit::Frame& f) {
    World& w = f.world;
    const Vec2 canvas = f.canvasSize();
    const float aspect = canvas.y > 0 ? canvas.x / canvas.y : 16.0f / 9.0f;
    const Game8_Puzzle::Setup setup = Game8_Puzzle::setupFor(f.session.difficulty, aspect);
    const int g = static_cast<int>(std::lround(std::sqrt(static_cast<float>(setup.pieces))));

    w.createObject("TouchScript")->addComponent<TouchScript>();

    // Boards first, the tray after them: a dragged piece is drawn over the boards.
    SceneObject* puzzle = createUiObject(w, "Puzzle", f.canvas);
    auto* layout = puzzle->addComponent<jigsaw::PuzzleLayout>();
    // A thin line over the board: a fixed size, stretched, is sharp enough and cut once.
    constexpr int outlinePixels = 512;
    // Before any help the guide has the tints the help leaves it with.
    const Color easyGuide = Game8_Puzzle::rgba(15, 15, 15, 144);
    const Color guide = Game8_Puzzle::rgba(0, 0, 0, 165);
    auto pixels = [&](int n) { return n == g ? outlinePixels : 0; };
    SceneObject* cover = nullptr;
    SceneObject* facil = buildBoard(w, "boardFacil", puzzle, 3, easyGuide, pixels(3), &cover);
    SceneObject* medio = buildBoard(w, "boardMedio", puzzle, 4, guide, pixels(4), &cover);
    SceneObject* dificil = buildBoard(w, "boardDificil", puzzle, 5, guide, pixels(5), &cover);
    SceneObject* tray = createUiObject(w, "splitZone", puzzle);
    auto* grid = tray->addComponent<jigsaw::TrayGrid>();
    grid->columns = g;
    grid->cellSize = {setup.widthSprite, setup.heightSprite};

    SceneObject* help = createUiObject(w, "BtnHelp", f.canvas);
    help->rect()->pivot = {0, 0};
    auto* face = help->addComponent<RawImageWidget>();
    face->texture = &TextureLibrary::global().art("button_help", 176, 176);
    auto* button = help->addComponent<Button>();

    layout->boards[0] = facil;
    layout->boards[1] = medio;
    layout->boards[2] = dificil;
    layout->tray = tray;
    layout->helpButton = help;

    auto* game = f.addController<Game8_Puzzle>();
    game->dificultad = f.session.difficulty;
    game->aspect = aspect;
    game->boardFacil = facil;
    game->boardMedio = medio;
    game->boardDificil = dificil;
    game->splitZone = tray;
    // The pool's names are enough to pick the round's picture; only that one is composed.
    game->puzzleNames = TextureLibrary::global().scenePictureNames();
    game->pictureNamed = [](const std::string& name) {
        return TextureLibrary::global().scenePicture(name);
    };
    game->cutPiece = [g](const Texture* picture, int n) {
        return jigsaw::reservedPieceTexture(picture, g, n);
    };
    auto* cuts = w.createObject("OpeningCuts")->addComponent<OpeningCuts>();
    cuts->game = game;
    cuts->cover = cover;
    cuts->g = g;
    cuts->outlinePixels = outlinePixels;
    game->finishCuts = [cuts] { cuts->finish(); };
    game->WinLayer = f.win.layer;
    game->btnHelp = help;
    button->addListener(game, &Game8_Puzzle::clickApplyHelp);
    SoundBank& sounds = SoundBank::global();
    // After the touch dispatcher, so the look follows a pick in the same frame.
    w.createObject("HeldPieceLook")->addComponent<HeldPieceLook>()->game = game;
    game->soundTouch = sounds.clip("lift");
    game->soundAcierto = sounds.clip("land");
    game->soundFallo = sounds.clip("wrong");
    game->soundComplete = sounds.clip("complete");
}

}  // namespace

// The showing hand drags the topmost loose piece to its place on the board.
static std::optional<game_kit::Gesture> firstPiece(engine::World& w) {
    const auto* game = w.findObjectOfType<Game8_Puzzle>();
    if (!game || game->stopGame() || game->dragged() != -1) return std::nullopt;
    const auto& pieces = game->cartes();
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const engine::SceneObject* piece = *it;
        if (!piece || !piece->activeInHierarchy() || !piece->rect()) continue;
        const engine::SceneObject* place = game->place(std::atoi(piece->name().c_str()));
        if (!place) continue;
        return game_kit::Gesture{game_kit::screenCentre(*piece), game_kit::screenCentre(*place),
                                 true};
    }
    return std::nullopt;
}

static const game_kit::Registration registration{
    {"Game8_Puzzle", 8, game_kit::Theme::Lilac, false, buildGame8Puzzle, firstPiece}};
