// The one table of scenes by name: each scene's builder is registered here.
#include "app/scene_table.h"

#include "engine/core/world.h"
#include "shell/shell_scenes.h"
#include "tools/scenes/tool_scenes.h"

void registerAllScenes() {
    registerToolScenes();
    registerShellScenes();
}
