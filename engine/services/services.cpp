// Recording and desktop implementations of the platform services.
#include "engine/services/services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

extern char** environ;

namespace engine {

Services::Services()
    : adverts(std::make_unique<RecordingAdverts>()),
      analytics(std::make_unique<RecordingAnalytics>()),
      share(std::make_unique<RecordingShare>()),
      links(std::make_unique<RecordingLinks>()),
      app(std::make_unique<RecordingApp>()) {}
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

void RecordingAdverts::request(const std::string&, const std::vector<std::string>& testDevices) {
    ++requests_;
    requested_ = true;
    loaded_ = false;
    lastTestDevices_ = testDevices;
}

void RecordingAdverts::show() {
    if (!loaded_) return;
    ++shows_;
    loaded_ = false;
    requested_ = false;
}

void RecordingAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    events_.push_back({name, parameter, value, Time::time()});
}

void LocalFileAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    RecordingAnalytics::logEvent(name, parameter, value);
    if (file_.empty()) return;
    nlohmann::json line = {{"time", Time::wallMilliseconds()},
                           {"event", name},
                           {"parameter", parameter},
                           {"value", value}};
    // Appending one short line: a torn last line costs one event and is skipped by readers.
    // A failed write (a full disk) logs one line and the game goes on.
    appendToFile(file_, line.dump() + "\n");
}

void RecordingShare::share(const std::string& title, const std::string& text,
                           const std::string& subject) {
    shared_.push_back({title, text, subject});
}

void RecordingLinks::open(const std::string& url) {
    opened_.push_back(url);
}

bool DesktopLinks::isOpenable(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters
    return true;
}

void DesktopLinks::open(const std::string& url) {
    RecordingLinks::open(url);
    if (!isOpenable(url)) {
        Log::warning("Not opening link \"", url, "\": only web and store links are opened");
        return;
    }
    // market:// links have no desktop handler; open the web store page instead.
    std::string target = url;
    if (target.rfind("market://details?", 0) == 0)
        target = "https://play.google.com/store/apps/details?" + target.substr(17);
    else if (target.rfind("market://search?", 0) == 0)
        target = "https://play.google.com/store/search?" + target.substr(16);
    const char* argv[] = {"xdg-open", target.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        Log::warning("Cannot open link ", target, ": xdg-open is not available");
        return;
    }
    // Reap the helper off the main thread so a slow handler never stalls a frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    Log::info("Opened link ", target);
}

std::string languageNameOfLocale(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "es") return "Spanish";
    if (code == "pt") return "Portuguese";
    if (code == "ca") return "Catalan";
    if (code == "fr") return "French";
    if (code == "de") return "German";
    if (code == "it") return "Italian";
    return "English";
}

}  // namespace engine
