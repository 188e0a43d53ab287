// Build-time tool: rasterises the picture catalogue from a colour emoji font into one small PNG
// per picture (uCODEPOINT.png), so the game decodes only the pictures a scene shows.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a tab-separated catalogue into one square PNG per entry plus pictures.tsv, a listing of
// what was written. The main function reads the catalogue into entries, picks one cell size for
// the whole run, then fills a fresh RGBA buffer per entry, either from the font's colour bitmap or
// with a placeholder disc. The buffer goes to writePng, which chooses indexed or RGBA output and
// leaves the libpng calls to encodePng. A bad catalogue line or a failed write ends the run with
// status 1, while a missing glyph or font only yields placeholders.
struct Entry {
    std::string name;
    std::string category;
    uint32_t codepoint = 0;
};

// Keeps reading after a bad line so that one run reports every problem, then returns false if
// there was any. Good entries are still appended to out in that case, so a caller must look at the
// result before using them.
bool readCatalogue(const std::string& path, std::vector<Entry>& out) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "emoji-atlas: cannot read the catalogue " << path << "\n";
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        // Lines with Windows endings keep their CR after getline. Dropping it first lets a bare CR
        // count as a blank line and keeps it out of the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        std::string cp;
        if (!std::getline(fields, e.name, '\t') || !std::getline(fields, e.category, '\t') ||
            !std::getline(fields, cp, '\t')) {
            std::cerr << path << ":" << lineNo << ": expected name, category and codepoint\n";
            ok = false;
            continue;
        }
        try {
            // Base 16 without a "U+" prefix: "1F600" gives 0x1F600, while "U+1F600" makes stoul
            // throw and lands in the handler below.
            e.codepoint = static_cast<uint32_t>(std::stoul(cp, nullptr, 16));
        } catch (...) {
            std::cerr << path << ":" << lineNo << ": bad codepoint '" << cp << "'\n";
            ok = false;
            continue;
        }
        // Checked last, so a name on a line already rejected for its codepoint does not count as
        // taken.
        if (!seen.insert(e.name).second) {
            std::cerr << path << ":" << lineNo << ": duplicate picture name '" << e.name << "'\n";
            ok = false;
            continue;
        }
        out.push_back(e);
    }
    return ok;
}

// A soft coloured disc, so a glyph the font lacks still shows as a distinct picture.
void drawPlaceholder(std::vector<uint8_t>& rgba, int stride, int x0, int y0, int size,
                     size_t seed) {
    // The seed alone fixes the colour, and each channel stays within 80 to 239. Seed 3 gives 80 +
    // 159 = 239, 80 + 291 % 160 = 211 and 80 + 93 = 173.
    const uint8_t r = static_cast<uint8_t>(80 + (seed * 53) % 160);
    const uint8_t g = static_cast<uint8_t>(80 + (seed * 97) % 160);
    const uint8_t b = static_cast<uint8_t>(80 + (seed * 31) % 160);
    const float c = size / 2.0f, rad = size * 0.42f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Alpha falls from 1 to 0 over one pixel around the radius, which smooths the edge.
            // For size 136 the radius is 57.12, so a pixel centre 57.5 away gets about 0.12,
            // stored as 30.
            const float a = std::clamp(rad - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &rgba[(static_cast<size_t>(y0 + y) * stride + x0 + x) * 4];
            p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<uint8_t>(a * 255);
        }
}

// Copies a premultiplied BGRA glyph bitmap into the atlas as straight RGBA, centred in its cell.
void blitGlyph(const FT_Bitmap& bm, std::vector<uint8_t>& rgba, int stride, int x0, int y0,
               int cell) {
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // A 136 x 128 glyph in a 136 cell starts at column 0 and row 4. A glyph larger than the cell
    // gets a negative offset and relies on the clipping below.
    const int ox = x0 + (cell - w) / 2, oy = y0 + (cell - h) / 2;
    for (int y = 0; y < h; ++y) {
        // The pitch is the signed byte step from one row to the next; it can include padding, so
        // it must not be replaced by w * 4.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < w; ++x) {
            const int tx = ox + x, ty = oy + y;
            // Clips to the cell rather than to the buffer, so an oversized glyph could not spill
            // into a neighbouring cell. With width 140 in a cell of 136, two columns are lost on
            // each side.
            if (tx < x0 || ty < y0 || tx >= x0 + cell || ty >= y0 + cell) continue;
            const uint8_t b = src[x * 4], g = src[x * 4 + 1], r = src[x * 4 + 2],
                          a = src[x * 4 + 3];
            uint8_t* p = &rgba[(static_cast<size_t>(ty) * stride + tx) * 4];
            // Avoids dividing by zero below, and gives all fully transparent pixels the same
            // value, so they take a single palette entry in writePng.
            if (a == 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            auto unpremultiply = [a](uint8_t c) {
                // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
                // 128. The cap matters when a channel exceeds its alpha, as c = 130 with a = 128
                // would give 259.
                return static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
            };
            p[0] = unpremultiply(r), p[1] = unpremultiply(g), p[2] = unpremultiply(b), p[3] = a;
        }
    }
}

// The libpng calls, apart from the function that builds the palette: libpng reports errors by
// longjmp, and no local here changes after the setjmp.
[[gnu::noinline]] bool encodePng(FILE* f, int w, int h, bool palette, png_color* entries,
                                 png_byte* alphas, int colours, const uint8_t* indexed,
                                 const uint8_t* rgba) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order counts: setjmp needs a valid png to reach its jump buffer. Later libpng errors
    // come back to this line with a non-zero value, and the same branch frees both structures. The
    // file stays open here, because writePng closes it.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_set_PLTE(png, info, entries, colours);
        // PLTE holds only RGB, so each entry's alpha travels in tRNS, with one value per palette
        // entry.
        png_set_tRNS(png, info, alphas, colours, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, palette ? &indexed[static_cast<size_t>(y) * w]
                                   : &rgba[static_cast<size_t>(y) * w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the cell as an indexed PNG when it has at most 256 colours (the font's bitmaps are
// quantised, so nearly all do): a quarter of the bytes to inflate at start-up, same pixels.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
    // Maps each packed RGBA value to its palette index, numbered from 0 in order of first
    // appearance.
    std::map<uint32_t, int> colours;
    std::vector<uint8_t> indexed(static_cast<size_t>(w) * h);
    bool palette = true;
    for (size_t i = 0; i < indexed.size() && palette; ++i) {
        const uint8_t* p = &rgba[i * 4];
        const uint32_t key = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                             (uint32_t{p[2]} << 8) | uint32_t{p[3]};
        auto it = colours.find(key);
        if (it == colours.end()) {
            // An index must fit in one byte. The 257th distinct colour clears the flag, which also
            // ends the loop; the half-filled index buffer is then ignored and the RGBA data is
            // written instead.
            if (colours.size() == 256) palette = false;
            it = colours.emplace(key, static_cast<int>(colours.size())).first;
        }
        indexed[i] = static_cast<uint8_t>(it->second);
    }
    std::vector<png_color> entries(colours.size());
    std::vector<png_byte> alphas(colours.size());
    for (const auto& [key, i] : colours) {
        if (!palette) break;
        entries[static_cast<size_t>(i)] = {static_cast<png_byte>(key >> 24),
                                           static_cast<png_byte>(key >> 16),
                                           static_cast<png_byte>(key >> 8)};
        alphas[static_cast<size_t>(i)] = static_cast<png_byte>(key);
    }

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::cerr << "emoji-atlas: cannot write " << path << "\n";
        return false;
    }
    const bool written = encodePng(f, w, h, palette, entries.data(), alphas.data(),
                                   static_cast<int>(entries.size()), indexed.data(), rgba.data());
    if (!written) std::cerr << "emoji-atlas: libpng failed writing " << path << "\n";
    // Closing comes first in the condition so that it happens even after a libpng failure. Its
    // result counts too, since buffered data may fail to reach the disk only at this point.
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: emoji_atlas CATALOGUE.tsv FONT.ttf OUT_DIR\n";
        return 2;
    }
    const std::string cataloguePath = argv[1], fontPath = argv[2];
    const std::filesystem::path outDir = argv[3];

    std::vector<Entry> entries;
    if (!readCatalogue(cataloguePath, entries)) return 1;
    // The error code is not examined here; if the directory cannot be made, opening the first file
    // in it fails and ends the run.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::cerr << "emoji-atlas: FreeType failed to start\n";
        return 1;
    }
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        // Still write placeholders, so the game runs and names stay intact.
        std::cerr << "emoji-atlas: cannot open the emoji font " << fontPath
                  << "; every picture becomes a placeholder\n";
        // A null face is what the sizing step and the drawing loop test, so every entry takes the
        // placeholder path at the default cell size.
        face = nullptr;
    }
    // Colour bitmap fonts carry fixed strikes only (Noto Color Emoji: one, 136 x 128); the game
    // scales the pictures, so the largest strike is the one to keep.
    int cell = 136;
    if (face && face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
        FT_Select_Size(face, best);
        // The larger side makes the cell square without cropping the strike: 136 x 128 gives 136.
        cell = std::max<int>(face->available_sizes[best].width, face->available_sizes[best].height);
    } else if (face) {
        // A width of 0 tells FreeType to use the same value as the height.
        FT_Set_Pixel_Sizes(face, 0, 128);
        cell = 136;
    }

    // The listing doubles as the build step's stamp: written last, after every picture.
    std::ostringstream listing;
    listing << "# Pictures drawn by emoji_atlas from " << cataloguePath << "\n"
            << "# name<TAB>category<TAB>file<TAB>width<TAB>height<TAB>drawn|placeholder\n";
    int missing = 0;
    for (const Entry& e : entries) {
        std::vector<uint8_t> rgba(static_cast<size_t>(cell) * cell * 4, 0);
        bool drawn = false;
        if (face) {
            const FT_UInt glyph = FT_Get_Char_Index(face, e.codepoint);
            // Index 0 means the font has no glyph for the codepoint. The pixel mode is checked as
            // well because blitGlyph reads four bytes per pixel, so a glyph in another format must
            // become a placeholder.
            if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) == 0 &&
                face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                blitGlyph(face->glyph->bitmap, rgba, cell, 0, 0, cell);
                drawn = true;
            }
        }
        if (!drawn) {
            ++missing;
            char cp[16];
            std::snprintf(cp, sizeof cp, "U+%04X", e.codepoint);
            std::cerr << "emoji-atlas: no colour glyph for '" << e.name << "' (" << cp
                      << "); drawing a placeholder\n";
            // Seeding with the name's hash ties the disc's colour to the picture's name rather
            // than to its place in the catalogue.
            drawPlaceholder(rgba, cell, 0, 0, cell, std::hash<std::string>{}(e.name));
        }
        char file[32];
        // Lower-case hex without padding: 0x1F600 becomes u1f600.png and 0x39 becomes u39.png.
        std::snprintf(file, sizeof file, "u%x.png", e.codepoint);
        if (!writePng((outDir / file).string(), rgba, cell, cell)) return 1;
        listing << e.name << '\t' << e.category << '\t' << file << '\t' << cell << '\t' << cell
                << '\t' << (drawn ? "drawn" : "placeholder") << '\n';
    }
    // The face goes before the library, since FT_Done_FreeType also destroys the faces that belong
    // to it.
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // An earlier return leaves any previous listing untouched, so it is not renewed by a run that
    // failed on a picture.
    std::ofstream index(outDir / "pictures.tsv");
    index << listing.str();
    index.close();
    // Tested after close, because the last buffered bytes are written there and a full disk may
    // only show then.
    if (!index) {
        std::cerr << "emoji-atlas: cannot write " << (outDir / "pictures.tsv").string() << "\n";
        return 1;
    }
    std::cout << "emoji-atlas: " << entries.size() << " pictures (" << missing
              << " placeholders) of " << cell << " px in " << outDir.string() << "\n";
    return 0;
}
