// Jigsaw puzzle (game 8): the finished picture comes apart into a tray of pieces, and each piece
// is dragged with one finger back onto its place; a stored counter picks the next picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "shell/touch_script.h"

namespace engine {
class AudioSource;
class RawImageWidget;
class SceneObject;
struct Texture;
}  // namespace engine

// The stored setting: the index in the picture pool of the next puzzle, on every difficulty.
inline constexpr const char* kPuzzleSetting = "GAME8_PUZZLES";

// The controller. Each board carries a RawImageWidget (the whole picture as a tinted guide),
// a child "Forma" (a RawImageWidget the help enables on normal and hard) and one child per
// place, "1" … pieces, each with "forma" (whose child "fondo" is a RawImageWidget that gets
// the picture) and "sombra". The tray (splitZone) carries a jigsaw::TrayGrid. The component
// needs an AudioSource on its own object and a TouchScript in the scene.
class Game8_Puzzle : public engine::Component {
  public:
    // What the difficulty and the screen's aspect (width / height) decide.
    struct Setup {
        int pieces;
        float radio;        // side of the snapping square
        float widthSprite;  // the tray's cell
        float heightSprite;
        float step;  // seconds between pieces in the opening animation
    };
    static Setup setupFor(int dificultad, float aspect);
    // Whether a piece dropped at p snaps onto its place at c: inside the square of side
    // `radio` centred on c, left and bottom edges included, right and top excluded.
    static bool snaps(engine::Vec2 p, engine::Vec2 c, float radio);
    // The stored value brought into the pool's range (a pool that shrank, a hand-edited file).
    static int wrapPuzzle(int stored, int poolSize);

    // Set by the scene: the session's difficulty and the screen's aspect when it was built.
    int dificultad = 1;
    float aspect = 16.0f / 9.0f;
    engine::SceneObject* boardFacil = nullptr;
    engine::SceneObject* boardMedio = nullptr;
    engine::SceneObject* boardDificil = nullptr;
    engine::SceneObject* splitZone = nullptr;
    // The picture pool by name, in the order the stored counter walks it. Only the picture a
    // round shows is made, by `pictureNamed` (given by the scene) when the round starts.
    std::vector<std::string> puzzleNames;
    std::function<const engine::Texture*(const std::string& name)> pictureNamed;
    engine::SceneObject* WinLayer = nullptr;
    engine::SceneObject* btnHelp = nullptr;
    float factorAdjust512pxTo400 = 400.0f / 512.0f;
    // The scene's cut of the picture for place n (a jigsaw-shaped piece), shown by the place's
    // "forma/fondo" and "sombra"; without one, "fondo" shows the picture itself.
    std::function<const engine::Texture*(const engine::Texture* picture, int n)> cutPiece;
    // A scene whose cuts are made over the first frames (cutPiece handing out textures whose
    // pixels come later) makes them all at once here; called before the opening first shows a
    // piece on its own and before the help shows the outline.
    std::function<void()> finishCuts;
    engine::AudioClip soundTouch;
    engine::AudioClip soundAcierto;
    engine::AudioClip soundFallo;
    engine::AudioClip soundComplete;
    // The guide's tints (the board's RawImageWidget) while the help shows and after it; the
    // tint before the first help is the scene's.
    engine::Color helpTintEasy = rgba(50, 50, 50, 144);
    engine::Color restTintEasy = rgba(15, 15, 15, 144);
    engine::Color helpTint = rgba(15, 15, 15, 165);
    engine::Color restTint = rgba(0, 0, 0, 165);

    void awake() override;  // on load: the board and the numbers of the difficulty
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void OnTouchBegin(SendObject& args);
    void OnTouchMove(SendObject& args);
    void OnTouchEnd(SendObject& args);
    void clickApplyHelp();

    engine::Routine ocultarPuzzle(float tiempoEspera);
    engine::Routine animAparecerPiezas(float tiempoEspera);
    engine::Routine desactivarLayout(float time);
    engine::Routine applyHelp();
    engine::Routine animFinalPuzzle();
    engine::Routine openWinLayer(float time);

    // Read-only views for tests and the dump.
    engine::SceneObject* currentBoard() const { return board; }
    const std::vector<engine::SceneObject*>& cartes() const { return arrayCartes; }
    const std::vector<engine::Vec3>& homes() const { return arrayOriginalPosition; }
    int aciertos() const { return ACIERTOS; }
    int puzzle() const { return NUM_PUZZLE_ACTUAL; }
    bool stopGame() const { return _STOP_GAME; }
    int dragged() const { return POS_PIEZA_ACTUAL; }
    int finger() const { return fingerID; }
    float radio() const { return _RADIO; }
    engine::Vec2 spriteSize() const { return {widthSprite, heightSprite}; }
    int pieces() const { return pieceCount; }
    // The place of piece name `n` on the current board.
    engine::SceneObject* place(int n) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game8_Puzzle"; }

    static constexpr engine::Color rgba(int r, int g, int b, int a) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }

  private:
    engine::RawImageWidget* boardImage() const;
    void setPart(int n, const char* part, bool active) const;
    void scalePart(int n, const char* part, float scale) const;
    // A world point in the puzzle's own units (the boards', the tray's and _RADIO's).
    engine::Vec2 puzzleUnits(engine::Vec3 world) const;
    void play(const engine::AudioClip& clip, float volume = 1) const;

    engine::SceneObject* board = nullptr;
    int ACIERTOS = 0;
    int NUM_PUZZLE_ACTUAL = 0;
    bool _STOP_GAME = true;
    std::vector<engine::SceneObject*> arrayCartes;
    std::vector<engine::Vec3> arrayOriginalPosition;
    float widthSprite = 160;
    float heightSprite = 160;
    int POS_PIEZA_ACTUAL = -1;
    int fingerID = -1;
    float _RADIO = 100;
    int pieceCount = 0;
    float step = 0.3f;
    engine::AudioSource* audioSrc = nullptr;
    TouchSubscription onBegin_, onMove_, onEnd_;
};
