// Desktop services on SDL: the clipboard share, the system language, quitting, local analytics.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/testing/scene_runner.h"
#include "platform/sdl/desktop_links.h"
#include "platform/sdl/sdl_services.h"

using namespace engine;

namespace {

// Sets the locale variables for one case and puts the old ones back.
class LocaleEnvironment {
  public:
    // Only variables that are set get an entry in saved_. One that was unset has no entry, so
    // after the destructor's clear() it stays unset instead of coming back as an empty string.
    LocaleEnvironment() {
        for (const char* n : kNames)
            if (const char* v = std::getenv(n)) saved_.emplace_back(n, v);
    }
    // Clearing first removes what the case set; without it, a LANG set by a case would stay behind
    // when the process had none to begin with.
    ~LocaleEnvironment() {
        clear();
        for (const auto& [n, v] : saved_) ::setenv(n.c_str(), v.c_str(), 1);
    }
    // All four variables go before LANG is set, because LC_ALL, LC_MESSAGES and LANGUAGE take
    // precedence over LANG and would hide the value under test. A null lang leaves the whole
    // locale unset.
    void set(const char* lang) {
        clear();
        if (lang) ::setenv("LANG", lang, 1);
    }

  private:
    static void clear() {
        for (const char* n : kNames) ::unsetenv(n);
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(SdlServicesTest, OnlyWebAndStoreLinksAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/app", true},
        {"market://details?id=com.example.app", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    // A known scheme is not enough: the https link with a space in it is refused, and so is the
    // empty string.
    for (auto [url, ok] : cases) EXPECT_EQ(platform::sdl::DesktopLinks::isOpenable(url), ok) << url;
}

TEST(SdlServicesTest, SystemLanguageComesFromTheUsersLocale) {
    LocaleEnvironment env;
    SceneRunner runner;
    platform::sdl::DesktopApp app(runner.world());
    const std::pair<const char*, const char*> cases[] = {
        {"es_ES.UTF-8", "Spanish"}, {"pt_BR.UTF-8", "Portuguese"}, {"en_GB.UTF-8", "English"},
        {"C", "English"},           {nullptr, "English"},
    };
    for (auto [lang, name] : cases) {
        // The same app object answers every case, so the language has to be worked out from the
        // environment at each call and not kept from construction.
        env.set(lang);
        EXPECT_EQ(app.systemLanguage(), name) << (lang ? lang : "(unset)");
    }
}

TEST(SdlServicesTest, QuitEndsTheFrameLoop) {
    SceneRunner runner;
    platform::sdl::installDesktopServices(runner.world());
    EXPECT_FALSE(runner.world().quitRequested());
    runner.world().services().app->quit();
    EXPECT_TRUE(runner.world().quitRequested());
}

TEST(SdlServicesTest, ShareCopiesTheMessageToTheClipboard) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL's clipboard calls need the video subsystem, and the driver name set above must be in
    // place before this call reads it. The dummy driver works without a display.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SceneRunner runner;
    platform::sdl::ClipboardShare share;
    share.share("Mindora", "https://example.org/app", "Vantoli games");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Mindora: https://example.org/app");
    // SDL hands over the clipboard text as memory of the caller's own, to be released with
    // SDL_free.
    SDL_free(clip);
    EXPECT_TRUE(runner.logged("copied to the clipboard: Mindora: https://example.org/app"));
    ASSERT_EQ(share.shared().size(), 1u);
    EXPECT_EQ(share.shared()[0].subject, "Vantoli games");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlServicesTest, AnalyticsStayInTheDataFolder) {
    SceneRunner runner;
    platform::sdl::installDesktopServices(runner.world());
    runner.world().services().analytics->logEvent("MD_Game5_Memory", "level", "MD_Game5_Memory");
    // Read while the runner is still alive, so the event has to reach the file when it is logged,
    // not at shutdown.
    const auto text = readTextFile(runner.dataDir() / "analytics.jsonl");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("MD_Game5_Memory"), std::string::npos);
    EXPECT_EQ(runner.world().services().analytics->events().size(), 1u);
}

}  // namespace
