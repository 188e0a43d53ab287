// The settings file as the game reads it at start: whatever the bytes, the store loads (or
// refuses) them, answers reads, and writes back a file it reads again to the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "fuzz/scratch_folder.h"

using fuzz::scratchFolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = scratchFolder() / "settings.json";
    if (!engine::writeFileAtomically(file, {reinterpret_cast<const char*>(data), size})) return 0;
    std::string written;
    {
        engine::SettingsStore store(file);
        store.getInt("LANGUAGE");
        store.getFloat("VOLUME", 1);
        store.hasKey("GDPR_ACCEPTED");
        if (!store.writesToFile()) return 0;
        store.setInt("FUZZ", 1);
        if (!store.flush()) return 0;
        written = store.toJson();
    }
    engine::SettingsStore again(file);
    // What the store wrote, it reads back as the same settings.
    if (again.toJson() != written) std::abort();
    engine::Log::clearCaptured();
    return 0;
}
