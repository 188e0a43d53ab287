// Rotation matrices from and to Euler angles.
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

// The rightmost factor, rz, acts on a vector first. toEuler() reads its angles from cells of this
// exact product, so the two must change together.
Mat3 Mat3::rotation(Vec3 e) {
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    Mat3 rx, ry, rz;
    rx.m[1][1] = cx;
    rx.m[1][2] = -sx;
    rx.m[2][1] = sx;
    rx.m[2][2] = cx;
    ry.m[0][0] = cy;
    ry.m[0][2] = sy;
    ry.m[2][0] = -sy;
    ry.m[2][2] = cy;
    rz.m[0][0] = cz;
    rz.m[0][1] = -sz;
    rz.m[1][0] = sz;
    rz.m[1][1] = cz;
    return ry * rx * rz;
}

static float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.0002 lands just under 360 after the shift; it becomes 0
    // instead.
    if (d >= 359.9995f) d = 0;
    return d;
}

Vec3 Mat3::toEuler() const {
    // R = Ry * Rx * Rz, so m[1][2] = -sin(x).
    const float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // The four cells read here all carry cos(x) as a factor, which nears 0 at 90 degrees either
    // way and leaves their ratios meaningless.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // Gimbal lock: fold the z rotation into y.
        y = std::atan2(-m[2][0], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

float alignmentX(Alignment a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}

// The quotient is the row: LowerLeft is 6, 6 / 3 = 2, giving 1.
float alignmentFromTop(Alignment a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine
