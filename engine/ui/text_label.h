// Text labels: UTF-8 text in a font, size, colour and alignment, optionally sized to the text.
#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace engine {

// Text drawn in its rectangle. Lines break at '\n' and, with `wrap`, at spaces where a line
// would leave the rectangle. With sizeToWidth / sizeToHeight the layout pass sets the
// rectangle's size to the text's (sizeDelta, so use anchors that do not stretch on that axis).
// Font sizes are in canvas units; the text is rendered at the matching pixel size, so it stays
// sharp on any screen.
class TextLabel : public Graphic, public LayoutElement {
  public:
    std::string text;
    std::string font = "Andika";
    int fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    bool sizeToWidth = false;
    bool sizeToHeight = false;

    // The size the text needs (unwrapped width unless the width is fixed and wraps).
    Vec2 preferredSize() const override;
    Vec2 preferredSize(TextMeasurer& m) const;
    // Applies sizeToWidth / sizeToHeight to the rectangle (the layout pass calls it).
    void fitToText();
    void fitToText(TextMeasurer& m);
    // The same with the parent rectangle's size given (the layout pass knows it).
    void fitToText(TextMeasurer& m, Vec2 parentSize);

    void draw(UiDrawContext& ctx) const override;
    std::string describe() const override { return text; }
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "TextLabel"; }

  private:
    const TextBlock& lines(TextMeasurer& m, float maxWidth) const;

    // The last layout, reused while text, font, size and width stay the same.
    struct Cache {
        bool valid = false;
        const TextMeasurer* measurer = nullptr;
        int fontSize = 0;
        float maxWidth = 0;
        std::string text, font;
        TextBlock block;
    };
    mutable Unshared<Cache> cache_;
};

}  // namespace engine
