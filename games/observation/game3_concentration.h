// Concentration (game 3): a ball slides through a pipe that hides it; the child touches the
// screen when they judge it to be at the target, and scores by how close it stopped.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "shell/touch_script.h"

namespace engine {
class AnimationPlayer;
class AudioSource;
class ImageWidget;
class RawImageWidget;
class SceneObject;
}  // namespace engine

// The game controller. `ball` is a UI rectangle whose anchored x runs from -500 to 650 in its
// parent; the target window is 354 ... 358. It takes raw touches from TouchScript (anywhere on
// the screen counts) while enabled. The component needs an AudioSource on its own object.
class Game3_Concentration : public engine::Component {
  public:
    static constexpr float kFrom = -500;  // where every pass starts
    static constexpr float kTo = 650;     // and ends
    // Points for a stop at `x`, truncated toward zero: 4 at 354 ... 358, 3 within 340 ... 370,
    // 2 within 310 ... 400, 1 within 281 ... 433, else 0.
    static int pointsFor(float x);
    // The pipe's horizontal scale: easy 0.6, normal 1, anything else 1.5.
    static float pipeScaleFor(int dificultad);

    // The session's difficulty, set by the scene from the frame.
    int dificultad = 1;
    engine::SceneObject* ball = nullptr;
    engine::SceneObject* WinLayer = nullptr;
    engine::AnimationPlayer* pipeAnimation = nullptr;
    engine::RawImageWidget* pipeRawImage = nullptr;
    engine::SceneObject* helpLayer = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    engine::AudioClip soundFallo;
    engine::AudioClip soundWinIni;
    engine::AudioClip soundCorrectStep;
    engine::AudioClip soundTouch;
    // The soft answer to a touch the game does not take (the ball has stopped).
    engine::AudioClip soundIgnoredTouch;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    // Touch handlers; only a finger going down acts.
    void OnTouchBegin(SendObject& sendObject);
    void OnTouchMove(SendObject& sendObject);
    void OnTouchEnd(SendObject& sendObject);

    engine::Routine moveBall();
    engine::Routine addProgress(int points);
    engine::Routine removeHelp(float time);
    engine::Routine openWinLayer(float time);

    // Read-only views, for tests and the dump.
    bool stopGame() const { return _STOP_GAME; }
    float ballX() const;
    int lastPoints() const { return points_; }
    // Touches taken so far (each stops the ball once).
    int touchesTaken() const { return touches_; }
    float passSeconds() const { return passSeconds_; }

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game3_Concentration"; }

  private:
    void play(const engine::AudioClip& clip, float volume = 1) const;

    bool _STOP_GAME = false;
    int points_ = -1;  // the last touch's score
    int touches_ = 0;
    long long takenFrame_ = -1;    // the frame of the touch the game took last
    long long ignoredFrame_ = -1;  // and of the last it ignored
    float passSeconds_ = 0;  // D of the current pass
    TouchSubscription touchBegin_, touchMove_, touchEnd_;
    engine::AudioSource* audioSrc = nullptr;
};
