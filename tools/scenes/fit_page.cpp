// A page scaled down to fit its parent, centred.
#include "tools/scenes/fit_page.h"

#include <algorithm>

using namespace engine;

// Shrinks a page of fixed design size by one factor for both axes. Without a parent, or with a
// design size that is not positive, nothing changes.
void FitPage::setLayout() {
    UiRect* self = object().rect();
    UiRect* parent = self ? self->parentRect() : nullptr;
    if (!parent || designSize.x <= 0 || designSize.y <= 0) return;
    const Vec2 room = parent->size();
    // In a 960x720 parent, 1280x720 gives min(1, 0.75, 1) = 0.75.
    scale_ = std::min({1.0f, room.x / designSize.x, room.y / designSize.y});
    self->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    self->pivot = {0.5f, 0.5f};
    self->sizeDelta = designSize;
    self->setAnchoredPosition({0, 0});
    object().transform().localScale = {scale_, scale_, 1};
    // At 0.75 a size of 5 becomes 6.67.
    if (camera) camera->orthographicSize = cameraSize / scale_;
}

SceneObject* addFitPage(World& w, SceneObject* canvas, Vec2 designSize) {
    SceneObject* page = createUiObject(w, "Page", canvas);
    page->addComponent<FitPage>()->designSize = designSize;
    return page;
}
