// Spoken lines.
#include "shell/voice.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/session.h"
#include "engine/core/settings_store.h"
#include "engine/core/world.h"

using namespace engine;

namespace voice {

namespace {
// Variants are numbered from 1, so 5 covers "praise1" to "praise5"; a number with no line in the
// voice bank makes say() return false.
constexpr int kPraises = 5;
constexpr int kEncouragements = 2;

// Its own sequence, so the words never move the games' shared generator (a seed replays a
// game exactly, with or without voice).
unsigned nextDraw() {
    // Unsigned arithmetic wraps by definition. The low bits of such a generator repeat quickly, so
    // the shift drops eight of them before the modulo in nextVariant.
    static unsigned state = 12345;
    state = state * 1103515245u + 12345u;
    return state >> 8;
}

bool sayVariant(World& world, const char* stem, int count, int& last) {
    // `last` moves on even when say() then stays silent.
    last = nextVariant(count, last, nextDraw());
    return say(world, stem + std::to_string(last + 1));
}
}  // namespace

bool enabled(World& world) {
    return world.settings().getInt(kVoiceKey, 1) != 0;
}

void setEnabled(World& world, bool on) {
    world.settings().setInt(kVoiceKey, on ? 1 : 0);
    // say() checks the setting only when a line starts, so one already speaking must be stopped
    // here.
    if (!on)
        if (auto* audio = world.system<AudioSystem>()) audio->stopSpeaking();
}

const char* languageFolder(int idioma) {
    return idioma == 1 ? "en" : idioma == 2 ? "es" : "pt";
}

bool say(World& world, std::string_view id, How how) {
    if (!enabled(world)) return false;
    auto* audio = world.system<AudioSystem>();
    if (!audio) return false;
    const AudioClip* clip =
        SoundBank::global().voiceLine(languageFolder(session().language), id);
    if (!clip) return false;
    SoundEvent e{clip->name(), 1.0f, 1.0f, world.time(), "Voice", false};
    // TapEcho leaves ambient sounds out of its count, so a line no tap asked for doesn't suppress
    // the echo.
    e.ambient = !how.answersTap;
    audio->say({*clip, e, how.afterCurrent, how.crossesScene,
                world.clock().nowMilliseconds() / 1000.0});
    return true;
}

int nextVariant(int count, int last, unsigned draw) {
    if (count <= 1) return 0;
    if (last < 0 || last >= count) return static_cast<int>(draw % static_cast<unsigned>(count));
    // One of the others: skip over `last`.
    const int pick = static_cast<int>(draw % static_cast<unsigned>(count - 1));
    // With count 5 and last 2, pick is 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4. With count 2
    // the variants simply alternate.
    return pick >= last ? pick + 1 : pick;
}

bool praise(World& world) {
    // Static, so the no-repeat rule also holds across scene changes.
    static int last = -1;
    return sayVariant(world, "praise", kPraises, last);
}

bool encourage(World& world) {
    static int last = -1;
    return sayVariant(world, "try", kEncouragements, last);
}

}  // namespace voice
