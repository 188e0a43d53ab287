// Breaking text into lines and placing the lines in a box, for labels and world texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

struct TextLine {
    std::string text;
    float width = 0;
    float height = 0;  // of the rendered line, which may differ from the line spacing
};

struct TextBlock {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    // The widest line and the height of all lines.
    Vec2 size() const;
};

// Lines of `utf8` at `size`: broken at '\n', and at spaces wherever a line would grow wider
// than `maxWidth` (maxWidth <= 0: only at '\n'). A word wider than maxWidth gets a line of its
// own rather than being cut.
TextBlock layoutText(std::string_view utf8, std::string_view font, float size, float maxWidth,
                     TextMeasurer& measurer);

// The lower-left corner of each line's box inside `box` (y up), by the alignment.
std::vector<Vec2> placeLines(const TextBlock& block, const Rect& box, Alignment alignment);

}  // namespace engine
