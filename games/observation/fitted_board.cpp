// The scaled board's arithmetic and its layout pass.
#include "games/observation/fitted_board.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace observation {

// Scales a board of fixed design size evenly to fit its parent less the margins and centres it
// there; setLayout keeps the rect at design size and applies the scale through the transform.
Fit fitBoard(engine::Vec2 area, engine::Vec2 designSize, float left, float top, float right,
             float bottom, float maxScale) {
    // At least 1 unit, so oversized margins cannot make the scale zero or negative.
    const float aw = std::max(1.0f, area.x - left - right);
    const float ah = std::max(1.0f, area.y - top - bottom);
    float s = std::min(aw / std::max(1.0f, designSize.x), ah / std::max(1.0f, designSize.y));
    // A maxScale of zero or less means no cap.
    if (maxScale > 0) s = std::min(s, maxScale);
    const float w = designSize.x * s, h = designSize.y * s;
    return {{left + (aw - w) * 0.5f, bottom + (ah - h) * 0.5f, w, h}, s};
}

void FittedBoard::setLayout() {
    engine::UiRect* self = object().rect();
    engine::UiRect* parent = self ? self->parentRect() : nullptr;
    if (!parent) return;
    const Fit fit = fitBoard(parent->size(), designSize, left, top, right, bottom, maxScale);
    scale_ = fit.scale;
    self->setAnchors({0, 0}, {0, 0});
    self->pivot = {0.5f, 0.5f};
    self->sizeDelta = designSize;
    // With a centred pivot, the position is the fitted rectangle's middle, measured from the
    // parent's lower-left corner.
    self->setAnchoredPosition(
        {fit.rect.x + fit.rect.width * 0.5f, fit.rect.y + fit.rect.height * 0.5f});
    object().transform().localScale = {scale_, scale_, 1};
}

}  // namespace observation
