// The script parser: any text is a list of timed actions or a message naming a line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/testing/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto actions =
        engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!actions) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    double last = 0;
    for (const engine::ScriptAction& a : *actions) {
        // In time order, within the hour a run may last.
        if (a.time < last || a.time > 3600) std::abort();
        last = a.time;
    }
    return 0;
}
