// Building blocks of the shell's screens.
#include "shell/menu_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/assets/texture_library.h"
#include "engine/render/display.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"

namespace menu_ui {

using engine::SceneObject;
using engine::Vec2;

// Stretches a child between two anchor points of its parent. Both offsets count from their own
// anchor, so insets at the top and right are negative: anchors {0, 0} to {1, 1} with {12, 10} and
// {-12, -4} leave margins of 12 left and right, 10 below and 4 above.
SceneObject* box(engine::World& w, const std::string& name, SceneObject* parent, Vec2 anchorMin,
                 Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    SceneObject* o = engine::createUiObject(w, name, parent);
    engine::UiRect* r = o->rect();
    r->setAnchors(anchorMin, anchorMax);
    r->pivot = {0.5f, 0.5f};
    r->sizeDelta = {0, 0};
    r->setAnchoredPosition({0, 0});
    r->setOffsetMin(offsetMin);
    r->setOffsetMax(offsetMax);
    return o;
}

// Both anchors are the same point, so the size stays as given whatever the parent measures, and
// the offset is the distance from that point to the child's pivot.
SceneObject* fixed(engine::World& w, const std::string& name, SceneObject* parent, Vec2 anchor,
                   Vec2 pivot, Vec2 size, Vec2 offset) {
    SceneObject* o = engine::createUiObject(w, name, parent);
    engine::UiRect* r = o->rect();
    r->setAnchors(anchor, anchor);
    r->pivot = pivot;
    r->sizeDelta = size;
    r->setAnchoredPosition(offset);
    return o;
}

engine::ImageWidget* image(SceneObject* o, const engine::Texture* sprite, engine::Color color,
                           bool sliced) {
    auto* img = o->addComponent<engine::ImageWidget>();
    img->sprite = sprite;
    img->setColor(color);
    // Off by default so that pictures do not catch presses meant for the control beneath; callers
    // that need presses switch it back on through the returned widget.
    img->raycastTarget = false;
    if (sliced) img->type = engine::ImageType::Sliced;
    return img;
}

engine::TextLabel* label(SceneObject* o, const std::string& text, int fontSize, engine::Color color,
                         engine::Alignment align) {
    auto* l = o->addComponent<engine::TextLabel>();
    l->text = text;
    l->fontSize = fontSize;
    l->alignment = align;
    l->setColor(color);
    l->raycastTarget = false;
    return l;
}

// Takes raycasts over the whole parent, so presses beside a dialog's panel stop here instead of
// reaching the menu behind it.
SceneObject* shade(engine::World& w, const std::string& name, SceneObject* parent,
                   engine::Color color) {
    SceneObject* o = box(w, name, parent, {0, 0}, {1, 1});
    image(o, nullptr, color)->raycastTarget = true;
    return o;
}

const engine::Texture& pillSprite() {
    return engine::TextureLibrary::global().get("button_white");
}

// The caller must still set the rect, since only the label inside is laid out here. The child's
// name "Text" matters too: the rate dialog finds the label by it.
SceneObject* pillButton(engine::World& w, const std::string& name, SceneObject* parent,
                        engine::Color color, const std::string& text, int fontSize,
                        std::function<void()> onClick) {
    SceneObject* o = engine::createUiObject(w, name, parent);
    image(o, &pillSprite(), color, true)->raycastTarget = true;
    o->addComponent<engine::Button>()->addListener(std::move(onClick));
    label(box(w, "Text", o, {0, 0}, {1, 1}, {12, 10}, {-12, -4}), text, fontSize);
    return o;
}

engine::Color tileColor(int gameNumber) {
    static constexpr unsigned kColors[12] = {0xFF8787, 0xFFC078, 0xFFE066, 0xA9E34B,
                                             0x69DB7C, 0x63E6BE, 0x74C0FC, 0x91A7FF,
                                             0xB197FC, 0xF783AC, 0xFFA8A8, 0x66D9E8};
    // Adding 12 before the remainder keeps the index from going negative for number 0, which gets
    // the last colour; 13 wraps round to the first. Numbers below -11 would still give a negative
    // index.
    return engine::Color::hex(kColors[static_cast<size_t>((gameNumber - 1 + 12) % 12)]);
}

// Builds only the look of a tile. The caller adds the component that answers taps, and the
// background takes the raycasts for it. Inner parts are anchored by fractions, so they follow
// whatever cell size the grid chooses.
SceneObject* gameTile(engine::World& w, const std::string& name, SceneObject* parent,
                      const CatalogueEntry& game) {
    SceneObject* tile = engine::createUiObject(w, name, parent);
    image(tile, &pillSprite(), tileColor(game.number), true)->raycastTarget = true;
    // A soft white disc lifts the picture off the coloured card.
    SceneObject* disc = box(w, "Disc", tile, {0.06f, 0.30f}, {0.94f, 0.956f});
    image(disc, &engine::TextureLibrary::global().get("disc"), engine::Color{1, 1, 1, 0.6f});
    disc->addComponent<KeepSquare>();
    SceneObject* picture = box(w, "Picture", tile, {0.14f, 0.355f}, {0.86f, 0.90f});
    image(picture, &engine::TextureLibrary::global().get(game.menuPicture));
    picture->addComponent<KeepSquare>();
    std::array<std::string, 3> titles;
    for (size_t i = 0; i < 3; ++i) titles[i] = std::string(game.menuTitle[i]);
    SceneObject* title = box(w, "Title", tile, {0.05f, 0.06f}, {0.95f, 0.30f});
    localized(title, std::move(titles), 30);
    title->addComponent<FitText>();
    return tile;
}

void LocalizedLabel::apply() {
    const int lan = GameHelper::IDIOMA;
    const int index = lan == 2 ? 1 : lan == 3 ? 2 : 0;
    // shown_ holds the index plus one, so the label is rewritten only when the language changes.
    // Text set on the label from elsewhere therefore stays until then.
    if (index + 1 == shown_) return;
    shown_ = index + 1;
    if (auto* l = object().getComponent<engine::TextLabel>())
        l->text = texts[static_cast<size_t>(index)];
}

// An existing label keeps its own size and colour; fontSize and color apply only when one is
// created here.
engine::TextLabel* localized(SceneObject* o, std::array<std::string, 3> texts, int fontSize,
                             engine::Color color) {
    const int lan = GameHelper::IDIOMA;
    const size_t index = lan == 2 ? 1 : lan == 3 ? 2 : 0;
    engine::TextLabel* l = o->getComponent<engine::TextLabel>();
    if (l) {
        l->text = texts[index];
    } else {
        l = label(o, texts[index], fontSize, color);
    }
    // Moved last, because the lines above still read texts.
    o->addComponent<LocalizedLabel>()->texts = std::move(texts);
    return l;
}

float FitText::fittedSize() const {
    const auto* l = object().getComponent<engine::TextLabel>();
    const engine::UiRect* r = object().rect();
    if (!l || !r) return 0;
    const Vec2 size = r->size();
    float font = std::min(static_cast<float>(maxFontSize), heightShare * size.y);
    // Measures once at size 100 and scales in proportion: text 400 wide at 100 fits a box 200 wide
    // at size 50. Empty text has no width, so only the height and maxFontSize limit it.
    const float wide = engine::Display::measurerOf(world()).measure(l->text, l->font, 100).x;
    if (wide > 0) font = std::min(font, 100 * size.x / wide);
    return font;
}

void FitText::setLayout() {
    auto* l = object().getComponent<engine::TextLabel>();
    engine::UiRect* r = object().rect();
    if (!l || !r) return;
    const Vec2 size = r->size();
    engine::TextMeasurer& measurer = engine::Display::measurerOf(world());
    // The measurer is part of the key: a screenshot switches to the real fonts' sizes.
    const std::string key = l->text + "|" + std::to_string(static_cast<int>(size.x)) + "x" +
                            std::to_string(static_cast<int>(size.y)) + "|" +
                            std::to_string(sharedMaxFontSize) + "|" +
                            std::to_string(reinterpret_cast<uintptr_t>(&measurer));
    // The size limits and hideWhenTooSmall are not part of the key, so set them before the first
    // layout; a later change alone does not cause a refit.
    if (key == fittedFor_) return;
    fittedFor_ = key;
    float font = fittedSize();
    if (sharedMaxFontSize > 0) font = std::min(font, static_cast<float>(sharedMaxFontSize));
    l->fontSize = std::max(minFontSize, static_cast<int>(font));
    // Tests the size before it was raised to the minimum: with a minimum of 40, a fit of 39.8
    // hides the label.
    if (hideWhenTooSmall) l->setEnabled(static_cast<int>(font) >= minFontSize);
}

namespace {

void collectFitTexts(SceneObject& o, std::vector<FitText*>& out) {
    // Hidden branches are skipped so that text nobody sees cannot shrink the visible labels.
    if (!o.activeInHierarchy()) return;
    for (FitText* f : o.getComponents<FitText>())
        if (f->enabled()) out.push_back(f);
    for (size_t i = 0; i < o.childCount(); ++i) collectFitTexts(*o.child(i), out);
}

}  // namespace

void SameTextSize::setLayout() {
    std::vector<FitText*> labels;
    for (size_t i = 0; i < object().childCount(); ++i) collectFitTexts(*object().child(i), labels);
    float smallest = 0;
    for (const FitText* f : labels) {
        // fittedSize ignores the shared limit, so the group can grow again once its longest text
        // gets shorter.
        const float size = f->fittedSize();
        if (size > 0 && (smallest == 0 || size < smallest)) smallest = size;
    }
    // At least 1, because FitText reads 0 as no shared limit. Fits of 32.7 and 28.4 give 28 for
    // both.
    const int shared = std::max(1, static_cast<int>(smallest));
    for (FitText* f : labels) f->sharedMaxFontSize = shared;
}

void KeepSquare::setLayout() {
    engine::UiRect* r = object().rect();
    engine::UiRect* parent = r ? r->parentRect() : nullptr;
    if (!parent) return;
    const Vec2 area = {parent->width() * (r->anchorMax.x - r->anchorMin.x),
                       parent->height() * (r->anchorMax.y - r->anchorMin.y)};
    const float side = std::min(area.x, area.y);
    r->pivot = {0.5f, 0.5f};
    // sizeDelta is relative to the anchored area: in an area of 200 by 150 it becomes {-50, 0}, a
    // centred square of 150.
    r->sizeDelta = {side - area.x, side - area.y};
    r->setAnchoredPosition({0, 0});
}

// Tries one to six rows and keeps the split with the largest tile. With 12 tiles, an area of 1200
// by 600, gap 20, tileAspect 1 and maxAspect 1.3, three rows win with tiles of about 242 by 186;
// two rows give only 183 by 183.
void AdaptiveTileGrid::setLayout() {
    const int n = static_cast<int>(rectChildren().size());
    const Vec2 area = groupSize();
    if (n == 0 || area.x <= 0 || area.y <= 0) return;
    const float widest = std::max(tileAspect, maxAspect);
    Vec2 best{-1, -1};
    int bestColumns = n;
    for (int rows = 1; rows <= 6; ++rows) {
        const int cols = (n + rows - 1) / rows;
        const float cellW =
            (area.x - gap * static_cast<float>(cols - 1)) / static_cast<float>(cols);
        const float cellH =
            (area.y - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
        float width = std::min(cellW, cellH * widest);
        if (maxTileWidth > 0) width = std::min(width, maxTileWidth);
        const float height = std::min(cellH, width / tileAspect);
        // The extra 1 makes near ties keep the earlier choice, the one with fewer rows.
        if (width * height > best.x * best.y + 1) {
            best = {width, height};
            bestColumns = cols;
        }
    }
    const int cols = bestColumns;
    // Counted again from the columns, since a tried row count can exceed what is needed: 12 tiles
    // tried in 5 rows take 3 columns and fill only 4.
    const int rows = (n + cols - 1) / cols;
    cellSize = {std::floor(best.x), std::floor(best.y)};
    spacing = {gap, gap};
    constraint = engine::GridConstraint::FixedColumnCount;
    constraintCount = cols;
    // Centre the block of tiles in the rectangle.
    const float usedW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * gap;
    const float usedH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * gap;
    padding.left = padding.right = std::max(0.0f, (area.x - usedW) / 2);
    padding.top = padding.bottom = std::max(0.0f, (area.y - usedH) / 2);
    childAlignment = engine::Alignment::UpperLeft;
    // Must come last: the base class places the children from the fields set above.
    GridLayout::setLayout();
}

}  // namespace menu_ui
