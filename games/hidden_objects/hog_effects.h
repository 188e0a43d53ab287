// Hidden objects: the clock's colour cycling (reusable on any world text or sprite) and the shake
// that answers a wrong press.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace HiddenObjectGame {

// Steps through colorList every changeTime seconds, blending the object's world text and sprite
// towards the current colour; paused, it holds colour 0.
class HOGAnimateColors : public engine::Component {
  public:
    HOGAnimateColors();

    std::vector<engine::Color> colorList;
    int colorIndex = 0;
    float changeTime = 1;
    float changeTimeCount = 0;
    float changeSpeed = 1;
    bool isPaused = false;
    bool isLooping = true;

    void start() override { SetColor(); }
    void update() override;
    void SetColor();
    void Pause(bool pauseState) { isPaused = pauseState; }

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "HOGAnimateColors"; }
};

// Shakes shakeTarget (its own object unless set) around where it stood when the scene started,
// with an amplitude that decays every frame, on the message "StartShake".
class HOGShakeTarget : public engine::Component {
  public:
    HOGShakeTarget();

    engine::Vec3 strength{};
    float decay = 0.8f;
    float shakeTime = 1;
    engine::Ref<engine::SceneObject> shakeTarget;
    bool isShaking = false;

    void start() override;
    void update() override;
    void StartShake();

    engine::Vec3 origin() const { return originPos; }
    std::string typeName() const override { return "HOGShakeTarget"; }

  private:
    engine::SceneObject* thisTransform = nullptr;
    engine::Vec3 originPos{};
    engine::Vec3 strengthDefault{};
    float shakeTimeDefault = 1;
};

}  // namespace HiddenObjectGame
