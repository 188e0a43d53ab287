// Concentration: the ball's passes, the touch that stops it, its score, the feedback timeline
// and the win.
#include "games/observation/game3_concentration.h"

#include <cmath>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "shell/progress.h"
#include "ui/tween/tween.h"

// Repeats passes of a ball and scores the touch that stops one. moveBall() starts its own
// successor until OnTouchBegin() breaks the chain, reads the ball's position and hands the points
// to addProgress(). That routine plays the feedback, fills the brain meter, and either starts the
// next pass or opens the win layer. _STOP_GAME is set from the accepted touch until the next pass,
// so one pass gives one score. Touches arrive only between onEnable() and onDisable().
int Game3_Concentration::pointsFor(float x) {
    const int at = static_cast<int>(x);  // toward zero
    // The bands lie inside one another, so the narrowest must be tested first: 356 would pass all
    // four tests. With the fraction cut off, 358.9 still earns 4 and 353.9 earns 3.
    if (at >= 354 && at <= 358) return 4;
    if (at >= 340 && at <= 370) return 3;
    if (at >= 310 && at <= 400) return 2;
    if (at >= 281 && at <= 433) return 1;
    return 0;
}

float Game3_Concentration::pipeScaleFor(int dificultad) {
    if (dificultad == 1) return 0.6f;
    if (dificultad == 2) return 1;
    return 1.5f;
}

void Game3_Concentration::onEnable() {
    touchBegin_ = TouchScript::OnTouchBegin.add(this, &Game3_Concentration::OnTouchBegin);
    touchMove_ = TouchScript::OnTouchMove.add(this, &Game3_Concentration::OnTouchMove);
    touchEnd_ = TouchScript::OnTouchEnd.add(this, &Game3_Concentration::OnTouchEnd);
}

void Game3_Concentration::onDisable() {
    touchBegin_.end();
    touchMove_.end();
    touchEnd_.end();
}

void Game3_Concentration::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    // Only the width changes, so the scene's 320 unit pipe becomes 192, 320 or 480 wide. The
    // scoring bands stay the same; a longer pipe just hides the ball for longer.
    if (pipeRawImage)
        pipeRawImage->object().transform().localScale = {pipeScaleFor(dificultad), 1, 1};
    startRoutine("moveBall", moveBall());
}

// The routine starts its own successor and returns; clang reads the call as endless recursion.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
engine::Routine Game3_Concentration::moveBall() {
    const float d = engine::Random::range(3.0f, 10.0f);
    passSeconds_ = d;
    // The tween takes milliseconds. The 1150 units pass at about 383 units a second when d is 3
    // and 115 when it is 10, so the 4-point window lasts from roughly 13 to 43 ms.
    if (ball)
        Tween::PositionX(ball, TweenStyle::Linear, kFrom, kTo, d * 1000)->useRectTransform = true;
    // Rounds up past the end of the tween: for d = 4.6 the wait is 5 s, so the ball rests 0.4 s
    // before the next pass and is never cut short.
    co_await wait(std::trunc(d) + 1);
    startRoutine("moveBall", moveBall());
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

void Game3_Concentration::update() {
    if (!helpLayer || helpLayer->activeSelf()) return;
    // The hint is for a child who has not scored yet. A touch worth nothing adds 0 to the meter,
    // so the hint keeps coming; a single point ends it.
    if (!progress_brain || progress_brain->fillAmount() != 0) return;
    const int at = static_cast<int>(ballX());
    // The window lies ahead of the target at 354, which leaves the child a moment to react.
    if (at < 277 || at > 295) return;
    helpLayer->setActive(true);
    startRoutine("removeHelp", removeHelp(2));
}

engine::Routine Game3_Concentration::removeHelp(float time) {
    co_await wait(time);
    if (helpLayer) helpLayer->setActive(false);
}

void Game3_Concentration::OnTouchBegin(SendObject&) {
    if (_STOP_GAME) {
        // Only a touch the game ignores gets the soft tap: not the other fingers of the touch
        // it just took (they land in the same frame), and one tap for a frame's fingers.
        const long long frame = world().frameCount();
        if (frame != takenFrame_ && frame != ignoredFrame_) play(soundIgnoredTouch, 0.5f);
        ignoredFrame_ = frame;
        return;
    }
    takenFrame_ = world().frameCount();
    // Set before anything else happens, so a second finger landing in the same frame already takes
    // the ignored branch.
    _STOP_GAME = true;
    // The routine goes first, so no new pass can begin, then the tween, so the ball stands still
    // where it is scored.
    stopRoutine("moveBall");
    if (ball) Tween::RemoveAllTweens(ball);
    points_ = pointsFor(ballX());
    ++touches_;
    startRoutine("addProgress", addProgress(points_));
}

void Game3_Concentration::OnTouchMove(SendObject&) {}
void Game3_Concentration::OnTouchEnd(SendObject&) {}

engine::Routine Game3_Concentration::addProgress(int points) {
    if (pipeAnimation) pipeAnimation->setEnabled(true);
    play(soundTouch);
    co_await wait(1.5);
    play(points > 0 ? soundWinIni : soundFallo);
    co_await wait(1);
    if (points > 0) play(soundCorrectStep);
    // Four points add 0.52 and one point 0.13, so two perfect stops come to 1.04, as do eight of
    // the weakest.
    const bool full = progress::addToBrain(progress_brain, static_cast<float>(points) * 0.13f);
    co_await wait(1);
    // The flag stays set on a win, so later touches get no more than the soft tap.
    if (full) {
        startRoutine("openWinLayer", openWinLayer(1.5f));
        co_return;
    }
    startRoutine("moveBall", moveBall());
    _STOP_GAME = false;
    // The player is switched off before the pose and colour are restored, so the fade cannot write
    // over them and the pipe hides the ball again.
    if (pipeAnimation) pipeAnimation->setEnabled(false);
    if (pipeRawImage) pipeRawImage->setColor(engine::Color::white());
    if (pipeAnimation) pipeAnimation->resetToInitialPose();
    if (pipeRawImage) pipeRawImage->setColor(engine::Color::white());
}

engine::Routine Game3_Concentration::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

// Without a ball the result is 0, which lies outside both the hint window and the scoring bands.
float Game3_Concentration::ballX() const {
    return ball && ball->rect() ? ball->rect()->anchoredPosition().x : 0;
}

void Game3_Concentration::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc) audioSrc->playOneShot(clip, volume);
}

void Game3_Concentration::describeFields(engine::Description& out) const {
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("ballX", ballX());
    out.add("D", passSeconds_);
    out.add("points", points_);
}
