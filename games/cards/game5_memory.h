// Memory pairs (game 5): turn two cards a turn; a pair stays open, a mismatch turns back.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class SceneObject;
struct Texture;
}  // namespace engine

// The game controller. The scene sets the public fields; the card template has a "Tapa" child
// (the cover: a Button and an AnimationPlayer with "AbrirTapa", "CerrarTapa") and an "Interior"
// child (the face: an AnimationPlayer with "AbrirCarta", "CerrarCarta", "AciertoCarta",
// "FalloCarta") holding the picture in "Interior/Imatge" (a RawImageWidget). The component
// needs an AudioSource on its own object.
class Game5_Memory : public engine::Component {
  public:
    struct Grid {
        int cols;
        int rows;
    };
    // Easy 4 × 2, normal 5 × 4, anything else 9 × 6.
    static Grid gridFor(int dificultad);

    // The session's difficulty, set by the scene from the frame.
    int dificultad = 1;
    int COLS = 4;
    int ROWS = 3;
    engine::SceneObject* prefabCarta = nullptr;
    engine::SceneObject* board = nullptr;
    // The picture pool; two cards match when their textures' names are equal.
    std::vector<const engine::Texture*> texturasCartas;
    engine::SceneObject* WinLayer = nullptr;
    engine::AudioClip soundTouchCarta;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundFallo;

    void start() override;

    // Lays out and creates the cards, binding each cover's button to onClickCarta.
    void createBoard();
    // The click on the cover of card `numCarta`.
    void onClickCarta(int numCarta);

    engine::Routine animacionAcierto(float time);
    engine::Routine animacionFallo(float time);
    engine::Routine resumeGame(float time);
    engine::Routine openWinLayer(float time);

    // Read-only views of the round, for tests and the dump.
    bool stopGame() const { return STOP_GAME; }
    int aciertos() const { return ACIERTOS; }
    int aciertoToWin() const { return ACIERTO_TO_WIN; }
    int touchIndex() const { return numTouch; }
    const std::vector<engine::SceneObject*>& cartas() const { return listaCartas; }

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game5_Memory"; }

  private:
    // Deals the first pairs-many pictures of the shuffled pool, each onto two random cards.
    void dealTextures();
    void playOn(int card, const char* child, const char* state) const;
    std::string textureName(int card) const;

    bool STOP_GAME = false;
    int ACIERTOS = 0;
    int ACIERTO_TO_WIN = 0;
    int numTouch = 0;
    std::array<std::string, 2> nameTouch{"", ""};
    std::array<int, 2> posTapa{-1, -1};
    std::vector<engine::SceneObject*> listaCartas;
    engine::AudioSource* audioSrc = nullptr;
};
