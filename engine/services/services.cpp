// Services kept on the device: analytics appended to a file, and language names of locales.
#include "engine/services/services.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/files.h"

namespace engine {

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
