// Tween runs on the wall clock: easing, the per-frame step, loops, reuse and removal.
#include "ui/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/transparency_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/world2d/world_graphics.h"

using engine::Color;
using engine::Mat3;
using engine::SceneObject;
using engine::Vec3;

// Start and end times of a tween come from the world's sceneMilliseconds(), not from this clock,
// so compare values only with others from the same source.
double Utilities::SystemTimeInMilliseconds() {
    return engine::Time::wallMilliseconds();
}

// The names are looked up by the enum's numeric value, so their order has to follow the order of
// TweenType, and the bound of 18 has to grow along with the table.
const char* toString(TweenType type) {
    static const char* const names[] = {"PositionX",
                                        "PositionY",
                                        "PositionZ",
                                        "ScaleX",
                                        "ScaleY",
                                        "ScaleZ",
                                        "RotateX",
                                        "RotateY",
                                        "RotateZ",
                                        "Rotation",
                                        "RotationPoint",
                                        "ColourGraphic",
                                        "ColourMaterial",
                                        "PivotX",
                                        "PivotY",
                                        "RectTransformWidth",
                                        "RectTransformHeight",
                                        "CanvaGroup"};
    // A value outside 0 to 17 gives "?" instead of reading past the table.
    const int i = static_cast<int>(type);
    return i >= 0 && i < 18 ? names[i] : "?";
}

namespace {

bool isPosition(TweenType t) {
    return t == TweenType::PositionX || t == TweenType::PositionY || t == TweenType::PositionZ;
}

bool isColour(TweenType t) {
    return t == TweenType::ColourGraphic || t == TweenType::ColourMaterial;
}

// Alpha is blended like the other channels, so a colour tween can fade as well as tint. Nothing is
// clamped here; the tween passes a t already held within 0 to 1.
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Rotation by `degrees` about the unit axis `k` (right-handed: about +z it turns x towards y,
// counter-clockwise on the y-up screen).
Mat3 axisAngle(Vec3 k, float degrees) {
    // Rodrigues' rotation formula, written out per element. With k = (0, 0, 1) and 90 degrees, c
    // is 0 and s is 1, so m[0][1] is -1 and m[1][0] is 1, which takes (1, 0, 0) to (0, 1, 0). An
    // axis that isn't of unit length would distort the object as well as turn it.
    const float a = degrees * engine::kDegToRad;
    const float c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat3 r;
    r.m[0][0] = c + k.x * k.x * t;
    r.m[0][1] = k.x * k.y * t - k.z * s;
    r.m[0][2] = k.x * k.z * t + k.y * s;
    r.m[1][0] = k.y * k.x * t + k.z * s;
    r.m[1][1] = c + k.y * k.y * t;
    r.m[1][2] = k.y * k.z * t - k.x * s;
    r.m[2][0] = k.z * k.x * t - k.y * s;
    r.m[2][1] = k.z * k.y * t + k.x * s;
    r.m[2][2] = c + k.z * k.z * t;
    return r;
}

// Carries the object along a circle about the pivot and turns its orientation by the same amount,
// so it keeps the same side towards the pivot.
void rotateAround(engine::Transform& t, Vec3 pivot, Vec3 axis, float degrees) {
    const float len = axis.length();
    // The negated test also catches a NaN length, and a zero axis has no direction to divide out.
    // A step of 0 degrees leaves the transform untouched, which spares it a trip through Euler
    // angles.
    if (!(len > 0) || degrees == 0) return;
    const Mat3 r = axisAngle(axis / len, degrees);
    t.setPosition(pivot + r * (t.position() - pivot));
    // The new turn is multiplied on the left, so it is applied about the world axis after the
    // rotation the object already has.
    t.setEulerAngles((r * t.worldRotation()).toEuler());
}

}  // namespace

// --- Lookup, factories, removal ---------------------------------------------------------------

Tween* Tween::GetTween(SceneObject* obj, TweenType type) {
    if (!obj) return nullptr;
    // A removed tween stays on the object until the end of the frame; it is skipped, so the
    // object never carries two live tweens of one type.
    for (Tween* t : obj->getComponents<Tween>())
        if (t->tweenType == type && !t->isDestroyed) return t;
    return nullptr;
}

// All the factories end up here. A live tween of the same type on the object is reused, so a
// second call redirects it instead of adding a rival that writes the same property. Only the
// fields below are overwritten on reuse: startTime, endTime and finishCallback keep what they
// held. Returns null when there is no object.
Tween* Tween::CreateTween(SceneObject* obj, TweenType type, TweenStyle style, float from, float to,
                          float durationMs, LoopType loop, bool transformLocal) {
    if (!obj) return nullptr;
    Tween* t = GetTween(obj, type);
    if (!t) t = obj->addComponent<Tween>();
    t->tweenType = type;
    t->tweenStyle = style;
    t->fromValue = from;
    t->toValue = to;
    t->duration = durationMs;
    // Only the position cases of applyAt() read useLocal, so the other types leave it alone.
    if (isPosition(type)) t->useLocal = transformLocal;
    t->loopType = loop;
    return t;
}

Tween* Tween::CreateTween(SceneObject* obj, TweenType type, TweenStyle style, Color from, Color to,
                          float durationMs, LoopType loop) {
    // Colour tweens blend by the eased fraction itself, so the numeric range is just a 0 to 1
    // placeholder, and the two colours carry the real ends.
    Tween* t = CreateTween(obj, type, style, 0.0f, 1.0f, durationMs, loop);
    if (!t) return nullptr;
    t->fromColour = from;
    t->toColour = to;
    return t;
}

// The tween runs from 0 to `angle` as a relative turn, starting from whatever pose the object has,
// not towards an absolute orientation.
Tween* Tween::CreateRotationTween(SceneObject* obj, Vec3 p, SceneObject* pointObject, Vec3 ax,
                                  float angle, TweenStyle style, float durationMs, LoopType loop) {
    Tween* t = CreateTween(obj, TweenType::Rotation, style, 0.0f, angle, durationMs, loop);
    if (!t) return nullptr;
    t->point = p;
    t->pointT = pointObject;
    t->axis = ax;
    // The turn already applied counts from zero again; otherwise a reused tween would first undo
    // the previous run's angle.
    t->angleSoFar = 0;
    return t;
}

Tween* Tween::PositionX(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                        LoopType loop, bool transformLocal) {
    return CreateTween(obj, TweenType::PositionX, style, from, to, durationMs, loop,
                       transformLocal);
}
Tween* Tween::PositionY(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                        LoopType loop, bool transformLocal) {
    return CreateTween(obj, TweenType::PositionY, style, from, to, durationMs, loop,
                       transformLocal);
}
Tween* Tween::PositionZ(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                        LoopType loop, bool transformLocal) {
    return CreateTween(obj, TweenType::PositionZ, style, from, to, durationMs, loop,
                       transformLocal);
}
Tween* Tween::ScaleX(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                     LoopType loop) {
    return CreateTween(obj, TweenType::ScaleX, style, from, to, durationMs, loop);
}
Tween* Tween::ScaleY(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                     LoopType loop) {
    return CreateTween(obj, TweenType::ScaleY, style, from, to, durationMs, loop);
}
Tween* Tween::ScaleZ(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                     LoopType loop) {
    return CreateTween(obj, TweenType::ScaleZ, style, from, to, durationMs, loop);
}
Tween* Tween::RotateX(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                      LoopType loop) {
    return CreateTween(obj, TweenType::RotateX, style, from, to, durationMs, loop);
}
Tween* Tween::RotateY(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                      LoopType loop) {
    return CreateTween(obj, TweenType::RotateY, style, from, to, durationMs, loop);
}
Tween* Tween::RotateZ(SceneObject* obj, TweenStyle style, float from, float to, float durationMs,
                      LoopType loop) {
    return CreateTween(obj, TweenType::RotateZ, style, from, to, durationMs, loop);
}

Tween* Tween::RotateAround(SceneObject* obj, Vec3 p, Vec3 ax, float angle, TweenStyle style,
                           float durationMs, LoopType loop) {
    return CreateRotationTween(obj, p, nullptr, ax, angle, style, durationMs, loop);
}

Tween* Tween::RotateAround(SceneObject* obj, SceneObject* pointObject, Vec3 ax, float angle,
                           TweenStyle style, float durationMs, LoopType loop) {
    // This is the starting centre. While pointT still resolves, applyRotation() reads its position
    // again at each step, so the object can circle a moving centre. With no point object the
    // centre is the world origin.
    const Vec3 p = pointObject ? pointObject->transform().position() : Vec3{};
    return CreateRotationTween(obj, p, pointObject, ax, angle, style, durationMs, loop);
}

Tween* Tween::Colour(engine::Graphic* graphic, TweenStyle style, Color from, Color to,
                     float durationMs, LoopType loop) {
    if (!graphic) return nullptr;
    return CreateTween(&graphic->object(), TweenType::ColourGraphic, style, from, to, durationMs,
                       loop);
}

Tween* Tween::Colour(engine::WorldGraphic* renderer, TweenStyle style, Color from, Color to,
                     float durationMs, LoopType loop) {
    if (!renderer) return nullptr;
    return CreateTween(&renderer->object(), TweenType::ColourMaterial, style, from, to, durationMs,
                       loop);
}

Tween* Tween::PivotX(engine::UiRect* rect, TweenStyle style, float from, float to,
                     float durationMs) {
    return rect ? CreateTween(&rect->object(), TweenType::PivotX, style, from, to, durationMs,
                              LoopType::None)
                : nullptr;
}
Tween* Tween::PivotY(engine::UiRect* rect, TweenStyle style, float from, float to,
                     float durationMs) {
    return rect ? CreateTween(&rect->object(), TweenType::PivotY, style, from, to, durationMs,
                              LoopType::None)
                : nullptr;
}
Tween* Tween::RectTransformWidth(engine::UiRect* rect, TweenStyle style, float from, float to,
                                 float durationMs) {
    return rect ? CreateTween(&rect->object(), TweenType::RectTransformWidth, style, from, to,
                              durationMs, LoopType::None)
                : nullptr;
}
Tween* Tween::RectTransformHeight(engine::UiRect* rect, TweenStyle style, float from, float to,
                                  float durationMs) {
    return rect ? CreateTween(&rect->object(), TweenType::RectTransformHeight, style, from, to,
                              durationMs, LoopType::None)
                : nullptr;
}
Tween* Tween::CanvasGroupAlpha(engine::TransparencyGroup* group, TweenStyle style, float from,
                               float to, float durationMs) {
    return group ? CreateTween(&group->object(), TweenType::CanvaGroup, style, from, to, durationMs,
                               LoopType::None)
                 : nullptr;
}

// Called on a running Rotation tween to slide its centre from one point to another. It adds a
// second tween on the same object, which writes the first one's `point`. That has an effect only
// when the rotation has no point object, since applyRotation() would overwrite the point with that
// object's position.
Tween* Tween::TweenRotationPoint(TweenStyle style, Vec3 from, Vec3 to, float durationMs,
                                 LoopType loop) {
    if (tweenType != TweenType::Rotation) {
        engine::Log::warning(
            "Cannot set a TweenType.RotationPoint on a Tween that is not a TweenType.Rotation.");
        return nullptr;
    }
    Tween* t =
        CreateTween(&object(), TweenType::RotationPoint, style, 0.0f, 1.0f, durationMs, loop);
    t->fromPoint = from;
    t->toPoint = to;
    return t;
}

// Removal stops the tween where it is: the property keeps its last value and the finish callback
// isn't called.
void Tween::RemoveTween(SceneObject* obj, TweenType type) {
    if (Tween* t = GetTween(obj, type)) t->DestroyTween();
}

void Tween::RemoveAllTweens(SceneObject* obj) {
    if (!obj) return;
    // The list can include tweens already removed this frame; DestroyTween() returns early for
    // those.
    for (Tween* t : obj->getComponents<Tween>()) t->DestroyTween();
}

void Tween::DestroyTween() {
    if (isDestroyed) return;
    // The flag takes effect at once, while the component itself lingers until the end of the
    // frame. GetTween() and update() check it to treat the tween as gone in the meantime.
    isDestroyed = true;
    world().destroy(this);
}

// --- Running -----------------------------------------------------------------------------------

float Tween::eased(double now) const {
    // A zero-length run (a reused tween given no time) is already at its end.
    if (!(duration > 0)) return 1;
    // The subtraction is done in double and only the ratio is narrowed, since large millisecond
    // counts would lose precision in a float. The ratio can pass 1 when a reused tween gets a
    // shorter duration; the clamp below handles that.
    const float t = static_cast<float>((now - startTime) / duration);
    float e;
    // A custom curve takes precedence over the style.
    if (animationCurve) {
        e = animationCurve(t);
    } else if (tweenStyle == TweenStyle::EaseIn) {
        // Slow start: halfway through the time, 0.5 gives 0.125.
        e = t * t * t;
    } else if (tweenStyle == TweenStyle::EaseOut) {
        // The mirror image of EaseIn: halfway through the time, 0.5 gives 0.875.
        const float u = 1 - t;
        e = 1 - u * u * u;
    } else {
        e = t;
    }
    // NaN needs its own test because std::clamp would let it through. The clamp also means a
    // custom curve can't overshoot: a returned 1.2 is applied as 1.
    return std::isnan(e) ? 0.0f : std::clamp(e, 0.0f, 1.0f);
}

// Applies only the difference from the last step, so movement from elsewhere between steps is
// kept. The difference is taken as old minus new, so a growing angle turns clockwise about +z:
// going from 30 to 45 rotates by -15 degrees. If the point object is gone, the last known centre
// stays in use.
void Tween::applyRotation(float angle) {
    if (engine::SceneObject* p = pointT.get()) point = p->transform().position();
    rotateAround(transform(), point, axis, angleSoFar - angle);
    angleSoFar = angle;
}

// Writes the value for eased fraction `e` to the one property this type drives. If the component
// or rectangle a type needs is missing, nothing is written, but the tween still runs out its time.
void Tween::applyAt(float e) {
    SceneObject& o = object();
    engine::Transform& t = transform();
    const float v = fromValue + (toValue - fromValue) * e;
    switch (tweenType) {
        case TweenType::PositionX:
        case TweenType::PositionY: {
            const bool x = tweenType == TweenType::PositionX;
            // useLocal wins over useRectTransform, and an object without a rectangle falls back to
            // its world position.
            if (useLocal) {
                (x ? t.localPosition.x : t.localPosition.y) = v;
            } else if (engine::UiRect* r = useRectTransform ? o.rect() : nullptr) {
                if (x)
                    r->setAnchoredX(v);
                else
                    r->setAnchoredY(v);
            } else {
                // Reading the position back and changing one axis lets PositionX and PositionY
                // tweens run on the same object together.
                Vec3 p = t.position();
                (x ? p.x : p.y) = v;
                t.setPosition(p);
            }
            break;
        }
        case TweenType::PositionZ:
            if (useLocal) {
                t.localPosition.z = v;
            } else {
                Vec3 p = t.position();
                p.z = v;
                t.setPosition(p);
            }
            break;
        case TweenType::ScaleX:
            t.localScale.x = v;
            break;
        case TweenType::ScaleY:
            t.localScale.y = v;
            break;
        case TweenType::ScaleZ:
            t.localScale.z = v;
            break;
        case TweenType::RotateX:
        case TweenType::RotateY:
        case TweenType::RotateZ: {
            Vec3 angles = t.eulerAngles();
            (tweenType == TweenType::RotateX   ? angles.x
             : tweenType == TweenType::RotateY ? angles.y
                                               : angles.z) = v;
            t.setEulerAngles(angles);
            break;
        }
        case TweenType::Rotation:
            applyRotation(v);
            break;
        case TweenType::RotationPoint:
            // This tween only feeds the Rotation tween's centre, so it removes itself once that
            // one is gone.
            if (Tween* rot = GetTween(&o, TweenType::Rotation))
                rot->point = lerp(fromPoint, toPoint, e);
            else
                DestroyTween();
            break;
        case TweenType::ColourGraphic:
            if (engine::Graphic* g = o.getComponent<engine::Graphic>())
                g->setColor(lerp(fromColour, toColour, e));
            break;
        case TweenType::ColourMaterial:
            if (engine::WorldGraphic* g = o.getComponent<engine::WorldGraphic>())
                g->setColor(lerp(fromColour, toColour, e));
            break;
        case TweenType::PivotX:
        case TweenType::PivotY:
            if (engine::UiRect* r = o.rect())
                (tweenType == TweenType::PivotX ? r->pivot.x : r->pivot.y) = v;
            break;
        case TweenType::RectTransformWidth:
        case TweenType::RectTransformHeight:
            if (engine::UiRect* r = o.rect()) {
                // The other dimension is read back and kept, so width and height can be tweened
                // independently.
                engine::Vec2 s = r->size();
                (tweenType == TweenType::RectTransformWidth ? s.x : s.y) = v;
                r->setSize(s);
            }
            break;
        case TweenType::CanvaGroup:
            if (engine::TransparencyGroup* g = o.getComponent<engine::TransparencyGroup>())
                g->alpha = v;
            break;
    }
}

// Closes one run, and for loops sets up the next before the callback is called.
void Tween::finishRun(double now) {
    switch (loopType) {
        case LoopType::None:
            // The run lands exactly on its end value, whatever the frame timing.
            applyAt(1);
            DestroyTween();
            break;
        case LoopType::Reset:
            // The next run is timed from `now`, not from the old endTime, so lateness isn't
            // carried over: a 1000 ms run noticed at 1016 is followed by one ending at 2016.
            startTime = now;
            endTime = now + duration;
            // Jumps straight back to the start value; a Rotation tween turns back by its whole
            // accumulated angle here.
            applyAt(0);
            break;
        case LoopType::Reverse:
            startTime = now;
            endTime = now + duration;
            // The end value is applied before the ends are swapped. A 0 to 10 run lands on 10 and
            // then becomes 10 to 0, so the return leg begins where this one stopped.
            applyAt(1);
            // Every type turns back, the pivot, size and alpha ones included, so a Reverse loop
            // always means there and back.
            if (isColour(tweenType))
                std::swap(fromColour, toColour);
            else if (tweenType == TweenType::RotationPoint)
                std::swap(fromPoint, toPoint);
            else
                std::swap(fromValue, toValue);
            break;
    }
    // Called after every completed run, so a Reverse loop reports each leg separately. A
    // non-looping tween is already marked as removed by now, so a callback that creates the same
    // type on this object gets a new component. A looping one is found and reused, with its times
    // already restarted.
    if (finishCallback) {
        // A copy: the callback may replace this tween's callback or reuse the tween.
        const OnTweenFinished cb = finishCallback;
        cb(&object());
    }
}

void Tween::start() {
    const double now = world().sceneMilliseconds(object());
    startTime = now;
    // The end is fixed from the duration held at this moment; changing `duration` later alters the
    // easing ratio but not endTime.
    endTime = now + duration;
}

void Tween::update() {
    // A tween removed earlier in the frame may still be updated before it is deleted, and must not
    // write its property again.
    if (isDestroyed) return;
    const double now = world().sceneMilliseconds(object());
    // The end is judged by endTime, not by the eased value, so a curve that reaches 1 early
    // doesn't cut the run short. A run of zero length finishes on its first update.
    if (now >= endTime) {
        finishRun(now);
        return;
    }
    applyAt(eased(now));
}

// Colour and RotationPoint tweens show their 0->1 placeholder range here, not their real ends. A
// Reverse loop shows the ends of the current leg.
std::string Tween::describe() const {
    std::ostringstream out;
    out << toString(tweenType) << " " << fromValue << "->" << toValue << " " << duration << "ms"
        << (isDestroyed ? " removed" : "");
    return out.str();
}
