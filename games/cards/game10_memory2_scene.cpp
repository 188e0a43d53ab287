// The "Game10_Memory2" scene on the game kit's frame: the side column (brain meter, time bar,
// stars), the table and board, the card template with its coloured face and cover, and the
// help, look and get-ready layers over the board.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/cards/card_board.h"
#include "games/cards/card_grid_layout.h"
#include "games/cards/card_hud.h"
#include "games/cards/game10_memory2.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// Okabe-Ito orange: bright, and far from white and from the purple covers for every kind of
// colour vision; the white star on it says "coloured" without colour at all.
constexpr Color kHighlight = Color::hex(0xE69F00);
constexpr Color kMissTint = Color::hex(0xFF8FA3);
constexpr Color kGlow = Color::hex(0xFFF3B0);
constexpr float kTablePad = 14;

const std::array<std::string, 3> kHelpText{
    "Remember the orange cards!", "¡Recuerda las cartas naranjas!", "Lembre das cartas laranja!"};
const std::array<std::string, 3> kLookText{"Look first!", "¡Mira primero!", "Olhe primeiro!"};
const std::array<std::string, 3> kReadyText{"Get ready...", "¡Prepárate...!", "Prepare-se..."};

// A found orange card jumps and glows; a white one shakes with a pink flash; a tap the game
// does not take gets a small squash, so every tap shows.
AnimationClip aciertoCarta() {
    AnimationClip c("AciertoCarta");
    const std::vector<Keyframe> bounce{
        {0, 1}, {0.12f, 1.18f}, {0.26f, 0.94f}, {0.4f, 1.03f}, {0.5f, 1}};
    c.track("", AnimProperty::ScaleX, bounce, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, bounce, KeyInterp::Smooth);
    c.track("Brillo", AnimProperty::Active, {{0, 1}, {0.6f, 0}}, KeyInterp::Step);
    c.track("Brillo", AnimProperty::Alpha, {{0, 0.7f}, {0.6f, 0}});
    const std::vector<Keyframe> grow{{0, 0.8f}, {0.6f, 1.35f}};
    c.track("Brillo", AnimProperty::ScaleX, grow, KeyInterp::Smooth);
    c.track("Brillo", AnimProperty::ScaleY, grow, KeyInterp::Smooth);
    return c;
}

AnimationClip falloCarta() {
    AnimationClip c("FalloCarta");
    c.track("", AnimProperty::RotationZ,
            {{0, 0}, {0.06f, 8}, {0.14f, -8}, {0.22f, 6}, {0.3f, -4}, {0.38f, 0}},
            KeyInterp::Smooth);
    c.track("Flash", AnimProperty::Active, {{0, 1}, {0.5f, 0}}, KeyInterp::Step);
    c.track("Flash", AnimProperty::Alpha, {{0, 0.85f}, {0.5f, 0}});
    return c;
}

AnimationClip toqueCarta() {
    AnimationClip c("ToqueCarta");
    c.track("", AnimProperty::ScaleX, {{0, 1}, {0.08f, 0.93f}, {0.2f, 1}}, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, {{0, 1}, {0.08f, 0.93f}, {0.2f, 1}}, KeyInterp::Smooth);
    return c;
}

// The root is the face (its colour is the pattern) and the button; "Marca" the white star that
// only shows on an orange face; "Tapa" the cover over everything.
SceneObject* buildCardTemplate(World& w, SceneObject* parent, float cardPixels) {
    TextureLibrary& lib = TextureLibrary::global();
    const int px = std::max(64, static_cast<int>(std::ceil(cardPixels)));

    SceneObject* carta = createUiObject(w, "Carta", parent);
    carta->rect()->setAnchors({0, 0}, {0, 0});
    carta->rect()->pivot = {0.5f, 0.5f};
    auto* face = carta->addComponent<RawImageWidget>();
    face->texture = &lib.art("card_front", px, px);
    // The game answers every tap itself (its own sounds, or the soft tap when it takes none).
    carta->addComponent<Button>()->clickSound = {};

    // A burst of light over the face when an orange card is found, the star on top of it.
    SceneObject* brillo = menu_ui::box(w, "Brillo", carta, {-0.06f, -0.06f}, {1.06f, 1.06f});
    menu_ui::image(brillo, &lib.art("disc", px, px), kGlow.withAlpha(0.7f));
    brillo->setActive(false);
    SceneObject* marca = menu_ui::box(w, "Marca", carta, {0.24f, 0.24f}, {0.76f, 0.76f});
    menu_ui::image(marca, &lib.art("mark_star", px / 2, px / 2));
    SceneObject* flash = menu_ui::box(w, "Flash", carta, {0.03f, 0.03f}, {0.97f, 0.97f});
    menu_ui::image(flash, &lib.art("card_front", px, px), kMissTint);
    flash->setActive(false);
    // A little larger than the face, so no orange edge shows around a covered card.
    SceneObject* tapa = menu_ui::box(w, "Tapa", carta, {-0.04f, -0.04f}, {1.04f, 1.04f});
    menu_ui::image(tapa, &lib.art("card_back", px, px));

    carta->addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{aciertoCarta(), falloCarta(), toqueCarta()});
    carta->setActive(false);
    return carta;
}

// A layer over the board that takes every touch (the cards under it are not to be touched
// yet); a tap on it plays the soft tap and pops its badge.
SceneObject* touchLayer(World& w, const std::string& name, SceneObject* parent) {
    SceneObject* layer = menu_ui::box(w, name, parent, {0, 0}, {1, 1});
    auto* catcher = layer->addComponent<ImageWidget>();
    catcher->setColor(Color::clear());
    catcher->raycastTarget = true;
    return layer;
}

// A rounded white pill with a picture and a line of text in the session's language.
SceneObject* badge(World& w, const std::string& name, SceneObject* parent,
                   const std::array<std::string, 3>& text, const std::string& art, Vec2 size) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* b = menu_ui::fixed(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    menu_ui::image(b, &menu_ui::pillSprite(), Color::white(), true);
    SceneObject* pic = menu_ui::fixed(w, "Dibujo", b, {0, 0.5f}, {0, 0.5f},
                                      {size.y * 0.9f * 160 / 112, size.y * 0.9f}, {24, 0});
    menu_ui::image(pic, &lib.art(art, 240, 168));
    SceneObject* label =
        menu_ui::box(w, "Texto", b, {0, 0}, {1, 1}, {size.y * 0.9f * 160 / 112 + 36, 8}, {-24, -8});
    menu_ui::localized(label, text, 40, menu_ui::kInk)->wrap = false;
    label->addComponent<menu_ui::FitText>()->maxFontSize = 46;
    return b;
}

AnimationClip badgePop(const char* name, const char* target) {
    AnimationClip c(name);
    c.track(target, AnimProperty::Active, {{0, 1}, {1.0f, 0}}, KeyInterp::Step);
    const std::vector<Keyframe> pop{{0, 0.3f}, {0.14f, 1.1f}, {0.24f, 1}};
    c.track(target, AnimProperty::ScaleX, pop, KeyInterp::Smooth);
    c.track(target, AnimProperty::ScaleY, pop, KeyInterp::Smooth);
    return c;
}

// Keeps the "look first" badge off the cards it asks the child to look at: in every layout pass
// it goes into the largest free strip of the field beside, above or below the table (clear of
// the home button), as a row (picture, then text) in a wide strip or a column (picture over
// text) in a tall one, no bigger than it was designed.
class LookBadgeFit : public LayoutGroup {
  public:
    SceneObject* table = nullptr;  // the cards' table ("Mesa")
    SceneObject* badge = nullptr;  // "Mira", a child of this layer
    Vec2 rowSize{420, 100};
    Vec2 columnSize{230, 200};

    void setLayout() override {
        UiRect* self = object().rect();
        if (!self || !table || !table->rect() || !badge || !badge->rect()) return;
        const Canvas* canvas = self->canvas();
        const float unit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
        const auto box = [](const UiRect& r) {
            const auto k = r.worldCorners();
            return Rect{k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y};
        };
        const Rect field = box(*self), mesa = box(*table->rect());
        const float reserve = game_kit::kHomeReserve * unit, gap = 8 * unit;
        const float fieldTop = field.y + field.height, mesaTop = mesa.y + mesa.height;
        const float fieldRight = field.x + field.width, mesaRight = mesa.x + mesa.width;
        // The free strips, in screen pixels; the home button keeps the top of the left side.
        const Rect strips[] = {
            {field.x, field.y, mesa.x - field.x, fieldTop - reserve - field.y},
            {mesaRight, field.y, fieldRight - mesaRight, field.height},
            {field.x + reserve, mesaTop, fieldRight - field.x - reserve, fieldTop - mesaTop},
            {field.x, field.y, field.width, mesa.y - field.y},
        };
        Rect best{};
        bool column = false;
        float bestScale = 0, bestArea = 0;
        for (const Rect& strip : strips) {
            const float w = strip.width - 2 * gap, h = strip.height - 2 * gap;
            if (w <= 0 || h <= 0) continue;
            // A column only where a row would come out smaller.
            for (const bool col : {false, true}) {
                const Vec2 base = (col ? columnSize : rowSize) * unit;
                const float scale = std::min({w / base.x, h / base.y, 1.0f});
                const float area = scale * scale * base.x * base.y;
                if (area > bestArea * 1.01f) {
                    bestArea = area;
                    bestScale = scale;
                    best = strip;
                    column = col;
                }
            }
        }
        if (bestScale <= 0) return;  // no room anywhere: it stays where it was
        const Vec2 size = (column ? columnSize : rowSize) * bestScale;
        UiRect& r = *badge->rect();
        r.setAnchors({0, 0}, {0, 0});
        r.pivot = {0.5f, 0.5f};
        r.sizeDelta = size;
        r.setAnchoredPosition(
            {(best.x + best.width / 2 - field.x) / unit, (best.y + best.height / 2 - field.y) / unit});
        SceneObject* picture = badge->find("Dibujo");
        SceneObject* text = badge->find("Texto");
        if (!picture || !text) return;
        UiRect& p = *picture->rect();
        UiRect& t = *text->rect();
        if (column) {
            const float ph = size.y * 0.55f;
            p.setAnchors({0.5f, 1}, {0.5f, 1});
            p.pivot = {0.5f, 1};
            p.sizeDelta = {ph * 160 / 112, ph};
            p.setAnchoredPosition({0, -size.y * 0.06f});
            t.setAnchors({0, 0}, {1, 0.4f});
            t.setOffsetMin({12, 6});
            t.setOffsetMax({-12, 0});
        } else {
            const float ph = size.y * 0.9f;
            p.setAnchors({0, 0.5f}, {0, 0.5f});
            p.pivot = {0, 0.5f};
            p.sizeDelta = {ph * 160 / 112, ph};
            p.setAnchoredPosition({24 * bestScale, 0});
            t.setAnchors({0, 0}, {1, 1});
            t.setOffsetMin({ph * 160 / 112 + 36 * bestScale, 8 * bestScale});
            t.setOffsetMax({-24 * bestScale, -8 * bestScale});
        }
    }
    std::string typeName() const override { return "LookBadgeFit"; }
};

void buildGame10Memory2(game_kit::Frame& f) {
    World& w = f.world;
    cards::SideHud hud = cards::addSideHud(w, f.playArea);

    SceneObject* mesa = createUiObject(w, "Mesa", hud.field);
    mesa->rect()->pivot = {0, 0};
    ImageWidget* table = menu_ui::image(mesa, &TextureLibrary::global().get("panel"));
    table->type = ImageType::Sliced;
    table->pixelsPerUnitMultiplier = 2.2f;
    // A tap between the cards is heard (the soft tap) and seen (the table dims a little).
    table->raycastTarget = true;
    mesa->addComponent<Button>()->pressedTint = {0.9f, 0.9f, 0.9f, 1};
    SceneObject* board = createUiObject(w, "Board", hud.field);
    board->rect()->pivot = {0, 0};
    auto* grid = board->addComponent<cards::CardGrid>();
    grid->table = mesa;
    grid->tablePad = kTablePad;

    // Card art for the largest card this session's grid shows on the screen as built.
    const Game10_Memory2::Setup s = Game10_Memory2::setupFor(f.session.difficulty);
    const Vec2 fieldSize = f.playArea->rect()->size() - Vec2{cards::kHudWidth + cards::kHudGap, 0};
    const Rect area = game_kit::fitClearOfHome(
        fieldSize, static_cast<float>(s.cols + 1) / (s.rows + 1), kTablePad);
    const float cardUnits =
        cards::computeCardGrid(area.width, area.height, s.cols, s.rows).cardSize;
    SceneObject* carta = buildCardTemplate(w, f.canvas, cardUnits * f.pixelsPerUnit() * 1.5f);

    // Help before the first board: what to do, on a panel over the covered cards.
    SceneObject* help = touchLayer(w, "HelpLayer", hud.field);
    badge(w, "Ayuda", help, kHelpText, "eye", {700, 130});
    help->addComponent<Button>();  // the soft tap
    help->setActive(false);

    // While the pattern shows: taps are caught, answered with a tap and a quick "look" badge.
    SceneObject* look = touchLayer(w, "DontTouch", hud.field);
    SceneObject* lookBadge = badge(w, "Mira", look, kLookText, "eye", {420, 100});
    lookBadge->setActive(false);
    auto* lookFit = look->addComponent<LookBadgeFit>();
    lookFit->table = mesa;
    lookFit->badge = lookBadge;
    auto* lookPlayer =
        look->addComponent<AnimationPlayer>(std::vector<AnimationClip>{badgePop("Toque", "Mira")});
    look->addComponent<Button>()->addListener([lookPlayer] { lookPlayer->play("Toque"); });
    look->setActive(false);

    // While the cards are covered: "get ready" over them.
    SceneObject* loading = touchLayer(w, "LoadingLayer", hud.field);
    badge(w, "Listo", loading, kReadyText, "eye", {460, 110});
    loading->addComponent<Button>();
    loading->setActive(false);

    auto* game = f.addController<Game10_Memory2>();
    game->dificultad = f.session.difficulty;
    game->prefabCarta = carta;
    game->board = board;
    game->helpLayer = help;
    game->dontTouch = look;
    game->loadingLayer = loading;
    game->WinLayer = f.win.layer;
    game->colorSelected = kHighlight;
    game->progress_bar = hud.timeBar;
    game->progress_brain = hud.brain;
    game->progress_animation = hud.rewards;
    SoundBank& sounds = SoundBank::global();
    game->soundTouchCarta = sounds.clip("card_flip");
    game->soundOk = sounds.clip("hint");
    game->soundAcierto = sounds.clip("correct");
    game->soundFallo = sounds.clip("wrong");
    game->soundNoComplete = sounds.clip("lose");
    game->soundComplete = sounds.clip("complete");
    game->soundTimeUp = sounds.clip("time_up");
    game->soundIgnored = sounds.clip("tap");
}

}  // namespace

// The showing hand: a tap on one of the orange cards, once they are covered.
static std::optional<game_kit::Gesture> firstCard(engine::World& w) {
    const auto* game = w.findObjectOfType<Game10_Memory2>();
    if (!game || game->stopGame()) return std::nullopt;
    for (int k = 0; k < static_cast<int>(game->cartas().size()); ++k) {
        const engine::SceneObject* card = game->cartas()[static_cast<size_t>(k)];
        if (card && card->activeInHierarchy() && game->coloured(k) && game->covered(k)) {
            const engine::Vec2 c = game_kit::screenCentre(*card);
            return game_kit::Gesture{c, c, false};
        }
    }
    return std::nullopt;
}

static const game_kit::Registration registration{
    {"Game10_Memory2", 10, game_kit::Theme::Ocean, false, buildGame10Memory2, firstCard}};
