// The word-search save file through the game's own scene, as a child meets it: the scene loads
// with the file in its data folder and runs past the moment a restored board marks its found
// words (five seconds), then saves as it goes. A file it cannot take is set aside, never a
// crash, a hang or undefined behaviour; a board it takes has no NUL letters.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/testing/scene_runner.h"
#include "games/word_search/word_search_controller.h"
#include "fuzz/scratch_folder.h"

using namespace WordSearch;

using fuzz::scratchFolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path save = scratchFolder() / "save_data.json";
    std::error_code ec;
    std::filesystem::remove(scratchFolder() / "save_data.json.bad", ec);
    if (!engine::writeFileAtomically(save, {reinterpret_cast<const char*>(data), size})) return 0;
    {
        engine::SceneRunner::Options o;
        o.dataDir = scratchFolder();
        o.dt = 0.5;
        engine::SceneRunner runner(o);
        if (!runner.load("Game2_WordSearch")) std::abort();
        auto* c = runner.component<WordSearchController>("Game2_WordSearch");
        if (c && c->ActiveBoard())
            for (const auto& row : c->ActiveBoard()->boardCharacters)
                for (Letter l : row)
                    if (l == 0) std::abort();
        runner.seconds(6);
    }
    engine::Log::clearCaptured();
    return 0;
}
