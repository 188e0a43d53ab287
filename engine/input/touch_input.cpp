// The multi-touch state: this frame's touches with finger id, phase and screen position.
#include "engine/input/touch_input.h"

#include <algorithm>
#include <set>

namespace engine {

// Turns queued finger events into the list of touches that a frame's readers see. The push methods
// and cancelAll only append to the pending queue; advance drains it into the touch list and puts
// back what has to wait for a later frame. Order within the queue matters per finger, since each
// event is judged against the touch left by the ones before it.
const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// The pointer leads into the touch list, so it must not be kept past the next advance. A touch
// that has ended is still found during its last frame.
const Touch* TouchInput::find(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void TouchInput::pushDown(int id, Vec2 p) {
    pending_.push_back({Kind::Down, id, p});
}
void TouchInput::pushMove(int id, Vec2 p) {
    pending_.push_back({Kind::Move, id, p});
}
void TouchInput::pushUp(int id, Vec2 p) {
    pending_.push_back({Kind::Up, id, p});
}
// Carries no position: the touch keeps its last one when the cancel is applied.
void TouchInput::pushCancel(int id) {
    pending_.push_back({Kind::Cancel, id, {}});
}

void TouchInput::cancelAll() {
    std::set<int> down;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled)
            down.insert(t.fingerId);
    // Plays the queue forward to learn which fingers will still be down after it. A finger with a
    // queued Up gets no cancel, while one with only a queued Down does, and is seen as Began, then
    // Cancelled a frame later. A second call adds nothing, because the queued cancels count here.
    for (const Event& e : pending_) {
        if (e.kind == Kind::Down) down.insert(e.fingerId);
        if (e.kind == Kind::Up || e.kind == Kind::Cancel) down.erase(e.fingerId);
    }
    for (int id : down) pushCancel(id);
}

void TouchInput::advance() {
    // Has to come before the events: if an ended touch were still listed, a new Down with its id
    // would be taken for a move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::set<int> changed;  // fingers that already changed phase this frame
    std::deque<Event> later;
    while (!pending_.empty()) {
        const Event e = pending_.front();
        pending_.pop_front();
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        Touch* t = it == touches_.end() ? nullptr : &*it;
        const bool blocked = changed.count(e.fingerId) != 0;
        // Successive moves of one finger merge into one.
        if (blocked && e.kind == Kind::Move && t && t->phase == TouchPhase::Moved) {
            // The delta adds up while the position jumps to the newest: from x 10, moves to 13 and
            // 18 give a delta of 3, then 8.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            continue;
        }
        if (blocked) {
            later.push_back(e);
            // Keep this finger's later events behind the deferred one.
            for (auto p = pending_.begin(); p != pending_.end();) {
                if (p->fingerId == e.fingerId) {
                    later.push_back(*p);
                    p = pending_.erase(p);
                } else {
                    ++p;
                }
            }
            continue;
        }
        switch (e.kind) {
            case Kind::Down:
                if (t) {  // a down for a finger we think is down: it moved there
                    t->deltaPosition = e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Moved;
                } else {
                    touches_.push_back({e.fingerId, TouchPhase::Began, e.position, {}});
                }
                break;
            case Kind::Move:
                // This continues the outer loop and skips the insert below, so an event for an
                // unknown finger does not use up its change and a Down after it still applies this
                // frame.
                if (!t) continue;
                t->deltaPosition = e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
                break;
            case Kind::Up:
                if (!t) continue;
                t->deltaPosition = e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
                break;
            case Kind::Cancel:
                if (!t) continue;
                t->phase = TouchPhase::Cancelled;
                break;
        }
        changed.insert(e.fingerId);
    }
    // Down, Move and Up queued together thus take three frames, and hasPending stays true until
    // the last is applied.
    pending_ = std::move(later);
}

}  // namespace engine
