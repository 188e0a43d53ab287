// The multi-touch state: this frame's touches with finger id, phase and screen position.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

const char* toString(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // screen pixels, y up, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame
};

// The platform (or the headless runner) reports raw finger events; the state applies them at
// the input step of the next frame, so every reader of one frame sees the same touches. Each
// finger changes phase at most once per frame, so a press and a release reported between two
// frames are seen as Began in one frame and Ended in the next; successive moves merge.
// A touch that ended or was cancelled is reported for one frame and then removed.
class TouchInput : public EngineSystem {
  public:
    // This frame's touches, in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* find(int fingerId) const;

    // Raw events from the platform.
    void pushDown(int fingerId, Vec2 position);
    void pushMove(int fingerId, Vec2 position);
    void pushUp(int fingerId, Vec2 position);
    void pushCancel(int fingerId);
    bool hasPending() const { return !pending_.empty(); }
    // Ends every touch (the window lost focus): each is reported as cancelled.
    void cancelAll();

    // Applies the pending events: the start of a frame's input.
    void advance();
    void dispatchInput(World&) override { advance(); }

  private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind;
        int fingerId;
        Vec2 position;
    };
    std::vector<Touch> touches_;
    std::deque<Event> pending_;
};

}  // namespace engine
