// Picture widgets: ImageWidget (sprite, slicing, fill amount) and RawImageWidget (texture, uv).
#pragma once

#include <string>

#include "engine/assets/texture_library.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

// A sprite stretched over the rectangle, drawn whole, as nine patches (the sprite's slice
// borders keep their size) or partly by the fill amount. Without a sprite it is a plain
// rectangle of its colour.
class ImageWidget : public Graphic {
  public:
    const Texture* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;  // sliced: draw the middle patch
    // Sliced: slice borders are this many texture pixels per canvas unit.
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (a NaN counts as 0); only Filled images show it.
    void setFillAmount(float amount);

    void draw(UiDrawContext& ctx) const override;
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "ImageWidget"; }

  private:
    float fillAmount_ = 1;
};

// A texture (or a part of it, uvRect in 0..1 with v up) stretched over the rectangle.
class RawImageWidget : public Graphic {
  public:
    const Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};

    void draw(UiDrawContext& ctx) const override;
    void describeFields(Description& out) const override;
    std::string typeName() const override { return "RawImageWidget"; }
};

}  // namespace engine
