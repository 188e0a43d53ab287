// The screen the world is drawn on: its size, the renderer and text measurer, and the draw step.
#include "engine/render/display.h"

#include "engine/ui/ui_system.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"

namespace engine {

namespace {
ApproximateTextMeasurer& approximate() {
    static ApproximateTextMeasurer m;
    return m;
}

void render(World& world, Renderer& r) {
    const Camera* cam = Camera::main(world);
    r.beginFrame(cam ? cam->backgroundColor : Color::black());
    drawWorldSpace(world, r);
    if (UiSystem* ui = world.system<UiSystem>()) ui->drawCanvases(world, r);
    r.endFrame();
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
    if (renderer_) render(world, *renderer_);
}

void Display::drawWith(World& world, Renderer& renderer) {
    if (UiSystem* ui = world.system<UiSystem>()) ui->layoutNow(world);
    render(world, renderer);
}

}  // namespace engine
