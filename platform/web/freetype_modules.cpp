// The browser build's FreeType holds only what draws our TrueType font: the TrueType driver, the
// SFNT tables and the smooth (anti-aliased) rasteriser. FreeType's own start-up adds every
// module its library was built with (CFF, Type 1, CID, PFR, BDF, PCF, Windows fonts, the
// auto-hinter with its tables...), about 165 KB of the gzipped download the game never runs:
// the text drawn is the same pixel for pixel. These take the place of its start-up
// (ftinit.c), linked into the program ahead of the library, through FreeType's public
// interface for a library with modules of one's choice (FT_New_Library, FT_Add_Module).
// Built with only these modules in its ftmodule.h, FreeType would do the same without this file.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>

namespace {
void* allocate(FT_Memory, long size) {
    return std::malloc(static_cast<size_t>(size));
}
void release(FT_Memory, void* block) {
    std::free(block);
}
void* reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, static_cast<size_t>(size));
}
// One memory object for every library: it holds no state of its own.
FT_MemoryRec_ memory{nullptr, allocate, release, reallocate};
}  // namespace

extern "C" {

// The modules' classes, as the library's own module list names them.
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;

void FT_Add_Default_Modules(FT_Library library) {
    FT_Add_Module(library, &tt_driver_class);
    FT_Add_Module(library, &sfnt_module_class);
    FT_Add_Module(library, &ft_smooth_renderer_class);
}

// A page has no environment to read FREETYPE_PROPERTIES from.
void FT_Set_Default_Properties(FT_Library) {}

FT_Error FT_Init_FreeType(FT_Library* library) {
    const FT_Error error = FT_New_Library(&memory, library);
    if (!error) FT_Add_Default_Modules(*library);
    return error;
}

FT_Error FT_Done_FreeType(FT_Library library) {
    return FT_Done_Library(library);
}
}
