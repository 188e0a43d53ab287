// A transform's local-to-world mapping computed once, for transforming many points cheaply.
#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

struct WorldFrame {
    Mat3 linear;  // rotation and scale
    Vec3 origin;  // the transform's world position
    Vec3 apply(Vec3 local) const { return linear * local + origin; }
    Vec2 apply(Vec2 local) const { return apply(Vec3(local)).xy(); }
};

// The same mapping as Transform::transformPoint, walking the parents once (root first) instead
// of once per point, and skipping the trigonometry of unrotated levels.
WorldFrame worldFrame(const Transform& t);

}  // namespace engine
