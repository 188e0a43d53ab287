// The one table of scenes by name.
#pragma once

// Registers every scene of the game with the engine's scene registry.
void registerAllScenes();
