// Registers the tool scenes by their names.
#include "tools/scenes/tool_scenes.h"

#include "engine/core/world.h"
#include "tools/scenes/asset_gallery.h"
#include "tools/scenes/overlay_preview_scene.h"

// Adds the builder function of each tool scene to the registry under a name, so that a scene can
// be chosen by that text and built into a World.
void registerToolScenes() {
    engine::SceneRegistry::add("Demo", buildDemoScene);
    engine::SceneRegistry::add("UiGallery", buildUiGalleryScene);
    engine::SceneRegistry::add("MotionGallery", buildMotionGalleryScene);
    engine::SceneRegistry::add("AssetGallery", buildAssetGallery);
    engine::SceneRegistry::add("OverlayPreview", buildOverlayPreviewScene);
}
