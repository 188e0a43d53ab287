// The game's side of the page (page/index.html, page/storage.js): saved files copied to the
// browser's lasting storage, the first frame and the end of the game told to the page, and the
// hooks the page calls (exported as C functions, see web_page.cpp).
#pragma once

#include <string>

namespace engine {
class World;
}

namespace platform::web {

// Every file the game writes is copied to the browser's storage right after (the page
// coalesces the copies, one at a time).
void installBrowserStorage();

// The world the page's hooks act on; nullptr when the game has ended.
void setPageWorld(engine::World* world);

// The page hides its loading screen and notes the time of the first frame.
void firstFrameShown();

// A scene's first frame has been drawn (the page keeps the times, for the load figures).
void sceneShown(const std::string& name);

// How long the last frame took in the game's own code (milliseconds), for the page's figures.
void frameCost(double milliseconds);

// The voice lines of the language in use (a voice folder name: "en", "es", "pt"), fetched by
// the page the first time it is asked for, into the sound bank's voice folder; called every
// frame, it asks the page only when the language changes. The game says no line of a
// language until its files are there.
void voiceLanguage(const char* language);

// The game could not start (no window, no first scene): the page shows its error line.
void startFailed();

// The game has quit: the page shows its "play again" screen rather than a dead canvas.
void gameEnded();

}  // namespace platform::web
