// Property tweens: one property of a scene object from a start to an end value over milliseconds.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Graphic;
class SceneObject;
class TransparencyGroup;
class UiRect;
class WorldGraphic;
}  // namespace engine

// The wall clock tweens run on: milliseconds since 1970-01-01 00:00 UTC, read from the world's
// injected clock, so tests advance it with their frames.
class Utilities {
  public:
    static double SystemTimeInMilliseconds();
};

enum class TweenType {
    PositionX = 0,
    PositionY = 1,
    PositionZ = 2,
    ScaleX = 3,
    ScaleY = 4,
    ScaleZ = 5,
    RotateX = 6,
    RotateY = 7,
    RotateZ = 8,
    Rotation = 9,
    RotationPoint = 10,
    ColourGraphic = 11,
    ColourMaterial = 12,
    PivotX = 13,
    PivotY = 14,
    RectTransformWidth = 15,
    RectTransformHeight = 16,
    CanvaGroup = 17,
};

enum class TweenStyle { Linear = 0, EaseIn = 1, EaseOut = 2 };

enum class LoopType { None = 0, Reset = 1, Reverse = 2 };

using OnTweenFinished = std::function<void(engine::SceneObject*)>;
// Maps the run's progress (0 to 1) to the eased fraction; replaces the style when set.
using TweenCurve = std::function<float(float)>;

// Animates one property of its object. It does nothing until its first frame, when its run
// starts on the wall clock; each later frame applies the eased value, and at the end of a run
// it lands on the end value (None, then removes itself), starts over (Reset) or turns back
// (Reverse), calling finishCallback after every run. An object carries at most one live tween
// per type; the factories reuse it, keeping its schedule.
class Tween : public engine::Component {
  public:
    TweenType tweenType = TweenType::PositionX;
    TweenStyle tweenStyle = TweenStyle::Linear;
    float duration = 0;    // milliseconds
    double startTime = 0;  // milliseconds on the wall clock
    double endTime = 0;
    LoopType loopType = LoopType::None;
    bool useRectTransform = false;
    OnTweenFinished finishCallback;
    bool isDestroyed = false;
    TweenCurve animationCurve;
    float fromValue = 0, toValue = 0;
    bool useLocal = false;
    engine::Vec3 point{};
    // The moving pivot; once it is destroyed the turn goes on about where it last was.
    engine::Ref<engine::SceneObject> pointT;
    engine::Vec3 axis{0, 0, 1};
    float angleSoFar = 0;
    engine::Vec3 fromPoint{}, toPoint{};
    engine::Color fromColour, toColour;

    engine::Vec3 Point() const { return point; }
    void Point(engine::Vec3 p) { point = p; }

    // The first live tween of `type` on the object, or nullptr.
    static Tween* GetTween(engine::SceneObject* obj, TweenType type);

    // Factories: after the target, the style, the start value, the end value, the duration in
    // milliseconds and, where there is one, the loop.
    static Tween* PositionX(engine::SceneObject* obj, TweenStyle style, float from, float to,
                            float durationMs, LoopType loop = LoopType::None,
                            bool transformLocal = false);
    static Tween* PositionY(engine::SceneObject* obj, TweenStyle style, float from, float to,
                            float durationMs, LoopType loop = LoopType::None,
                            bool transformLocal = false);
    static Tween* PositionZ(engine::SceneObject* obj, TweenStyle style, float from, float to,
                            float durationMs, LoopType loop = LoopType::None,
                            bool transformLocal = false);
    static Tween* ScaleX(engine::SceneObject* obj, TweenStyle style, float from, float to,
                         float durationMs, LoopType loop = LoopType::None);
    static Tween* ScaleY(engine::SceneObject* obj, TweenStyle style, float from, float to,
                         float durationMs, LoopType loop = LoopType::None);
    static Tween* ScaleZ(engine::SceneObject* obj, TweenStyle style, float from, float to,
                         float durationMs, LoopType loop = LoopType::None);
    static Tween* RotateX(engine::SceneObject* obj, TweenStyle style, float from, float to,
                          float durationMs, LoopType loop = LoopType::None);
    static Tween* RotateY(engine::SceneObject* obj, TweenStyle style, float from, float to,
                          float durationMs, LoopType loop = LoopType::None);
    static Tween* RotateZ(engine::SceneObject* obj, TweenStyle style, float from, float to,
                          float durationMs, LoopType loop = LoopType::None);
    // A turn of `angle` degrees about `axis` through a fixed point or a moving point object.
    static Tween* RotateAround(engine::SceneObject* obj, engine::Vec3 point, engine::Vec3 axis,
                               float angle, TweenStyle style, float durationMs,
                               LoopType loop = LoopType::None);
    static Tween* RotateAround(engine::SceneObject* obj, engine::SceneObject* pointObject,
                               engine::Vec3 axis, float angle, TweenStyle style, float durationMs,
                               LoopType loop = LoopType::None);
    // The colour of a UI graphic (image or text), or of a world sprite's material.
    static Tween* Colour(engine::Graphic* graphic, TweenStyle style, engine::Color from,
                         engine::Color to, float durationMs, LoopType loop = LoopType::None);
    static Tween* Colour(engine::WorldGraphic* renderer, TweenStyle style, engine::Color from,
                         engine::Color to, float durationMs, LoopType loop = LoopType::None);
    static Tween* PivotX(engine::UiRect* rect, TweenStyle style, float from, float to,
                         float durationMs);
    static Tween* PivotY(engine::UiRect* rect, TweenStyle style, float from, float to,
                         float durationMs);
    static Tween* RectTransformWidth(engine::UiRect* rect, TweenStyle style, float from, float to,
                                     float durationMs);
    static Tween* RectTransformHeight(engine::UiRect* rect, TweenStyle style, float from, float to,
                                      float durationMs);
    static Tween* CanvasGroupAlpha(engine::TransparencyGroup* group, TweenStyle style, float from,
                                   float to, float durationMs);

    // What every factory goes through: reuses the object's live tween of the type (keeping
    // its startTime, endTime, finishCallback and useRectTransform) or adds a new one.
    static Tween* CreateTween(engine::SceneObject* obj, TweenType type, TweenStyle style,
                              float from, float to, float durationMs, LoopType loop,
                              bool transformLocal = false);
    static Tween* CreateTween(engine::SceneObject* obj, TweenType type, TweenStyle style,
                              engine::Color from, engine::Color to, float durationMs,
                              LoopType loop);
    static Tween* CreateRotationTween(engine::SceneObject* obj, engine::Vec3 point,
                                      engine::SceneObject* pointObject, engine::Vec3 axis,
                                      float angle, TweenStyle style, float durationMs,
                                      LoopType loop);

    // On a Rotation tween: moves its point from `from` to `to` with a RotationPoint tween of
    // the same object, which it returns. On any other tween: a warning, and nullptr.
    Tween* TweenRotationPoint(TweenStyle style, engine::Vec3 from, engine::Vec3 to,
                              float durationMs, LoopType loop = LoopType::None);

    void SetFinishCallback(OnTweenFinished cb) { finishCallback = std::move(cb); }
    void SetUseRectTransform(bool on) { useRectTransform = on; }
    void SetAnimationCurve(TweenCurve curve) { animationCurve = std::move(curve); }

    // Removal leaves the property where it is and calls nothing.
    static void RemoveTween(engine::SceneObject* obj, TweenType type);
    static void RemoveAllTweens(engine::SceneObject* obj);
    void DestroyTween();

    void start() override;
    void update() override;
    std::string describe() const override;
    std::string typeName() const override { return "Tween"; }

  private:
    float eased(double now) const;
    void applyAt(float e);
    void applyRotation(float angle);
    void finishRun(double now);
};

const char* toString(TweenType type);
