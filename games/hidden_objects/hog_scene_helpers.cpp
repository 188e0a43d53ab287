// Hidden objects: camera fitting, press buttons, sound toggle, music, texts, start panel, refit.
#include "games/hidden_objects/hog_scene_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "games/hidden_objects/hog_rounding.h"
#include "shell/service_settings.h"

using engine::SceneObject;
using engine::Vec3;

namespace HiddenObjectGame {

// --- HOGAspectRatios ---------------------------------------------------------------------

bool HOGAspectRatios::matches(engine::Vec2 aspect, float cameraAspect) {
    // A zero height has no ratio, so the entry matches nothing and the division below is never
    // reached.
    if (aspect.y == 0) return false;
    // Compares whole hundredths: 16 by 9 is 1.777..., which rounds to 178, so a camera at 1.78
    // matches and one at 1.77 (177) does not.
    return roundHalfEven(static_cast<double>(cameraAspect) * 100) ==
           roundHalfEven(static_cast<double>(aspect.x / aspect.y) * 100);
}

void HOGAspectRatios::awake() {
    fit();
}

void HOGAspectRatios::fit() {
    cameraObject = object().getComponent<engine::Camera>();
    if (!cameraObject) return;
    const float shape = cameraObject->aspect();
    auto place = [](SceneObject* o, engine::Vec2 at) {
        if (o) o->transform().setPosition({at.x, at.y, 0});
    };
    for (const CustomAspects& entry : customAspect) {
        if (!matches(entry.aspect, shape)) continue;
        cameraObject->orthographicSize = entry.cameraSize;
        if (backgroundObject) {
            engine::Vec3& s = backgroundObject->transform().localScale;
            s = {entry.backgroundScale.x, entry.backgroundScale.y, s.z};
        }
        if (topBarObject) {
            // The bar keeps its own depth, while place() puts the edges at depth 0.
            const float z = topBarObject->transform().position().z;
            topBarObject->transform().setPosition(
                {entry.topBarPosition.x, entry.topBarPosition.y, z});
        }
        place(edgeBottom, entry.bottom);
        place(edgeLeft, entry.left);
        place(edgeRight, entry.right);
        place(edgeTop, entry.top);
    }
}

// --- Buttons -----------------------------------------------------------------------------

void HOGButton::start() {
    thisTransform = &object();
    if (!hasRestScale_) {
        restScale_ = transform().localScale;
        hasRestScale_ = true;
    }
}

void HOGButton::onMouseDown() {
    startRoutine(Press());
}

engine::Routine HOGButton::Press() {
    // ClickEffect scales from restScale_, so a press that comes before start must record it first.
    if (!hasRestScale_) start();
    if (clickEffect) {
        // Ends a shrink still running, so two routines never subtract from the same scale; the new
        // one starts again at 1.1 times the rest size.
        stopRoutine("ClickEffect");
        startRoutine("ClickEffect", ClickEffect());
    }
    if (soundSource)
        if (auto* source = soundSource->getComponent<engine::AudioSource>())
            source->playOneShot(soundClick);
    // ClickEffect runs as its own routine, so this delay counts from the press and not from the
    // end of the shrink.
    co_await wait(actionDelay());
    action();
}

engine::Routine HOGButton::ClickEffect() {
    engine::Transform& t = transform();
    const Vec3 rest = restScale_;
    t.localScale = rest * 1.1f;
    // The shrink is a fixed amount per second, not a factor: from a rest size of 1 it goes from
    // 1.1 to 1.01 in about 0.09 seconds, and a rest size of 2 takes twice as long. Only x decides
    // when it ends.
    while (t.localScale.x > rest.x * 1.01f) {
        co_await physicsStep();
        const float dt = engine::Time::deltaTime();
        t.localScale.x -= dt;
        t.localScale.y -= dt;
    }
    // The last step can overshoot, and y lost the same amount as x whatever its own size, so the
    // exact rest scale is put back.
    t.localScale = rest;
}

void HOGButtonFunction::action() {
    if (!functionName.empty() && functionTarget)
        world().sendMessage(functionTarget.get(), functionName);
}

void HOGButtonLoadLevel::action() {
    if (!levelName.empty()) world().loadScene(levelName);
}

HOGButtonOpenURL::HOGButtonOpenURL() : urlName(service_settings::URL_ANDROID_PLAYSTORE_GAME) {}

void HOGButtonOpenURL::action() {
    if (!urlName.empty()) world().services().links->open(urlName);
}

// --- HOGToggleSound ----------------------------------------------------------------------

HOGToggleSound::HOGToggleSound() {
    onMessage("ToggleSound", &HOGToggleSound::ToggleSound);
    onMessage("SetSound", &HOGToggleSound::SetSound);
    onMessage("StartSound", &HOGToggleSound::StartSound);
}

void HOGToggleSound::findSoundObject() {
    // Searches only while the handle is empty, so an object set in the scene wins over the tag.
    if (!soundObject && !soundObjectTag.empty()) soundObject = world().findWithTag(soundObjectTag);
}

void HOGToggleSound::awake() {
    findSoundObject();
    const engine::AudioSource* source =
        soundObject ? soundObject->getComponent<engine::AudioSource>() : nullptr;
    // The stored volume comes first, then the source's own, then defaultVolume when there is no
    // source. SetSound writes the result back, so the fallback becomes the stored value.
    currentState = world().settings().getFloat(playerPref, source ? source->volume : defaultVolume);
    SetSound();
}

void HOGToggleSound::SetSound() {
    findSoundObject();
    world().settings().setFloat(playerPref, currentState);
    // Only a state exactly equal to defaultVolume shows as on: with a default of 1, a stored 0.4
    // dims the sprite although the source still plays at 0.4.
    if (auto* sprite = object().getComponent<engine::SpriteRenderer>())
        sprite->setColor(sprite->color().withAlpha(currentState == defaultVolume ? 1.0f : 0.5f));
    if (soundObject)
        if (auto* source = soundObject->getComponent<engine::AudioSource>())
            source->volume = currentState;
}

void HOGToggleSound::ToggleSound() {
    // A value between the two states switches to defaultVolume first, so 0.4 becomes 1 and not 0.
    currentState = currentState == defaultVolume ? 0 : defaultVolume;
    SetSound();
    // Comes after SetSound, which has raised the source's volume by then; before it the source
    // would still be at the old level.
    if (currentState > 0 && soundObject)
        if (auto* source = soundObject->getComponent<engine::AudioSource>())
            source->playOneShot(soundOn);
}

void HOGToggleSound::StartSound() {
    if (soundObject)
        if (auto* source = soundObject->getComponent<engine::AudioSource>()) source->play();
}

void HOGToggleSound::describeFields(engine::Description& out) const {
    out.add("currentState", currentState);
}

// --- HOGGlobalMusic ----------------------------------------------------------------------

void HOGGlobalMusic::awake() {
    // The count includes this object when it carries the tag, so two means that another one is
    // already playing.
    if (world().findAllWithTag(musicTag).size() < 2) return;
    // The music of an earlier visit plays on; this one must not start a second tune on its
    // way out.
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) {
        source->playOnAwake = false;
        source->stop();
    }
    world().destroy(&object());
}

void HOGGlobalMusic::start() {
    world().keepAcrossScenes(&object());
}

// --- HOGStartPanel -----------------------------------------------------------------------

HOGStartPanel::HOGStartPanel() {
    onMessage("StartTimer", &HOGStartPanel::hide);
}

void HOGStartPanel::hide() {
    if (panel) panel->setActive(false);
}

// --- HOGScreenFit ------------------------------------------------------------------------

void HOGScreenFit::capture() {
    // Takes the present camera and background as the base that setLayout zooms from. Call it on
    // laid-out values only: after a zoom, the enlarged size would become the new minimum and the
    // view could not shrink back.
    captured_ = true;
    fittedAspect_ = camera->aspect();
    baseSize_ = camera->orthographicSize;
    basePosition_ = camera->transform().position();
    if (background) baseBackgroundScale_ = background->transform().localScale;
}

bool HOGScreenFit::boardEmpty() const {
    if (!board) return true;
    // A child waiting to be destroyed is still in the list but no longer counts as part of a
    // round.
    for (const auto& child : board->children())
        if (!child->destroyPending()) return false;
    return true;
}

void HOGScreenFit::setLayout() {
    if (!camera) return;
    if (!captured_) capture();
    const float aspect = camera->aspect();
    // The negated test also stops a NaN, which would pass a plain "aspect <= 0"; the aspect is a
    // divisor further down.
    if (!(aspect > 0)) return;
    if (std::fabs(aspect - fittedAspect_) > 1e-4f && aspectRatios) {
        // Back to the laid-out values first, so a shape without an entry keeps them.
        camera->orthographicSize = baseSize_;
        camera->transform().setPosition(basePosition_);
        if (background) background->transform().localScale = baseBackgroundScale_;
        aspectRatios->fit();
        // The fitted values become the new base, and fittedAspect_ takes the new shape, so later
        // passes skip this block until the shape changes again.
        capture();
        // A round in play is laid again inside the new edges; objects of a finished round
        // fall away as they are.
        if (!boardEmpty() && roundOwner) world().sendMessage(roundOwner, "LayRoundAgain");
    }
    float halfWidth = minHalfWidth;
    for (SceneObject* edge : {edgeLeft, edgeRight})
        if (edge)
            halfWidth = std::max(halfWidth,
                                 std::fabs(edge->transform().position().x - basePosition_.x) + pad);
    // With a base size of 5, edges at 7.7 either side and a pad of 0.9, the half width is 8.6. At
    // 16:9 that needs 4.84, so 5 stays; at 4:3 it needs 6.45, and the centre then drops by 1.45 to
    // hold the top edge at 5.
    const float size = std::max(baseSize_, halfWidth / aspect);
    // The top bar stays at the top of the screen; the room a zoom adds goes below the board.
    const Vec3 at{basePosition_.x, basePosition_.y + baseSize_ - size, basePosition_.z};
    // Writes only on a difference, so a layout pass with nothing to change leaves the camera
    // alone.
    if (camera->orthographicSize != size) camera->orthographicSize = size;
    if (camera->transform().position() != at) camera->transform().setPosition(at);
    if (!background || backgroundSize.x <= 0 || backgroundSize.y <= 0) return;
    engine::Transform& bt = background->transform();
    const float margin = 0.2f;  // never a seam at the screen's edge
    // The view is twice the size high and that times the aspect wide. At size 6.45 a sprite 10
    // units high needs (12.9 + 0.2) / 10 = 1.31. Each axis is worked out alone and never goes
    // below its base scale.
    const Vec3 scale{
        std::max(baseBackgroundScale_.x, (2 * size * aspect + margin) / backgroundSize.x),
        std::max(baseBackgroundScale_.y, (2 * size + margin) / backgroundSize.y), bt.localScale.z};
    if (bt.localScale != scale) bt.localScale = scale;
    const Vec3 bp = bt.position();
    if (bp.x != at.x || bp.y != at.y) bt.setPosition({at.x, at.y, bp.z});
}

}  // namespace HiddenObjectGame

namespace HiddneObjectGame {

void HOGTextObjects::ChangeText(int textIndex, const std::string& changeValue) {
    // An index outside the list, like an empty slot, is ignored without a message.
    if (textIndex < 0 || textIndex >= static_cast<int>(textObjects.size())) return;
    SceneObject* owner = textObjects[static_cast<size_t>(textIndex)];
    if (!owner) return;
    for (const char* path : {"Text", "Text/Shadow"})
        if (SceneObject* o = owner->find(path))
            if (auto* t = o->getComponent<engine::WorldText>()) t->text = changeValue;
}

}  // namespace HiddneObjectGame
