// The base of every drawn UI widget: a colour, the raycast-target flag and drawing in its rect.
#pragma once

#include "engine/core/component.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"

namespace engine {

class UiRect;

// What the UI pass hands to each widget it draws.
struct UiDrawContext {
    DrawList& renderer;
    TextMeasurer& measurer;
    Mesh& scratch;
    float alpha = 1;              // product of the transparency groups above
    Color tint = Color::white();  // multiplies the colour (a pressed button)
};

// A widget drawn in its object's UiRect. Disabled graphics are neither drawn nor hit.
class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // Whether the pointer can hit this widget (and so the handlers on it and above it).
    bool raycastTarget = true;

    virtual void draw(UiDrawContext& ctx) const = 0;

  protected:
    // The colour to draw with: tinted and faded by the context.
    Color drawColor(const UiDrawContext& ctx) const;
    // Sends a mesh built in the rect's own space (origin at the pivot) to the renderer.
    void submit(UiDrawContext& ctx, const Texture* texture) const;

    Color color_ = Color::white();
};

}  // namespace engine
