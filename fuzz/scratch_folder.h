// A fresh folder of the fuzzer's own for the files it writes, made once per process; the log is
// quiet, as a fuzzer runs millions of inputs.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mindora-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        engine::Log::setQuiet(true);
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace fuzz
