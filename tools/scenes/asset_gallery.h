// The "AssetGallery" scene: every picture with its name and silhouette, every art piece, the
// scene pictures, and text in the three languages, for checking the assets by eye.
#pragma once

#include "engine/core/world.h"

void buildAssetGallery(engine::World& world);
