// The card games' scene table.
#include "games/cards/card_scenes.h"

#include "engine/core/world.h"

void registerCardScenes() {
    engine::SceneRegistry::add("Game5_Memory", buildGame5MemoryScene);
}
