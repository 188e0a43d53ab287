// Scene pictures for the jigsaw: square pictures composed from a sky, hills and emoji pictures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.h"

namespace engine {

// The names of the scene pictures, in jigsaw order.
const std::vector<std::string>& scenePictureNames();

// The emoji pictures the named scene shows (empty for an unknown name), so a caller can have
// them ready before composing.
std::vector<std::string> scenePictureParts(std::string_view name);

// Finds an emoji picture by name (nullptr: that emoji is left out of the picture).
using PictureLookup = std::function<const Image*(std::string_view name)>;

// Composes the named scene at size × size pixels; an empty image for an unknown name.
// Deterministic: the same name and pictures always give the same pixels, however many threads
// share it (`threads` counts the caller; a build without threads uses the caller alone). Reads
// nothing but its arguments, so scenes may be composed on several threads at once; `pictures`
// is called on the calling thread only.
Image composeScenePicture(std::string_view name, const PictureLookup& pictures, int size = 1024,
                          int threads = 1);

}  // namespace engine
