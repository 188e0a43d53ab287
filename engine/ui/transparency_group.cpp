// Transparency groups: fade a whole subtree and switch its input on and off.
#include "engine/ui/transparency_group.h"

#include "engine/core/scene_object.h"

namespace engine {

bool TransparencyGroup::interactableAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const TransparencyGroup* g : o->getComponents<TransparencyGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool TransparencyGroup::blocksInputAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const TransparencyGroup* g : o->getComponents<TransparencyGroup>())
            if (g->enabled() && !g->blocksInput) return false;
    return true;
}

}  // namespace engine
