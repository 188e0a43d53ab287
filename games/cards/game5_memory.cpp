// Memory pairs: the deal, the two-card turns with their timed animations, and the win.
#include "games/cards/game5_memory.h"

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "games/cards/card_board.h"
#include "shell/game_helper.h"

using engine::SceneObject;

// Deals a grid of face-down picture pairs and judges the turns. start sets the grid size and the
// pair count, builds the cards and deals the pictures; from then on the work comes from clicks on
// the covers through onClickCarta. numTouch is the slot, 0 or 1, for the next card, and posTapa
// and nameTouch hold the card number and picture name per slot. The second card sets STOP_GAME,
// and timed routines started together play the result, lift the lock and, after the last pair,
// show the win layer.
Game5_Memory::Grid Game5_Memory::gridFor(int dificultad) {
    if (dificultad == 1) return {4, 2};
    if (dificultad == 2) return {5, 4};
    return {9, 6};
}

// The order matters: createBoard reads COLS and ROWS, spreadLookAlikes needs ACIERTO_TO_WIN, and
// dealTextures takes pictures from the front of the pool, so the shuffle has to come before it.
void Game5_Memory::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    const Grid grid = gridFor(dificultad);
    COLS = grid.cols;
    ROWS = grid.rows;
    // The grids hold 8, 20 or 54 cards, so halving leaves no odd card: 5 × 4 gives 10 pairs.
    ACIERTO_TO_WIN = COLS * ROWS / 2;
    createBoard();
    GameHelper::RandomizeArray(texturasCartas);
    // No two look-alikes (cat and tiger) among the pictures this board deals.
    cards::spreadLookAlikes(texturasCartas, static_cast<size_t>(ACIERTO_TO_WIN));
    dealTextures();
}

void Game5_Memory::createBoard() {
    // Without a board or template listaCartas stays empty; dealTextures then returns early and the
    // range check in onClickCarta turns away any card number.
    if (!board || !prefabCarta) {
        engine::Log::error("Game5_Memory: the scene has no board or card template");
        return;
    }
    listaCartas =
        cards::createBoard(*board, *prefabCarta, COLS, ROWS, [this](SceneObject& card, int number) {
            SceneObject* tapa = card.find("Tapa");
            auto* button = tapa ? tapa->getComponent<engine::Button>() : nullptr;
            if (button) button->addListener(this, &Game5_Memory::onClickCarta, number);
        });
}

void Game5_Memory::dealTextures() {
    const int cards = COLS * ROWS;
    const int pairs = cards / 2;
    if (pairs == 0 || listaCartas.empty()) return;
    const int pool = static_cast<int>(texturasCartas.size());
    if (pool < pairs) {
        // Repeating pictures keeps every card matchable: four cards of one picture are two pairs.
        engine::Log::error("Game5_Memory: ", pool, " pictures for ", pairs,
                           " pairs; some pictures repeat");
        if (pool == 0) return;
    }
    std::vector<int> deal(static_cast<size_t>(cards));
    // With 8 cards and 4 pairs this writes 0 1 2 3 0 1 2 3, so a picture index occurs exactly
    // twice, and the shuffle only moves it.
    for (int i = 0; i < cards; ++i) deal[static_cast<size_t>(i)] = i % pairs;
    GameHelper::RandomizeArray(deal);
    for (size_t k = 0; k < listaCartas.size() && k < deal.size(); ++k) {
        SceneObject* imatge = listaCartas[k]->find("Interior/Imatge");
        auto* image = imatge ? imatge->getComponent<engine::RawImageWidget>() : nullptr;
        // The modulo matters only for a short pool: with 3 pictures for 4 pairs, index 3 wraps to
        // picture 0, which then lies on four cards.
        if (image) image->texture = texturasCartas[static_cast<size_t>(deal[k] % pool)];
    }
}

void Game5_Memory::onClickCarta(int numCarta) {
    if (STOP_GAME) return;
    if (numCarta < 0 || numCarta >= static_cast<int>(listaCartas.size())) return;
    // Stored before the same-card test, which compares the two slots. A rejected second click
    // leaves numTouch at 1, so the next click overwrites this slot.
    posTapa[static_cast<size_t>(numTouch)] = numCarta;
    // Without this test a card clicked twice would match its own name and count as a pair.
    if (numTouch == 1 && posTapa[0] == posTapa[1]) {
        engine::Log::info("toca una carta diferente... ");
        return;
    }
    if (audioSrc) audioSrc->playOneShot(soundTouchCarta);
    playOn(numCarta, "Tapa", "AbrirTapa");
    playOn(numCarta, "Interior", "AbrirCarta");
    nameTouch[static_cast<size_t>(numTouch)] = textureName(numCarta);
    if (numTouch != 1) {
        numTouch = 1;
        return;
    }
    // The lock also protects posTapa: the result routines read it after their waits, so no new
    // click may change it before they are done.
    STOP_GAME = true;
    numTouch = 0;
    if (nameTouch[0] == nameTouch[1]) {
        // Both delays count from this click: the match plays at 0.8 s and the lock lifts at 1.0 s.
        startRoutine(animacionAcierto(0.8f));
        startRoutine(resumeGame(1.0f));
        ++ACIERTOS;
        if (ACIERTOS >= ACIERTO_TO_WIN) startRoutine(openWinLayer(1.0f));
    } else {
        startRoutine(animacionFallo(0.4f));
        startRoutine(resumeGame(1.2f));
    }
}

engine::Routine Game5_Memory::animacionAcierto(float time) {
    co_await wait(time);
    if (audioSrc) audioSrc->playOneShot(soundAcierto);
    playOn(posTapa[0], "Interior", "AciertoCarta");
    playOn(posTapa[1], "Interior", "AciertoCarta");
}

// The shake starts at 0.4 s and the cards begin to close at 0.9 s. onClickCarta has the lock
// lifted at 1.2 s, which leaves 0.3 s for the closing clips, so longer waits here need a longer
// resumeGame delay too.
engine::Routine Game5_Memory::animacionFallo(float time) {
    co_await wait(time);
    if (audioSrc) audioSrc->playOneShot(soundFallo, 0.5f);
    playOn(posTapa[0], "Interior", "FalloCarta");
    playOn(posTapa[1], "Interior", "FalloCarta");
    co_await wait(0.5);
    playOn(posTapa[0], "Tapa", "CerrarTapa");
    playOn(posTapa[1], "Tapa", "CerrarTapa");
    playOn(posTapa[0], "Interior", "CerrarCarta");
    playOn(posTapa[1], "Interior", "CerrarCarta");
}

engine::Routine Game5_Memory::resumeGame(float time) {
    co_await wait(time);
    STOP_GAME = false;
}

engine::Routine Game5_Memory::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

// A missing child or AnimationPlayer is skipped silently, and the range check also covers the
// initial -1 in posTapa.
void Game5_Memory::playOn(int card, const char* child, const char* state) const {
    if (card < 0 || card >= static_cast<int>(listaCartas.size())) return;
    SceneObject* part = listaCartas[static_cast<size_t>(card)]->find(child);
    auto* player = part ? part->getComponent<engine::AnimationPlayer>() : nullptr;
    if (player) player->play(state);
}

// Does no range check of its own, so the caller must pass a valid index, as onClickCarta does
// after its test.
std::string Game5_Memory::textureName(int card) const {
    SceneObject* imatge = listaCartas[static_cast<size_t>(card)]->find("Interior/Imatge");
    auto* image = imatge ? imatge->getComponent<engine::RawImageWidget>() : nullptr;
    return image && image->texture ? image->texture->name : std::string();
}

void Game5_Memory::describeFields(engine::Description& out) const {
    out.add("COLS", COLS);
    out.add("ROWS", ROWS);
    out.add("STOP_GAME", STOP_GAME);
    out.add("ACIERTOS", ACIERTOS);
    out.add("ACIERTO_TO_WIN", ACIERTO_TO_WIN);
    out.add("numTouch", numTouch);
    // After a finished turn numTouch is back at 0, while posTapa and nameTouch still show that
    // last turn.
    out.add("posTapa",
            std::vector<double>{static_cast<double>(posTapa[0]), static_cast<double>(posTapa[1])});
    out.add("nameTouch", nameTouch[0] + "|" + nameTouch[1]);
}
