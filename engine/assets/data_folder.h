// Where the game's read-only data is: the build tree's folders, or an installed tree's
// <prefix>/share/mindora beside <prefix>/games (or bin), wherever that tree is copied or moved.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/texture_library.h"

namespace engine {

// An installed tree keeps its data in <prefix>/share/mindora, laid out as two folders:
// assets/ (what we author: art, picture SVGs, word files, the icon) and generated/ (what the
// build makes: the pictures, the spoken names).
AssetPaths assetPathsIn(const std::filesystem::path& dataFolder);

struct DataFolderChoice {
    AssetPaths paths;
    // The installed-tree data folder the paths came from; empty for the build tree's folders or
    // folders named one by one in the environment.
    std::filesystem::path dataFolder;
    // How the folders were chosen, for the log: "MINDORA_DATA_DIR", "installed", "build tree".
    std::string origin;
};

using EnvLookup = std::function<const char*(const char*)>;

// The build tree the program was compiled in: its asset folders and its build folder. A build
// whose data always sits at the compiled-in folders when it runs (the browser's packed files)
// has no build folder.
struct BuildTree {
    AssetPaths paths;
    std::filesystem::path folder;
    static BuildTree compiledIn();
};

// Picks the data folders of a run, first match wins:
//  1. MINDORA_DATA_DIR: a folder laid out as an installed tree's share/mindora (tests, or a
//     data folder kept elsewhere);
//  2. <programFolder>/../share/mindora when it exists (an installed or unpacked tree);
//  3. the build tree's folders when the program is inside its build folder, cannot tell where
//     it is, or was built with no build folder (see BuildTree);
//  4. otherwise <programFolder>/../share/mindora all the same, so the log names the folder an
//     installed program should have had: an installed copy never reads the build tree.
// MINDORA_ASSETS_DIR and MINDORA_GENERATED_DIR then replace one folder each.
DataFolderChoice chooseDataFolders(
    const std::filesystem::path& programFolder,
    const EnvLookup& env = [](const char* n) { return std::getenv(n); },
    const BuildTree& buildTree = BuildTree::compiledIn());

// What the game needs of its data folders and does not find there (paths relative to their
// folder, "assets/art" style for an installed tree's layout); empty when nothing is missing.
// The spoken names are left out: without them the menu plays chimes, by design.
std::vector<std::string> missingData(const AssetPaths& paths);

// The one log line about missing data, naming the folder looked in and what it lacks; empty
// when nothing is missing.
std::string missingDataLine(const DataFolderChoice& choice, const std::vector<std::string>& missing);

}  // namespace engine
