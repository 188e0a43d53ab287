// Touch dispatcher: per-frame dispatch by phase and lock-free subscription lists.
#include "shell/touch_script.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/touch_input.h"

TouchEvent TouchScript::OnTouchBegin;
TouchEvent TouchScript::OnTouchMove;
TouchEvent TouchScript::OnTouchEnd;

TouchEvent::TouchEvent() : list_(std::make_shared<const List>()) {}

void TouchEvent::add(const OnClickEvent& h) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(h);
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void TouchEvent::remove(const OnClickEvent& h) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        auto it = next->end();
        while (it != next->begin()) {
            --it;
            if (it->sameAs(h)) break;
        }
        if (it == next->end() || !it->sameAs(h)) return;  // not subscribed: nothing changes
        next->erase(it);
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
            return;
    }
}

void TouchEvent::invoke(SendObject& args) const {
    const std::shared_ptr<const List> snapshot = list_.load();
    for (const auto& h : *snapshot) h.call(args);
}

bool TouchEvent::empty() const {
    return list_.load()->empty();
}
size_t TouchEvent::size() const {
    return list_.load()->size();
}
void TouchEvent::clear() {
    list_.store(std::make_shared<const List>());
}

void TouchScript::update() {
    SendObject sendObject{engine::Vec2{}, 0};
    auto* input = world().system<engine::TouchInput>();
    if (!input || input->touchCount() == 0) return;
    const auto& touches = input->touches();
    for (int i = 0; i < input->touchCount(); ++i) {
        const engine::Touch& t = touches[static_cast<size_t>(i)];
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
