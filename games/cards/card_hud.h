// The side column of the timed card games (memory pattern, shapes): brain meter on top, the
// time bar standing upright beside a column of reward stars, and the field the board sits in.
#pragma once

#include <vector>

namespace engine {
class ImageWidget;
class SceneObject;
class World;
}  // namespace engine

namespace cards {

// Canvas units of the side column: wide enough for the brain meter, narrow enough to leave the
// board most of a 4:3 screen.
inline constexpr float kHudWidth = 150;
inline constexpr float kHudGap = 12;

struct SideHud {
    // "Campo": the play area less the column; put the board (a CardGrid) and its table here.
    // Its upper-left corner is the play area's, so the grid keeps clear of the home button.
    engine::SceneObject* field = nullptr;
    engine::SceneObject* root = nullptr;        // "Hud", at the play area's right edge
    engine::ImageWidget* timeBar = nullptr;     // progress_bar (empties downwards)
    engine::ImageWidget* brain = nullptr;       // progress_brain
    std::vector<engine::SceneObject*> rewards;  // progress_animation, 0 at the bottom
};

// Builds the field and the column under the frame's play area.
SideHud addSideHud(engine::World& world, engine::SceneObject* playArea);

}  // namespace cards
