// The picture catalogue: names, categories, emoji codepoints and the files drawn from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PictureEntry {
    std::string name;      // plain English, unique: the texture's name
    std::string category;  // "animals", "fruit", "food", "vehicles", "toys", "nature"
    uint32_t codepoint = 0;
    // Its black silhouette is a plain disc (a ball, a kiwi): useless where silhouettes are matched.
    bool roundSilhouette = false;
    // Pictures a small child confuses share a group ("big_cats": cat, tiger, lion); "" for none.
    std::string lookAlike;
};

// The look-alike group of a catalogue picture, or "" (no group, or not in the catalogue).
std::string_view lookAlikeGroup(std::string_view name);

// The catalogue compiled into the program from assets/pictures/catalogue.tsv, in file order.
// It is there even when the picture files are not, so the games always get their named pictures.
const std::vector<PictureEntry>& pictureCatalogue();

// Parses catalogue text: name<TAB>category<TAB>hex codepoint, then optional flags ("round",
// "like:GROUP") in further columns, per line; '#' starts a comment.
// Bad lines and repeated names are skipped and described in `errors`.
std::vector<PictureEntry> parsePictureCatalogue(std::string_view text,
                                                std::vector<std::string>* errors = nullptr);

// The file a picture is drawn into at build time, in the generated pictures folder:
// "u" and the codepoint in lower-case hex, then ".png" (cat: "u1f408.png").
std::string pictureFileName(const PictureEntry& entry);

}  // namespace engine
