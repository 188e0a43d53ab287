// Buttons: click listeners with bound arguments, interactable through transparency groups.
#include "engine/ui/button.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/transparency_group.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && TransparencyGroup::interactableAt(object());
}

const AudioClip& Button::defaultClickSound() {
    static const AudioClip tap = SoundBank::global().clip("tap");
    return tap;
}

void Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    // Before the listeners: one of them may leave the scene and take this object along.
    if (clickSound)
        if (AudioSystem* audio = world().system<AudioSystem>())
            audio->backend().playOneShot(
                {clickSound.name(), 1, 1, world().time(), object().path(), false}, clickSound);
    // A listener may change the list (or load a scene); run the list as it was.
    const std::vector<Listener> now = listeners_;
    for (const Listener& f : now) f();
}

void Button::describeFields(Description& out) const {
    out.add("interactable", interactable);
    if (clickSound) out.add("clickSound", clickSound.name());
    if (answersBackKey) out.add("answersBackKey", true);
}

}  // namespace engine
