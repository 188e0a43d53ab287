// The "Game12_Cup" scene on the game kit's frame: the table and three cups (picture, shadow and
// ball each), the blocker shown while the cups are mixed, the time bar, stars and brain meter.
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/observation/fitted_board.h"
#include "games/observation/game12_cup.h"
#include "shell/game_kit.h"
#include "shell/game_scene_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace {

// The board's own units: three slots across a table. A cup's "Cup" picture stands on its
// bottom edge, so its anchored y is the height of the rim above the cup's centre: it rests at
// -80 (on the table) and a lift raises it to 100, clear of the ball.
constexpr Vec2 kBoardSize{1000, 560};
constexpr float kSlots[] = {-320, 0, 320};
constexpr float kCupY = -80;           // centre of each cup object on the board
constexpr Vec2 kCupHit{260, 320};      // the tap area of a cup, cup and shadow included
constexpr Vec2 kCupPicture{214, 236};  // the art's 200:220
constexpr float kRest = -80;
constexpr float kBallSize = 92;

const Color kWatchText = Color::hex(0xFFFFFF);

AnimationClip pulse() {
    AnimationClip c("Pulse");
    const std::vector<Keyframe> k{{0, 1}, {0.08f, 1.18f}, {0.2f, 0.95f}, {0.3f, 1}};
    c.track("", AnimProperty::ScaleX, k, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, k, KeyInterp::Smooth);
    return c;
}

SceneObject* buildCup(World& w, SceneObject* board, int k) {
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* cup = menu_ui::fixed(w, "Cup" + std::to_string(k), board, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, kCupHit, {kSlots[k], kCupY});
    // Transparent, but it takes the tap anywhere over the cup and its shadow.
    menu_ui::image(cup, nullptr, Color::white().withAlpha(0))->raycastTarget = true;
    // The game answers a tap with its own sounds; the scene adds one for taps it ignores.
    cup->addComponent<Button>()->clickSound = {};

    SceneObject* sombra =
        menu_ui::fixed(w, "Sombra", cup, {0.5f, 0.5f}, {0.5f, 0.5f}, {236, 66}, {0, kRest + 4});
    menu_ui::image(sombra, &lib.art("cup_shadow", 400, 112));
    SceneObject* ball = menu_ui::fixed(w, "Ball", cup, {0.5f, 0.5f}, {0.5f, 0},
                                       {kBallSize, kBallSize}, {0, kRest - 2});
    menu_ui::image(ball, &lib.art("ball", 192, 192));
    ball->setActive(false);
    // Pivot on the rim's lower edge (14 units above the art's bottom), so the anchored y is
    // the rim's height.
    SceneObject* picture = menu_ui::fixed(w, "Cup", cup, {0.5f, 0.5f},
                                          {0.5f, 14.0f / kCupPicture.y}, kCupPicture, {0, kRest});
    menu_ui::image(picture, &lib.art("cup", 428, 472));
    return cup;
}

void buildGame12Cup(game_kit::Frame& f) {
    World& w = f.world;
    TextureLibrary& lib = TextureLibrary::global();
    SoundBank& sounds = SoundBank::global();

    const game_scene::TimeBar bar = game_scene::addTimeBar(w, f.playArea);
    const game_scene::RewardRow rewards = game_scene::addRewardObjects(w, f.playArea);
    const game_scene::BrainMeter brain = game_scene::addBrainMeter(w, f.playArea);

    SceneObject* board = createUiObject(w, "Board", f.playArea);
    auto* fit = board->addComponent<observation::FittedBoard>();
    fit->designSize = kBoardSize;
    fit->left = 190;
    fit->top = 140;

    SceneObject* table = menu_ui::fixed(w, "Mesa", board, {0.5f, 0}, {0.5f, 0}, {1000, 180});
    menu_ui::image(table, &lib.art("cups_table", 1500, 270));

    auto* game = f.addController<Game12_Cup>();
    game->dificultad = f.session.difficulty;
    for (int k = 0; k < 3; ++k) {
        SceneObject* cup = buildCup(w, board, k);
        auto* button = cup->getComponent<Button>();
        // A tap the game does not take (the round is decided) still answers with a soft tap.
        button->addListener([game, audio = f.audio, tap = sounds.clip("tap")] {
            if (game->stopGame()) audio->playOneShot(tap, 0.5f);
        });
        button->addListener(game, &Game12_Cup::onClickCup, k);
        game->cups.push_back(cup);
    }

    // While the ball is shown and the cups are mixed, taps land here: the button's tap and a
    // nudge of the words, and the cups underneath are left alone.
    SceneObject* dontTouch = menu_ui::box(w, "DontTouch", board, {0, 0}, {1, 1});
    menu_ui::image(dontTouch, nullptr, Color::white().withAlpha(0))->raycastTarget = true;
    SceneObject* watch =
        menu_ui::fixed(w, "Watch", dontTouch, {0.5f, 0}, {0.5f, 0.5f}, {900, 56}, {0, 44});
    menu_ui::localized(watch, {"Watch the ball!", "¡Mira la pelota!", "Olhe a bola!"}, 40,
                       kWatchText);
    auto* nudge = watch->addComponent<AnimationPlayer>(std::vector<AnimationClip>{pulse()});
    dontTouch->addComponent<Button>()->addListener([nudge] { nudge->play("Pulse"); });
    dontTouch->setActive(false);

    game->WinLayer = f.win.layer;
    game->dontTouch = dontTouch;
    game->progress_bar = bar.fill;
    game->progress_brain = brain.fill;
    game->progress_animation = rewards.stars;
    game->soundAcierto = sounds.clip("correct");
    game->soundFallo = sounds.clip("wrong");
    game->soundMove = sounds.clip("lift");
    game->soundMix = sounds.clip("swap");
}

}  // namespace

// The showing hand: a tap on a cup, once the swaps are over.
static std::optional<game_kit::Gesture> firstCup(engine::World& w) {
    const auto* game = w.findObjectOfType<Game12_Cup>();
    if (!game || game->stopGame()) return std::nullopt;
    return game_kit::tapFirstButton(w, "Canvas/PlayArea/Board", "", 1);
}

static const game_kit::Registration registration{
    {"Game12_Cup", 12, game_kit::Theme::Meadow, false, buildGame12Cup, firstCup}};
