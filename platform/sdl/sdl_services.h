// The desktop's outward services: sharing to the clipboard, the system language, keeping the
// screen awake and quitting, plus local analytics and links, installed into a world.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace platform::sdl {

// Desktop sharing: the message goes to the clipboard (ready to paste into a mail or a chat)
// and a log line says so. Needs SDL's video subsystem (the window).
class ClipboardShare final : public engine::RecordingShare {
  public:
    void share(const std::string& title, const std::string& text,
               const std::string& subject) override;
    // What goes to the clipboard: "Title: link" (the subject is for mail, which we have not).
    static std::string message(const std::string& title, const std::string& text);
    bool copiedToClipboard() const override { return copied_; }

  private:
    bool copied_ = false;
};

// Quitting, the screen saver and the system language through SDL.
class DesktopApp final : public engine::AppService {
  public:
    explicit DesktopApp(engine::World& world) : world_(world) {}
    // Ends the frame loop the next time it checks (the window closes as with its close box).
    void quit() override { world_.requestQuit(); }
    void keepScreenOn(bool on) override;
    std::string systemLanguage() const override;

  private:
    engine::World& world_;
};

// The user's first preferred locale ("es_ES", "pt-BR"): SDL's list, else the environment
// (LC_ALL, LC_MESSAGES, LANG); empty when none says.
std::string preferredLocale();

// Gives a windowed world the desktop services: DesktopApp, ClipboardShare, DesktopLinks, and
// analytics appended to analytics.jsonl in the world's data folder (kept in memory when it has
// none). Adverts are the shell's house advert, installed by the app.
void installDesktopServices(engine::World& world);

}  // namespace platform::sdl
