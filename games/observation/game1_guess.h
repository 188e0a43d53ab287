// Guess the picture (game 1): a picture hidden under cover tiles that go one by one; the child
// picks it among the options before the round's time runs out.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class ImageWidget;
class RawImageWidget;
class SceneObject;
struct Texture;
}  // namespace engine

// The game controller. Option i is a RawImageWidget whose button the scene binds to
// clickImage(i); the nearest AnimationPlayer on the option's object or above it, when there is
// one, plays "Acierto" on a correct pick and "Fallo" on a wrong one. Each cover tile carries a
// RawImageWidget that covers while enabled. The component needs an AudioSource on its own object.
class Game1_Guess : public engine::Component {
  public:
    struct Speeds {
        float next1;  // wait before each of the tiles 0 ... 10
        float next2;  // 11 ... 20
        float next3;  // from 21 on
    };
    // Easy 0.3 / 0.1 / 0.05 s, normal 1 / 0.5 / 0.2 s, anything else 2 / 1 / 1 s.
    static Speeds speedsFor(int dificultad);
    static constexpr float _TIME_PROGRESS_BAR = 25;

    // The session's difficulty, set by the scene from the frame.
    int dificultad = 1;
    engine::RawImageWidget* panelImagen = nullptr;
    std::vector<engine::RawImageWidget*> arrayOptions;
    std::vector<engine::SceneObject*> panelArrayDestapar;
    // The picture pool; two pictures are the same when their names are.
    std::vector<const engine::Texture*> arrayImages;
    engine::SceneObject* WinLayer = nullptr;
    engine::ImageWidget* progress_bar = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    std::vector<engine::SceneObject*> progress_animation;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundFallo;
    engine::AudioClip soundCorrectStep;
    engine::AudioClip soundNoComplete;

    void start() override;
    void update() override;

    // The pick of option `num`.
    void clickImage(int num);

    engine::Routine init(float timeToWait);
    engine::Routine destaparPanel();
    engine::Routine addProgress();
    engine::Routine pararAnimacion(float time);
    engine::Routine openWinLayer(float time);

    // Read-only views of the round, for tests and the dump.
    bool stopGame() const { return _STOP_GAME; }
    bool stopAnimation() const { return _STOP_ANIMATION; }
    float timeLeftInRound() const { return timeLeft; }
    Speeds speeds() const { return {timeToNext1, timeToNext2, timeToNext3}; }
    // Whether tile k (in this round's order) still covers the picture.
    bool covering(int k) const;
    int tilesCovering() const;
    // The name of the hidden picture, and of the picture option i shows.
    std::string answer() const;
    std::string option(int i) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game1_Guess"; }

  private:
    void play(const engine::AudioClip& clip, float volume = 1) const;
    void showTile(int k, bool cover) const;
    void playOn(int num, const char* state) const;
    void resetOption(int num) const;

    bool _STOP_GAME = false;
    bool _STOP_ANIMATION = false;
    float timeLeft = _TIME_PROGRESS_BAR;
    float timeToNext1 = 0.3f;
    float timeToNext2 = 0.1f;
    float timeToNext3 = 0.05f;
    engine::AudioSource* audioSrc = nullptr;
};
