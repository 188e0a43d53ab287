// The parent area's two voice controls: "Voice" on or off, and "Show the hands again".
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class SceneObject;
class TextLabel;
class World;
}  // namespace engine

// Keeps the two buttons' labels in the session's language and showing the stored state: the
// voice button says whether the games speak, the hands button is faded while every hand is
// still to be shown.
class VoiceControls : public engine::Component {
  public:
    engine::TextLabel* voiceText = nullptr;
    engine::SceneObject* handsButton = nullptr;
    engine::TextLabel* handsText = nullptr;

    void toggleVoice();
    void showHands();
    void start() override { refresh(); }
    void update() override { refresh(); }
    std::string typeName() const override { return "VoiceControls"; }

  private:
    void refresh();
};

// Adds the two buttons ("Voice", "Hands") to `buttons`, the parent area's grid of service
// buttons.
VoiceControls* addVoiceControls(engine::World& world, engine::SceneObject* buttons);
