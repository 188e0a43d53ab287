// Drawing without a window: the platform registers a maker of renderers that draw into memory.
#include "engine/render/offscreen.h"

namespace engine {

namespace {
OffscreenRendererFactory& factory() {
    static OffscreenRendererFactory f;
    return f;
}
}  // namespace

void setOffscreenRendererFactory(OffscreenRendererFactory f) {
    factory() = std::move(f);
}

std::unique_ptr<OffscreenRenderer> makeOffscreenRenderer(int width, int height) {
    return factory() ? factory()(width, height) : nullptr;
}

}  // namespace engine
