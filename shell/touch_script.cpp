// Touch dispatcher: per-frame dispatch by phase and lock-free subscription lists.
#include "shell/touch_script.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"
#include "shell/house_adverts.h"

TouchEvent TouchScript::OnTouchBegin;
TouchEvent TouchScript::OnTouchMove;
TouchEvent TouchScript::OnTouchEnd;

TouchEvent::TouchEvent() : list_(std::make_shared<const List>()) {}

std::shared_ptr<const TouchEvent::List> TouchEvent::snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
}

void TouchEvent::add(const OnClickEvent& h) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    next->push_back(h);
    list_ = std::move(next);
}

void TouchEvent::remove(const OnClickEvent& h) {
    std::lock_guard lock(mutex_);
    for (size_t i = list_->size(); i-- > 0;) {
        if (!(*list_)[i].sameAs(h)) continue;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
    }
}

void TouchEvent::invoke(SendObject& args) const {
    const std::shared_ptr<const List> handlers = snapshot();
    for (const auto& h : *handlers) h.call(args);
}

bool TouchEvent::empty() const {
    return snapshot()->empty();
}
size_t TouchEvent::size() const {
    return snapshot()->size();
}
void TouchEvent::clear() {
    std::lock_guard lock(mutex_);
    list_ = std::make_shared<const List>();
}

void TouchScript::update() {
    SendObject sendObject{engine::Vec2{}, 0};
    auto* input = world().system<engine::TouchInput>();
    if (!input || input->touchCount() == 0) return;
    // An interstitial takes the whole screen: a child tapping it (or its close button) must
    // not drag, stop or steer anything in the game underneath, also with a finger that went
    // down on the advert and is still moving or lifting once it has closed.
    const bool covered = houseAdvertShown(world());
    const auto& touches = input->touches();
    for (int i = 0; i < input->touchCount(); ++i) {
        const engine::Touch& t = touches[static_cast<size_t>(i)];
        const bool ends =
            t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled;
        if (covered && t.phase == engine::TouchPhase::Began) heldBack_.push_back(t.fingerId);
        if (covered || std::ranges::find(heldBack_, t.fingerId) != heldBack_.end()) {
            if (ends) std::erase(heldBack_, t.fingerId);
            continue;
        }
        sendObject[0] = t.position;
        sendObject[1] = t.fingerId;
        switch (t.phase) {
            case engine::TouchPhase::Began:
                if (!OnTouchBegin.empty()) OnTouchBegin.invoke(sendObject);
                break;
            case engine::TouchPhase::Moved:
                if (!OnTouchMove.empty()) OnTouchMove.invoke(sendObject);
                break;
            case engine::TouchPhase::Stationary:
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                if (!OnTouchEnd.empty()) OnTouchEnd.invoke(sendObject);
                break;
        }
    }
}
