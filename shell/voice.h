// What the games say aloud: instructions, game names, praise and encouragement from the voice
// bank made at build time, in the session's language, with the parents' on/off switch.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace voice {

// Settings keys: "VOICE" 1 speaks (the default), 0 keeps quiet; "HANDS_SHOWN" has bit n-1 set
// once game n's showing hand has been shown.
inline constexpr const char* kVoiceKey = "VOICE";
inline constexpr const char* kHandsKey = "HANDS_SHOWN";

bool enabled(engine::World& world);
void setEnabled(engine::World& world, bool on);

// The voice bank's folder for a language code (1 "en", 2 "es", anything else "pt").
const char* languageFolder(int idioma);

struct How {
    bool answersTap = false;    // said because of a tap (a button), so it is that tap's answer
    bool afterCurrent = false;  // wait for the line speaking now to end instead of cutting it
    bool crossesScene = false;  // keeps speaking when the scene changes (a game's name)
};

// Says line `id` ("game5", "choose") in the session's language, stopping any other line.
// Nothing when the voice is off, or when the bank has no such line. Returns whether a line
// started or was queued.
bool say(engine::World& world, std::string_view id, How how = {});

// A praise line for a win overlay and an encouragement for a lose or a time-out: a few
// variants, never the same twice in a row.
bool praise(engine::World& world);
bool encourage(engine::World& world);

// Picks the next of `count` variants after `last` (-1: none yet) from `draw`, never `last`
// again (the praise rule, on its own for tests).
int nextVariant(int count, int last, unsigned draw);

}  // namespace voice
