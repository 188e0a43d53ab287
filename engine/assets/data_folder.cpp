// Choosing the data folders of a run and telling what they lack.
#include "engine/assets/data_folder.h"

#include <system_error>

#ifndef MINDORA_BUILD_DIR
// Decides which folders a run reads its data from and words the log line about what is absent
// there. chooseDataFolders tries the environment, the installed tree and the build tree in turn,
// then lets two variables replace one folder each. Its paths go to missingData, and that list goes
// back with the choice to missingDataLine. Nothing is cached, so the disk is looked at again on
// each call.
#define MINDORA_BUILD_DIR ""
#endif

namespace engine {

namespace {

bool isFolder(const std::filesystem::path& p) {
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no folder.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

std::filesystem::path installedFolder(const std::filesystem::path& programFolder) {
    // SDL's base path ends in a separator: drop the empty last part before going up.
    std::filesystem::path bin = programFolder;
    if (!bin.has_filename()) bin = bin.parent_path();
    // With "/opt/m/games/" the step above gives "/opt/m/games", and this one
    // "/opt/m/share/mindora".
    return bin.parent_path() / "share" / "mindora";
}

// Whether `inner` is `outer` or inside it, both taken as absolute paths without links.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code ec;
    // The weak form accepts a path whose last parts don't exist. A failure counts as outside,
    // which leads the caller to the installed layout.
    const auto in = std::filesystem::weakly_canonical(inner, ec);
    if (ec) return false;
    const auto out = std::filesystem::weakly_canonical(outer, ec);
    if (ec) return false;
    const auto rel = in.lexically_relative(out);
    // The comparison goes by whole path parts. Against /b/build, /b/build/games gives "games" and
    // /b/build itself gives ".", both inside; /b/build2 gives "../build2", outside. An empty
    // result means no relative path exists, as between different roots.
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

BuildTree BuildTree::compiledIn() {
    return {AssetPaths::builtIn(), MINDORA_BUILD_DIR};
}

AssetPaths assetPathsIn(const std::filesystem::path& dataFolder) {
    return {dataFolder / "assets", dataFolder / "generated"};
}

DataFolderChoice chooseDataFolders(const std::filesystem::path& programFolder,
                                   const EnvLookup& env, const BuildTree& buildTree) {
    auto var = [&](const char* name) -> const char* {
        const char* v = env ? env(name) : nullptr;
        // A variable set to nothing counts as unset, and so does every variable when no lookup
        // function is given.
        return v && *v ? v : nullptr;
    };
    DataFolderChoice c;
    if (const char* d = var("MINDORA_DATA_DIR")) {
        c.dataFolder = d;
        c.origin = "MINDORA_DATA_DIR";
    } else if (!programFolder.empty() && isFolder(installedFolder(programFolder))) {
        c.dataFolder = installedFolder(programFolder);
        c.origin = "installed";
    } else if (programFolder.empty() || buildTree.folder.empty() ||
               isWithin(programFolder, buildTree.folder)) {
        // dataFolder stays empty here, which is what makes the choice of paths below fall to the
        // build tree's own.
        c.origin = "build tree";
    } else {
        c.dataFolder = installedFolder(programFolder);
        c.origin = "installed";
    }
    c.paths = c.dataFolder.empty() ? buildTree.paths : assetPathsIn(c.dataFolder);
    // These overrides come last so that they win over any origin. They leave dataFolder and origin
    // alone, so paths may no longer lie under dataFolder.
    if (const char* s = var("MINDORA_ASSETS_DIR")) c.paths.source = s;
    if (const char* g = var("MINDORA_GENERATED_DIR")) c.paths.generated = g;
    return c;
}

std::vector<std::string> missingData(const AssetPaths& paths) {
    const std::filesystem::path needed[] = {
        paths.source / "art",           paths.source / "pictures" / "svg",
        paths.source / "words" / "en",  paths.source / "words" / "es",
        paths.source / "words" / "pt",  paths.generated / "pictures",
    };
    std::vector<std::string> out;
    for (const auto& p : needed)
        if (!isFolder(p)) out.push_back(p.string());
    return out;
}

std::string missingDataLine(const DataFolderChoice& choice,
                            const std::vector<std::string>& missing) {
    if (missing.empty()) return {};
    const std::string tail = "; pictures and art are placeholders and the word search has no words";
    // True while both folders are still the ones derived from dataFolder. With one replaced,
    // saying that dataFolder does not exist would not tell the whole story, so the folders are
    // listed instead.
    const bool whole = !choice.dataFolder.empty() &&
                       choice.paths.source == assetPathsIn(choice.dataFolder).source &&
                       choice.paths.generated == assetPathsIn(choice.dataFolder).generated;
    if (whole && !isFolder(choice.dataFolder))
        return "data: the data folder " + choice.dataFolder.string() + " (" + choice.origin +
               ") does not exist" + tail;
    std::string line = "data: ";
    if (!choice.dataFolder.empty())
        line += "the data folder " + choice.dataFolder.string() + " (" + choice.origin + ") lacks ";
    else
        line += "missing data folders (" + choice.origin + "): ";
    const std::string prefix = choice.dataFolder.empty() ? "" : choice.dataFolder.string() + "/";
    for (size_t i = 0; i < missing.size(); ++i) {
        std::string m = missing[i];
        // Shortens "/opt/m/share/mindora/assets/art" to "assets/art". A folder replaced through
        // the environment lies elsewhere and keeps its full path.
        if (!prefix.empty() && m.compare(0, prefix.size(), prefix) == 0) m.erase(0, prefix.size());
        line += (i ? ", " : "") + m;
    }
    return line + "; what they hold is drawn as placeholders";
}

}  // namespace engine
