// The one table of scenes by name.
#pragma once

#include <string>

// Registers every scene of the game with the engine's scene registry.
void registerAllScenes();
// Whether `name` is one of the tool scenes (galleries, previews): for us, not for children.
bool isToolScene(const std::string& name);
