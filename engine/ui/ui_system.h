// The UI's part of the frame: pointer routing from touches, the layout pass and canvas drawing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"

namespace engine {

class Graphic;
class Canvas;

// Input: every touch is a pointer. A touch that begins goes to the topmost raycast-target
// widget under it (later-drawn wins; inactive objects, disabled widgets, widgets with
// raycastTarget off and subtrees of a group with blocksInput off are skipped); the press is
// taken by that widget's object or its nearest ancestor with a pointer-handling component
// (Component::handlesPointer). Drags and the release go to the object that took the press,
// and a release over that same object is also a click.
// The back key clicks the topmost button that answers it (Button::answersBackKey) among those
// a tap could reach now, so a dialog's "no" wins over the scene's way out under it, and a
// covered button never answers; with none, the key does nothing.
// Layout: once per frame before drawing, top-down: canvases fit the screen, labels size to
// their text, rectangles place themselves, then layout groups place their children.
class UiSystem : public EngineSystem, public DrawLayer {
  public:
    void dispatchInput(World& world) override;
    void layout(World& world) override { layoutNow(world); }
    void sceneUnloaded(World&) override { presses_.clear(); }

    void layoutNow(World& world);
    // The canvases, in their order, over whatever was drawn before.
    int drawOrder() const override { return kCanvasDrawOrder; }
    void fillDrawList(World& world, DrawList& list) override;

    // The topmost widget the pointer would hit at `screen`, or nullptr.
    SceneObject* raycast(World& world, Vec2 screen) const;
    // The object a press at `screen` would go to, or nullptr.
    SceneObject* pressTargetAt(World& world, Vec2 screen) const;
    // The button the back key would click now, or nullptr.
    class Button* backButton(World& world);
    // The object finger `fingerId` is pressing, or nullptr.
    SceneObject* pressedBy(int fingerId) const;

    // Root canvases in drawing order.
    std::vector<Canvas*> canvases(World& world) const;

  private:
    struct Press {
        Ref<SceneObject> target;
        Vec2 pressPosition;
        Vec2 lastPosition;
    };
    bool isPressed(const SceneObject& o) const;
    void dispatchTouches(World& world);

    std::map<int, Press> presses_;
};

// Adds the touch and key state, the UI system and the display to a world that lacks them (in
// that order, so input is fresh when the UI reads it). The runner and the app call it.
UiSystem& installUi(World& world);

}  // namespace engine
