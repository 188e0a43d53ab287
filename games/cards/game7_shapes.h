// Shapes (game 7): find the card whose picture matches the silhouette (or, on hard, the
// picture whose silhouette it is) on the centre card.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class ImageWidget;
class SceneObject;
struct Texture;
}  // namespace engine

// The game controller. The card template's root carries a Button and an AnimationPlayer
// ("AciertoCarta", "FalloCarta", and optionally "ToqueCarta" for a tap the game does not
// take); its child "Imatge" is a RawImageWidget (picture, tint, rotation). An optional child
// "Objetivo" is shown on the centre card only. Needs an AudioSource on its own object.
class Game7_Shapes : public engine::Component {
  public:
    struct Grid {
        int cols, rows;
    };
    // Easy 5 × 3, anything else 7 × 5.
    static Grid gridFor(int dificultad);

    static constexpr float _TIME_PROGRESS_BAR = 25;

    int dificultad = 1;  // the session's, set by the scene
    engine::SceneObject* prefabCarta = nullptr;
    engine::SceneObject* board = nullptr;
    // The picture pool, reshuffled every round; names must be distinct.
    std::vector<const engine::Texture*> texturasCartas;
    engine::SceneObject* WinLayer = nullptr;
    int COLS = 3;
    int ROWS = 3;
    engine::AudioClip soundTouchCarta;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundFallo;
    engine::AudioClip soundNoComplete;
    // A soft answer to a tap the game does not take (locked, or the centre card); it changes
    // nothing in the round.
    engine::AudioClip soundIgnored;
    engine::ImageWidget* progress_bar = nullptr;
    engine::ImageWidget* progress_brain = nullptr;
    std::vector<engine::SceneObject*> progress_animation;

    void start() override;
    void update() override;

    // Lays out and creates the cards, binding each card's own button to onClickCarta.
    void createBoard();
    void onClickCarta(int numCarta);
    void animacionAcierto(int pos);
    void animacionFallo(int pos);

    engine::Routine init(float timeToWait);
    engine::Routine addProgress();
    engine::Routine openWinLayer(float time);

    // Read-only views for tests and the dump.
    bool stopGame() const { return STOP_GAME; }
    int level() const { return LEVEL; }
    int center() const { return CENTER; }
    float timeLeftSeconds() const { return timeLeft; }
    const std::vector<engine::SceneObject*>& cartas() const { return listaCartas; }

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game7_Shapes"; }

  private:
    void play(const engine::AudioClip& clip, float volume = 1) const;
    void playOn(int card, const char* state) const;
    engine::SceneObject* imatge(int card) const;

    std::vector<engine::SceneObject*> listaCartas;
    bool STOP_GAME = false;
    int LEVEL = 0;
    int CENTER = 0;
    bool APPLY_ROTATION = false;
    float timeLeft = _TIME_PROGRESS_BAR;
    engine::AudioSource* audioSrc = nullptr;
};
