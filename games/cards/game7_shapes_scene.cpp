// The "Game7_Shapes" scene on the game kit's frame: the side column (brain meter, time bar,
// stars), the table and board, the card template with its picture, and the picture pool of
// shapes a child tells apart in black.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/picture_catalogue.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "games/cards/card_board.h"
#include "games/cards/card_grid_layout.h"
#include "games/cards/card_hud.h"
#include "games/cards/game7_shapes.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// Pictures whose black outlines differ at a glance: long necks, wings, tails, leaves, wheels.
// No faces seen from the front and nothing round (those are all blobs in black).
const char* const kPictures[] = {
    "cat",        "rabbit",   "elephant",   "giraffe",   "snail",     "butterfly", "crab",
    "octopus",    "whale",    "dolphin",    "snake",     "penguin",   "duck",      "horse",
    "camel",      "kangaroo", "dinosaur",   "bat",       "swan",      "flamingo",  "banana",
    "pear",       "cherries", "carrot",     "mushroom",  "palm tree", "cactus",    "tulip",
    "maple leaf", "star",     "moon",       "lightning", "umbrella",  "snowflake", "bicycle",
    "plane",      "rocket",   "helicopter", "sailboat",  "guitar",    "trumpet",   "trophy",
    "squirrel",
};

constexpr float kTablePad = 14;
constexpr Color kTargetFace = Color::hex(0xFFE38A);
constexpr Color kGlow = Color::hex(0xB8F5A0);
constexpr Color kMissTint = Color::hex(0xFF8FA3);

AnimationClip aciertoCarta() {
    AnimationClip c("AciertoCarta");
    const std::vector<Keyframe> bounce{{0, 1},         {0.14f, 1.22f}, {0.3f, 0.94f},
                                       {0.44f, 1.06f}, {0.56f, 0.99f}, {0.7f, 1}};
    c.track("", AnimProperty::ScaleX, bounce, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, bounce, KeyInterp::Smooth);
    // The green glow stays until the next deal: this is the one.
    c.track("Brillo", AnimProperty::Active, {{0, 1}, {1.2f, 0}}, KeyInterp::Step);
    const std::vector<Keyframe> grow{{0, 0.7f}, {0.3f, 1.12f}, {0.5f, 1.05f}};
    c.track("Brillo", AnimProperty::ScaleX, grow, KeyInterp::Smooth);
    c.track("Brillo", AnimProperty::ScaleY, grow, KeyInterp::Smooth);
    return c;
}

AnimationClip falloCarta() {
    AnimationClip c("FalloCarta");
    c.track("", AnimProperty::RotationZ,
            {{0, 0}, {0.06f, 9}, {0.14f, -9}, {0.22f, 7}, {0.3f, -4}, {0.4f, 0}},
            KeyInterp::Smooth);
    c.track("Flash", AnimProperty::Active, {{0, 1}, {0.5f, 0}}, KeyInterp::Step);
    c.track("Flash", AnimProperty::Alpha, {{0, 0.8f}, {0.5f, 0}});
    return c;
}

AnimationClip toqueCarta() {
    AnimationClip c("ToqueCarta");
    c.track("", AnimProperty::ScaleX, {{0, 1}, {0.08f, 0.92f}, {0.2f, 1}}, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, {{0, 1}, {0.08f, 0.92f}, {0.2f, 1}}, KeyInterp::Smooth);
    return c;
}

// The root is the button; "Cara" the white card; "Imatge" the picture that turns; "Objetivo" the
// golden face and ring of the centre card (shown by the game on that card only).
SceneObject* buildCardTemplate(World& w, SceneObject* parent, float cardPixels) {
    TextureLibrary& lib = TextureLibrary::global();
    const int px = std::max(64, static_cast<int>(std::ceil(cardPixels)));

    SceneObject* carta = createUiObject(w, "Carta", parent);
    carta->rect()->setAnchors({0, 0}, {0, 0});
    carta->rect()->pivot = {0.5f, 0.5f};
    SceneObject* brillo = menu_ui::box(w, "Brillo", carta, {-0.08f, -0.08f}, {1.08f, 1.08f});
    menu_ui::image(brillo, &lib.art("disc", px, px), kGlow);
    brillo->setActive(false);
    // The face is a child so that the glow behind it shows around the card; it takes the tap
    // for the button on the root.
    SceneObject* cara = menu_ui::box(w, "Cara", carta, {0, 0}, {1, 1});
    menu_ui::image(cara, &lib.art("card_front", px, px))->raycastTarget = true;
    // The game answers every tap itself (its own sounds, or the soft tap when it takes none).
    carta->addComponent<Button>()->clickSound = {};

    SceneObject* objetivo = menu_ui::box(w, "Objetivo", carta, {0.02f, 0.04f}, {0.98f, 0.98f});
    menu_ui::image(objetivo, &lib.art("card_front", px, px), kTargetFace);
    objetivo->setActive(false);
    SceneObject* flash = menu_ui::box(w, "Flash", carta, {0.03f, 0.05f}, {0.97f, 0.97f});
    menu_ui::image(flash, &lib.art("card_front", px, px), kMissTint);
    flash->setActive(false);

    SceneObject* imatge = menu_ui::box(w, "Imatge", carta, {0.14f, 0.15f}, {0.86f, 0.87f});
    imatge->addComponent<RawImageWidget>()->raycastTarget = false;

    carta->addComponent<AnimationPlayer>(
        std::vector<AnimationClip>{aciertoCarta(), falloCarta(), toqueCarta()});
    carta->setActive(false);
    return carta;
}

// The named pictures whose silhouettes can be told apart (catalogue pictures not marked
// round). Only these are decoded: the catalogue's flags say which they are.
std::vector<const Texture*> picturePool() {
    TextureLibrary& lib = TextureLibrary::global();
    const std::vector<PictureEntry>& catalogue = pictureCatalogue();
    std::vector<const Texture*> pool;
    for (const char* name : kPictures) {
        const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                        [&](const PictureEntry& e) { return e.name == name; });
        const Texture* t =
            entry != catalogue.end() && !entry->roundSilhouette ? lib.find(name) : nullptr;
        if (t)
            pool.push_back(t);
        else
            Log::warning("Game7_Shapes: no silhouette picture named ", name);
    }
    return pool;
}

void buildGame7Shapes(game_kit::Frame& f) {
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
    const Game7_Shapes::Grid g = Game7_Shapes::gridFor(f.session.difficulty);
    const Vec2 fieldSize = f.playArea->rect()->size() - Vec2{cards::kHudWidth + cards::kHudGap, 0};
    const Rect area = game_kit::fitClearOfHome(
        fieldSize, static_cast<float>(g.cols + 1) / (g.rows + 1), kTablePad);
    const float cardUnits =
        cards::computeCardGrid(area.width, area.height, g.cols, g.rows).cardSize;
    SceneObject* carta = buildCardTemplate(w, f.canvas, cardUnits * f.pixelsPerUnit() * 1.5f);

    auto* game = f.addController<Game7_Shapes>();
    game->dificultad = f.session.difficulty;
    game->prefabCarta = carta;
    game->board = board;
    game->texturasCartas = picturePool();
    game->WinLayer = f.win.layer;
    game->progress_bar = hud.timeBar;
    game->progress_brain = hud.brain;
    game->progress_animation = hud.rewards;
    SoundBank& sounds = SoundBank::global();
    game->soundTouchCarta = sounds.clip("pop");
    game->soundAcierto = sounds.clip("correct");
    game->soundFallo = sounds.clip("wrong");
    game->soundNoComplete = sounds.clip("lose");
    game->soundIgnored = sounds.clip("tap");
}

}  // namespace

// The showing hand: a tap on a picture.
static std::optional<game_kit::Gesture> firstPicture(engine::World& w) {
    const auto* game = w.findObjectOfType<Game7_Shapes>();
    if (!game || game->stopGame()) return std::nullopt;
    return game_kit::tapFirstButton(w, "Canvas/PlayArea/Campo/Board", "", 0);
}

static const game_kit::Registration registration{
    {"Game7_Shapes", 7, game_kit::Theme::Meadow, false, buildGame7Shapes, firstPicture}};
