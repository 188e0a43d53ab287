// The overlay preview scene.
#include "tools/scenes/overlay_preview_scene.h"

#include <array>
#include <string>
#include <utility>

#include "engine/assets/texture_library.h"
#include "engine/ui/ui.h"
#include "shell/game_scene_kit.h"
#include "shell/menu_widgets.h"
#include "shell/progress.h"

using namespace engine;

// Runs a small round: a clock is ticked until an answer turns the time left into rewards and brain
// progress, or a loss opens an overlay. STOP_GAME gates it all: update(), answer() and lose()
// return at once while it is set, and start() is what clears it. answer() hands over to
// addProgress(), which either calls start() again or ends in the win layer.
// buildOverlayPreviewScene() creates the pieces and wires them into the component.
void OverlayPreviewGame::start() {
    progress::startRound(progress_bar, progress_animation);
    timeLeft = _TIME_PROGRESS_BAR;
    STOP_GAME = false;
}

void OverlayPreviewGame::update() {
    if (STOP_GAME) return;
    if (progress::tickRoundClock(timeLeft, _TIME_PROGRESS_BAR,
                                 static_cast<float>(world().deltaTime()), progress_bar))
        progress::startRound(progress_bar, progress_animation);
}

// STOP_GAME is set before the routine starts, so a second press during the rewards, or a press of
// Lose, changes nothing until start() clears it.
void OverlayPreviewGame::answer() {
    if (STOP_GAME) return;
    STOP_GAME = true;
    ++answers;
    startRoutine("addProgress", addProgress());
}

void OverlayPreviewGame::lose() {
    if (STOP_GAME) return;
    STOP_GAME = true;
    startRoutine(openLayer(LoseLayer, 0.5f));
}

Routine OverlayPreviewGame::addProgress() {
    // The step count is taken once, before the loop, because rewardStep() is handed the same bar.
    // With n = 4 the loop waits 4 × 0.25 = 1 in total.
    const int n = progress::rewardSteps(progress_bar->fillAmount());
    for (int i = 0; i < n; ++i) {
        progress::rewardStep(i, progress_bar, progress_animation);
        co_await wait(0.25);
    }
    progress_bar->setFillAmount(0);
    // False means the meter is not full yet: with quarters from an empty meter that is the first
    // three answers, each followed by a new round. On the fourth, STOP_GAME stays set under the
    // win layer.
    if (!progress::addToBrain(progress_brain, 0.25f)) {
        co_await wait(0.5);
        start();
    } else {
        startRoutine(openLayer(WinLayer, 1.0f));
    }
}

// The null check comes after the wait, so a layer that was not wired only costs the delay.
Routine OverlayPreviewGame::openLayer(SceneObject* layer, float time) {
    co_await wait(time);
    if (layer) layer->setActive(true);
}

void OverlayPreviewGame::describeFields(Description& out) const {
    out.add("STOP_GAME", STOP_GAME);
    out.add("timeLeft", timeLeft);
    out.add("answers", answers);
    if (progress_brain) out.add("brain", progress_brain->fillAmount());
}

namespace {

// A button whose label follows the session's language (English, Spanish, Portuguese).
Button* textButton(World& w, const std::string& name, SceneObject* parent, const std::string& art,
                   std::array<std::string, 3> text, Vec2 at) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->setAnchors({0.5f, 0}, {0.5f, 0});
    o->rect()->sizeDelta = {300, 120};
    o->rect()->setAnchoredPosition(at);
    auto* img = o->addComponent<ImageWidget>();
    img->sprite = &TextureLibrary::global().get(art);
    img->type = ImageType::Sliced;
    auto* button = o->addComponent<Button>();
    SceneObject* l = menu_ui::box(w, "Label", o, {0, 0}, {1, 1}, {20, 18}, {-20, -10});
    menu_ui::localized(l, std::move(text), 52, Color::white());
    l->addComponent<menu_ui::FitText>()->maxFontSize = 52;
    return button;
}

}  // namespace

void buildOverlayPreviewScene(World& w) {
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* back = createUiObject(w, "Background", canvas);
    back->rect()->stretchToParent();
    back->addComponent<ImageWidget>()->setColor(Color::hex(0xE8F6FF));

    game_scene::TimeBar bar = game_scene::addTimeBar(w, canvas);
    game_scene::BrainMeter brain = game_scene::addBrainMeter(w, canvas);
    game_scene::RewardRow rewards = game_scene::addRewardObjects(w, canvas);
    game_scene::Overlay win = game_scene::addWinOverlay(w);
    game_scene::Overlay lose = game_scene::addLoseOverlay(w);

    // These pointers must be wired before a round runs, since addProgress() uses progress_bar
    // without a null check.
    auto* game = w.createObject("Game")->addComponent<OverlayPreviewGame>();
    game->WinLayer = win.layer;
    game->LoseLayer = lose.layer;
    game->progress_bar = bar.fill;
    game->progress_brain = brain.fill;
    game->progress_animation = rewards.stars;

    textButton(w, "Answer", canvas, "button_green", {"Answer", "Responder", "Responder"},
               {-170, 120})
        ->addListener(game, &OverlayPreviewGame::answer);
    textButton(w, "Lose", canvas, "button_pink", {"Lose", "Perder", "Perder"}, {170, 120})
        ->addListener(game, &OverlayPreviewGame::lose);
    canvas->addComponent<menu_ui::SameTextSize>();  // the two labels read as one size
}
