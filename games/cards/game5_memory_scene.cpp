// The "Game5_Memory" scene on the game kit's frame: the table and board, the card template with
// its flip animations, the picture pool and the sounds.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "games/cards/card_board.h"
#include "games/cards/card_grid_layout.h"
#include "games/cards/game5_memory.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// Pictures a small child tells apart at a glance: no two of the same kind of thing.
const char* const kPictures[] = {
    "cat",        "dog",       "rabbit",    "fox",      "bear",       "panda",      "tiger",
    "lion",       "cow",       "pig",       "frog",     "penguin",    "owl",        "elephant",
    "giraffe",    "monkey",    "turtle",    "octopus",  "butterfly",  "ladybug",    "unicorn",
    "dinosaur",   "whale",     "chick",     "apple",    "banana",     "strawberry", "grapes",
    "watermelon", "pineapple", "cherries",  "carrot",   "car",        "rocket",     "balloon",
    "sun",        "rainbow",   "ice cream", "football", "teddy bear", "tractor",    "snowman",
};

const Color kMatchTint = Color::hex(0xC9F7B8);
const Color kMissTint = Color::hex(0xFFB3B3);

constexpr float kTablePad = 14;  // table border beyond the outer gaps of the grid

// Animation timings. Both halves of a flip squash the side that hides and grow the side that
// shows, so the card reads as turning over on its vertical axis.
constexpr float kHalfFlip = 0.12f;
constexpr float kFlipLift = 1.08f;  // the turning card looks nearer at its edge-on moment

SceneObject* uiChild(World& w, const std::string& name, SceneObject* parent) {
    return menu_ui::box(w, name, parent, {0, 0}, {1, 1});
}

AnimationClip flipOut(const char* name, const char* hides) {
    AnimationClip c(name);
    c.track("", AnimProperty::ScaleX, {{0, 1}, {kHalfFlip, 0}}, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, {{0, 1}, {kHalfFlip, kFlipLift}}, KeyInterp::Smooth);
    if (hides) c.track(hides, AnimProperty::Active, {{0, 1}, {kHalfFlip, 0}}, KeyInterp::Step);
    return c;
}

AnimationClip flipIn(const char* name, const char* shows) {
    AnimationClip c(name);
    c.track("", AnimProperty::ScaleX,
            {{0, 0}, {kHalfFlip, 0}, {2 * kHalfFlip, 1.04f}, {2.4f * kHalfFlip, 1}},
            KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, {{0, kFlipLift}, {kHalfFlip, kFlipLift}, {2 * kHalfFlip, 1}},
            KeyInterp::Smooth);
    if (shows) c.track(shows, AnimProperty::Active, {{0, 0}, {kHalfFlip, 1}}, KeyInterp::Step);
    return c;
}

// The face's pair and mismatch states. Both last under the half second the turn leaves them.
AnimationClip aciertoCarta() {
    AnimationClip c("AciertoCarta");
    const std::vector<Keyframe> bounce{{0, 1},         {0.12f, 1.2f},  {0.24f, 0.92f},
                                       {0.34f, 1.06f}, {0.44f, 0.98f}, {0.5f, 1}};
    c.track("", AnimProperty::ScaleX, bounce, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, bounce, KeyInterp::Smooth);
    c.track("", AnimProperty::RotationZ, {{0, 0}, {0.1f, -7}, {0.22f, 6}, {0.34f, -3}, {0.46f, 0}},
            KeyInterp::Smooth);
    c.colour("", {{0, Color::white()}, {0.2f, kMatchTint}});
    // A gold star pops up in the corner and stays: this pair is done.
    c.track("Estrella", AnimProperty::Active, {{0, 0}, {0.08f, 1}}, KeyInterp::Step);
    const std::vector<Keyframe> pop{{0.08f, 0}, {0.26f, 1.35f}, {0.4f, 0.9f}, {0.5f, 1}};
    c.track("Estrella", AnimProperty::ScaleX, pop, KeyInterp::Smooth);
    c.track("Estrella", AnimProperty::ScaleY, pop, KeyInterp::Smooth);
    return c;
}

AnimationClip falloCarta() {
    AnimationClip c("FalloCarta");
    c.track("", AnimProperty::PositionX,
            {{0, 0}, {0.05f, -11}, {0.12f, 11}, {0.19f, -9}, {0.26f, 7}, {0.33f, -4}, {0.4f, 0}},
            KeyInterp::Smooth);
    c.track("", AnimProperty::RotationZ, {{0, 0}, {0.1f, 3}, {0.2f, -3}, {0.3f, 2}, {0.4f, 0}},
            KeyInterp::Smooth);
    c.colour("",
             {{0, Color::white()}, {0.08f, kMissTint}, {0.3f, kMissTint}, {0.45f, Color::white()}});
    return c;
}

// The card template: "Interior" (face, under) and "Tapa" (cover, over). The cover's button is
// on "Tapa" but its only hit area is the picture in "Tapa/Dors", which the cover's own
// animation switches off as it flips away, so an open or matched card takes no click.
SceneObject* buildCardTemplate(World& w, SceneObject* parent, float cardPixels) {
    TextureLibrary& lib = TextureLibrary::global();
    const int px = std::max(64, static_cast<int>(std::ceil(cardPixels)));

    SceneObject* carta = createUiObject(w, "Carta", parent);
    UiRect* r = carta->rect();
    r->setAnchors({0, 0}, {0, 0});
    r->pivot = {0, 0};

    SceneObject* interior = uiChild(w, "Interior", carta);
    menu_ui::image(interior, &lib.art("card_front", px, px));
    interior->transform().localScale = {0, 1, 1};  // face down
    SceneObject* imatge = createUiObject(w, "Imatge", interior);
    imatge->rect()->setAnchors({0.13f, 0.14f}, {0.87f, 0.88f});
    imatge->rect()->sizeDelta = {0, 0};
    imatge->addComponent<RawImageWidget>()->raycastTarget = false;
    SceneObject* estrella = createUiObject(w, "Estrella", interior);
    // On the card's corner, clear of the picture (which ends at 0.87); the part beyond the
    // edge stays inside the gap to the next card (at least 0.14 of a card).
    estrella->rect()->setAnchors({0.84f, 0.84f}, {1.1f, 1.1f});
    estrella->rect()->sizeDelta = {0, 0};
    menu_ui::image(estrella, &lib.art("reward_star", px / 3, px / 3));
    estrella->setActive(false);
    interior->addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{flipIn("AbrirCarta", nullptr), flipOut("CerrarCarta", nullptr),
                                   aciertoCarta(), falloCarta()});

    SceneObject* tapa = uiChild(w, "Tapa", carta);
    // The game answers a card with its own flip sound, and a locked card with none.
    tapa->addComponent<Button>()->clickSound = {};
    SceneObject* dors = uiChild(w, "Dors", tapa);
    menu_ui::image(dors, &lib.art("card_back", px, px))->raycastTarget = true;
    tapa->addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{flipOut("AbrirTapa", "Dors"), flipIn("CerrarTapa", "Dors")});

    carta->setActive(false);
    return carta;
}

std::vector<const Texture*> picturePool() {
    std::vector<const Texture*> pool;
    TextureLibrary& lib = TextureLibrary::global();
    for (const char* name : kPictures) {
        if (const Texture* t = lib.find(name))
            pool.push_back(t);
        else
            Log::warning("Game5_Memory: no picture named ", name);
    }
    return pool;
}

void buildGame5Memory(game_kit::Frame& f) {
    World& w = f.world;
    // The table behind the board; both follow the screen in the layout pass (CardGrid).
    SceneObject* mesa = createUiObject(w, "Mesa", f.playArea);
    mesa->rect()->pivot = {0, 0};
    ImageWidget* img = menu_ui::image(mesa, &TextureLibrary::global().get("panel"));
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = 2.2f;
    SceneObject* board = createUiObject(w, "Board", f.playArea);
    board->rect()->pivot = {0, 0};
    auto* grid = board->addComponent<cards::CardGrid>();
    grid->table = mesa;
    grid->tablePad = kTablePad;

    // Card art for the largest card this session's grid shows on the screen as built.
    const Game5_Memory::Grid g = Game5_Memory::gridFor(f.session.difficulty);
    const Rect area = game_kit::fitClearOfHome(
        f.playArea->rect()->size(), static_cast<float>(g.cols + 1) / (g.rows + 1), kTablePad);
    const float cardUnits =
        cards::computeCardGrid(area.width, area.height, g.cols, g.rows).cardSize;
    SceneObject* carta = buildCardTemplate(w, f.canvas, cardUnits * f.pixelsPerUnit());

    auto* memory = f.addController<Game5_Memory>();
    memory->dificultad = f.session.difficulty;
    memory->prefabCarta = carta;
    memory->board = board;
    memory->texturasCartas = picturePool();
    memory->WinLayer = f.win.layer;
    SoundBank& sounds = SoundBank::global();
    memory->soundTouchCarta = sounds.clip("card_flip");
    memory->soundAcierto = sounds.clip("correct");
    memory->soundFallo = sounds.clip("wrong");
}

}  // namespace

// The showing hand taps a card once the cards are dealt.
static std::optional<game_kit::Gesture> firstCard(engine::World& w) {
    const auto* game = w.findObjectOfType<Game5_Memory>();
    if (!game || game->stopGame()) return std::nullopt;
    return game_kit::tapFirstButton(w, "Canvas/PlayArea/Board", "Tapa");
}

static const game_kit::Registration registration{
    {"Game5_Memory", 5, game_kit::Theme::Sky, false, buildGame5Memory,
                                                     firstCard}};
