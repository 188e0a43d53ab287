// The screen the world is drawn on: its size, the renderer and text measurer, and the draw step.
#include "engine/render/display.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Collects the systems that can draw, lets them fill one shared list in order, then plays that
// list onto a renderer. Both draw paths refill list_ from empty, so it holds the latest frame
// only. Text measuring falls through to one static approximate measurer, so callers get a
// reference even without a display.
ApproximateTextMeasurer& approximate() {
    static ApproximateTextMeasurer m;
    return m;
}

void fill(World& world, DrawList& list) {
    list.reset();
    std::vector<DrawLayer*> layers;
    for (const auto& s : world.systems())
        if (auto* l = dynamic_cast<DrawLayer*>(s.get())) layers.push_back(l);
    // Stable, so layers with equal drawOrder() keep the order of world.systems().
    std::stable_sort(layers.begin(), layers.end(), [](const DrawLayer* a, const DrawLayer* b) {
        return a->drawOrder() < b->drawOrder();
    });
    for (DrawLayer* l : layers) l->fillDrawList(world, list);
}
}  // namespace

Vec2 Display::size() const {
    return renderer_ ? renderer_->outputSize() : size_;
}

TextMeasurer& Display::textMeasurer() const {
    if (measurer_) return *measurer_;
    if (renderer_) return renderer_->textMeasurer();
    return approximate();
}

TextMeasurer& Display::measurerOf(const World& world) {
    const Display* d = of(world);
    return d ? d->textMeasurer() : approximate();
}

void Display::draw(World& world) {
    if (!renderer_) return;
    fill(world, list_);
    list_.replay(*renderer_);
}

void Display::drawWith(World& world, Renderer& renderer) {
    // Every system lays out before the first layer fills the list.
    for (const auto& s : world.systems()) s->layout(world);
    fill(world, list_);
    list_.replay(renderer);
}

}  // namespace engine
