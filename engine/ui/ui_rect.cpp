// UI rectangles: placement relative to the parent rectangle and the transform's derived position.
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/world_frame.h"
#include "engine/ui/canvas.h"

namespace engine {

void UiRect::onAttached() {
    object().rect_ = this;
    // A new rectangle starts at anchored (0, 0) whatever the transform held; a copy keeps the
    // pair it was copied with, so the copy's transform (copied too) agrees with it.
    if (fresh_) writtenLocal_ = transform().localPosition.xy();
    fresh_ = false;
}

void UiRect::onDetached() {
    if (object().rect_ == this) object().rect_ = nullptr;
}

RectPlacement UiRect::placement() const {
    return {anchorMin, anchorMax, pivot, anchoredPosition_, sizeDelta};
}

UiRect* UiRect::parentRect() const {
    SceneObject* p = object().parent();
    return p ? p->rect() : nullptr;
}

Canvas* UiRect::canvas() const {
    return object().getComponentInParent<Canvas>();
}

Rect UiRect::parentLocalRect() const {
    if (UiRect* p = parentRect()) return p->rect();
    return {};
}

void UiRect::adoptTransformPosition() const {
    const Vec2 local = transform().localPosition.xy();
    if (local == writtenLocal_) return;
    anchoredPosition_ = layout::anchoredFromLocal(parentLocalRect(), placement(), local);
    writtenLocal_ = local;
}

void UiRect::applyPosition() const {
    applyPositionIn(parentLocalRect());
}

namespace {
// Bit for bit, so a skipped pass can never differ from a computed one (not even in the sign of
// a zero); the structs hold floats only.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(sizeof(T) % sizeof(float) == 0);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void UiRect::applyPositionIn(const Rect& parentLocal) const {
    Transform& t = transform();
    const Vec2 now = t.localPosition.xy();
    const RectPlacement p = placement();
    if (placedValid_ && sameBits(now, placed_.local) && sameBits(writtenLocal_, placed_.local) &&
        sameBits(parentLocal, placed_.parent) && sameBits(p, placed_.placement))
        return;
    if (now != writtenLocal_) {  // code moved the transform: adopt that position
        anchoredPosition_ = layout::anchoredFromLocal(parentLocal, p, now);
    }
    const RectPlacement used = placement();
    const Vec2 local = layout::pivotInParent(parentLocal, used);
    t.localPosition.x = local.x;
    t.localPosition.y = local.y;
    writtenLocal_ = local;
    placed_ = {parentLocal, used, local};
    placedValid_ = true;
}

void UiRect::syncChain() const {
    if (UiRect* p = parentRect()) p->syncChain();
    applyPosition();
}

Vec2 UiRect::anchoredPosition() const {
    adoptTransformPosition();
    return anchoredPosition_;
}

void UiRect::setAnchoredPosition(Vec2 p) {
    setAnchoredPositionIn(p, parentLocalRect());
}

void UiRect::setAnchoredPositionIn(Vec2 p, const Rect& parentLocal) {
    anchoredPosition_ = p;
    writtenLocal_ = transform().localPosition.xy();  // nothing to adopt any more
    applyPositionIn(parentLocal);
}

void UiRect::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

Vec2 UiRect::offsetMin() const {
    adoptTransformPosition();
    return layout::offsetMin(placement());
}

Vec2 UiRect::offsetMax() const {
    adoptTransformPosition();
    return layout::offsetMax(placement());
}

void UiRect::setOffsetMin(Vec2 v) {
    RectPlacement p = placement();
    p.anchoredPosition = anchoredPosition();
    layout::setOffsetMin(p, v);
    sizeDelta = p.sizeDelta;
    setAnchoredPosition(p.anchoredPosition);
}

void UiRect::setOffsetMax(Vec2 v) {
    RectPlacement p = placement();
    p.anchoredPosition = anchoredPosition();
    layout::setOffsetMax(p, v);
    sizeDelta = p.sizeDelta;
    setAnchoredPosition(p.anchoredPosition);
}

Vec2 UiRect::size() const {
    const UiRect* p = parentRect();
    const Vec2 parentSize = p ? p->size() : Vec2{};
    return layout::rectSize(parentSize, anchorMin, anchorMax, sizeDelta);
}

void UiRect::setSize(Vec2 s) {
    sizeDelta += s - size();
}

Rect UiRect::rect() const {
    return layout::localRect(size(), pivot);
}

std::array<Vec2, 4> UiRect::worldCorners() const {
    syncChain();
    const Rect r = rect();
    const WorldFrame f = worldFrame(transform());
    return {f.apply(Vec2{r.x, r.y}), f.apply(Vec2{r.x + r.width, r.y}),
            f.apply(Vec2{r.x + r.width, r.y + r.height}), f.apply(Vec2{r.x, r.y + r.height})};
}

Vec2 UiRect::worldCenter() const {
    syncChain();
    return worldFrame(transform()).apply(rect().center());
}

namespace {
std::optional<Vec2> projectToLocal(const Transform& t, Vec2 screen) {
    const WorldFrame f = worldFrame(t);
    // Points of the rectangle's plane (z = 0) land on screen at linear * (x, y) + origin;
    // invert the 2 x 2 part.
    const float a = f.linear.m[0][0], b = f.linear.m[0][1];
    const float c = f.linear.m[1][0], d = f.linear.m[1][1];
    const float det = a * d - b * c;
    // Compared with the unprojected area scale: what is left is the cosine of the tilt.
    const Vec3 cx{a, c, f.linear.m[2][0]}, cy{b, d, f.linear.m[2][1]};
    const Vec3 n{cx.y * cy.z - cx.z * cy.y, cx.z * cy.x - cx.x * cy.z, cx.x * cy.y - cx.y * cy.x};
    if (std::fabs(det) <= 1e-4f * n.length()) return std::nullopt;
    const float x = screen.x - f.origin.x, y = screen.y - f.origin.y;
    return Vec2{(d * x - b * y) / det, (a * y - c * x) / det};
}
}  // namespace

std::optional<Vec2> UiRect::screenToLocal(Vec2 screen) const {
    syncChain();
    return projectToLocal(transform(), screen);
}

bool UiRect::containsScreenPoint(Vec2 screen) const {
    syncChain();
    return containsScreenPointLaidOut(screen);
}

bool UiRect::containsScreenPointLaidOut(Vec2 screen) const {
    const std::optional<Vec2> local = projectToLocal(transform(), screen);
    return local && rect().contains(*local);
}

void UiRect::describeFields(Description& out) const {
    out.add("anchoredPosition", anchoredPosition());
    out.add("size", size());
    // Where it is on the screen, in pixels (x, y of the lower-left corner, width, height), so a
    // script can press inside it; the box around the corners when it is rotated.
    const auto c = worldCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out.add("screenRect", std::vector<double>{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

}  // namespace engine
