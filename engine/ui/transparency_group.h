// Transparency groups: fade a whole subtree and switch its input on and off.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {

// `alpha` multiplies the alpha of every widget at and below this object (nested groups
// multiply). With `interactable` off, buttons below do not click; with `blocksInput` off the
// pointer passes through the subtree to whatever lies under it.
class TransparencyGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;

    // Whether every enabled group from `object` up lets buttons click / blocks the pointer.
    static bool interactableAt(const SceneObject& object);
    static bool blocksInputAt(const SceneObject& object);

    void describeFields(Description& out) const override {
        out.add("alpha", alpha);
        out.add("interactable", interactable);
        out.add("blocksInput", blocksInput);
    }
    std::string typeName() const override { return "TransparencyGroup"; }
};

}  // namespace engine
