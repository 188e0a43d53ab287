// The one table of scenes by name: each scene's builder is registered here.
#include "app/scene_table.h"

#include "engine/core/world.h"
#include "engine/gallery/asset_gallery.h"
#include "shell/overlay_preview_scene.h"
#include "shell/shell_scenes.h"

void buildDemoScene(engine::World& world);
void buildUiGalleryScene(engine::World& world);
void buildMotionGalleryScene(engine::World& world);

void registerAllScenes() {
    engine::SceneRegistry::add("Demo", buildDemoScene);
    engine::SceneRegistry::add("UiGallery", buildUiGalleryScene);
    engine::SceneRegistry::add("MotionGallery", buildMotionGalleryScene);
    engine::registerAssetGallery();
    registerShellScenes();
    engine::SceneRegistry::add("OverlayPreview", buildOverlayPreviewScene);
}
