// The one table of scenes by name: each scene's builder is registered here.
#include "app/scene_table.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "shell/shell_scenes.h"
#ifndef MINDORA_NO_TOOL_SCENES
#include "tools/scenes/tool_scenes.h"
#endif

namespace {
std::vector<std::string>& toolScenes() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void registerAllScenes() {
    // Whatever the tool table adds is a tool scene, so the list is never written twice.
    const std::vector<std::string> before = engine::SceneRegistry::names();
#ifndef MINDORA_NO_TOOL_SCENES  // a build without them (the browser's)
    registerToolScenes();
#endif
    for (const std::string& name : engine::SceneRegistry::names())
        if (std::find(before.begin(), before.end(), name) == before.end())
            toolScenes().push_back(name);
    registerShellScenes();
}

bool isToolScene(const std::string& name) {
    return std::find(toolScenes().begin(), toolScenes().end(), name) != toolScenes().end();
}
