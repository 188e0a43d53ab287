// Shapes: the deal with its silhouettes and angles, the turning, the picks and the rewards.
#include "games/cards/game7_shapes.h"

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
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

// Runs a timed picture-matching round on a grid whose centre card shows the target in a
// contrasting tint. start() builds the cards once, then init() deals every round onto those same
// cards. update() drains the clock and onClickCarta() judges picks; a timeout leads back to
// init(), a right pick to addProgress(), which starts another round or opens the win layer.
// STOP_GAME is the shared lock: it is set when a round ends and cleared at the end of a deal, so
// neither clock nor picks act in between.
Game7_Shapes::Grid Game7_Shapes::gridFor(int dificultad) {
    if (dificultad == 1) return {5, 3};
    return {7, 5};
}

void Game7_Shapes::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    const Grid g = gridFor(dificultad);
    COLS = g.cols;
    ROWS = g.rows;
    APPLY_ROTATION = true;
    // Needs COLS and ROWS set above, and must run before init(), which deals onto listaCartas.
    createBoard();
    startRoutine(init(0));
}

void Game7_Shapes::createBoard() {
    if (!board || !prefabCarta) {
        engine::Log::error("Game7_Shapes: the scene has no board or card template");
        return;
    }
    // Both grids have an odd number of cells, so the halved count is the true middle: 15 / 2 = 7
    // and 35 / 2 = 17. init() derives CENTER the same way; the two must agree, or the mark and the
    // target part.
    const int centre = COLS * ROWS / 2;
    listaCartas =
        cards::createBoard(*board, *prefabCarta, COLS, ROWS, [&](SceneObject& card, int number) {
            if (auto* button = card.getComponent<engine::Button>())
                button->addListener(this, &Game7_Shapes::onClickCarta, number);
            if (SceneObject* mark = card.find("Objetivo")) mark->setActive(number == centre);
        });
}

engine::Routine Game7_Shapes::init(float timeToWait) {
    co_await wait(timeToWait);
    timeLeft = _TIME_PROGRESS_BAR;
    progress::startRound(progress_bar, progress_animation);
    // LEVEL is an index into this shuffled order, so the pool must stay untouched until the next
    // deal. Nothing below suspends, so a deal completes in one go.
    GameHelper::RandomizeArray(texturasCartas);
    const size_t pool = texturasCartas.size();
    if (pool < listaCartas.size())
        // A short pool repeats pictures rather than reading past its end; a repeated target
        // then has two right answers, which still plays.
        engine::Log::error("Game7_Shapes: ", pool, " pictures for ", listaCartas.size(),
                           " cards; some pictures repeat");
    // Also keeps the modulo by pool below from dividing by zero.
    if (pool == 0 || listaCartas.empty()) co_return;
    for (size_t i = 0; i < listaCartas.size(); ++i) {
        SceneObject* pic = imatge(static_cast<int>(i));
        if (!pic) continue;
        auto* image = pic->getComponent<engine::RawImageWidget>();
        image->texture = texturasCartas[i % pool];
        if (APPLY_ROTATION)
            pic->transform().localEulerAngles = {0, 0,
                                                 static_cast<float>(engine::Random::range(0, 360))};
        if (dificultad == 3) image->setColor(engine::Color::black());
    }
    CENTER = COLS * ROWS / 2;
    LEVEL = engine::Random::range(0, static_cast<int>(listaCartas.size()));
    // The target must also lie on a card other than the centre. Two further on stays inside both
    // grids: 7 becomes 9 of 15, 17 becomes 19 of 35.
    if (LEVEL == CENTER) LEVEL += 2;
    // Runs after the loop to replace the centre's own dealt picture and tint. The angle from the
    // loop stays, so the target is turned independently of its match.
    if (SceneObject* pic = imatge(CENTER)) {
        auto* image = pic->getComponent<engine::RawImageWidget>();
        image->texture = texturasCartas[static_cast<size_t>(LEVEL) % pool];
        image->setColor(dificultad == 3 ? engine::Color::white() : engine::Color::black());
    }
    STOP_GAME = false;
}

void Game7_Shapes::update() {
    if (STOP_GAME) return;
    const float dt = static_cast<float>(world().deltaTime());
    if (progress::tickRoundClock(timeLeft, _TIME_PROGRESS_BAR, dt, progress_bar)) {
        STOP_GAME = true;
        // The lock set above holds through the one-second wait in init(), so this branch runs once
        // per timeout.
        play(soundNoComplete);
        voice::encourage(world());
        startRoutine(init(1));
    }
    if (dificultad == 1) return;
    // Neighbouring numbers turn opposite ways at 10 degrees a second, odd ones with a rising
    // angle. Scaling by dt keeps the speed independent of the frame rate.
    for (int i = 0; i < static_cast<int>(listaCartas.size()); ++i)
        if (SceneObject* pic = imatge(i))
            pic->transform().localEulerAngles.z += dt * 10 * (i % 2 == 1 ? 1.0f : -1.0f);
}

void Game7_Shapes::onClickCarta(int numCarta) {
    if (numCarta < 0 || numCarta >= static_cast<int>(listaCartas.size())) return;
    // The centre card carries the target's own texture, so without this test tapping it would
    // count as a right pick.
    if (STOP_GAME || numCarta == CENTER) {
        play(soundIgnored);
        playOn(numCarta, "ToqueCarta");
        return;
    }
    play(soundTouchCarta);
    auto* image =
        imatge(numCarta) ? imatge(numCarta)->getComponent<engine::RawImageWidget>() : nullptr;
    const engine::Texture* target =
        texturasCartas.empty() ? nullptr
                               : texturasCartas[static_cast<size_t>(LEVEL) % texturasCartas.size()];
    // Compares names, so any copy of a repeated picture wins: with 10 pictures on 15 cards and
    // LEVEL 12, the target is picture 2, found on cards 2 and 12. A card without a picture counts
    // as a miss.
    if (image && image->texture && target && image->texture->name == target->name) {
        STOP_GAME = true;
        animacionAcierto(numCarta);
        startRoutine(addProgress());
    } else {
        // A miss costs 10 of the round's 25 seconds. Running out is left to the next update(), so
        // the timeout is handled in one place.
        timeLeft -= 10;
        progress::addToBrain(progress_brain, -0.1f);
        animacionFallo(numCarta);
    }
}

void Game7_Shapes::animacionAcierto(int pos) {
    play(soundAcierto);
    playOn(pos, "AciertoCarta");
}

void Game7_Shapes::animacionFallo(int pos) {
    play(soundFallo, 0.5f);
    playOn(pos, "FalloCarta");
}

engine::Routine Game7_Shapes::addProgress() {
    // The step count is fixed from the bar before the loop and the reset below. Each step takes a
    // quarter second and adds 0.025, so four steps offset the 0.1 a miss takes.
    const int n = progress::rewardSteps(progress_bar ? progress_bar->fillAmount() : 0);
    for (int i = 0; i < n; ++i) {
        progress::rewardStep(i, progress_bar, progress_animation);
        co_await wait(0.25);
        progress::addToBrain(progress_brain, 0.025f);
    }
    if (progress_bar) progress_bar->setFillAmount(0);
    // A missing brain bar takes the win branch too, since there is nothing left to fill.
    if (progress_brain && progress_brain->fillAmount() < 1) {
        startRoutine(init(1));
    } else {
        STOP_GAME = true;
        startRoutine(openWinLayer(3.0f));
    }
}

engine::Routine Game7_Shapes::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

void Game7_Shapes::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc) audioSrc->playOneShot(clip, volume);
}

void Game7_Shapes::playOn(int card, const char* state) const {
    // The index is not checked here; onClickCarta() has already rejected numbers outside the list.
    auto* player = listaCartas[static_cast<size_t>(card)]->getComponent<engine::AnimationPlayer>();
    if (player && player->hasClip(state)) player->play(state);
}

SceneObject* Game7_Shapes::imatge(int card) const {
    if (card < 0 || card >= static_cast<int>(listaCartas.size())) return nullptr;
    SceneObject* pic = listaCartas[static_cast<size_t>(card)]->find("Imatge");
    // Returns the picture only if it has its widget, so callers may use getComponent's result
    // after testing just this pointer.
    return pic && pic->getComponent<engine::RawImageWidget>() ? pic : nullptr;
}

void Game7_Shapes::describeFields(engine::Description& out) const {
    out.add("COLS", COLS);
    out.add("ROWS", ROWS);
    out.add("STOP_GAME", STOP_GAME);
    out.add("LEVEL", LEVEL);
    out.add("CENTER", CENTER);
    out.add("APPLY_ROTATION", APPLY_ROTATION);
    out.add("timeLeft", static_cast<double>(timeLeft));
    // The same lookup as in onClickCarta(), so the dump names the picture that a pick is compared
    // with.
    const engine::Texture* target =
        texturasCartas.empty() ? nullptr
                               : texturasCartas[static_cast<size_t>(LEVEL) % texturasCartas.size()];
    out.add("target", target ? target->name : std::string());
}
