// The "Game5_Memory" scene: background, board, card template with its flip animations, picture
// pool, sounds, home button and win overlay.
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
#include "games/cards/card_grid_layout.h"
#include "games/cards/card_scenes.h"
#include "games/cards/game5_memory.h"
#include "shell/exit.h"
#include "shell/game_helper.h"
#include "shell/game_scene_kit.h"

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

// Colours: a sky that turns to mint towards the bottom, cream table, purple card backs.
const Color kSkyTop = Color::hex(0x5EC8F8);
const Color kSkyBottom = Color::hex(0xB9F3D9);
const Color kMatchTint = Color::hex(0xC9F7B8);
const Color kMissTint = Color::hex(0xFFB3B3);

constexpr float kMargin = 16;    // from the screen edges
constexpr float kHomeSize = 88;  // the round home button
constexpr float kTablePad = 14;  // table border beyond the outer gaps of the grid

// Animation timings. Both halves of a flip squash the side that hides and grow the side that
// shows, so the card reads as turning over on its vertical axis.
constexpr float kHalfFlip = 0.12f;
constexpr float kFlipLift = 1.08f;  // the turning card looks nearer at its edge-on moment

SceneObject* uiChild(World& w, const std::string& name, SceneObject* parent) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->stretchToParent();
    return o;
}

ImageWidget* picture(SceneObject* o, const Texture* t, Color c = Color::white()) {
    auto* img = o->addComponent<ImageWidget>();
    img->sprite = t;
    img->setColor(c);
    img->raycastTarget = false;
    return img;
}

// A vertical sky gradient of thin bands (no gradient widget: the bands are too close in
// colour to be seen as steps).
void buildBackground(World& w, SceneObject* canvas) {
    SceneObject* fondo = uiChild(w, "Fondo", canvas);
    constexpr int kBands = 36;
    for (int i = 0; i < kBands; ++i) {
        const float u = static_cast<float>(i) / (kBands - 1);
        const Color c{kSkyBottom.r + (kSkyTop.r - kSkyBottom.r) * u,
                      kSkyBottom.g + (kSkyTop.g - kSkyBottom.g) * u,
                      kSkyBottom.b + (kSkyTop.b - kSkyBottom.b) * u, 1};
        SceneObject* band = createUiObject(w, "Banda", fondo);
        UiRect* r = band->rect();
        r->setAnchors({0, static_cast<float>(i) / kBands}, {1, static_cast<float>(i + 1) / kBands});
        r->sizeDelta = {0, 1};  // overlap by a unit so no seam shows
        r->setAnchoredPosition({0, 0});
        picture(band, nullptr, c);
    }
    // Soft bubbles in the corners.
    struct Bubble {
        Vec2 anchor;
        Vec2 offset;
        float size;
        float alpha;
    };
    const Bubble bubbles[] = {
        {{0, 0}, {60, 70}, 190, 0.22f},   {{0, 0}, {190, -10}, 120, 0.16f},
        {{1, 1}, {-70, -60}, 210, 0.18f}, {{1, 1}, {-220, 10}, 110, 0.14f},
        {{1, 0}, {-40, 120}, 140, 0.16f}, {{0, 1}, {230, 20}, 90, 0.12f},
    };
    const Texture* ball = &TextureLibrary::global().art("ball", 256, 256);
    for (const Bubble& b : bubbles) {
        SceneObject* o = createUiObject(w, "Burbuja", fondo);
        UiRect* r = o->rect();
        r->setAnchors(b.anchor, b.anchor);
        r->sizeDelta = {b.size, b.size};
        r->setAnchoredPosition(b.offset);
        picture(o, ball, Color::white().withAlpha(b.alpha));
    }
}

// The largest board of the grid's proportions ((C+1) : (R+1), which the grid fills with even
// gaps) whose table fits the canvas without covering the home button in the top-left corner:
// beside it (wide screens) or below it (narrow ones), whichever gives bigger cards.
Rect boardRect(Vec2 canvas, int cols, int rows) {
    const float aspect = static_cast<float>(cols + 1) / static_cast<float>(rows + 1);
    const float beside = kMargin + kHomeSize + kMargin + kTablePad;  // clear of the button
    const float edge = kMargin + kTablePad;                          // clear of the screen edge
    struct Area {
        float x, y, w, h;
    };
    const Area areas[] = {
        {beside, edge, canvas.x - 2 * beside, canvas.y - 2 * edge},
        {edge, edge, canvas.x - 2 * edge, canvas.y - beside - edge},
    };
    Rect best{};
    for (const Area& a : areas) {
        const float width = std::min(a.w, a.h * aspect);
        if (width <= best.width) continue;
        const float height = width / aspect;
        best = {a.x + (a.w - width) * 0.5f, a.y + (a.h - height) * 0.5f, width, height};
    }
    return best;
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
    picture(interior, &lib.art("card_front", px, px));
    interior->transform().localScale = {0, 1, 1};  // face down
    SceneObject* imatge = createUiObject(w, "Imatge", interior);
    imatge->rect()->setAnchors({0.13f, 0.14f}, {0.87f, 0.88f});
    imatge->rect()->sizeDelta = {0, 0};
    imatge->addComponent<RawImageWidget>()->raycastTarget = false;
    SceneObject* estrella = createUiObject(w, "Estrella", interior);
    estrella->rect()->setAnchors({0.72f, 0.72f}, {1.02f, 1.02f});
    estrella->rect()->sizeDelta = {0, 0};
    picture(estrella, &lib.art("reward_star", px / 3, px / 3));
    estrella->setActive(false);
    interior->addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{flipIn("AbrirCarta", nullptr), flipOut("CerrarCarta", nullptr),
                                   aciertoCarta(), falloCarta()});

    SceneObject* tapa = uiChild(w, "Tapa", carta);
    // The game answers a card with its own flip sound, and a locked card with none.
    tapa->addComponent<Button>()->clickSound = {};
    SceneObject* dors = uiChild(w, "Dors", tapa);
    picture(dors, &lib.art("card_back", px, px))->raycastTarget = true;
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

// Back to the menu: the door on a yellow disc, the same picture as the win overlay's exit.
SceneObject* buildHomeButton(World& w, SceneObject* canvas) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* home = createUiObject(w, "Home", canvas);
    UiRect* r = home->rect();
    r->setAnchors({0, 1}, {0, 1});
    r->pivot = {0, 1};
    r->sizeDelta = {kHomeSize, kHomeSize};
    r->setAnchoredPosition({kMargin, -kMargin});
    picture(home, &lib.art("button_round", 176, 176))->raycastTarget = true;
    auto* exit = home->addComponent<Exit>();
    home->addComponent<Button>()->addListener(exit, &Exit::onTouchExit);
    SceneObject* door = createUiObject(w, "Icono", home);
    door->rect()->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    door->rect()->sizeDelta = {kHomeSize * 0.42f, kHomeSize * 0.58f};  // the door is 128 x 176
    door->rect()->setAnchoredPosition({0, kHomeSize * 0.03f});
    picture(door, &lib.art("door", 80, 110));
    return home;
}

}  // namespace

void buildGame5MemoryScene(World& w) {
    SceneObject* canvas = createCanvas(w, "Canvas");
    const Vec2 canvasSize = canvas->rect()->size();
    const float pixelsPerUnit = canvas->getComponent<Canvas>()->scaleFactor();
    buildBackground(w, canvas);

    // The board is sized for the grid the controller will choose, so the table hugs the cards.
    const Game5_Memory::Grid grid = Game5_Memory::gridFor(GameHelper::DIFICULTAD);
    const Rect area = boardRect(canvasSize, grid.cols, grid.rows);
    const Vec2 centre = canvasSize * 0.5f;
    // The table hugs the cards (the grid leaves a wider margin on one axis of the board).
    const cards::CardGridLayout layout =
        cards::computeCardGrid(area.width, area.height, grid.cols, grid.rows);
    const float pad = layout.gap + kTablePad;
    SceneObject* mesa = createUiObject(w, "Mesa", canvas);
    {
        UiRect* r = mesa->rect();
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});  // stays centred if the window is resized
        r->pivot = {0, 0};
        const float cols = static_cast<float>(grid.cols), rows = static_cast<float>(grid.rows);
        r->sizeDelta = {layout.step * cols - layout.gap + 2 * pad,
                        layout.step * rows - layout.gap + 2 * pad};
        r->setAnchoredPosition(
            {area.x + layout.x0 - pad - centre.x, area.y + layout.y0 - pad - centre.y});
        ImageWidget* img = picture(mesa, &TextureLibrary::global().get("panel"));
        img->type = ImageType::Sliced;
        img->pixelsPerUnitMultiplier = 2.2f;
    }
    SceneObject* board = createUiObject(w, "Board", canvas);
    {
        UiRect* r = board->rect();
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->pivot = {0, 0};
        r->sizeDelta = {area.width, area.height};
        r->setAnchoredPosition({area.x - centre.x, area.y - centre.y});
    }
    SceneObject* carta = buildCardTemplate(w, canvas, layout.cardSize * pixelsPerUnit);

    buildHomeButton(w, canvas);
    const game_scene::Overlay win = game_scene::addWinOverlay(w);

    SceneObject* game = w.createObject("Game5_Memory");
    game->addComponent<AudioSource>();
    auto* memory = game->addComponent<Game5_Memory>();
    memory->prefabCarta = carta;
    memory->board = board;
    memory->texturasCartas = picturePool();
    memory->WinLayer = win.layer;
    SoundBank& sounds = SoundBank::global();
    memory->soundTouchCarta = sounds.clip("card_flip");
    memory->soundAcierto = sounds.clip("correct");
    memory->soundFallo = sounds.clip("wrong");
}
