// Cups (game 12): a ball is shown under one cup, the cups are swapped around, the child taps the
// cup that hides it.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class ImageWidget;
class SceneObject;
}  // namespace engine

// The game controller. Each cup is a UI rectangle that slides along x, with a Button bound to
// onClickCup(its index) and the children "Cup" (the picture, lifted along y), "Sombra" (its
// shadow, scaled as the cup rises) and "Ball" (on in one cup only). Slots are the cups' anchored
// x when the scene starts. The component needs an AudioSource on its own object.
class Game12_Cup : public engine::Component {
  public:
    struct Level {
        int moviments;    // swaps per round
        int temps;        // one swap's slide, ms
        float entreMovs;  // seconds from one swap's start to the next
    };
    // Easy 5 swaps of 1000 ms every 1.2 s, normal 10 of 600 ms every 0.8 s, anything else 20 of
    // 300 ms every 0.5 s.
    static Level levelFor(int dificultad);
    static constexpr float _TIME_PROGRESS_BAR = 25;

    // The session's difficulty, set by the scene from the frame.
    int dificultad = 1;
    engine::SceneObject* WinLayer = nullptr;
    engine::SceneObject* dontTouch = nullptr;
    std::vector<engine::SceneObject*> cups;
    int MOVIMENTS = 5;
    int TEMPS = 1000;
    float TEMPS_ENTRE_MOVIMENTS = 2;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundFallo;
    engine::AudioClip soundMove;
    engine::AudioClip soundMix;
    engine::ImageWidget* progress_bar = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    std::vector<engine::SceneObject*> progress_animation;

    void start() override;
    void update() override;

    // The tap on cup `numCup`.
    void onClickCup(int numCup);

    engine::Routine init(float timeToWait);
    engine::Routine showCup(float time, int numCup);
    engine::Routine hideCup(float time, int numCup);
    engine::Routine mixCups(float time);
    engine::Routine resumeGame(float time);
    engine::Routine addProgress();
    engine::Routine openWinLayer(float time);

    // Read-only views of the round, for tests and the dump.
    bool stopGame() const { return STOP_GAME; }
    int posBall() const { return POS_BALL; }
    float timeLeftInRound() const { return timeLeft; }
    const std::vector<float>& slotPositions() const { return positions; }
    const std::vector<int>& order() const { return cupsOrder; }
    const std::vector<int>& orderBefore() const { return cupsOrderAnterior; }

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game12_Cup"; }

  private:
    engine::SceneObject* part(int numCup, const char* child) const;
    void play(const engine::AudioClip& clip) const;

    std::vector<float> positions;
    std::vector<int> cupsOrder;
    std::vector<int> cupsOrderAnterior;
    bool STOP_GAME = true;
    int POS_BALL = 0;
    float timeLeft = _TIME_PROGRESS_BAR;
    engine::AudioSource* audioSrc = nullptr;
};
