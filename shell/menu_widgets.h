// Building blocks of the shell's screens: anchored boxes, labels, tinted buttons, texts that
// follow the session language, and the game grid that picks its columns by the screen's shape.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/ui/ui.h"

struct CatalogueEntry;

namespace menu_ui {

// Colours shared by the menu, the parent area and the house advert.
inline constexpr engine::Color kInk = engine::Color::hex(0x2E3A59);
inline constexpr engine::Color kShade = engine::Color::hex(0x1B2440, 0.72f);
inline constexpr engine::Color kEasy = engine::Color::hex(0x69DB7C);
// The difficulty colours go with the badges' own (green, orange, purple).
inline constexpr engine::Color kNormal = engine::Color::hex(0xFFC078);
inline constexpr engine::Color kHard = engine::Color::hex(0xC5A8FF);
inline constexpr engine::Color kBlue = engine::Color::hex(0x74C0FC);

// An object whose rectangle spans the anchors with the given corner offsets (canvas units).
engine::SceneObject* box(engine::World& w, const std::string& name, engine::SceneObject* parent,
                         engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                         engine::Vec2 offsetMin = {}, engine::Vec2 offsetMax = {});
// An object of a fixed size whose pivot sits at `anchor` of the parent, moved by `offset`.
engine::SceneObject* fixed(engine::World& w, const std::string& name, engine::SceneObject* parent,
                           engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size,
                           engine::Vec2 offset = {});

// An image that does not take presses (decoration), or a plain rectangle without a sprite.
engine::ImageWidget* image(engine::SceneObject* o, const engine::Texture* sprite,
                           engine::Color color = engine::Color::white(), bool sliced = false);
engine::TextLabel* label(engine::SceneObject* o, const std::string& text, int fontSize,
                         engine::Color color = kInk,
                         engine::Alignment align = engine::Alignment::MiddleCenter);
// A full-screen dim layer that swallows presses, so nothing under a dialog is tapped.
engine::SceneObject* shade(engine::World& w, const std::string& name, engine::SceneObject* parent,
                           engine::Color color = kShade);
// A rounded button of `color` with a centred "Text" label; the click runs `onClick`.
engine::SceneObject* pillButton(engine::World& w, const std::string& name,
                                engine::SceneObject* parent, engine::Color color,
                                const std::string& text, int fontSize,
                                std::function<void()> onClick);

// The white rounded shape, tinted by the widget colour (sliced).
const engine::Texture& pillSprite();

// The tile of a game: a bright rounded card (colour by game number) with the game's picture
// and its name in the session language. Any size; AdaptiveTileGrid places them.
// Add a Button to make it start the game.
engine::SceneObject* gameTile(engine::World& w, const std::string& name,
                              engine::SceneObject* parent, const CatalogueEntry& game);
engine::Color tileColor(int gameNumber);

// A label whose text follows GameHelper::IDIOMA (English, Spanish, Portuguese; any other code
// reads English). It checks once a frame and writes only on a change.
class LocalizedLabel : public engine::Component {
  public:
    std::array<std::string, 3> texts;

    void start() override { apply(); }
    void update() override { apply(); }
    std::string typeName() const override { return "LocalizedLabel"; }

  private:
    void apply();
    engine::Unshared<int> shown_;
};
// Adds a LocalizedLabel with the three texts to a label's object (a new label of that size and
// colour when it has none) and shows the current one.
engine::TextLabel* localized(engine::SceneObject* o, std::array<std::string, 3> texts, int fontSize,
                             engine::Color color = kInk);

// Keeps a label's text on one line inside its rectangle: the font size is a share of the
// rectangle's height, made smaller when the text would be wider than the rectangle. It runs in
// the layout pass, after the parents have their sizes for this frame.
class FitText : public engine::LayoutGroup {
  public:
    float heightShare = 0.62f;
    int maxFontSize = 44;
    int minFontSize = 12;
    // Hide the label instead of drawing it smaller than minFontSize (a title on a narrow
    // screen).
    bool hideWhenTooSmall = false;
    // An upper bound set each frame by a SameTextSize above this label; 0: none.
    int sharedMaxFontSize = 0;

    void setLayout() override;
    // The size the text would take on its own in its rectangle this frame.
    float fittedSize() const;
    std::string typeName() const override { return "FitText"; }

  private:
    engine::Unshared<std::string> fittedFor_;
};

// Gives every FitText label below it one size, the smallest any of them needs, so the names
// of one row or grid read as one size (a long name no longer stands out as smaller). Put it
// on the parent of the labels' buttons or tiles, after any layout group there.
class SameTextSize : public engine::LayoutGroup {
  public:
    void setLayout() override;
    std::string typeName() const override { return "SameTextSize"; }
};

// Keeps a rectangle square: the largest square inside its anchors' area, centred there. For
// pictures on tiles whose shape changes with the screen.
class KeepSquare : public engine::LayoutGroup {
  public:
    void setLayout() override;
    std::string typeName() const override { return "KeepSquare"; }
};

// Twelve (or any number of) tiles, as large as the rectangle allows: it tries 1 to 6 rows and
// keeps the arrangement with the biggest tiles, centred, with tiles between tileAspect and
// maxAspect (width / height). So a 4:3 tablet gets four columns of three and a 16:9 or 20:9
// phone six columns of two.
class AdaptiveTileGrid : public engine::GridLayout {
  public:
    float tileAspect = 0.82f;  // the narrowest tile
    float maxAspect = 0;       // the widest; 0: tileAspect (a fixed shape)
    float gap = 18;
    float maxTileWidth = 0;  // 0: no limit

    void setLayout() override;
    std::string typeName() const override { return "AdaptiveTileGrid"; }
    int columns() const { return constraintCount; }
};

}  // namespace menu_ui
