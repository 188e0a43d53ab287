// Touch dispatcher: per-frame dispatch by phase and subscription lists that drop ended owners.
#include "shell/touch_script.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"
#include "engine/ui/ui_system.h"
#include "shell/house_adverts.h"

TouchEvent TouchScript::OnTouchBegin;
TouchEvent TouchScript::OnTouchMove;
TouchEvent TouchScript::OnTouchEnd;

TouchEvent::TouchEvent() : list_(std::make_shared<const List>()) {}

std::shared_ptr<const TouchEvent::List> TouchEvent::snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
}

TouchSubscription TouchEvent::add(OnClickEvent h) {
    std::lock_guard lock(mutex_);
    h.id = nextId_++;
    const uint64_t id = h.id;
    auto next = std::make_shared<List>(*list_);
    next->push_back(std::move(h));
    list_ = std::move(next);
    return TouchSubscription(this, id);
}

void TouchEvent::removeId(uint64_t id) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < list_->size(); ++i) {
        if ((*list_)[i].id != id) continue;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
    }
}

bool TouchEvent::hasId(uint64_t id) const {
    const std::shared_ptr<const List> handlers = snapshot();
    return std::ranges::any_of(*handlers,
                               [id](const OnClickEvent& h) { return h.id == id && !h.ended(); });
}

void TouchEvent::dropEnded() {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [](const OnClickEvent& h) { return h.ended(); });
    list_ = std::move(next);
}

void TouchSubscription::end() {
    if (event_) event_->removeId(id_);
    event_ = nullptr;
}

bool TouchSubscription::active() const {
    return event_ && event_->hasId(id_);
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

void TouchEvent::invoke(SendObject& args) {
    const std::shared_ptr<const List> handlers = snapshot();
    bool sawEnded = false;
    for (const auto& h : *handlers) {
        // Checked before each call: an earlier handler may have ended a later one's owner.
        if (h.ended()) {
            sawEnded = true;
            continue;
        }
        h.call(args);
    }
    if (sawEnded) dropEnded();
}

bool TouchEvent::empty() const {
    return size() == 0;
}
size_t TouchEvent::size() const {
    const std::shared_ptr<const List> handlers = snapshot();
    return static_cast<size_t>(
        std::ranges::count_if(*handlers, [](const OnClickEvent& h) { return !h.ended(); }));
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
    // The same goes for anything else that pauses the scene (a "turn me sideways" picture).
    const bool covered = houseAdvertShown(world()) || world().scenePaused();
    const engine::UiSystem* ui = world().system<engine::UiSystem>();
    const auto& touches = input->touches();
    for (int i = 0; i < input->touchCount(); ++i) {
        const engine::Touch& t = touches[static_cast<size_t>(i)];
        const bool ends =
            t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled;
        // The UI routed its touches before updates ran, so a finger that began on a button
        // or a blocking backdrop is already the UI's press.
        const bool onUi = t.phase == engine::TouchPhase::Began && ui && ui->pressedBy(t.fingerId);
        if (t.phase == engine::TouchPhase::Began) std::erase(heldBack_, t.fingerId);
        if ((covered || onUi) && t.phase == engine::TouchPhase::Began)
            heldBack_.push_back(t.fingerId);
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
