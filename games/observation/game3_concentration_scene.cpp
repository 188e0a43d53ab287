// The "Game3_Concentration" scene on the game kit's frame: the rail, the ball, the pipe that
// hides it (faded by its animation after a touch), the target, the hint and the brain meter.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/ui/ui.h"
#include "games/observation/game3_concentration.h"
#include "shell/game_kit.h"
#include "shell/game_scene_kit.h"
#include "shell/menu_widgets.h"
#include "shell/touch_script.h"

using namespace engine;

namespace {

// Board units. The ball's parent, `Pista`, sits 75 units left of the board's centre, so the
// pass from -500 to 650 runs from -575 to 575 on the board.
constexpr Vec2 kBoardSize{1320, 420};
constexpr float kPistaX = -75;
constexpr float kTarget = 356;  // the centre of the 4-point window
constexpr float kBallY = -70;
constexpr float kBall = 88;
constexpr Vec2 kPipe{320, 160};  // the art's size; its x scale follows the difficulty

const Color kHintText = menu_ui::kInk;

// What the board shows, in board units from its centre: from the score stars under the pipe up
// to the top of the hint over the target; the rail, ball, pipe and target are around kPlayMiddle.
constexpr float kContentTop = 208;
constexpr float kContentBottom = -241;
constexpr float kPlayMiddle = -14;
constexpr float kMeterGap = 24;

// The board as big as the width and the height under the brain meter allow, with the rail,
// ball, pipe and target at the middle of the play area as far as the meter above and the score
// below leave room. On a squarer screen the board is held by the width, and the room it leaves
// is shared above and below it rather than left all above. Put it on the play area, over the
// board (a child): it places the board before the board lays out.
class ConcentrationLayout : public LayoutGroup {
  public:
    SceneObject* meter = nullptr;
    SceneObject* board = nullptr;
    float maxScale = 1.6f;

    void setLayout() override {
        UiRect* area = object().rect();
        if (!area || !meter || !board || !meter->rect() || !board->rect()) return;
        const Vec2 a = area->size();
        const float room = a.y - meter->rect()->sizeDelta.y - kMeterGap;
        const float s = std::max(
            0.1f, std::min({a.x / kBoardSize.x, room / (kContentTop - kContentBottom), maxScale}));
        const float highest = room - kContentTop * s;  // the hint just under the meter
        const float lowest = -kContentBottom * s;      // the stars just above the bottom
        const float centre = std::clamp(a.y * 0.5f - kPlayMiddle * s, lowest, highest);
        UiRect* b = board->rect();
        b->setAnchors({0, 0}, {0, 0});
        b->pivot = {0.5f, 0.5f};
        b->sizeDelta = kBoardSize;
        b->setAnchoredPosition({a.x * 0.5f, centre});
        board->transform().localScale = {s, s, 1};
    }
    std::string typeName() const override { return "ConcentrationLayout"; }
};

// The touch's score as up to four stars under the target, lit when the game plays its success
// or failure sound (1.5 s after the touch) and put away when the next pass starts.
class PointsStars : public Component {
  public:
    Game3_Concentration* game = nullptr;
    std::vector<SceneObject*> stars;  // lit stars over their unlit slots, inactive until shown
    SceneObject* row = nullptr;

    void update() override {
        if (!game || !row) return;
        if (game->touchesTaken() != seen_) {
            seen_ = game->touchesTaken();
            touchedAt_ = world().time();
            shown_ = false;
        }
        if (!game->stopGame()) {
            row->setActive(false);
            return;
        }
        if (shown_ || world().time() < touchedAt_ + 1.5 - 1e-6) return;
        shown_ = true;
        row->setActive(true);
        for (size_t i = 0; i < stars.size(); ++i)
            stars[i]->setActive(static_cast<int>(i) < game->lastPoints());
        if (auto* pop = row->getComponent<AnimationPlayer>()) pop->play("Pop");
    }
    std::string typeName() const override { return "PointsStars"; }

  private:
    int seen_ = 0;
    double touchedAt_ = 0;
    bool shown_ = false;
};

AnimationClip popIn() {
    AnimationClip c("Pop");
    const std::vector<Keyframe> k{{0, 0.3f}, {0.15f, 1.2f}, {0.28f, 0.95f}, {0.36f, 1}};
    c.track("", AnimProperty::ScaleX, k, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, k, KeyInterp::Smooth);
    return c;
}

AnimationClip abrir() {
    // The pipe goes see-through so the child sees where the ball stopped, with a little hop.
    AnimationClip c("Abrir");
    c.colour("", {{0, Color::white()}, {0.25f, Color::white().withAlpha(0.2f)}});
    c.track("", AnimProperty::PositionY,
            {{0, kBallY}, {0.1f, kBallY + 12}, {0.22f, kBallY - 3}, {0.3f, kBallY}},
            KeyInterp::Smooth);
    return c;
}

AnimationClip pulse() {
    AnimationClip c("Pulse");
    const std::vector<Keyframe> k{{0, 1}, {0.25f, 1.12f}, {0.5f, 1}};
    c.track("", AnimProperty::ScaleX, k, KeyInterp::Smooth);
    c.track("", AnimProperty::ScaleY, k, KeyInterp::Smooth);
    c.loop = true;
    return c;
}

void buildGame3Concentration(game_kit::Frame& f) {
    World& w = f.world;
    TextureLibrary& lib = TextureLibrary::global();
    SoundBank& sounds = SoundBank::global();

    // No time bar here: the brain meter takes the top centre, the board everything below it.
    const game_scene::BrainMeter brain = game_scene::addBrainMeter(w, f.playArea);
    UiRect* br = brain.root->rect();
    br->setAnchors({0.5f, 1}, {0.5f, 1});
    br->pivot = {0.5f, 1};
    br->setAnchoredPosition({0, 0});

    SceneObject* board = createUiObject(w, "Board", f.playArea);
    auto* layout = f.playArea->addComponent<ConcentrationLayout>();
    layout->meter = brain.root;
    layout->board = board;

    SceneObject* pista = menu_ui::fixed(w, "Pista", board, {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {1, kBoardSize.y}, {kPistaX, 0});
    SceneObject* rail = menu_ui::fixed(w, "Rail", pista, {0.5f, 0.5f}, {0.5f, 1}, {1270, 64},
                                       {75, kBallY - kBall / 2 + 20});
    menu_ui::image(rail, &lib.get("track"), Color::white(), true);
    SceneObject* ball = menu_ui::fixed(w, "Ball", pista, {0.5f, 0.5f}, {0.5f, 0.5f}, {kBall, kBall},
                                       {Game3_Concentration::kFrom, kBallY});
    menu_ui::image(ball, &lib.art("ball", 192, 192));

    SceneObject* tubo =
        menu_ui::fixed(w, "Tubo", pista, {0.5f, 0.5f}, {0.5f, 0.5f}, kPipe, {kTarget, kBallY});
    auto* pipe = tubo->addComponent<RawImageWidget>();
    pipe->texture = &lib.art("pipe", 640, 320);
    pipe->raycastTarget = false;
    auto* pipeAnimation =
        tubo->addComponent<AnimationPlayer>(std::vector<AnimationClip>{abrir()}, "Abrir");
    pipeAnimation->setEnabled(false);

    SceneObject* diana = menu_ui::fixed(w, "Diana", pista, {0.5f, 0.5f}, {0.5f, 0}, {84, 112},
                                        {kTarget, kBallY + kPipe.y / 2 + 8});
    menu_ui::image(diana, &lib.art("target", 168, 224));

    SceneObject* ayuda =
        menu_ui::fixed(w, "Ayuda", pista, {0.5f, 0.5f}, {0.5f, 0.5f}, {330, 76}, {kTarget, 170});
    menu_ui::image(ayuda, &menu_ui::pillSprite(), Color::white(), true);
    SceneObject* icon = menu_ui::fixed(w, "Icono", ayuda, {0, 0.5f}, {0, 0.5f}, {64, 64}, {8, 0});
    menu_ui::image(icon, &lib.art("tap_hint", 128, 128));
    SceneObject* text = menu_ui::box(w, "Text", ayuda, {0, 0}, {1, 1}, {76, 4}, {-12, -4});
    menu_ui::localized(text, {"Tap now!", "¡Toca ya!", "Toque agora!"}, 40, kHintText);
    ayuda->addComponent<AnimationPlayer>(std::vector<AnimationClip>{pulse()}, "Pulse");
    ayuda->setActive(false);

    // The score, under the target: "Puntos" keeps watching while its row "Fila" comes and goes.
    SceneObject* puntos = menu_ui::fixed(w, "Puntos", pista, {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {4 * 66, 62}, {kTarget, kBallY - 140});
    auto* points = puntos->addComponent<PointsStars>();
    SceneObject* row = menu_ui::box(w, "Fila", puntos, {0, 0}, {1, 1});
    row->addComponent<AnimationPlayer>(std::vector<AnimationClip>{popIn()});
    for (int i = 0; i < 4; ++i) {
        SceneObject* slot = menu_ui::fixed(w, "Slot" + std::to_string(i), row, {0, 0.5f},
                                           {0.5f, 0.5f}, {60, 60}, {33.0f + 66 * i, 0});
        menu_ui::image(slot, &lib.art("reward_star_off", 120, 120));
        SceneObject* star = menu_ui::box(w, "Star", slot, {0, 0}, {1, 1});
        menu_ui::image(star, &lib.art("reward_star", 120, 120));
        star->setActive(false);
        points->stars.push_back(star);
    }
    row->setActive(false);
    points->row = row;

    // Raw touches anywhere on the screen.
    w.createObject("TouchScript")->addComponent<TouchScript>();

    auto* game = f.addController<Game3_Concentration>();
    points->game = game;
    game->dificultad = f.session.difficulty;
    game->ball = ball;
    game->WinLayer = f.win.layer;
    game->pipeAnimation = pipeAnimation;
    game->pipeRawImage = pipe;
    game->helpLayer = ayuda;
    game->progress_brain = brain.fill;
    game->soundFallo = sounds.clip("wrong");
    game->soundWinIni = sounds.clip("correct");
    game->soundCorrectStep = sounds.clip("complete");
    game->soundTouch = sounds.clip("pop");
    game->soundIgnoredTouch = sounds.clip("tap");
}

}  // namespace

// The showing hand: a tap on the track (anywhere takes the tap; the track is where the eyes are).
static std::optional<game_kit::Gesture> tapTrack(World& w) {
    const auto* game = w.findObjectOfType<Game3_Concentration>();
    if (!game || game->stopGame()) return std::nullopt;
    return game_kit::tapOn(w, "Canvas/PlayArea/Board/Pista/Tubo");
}

static const game_kit::Registration registration{
    {"Game3_Concentration", 3, game_kit::Theme::Lilac, false, buildGame3Concentration, tapTrack}};
