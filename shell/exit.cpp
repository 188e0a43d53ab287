// The Exit component.
#include "shell/exit.h"

#include "engine/core/world.h"
#include "shell/catalogue.h"
#include "shell/game_helper.h"

// Leaves the scene on a tap: toMainMenu wins over toExitApp, and sceneName is used last. With
// showIntestitial set, start requests an advert early, so one may be loaded when onTouchExit shows
// it before leaving.
void Exit::start() {
    if (showIntestitial) GameHelper::RequestInterstitial();
}

void Exit::onTouchExit() {
    if (showIntestitial) GameHelper::ShowIntestitial();
    if (toMainMenu) {
        world().loadScene(std::string(kMainMenuScene));
    } else if (toExitApp) {
        world().services().app->quit();
    } else {
        world().loadScene(sceneName);
    }
}

void Exit::describeFields(engine::Description& out) const {
    out.add("toMainMenu", toMainMenu);
    out.add("toExitApp", toExitApp);
    out.add("sceneName", sceneName);
    out.add("showIntestitial", showIntestitial);
}
