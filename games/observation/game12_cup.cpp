// Cups: the deal (ball shown, hidden, swaps), the round clock, taps, reward steps and the win.
#include "games/observation/game12_cup.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "shell/game_helper.h"
#include "shell/progress.h"
#include "ui/tween/tween.h"
#include "shell/say_again.h"
#include "shell/voice.h"

using engine::SceneObject;

namespace {
constexpr float kLiftTop = 100;  // "Cup" anchored y at the top of a lift
constexpr float kDropEnd = -80;  // and where a drop lands
// Scale the shadow reaches at the top of a lift; hideCup starts from it, so the two tweens meet
// without a jump.
constexpr float kShadowWide = 1.4f;
constexpr float kLiftMs = 500;
}  // namespace

// Each level's slide is shorter than its interval (1000 ms in 1.2 s, 600 ms in 0.8 s, 300 ms in
// 0.5 s), so one swap ends before the next begins. Keep that when tuning.
Game12_Cup::Level Game12_Cup::levelFor(int dificultad) {
    if (dificultad == 1) return {5, 1000, 1.2f};
    if (dificultad == 2) return {10, 600, 0.8f};
    return {20, 300, 0.5f};
}

// Slots are read once, before anything slides. cupsOrder[i] is the slot that cup i stands in,
// starting with cup i in slot i.
void Game12_Cup::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    const Level level = levelFor(dificultad);
    TEMPS = level.temps;
    TEMPS_ENTRE_MOVIMENTS = level.entreMovs;
    const size_t n = cups.size();
    positions.assign(n, 0);
    cupsOrder.resize(n);
    cupsOrderAnterior.resize(n);
    for (size_t i = 0; i < n; ++i) {
        cupsOrder[i] = cupsOrderAnterior[i] = static_cast<int>(i);
        if (cups[i] && cups[i]->rect()) positions[i] = cups[i]->rect()->anchoredPosition().x;
    }
    if (n < 2) engine::Log::error("Game12_Cup: ", n, " cups; the swaps need at least 2");
    startRoutine(init(0));
}

// The clock runs only while taps are accepted, between resumeGame and the next STOP_GAME.
void Game12_Cup::update() {
    if (STOP_GAME) return;
    if (!progress::tickRoundClock(timeLeft, _TIME_PROGRESS_BAR,
                                  static_cast<float>(world().deltaTime()), progress_bar))
        return;
    play(soundFallo);
    voice::encourage(world());
    // Stops the clock and the taps, so a timeout is handled once; resumeGame clears it after the
    // next deal.
    STOP_GAME = true;
    timeLeft = _TIME_PROGRESS_BAR;
    startRoutine(init(2));
}

// Deals one round. Counted from the end of the half-second pause, the ball's cup lifts at 1 s,
// drops from 3 to 3.5 s, and the first swap starts at 4 s.
engine::Routine Game12_Cup::init(float timeToWait) {
    co_await wait(timeToWait);
    // mixCups counts this down to 0, so each round has to refill it.
    MOVIMENTS = levelFor(dificultad).moviments;
    timeLeft = _TIME_PROGRESS_BAR;
    progress::startRound(progress_bar, progress_animation);
    for (size_t i = 0; i < cups.size(); ++i)
        if (SceneObject* ball = part(static_cast<int>(i), "Ball")) ball->setActive(false);
    co_await wait(0.5);
    if (dontTouch) dontTouch->setActive(true);
    if (cups.empty()) co_return;
    // POS_BALL is a cup index, not a slot. The ball is a child of its cup and slides with it, so
    // the swaps leave this value alone.
    POS_BALL = engine::Random::range(0, static_cast<int>(cups.size()));
    if (SceneObject* ball = part(POS_BALL, "Ball")) ball->setActive(true);
    startRoutine(showCup(1, POS_BALL));
    startRoutine(hideCup(3, POS_BALL));
    startRoutine("mixCups", mixCups(4));
}

engine::Routine Game12_Cup::showCup(float time, int numCup) {
    co_await wait(time);
    if (SceneObject* cup = part(numCup, "Cup"))
        Tween::PositionY(cup, TweenStyle::EaseOut, 0, kLiftTop, kLiftMs)->useRectTransform = true;
    if (SceneObject* sombra = part(numCup, "Sombra")) {
        Tween::ScaleX(sombra, TweenStyle::EaseOut, 1, kShadowWide, kLiftMs);
        Tween::ScaleY(sombra, TweenStyle::EaseOut, 1, kShadowWide, kLiftMs);
    }
    play(soundMove);
}

engine::Routine Game12_Cup::hideCup(float time, int numCup) {
    co_await wait(time);
    if (SceneObject* cup = part(numCup, "Cup"))
        Tween::PositionY(cup, TweenStyle::EaseIn, kLiftTop, kDropEnd, kLiftMs)->useRectTransform =
            true;
    if (SceneObject* sombra = part(numCup, "Sombra")) {
        Tween::ScaleX(sombra, TweenStyle::EaseIn, kShadowWide, 1, kLiftMs);
        Tween::ScaleY(sombra, TweenStyle::EaseIn, kShadowWide, 1, kLiftMs);
    }
    // Matches kLiftMs, so the sound comes as the cup lands.
    co_await wait(0.5);
    play(soundMove);  // the landing
}

// Makes one swap, then schedules either the next one or resumeGame. With MOVIMENTS at 5, the fifth
// call brings it to 0 and ends the mixing.
engine::Routine Game12_Cup::mixCups(float time) {
    co_await wait(time);
    // With fewer than two cups no other arrangement exists: drawing one would never end.
    if (cups.size() >= 2) {
        // Redraws until the order differs from the last one, so no swap leaves the cups standing
        // still.
        do {
            GameHelper::RandomizeArray(cupsOrder);
        } while (cupsOrder == cupsOrderAnterior);
    }
    for (size_t i = 0; i < cups.size(); ++i) {
        if (cups[i]) {
            // With slots at -320, 0 and 320, a cup going from slot 0 to slot 2 slides from -320 to
            // 320.
            const float from = positions[static_cast<size_t>(cupsOrderAnterior[i])];
            const float to = positions[static_cast<size_t>(cupsOrder[i])];
            Tween::PositionX(cups[i], TweenStyle::Linear, from, to, static_cast<float>(TEMPS))
                ->useRectTransform = true;
        }
        cupsOrderAnterior[i] = cupsOrder[i];
    }
    MOVIMENTS -= 1;
    // The slide isn't awaited, so the interval counts from this swap's start. The last swap gets
    // the same interval, which lets it finish before taps open.
    if (MOVIMENTS >= 1)
        startRoutine("mixCups", mixCups(TEMPS_ENTRE_MOVIMENTS));
    else
        startRoutine("resumeGame", resumeGame(TEMPS_ENTRE_MOVIMENTS));
    play(soundMix);
}

engine::Routine Game12_Cup::resumeGame(float time) {
    co_await wait(time);
    STOP_GAME = false;
    if (dontTouch) dontTouch->setActive(false);
    SayItAgain::instruct(world(), "game12b");  // the swaps are over: now choose
}

// Either outcome sets STOP_GAME at once, so a round takes one answer.
void Game12_Cup::onClickCup(int numCup) {
    if (STOP_GAME) return;
    if (numCup < 0 || numCup >= static_cast<int>(cups.size())) return;
    startRoutine(showCup(0, numCup));
    if (numCup == POS_BALL) {
        play(soundAcierto);
        STOP_GAME = true;
        startRoutine("addProgress", addProgress());
        startRoutine(hideCup(2, POS_BALL));
        return;
    }
    STOP_GAME = true;
    if (progress_bar) progress_bar->setFillAmount(0);
    progress::addToBrain(progress_brain, -0.1f);
    play(soundFallo);
    // The ball's cup lifts as the wrong one drops at 1 s, and drops itself at 2 s, well before
    // init deals again at 4 s.
    startRoutine(showCup(1, POS_BALL));
    startRoutine(hideCup(1, numCup));
    startRoutine(hideCup(2, POS_BALL));
    startRoutine(init(4));
}

engine::Routine Game12_Cup::addProgress() {
    // The reward depends on the time left on the bar, so the fill is read before it is emptied
    // below.
    const int n = progress::rewardSteps(progress_bar ? progress_bar->fillAmount() : 0);
    for (int i = 0; i < n; ++i) {
        progress::rewardStep(i, progress_bar, progress_animation);
        co_await wait(0.25);
    }
    if (progress_bar) progress_bar->setFillAmount(0);
    // False leads to another round; true leaves STOP_GAME set and opens the win layer.
    if (!progress::addToBrain(progress_brain, 0.4f)) {
        startRoutine(init(2));
        co_return;
    }
    STOP_GAME = true;
    startRoutine("openWinLayer", openWinLayer(1.5f));
}

engine::Routine Game12_Cup::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

// Returns null for an index out of range or an empty cup entry; callers test for it and skip that
// part.
SceneObject* Game12_Cup::part(int numCup, const char* child) const {
    if (numCup < 0 || numCup >= static_cast<int>(cups.size()) || !cups[static_cast<size_t>(numCup)])
        return nullptr;
    return cups[static_cast<size_t>(numCup)]->find(child);
}

void Game12_Cup::play(const engine::AudioClip& clip) const {
    if (audioSrc) audioSrc->playOneShot(clip);
}

void Game12_Cup::describeFields(engine::Description& out) const {
    auto doubles = [](const auto& v) { return std::vector<double>(v.begin(), v.end()); };
    out.add("STOP_GAME", STOP_GAME);
    out.add("MOVIMENTS", MOVIMENTS);
    out.add("TEMPS", TEMPS);
    out.add("TEMPS_ENTRE_MOVIMENTS", TEMPS_ENTRE_MOVIMENTS);
    out.add("POS_BALL", POS_BALL);
    out.add("timeLeft", timeLeft);
    out.add("positions", doubles(positions));
    out.add("cupsOrder", doubles(cupsOrder));
    out.add("cupsOrderAnterior", doubles(cupsOrderAnterior));
}
