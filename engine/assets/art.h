// The SVG art pieces under assets/art/: names, files, default raster sizes and slice borders.
#pragma once

#include <string_view>
#include <vector>

#include "engine/assets/texture_library.h"

namespace engine {

struct ArtPiece {
    std::string_view name;      // texture name
    std::string_view file;      // under <source assets>/art/
    int width = 0, height = 0;  // default raster size in pixels
    NineSlice slice;            // at the default size; scaled with the raster
};

const std::vector<ArtPiece>& artPieces();
const ArtPiece* findArtPiece(std::string_view name);

}  // namespace engine
