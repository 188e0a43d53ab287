// The word-search letter grid: the board's letters in square cells, drag selection snapped to
// the eight directions, the bars of found words and the floating word after a find.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_math.h"
#include "games/word_search/board.h"

namespace engine {
class ImageWidget;
class SceneObject;
class TextLabel;
class UiRect;
struct Texture;
}  // namespace engine

namespace WordSearch {

class ObjectPool;

class CharacterGridItem : public engine::Component {
  public:
    engine::TextLabel* characterText = nullptr;
    int Row = 0;
    int Col = 0;
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "CharacterGridItem"; }
};

enum class HighlightType { Random = 0, Range = 1, Custom = 2 };

// A layout group too: a screen-size change re-lays the cells and bars in the layout pass.
class CharacterGrid : public engine::LayoutGroup {
  public:
    // Look, from the scene.
    float maxCellSize = 80;
    engine::Vec2 spacing{6, 6};
    engine::Padding padding;
    int letterFontSize = 44;
    engine::Color letterColor = engine::Color::hex(0x2E3A59);
    engine::Vec2 letterOffsetInCell{};
    const engine::Texture* highlightSprite = nullptr;
    float highlightExtraSize = 0;
    float highlightAlpha = 0.6f;
    HighlightType highlightType = HighlightType::Custom;
    int redMin = 0, redMax = 255, greenMin = 0, greenMax = 255, blueMin = 0, blueMax = 255;
    std::vector<engine::Color> customColors;
    // Played on the grid's own AudioSource when a press lands on a letter.
    engine::AudioClip pressSound;
    // A line of two or more letters that is no word (or one found already): a soft "no".
    engine::AudioClip wrongSound;

    CharacterGrid();
    // Defaulted where ObjectPool is complete: a copy takes the look, not the run.
    CharacterGrid(const CharacterGrid& o);
    ~CharacterGrid() override;

    void Initialize();
    void Setup(const Board& board);
    void Clear();
    void HighlightWord(Position start, Position end, bool useSelectedColour);

    void setLayout() override;
    bool handlesPointer() const override { return true; }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    // Tests and the dump.
    float currentScale() const { return currentScale_; }
    float currentCellSize() const { return currentCellSize_; }
    bool isSelecting() const { return isSelecting_; }
    CharacterGridItem* lastEndCharacter() const { return lastEndCharacter_; }
    CharacterGridItem* item(int row, int col) const;
    engine::ImageWidget* selectingHighlight() const { return selectingHighlight_; }
    const std::vector<engine::ImageWidget*>& highlights() const { return highlights_; }
    engine::SceneObject* gridContainer() const { return gridContainer_; }
    // The end cell the drag from `start` to the cell (row, col) snaps to.
    Position snap(Position start, Position to) const;

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "CharacterGrid"; }

  private:
    float SetupGridContainer(int rows, int columns);
    engine::SceneObject* CreateCharacterGridItem();
    engine::ImageWidget* CreateNewHighlight();
    void AssignHighlighColor(engine::ImageWidget* image);
    CharacterGridItem* GetCharacterItemAtPosition(engine::Vec2 screen) const;
    void UpdateSelectingHighlight(engine::Vec2 screen);
    void PositionHighlight(engine::ImageWidget* bar, CharacterGridItem* from,
                           CharacterGridItem* to);
    void CreateFloatingText(const Word& word, engine::Color colour, engine::Vec2 at);
    engine::Vec2 cellPosition(CharacterGridItem* cell) const;
    engine::Vec2 ScaledSpacing() const { return spacing * currentScale_; }
    float ScaledHighlighExtraSize() const { return highlightExtraSize * currentScale_; }

    // The running board: a copy of the grid starts without one.
    engine::Unshared<Board> currentBoard_;
    engine::Unshared<engine::SceneObject*> gridContainer_;
    engine::Unshared<engine::SceneObject*> gridOverlayContainer_;
    engine::Unshared<std::unique_ptr<ObjectPool>> characterPool_;
    engine::Unshared<std::vector<std::vector<CharacterGridItem*>>> characterItems_;
    engine::Unshared<std::vector<engine::ImageWidget*>> highlights_;
    // Each highlight bar's first and last cells.
    engine::Unshared<std::vector<std::pair<Position, Position>>> highlightEnds_;
    // The container size the cells were last laid out for.
    engine::Unshared<engine::Vec2> layoutSize_;
    engine::Unshared<float> currentScale_;
    engine::Unshared<float> currentCellSize_;
    engine::Unshared<engine::ImageWidget*> selectingHighlight_;
    engine::Unshared<bool> isSelecting_;
    engine::Unshared<CharacterGridItem*> startCharacter_;
    engine::Unshared<CharacterGridItem*> lastEndCharacter_;
};

// The letter as the grid shows it: upper case, accented letters included.
Letter upperLetter(Letter c);
Word upperWord(const Word& w);

}  // namespace WordSearch
