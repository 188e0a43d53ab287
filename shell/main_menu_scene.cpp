// The "MainMenu" scene: twelve game tiles, the language flags, the difficulty button, the
// parental gate, the difficulty screen and the rate dialog.
#include <algorithm>
#include <array>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "shell/catalogue.h"
#include "shell/game_kit.h"
#include "shell/hold_gate.h"
#include "shell/main_menu.h"
#include "shell/menu_widgets.h"
#include "shell/shell_scenes.h"

using namespace engine;
using namespace menu_ui;

namespace {

// A bubble with "hold" in the session's language, hidden until an early release shows it.
GateHint* holdHint(World& w, SceneObject* parent, Vec2 anchor, Vec2 pivot, Vec2 offset,
                   SceneObject* icon) {
    SceneObject* bubble = fixed(w, "HoldHint", parent, anchor, pivot, {300, 74}, offset);
    image(bubble, &TextureLibrary::global().get("panel"), Color::hex(0xFFF3BF), true)
        ->pixelsPerUnitMultiplier = 3;
    SceneObject* text = box(w, "Text", bubble, {0, 0}, {1, 1}, {14, 6}, {-14, -6});
    localized(text, {kHoldHint[0], kHoldHint[1], kHoldHint[2]}, 30);
    text->addComponent<FitText>()->maxFontSize = 32;
    bubble->addComponent<AudioSource>();
    auto* hint = bubble->addComponent<GateHint>();
    hint->icon = icon;
    hint->sound = SoundBank::global().clip("hint");
    bubble->setActive(false);
    return hint;
}

// A pill that acts only after a hold longer than the parents' gate time, with its own gauge.
SceneObject* holdButton(World& w, const std::string& name, SceneObject* parent, Color color,
                        const std::string& text, MainMenu* menu) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* o = createUiObject(w, name, parent);
    image(o, &pillSprite(), color, true)->raycastTarget = true;
    label(box(w, "Text", o, {0, 0}, {1, 1}, {84, 10}, {-12, -4}), text, 40);
    SceneObject* ring = fixed(w, "GaugeBack", o, {0, 0.5f}, {0, 0.5f}, {64, 64}, {14, 2});
    image(ring, &lib.art("gauge_back", 128, 128));
    SceneObject* fill = fixed(w, "Gauge", o, {0, 0.5f}, {0, 0.5f}, {64, 64}, {14, 2});
    ImageWidget* gauge = image(fill, &lib.art("gauge", 128, 128));
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->setFillAmount(0);
    SceneObject* key = fixed(w, "Icon", fill, {0.5f, 0.5f}, {0.5f, 0.5f}, {32, 32});
    image(key, &lib.art("key", 64, 64));
    o->addComponent<AudioSource>();
    auto* gate = o->addComponent<HoldGate>();
    gate->holdSeconds = menu->parentalTimeToOpen;
    gate->gauge = gauge;
    gate->pressSound = SoundBank::global().clip("tap");
    gate->hint = holdHint(w, parent, {0.5f, 1}, {0.5f, 0}, {0, 8}, key);
    gate->onOpened = [menu] { menu->openLinkRateAndClose(); };
    return o;
}

constexpr float kTopBar = 136;
constexpr float kTitleLeft = 524;   // right of the flags' plate
constexpr float kTitleRight = 470;  // left of the difficulty button
constexpr float kTitleBand = 64;    // the band under the bar when the bar has no room
constexpr float kGamesTop = kTopBar + 6;
// Narrower than this (upright phones, square and 3:4 screens) the bar's controls do not fit in
// one row: the flags keep the top row and the difficulty button and the gate go under them.
constexpr float kOneRowWidth = 958;
constexpr float kSecondRow = 132;      // what the second row adds to the bar
constexpr float kSecondRowDrop = 126;  // its centre below the first row's
constexpr float kFlagPlateWidth = 488, kFlagPlateHeight = 116;
constexpr float kDifficultyWidth = 286;
constexpr Vec2 kHintOffset{-14, -150};

// Puts the app's name in the top bar where the bar leaves it room at a readable size (16:9,
// 20:9), else in a band under the bar with the tiles moved down (4:3), so every shape shows
// it. The clouds go with it.
class MenuTitleLayout : public LayoutGroup {
  public:
    SceneObject* title = nullptr;
    SceneObject* shadow = nullptr;
    SceneObject* sky = nullptr;
    SceneObject* games = nullptr;
    SceneObject* plate = nullptr;
    std::array<SceneObject*, 3> flags{};
    SceneObject* difficulty = nullptr;
    SceneObject* gate = nullptr;
    SceneObject* hint = nullptr;

    void setLayout() override {
        UiRect* bar = object().rect();
        if (!bar || !title || !shadow || !sky) return;
        const float extra = placeControls(bar->width());
        const auto* text = title->getComponent<TextLabel>();
        const float needed =
            text ? Display::measurerOf(world()).measure(text->text, text->font, 56).x : 0;
        const bool inBar = bar->width() - kTitleLeft - kTitleRight >= needed;
        const Vec2 min = inBar ? Vec2{kTitleLeft, 20} : Vec2{28, -kTitleBand - extra};
        const Vec2 max = inBar ? Vec2{-kTitleRight, -12} : Vec2{-28, 2 - extra};
        const Vec2 anchorMax = inBar ? Vec2{1, 1} : Vec2{1, 0};
        place(title, {0, 0}, min, max, anchorMax);
        place(shadow, {3, -5}, min, max, anchorMax);
        place(sky, {0, 0}, min, max, anchorMax);
        if (games)
            games->rect()->setOffsetMax(
                {-28, -(inBar ? kGamesTop : kGamesTop + kTitleBand + extra)});
    }
    std::string typeName() const override { return "MenuTitleLayout"; }

  private:
    // One row where the bar is wide enough (the controls as built), else two: the flags alone
    // on top, as large as the width lets them be, the difficulty button and the gate under
    // them. Returns how much taller than one row the bar became.
    float placeControls(float width) {
        if (!plate || !difficulty || !gate) return 0;
        const bool oneRow = width >= kOneRowWidth;
        const float k = oneRow ? 1 : std::min(1.0f, (width - 32) / kFlagPlateWidth);
        plate->rect()->sizeDelta = {kFlagPlateWidth * k, kFlagPlateHeight * k};
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i]) {
                flags[i]->rect()->sizeDelta = {138 * k, 92 * k};
                flags[i]->rect()->setAnchoredPosition(
                    {16 + (12 + static_cast<float>(i) * 156) * k, 4});
            }
        const float drop = oneRow ? 0 : kSecondRowDrop;
        UiRect* d = difficulty->rect();
        if (oneRow) {
            d->setAnchors({1, 0.5f}, {1, 0.5f});
            d->pivot = {1, 0.5f};
            d->setAnchoredPosition({-164, 4});
            d->sizeDelta = {kDifficultyWidth, 100};
        } else {
            d->setAnchors({0, 0.5f}, {0, 0.5f});
            d->pivot = {0, 0.5f};
            d->setAnchoredPosition({16, 4 - drop});
            d->sizeDelta = {std::min(kDifficultyWidth, width - 16 - 12 - 124 - 18), 100};
        }
        gate->rect()->setAnchoredPosition({-18, -drop});
        if (hint) hint->rect()->setAnchoredPosition({kHintOffset.x, kHintOffset.y - drop});
        return oneRow ? 0 : kSecondRow;
    }

    static void place(SceneObject* o, Vec2 drop, Vec2 min, Vec2 max, Vec2 anchorMax) {
        UiRect* r = o->rect();
        r->setAnchors({0, 0}, anchorMax);
        r->setOffsetMin(min + drop);
        r->setOffsetMax(max + drop);
    }
};

void buildTopBar(World& w, SceneObject* canvas, MainMenu* menu) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* bar = box(w, "TopBar", canvas, {0, 1}, {1, 1}, {0, -kTopBar}, {0, 0});

    // The clouds first, so they stay behind every control of the bar.
    SceneObject* sky = box(w, "Sky", bar, {0, 0}, {1, 1});
    const Texture& cloud = lib.get("cloud");
    const struct {
        Vec2 anchor, pivot;
        float size;
    } clouds[] = {{{0, 0.4f}, {0, 0.5f}, 96}, {{1, 0.95f}, {1, 0.5f}, 80}};
    for (int i = 0; i < 2; ++i)
        image(fixed(w, "Cloud" + std::to_string(i), sky, clouds[i].anchor, clouds[i].pivot,
                    {clouds[i].size, clouds[i].size}),
              &cloud, Color{1, 1, 1, 0.7f});

    // Language flags, left, on a white plate. The chosen one is opaque, the others faded.
    SceneObject* plate = fixed(w, "FlagPlate", bar, {0, 0.5f}, {0, 0.5f}, {488, 116}, {16, 4});
    image(plate, &pillSprite(), Color{1, 1, 1, 0.85f}, true);
    const char* flags[3] = {"flag_en", "flag_es", "flag_pt"};
    const char* names[3] = {"btnUsa", "btnEs", "btnPt"};
    RawImageWidget** fields[3] = {&menu->btnUsa, &menu->btnEs, &menu->btnPt};
    for (int i = 0; i < 3; ++i) {
        SceneObject* flag = fixed(w, names[i], bar, {0, 0.5f}, {0, 0.5f}, {138, 92},
                                  {28.0f + static_cast<float>(i) * 156.0f, 4});
        auto* raw = flag->addComponent<RawImageWidget>();
        raw->texture = &lib.art(flags[i], 276, 184);
        *fields[i] = raw;
        auto* pick = flag->addComponent<Button>();
        pick->addListener(menu, &MainMenu::selectLanguageWithSound, i + 1);
        pick->clickSound = {};  // the flag says its language's name instead
    }

    // Parental gate, top right: hold it until the ring is full, then let go.
    SceneObject* gate = fixed(w, "btnParental", bar, {1, 0.5f}, {1, 0.5f}, {124, 128}, {-18, 0});
    image(gate, nullptr, Color::clear())->raycastTarget = true;
    auto* events = gate->addComponent<PointerEvents>();
    events->down = [menu](const PointerEvent&) { menu->OnPointerDownParental(); };
    events->up = [menu](const PointerEvent&) { menu->OnPointerUpParental(); };
    SceneObject* back = fixed(w, "GaugeBack", gate, {0.5f, 1}, {0.5f, 1}, {96, 96}, {0, -2});
    image(back, &lib.art("gauge_back", 192, 192));
    SceneObject* ring = fixed(w, "Gauge", gate, {0.5f, 1}, {0.5f, 1}, {96, 96}, {0, -2});
    ImageWidget* gauge = image(ring, &lib.art("gauge", 192, 192));
    gauge->type = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->fillOrigin = 2;  // from the top, clockwise like a clock hand
    gauge->setFillAmount(0);
    menu->parentalImage = gauge;
    image(fixed(w, "Icon", ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}), &lib.art("key", 100, 100));
    SceneObject* caption = box(w, "Label", gate, {0, 0}, {1, 0}, {-10, 0}, {10, 28});
    localized(caption, {"Parents", "Padres", "Pais"}, 22);

    // Difficulty button, left of the gate: the badge of the chosen difficulty on its colour.
    SceneObject* diff = fixed(w, "btnDificultad", bar, {1, 0.5f}, {1, 0.5f}, {286, 100}, {-164, 4});
    auto* open = diff->addComponent<Button>();
    open->addListener(menu, &MainMenu::openDifficultyScreen);
    open->clickSound = {};  // opening the screen taps by itself (it also opens unasked)
    image(box(w, "Background", diff, {0, 0}, {1, 1}), &pillSprite(), kEasy, true)->raycastTarget =
        true;
    const char* badges[3] = {"badge_easy", "badge_normal", "badge_hard"};
    const char* badgeNames[3] = {"ImagenFacil", "ImagenNormal", "ImagenDificil"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* badge = fixed(w, badgeNames[i], diff, {0, 0.5f}, {0, 0.5f}, {80, 80}, {12, 4});
        image(badge, &lib.art(badges[i], 160, 160));
        badge->setActive(i == 0);
    }
    SceneObject* text = box(w, "Text", diff, {0, 0}, {1, 1}, {96, 10}, {-14, -4});
    label(text, "Difficulty", 32);
    text->addComponent<FitText>()->maxFontSize = 32;
    menu->btnDificultad = diff;

    // The name of the app between the flags and the difficulty button where there is room,
    // else in a band of its own under the bar (MenuTitleLayout). The clouds drift beside it,
    // clear of the flags, which show the sky through when faded.
    auto* place = bar->addComponent<MenuTitleLayout>();
    place->sky = sky;
    place->plate = plate;
    for (size_t i = 0; i < 3; ++i) place->flags[i] = bar->find(names[i]);
    place->difficulty = diff;
    place->gate = gate;
    for (int layer = 0; layer < 2; ++layer) {
        SceneObject* title = box(w, layer == 0 ? "TitleShadow" : "Title", bar, {0, 0}, {1, 1});
        label(title, "Mindora", 72, layer == 0 ? kInk.withAlpha(0.6f) : Color::white());
        auto* fit = title->addComponent<FitText>();
        fit->maxFontSize = 76;
        fit->heightShare = 0.8f;
        fit->minFontSize = 40;
        fit->hideWhenTooSmall = true;
        (layer == 0 ? place->shadow : place->title) = title;
    }
}

void buildGames(World& w, SceneObject* canvas, MainMenu* menu) {
    SceneObject* games = box(w, "Games", canvas, {0, 0}, {1, 1}, {28, 22}, {-28, -kGamesTop});
    if (auto* title = canvas->find("TopBar")->getComponent<MenuTitleLayout>()) title->games = games;
    auto* grid = games->addComponent<AdaptiveTileGrid>();
    grid->gap = 20;
    grid->maxAspect = 1.3f;  // wider tiles where rows are short (4:3 tablets)
    games->addComponent<SameTextSize>();
    TextureLibrary::global().loadPictures(menuPictures());
    for (const CatalogueEntry& game : kGameCatalogue) {
        SceneObject* tile = gameTile(w, "Game" + std::to_string(game.number), games, game);
        if (game_kit::isRegistered(game.number)) {
            auto* play = tile->addComponent<Button>();
            play->addListener(menu, &MainMenu::loadGame, game.number);
            play->clickSound = {};  // loadGame decides whether the tile answers
        } else {
            // Not built yet: shown faded and silent; a tap only logs that it is missing.
            auto* faded = tile->addComponent<TransparencyGroup>();
            faded->alpha = 0.35f;
            faded->interactable = false;
            const int number = game.number;
            auto* tap = tile->addComponent<PointerEvents>();
            tap->pressedTint = Color::white();  // nothing to press yet
            tap->click = [menu, number](const PointerEvent&) { menu->loadGame(number); };
        }
    }
}

SceneObject* difficultyButton(World& w, SceneObject* panel, const char* name, float x, Color color,
                              const char* badge, const char* text, int dif, MainMenu* menu) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* b = fixed(w, name, panel, {0.5f, 1}, {0.5f, 0.5f}, {250, 230}, {x, -232});
    image(b, &pillSprite(), color, true)->raycastTarget = true;
    b->addComponent<Button>()->addListener(menu, &MainMenu::selectDifficulty, dif);
    image(fixed(w, "Badge", b, {0.5f, 1}, {0.5f, 1}, {124, 124}, {0, -18}),
          &lib.art(badge, 248, 248));
    SceneObject* t = box(w, "Text", b, {0, 0}, {1, 0}, {12, 22}, {-12, 86});
    label(t, text, 40);
    t->addComponent<FitText>()->maxFontSize = 40;
    // The faded veil over the buttons that are not chosen.
    SceneObject* veil = box(w, "disabled", b, {0, 0}, {1, 1});
    image(veil, &pillSprite(), Color{1, 1, 1, 0.55f}, true);
    return b;
}

void buildDifficultyScreen(World& w, SceneObject* canvas, MainMenu* menu) {
    SceneObject* screen = box(w, "DifficultyScreen", canvas, {0, 0}, {1, 1});
    shade(w, "Shade", screen);
    SceneObject* panel = fixed(w, "Panel", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 676});
    image(panel, &TextureLibrary::global().get("panel"), Color::white(), true)->raycastTarget =
        true;
    SceneObject* header = box(w, "Header", panel, {0, 1}, {1, 1}, {48, -108}, {-48, -34});
    menu->txtDiffHeader = label(header, "Select the difficulty", 48);
    menu->btnFacil =
        difficultyButton(w, panel, "btnFacil", -290, kEasy, "badge_easy", "+3 years", 1, menu);
    menu->btnNormal =
        difficultyButton(w, panel, "btnNormal", 0, kNormal, "badge_normal", "+6 years", 2, menu);
    menu->btnDificil =
        difficultyButton(w, panel, "btnDificil", 290, kHard, "badge_hard", "+10 years", 3, menu);
    panel->addComponent<SameTextSize>();  // the three ages read as one size
    SceneObject* footer = box(w, "Footer", panel, {0, 0}, {1, 0}, {56, 122}, {-56, 302});
    menu->txtDiffFooter = label(footer, "", 21, kInk, Alignment::MiddleCenter);
    // Done: closes the screen with the difficulty as chosen (as tapping it again does).
    SceneObject* ok =
        pillButton(w, "OK", panel, kEasy, "OK", 38, [menu] { menu->closeDifficultyScreen(); });
    UiRect* r = ok->rect();
    r->setAnchors({0.5f, 0}, {0.5f, 0});
    r->pivot = {0.5f, 0};
    r->sizeDelta = {220, 84};
    r->setAnchoredPosition({0, 26});
    ok->getComponent<Button>()->answersBackKey = true;
    menu->diffultyScreen = screen;
    screen->setActive(false);
}

void buildRateDialog(World& w, SceneObject* canvas, MainMenu* menu) {
    SceneObject* dialog = box(w, "RateDialog", canvas, {0, 0}, {1, 1});
    shade(w, "Shade", dialog);
    SceneObject* panel = fixed(w, "Panel", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, 420});
    image(panel, &TextureLibrary::global().get("panel"), Color::white(), true)->raycastTarget =
        true;
    image(fixed(w, "Star", panel, {0.5f, 1}, {0.5f, 0.5f}, {110, 110}, {0, 0}),
          &TextureLibrary::global().art("reward_star", 220, 220));
    SceneObject* question = box(w, "Question", panel, {0, 0}, {1, 1}, {60, 150}, {-60, -60});
    menu->txtRateDialog =
        label(question, "Do you enjoy Mindora? Would you like to rate this app?", 38);
    // "Yes" leads out of the app to the store: it is a grown-up's hold, like the parents' gate.
    SceneObject* yes = holdButton(w, "Yes", panel, kEasy, "Yes", menu);
    SceneObject* no =
        pillButton(w, "No", panel, kHard, "No", 40, [menu] { menu->closeRateDialog(); });
    const float xs[2] = {-160, 160};
    SceneObject* buttons[2] = {yes, no};
    for (int i = 0; i < 2; ++i) {
        UiRect* r = buttons[i]->rect();
        r->setAnchors({0.5f, 0}, {0.5f, 0});
        r->pivot = {0.5f, 0};
        r->sizeDelta = {260, 100};
        r->setAnchoredPosition({xs[i], 40});
    }
    menu->txtRateYes = yes->find("Text")->getComponent<TextLabel>();
    menu->txtRateNo = no->find("Text")->getComponent<TextLabel>();
    no->getComponent<Button>()->answersBackKey = true;
    menu->rateDialog = dialog;
    dialog->setActive(false);
}

// The sky and the hills behind the tiles: decoration only.
void buildBackground(World& w, SceneObject* canvas) {
    SceneObject* back = box(w, "Background", canvas, {0, 0}, {1, 1});
    image(back, nullptr, Color::hex(0x7CCBF2));
    SceneObject* hills = box(w, "Hills", canvas, {0, 0}, {1, 0.22f});
    image(hills, nullptr, Color::hex(0x9BE27A));
}

}  // namespace

void buildMainMenuScene(World& w) {
    SceneObject* menuObject = w.createObject("MainMenu");
    menuObject->addComponent<AudioSource>();
    MainMenu* menu = menuObject->addComponent<MainMenu>();
    SoundBank& sounds = SoundBank::global();
    menu->soundTouch = sounds.clip("tap");
    for (int i = 0; i < 3; ++i)
        menu->arraySoundIdiomes[static_cast<size_t>(i)] = sounds.languageName(i + 1);

    SceneObject* canvas = createCanvas(w, "Canvas");
    buildBackground(w, canvas);
    buildTopBar(w, canvas, menu);
    buildGames(w, canvas, menu);
    // Below the parents' gate, over the tiles: shown when a press is let go too early.
    menu->parentalHint =
        holdHint(w, canvas, {1, 1}, {1, 1}, kHintOffset, canvas->find("TopBar/btnParental/Gauge"));
    if (auto* bar = canvas->find("TopBar")->getComponent<MenuTitleLayout>())
        bar->hint = &menu->parentalHint->object();
    buildDifficultyScreen(w, canvas, menu);
    buildRateDialog(w, canvas, menu);
}

void registerShellScenes() {
    SceneRegistry::add(std::string(kMainMenuScene), buildMainMenuScene);
    SceneRegistry::add(std::string(kParentalScene), buildParentalScreenScene);
}
