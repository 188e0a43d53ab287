// Buttons: click listeners with bound arguments, interactable through transparency groups.
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/transparency_group.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && TransparencyGroup::interactableAt(object());
}

void Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    // A listener may change the list (or load a scene); run the list as it was.
    const std::vector<Listener> now = listeners_;
    for (const Listener& f : now) f();
}

}  // namespace engine
