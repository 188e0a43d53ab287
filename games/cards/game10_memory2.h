// Memory pattern (game 10): remember which cards were coloured, then uncover exactly those.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class AudioSource;
class ImageWidget;
class SceneObject;
}  // namespace engine

// The game controller. The card template's root carries a RawImageWidget (its colour is the
// card's face), a Button and optionally an AnimationPlayer ("AciertoCarta" for a coloured card
// found, "FalloCarta" for a white one, "ToqueCarta" for a tap the game does not take); its
// child "Tapa" is the cover, shown by activating it. Needs an AudioSource on its own object.
class Game10_Memory2 : public engine::Component {
  public:
    struct Setup {
        int cols, rows, minElements, maxElements;
    };
    // Easy 3 × 3 with 2-3 coloured, normal 5 × 4 with 4-5, anything else 7 × 5 with 5-10.
    static Setup setupFor(int dificultad);

    static constexpr float _TIME_PROGRESS_BAR = 25;

    int dificultad = 1;  // the session's, set by the scene
    engine::SceneObject* prefabCarta = nullptr;
    engine::SceneObject* board = nullptr;
    engine::SceneObject* loadingLayer = nullptr;
    engine::SceneObject* helpLayer = nullptr;
    engine::SceneObject* WinLayer = nullptr;
    engine::SceneObject* dontTouch = nullptr;
    engine::Color colorSelected = engine::Color::hex(0x0072B2);
    int COLS = 3;
    int ROWS = 3;
    int MAX_ELEMENTS = 3;
    int MIN_ELEMENTS = 3;
    int DIFF_ELEMENTS = 3;
    int ACIERTOS = 0;
    engine::AudioClip soundTouchCarta;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundOk;
    engine::AudioClip soundFallo;
    engine::AudioClip soundNoComplete;
    engine::AudioClip soundComplete;
    engine::AudioClip soundTimeUp;
    // A soft answer to a tap the game does not take (locked, or the card is already open), so
    // a child never taps into silence; it changes nothing in the round.
    engine::AudioClip soundIgnored;
    engine::ImageWidget* progress_bar = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    std::vector<engine::SceneObject*> progress_animation;

    void start() override;
    void update() override;

    // Lays out and creates the cards, binding each card's own button to onClickCarta.
    void createBoard();
    void onClickCarta(int numCarta);

    engine::Routine init(float timeToWait);
    engine::Routine taparCartas(float time);
    engine::Routine addProgress();
    engine::Routine cleanBoard(float time);
    engine::Routine openWinLayer(float time);

    // Read-only views for tests and the dump.
    bool stopGame() const { return STOP_GAME; }
    float timeLeftSeconds() const { return timeLeft; }
    const std::vector<engine::SceneObject*>& cartas() const { return listaCartas; }
    bool coloured(int card) const;
    bool covered(int card) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game10_Memory2"; }

  private:
    void play(const engine::AudioClip& clip, float volume = 1) const;
    void playOn(int card, const char* state) const;
    void setActive(engine::SceneObject* o, bool on) const;

    std::vector<engine::SceneObject*> listaCartas;
    bool STOP_GAME = true;
    float timeLeft = _TIME_PROGRESS_BAR;
    engine::AudioSource* audioSrc = nullptr;
};
