// The screen the world is drawn on: its size, the renderer and text measurer, and the draw step.
#include "engine/render/display.h"

#include <algorithm>
#include <atomic>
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
    replay(*renderer_);
}

// Most frames change little: a clock's digits, one card turning. The drawing up to the first
// command that differs from the last frame's is then what it was, and a renderer that kept a
// copy of its output there begins from it; only the rest is drawn. The copy is taken again
// where this frame stops matching the last one, when that is further on.
void Display::replay(Renderer& renderer) {
    static std::atomic<uint64_t> keys{0};
    list_.stampTextures(renderer);
    // A frame that would draw the last one again is not drawn where the last stays on show.
    const Vec2 size = renderer.outputSize();
    const bool sameRenderer = drewPrevious_ == &renderer && size == previousSize_;
    drewPrevious_ = &renderer;
    previousSize_ = size;
    if (sameRenderer && renderer.showsLastFrame() && list_.sameAs(previous_)) {
        std::swap(list_, previous_);
        return;
    }
    const size_t same = list_.samePrefix(previous_);
    size_t from = 0;
    if (keptKey_ && same >= keptAt_ && renderer.beginFromKept(keptKey_)) from = keptAt_;
    const uint64_t key = same > from ? ++keys : 0;
    if (list_.replayFrom(renderer, from, from > 0, key ? same : 0, key)) {
        keptKey_ = key;
        keptAt_ = same;
    } else if (from == 0) {
        keptKey_ = 0;
        keptAt_ = 0;
    }
    std::swap(list_, previous_);
}

void Display::drawWith(World& world, Renderer& renderer) {
    for (const auto& s : world.systems()) s->layout(world);
    fill(world, list_);
    replay(renderer);
}

}  // namespace engine
