// The scenes of the card games, registered with the engine by the app's scene table.
#pragma once

namespace engine {
class World;
}

// Adds every card-game scene to the scene registry under its name.
void registerCardScenes();

// Scene builders, one per game (each in its game's *_scene.cpp).
void buildGame5MemoryScene(engine::World& world);
