// Guess the picture: dealing a round, uncovering the picture, the round clock, picks, the reward
// steps and the win.
#include "games/observation/game1_guess.h"

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image_widget.h"
#include "shell/game_helper.h"
#include "shell/progress.h"
#include "shell/say_again.h"
#include "shell/voice.h"

using engine::SceneObject;

// Runs a guessing round as a chain of routines that share two flags. init() deals the pictures and
// starts destaparPanel(), which uncovers the tiles while update() runs the clock down. A right
// pick or the end of the time sets _STOP_GAME, which closes picks and hurries the tiles. If
// another round follows, pararAnimacion() sets _STOP_ANIMATION to drop the tiles still left, and a
// delayed init() clears both flags. When the brain meter is full, addProgress() leads to
// openWinLayer() instead.
Game1_Guess::Speeds Game1_Guess::speedsFor(int dificultad) {
    if (dificultad == 1) return {0.3f, 0.1f, 0.05f};
    if (dificultad == 2) return {1, 0.5f, 0.2f};
    return {2, 1, 1};
}

void Game1_Guess::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    // The paces are copied once here, so dificultad must be set before start() runs; a later
    // change to it has no effect on them.
    const Speeds s = speedsFor(dificultad);
    timeToNext1 = s.next1;
    timeToNext2 = s.next2;
    timeToNext3 = s.next3;
    if (arrayImages.size() < arrayOptions.size())
        engine::Log::error("Game1_Guess: ", arrayImages.size(), " pictures for ",
                           arrayOptions.size(), " options; some options stay empty");
    startRoutine(init(0));
}

void Game1_Guess::update() {
    // While a round is decided the clock stands still, which also keeps this ending from being
    // started again on every frame until init() deals anew.
    if (_STOP_GAME) return;
    if (!progress::tickRoundClock(timeLeft, _TIME_PROGRESS_BAR,
                                  static_cast<float>(world().deltaTime()), progress_bar))
        return;
    _STOP_GAME = true;
    timeLeft = _TIME_PROGRESS_BAR;
    play(soundNoComplete);
    voice::encourage(world());
    // The delays belong together: at 4 s the remaining tiles drop, and at 5 s the next deal covers
    // everything again, which leaves the whole picture in view for about a second.
    startRoutine("pararAnimacion", pararAnimacion(4));
    startRoutine("init", init(5));
}

engine::Routine Game1_Guess::init(float timeToWait) {
    co_await wait(timeToWait);
    // The uncovering loop walks panelArrayDestapar by index. Left running, it would go on taking
    // tiles off the new round, in the order shuffled below.
    stopRoutine("destaparPanel");
    timeLeft = _TIME_PROGRESS_BAR;
    progress::startRound(progress_bar, progress_animation);
    // Every option starts the round in its rest colour and size: the last round's right pick
    // would otherwise stay green on a picture that is wrong now.
    for (int i = 0; i < static_cast<int>(arrayOptions.size()); ++i) resetOption(i);
    for (int k = 0; k < static_cast<int>(panelArrayDestapar.size()); ++k) showTile(k, true);
    // Only the order of the list changes, not the tiles' places on the board, so the picture opens
    // up in a different pattern each round.
    GameHelper::RandomizeArray(panelArrayDestapar);
    GameHelper::RandomizeArray(arrayImages);
    // Options past the end of a short pool stay empty rather than reading beyond it.
    for (size_t i = 0; i < arrayOptions.size(); ++i)
        if (arrayOptions[i])
            arrayOptions[i]->texture = i < arrayImages.size() ? arrayImages[i] : nullptr;
    // The answer is drawn from the front part of the shuffled pool, the same entries just dealt to
    // the options. With 4 options and 40 pictures it comes from the first 4, so one card shows it.
    const int options = static_cast<int>(std::min(arrayOptions.size(), arrayImages.size()));
    if (panelImagen && options > 0)
        panelImagen->texture = arrayImages[static_cast<size_t>(engine::Random::range(0, options))];
    _STOP_GAME = false;
    _STOP_ANIMATION = false;
    // Started after both flags are cleared, because the loop reads them from its first tile on.
    startRoutine("destaparPanel", destaparPanel());
}

engine::Routine Game1_Guess::destaparPanel() {
    // With the scene's 36 tiles the waits add up to about 5 s on easy (11 × 0.3 + 10 × 0.1 + 15 ×
    // 0.05), 19 s on normal and 47 s on the slowest pace. The last is longer than the 25 s round,
    // so there the time can run out with tiles still on.
    float t = timeToNext1;
    for (int k = 0; k < static_cast<int>(panelArrayDestapar.size()); ++k) {
        // Once the round is decided the rest goes one tile a frame.
        if (_STOP_GAME)
            t = 0;
        else if (k >= 21)
            t = timeToNext3;
        else if (k >= 11)
            t = timeToNext2;
        if (!_STOP_ANIMATION) {
            play(soundCorrectStep, 0.05f);
            co_await wait(t);
            showTile(k, false);
        }
        // Tested again because the flag can change during the wait above. From then on no wait is
        // reached, so all the remaining tiles go in one frame; hiding the same tile twice does no
        // harm.
        if (_STOP_ANIMATION) showTile(k, false);
    }
}

void Game1_Guess::clickImage(int num) {
    if (_STOP_GAME) return;
    if (num < 0 || num >= static_cast<int>(arrayOptions.size())) return;
    // Pictures are compared by name. The empty check keeps a round without a picture from matching
    // an option without one, as both give an empty name.
    if (!answer().empty() && option(num) == answer()) {
        _STOP_GAME = true;
        play(soundAcierto);
        playOn(num, "Acierto");
        startRoutine("addProgress", addProgress());
        return;
    }
    // A wrong pick leaves the round open and costs 10 of the 25 seconds. Ending the round is left
    // to update(). The meter loses 0.05, a little more than one reward step of 0.04 brings in.
    timeLeft -= 10;
    progress::addToBrain(progress_brain, -0.05f);
    play(soundFallo);
    playOn(num, "Fallo");
}

engine::Routine Game1_Guess::addProgress() {
    // The number of steps is taken from the time bar, so it has to be read before the bar is
    // emptied below.
    const int n = progress::rewardSteps(progress_bar ? progress_bar->fillAmount() : 0);
    bool full = false;
    for (int i = 0; i < n; ++i) {
        progress::rewardStep(i, progress_bar, progress_animation);
        co_await wait(0.25);
        // Each step overwrites the result, so the last one decides. With no steps at all it stays
        // false and the next round is dealt.
        full = progress::addToBrain(progress_brain, 0.04f);
    }
    if (progress_bar) progress_bar->setFillAmount(0);
    if (!full) {
        startRoutine("pararAnimacion", pararAnimacion(2.5f));
        startRoutine("init", init(3.5f));
        co_return;
    }
    // No init() is queued on this path, and nothing else clears the flag, so picks and clock stay
    // shut behind the win layer.
    _STOP_GAME = true;
    startRoutine("openWinLayer", openWinLayer(3.0f));
}

engine::Routine Game1_Guess::pararAnimacion(float time) {
    co_await wait(time);
    _STOP_ANIMATION = true;
}

engine::Routine Game1_Guess::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

void Game1_Guess::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc) audioSrc->playOneShot(clip, volume);
}

// Switches the widget, not the object, and covering() reads the same switch. There is no range
// check on k: callers must pass an index inside the list.
void Game1_Guess::showTile(int k, bool cover) const {
    SceneObject* tile = panelArrayDestapar[static_cast<size_t>(k)];
    auto* image = tile ? tile->getComponent<engine::RawImageWidget>() : nullptr;
    if (image) image->setEnabled(cover);
}

void Game1_Guess::playOn(int num, const char* state) const {
    engine::RawImageWidget* o = arrayOptions[static_cast<size_t>(num)];
    // Climbs from the option's picture to the nearest object with a player and stops there, even
    // if that player lacks the clip.
    for (SceneObject* at = o ? &o->object() : nullptr; at; at = at->parent()) {
        if (auto* player = at->getComponent<engine::AnimationPlayer>()) {
            if (player->hasClip(state)) player->play(state);
            return;
        }
    }
}

// Takes the same climb as playOn(), so it resets the very player that a pick has set going.
void Game1_Guess::resetOption(int num) const {
    engine::RawImageWidget* o = arrayOptions[static_cast<size_t>(num)];
    for (SceneObject* at = o ? &o->object() : nullptr; at; at = at->parent()) {
        if (auto* player = at->getComponent<engine::AnimationPlayer>()) {
            player->resetToInitialPose();
            return;
        }
    }
}

bool Game1_Guess::covering(int k) const {
    if (k < 0 || k >= static_cast<int>(panelArrayDestapar.size()) || !panelArrayDestapar[k])
        return false;
    auto* image =
        panelArrayDestapar[static_cast<size_t>(k)]->getComponent<engine::RawImageWidget>();
    return image && image->enabled();
}

int Game1_Guess::tilesCovering() const {
    int n = 0;
    for (int k = 0; k < static_cast<int>(panelArrayDestapar.size()); ++k) n += covering(k);
    return n;
}

std::string Game1_Guess::answer() const {
    return panelImagen && panelImagen->texture ? panelImagen->texture->name : std::string();
}

// Yields an empty name for a bad index, a null entry or an option left without a picture, so
// clickImage() and the dump need no checks of their own.
std::string Game1_Guess::option(int i) const {
    if (i < 0 || i >= static_cast<int>(arrayOptions.size())) return {};
    const engine::RawImageWidget* o = arrayOptions[static_cast<size_t>(i)];
    return o && o->texture ? o->texture->name : std::string();
}

void Game1_Guess::describeFields(engine::Description& out) const {
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("_STOP_ANIMATION", _STOP_ANIMATION);
    out.add("timeLeft", timeLeft);
    out.add("timeToNext1", timeToNext1);
    out.add("timeToNext2", timeToNext2);
    out.add("timeToNext3", timeToNext3);
    out.add("answer", answer());
    std::string options;
    // Gives a list such as "cat|dog|fox|owl". An empty option still gets its separator, so the
    // position in the text matches the index.
    for (int i = 0; i < static_cast<int>(arrayOptions.size()); ++i)
        options += (i ? "|" : "") + option(i);
    out.add("options", options);
    out.add("tilesCovering", tilesCovering());
}
