// Services kept on the device: analytics appended to a file, and language names of locales.
#include "engine/services/services.h"

#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"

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
    std::ofstream out(file_, std::ios::app);
    if (!out) {
        Log::warning("Analytics file ", file_.string(), " cannot be written");
        return;
    }
    out << line.dump() << '\n';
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
