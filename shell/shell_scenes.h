// The shell's own scenes: "MainMenu" and the parent area "ParentalScreen".
#pragma once

namespace engine {
class World;
}

void buildMainMenuScene(engine::World& world);
void buildParentalScreenScene(engine::World& world);

// Registers both scenes by name with the engine's scene registry.
void registerShellScenes();
