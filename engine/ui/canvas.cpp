// The root of a screen-space UI tree: fits the screen, 720 units tall, and orders its drawing.
#include "engine/ui/canvas.h"

#include "engine/render/display.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void Canvas::fitScreen(Vec2 pixels) {
    scale_ = layout::canvasScale(pixels);
    Vec2 size = layout::canvasSize(pixels);
    band_ = 0;
    if (minAspect > 0 && pixels.x > 0 && pixels.y > 0 && pixels.x / pixels.y < minAspect) {
        size = {layout::kReferenceHeight * minAspect, layout::kReferenceHeight};
        scale_ = pixels.x / size.x;
        band_ = (pixels.y / scale_ - size.y) / 2;
    }
    UiRect* r = object().rect();
    if (!r) return;
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0.5f, 0.5f};
    r->sizeDelta = size;
    Transform& t = transform();
    t.localScale = {scale_, scale_, 1};
    t.localEulerAngles = {};
    // A root's anchored position is its local position: the screen's centre.
    r->setAnchoredPosition(pixels / 2);
}

void Canvas::onAttached() {
    const Display* d = Display::of(world());
    fitScreen(d ? d->size() : Display::kDefaultSize);
}

SceneObject* createCanvas(World& world, const std::string& name, int sortingOrder) {
    SceneObject* o = world.createObject(name);
    o->addComponent<UiRect>();
    o->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
}

SceneObject* createUiObject(World& world, const std::string& name, SceneObject* parent) {
    SceneObject* o = world.createObject(name, parent);
    o->addComponent<UiRect>();
    return o;
}

}  // namespace engine
