// The showing hand.
#include "shell/showing_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"
#include "engine/ui/ui.h"
#include "shell/game_kit.h"
#include "shell/voice.h"

using namespace engine;

namespace {
// Over the game's canvas and its overlays (100), under the tap echo (500).
constexpr int kSortingOrder = 400;
constexpr float kHandWidth = 110, kHandHeight = 138;
// The fingertip in the picture, from its upper-left corner, as a fraction of its size.
constexpr Vec2 kTip{50.0f / 128, 10.0f / 160};
// Seconds between looks for a first move while there is none yet.
constexpr double kLookEvery = 0.25;

float smooth(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}
}  // namespace

bool handShown(World& world, int number) {
    if (number < 1 || number > 12) return true;
    return (world.settings().getInt(voice::kHandsKey, 0) >> (number - 1)) & 1;
}

void showHandsAgain(World& world) {
    world.settings().setInt(voice::kHandsKey, 0);
}

void ShowingHand::start() {
    clock_ = 0;
    began_ = firstDelay;
    object().find("Hand")->setActive(false);
}

void ShowingHand::pose(Vec2 screen, float pressed, float alpha) {
    SceneObject* hand = object().find("Hand");
    const Canvas* canvas = object().getComponent<Canvas>();
    if (!hand || !canvas) return;
    hand->setActive(true);
    const float unit = canvas->scaleFactor() > 0 ? 1.0f / canvas->scaleFactor() : 1.0f;
    // The fingertip on the point; a press tips the hand and shrinks it a little.
    const float scale = 1 - 0.12f * pressed;
    UiRect* r = hand->rect();
    r->setAnchors({0, 0}, {0, 0});
    r->pivot = {kTip.x, 1 - kTip.y};
    r->sizeDelta = {kHandWidth * scale, kHandHeight * scale};
    r->setAnchoredPosition(screen * unit);
    if (auto* img = hand->getComponent<ImageWidget>()) img->setColor(Color::white().withAlpha(alpha));
    if (SceneObject* ring = object().find("Hand/Press")) {
        ring->setActive(pressed > 0.05f);
        if (auto* img = ring->getComponent<ImageWidget>())
            img->setColor(Color::hex(0xFFD43B).withAlpha(alpha * pressed * 0.9f));
    }
}

void ShowingHand::update() {
    clock_ = clock_.value + world().deltaTime();
    const double now = clock_.value;
    SceneObject* hand = object().find("Hand");
    if (!hand) return;
    if (dismissed_.value) {
        // Fading away after the first touch.
        const float u = fadeSeconds > 0 ? static_cast<float>((now - fadeFrom_) / fadeSeconds) : 1;
        if (u >= 1) {
            hand->setActive(false);
            setEnabled(false);
            return;
        }
        if (auto* img = hand->getComponent<ImageWidget>())
            img->setColor(Color::white().withAlpha(fadeAlpha_ * (1 - u)));
        if (SceneObject* ring = object().find("Hand/Press")) ring->setActive(false);
        return;
    }
    // The first touch ends it once there is a move to show, seen or about to be: touches on a
    // screen before the board (the word search's categories) leave it waiting for the board.
    // Until then it looks a few times a second, not every frame.
    if (!found_.value && finder && now >= nextLook_) {
        found_ = finder(world()).has_value();
        nextLook_ = now + kLookEvery;
    }
    if (found_.value)
        if (const auto* input = world().system<TouchInput>())
            for (const Touch& t : input->touches())
                if (t.phase == TouchPhase::Began) {
                    dismissed_ = true;
                    fadeFrom_ = now;
                    const auto* img = hand->getComponent<ImageWidget>();
                    fadeAlpha_ = img && hand->activeSelf() ? img->color().a : 0.0f;
                    return;
                }
    if (now < began_ || !found_.value) return;
    // The move is looked up once a showing (a board at rest does not move under it).
    const std::optional<game_kit::Gesture>& last = gesture_;
    const float period = last && last->drag ? dragSeconds : tapSeconds;
    const int cycle = static_cast<int>((now - began_) / period);
    if (!last || cycle != cycle_.value) {
        gesture_ = finder(world());
        cycle_ = cycle;
    }
    const std::optional<game_kit::Gesture>& g = gesture_;
    if (!g) {
        // Nothing to show for now (the cards are turning, the cups moving): look again soon.
        hand->setActive(false);
        began_ = now + kLookEvery;
        cycle_ = -1;
        return;
    }
    showing_ = true;
    const float length = g->drag ? dragSeconds : tapSeconds;
    const float t = static_cast<float>(std::fmod(now - began_, static_cast<double>(length)));
    if (!g->drag) {
        // Glide in from below-right, press, lift, rest.
        const float in = smooth(t / 0.4f);
        const Vec2 from = g->from + Vec2{60, -60};
        const Vec2 at = from + (g->from - from) * in;
        const float press = t < 0.45f  ? 0
                            : t < 0.7f ? smooth((t - 0.45f) / 0.12f)
                                       : smooth((0.9f - t) / 0.2f);
        const float alpha = t < length - 0.3f ? std::min(1.0f, t / 0.25f) : (length - t) / 0.3f;
        pose(at, press, std::clamp(alpha, 0.0f, 1.0f));
    } else {
        // Press at the start, travel to the end, lift there, fade, again.
        const float press =
            smooth(t / 0.25f) * (t < length - 0.5f ? 1 : smooth((length - 0.3f - t) / 0.2f));
        const float move = smooth((t - 0.35f) / (length - 0.95f));
        const Vec2 at = g->along(move);
        const float alpha =
            t < length - 0.3f ? std::min(1.0f, t / 0.2f + 0.2f) : (length - t) / 0.3f;
        pose(at, press, std::clamp(alpha, 0.0f, 1.0f));
    }
}

void ShowingHand::describeFields(Description& out) const {
    out.add("game", gameNumber);
    out.add("showing", showing_.value && !dismissed_.value);
    out.add("dismissed", dismissed_.value);
}

ShowingHand* addShowingHand(World& world, int number, ShowingHand::Finder finder) {
    if (!finder || handShown(world, number)) return nullptr;
    world.settings().setInt(voice::kHandsKey,
                            world.settings().getInt(voice::kHandsKey, 0) | (1 << (number - 1)));
    SceneObject* canvas = createCanvas(world, "ShowingHand", kSortingOrder);
    TextureLibrary& lib = TextureLibrary::global();
    SceneObject* hand = createUiObject(world, "Hand", canvas);
    auto* img = hand->addComponent<ImageWidget>();
    img->sprite = &lib.art("hand", 128, 160);
    img->raycastTarget = false;  // it shows; it never takes a touch
    SceneObject* press = createUiObject(world, "Press", hand);
    press->rect()->setAnchors({kTip.x, 1 - kTip.y}, {kTip.x, 1 - kTip.y});
    press->rect()->sizeDelta = {70, 70};
    press->rect()->setAnchoredPosition({0, 0});
    auto* ring = press->addComponent<ImageWidget>();
    ring->sprite = &lib.art("ring", 128, 128);
    ring->raycastTarget = false;
    auto* showing = canvas->addComponent<ShowingHand>();
    showing->finder = finder;
    showing->gameNumber = number;
    return showing;
}
