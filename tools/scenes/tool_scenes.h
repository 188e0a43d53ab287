// The tool scenes: galleries of the assets, widgets and motion, a stand-in game showing the
// shared overlays, and the engine demo. They are for looking at pieces by hand and for the
// command-line tests, never part of the product; the app registers them beside the games.
#pragma once

namespace engine {
class World;
}  // namespace engine

void buildDemoScene(engine::World& world);
void buildUiGalleryScene(engine::World& world);
void buildMotionGalleryScene(engine::World& world);

// Adds Demo, UiGallery, MotionGallery, AssetGallery and OverlayPreview to the scene table.
void registerToolScenes();
