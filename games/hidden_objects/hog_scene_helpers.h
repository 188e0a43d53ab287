// Hidden objects: the scene's helpers. Camera and play-area fitting per screen shape, press
// buttons (send a message, load a scene, open a page), the sound toggle, the music that outlives
// the scene, a text setter, the start panel and the refit after a resize.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/layout_group.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace HiddenObjectGame {

// On the camera's object: on load, the last entry of customAspect whose shape matches the
// camera's (to two decimals) sets the camera size, the background's scale, the top bar's place
// and the four edges. No match leaves the scene's own values.
class HOGAspectRatios : public engine::Component {
  public:
    struct CustomAspects {
        engine::Vec2 aspect{16, 9};
        float cameraSize = 5;
        engine::Vec2 backgroundScale{3.5f, 2};
        engine::Vec2 topBarPosition{0, 4};
        engine::Vec2 bottom{0, -4};
        engine::Vec2 left{-7.7f, 0};
        engine::Vec2 right{7.7f, 0};
        engine::Vec2 top{0, 3.2f};
    };

    engine::SceneObject* backgroundObject = nullptr;
    engine::SceneObject* topBarObject = nullptr;
    engine::SceneObject* edgeBottom = nullptr;
    engine::SceneObject* edgeLeft = nullptr;
    engine::SceneObject* edgeRight = nullptr;
    engine::SceneObject* edgeTop = nullptr;
    std::vector<CustomAspects> customAspect;

    void awake() override;
    // The fitting itself (what awake does), for the scene and tests.
    void fit();
    // Whether an entry's shape matches a width-over-height ratio (both times 100, rounded).
    static bool matches(engine::Vec2 aspect, float cameraAspect);

    engine::Camera* camera() const { return cameraObject; }
    std::string typeName() const override { return "HOGAspectRatios"; }

  private:
    engine::Camera* cameraObject = nullptr;
};

// What the three press buttons share: the press scales the button up and lets it shrink back
// (ClickEffect), plays soundClick on soundSource's AudioSource, waits, then acts.
class HOGButton : public engine::Component {
  public:
    engine::AudioClip soundClick;
    // Handles: a target that dies before a press reads empty and is skipped.
    engine::Ref<engine::SceneObject> soundSource;
    bool clickEffect = true;

    void start() override;
    void onMouseDown() override;
    engine::Routine Press();
    engine::Routine ClickEffect();

  protected:
    virtual float actionDelay() const = 0;
    virtual void action() = 0;

    engine::SceneObject* thisTransform = nullptr;

  private:
    // The button's own size, taken once: a press during the shrink of the last one scales from
    // it, not from the enlarged size, so quick presses never leave the button bigger.
    engine::Vec3 restScale_{1, 1, 1};
    bool hasRestScale_ = false;
};

// Sends functionName (no argument) to functionTarget.
class HOGButtonFunction : public HOGButton {
  public:
    engine::Ref<engine::SceneObject> functionTarget;
    std::string functionName;
    float functionDelay = 0;
    std::string typeName() const override { return "HOGButtonFunction"; }

  protected:
    float actionDelay() const override { return functionDelay; }
    void action() override;
};

// Loads the scene levelName.
class HOGButtonLoadLevel : public HOGButton {
  public:
    std::string levelName;
    float delay = 0.5f;
    std::string typeName() const override { return "HOGButtonLoadLevel"; }

  protected:
    float actionDelay() const override { return delay; }
    void action() override;
};

// Opens urlName in the platform's browser.
class HOGButtonOpenURL : public HOGButton {
  public:
    HOGButtonOpenURL();
    std::string urlName;
    float delay = 0.5f;
    std::string typeName() const override { return "HOGButtonOpenURL"; }

  protected:
    float actionDelay() const override { return delay; }
    void action() override;
};

// A sound on/off toggle whose state lives in the settings store under playerPref: it sets the
// volume of soundObject's AudioSource (found by soundObjectTag when not set) and dims its own
// sprite while off.
class HOGToggleSound : public engine::Component {
  public:
    HOGToggleSound();

    std::string soundObjectTag = "GameController";
    engine::Ref<engine::SceneObject> soundObject;
    std::string playerPref = "SoundVolume";
    float defaultVolume = 1;
    float currentState = 1;
    // Played when the sound comes back on, so the child hears that it did (scene's choice).
    engine::AudioClip soundOn;

    void awake() override;
    void onMouseDown() override { ToggleSound(); }
    void SetSound();
    void ToggleSound();
    void StartSound();

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "HOGToggleSound"; }

  private:
    void findSoundObject();
};

// Music that keeps playing across scene loads: the first one marks itself to survive, and one
// loaded while it lives removes itself.
class HOGGlobalMusic : public engine::Component {
  public:
    std::string musicTag = "Music";
    float instanceTime = 0;

    void awake() override;
    void start() override;
    std::string typeName() const override { return "HOGGlobalMusic"; }
};

// Hides the start panel when the controller's object receives "StartTimer" (put it there).
class HOGStartPanel : public engine::Component {
  public:
    HOGStartPanel();
    engine::SceneObject* panel = nullptr;
    void hide();
    std::string typeName() const override { return "HOGStartPanel"; }
};

// Follows the screen when it changes shape (a resize, a rotation, split screen), in the layout
// pass: it fits the table to the new shape (HOGAspectRatios) and, with a round on the board,
// tells roundOwner to lay it again inside the new edges. Should the laid-out width still not
// fit (a shape without an entry), it zooms the camera out just enough (the view's top edge
// stays, so the bar stays at the top) and stretches the background over the view. Put it on a
// canvas object.
class HOGScreenFit : public engine::LayoutGroup {
  public:
    engine::Camera* camera = nullptr;
    HOGAspectRatios* aspectRatios = nullptr;
    engine::SceneObject* background = nullptr;
    // The background sprite's size in world units before its scale.
    engine::Vec2 backgroundSize{1, 1};
    // The parent of a round's objects (the controller's edgeTop): empty between rounds.
    engine::SceneObject* board = nullptr;
    // Told "LayRoundAgain" when the shape changes with a round on the board.
    engine::SceneObject* roundOwner = nullptr;
    // What must stay in view across: the play area's side edges grown by `pad` (room for the
    // objects on them), and at least `minHalfWidth` either side of the camera (the top bar).
    engine::SceneObject* edgeLeft = nullptr;
    engine::SceneObject* edgeRight = nullptr;
    float pad = 0.9f;
    float minHalfWidth = 0;

    void setLayout() override;
    std::string typeName() const override { return "HOGScreenFit"; }

  private:
    void capture();
    bool boardEmpty() const;

    bool captured_ = false;
    float fittedAspect_ = 0;
    float baseSize_ = 5;
    engine::Vec3 basePosition_{};
    engine::Vec3 baseBackgroundScale_{1, 1, 1};
};

}  // namespace HiddenObjectGame

namespace HiddneObjectGame {

// Sets the world text of the child "Text" of textObjects[textIndex], and of "Text/Shadow".
class HOGTextObjects : public engine::Component {
  public:
    std::vector<engine::SceneObject*> textObjects;
    void ChangeText(int textIndex, const std::string& changeValue);
    std::string typeName() const override { return "HOGTextObjects"; }
};

}  // namespace HiddneObjectGame
