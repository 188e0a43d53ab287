// The UI's part of the frame: pointer routing from touches, the layout pass and canvas drawing.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/input/key_input.h"
#include "engine/input/touch_input.h"
#include "engine/render/display.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/transparency_group.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// The layout pass. It runs over every UI object each frame, so it walks components in place
// (no lists built) and hands each rectangle its parent's size instead of having every one
// compute the sizes of all its parents again.
//
// A parent's size handed down is only trusted while no layout group has run since it was taken:
// the pass itself changes positions only and a label only its own size, but a group's code may
// resize anything. After a group ran, the next rectangle asks its parent for its size afresh
// (and passes that on), which is what every rectangle did before.
class LayoutPass {
  public:
    explicit LayoutPass(TextMeasurer& m) : measurer_(m) {}

    // A rectangle's size (and its rectangle in its own space) as its children are laid out,
    // valid while `groupsRun` is unchanged.
    struct Parent {
        const UiRect* rect;
        Vec2 size;
        Rect local;
        unsigned long groupsRun;
    };

    void node(SceneObject& o, Parent* parent) {
        if (!o.activeInHierarchy()) return;
        Parent self{};
        Parent* down = nullptr;
        if (UiRect* r = o.rect()) {
            bool texts = false, groups = false;
            o.forEachComponent<Component>([&](Component& c) {
                if (&c == r) return;
                if (detail::componentAs<TextLabel>(&c))
                    texts = true;
                else if (detail::componentAs<LayoutGroup>(&c))
                    groups = true;
            });
            const UiRect* above = r->parentRect();
            Parent* known = parent && parent->rect == above ? parent : nullptr;
            Vec2 parentSize = current(above, known).size;
            // A label changes its own size only.
            if (texts)
                o.forEachComponent<TextLabel>([&](TextLabel& t) {
                    if (t.enabled()) t.fitToText(measurer_, parentSize);
                });
            if (groups) {
                o.forEachComponent<LayoutGroup>([&](LayoutGroup& g) {
                    if (!g.enabled()) return;
                    ++groupsRun_;
                    g.fitToContent();
                });
            }
            const Parent now = current(above, known);
            parentSize = now.size;
            const unsigned long before = groupsRun_;
            r->applyPositionIn(now.local);
            if (groups)
                o.forEachComponent<LayoutGroup>([&](LayoutGroup& g) {
                    if (!g.enabled()) return;
                    ++groupsRun_;
                    g.setLayout();
                });
            self.rect = r;
            self.size = groupsRun_ == before
                            ? layout::rectSize(parentSize, r->anchorMin, r->anchorMax, r->sizeDelta)
                            : r->size();
            if (o.childCount() > 0) self.local = layout::localRect(self.size, r->pivot);
            self.groupsRun = groupsRun_;
            down = &self;
        }
        for (size_t i = 0; i < o.childCount(); ++i) node(*o.child(i), down);
    }

  private:
    // `above` (a rectangle's parent, `known` when it is the one handed down) as it is now: as
    // handed down while that can be trusted, else asked afresh and handed on.
    Parent current(const UiRect* above, Parent* known) const {
        if (!above) return {};
        if (known && known->groupsRun == groupsRun_) return *known;
        const Vec2 size = above->size();
        const Parent now{above, size, layout::localRect(size, above->pivot), groupsRun_};
        if (known) *known = now;
        return now;
    }

    TextMeasurer& measurer_;
    unsigned long groupsRun_ = 0;
};

void deliver(SceneObject& target, const PointerEvent& e,
             void (Component::*hook)(const PointerEvent&)) {
    std::vector<Component*> handlers;
    for (const auto& c : target.components())
        if (c->isActiveAndEnabled() && c->handlesPointer()) handlers.push_back(c.get());
    for (Component* c : handlers) (c->*hook)(e);
}

SceneObject* handlerObject(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && c->handlesPointer()) return o;
    return nullptr;
}

// The tint of a pressed object: what its components ask for, together.
Color pressedTintOf(const SceneObject& o) {
    Color tint = Color::white();
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        const Color p = c->pressedLook();
        tint = {tint.r * p.r, tint.g * p.g, tint.b * p.b, tint.a * p.a};
    }
    return tint;
}

}  // namespace

std::vector<Canvas*> UiSystem::canvases(World& world) const {
    std::vector<Canvas*> out;
    for (const auto& r : world.roots()) {
        if (!r->activeInHierarchy()) continue;
        if (Canvas* c = r->getComponent<Canvas>(); c && c->enabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UiSystem::layoutNow(World& world) {
    const Display* d = Display::of(world);
    const Vec2 screen = d ? d->size() : Display::kDefaultSize;
    std::vector<SceneObject*> roots;
    for (const auto& r : world.roots()) roots.push_back(r.get());
    LayoutPass pass(Display::measurerOf(world));
    for (SceneObject* r : roots) {
        if (!r->activeInHierarchy()) continue;
        // A canvas always carries a rectangle; the pointer test spares world objects the
        // component search.
        if (r->rect())
            if (Canvas* c = r->getComponent<Canvas>(); c && c->enabled()) c->fitScreen(screen);
        pass.node(*r, nullptr);
    }
}

namespace {

// The last-drawn hit in the subtree: children from the last, then the object's own widgets
// from the last. `blocks` is false inside a group that lets the pointer through.
SceneObject* hitIn(SceneObject& o, Vec2 p, bool blocks) {
    if (!o.activeInHierarchy()) return nullptr;
    for (const auto& c : o.components())
        if (const auto* g = dynamic_cast<const TransparencyGroup*>(c.get());
            g && g->enabled() && !g->blocksInput)
            blocks = false;
    for (size_t i = o.childCount(); i-- > 0;)
        if (SceneObject* hit = hitIn(*o.child(i), p, blocks)) return hit;
    if (!blocks || !o.rect()) return nullptr;
    const auto& comps = o.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        const auto* g = dynamic_cast<const Graphic*>(it->get());
        if (g && g->enabled() && g->raycastTarget && o.rect()->containsScreenPointLaidOut(p))
            return &o;
    }
    return nullptr;
}

}  // namespace

SceneObject* UiSystem::raycast(World& world, Vec2 screen) const {
    const std::vector<Canvas*> list = canvases(world);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (SceneObject* hit = hitIn((*it)->object(), screen, true)) return hit;
    return nullptr;
}

SceneObject* UiSystem::pressTargetAt(World& world, Vec2 screen) const {
    return handlerObject(raycast(world, screen));
}

SceneObject* UiSystem::pressedBy(int fingerId) const {
    auto it = presses_.find(fingerId);
    return it == presses_.end() ? nullptr : it->second.target.get();
}

bool UiSystem::isPressed(const SceneObject& o) const {
    for (const auto& [id, p] : presses_)
        if (p.target == &o) return true;
    return false;
}

void UiSystem::dispatchInput(World& world) {
    dispatchTouches(world);
    if (const KeyInput* keys = world.system<KeyInput>(); keys && keys->pressed(Key::Back))
        if (Button* b = backButton(world)) b->click();
}

Button* UiSystem::backButton(World& world) {
    layoutNow(world);  // reach what is on screen now
    struct Collect {
        std::vector<Button*> found;
        void node(SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (Button* b : o.getComponents<Button>())
                if (b->answersBackKey && b->isActiveAndEnabled() && b->isInteractable() && o.rect())
                    found.push_back(b);
            for (size_t i = 0; i < o.childCount(); ++i) node(*o.child(i));
        }
    };
    const std::vector<Canvas*> list = canvases(world);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Collect c;
        c.node((*it)->object());
        // Drawn last is on top.
        for (auto b = c.found.rbegin(); b != c.found.rend(); ++b)
            if (pressTargetAt(world, (*b)->object().rect()->worldCenter()) == &(*b)->object())
                return *b;
    }
    return nullptr;
}

void UiSystem::dispatchTouches(World& world) {
    TouchInput* input = world.system<TouchInput>();
    if (!input || input->touchCount() == 0) return;
    const std::vector<Touch> touches = input->touches();
    if (std::any_of(touches.begin(), touches.end(),
                    [](const Touch& t) { return t.phase == TouchPhase::Began; }))
        layoutNow(world);  // hit what is on screen now, even in a scene's first frame

    for (const Touch& t : touches) {
        PointerEvent e;
        e.position = t.position;
        e.delta = t.deltaPosition;
        e.fingerId = t.fingerId;
        switch (t.phase) {
            case TouchPhase::Began: {
                presses_.erase(t.fingerId);
                SceneObject* hit = raycast(world, t.position);
                SceneObject* target = handlerObject(hit);
                if (!target) break;
                presses_[t.fingerId] = {target, t.position, t.position};
                e.pressPosition = t.position;
                e.delta = {};
                deliver(*target, e, &Component::onPointerDown);
                break;
            }
            case TouchPhase::Moved: {
                auto it = presses_.find(t.fingerId);
                if (it == presses_.end()) break;
                SceneObject* target = it->second.target.get();
                if (!target) {
                    presses_.erase(it);
                    break;
                }
                e.pressPosition = it->second.pressPosition;
                e.delta = t.position - it->second.lastPosition;
                it->second.lastPosition = t.position;
                deliver(*target, e, &Component::onDrag);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                auto it = presses_.find(t.fingerId);
                if (it == presses_.end()) break;
                const Press p = it->second;
                presses_.erase(it);
                SceneObject* target = p.target.get();
                if (!target) break;
                e.pressPosition = p.pressPosition;
                e.delta = t.position - p.lastPosition;
                deliver(*target, e, &Component::onPointerUp);
                if (t.phase == TouchPhase::Ended && p.target &&
                    pressTargetAt(world, t.position) == target)
                    deliver(*target, e, &Component::onPointerClick);
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
}

void UiSystem::fillDrawList(World& world, DrawList& list) {
    Mesh scratch;
    UiDrawContext ctx{list, Display::measurerOf(world), scratch};
    struct Walker {
        const UiSystem& ui;
        UiDrawContext& ctx;
        void node(SceneObject& o, float alpha, Color tint) {
            if (!o.activeInHierarchy()) return;
            for (const TransparencyGroup* g : o.getComponents<TransparencyGroup>())
                if (g->enabled()) alpha *= g->alpha;
            if (alpha <= 0) return;  // nothing below can show
            if (o.rect()) {
                // A pressed control darkens with everything drawn on it (its picture, its
                // label), so the press shows whichever child carries the art.
                if (ui.isPressed(o)) {
                    const Color p = pressedTintOf(o);
                    tint = {tint.r * p.r, tint.g * p.g, tint.b * p.b, tint.a * p.a};
                }
                for (const Graphic* g : o.getComponents<Graphic>()) {
                    if (!g->enabled()) continue;
                    ctx.alpha = alpha;
                    ctx.tint = tint;
                    g->draw(ctx);
                }
            }
            for (size_t i = 0; i < o.childCount(); ++i) node(*o.child(i), alpha, tint);
        }
    } walker{*this, ctx};
    for (Canvas* c : canvases(world)) walker.node(c->object(), 1, Color::white());
}

UiSystem& installUi(World& world) {
    if (!world.system<TouchInput>()) world.addSystem(std::make_unique<TouchInput>());
    if (!world.system<KeyInput>()) world.addSystem(std::make_unique<KeyInput>());
    UiSystem* ui = world.system<UiSystem>();
    if (!ui) ui = world.addSystem(std::make_unique<UiSystem>());
    if (!world.system<Display>()) world.addSystem(std::make_unique<Display>());
    return *ui;
}

}  // namespace engine
