// The Exit component: a back or quit control that leaves its scene.
#pragma once

#include <string>

#include "engine/core/component.h"

class Exit : public engine::Component {
  public:
    bool toMainMenu = true;
    // Quits the app; used only when toMainMenu is false.
    bool toExitApp = false;
    // Loaded when both flags are false.
    std::string sceneName;
    // Prepares an interstitial when the scene starts and shows it (if loaded) on leaving.
    bool showIntestitial = false;

    void start() override;
    void onTouchExit();

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Exit"; }
};
