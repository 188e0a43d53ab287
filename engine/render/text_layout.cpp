// Breaking text into lines and placing the lines in a box, for labels and world texts.
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine {

// Turns text into measured lines and then into positions for them. layoutText() splits paragraphs
// and wraps them with whichever measurer it is given, storing each line's width; placeLines()
// later needs just those widths and the line spacing, not the measurer. The approximate measurer
// derives its widths from the code point count, so it works without a font.
Vec2 TextBlock::size() const {
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return {w, lineHeight * static_cast<float>(lines.size())};
}

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the two bytes C3 A9
    // count as one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

Vec2 ApproximateTextMeasurer::measure(std::string_view utf8, std::string_view, float size) {
    return {0.55f * size * static_cast<float>(utf8Length(utf8)), 1.25f * size};
}

float ApproximateTextMeasurer::lineHeight(std::string_view, float size) {
    return 1.25f * size;
}

TextBlock layoutText(std::string_view text, std::string_view font, float size, float maxWidth,
                     TextMeasurer& measurer) {
    TextBlock block;
    block.lineHeight = measurer.lineHeight(font, size);
    auto width = [&](std::string_view s) { return measurer.measure(s, font, size).x; };
    auto line = [&](std::string_view s) {
        const Vec2 m = measurer.measure(s, font, size);
        return TextLine{std::string(s), m.x, m.y};
    };
    size_t pos = 0;
    // With <= an empty text still yields one empty line, and "a\n" yields "a" and an empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view para = text.substr(pos, end - pos);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            block.lines.push_back(line(para));
        } else {
            // Greedy: add words while the line fits.
            std::string current;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = para.find(' ', i);
                if (j == std::string_view::npos) j = para.size();
                const std::string_view word = para.substr(i, j - i);
                std::string candidate =
                    current.empty() ? std::string(word) : current + " " + std::string(word);
                // A word is never refused on an empty line, so each pass makes progress. With 11
                // units per character and maxWidth 60, "aa bb" (55) stays together and "ccc" moves
                // to the next line, since "aa bb ccc" needs 99.
                if (!current.empty() && width(candidate) > maxWidth) {
                    block.lines.push_back(line(current));
                    current = std::string(word);
                } else {
                    current = std::move(candidate);
                }
                // Steps over the space itself; a break therefore drops it, and candidate puts it
                // back when the line goes on.
                i = j + 1;
            }
            block.lines.push_back(line(current));
        }
        if (end == text.size()) break;
        pos = end + 1;
    }
    return block;
}

std::vector<Vec2> placeLines(const TextBlock& block, const Rect& box, Alignment alignment) {
    std::vector<Vec2> out;
    const float total = block.lineHeight * static_cast<float>(block.lines.size());
    // A factor of 0 hangs the block from the top of the box and 1 rests it on the bottom. With
    // height 100, total 40 and factor 0.5, top is 70 above box.y.
    const float top = box.y + box.height - (box.height - total) * alignmentFromTop(alignment);
    const float ax = alignmentX(alignment);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        // Each line is aligned by its own width, not by the block's.
        const float x = box.x + (box.width - block.lines[i].width) * ax;
        const float y = top - block.lineHeight * static_cast<float>(i + 1);
        out.push_back({x, y});
    }
    return out;
}

}  // namespace engine
