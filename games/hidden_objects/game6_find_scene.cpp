// The "Game6_Find" scene on the game kit's frame: an orthographic camera over a world-space play
// area, the picture templates, the top bar, the start panel, the sound toggle, the music, and the
// brain meter on the kit's canvas.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "games/hidden_objects/hog_effects.h"
#include "games/hidden_objects/hog_game_controller.h"
#include "games/hidden_objects/hog_hidden_object.h"
#include "games/hidden_objects/hog_scene_helpers.h"
#include "shell/game_kit.h"
#include "shell/game_scene_kit.h"

using namespace engine;
using namespace HiddenObjectGame;

namespace {

// Pictures that look nothing alike, one word each (their names are the copies' names).
const char* const kTemplates[] = {
    "cat",     "dog",      "rabbit",   "fox",        "lion",    "pig",        "frog",
    "penguin", "owl",      "elephant", "turtle",     "octopus", "butterfly",  "ladybug",
    "snail",   "apple",    "banana",   "strawberry", "grapes",  "watermelon", "pineapple",
    "carrot",  "mushroom", "car",      "rocket",     "balloon", "football",   "umbrella",
    "sun",     "cactus",   "trumpet",  "present",    "kite",    "robot",
};

// World units (the camera shows 10 units of height on every table shape).
constexpr float kCameraSize = 5;
constexpr float kPictureUnits = 1.1f;  // a template's picture before the round's gap scale
constexpr float kBackdropUnits = 5.12f;
// In front of every round object (also those flying off) and of the start veil, so the sound
// toggle works before the start.
constexpr float kBarZ = -12;
constexpr float kBarY = 4.35f;
constexpr float kBarWidth = 10;
constexpr float kBarHeight = 1.16f;
constexpr float kTop = 2.95f;
constexpr float kBottom = -4.2f;
// Room between a side edge and the screen: half the biggest picture and a little air.
constexpr float kSideRoom = 0.9f;

const Color kInk = Color::hex(0x2E3A59);
const Color kShadow = Color::hex(0x2E3A59, 0.25f);

struct Shape {
    float w, h;
};

// Every shape keeps the same camera height, so pictures and press areas are as big on a tablet
// as on a phone; a wider screen gets a wider board. At 4:3 the bar moves a little left, clear
// of the brain meter.
std::vector<HOGAspectRatios::CustomAspects> aspectTable() {
    const Shape shapes[] = {{4, 3}, {3, 2}, {16, 10}, {16, 9}, {18, 9}, {19.5f, 9}, {20, 9}};
    std::vector<HOGAspectRatios::CustomAspects> out;
    for (const Shape s : shapes) {
        const float half = kCameraSize * s.w / s.h;
        const float side = std::floor((half - kSideRoom) * 20) / 20;
        HOGAspectRatios::CustomAspects e;
        e.aspect = {s.w, s.h};
        e.cameraSize = kCameraSize;
        e.backgroundScale = {(2 * half + 0.2f) / kBackdropUnits, 2};
        e.topBarPosition = {s.w / s.h < 1.4f ? -0.1f : 0.0f, kBarY};
        e.bottom = {0, kBottom};
        e.left = {-side, 0};
        e.right = {side, 0};
        e.top = {0, kTop};
        out.push_back(e);
    }
    return out;
}

SpriteRenderer* sprite(SceneObject* o, const Texture* tex, float heightUnits,
                       Color color = Color::white()) {
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = tex;
    s->pixelsPerUnit =
        tex && tex->height() > 0 ? static_cast<float>(tex->height()) / heightUnits : 100;
    s->setColor(color);
    return s;
}

SceneObject* object(World& w, const std::string& name, SceneObject* parent, Vec3 local) {
    SceneObject* o = w.createObject(name, parent);
    o->transform().localPosition = local;
    return o;
}

// A world text with its shadow child, as the top bar and the start panel show them.
WorldText* shadowedText(World& w, SceneObject* o, const std::string& text, float size, Color color,
                        Alignment align) {
    auto* t = o->addComponent<WorldText>();
    t->text = text;
    t->size = size;
    t->setColor(color);
    t->alignment = align;
    SceneObject* shadow = object(w, "Shadow", o, {size * 0.06f, -size * 0.06f, 0.05f});
    auto* s = shadow->addComponent<WorldText>();
    s->text = text;
    s->size = size;
    s->setColor(kShadow);
    s->alignment = align;
    return t;
}

// The four clips every picture plays; they act on the "Picture" child, so the round's scale
// and turn on the object itself stay as laid out.
std::vector<AnimationClip> pictureClips() {
    AnimationClip intro("ObjectIntro");
    const std::vector<Keyframe> pop{{0, 0}, {0.16f, 1.15f}, {0.26f, 0.95f}, {0.32f, 1}};
    intro.track("Picture", AnimProperty::ScaleX, pop, KeyInterp::Smooth);
    intro.track("Picture", AnimProperty::ScaleY, pop, KeyInterp::Smooth);

    AnimationClip hint("ObjectHint");
    const std::vector<Keyframe> swell{
        {0, 1}, {0.15f, 1.45f}, {0.35f, 1.2f}, {0.5f, 1.45f}, {0.8f, 1}};
    hint.track("Picture", AnimProperty::ScaleX, swell, KeyInterp::Smooth);
    hint.track("Picture", AnimProperty::ScaleY, swell, KeyInterp::Smooth);
    hint.track("Picture", AnimProperty::RotationZ,
               {{0, 0}, {0.1f, -18}, {0.25f, 18}, {0.4f, -14}, {0.55f, 10}, {0.8f, 0}},
               KeyInterp::Smooth);

    AnimationClip find("ObjectFind");
    find.track("Picture", AnimProperty::ScaleX, {{0, 1}, {0.12f, 1.7f}, {0.45f, 0.2f}},
               KeyInterp::Smooth);
    find.track("Picture", AnimProperty::ScaleY, {{0, 1}, {0.12f, 1.7f}, {0.45f, 0.2f}},
               KeyInterp::Smooth);
    find.track("Picture", AnimProperty::RotationZ, {{0, 0}, {0.45f, 200}}, KeyInterp::Smooth);
    find.track("Picture", AnimProperty::Alpha, {{0, 1}, {0.2f, 1}, {0.45f, 0}});

    // The icon's farewell fits the tenth of a second before the controller removes it.
    AnimationClip icon("ObjectIcon");
    icon.track("Picture", AnimProperty::ScaleX, {{0, 1}, {0.04f, 1.5f}, {0.1f, 0}});
    icon.track("Picture", AnimProperty::ScaleY, {{0, 1}, {0.04f, 1.5f}, {0.1f, 0}});
    return {intro, hint, find, icon};
}

std::vector<SceneObject*> buildTemplates(World& w) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* root = w.createObject("Templates");
    const std::vector<AnimationClip> clips = pictureClips();
    std::vector<SceneObject*> list;
    for (const char* name : kTemplates) {
        const Texture* tex = lib.find(name);
        if (!tex) {
            Log::warning("Game6_Find: no picture named ", name);
            continue;
        }
        SceneObject* t = w.createObject(name, root);
        auto* hidden = t->addComponent<HOGHiddenObject>();
        hidden->animationIntro = "ObjectIntro";
        hidden->animationHint = "ObjectHint";
        hidden->animationFind = "ObjectFind";
        hidden->animationIcon = "ObjectIcon";
        // The rocket leans in its picture; its icon stands it upright.
        if (std::string(name) == "rocket") hidden->iconRotation = 45;
        sprite(w.createObject("Picture", t), tex, kPictureUnits);
        t->addComponent<AnimationPlayer>(clips);
        list.push_back(t);
    }
    root->setActive(false);
    return list;
}

HOGButtonFunction* pressButton(SceneObject* o, SceneObject* target, const char* message,
                               const AudioClip& sound, SceneObject* source, bool effect) {
    auto* b = o->addComponent<HOGButtonFunction>();
    b->functionTarget = target;
    b->functionName = message;
    b->soundClick = sound;
    b->soundSource = source;
    b->clickEffect = effect;
    return b;
}

const char* playWord(int idioma) {
    if (idioma == 2) return "¡JUGAR!";
    if (idioma == 3) return "JOGAR!";
    return "PLAY!";
}

void buildGame6Find(game_kit::Frame& f) {
    World& w = f.world;
    TextureLibrary& lib = TextureLibrary::global();
    SoundBank& sounds = SoundBank::global();
    // Screen pixels per world unit on the table's shapes: art is rasterised for that.
    const float px = f.pixelsPerUnit() * 720 / (2 * kCameraSize);
    auto art = [&](const char* name, float wUnits, float hUnits) {
        return &lib.art(name, std::max(8, static_cast<int>(std::ceil(wUnits * px))),
                        std::max(8, static_cast<int>(std::ceil(hUnits * px))));
    };

    // The world lies behind the canvas, so the kit's canvas backdrop stays off; the world has
    // its own, which also takes the presses that miss every hidden copy.
    f.background->setActive(false);
    // The world fits any screen shape itself (HOGScreenFit), the canvas with it: no letterbox.
    if (auto* c = f.canvas->getComponent<Canvas>()) c->minAspect = 0;
    SceneObject* controllerObject = f.controllerObject;
    controllerObject->setTag("GameController");

    SceneObject* cameraObject = object(w, "Main Camera", nullptr, {0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = Color::hex(0xD6F0F4);

    SceneObject* background = object(w, "Background", nullptr, {0, 0, 10});
    sprite(background, art("hog_backdrop", kBackdropUnits, kBackdropUnits), kBackdropUnits);
    background->transform().localScale = {3.5f, 2, 1};
    background->addComponent<BoxCollider>(Vec2{kBackdropUnits, kBackdropUnits});
    pressButton(background, controllerObject, "Error", sounds.clip("wrong"), controllerObject,
                false);

    // The scene's own edges are the 16:9 entry's; the table moves them per shape.
    const std::vector<HOGAspectRatios::CustomAspects> table = aspectTable();
    const HOGAspectRatios::CustomAspects& wide = table[3];
    SceneObject* edgeTop = object(w, "EdgeTop", nullptr, {wide.top.x, wide.top.y, 0});
    SceneObject* edgeBottom = object(w, "EdgeBottom", nullptr, {wide.bottom.x, wide.bottom.y, 0});
    SceneObject* edgeLeft = object(w, "EdgeLeft", nullptr, {wide.left.x, wide.left.y, 0});
    SceneObject* edgeRight = object(w, "EdgeRight", nullptr, {wide.right.x, wide.right.y, 0});

    // The top bar: find word, icons from the magnifier on, clock and seconds, sound toggle.
    SceneObject* topBar = object(w, "TopBar", nullptr, {0, kBarY, kBarZ});
    SceneObject* base = object(w, "Base", topBar, {});
    sprite(base, art("hog_bar", kBarWidth, kBarHeight), kBarHeight);
    // Presses on the bar are not wrong presses on the board.
    base->addComponent<BoxCollider>(Vec2{kBarWidth, kBarHeight});
    shadowedText(w, object(w, "FindObjectText", base, {-4.7f, 0.02f, -0.2f}), "FIND", 0.52f,
                 Color::hex(0x6741D9), Alignment::MiddleLeft);
    SceneObject* glass = object(w, "GlassIcon", base, {-0.95f, 0, -0.6f});
    // The lens centre (54, 54 of 128) sits on the marker, where the first icon goes.
    const float glassUnits = 0.95f;
    sprite(object(w, "Lens", glass, {glassUnits * 10 / 128, -glassUnits * 10 / 128, 0}),
           art("magnifier", glassUnits, glassUnits), glassUnits);
    SceneObject* clock = object(w, "TimerClock", base, {1.55f, 0.02f, -0.2f});
    sprite(clock, art("clock", 0.86f, 0.86f), 0.86f);
    auto* flash = clock->addComponent<HOGAnimateColors>();
    flash->colorList = {Color::white(), Color::hex(0xFF6B6B), Color::hex(0xFFD43B)};
    flash->changeTime = 0.25f;
    flash->changeSpeed = 14;
    flash->isPaused = true;
    shadowedText(w, object(w, "TimerText", base, {2.1f, 0.02f, -0.2f}), "15", 0.62f, kInk,
                 Alignment::MiddleLeft);
    SceneObject* toggle = object(w, "SoundToggle", base, {4.35f, 0, -0.3f});
    sprite(toggle, art("speaker", 0.8f, 0.8f), 0.8f);
    toggle->addComponent<CircleCollider>(0.5f);
    toggle->addComponent<HOGToggleSound>()->soundOn = sounds.clip("tap");

    // Before the first round: a veil with a big start button; a press anywhere starts.
    SceneObject* panel = object(w, "StartPanel", nullptr, {0, 0, -9});
    SceneObject* shade = object(w, "Shade", panel, {});
    sprite(shade, &lib.art("white_square", 16, 16), 1, Color::hex(0x1B2440, 0.4f));
    shade->transform().localScale = {48, 28, 1};
    shade->addComponent<BoxCollider>(Vec2{1, 1});
    pressButton(shade, controllerObject, "StartTimer", sounds.clip("tap"), controllerObject, false);
    SceneObject* start = object(w, "Button", panel, {0, -0.4f, -0.5f});
    sprite(start, art("play_button", 2.6f, 2.6f), 2.6f);
    start->addComponent<CircleCollider>(1.3f);
    pressButton(start, controllerObject, "StartTimer", sounds.clip("tap"), controllerObject, true);
    SceneObject* label = object(w, "Label", panel, {0, 1.75f, -0.5f});
    shadowedText(w, object(w, "Text", label, {}), "PLAY!", 0.9f, Color::white(),
                 Alignment::MiddleCenter);
    auto* texts = panel->addComponent<HiddneObjectGame::HOGTextObjects>();
    texts->textObjects = {label};
    texts->ChangeText(0, playWord(f.session.language));

    SceneObject* music = w.createObject("Music");
    music->setTag("Music");
    music->addComponent<HOGGlobalMusic>();
    auto* tune = music->addComponent<AudioSource>();
    tune->clip = sounds.clip("tune");
    tune->loop = true;
    tune->playOnAwake = true;
    tune->volume = 0.45f;

    auto* fit = cameraObject->addComponent<HOGAspectRatios>();
    fit->backgroundObject = background;
    fit->topBarObject = topBar;
    fit->edgeBottom = edgeBottom;
    fit->edgeLeft = edgeLeft;
    fit->edgeRight = edgeRight;
    fit->edgeTop = edgeTop;
    fit->customAspect = table;

    // The brain meter in the top-right corner; it takes presses so a tap on it is no miss.
    game_scene::BrainMeter meter = game_scene::addBrainMeter(w, f.canvas);
    UiRect* mr = meter.root->rect();
    mr->setAnchors({1, 1}, {1, 1});
    mr->pivot = {1, 1};
    mr->sizeDelta = {100, 83};
    mr->setAnchoredPosition({-game_kit::kMargin, -game_kit::kMargin});
    if (auto* back = meter.root->getComponent<ImageWidget>()) back->raycastTarget = true;

    SceneObject* refit = createUiObject(w, "WorldFit", f.canvas);
    refit->rect()->stretchToParent();
    auto* screenFit = refit->addComponent<HOGScreenFit>();
    screenFit->camera = camera;
    screenFit->aspectRatios = fit;
    screenFit->board = edgeTop;
    screenFit->background = background;
    screenFit->backgroundSize = {kBackdropUnits, kBackdropUnits};
    screenFit->edgeLeft = edgeLeft;
    screenFit->edgeRight = edgeRight;
    screenFit->roundOwner = controllerObject;
    screenFit->pad = kSideRoom;
    screenFit->minHalfWidth = kBarWidth / 2 + 0.2f;

    auto* game = f.addController<HOGGameController>();
    game->dificultad = f.session.difficulty;
    game->idioma = f.session.language;
    game->progress_brain = meter.fill;
    game->WinLayer = f.win.layer;
    game->objectList = buildTemplates(w);
    game->edgeTop = edgeTop;
    game->edgeBottom = edgeBottom;
    game->edgeLeft = edgeLeft;
    game->edgeRight = edgeRight;
    // A press area a finger hits even on hard (0.6 gap: 64 canvas units across).
    game->objectClickRadius = 0.75f;
    game->showIconsOnTop = true;
    game->iconsGap = 0.7f;
    game->topBar = topBar;
    game->audioFind = sounds.clip("correct");
    game->audioWin = sounds.clip("complete");
    game->audioTimeup = sounds.clip("time_up");
    game->audioHint = sounds.clip("hint");
    // Every table shape keeps the top edge at (0, kTop), so a refit never moves the shake's
    // rest position.
    auto* shake = controllerObject->addComponent<HOGShakeTarget>();
    shake->shakeTarget = edgeTop;
    shake->strength = {0.12f, 0.08f, 0};
    shake->decay = 0.85f;
    shake->shakeTime = 0.35f;
    controllerObject->addComponent<HOGStartPanel>()->panel = panel;
}

}  // namespace

// The showing hand taps the start panel's play button (the board is drawn in the world, under
// the camera).
static std::optional<game_kit::Gesture> tapPlay(World& w) {
    const SceneObject* button = w.find("StartPanel/Button");
    const Camera* camera = Camera::main(w);
    if (!button || !button->activeInHierarchy() || !camera) return std::nullopt;
    const Vec3 s = camera->worldToScreenPoint(button->transform().position());
    return game_kit::Gesture{{s.x, s.y}, {s.x, s.y}, false};
}

static const game_kit::Registration registration{
    {"Game6_Find", 6, game_kit::Theme::Meadow, false, buildGame6Find, tapPlay}};
