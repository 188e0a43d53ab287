// Jigsaw puzzle: the board by difficulty, the opening animation, one-finger drags with the
// snapping square, the help, the final pulse and the stored picture counter.
#include "games/cards/game8_puzzle.h"

#include <algorithm>
#include <string>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/ui_rect.h"
#include "games/cards/game8_puzzle_layout.h"
#include "shell/game_helper.h"

using engine::SceneObject;
using engine::Vec2;

// Any dificultad other than 1 or 2 gets the 25-piece setup. The values fill Setup in field order:
// pieces, radio, tray cell width, cell height, step. Normal on a 16:9 screen (a about 1.78) gives
// 16 pieces, radio 100, cells of 120 by 140 and a step of 0.2 s.
Game8_Puzzle::Setup Game8_Puzzle::setupFor(int dificultad, float a) {
    // The tray's cells grow taller as the screen narrows, so the pieces spread over the height.
    auto byAspect = [a](float wide, float w17, float w16, float w15, float narrow) {
        // The tests run from widest to narrowest, so each one only sees what the one above let
        // through: 1.65 fails the first two and takes w16.
        if (a >= 2.0f) return wide;
        if (a >= 1.7f) return w17;
        if (a >= 1.6f) return w16;
        if (a >= 1.5f) return w15;
        return narrow;
    };
    if (dificultad == 1) return {9, 124, 160, byAspect(170, 180, 190, 200, 210), 0.3f};
    if (dificultad == 2) return {16, 100, 120, byAspect(120, 140, 150, 160, 170), 0.2f};
    return {25, 100, a < 1.6f ? 95.0f : 100.0f, byAspect(100, 110, 120, 130, 140), 0.1f};
}

// With radio 100 and c.x at 300, p.x may run from 250 up to but not including 350. The piece has
// to pass on both axes.
bool Game8_Puzzle::snaps(Vec2 p, Vec2 c, float radio) {
    const float h = radio / 2;
    return c.x - h <= p.x && p.x < c.x + h && c.y - h <= p.y && p.y < c.y + h;
}

// An empty pool gives 0 before the remainder could divide by zero. C++ keeps the sign of the
// dividend, hence the correction: with a pool of 5, a stored 7 becomes 2 and a stored -1 becomes
// 4.
int Game8_Puzzle::wrapPuzzle(int stored, int poolSize) {
    if (poolSize <= 0) return 0;
    const int m = stored % poolSize;
    return m < 0 ? m + poolSize : m;
}

// Runs ahead of start, which relies on both arrays already having one slot per piece because it
// writes them by index.
void Game8_Puzzle::awake() {
    const Setup s = setupFor(dificultad, aspect);
    board = dificultad == 1 ? boardFacil : dificultad == 2 ? boardMedio : boardDificil;
    for (SceneObject* b : {boardFacil, boardMedio, boardDificil})
        if (b) b->setActive(b == board);
    pieceCount = s.pieces;
    _RADIO = s.radio;
    widthSprite = s.widthSprite;
    heightSprite = s.heightSprite;
    step = s.step;
    // A slot stays null when the board lacks that place, so loops over arrayCartes test each
    // entry.
    arrayCartes.assign(static_cast<size_t>(pieceCount), nullptr);
    arrayOriginalPosition.assign(static_cast<size_t>(pieceCount), engine::Vec3{});
}

void Game8_Puzzle::onEnable() {
    onBegin_ = TouchScript::OnTouchBegin.add(this, &Game8_Puzzle::OnTouchBegin);
    onMove_ = TouchScript::OnTouchMove.add(this, &Game8_Puzzle::OnTouchMove);
    onEnd_ = TouchScript::OnTouchEnd.add(this, &Game8_Puzzle::OnTouchEnd);
}

void Game8_Puzzle::onDisable() {
    onBegin_.end();
    onMove_.end();
    onEnd_.end();
}

engine::RawImageWidget* Game8_Puzzle::boardImage() const {
    return board ? board->getComponent<engine::RawImageWidget>() : nullptr;
}

// Places are looked up by their child name and count from 1, while the slots of arrayCartes count
// from 0.
SceneObject* Game8_Puzzle::place(int n) const {
    return board ? board->find(std::to_string(n)) : nullptr;
}

void Game8_Puzzle::setPart(int n, const char* part, bool active) const {
    if (SceneObject* p = place(n))
        if (SceneObject* o = p->find(part)) o->setActive(active);
}

void Game8_Puzzle::scalePart(int n, const char* part, float scale) const {
    if (SceneObject* p = place(n))
        if (SceneObject* o = p->find(part)) o->transform().localScale = {scale, scale, scale};
}

// Without a board or tray it returns before any routine starts. _STOP_GAME then keeps its initial
// true and touches are ignored.
void Game8_Puzzle::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    if (btnHelp) btnHelp->setActive(false);
    if (!board || !splitZone) {
        engine::Log::error("Game8_Puzzle: the scene has no board or tray");
        return;
    }
    const int pool = static_cast<int>(puzzleNames.size());
    const int stored = world().settings().getInt(kPuzzleSetting, 0);
    // The corrected index is only used for this round; the setting itself is rewritten when a
    // puzzle is completed.
    NUM_PUZZLE_ACTUAL = wrapPuzzle(stored, pool);
    if (pool > 0 && stored != NUM_PUZZLE_ACTUAL)
        engine::Log::warning("Game8_Puzzle: stored puzzle ", stored, " is outside the pool of ",
                             pool, "; playing ", NUM_PUZZLE_ACTUAL);
    const engine::Texture* picture =
        pool > 0 && pictureNamed ? pictureNamed(puzzleNames[static_cast<size_t>(NUM_PUZZLE_ACTUAL)])
                                 : nullptr;
    if (!picture) engine::Log::error("Game8_Puzzle: no pictures");
    if (auto* img = boardImage()) img->texture = picture;
    if (auto* grid = splitZone->getComponent<jigsaw::TrayGrid>())
        grid->cellSize = {widthSprite, heightSprite};

    for (int n = 1; n <= pieceCount; ++n) {
        SceneObject* p = place(n);
        if (!p) {
            engine::Log::error("Game8_Puzzle: the board has no place ", n);
            continue;
        }
        // Piece and shadow share one texture so that the shadow has the piece's outline.
        const engine::Texture* cut = cutPiece && picture ? cutPiece(picture, n) : picture;
        if (SceneObject* fondo = p->find("forma/fondo"))
            if (auto* img = fondo->getComponent<engine::RawImageWidget>()) img->texture = cut;
        if (SceneObject* sombra = p->find("sombra"))
            if (auto* img = sombra->getComponent<engine::RawImageWidget>()) img->texture = cut;
        // Cloned after the textures are set, since nothing sets them on the copy later.
        SceneObject* copy = world().instantiate(*p, splitZone);
        // The name is the piece's only link to its place once the array is shuffled; OnTouchEnd
        // reads the number back from it.
        copy->setName(std::to_string(n));
        copy->transform().localEulerAngles = {};
        arrayCartes[static_cast<size_t>(n - 1)] = copy;
    }
    GameHelper::RandomizeArray(arrayCartes);
    for (SceneObject* piece : arrayCartes) {
        if (!piece) continue;
        piece->setAsLastSibling();  // the tray's grid places them in this order
        // The factor 400/512 is 0.78125, which makes loose pieces fit their tray cells: a 200-unit
        // easy place gives a piece of 156.25 in a cell 160 wide.
        piece->transform().localScale = {factorAdjust512pxTo400, factorAdjust512pxTo400,
                                         factorAdjust512pxTo400};
        piece->setActive(false);
    }
    // Touches stay locked until desactivarLayout ends at 5.5 s, which must be later than the other
    // two routines. They start at 2 s and take pieces times step: 4.7 s on easy, 5.2 s on normal,
    // 4.5 s on hard. More pieces or a longer step would need a longer lock.
    startRoutine("desactivarLayout", desactivarLayout(5.5f));
    startRoutine("ocultarPuzzle", ocultarPuzzle(2.0f));
    startRoutine("animAparecerPiezas", animAparecerPiezas(2.0f));
    _STOP_GAME = true;
}

// Empties the places in number order while animAparecerPiezas, with the same delay and step,
// reveals the tray in shuffled order. The place that empties and the piece that appears therefore
// need not match.
engine::Routine Game8_Puzzle::ocultarPuzzle(float tiempoEspera) {
    co_await wait(tiempoEspera);
    if (finishCuts) finishCuts();
    for (int n = 1; n <= pieceCount; ++n) {
        setPart(n, "forma", false);
        setPart(n, "sombra", false);
        co_await wait(step);
    }
}

engine::Routine Game8_Puzzle::animAparecerPiezas(float tiempoEspera) {
    co_await wait(tiempoEspera);
    if (finishCuts) finishCuts();
    // A null slot still plays the sound and waits, which keeps the pace even.
    for (SceneObject* piece : arrayCartes) {
        play(soundAcierto);
        if (piece) piece->setActive(true);
        co_await wait(step);
    }
    if (btnHelp) btnHelp->setActive(true);
}

engine::Routine Game8_Puzzle::desactivarLayout(float time) {
    co_await wait(time);
    if (auto* grid = splitZone ? splitZone->getComponent<jigsaw::TrayGrid>() : nullptr) {
        grid->setLayout();  // where it puts them this frame, even before this frame's pass
        // The grid must be off before play: left on, a later layout pass would pull dragged pieces
        // back into cells and follow the child order that OnTouchBegin changes.
        grid->setEnabled(false);
    }
    for (size_t i = 0; i < arrayCartes.size(); ++i)
        if (arrayCartes[i] && arrayCartes[i]->rect()) {
            // Homes are stored by slot, after the shuffle, so slot i of both arrays belongs to the
            // same piece.
            const Vec2 a = arrayCartes[i]->rect()->anchoredPosition();
            arrayOriginalPosition[i] = {a.x, a.y, 0};
        }
    _STOP_GAME = false;
}

Vec2 Game8_Puzzle::puzzleUnits(engine::Vec3 world) const {
    // The boards and the tray share one scaled parent: its local space is the puzzle's.
    const SceneObject* root = board ? board->parent() : nullptr;
    // Piece and place both pass through this conversion, so _RADIO means the same at every screen
    // size. If the parent's overall scale is 0.5, a gap of 40 world units counts as 80 puzzle
    // units. Without a board the point comes back unchanged.
    const engine::Vec3 local = root ? root->transform().inverseTransformPoint(world) : world;
    return {local.x, local.y};
}

// One piece and one finger at a time: while POS_PIEZA_ACTUAL holds a slot, further touches are
// ignored.
void Game8_Puzzle::OnTouchBegin(SendObject& args) {
    if (_STOP_GAME || POS_PIEZA_ACTUAL != -1) return;
    const Vec2 p = touchPosition(args);
    // Slots follow the child order given in start, so going backwards tries later siblings first.
    // Placed pieces are inactive and are skipped.
    for (int i = static_cast<int>(arrayCartes.size()) - 1; i >= 0; --i) {
        SceneObject* piece = arrayCartes[static_cast<size_t>(i)];
        if (!piece || !piece->activeInHierarchy() || !piece->rect()) continue;
        if (!piece->rect()->containsScreenPoint(p)) continue;
        play(soundTouch, 0.25f);
        POS_PIEZA_ACTUAL = i;
        fingerID = touchFinger(args);
        // Drawn over every other loose piece while it is held.
        piece->setAsLastSibling();
        return;
    }
}

void Game8_Puzzle::OnTouchMove(SendObject& args) {
    if (_STOP_GAME || POS_PIEZA_ACTUAL == -1 || touchFinger(args) != fingerID) return;
    const Vec2 p = touchPosition(args);
    // The piece's own position goes to the touch point; the offset at which it was grabbed is not
    // kept.
    arrayCartes[static_cast<size_t>(POS_PIEZA_ACTUAL)]->transform().setPosition({p.x, p.y, 0});
}

// Only the finger that picked the piece can drop it. The drop is judged by where the piece is, not
// by the touch point, and every accepted release ends by freeing POS_PIEZA_ACTUAL for the next
// pick.
void Game8_Puzzle::OnTouchEnd(SendObject& args) {
    if (POS_PIEZA_ACTUAL == -1 || _STOP_GAME || touchFinger(args) != fingerID) return;
    fingerID = -1;
    SceneObject* piece = arrayCartes[static_cast<size_t>(POS_PIEZA_ACTUAL)];
    const int n = std::atoi(piece->name().c_str());
    SceneObject* target = place(n);
    const Vec2 p = puzzleUnits(piece->transform().position());
    if (target && snaps(p, puzzleUnits(target->transform().position()), _RADIO)) {
        play(soundAcierto);
        // The loose piece is not moved into place: it is hidden and the board's own parts are
        // shown again. Being inactive, it can't be picked again, so ACIERTOS counts it once.
        piece->setActive(false);
        setPart(n, "forma", true);
        setPart(n, "sombra", true);
        ++ACIERTOS;
    } else {
        play(soundFallo, 0.1f);
        // Homes go by slot, not by the piece's number n.
        const engine::Vec3 home = arrayOriginalPosition[static_cast<size_t>(POS_PIEZA_ACTUAL)];
        if (piece->rect()) piece->rect()->setAnchoredPosition({home.x, home.y});
    }
    // The lock set here stops further touches, so the ending starts once. The counter advances
    // before the animation and the win layer, so it doesn't depend on either finishing. In a pool
    // of 10, picture 9 is followed by 0.
    if (ACIERTOS == pieceCount) {
        _STOP_GAME = true;
        play(soundComplete);
        if (auto* img = boardImage()) img->setColor(engine::Color::white());
        const int pool = static_cast<int>(puzzleNames.size());
        if (pool > 0) {
            NUM_PUZZLE_ACTUAL = (NUM_PUZZLE_ACTUAL + 1) % pool;
            world().settings().setInt(kPuzzleSetting, NUM_PUZZLE_ACTUAL);
        }
        startRoutine("animFinalPuzzle", animFinalPuzzle());
        startRoutine("openWinLayer", openWinLayer(4.0f));
    }
    POS_PIEZA_ACTUAL = -1;
}

void Game8_Puzzle::clickApplyHelp() {
    startRoutine("applyHelp", applyHelp());
}

engine::Routine Game8_Puzzle::applyHelp() {
    if (finishCuts) finishCuts();
    // Only the end of the opening shows this button, so hiding it here leaves one help per round.
    if (btnHelp) btnHelp->setActive(false);
    engine::RawImageWidget* img = boardImage();
    // Easy only lightens the guide picture for 10 s; the outline is left to the other two levels.
    if (dificultad == 1) {
        if (img) img->setColor(helpTintEasy);
        co_await wait(10);
        if (img) img->setColor(restTintEasy);
        co_return;
    }
    // The capital matters: "Forma" is the whole board's outline, while each place has its own
    // "forma".
    SceneObject* forma = board ? board->find("Forma") : nullptr;
    auto* outline = forma ? forma->getComponent<engine::RawImageWidget>() : nullptr;
    if (img) img->setColor(helpTint);
    if (outline) outline->setEnabled(true);
    co_await wait(dificultad == 2 ? 12 : 15);
    if (img) img->setColor(restTint);
    if (outline) outline->setEnabled(false);
}

// Pulses one place at a time for 0.2 s each: 1.8 s for 9 places, 5 s for 25. It runs alongside
// openWinLayer, whose 4 s do not wait for it.
engine::Routine Game8_Puzzle::animFinalPuzzle() {
    for (int n = 1; n <= pieceCount; ++n) {
        scalePart(n, "forma", 1.05f);
        scalePart(n, "sombra", 1.05f);
        co_await wait(0.2);
        scalePart(n, "forma", 1);
        scalePart(n, "sombra", 1);
    }
}

engine::Routine Game8_Puzzle::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

// Silent until start has found the AudioSource, or if the object has none.
void Game8_Puzzle::play(const engine::AudioClip& clip, float volume) const {
    if (audioSrc) audioSrc->playOneShot(clip, volume);
}

void Game8_Puzzle::describeFields(engine::Description& out) const {
    out.add("board", board ? board->name() : std::string());
    out.add("pieces", pieceCount);
    out.add("ACIERTOS", ACIERTOS);
    out.add("NUM_PUZZLE_ACTUAL", NUM_PUZZLE_ACTUAL);
    out.add("_STOP_GAME", _STOP_GAME);
    out.add("POS_PIEZA_ACTUAL", POS_PIEZA_ACTUAL);
    out.add("fingerID", fingerID);
    out.add("_RADIO", _RADIO);
    out.add("widthSprite", widthSprite);
    out.add("heightSprite", heightSprite);
    // Lists the piece names in shuffled slot order, with "-" for an empty slot, as in "3,1,-,2".
    std::string order;
    for (const SceneObject* piece : arrayCartes) {
        if (!order.empty()) order += ",";
        order += piece ? piece->name() : "-";
    }
    out.add("arrayCartes", order);
}
