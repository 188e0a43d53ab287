// The art table. Sizes are the ones the scenes mostly draw at; art() rasterises other sizes.
#include "engine/assets/art.h"

namespace engine {

// Holds the table of named SVG pieces and finds a row by its name. The table is built once, on the
// first call, and findArtPiece reads that same vector, so a reference or pointer into it stays
// good until static objects are destroyed at exit. The names and files are views of string
// literals, which need no owner. A new piece needs just a new row here, with its raster size in
// pixels and its slice borders.
const std::vector<ArtPiece>& artPieces() {
    // Borders are in pixels of the default size, so change the two together. A 240 x 96 button
    // with borders of 44 keeps 96 - 88 = 8 rows between its corners to stretch, while
    // highlight_bar's 48 + 48 takes up its whole height of 96 and leaves 192 - 96 = 96 columns.
    // The time bars set two of the four values, 28 being half their thickness of 56.
    static const std::vector<ArtPiece> pieces = {
        // Sliced: corners keep their roundness however wide the button or bar is drawn.
        {"button_green", "button_green.svg", 240, 96, {44, 44, 44, 44}},
        {"button_blue", "button_blue.svg", 240, 96, {44, 44, 44, 44}},
        {"button_orange", "button_orange.svg", 240, 96, {44, 44, 44, 44}},
        {"button_pink", "button_pink.svg", 240, 96, {44, 44, 44, 44}},
        {"button_round", "button_round.svg", 128, 128, {}},
        // White, for buttons and tiles tinted by their widget colour.
        {"button_white", "button_white.svg", 240, 96, {44, 44, 44, 44}},
        {"close", "close.svg", 128, 128, {}},
        // Flat (no shadow), so a bar turned to any angle reads as one rounded stroke.
        {"highlight_bar", "highlight_bar.svg", 192, 96, {48, 48, 48, 48}},
        {"disc", "disc.svg", 128, 128, {}},
        {"panel", "panel.svg", 256, 256, {56, 56, 56, 56}},
        {"card_back", "card_back.svg", 160, 160, {40, 40, 40, 40}},
        {"card_front", "card_front.svg", 160, 160, {40, 40, 40, 40}},
        {"time_bar_frame", "time_bar_frame.svg", 640, 56, {28, 0, 28, 0}},
        {"time_bar_fill", "time_bar_fill.svg", 640, 56, {28, 0, 28, 0}},
        {"flag_en", "flag_en.svg", 180, 120, {}},
        {"flag_es", "flag_es.svg", 180, 120, {}},
        {"flag_pt", "flag_pt.svg", 180, 120, {}},
        {"badge_easy", "badge_easy.svg", 128, 128, {}},
        {"badge_normal", "badge_normal.svg", 128, 128, {}},
        {"badge_hard", "badge_hard.svg", 128, 128, {}},
        {"cup", "cup.svg", 200, 220, {}},
        {"cup_shadow", "cup_shadow.svg", 200, 56, {}},
        {"cups_table", "cups_table.svg", 1000, 180, {}},
        {"cover_tile", "cover_tile.svg", 96, 96, {}},
        {"track", "track.svg", 400, 64, {32, 0, 32, 0}},
        {"target", "target.svg", 120, 160, {}},
        {"tap_hint", "tap_hint.svg", 128, 128, {}},
        {"ring", "ring.svg", 128, 128, {}},
        {"hand", "hand.svg", 128, 160, {}},
        {"voice_icon", "voice_icon.svg", 128, 128, {}},
        {"ball", "ball.svg", 96, 96, {}},
        {"pipe", "pipe.svg", 320, 160, {}},
        {"reward_star", "reward_star.svg", 96, 96, {}},
        {"reward_star_off", "reward_star_off.svg", 96, 96, {}},
        {"brain_meter", "brain_meter.svg", 256, 212, {}},
        {"brain_meter_back", "brain_meter_back.svg", 256, 212, {}},
        {"key", "key.svg", 128, 128, {}},
        {"door", "door.svg", 128, 176, {}},
        {"arrow", "arrow.svg", 128, 96, {}},
        {"erase", "erase.svg", 128, 96, {}},
        {"gauge", "gauge.svg", 160, 160, {}},
        {"gauge_back", "gauge_back.svg", 160, 160, {}},
        {"mine_cover", "mine_cover.svg", 96, 96, {}},
        {"mine", "mine.svg", 96, 96, {}},
        {"flag", "flag.svg", 96, 96, {}},
        {"hint", "hint.svg", 96, 96, {}},
        {"button_flag", "button_flag.svg", 128, 128, {}},
        {"button_help", "button_help.svg", 128, 128, {}},
        {"time_bar_v_frame", "time_bar_v_frame.svg", 56, 640, {0, 28, 0, 28}},
        {"time_bar_v_fill", "time_bar_v_fill.svg", 56, 640, {0, 28, 0, 28}},
        {"mark_star", "mark_star.svg", 128, 128, {}},
        {"eye", "eye.svg", 160, 112, {}},
        {"turn_sideways", "turn_sideways.svg", 256, 256, {}},
        // Hidden objects (world-space sprites, rasterised at the size the screen needs).
        {"hog_backdrop", "hog_backdrop.svg", 512, 512, {}},
        {"hog_bar", "hog_bar.svg", 1000, 116, {}},
        {"clock", "clock.svg", 128, 128, {}},
        {"magnifier", "magnifier.svg", 128, 128, {}},
        {"speaker", "speaker.svg", 128, 128, {}},
        {"play_button", "play_button.svg", 256, 256, {}},
        {"white_square", "white_square.svg", 16, 16, {}},
    };
    return pieces;
}

// The match is exact and case-sensitive, on the texture name without ".svg". An unknown name gives
// null, so test the result before using it.
const ArtPiece* findArtPiece(std::string_view name) {
    // The loop variable must stay a reference: a copy would make &p the address of a local that is
    // gone after the return. The first match wins, so a second row with the same name would never
    // be found.
    for (const ArtPiece& p : artPieces())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
