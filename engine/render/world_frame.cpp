// A transform's local-to-world mapping computed once, for transforming many points cheaply.
#include "engine/render/world_frame.h"

namespace engine {

WorldFrame worldFrame(const Transform& t) {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) chain[n++] = p;
    WorldFrame f;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& x = *chain[i];
        f.origin = f.linear * x.localPosition + f.origin;
        Mat3 local = Mat3::scale(x.localScale);
        if (!(x.localEulerAngles == Vec3{})) local = Mat3::rotation(x.localEulerAngles) * local;
        f.linear = f.linear * local;
    }
    return f;
}

}  // namespace engine
