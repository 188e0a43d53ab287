// Mines (game 11): uncover every safe cell of a grid; flags mark suspected mines, a mine loses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class AudioSource;
class RawImageWidget;
class SceneObject;
}  // namespace engine

// One cell. The template's root carries a Button and this component, with the children
// "default" (the cover), "empty" (an uncovered cell's background, a RawImageWidget), "mine",
// "text" (a TextLabel for the neighbour count), "help" and "mine_selected" (the flag).
class Element : public engine::Component {
  public:
    bool mine = false;
    bool mineSelected = false;
    int x = 0;  // column, 0 at the left
    int y = 0;  // row, 0 at the bottom
    // Colour of the neighbour count n is colors[n - 1].
    std::array<engine::Color, 8> colors{};
    // The "empty" tints at the end of a round: the mine that was touched, a flagged mine.
    engine::Color touchedTint{1, 0.35f, 0.35f, 1};
    engine::Color foundTint{0.45f, 0.85f, 0.45f, 1};
    // Set by the controller from the difficulty when the cell is created.
    float mineChance = 0.05f;
    bool insetParts = false;  // cells small enough that their cover needs only a 1-unit gap

    // Decides whether this cell holds a mine (one draw per cell) and insets its parts.
    void start() override;
    void loadTexture(int adjacentCount);
    bool isCovered() const;
    void showHelp();
    void showMineTouched();
    void selectMine();
    void desSelectMine();

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Element"; }

  private:
    engine::SceneObject* part(const char* name) const;
};

class Game11_Mines : public engine::Component {
  public:
    struct Grid {
        int cols;
        int rows;
        float mineChance;
    };
    // Easy 10 × 6 (0.05 a cell), normal 20 × 12 (0.05), anything else 26 × 14 (0.1).
    static Grid gridFor(int dificultad);

    // Cell size and the grid's lower-left corner inside a board of W × H: no gaps, half a cell
    // (at least) of room around the grid.
    struct Geometry {
        float size;
        float x0;
        float y0;
    };
    static Geometry geometry(float W, float H, int C, int R);

    int dificultad = 1;  // the session's difficulty, set by the scene
    engine::SceneObject* prefabField = nullptr;
    engine::SceneObject* board = nullptr;
    engine::RawImageWidget* boardBackground = nullptr;
    engine::SceneObject* WinLayer = nullptr;
    engine::SceneObject* LoseLayer = nullptr;
    engine::RawImageWidget* btnSelectMine = nullptr;
    int COLS = 4;
    int ROWS = 4;
    // By [x][y].
    std::vector<std::vector<Element*>> elements;
    engine::AudioClip soundTouchCarta;
    engine::AudioClip soundFallo;
    engine::AudioClip soundComplete;

    void start() override;
    void createBoard();

    bool mineAt(int x, int y) const;
    int adjacentMines(int x, int y) const;
    void FFuncover(int x, int y, std::vector<std::vector<bool>>& visited);
    void uncoverMines();
    bool isFinished() const;

    void onClickCarta(Element* field);
    void onClickHelp();
    void onSelectMine();
    void desactivateSelectMine();

    engine::Routine addMine(float time);
    engine::Routine openWinLayer(float time);
    engine::Routine openLoseLayer(float time);

    bool stopGame() const { return STOP_GAME; }
    bool selectMode() const { return SELECT_MODE; }
    const std::vector<engine::SceneObject*>& cartas() const { return listaCartas; }
    Element* at(int x, int y) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Game11_Mines"; }

  private:
    void play(const engine::AudioClip& clip) const;

    std::vector<engine::SceneObject*> listaCartas;
    bool STOP_GAME = true;
    bool SELECT_MODE = false;
    engine::AudioSource* audioSrc = nullptr;
};
