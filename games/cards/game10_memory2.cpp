// Memory pattern: the pattern shown and covered, the clicks, the round clock and the rewards.
#include "games/cards/game10_memory2.h"

#include <algorithm>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "games/cards/card_board.h"
#include "shell/game_helper.h"
#include "shell/progress.h"
#include "shell/say_again.h"
#include "shell/voice.h"

using engine::SceneObject;

// Runs the rounds of a memory game as a chain of timed routines around one lock, STOP_GAME. After
// start builds the cards, init deals and shows a pattern, and taparCartas covers it and opens the
// lock, which lets update run the clock and onClickCarta take cards. Running out of time or
// finding every coloured card closes the lock again; then cleanBoard and init begin a new round,
// or openWinLayer ends the game. The pattern is stored only as the colours of the card faces.
Game10_Memory2::Setup Game10_Memory2::setupFor(int dificultad) {
    if (dificultad == 1) return {3, 3, 2, 3};
    if (dificultad == 2) return {5, 4, 4, 5};
    return {7, 5, 5, 10};
}

void Game10_Memory2::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    // The sizes for the difficulty replace whatever the scene put in these fields, and must be set
    // before createBoard reads them.
    const Setup s = setupFor(dificultad);
    COLS = s.cols;
    ROWS = s.rows;
    MIN_ELEMENTS = s.minElements;
    MAX_ELEMENTS = s.maxElements;
    createBoard();
    setActive(helpLayer, true);
    startRoutine(init(3));
}

void Game10_Memory2::createBoard() {
    // The card list stays empty here, so the loops over it do nothing and every click is out of
    // range.
    if (!board || !prefabCarta) {
        engine::Log::error("Game10_Memory2: the scene has no board or card template");
        return;
    }
    listaCartas =
        cards::createBoard(*board, *prefabCarta, COLS, ROWS, [this](SceneObject& card, int number) {
            // The bound number is also the card's index in listaCartas, which onClickCarta relies
            // on.
            if (auto* button = card.getComponent<engine::Button>())
                button->addListener(this, &Game10_Memory2::onClickCarta, number);
        });
}

engine::Routine Game10_Memory2::init(float timeToWait) {
    co_await wait(timeToWait);
    setActive(helpLayer, false);
    setActive(dontTouch, true);
    ACIERTOS = 0;
    timeLeft = _TIME_PROGRESS_BAR;
    progress::startRound(progress_bar, progress_animation);
    // The upper bound is exclusive, hence the + 1: on easy, range(2, 4) gives 2 or 3.
    DIFF_ELEMENTS = engine::Random::range(MIN_ELEMENTS, MAX_ELEMENTS + 1);
    std::vector<int> pattern(static_cast<size_t>(COLS * ROWS));
    // Setting the first DIFF_ELEMENTS entries and then shuffling gives exactly that many coloured
    // cards: 2 of 9 start as 1 1 0 0 0 0 0 0 0.
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<int>(i) < DIFF_ELEMENTS ? 1 : 0;
    GameHelper::RandomizeArray(pattern);
    for (size_t k = 0; k < listaCartas.size() && k < pattern.size(); ++k) {
        SceneObject* card = listaCartas[k];
        // cleanBoard switched the cards off after the previous round.
        card->setActive(true);
        if (auto* face = card->getComponent<engine::RawImageWidget>())
            face->setColor(pattern[k] == 1 ? colorSelected : engine::Color::white());
        setActive(card->find("Tapa"), false);
    }
    startRoutine(taparCartas(3.0f));
}

engine::Routine Game10_Memory2::taparCartas(float time) {
    co_await wait(time);
    setActive(loadingLayer, true);
    setActive(dontTouch, false);
    play(soundTimeUp);
    for (SceneObject* card : listaCartas) setActive(card->find("Tapa"), true);
    // The lock holds for another 2.25 seconds after covering, so early taps get the ignored answer
    // and the clock has not started.
    co_await wait(1);
    play(soundTimeUp);
    co_await wait(1.25);
    setActive(loadingLayer, false);
    STOP_GAME = false;
    SayItAgain::instruct(world(), "game10b");  // the cards are covered: now find them
}

void Game10_Memory2::update() {
    if (STOP_GAME) return;
    const float dt = static_cast<float>(world().deltaTime());
    if (!progress::tickRoundClock(timeLeft, _TIME_PROGRESS_BAR, dt, progress_bar)) return;
    play(soundNoComplete);
    voice::encourage(world());
    // Locked before the routines start, or the next frame would time out again and start a second
    // round.
    STOP_GAME = true;
    // The waits overlap: cards vanish after 1 second and the new pattern appears after 2, so
    // cleaning cannot hide the new cards.
    startRoutine(cleanBoard(1));
    startRoutine(init(2));
}

void Game10_Memory2::onClickCarta(int numCarta) {
    if (numCarta < 0 || numCarta >= static_cast<int>(listaCartas.size())) return;
    // An open card is refused, so a coloured one cannot be counted twice.
    if (STOP_GAME || !covered(numCarta)) {
        play(soundIgnored);
        playOn(numCarta, "ToqueCarta");
        return;
    }
    play(soundTouchCarta);
    setActive(listaCartas[static_cast<size_t>(numCarta)]->find("Tapa"), false);
    if (coloured(numCarta)) {
        ++ACIERTOS;
        play(soundOk);
        playOn(numCarta, "AciertoCarta");
        if (ACIERTOS >= DIFF_ELEMENTS) {
            play(soundAcierto);
            // Stops the clock during the reward, so the round cannot also end as a timeout.
            STOP_GAME = true;
            startRoutine(addProgress());
        }
    } else {
        // A wrong card costs 5 of the 25 seconds; if that uses up the time, update ends the round
        // on its next tick.
        timeLeft -= 5;
        if (dificultad != 3) progress::addToBrain(progress_brain, -0.03f);
        play(soundFallo);
        playOn(numCarta, "FalloCarta");
    }
}

engine::Routine Game10_Memory2::addProgress() {
    // Read before the loop, since the steps are handed the bar too; without a bar there are no
    // rewards.
    const int n = progress::rewardSteps(progress_bar ? progress_bar->fillAmount() : 0);
    for (int i = 0; i < n; ++i) {
        progress::rewardStep(i, progress_bar, progress_animation);
        co_await wait(0.25);
    }
    if (progress_bar) progress_bar->setFillAmount(0);
    // A true result ends the game: no new init starts, so the lock stays closed.
    if (!progress::addToBrain(progress_brain, 0.3f)) {
        startRoutine(cleanBoard(1));
        startRoutine(init(2));
    } else {
        STOP_GAME = true;
        play(soundComplete);
        startRoutine(openWinLayer(3.0f));
    }
}

engine::Routine Game10_Memory2::cleanBoard(float time) {
    co_await wait(time);
    for (SceneObject* card : listaCartas) card->setActive(false);
}

engine::Routine Game10_Memory2::openWinLayer(float time) {
    co_await wait(time);
    setActive(WinLayer, true);
}

bool Game10_Memory2::coloured(int card) const {
    if (card < 0 || card >= static_cast<int>(listaCartas.size())) return false;
    auto* face = listaCartas[static_cast<size_t>(card)]->getComponent<engine::RawImageWidget>();
    // Compares with the very colour init painted, so colorSelected must differ from white and stay
    // the same during a round.
    return face && face->color() == colorSelected;
}

bool Game10_Memory2::covered(int card) const {
    if (card < 0 || card >= static_cast<int>(listaCartas.size())) return false;
    SceneObject* tapa = listaCartas[static_cast<size_t>(card)]->find("Tapa");
    // A card without a cover counts as open, so clicks on it are ignored.
    return tapa && tapa->activeSelf();
}

void Game10_Memory2::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc) audioSrc->playOneShot(clip, volume);
}

void Game10_Memory2::playOn(int card, const char* state) const {
    // The index is not checked here; onClickCarta has already done so.
    auto* player = listaCartas[static_cast<size_t>(card)]->getComponent<engine::AnimationPlayer>();
    if (player && player->hasClip(state)) player->play(state);
}

void Game10_Memory2::setActive(SceneObject* o, bool on) const {
    if (o) o->setActive(on);
}

void Game10_Memory2::describeFields(engine::Description& out) const {
    out.add("COLS", COLS);
    out.add("ROWS", ROWS);
    out.add("MIN_ELEMENTS", MIN_ELEMENTS);
    out.add("MAX_ELEMENTS", MAX_ELEMENTS);
    out.add("DIFF_ELEMENTS", DIFF_ELEMENTS);
    out.add("ACIERTOS", ACIERTOS);
    out.add("STOP_GAME", STOP_GAME);
    out.add("timeLeft", static_cast<double>(timeLeft));
    std::vector<double> pattern;
    for (int k = 0; k < static_cast<int>(listaCartas.size()); ++k)
        pattern.push_back(coloured(k) ? 1 : 0);
    out.add("pattern", pattern);
}
