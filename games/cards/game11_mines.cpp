// Mines: the board, the mine draw, the flood uncover, flags and help, and the two endings.
#include "games/cards/game11_mines.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

using engine::SceneObject;

// --- Element ---------------------------------------------------------------------------------

SceneObject* Element::part(const char* name) const {
    return object().find(name);
}

// Runs once the cell exists, so mineChance and insetParts must already hold the controller's
// values; createBoard sets them straight after instantiating. The draw can only turn mine on,
// never off, and addMine later covers the case where no cell drew one.
void Element::start() {
    // Every cell draws, so the number of mines is random around chance × cells.
    if (engine::Random::value() < mineChance) mine = true;
    if (!insetParts) return;
    for (const char* name : {"default", "empty"}) {
        SceneObject* p = part(name);
        if (!p || !p->rect()) continue;
        p->rect()->setOffsetMin({1, 1});
        p->rect()->setOffsetMax({-1, -1});
    }
}

// Uncovers the cell. A mine ignores adjacentCount, so uncoverMines can pass 0 for it; a safe cell
// with count 0 shows just its background. Calling it again with the same count changes nothing,
// which the flood relies on because it can reach a numbered cell from several sides.
void Element::loadTexture(int adjacentCount) {
    SceneObject* empty = part("empty");
    if (empty) empty->setActive(true);
    if (mine) {
        if (SceneObject* m = part("mine")) m->setActive(true);
    } else if (adjacentCount != 0) {
        if (SceneObject* t = part("text")) {
            t->setActive(true);
            if (auto* label = t->getComponent<engine::TextLabel>()) {
                label->text = std::to_string(adjacentCount);
                // The clamp keeps the index inside colors: a count of 3 reads colors[2], and
                // anything above 8 would read colors[7].
                const int k = std::clamp(adjacentCount, 1, 8) - 1;
                label->setColor(colors[static_cast<size_t>(k)]);
            }
        }
    }
    // Hiding the cover is what makes isCovered() false, and so what stops further taps and lets
    // isFinished() count the cell as done.
    if (SceneObject* d = part("default")) d->setActive(false);
    if (SceneObject* h = part("help"); h && h->activeSelf()) h->setActive(false);
    if (SceneObject* f = part("mine_selected"); f && f->activeSelf()) {
        f->setActive(false);
        // The tint marks a correctly flagged mine; a flag on a safe cell just disappears.
        if (mine && empty)
            if (auto* img = empty->getComponent<engine::RawImageWidget>()) img->setColor(foundTint);
    }
}

// The cover's active state is the sole record of covered or open. A cell without a "default" child
// counts as open, so it takes no taps and cannot hold up the win.
bool Element::isCovered() const {
    SceneObject* d = part("default");
    return d && d->activeSelf();
}

void Element::showHelp() {
    if (SceneObject* h = part("help")) h->setActive(true);
}

void Element::showMineTouched() {
    SceneObject* empty = part("empty");
    if (auto* img = empty ? empty->getComponent<engine::RawImageWidget>() : nullptr)
        img->setColor(touchedTint);
}

// The flag lives in two places that must change together: loadTexture reads the child's active
// state, while onClickCarta reads mineSelected.
void Element::selectMine() {
    if (SceneObject* f = part("mine_selected")) f->setActive(true);
    mineSelected = true;
}

void Element::desSelectMine() {
    if (SceneObject* f = part("mine_selected")) f->setActive(false);
    mineSelected = false;
}

void Element::describeFields(engine::Description& out) const {
    out.add("mine", mine);
    out.add("mineSelected", mineSelected);
    out.add("x", x);
    out.add("y", y);
    out.add("covered", isCovered());
}

// --- Game11_Mines ----------------------------------------------------------------------------

Game11_Mines::Grid Game11_Mines::gridFor(int dificultad) {
    if (dificultad == 1) return {10, 6, 0.05f};
    if (dificultad == 2) return {20, 12, 0.05f};
    return {26, 14, 0.1f};
}

// Dividing by C + 1 and R + 1 leaves room for one extra cell, shared between the two sides. For a
// 700 × 420 board of 10 × 6, s is min(63.6, 60) = 60, x0 is (700 - 600) / 2 = 50 and y0 is (420 -
// 360) / 2 = 30, half a cell. MinesLayout calls this too, so a change here moves its cells as
// well.
Game11_Mines::Geometry Game11_Mines::geometry(float W, float H, int C, int R) {
    const float s = std::min(W / static_cast<float>(C + 1), H / static_cast<float>(R + 1));
    return {s, (W - s * static_cast<float>(C)) * 0.5f, (H - s * static_cast<float>(R)) * 0.5f};
}

// The grid is sized and filled with nulls before createBoard, so at() and the loops over elements
// stay valid even if the board cannot be built. STOP_GAME starts true and blocks taps until
// addMine has finished.
void Game11_Mines::start() {
    audioSrc = object().getComponent<engine::AudioSource>();
    const Grid g = gridFor(dificultad);
    COLS = g.cols;
    ROWS = g.rows;
    elements.assign(static_cast<size_t>(COLS),
                    std::vector<Element*>(static_cast<size_t>(ROWS), nullptr));
    createBoard();
    startRoutine("addMine", addMine(0.1f));
}

void Game11_Mines::createBoard() {
    if (!board || !prefabField || !board->rect()) {
        engine::Log::error("Game11_Mines: the scene has no board or cell template");
        return;
    }
    const engine::Vec2 size = board->rect()->size();
    const Geometry geo = geometry(size.x, size.y, COLS, ROWS);
    const float chance = gridFor(dificultad).mineChance;
    listaCartas.clear();
    listaCartas.reserve(static_cast<size_t>(COLS * ROWS));
    // Column-major: the cells' child order (and so their numbers in a dump) runs up each column.
    for (int x = 0; x < COLS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            SceneObject* cell = world().instantiate(*prefabField, board);
            cell->setName(std::to_string(x) + "," + std::to_string(y));
            engine::Transform& t = cell->transform();
            t.localEulerAngles = {};
            t.localScale = {1, 1, 1};
            if (engine::UiRect* r = cell->rect()) {
                r->setAnchors({0, 0}, {0, 0});
                r->pivot = {0, 0};
                r->sizeDelta = {geo.size, geo.size};
                r->setAnchoredPosition({geo.x0 + geo.size * static_cast<float>(x),
                                        geo.y0 + geo.size * static_cast<float>(y)});
            }
            auto* e = cell->getComponent<Element>();
            // A template without an Element leaves e null. The cell is still listed and its button
            // still connected, but onClickCarta ignores a null field and the other methods skip
            // the empty slot.
            if (e) {
                e->x = x;
                e->y = y;
                e->mineChance = chance;
                e->insetParts = dificultad != 1;
            }
            if (auto* button = cell->getComponent<engine::Button>())
                button->addListener(this, &Game11_Mines::onClickCarta, e);
            listaCartas.push_back(cell);
            elements[static_cast<size_t>(x)][static_cast<size_t>(y)] = e;
        }
    }
    // The background is 5 units larger than the grid in each direction: 605 × 365 for 10 × 6 cells
    // of 60.
    if (boardBackground && boardBackground->object().rect())
        boardBackground->object().rect()->setSize(
            {5 + geo.size * static_cast<float>(COLS), 5 + geo.size * static_cast<float>(ROWS)});
}

// Checks against the vectors' real sizes, not COLS and ROWS, so it returns null rather than
// reading out of range while elements is still empty.
Element* Game11_Mines::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= static_cast<int>(elements.size())) return nullptr;
    const auto& column = elements[static_cast<size_t>(x)];
    if (y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<size_t>(y)];
}

// Positions outside the grid count as mine-free, so adjacentMines needs no special case for edges:
// a corner cell simply finds its five outside neighbours empty.
bool Game11_Mines::mineAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= COLS || y >= ROWS) return false;
    const Element* e = at(x, y);
    return e && e->mine;
}

int Game11_Mines::adjacentMines(int x, int y) const {
    static constexpr int kAround[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                          {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    int n = 0;
    for (const auto& d : kAround) n += mineAt(x + d[0], y + d[1]) ? 1 : 0;
    return n;
}

// Opens the region of zero-count cells around (x, y) and the numbered cells bordering it on four
// sides. The caller must start on a safe cell; from there no mine can be reached, since only cells
// with no mine around them spread. visited must be COLS × ROWS.
void Game11_Mines::FFuncover(int x, int y, std::vector<std::vector<bool>>& visited) {
    // An explicit stack in the recursion's order: a hard board's empty region would otherwise
    // nest hundreds of calls deep.
    std::vector<std::pair<int, int>> todo{{x, y}};
    while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        if (cx < 0 || cy < 0 || cx >= COLS || cy >= ROWS) continue;
        if (visited[static_cast<size_t>(cx)][static_cast<size_t>(cy)]) continue;
        Element* e = at(cx, cy);
        if (!e) continue;
        const int n = adjacentMines(cx, cy);
        e->loadTexture(n);
        // A numbered cell is opened but does not spread, and is not marked visited. In a row with
        // counts 0, 0, 1, 0, a flood from the left opens the first three and stops. Only zero
        // cells push neighbours, and each is marked first, so the loop ends.
        if (n > 0) continue;
        visited[static_cast<size_t>(cx)][static_cast<size_t>(cy)] = true;
        // Pushed in reverse, so (x−1, y) is taken first, then (x+1, y), (x, y−1), (x, y+1).
        todo.emplace_back(cx, cy + 1);
        todo.emplace_back(cx, cy - 1);
        todo.emplace_back(cx + 1, cy);
        todo.emplace_back(cx - 1, cy);
    }
}

void Game11_Mines::uncoverMines() {
    for (const auto& column : elements)
        for (Element* e : column)
            if (e && e->mine) e->loadTexture(0);
}

// Flags and covered mines play no part: the round is won when no safe cell is covered. With no
// cells at all the result is true.
bool Game11_Mines::isFinished() const {
    for (const auto& column : elements)
        for (const Element* e : column)
            if (e && e->isCovered() && !e->mine) return false;
    return true;
}

// Handles a cell tap in a fixed order: ignored taps, flag mode, removing a flag, a mine, then
// opening. Each case returns before the next.
void Game11_Mines::onClickCarta(Element* field) {
    if (STOP_GAME || !field || !field->isCovered()) return;
    play(soundTouchCarta);
    // Flag mode comes before the flag check, so tapping a flagged cell in this mode keeps its
    // flag. The mode stays on for further taps.
    if (SELECT_MODE) {
        field->selectMine();
        return;
    }
    // Outside flag mode the first tap on a flagged cell only removes the flag; a second tap is
    // needed to open it.
    if (field->mineSelected) {
        field->desSelectMine();
        return;
    }
    if (field->mine) {
        uncoverMines();
        field->showMineTouched();
        engine::Log::info("you lose");
        // Set before the wait starts, so taps and both buttons do nothing during the three seconds
        // in which the board stays in view.
        STOP_GAME = true;
        play(soundFallo);
        startRoutine("openLoseLayer", openLoseLayer(3.0f));
        return;
    }
    field->loadTexture(adjacentMines(field->x, field->y));
    std::vector<std::vector<bool>> visited(static_cast<size_t>(COLS),
                                           std::vector<bool>(static_cast<size_t>(ROWS), false));
    // With a count above zero the flood ends at this cell; with zero it opens the surrounding
    // region.
    FFuncover(field->x, field->y, visited);
    if (isFinished()) {
        engine::Log::info("you win");
        STOP_GAME = true;
        uncoverMines();
        play(soundComplete);
        startRoutine("openWinLayer", openWinLayer(3.0f));
    }
}

void Game11_Mines::onClickHelp() {
    if (STOP_GAME) return;
    // Help leaves flag mode, so the next tap on the hinted cell opens it instead of flagging it.
    desactivateSelectMine();
    play(soundTouchCarta);
    // While playing there is always a covered safe cell (the last one uncovered ends the round),
    // but the draw below would never end without one.
    if (isFinished()) return;
    // Draws positions until one is a covered safe cell. This can take many draws near the end of a
    // large board, and a cell already hinted may come up again. The hint leaves the cell covered;
    // loadTexture removes it on opening.
    for (;;) {
        Element* e = at(engine::Random::range(0, COLS), engine::Random::range(0, ROWS));
        if (e && e->isCovered() && !e->mine) {
            e->showHelp();
            return;
        }
    }
}

void Game11_Mines::onSelectMine() {
    if (STOP_GAME) return;
    if (SELECT_MODE) {
        desactivateSelectMine();
        return;
    }
    play(soundTouchCarta);
    SELECT_MODE = true;
    if (btnSelectMine) btnSelectMine->setColor(engine::Color::white());
}

void Game11_Mines::desactivateSelectMine() {
    if (STOP_GAME) return;
    SELECT_MODE = false;
    if (btnSelectMine) btnSelectMine->setColor({0.5f, 0.5f, 0.5f, 1});
}

// The wait gives the cells' own start() time to draw before the check for a board without mines.
// On the easy grid that happens with chance 0.95^60, about 4.6%, and one random cell is then made
// a mine.
engine::Routine Game11_Mines::addMine(float time) {
    co_await wait(time);
    bool any = false;
    for (const auto& column : elements)
        for (const Element* e : column) any = any || (e && e->mine);
    if (!any && COLS > 0 && ROWS > 0) {
        const int x = engine::Random::range(0, COLS);
        const int y = engine::Random::range(0, ROWS);
        if (Element* e = at(x, y)) e->mine = true;
        engine::Log::info("afegisc mina... en ", x, " - ", y);
    }
    // Opens the board to taps, only after the mines are final.
    STOP_GAME = false;
}

engine::Routine Game11_Mines::openWinLayer(float time) {
    co_await wait(time);
    if (WinLayer) WinLayer->setActive(true);
}

engine::Routine Game11_Mines::openLoseLayer(float time) {
    co_await wait(time);
    if (LoseLayer) LoseLayer->setActive(true);
}

void Game11_Mines::play(const engine::AudioClip& clip) const {
    if (audioSrc) audioSrc->playOneShot(clip);
}

void Game11_Mines::describeFields(engine::Description& out) const {
    out.add("COLS", COLS);
    out.add("ROWS", ROWS);
    out.add("STOP_GAME", STOP_GAME);
    out.add("SELECT_MODE", SELECT_MODE);
    int mines = 0, covered = 0, flagged = 0;
    for (const auto& column : elements)
        for (const Element* e : column) {
            if (!e) continue;
            mines += e->mine;
            covered += e->isCovered();
            flagged += e->mineSelected;
        }
    out.add("mines", mines);
    out.add("covered", covered);
    out.add("flagged", flagged);
    // Where the mines are, row by row from the top ("*" a mine, "." a safe cell), for scripts.
    std::string map;
    // Rows run from the highest y down, with "|" between them and none at the end. A 2 × 2 board
    // whose only mine is at x 0, y 1 gives "*.|..".
    for (int y = ROWS - 1; y >= 0; --y) {
        for (int x = 0; x < COLS; ++x) map += mineAt(x, y) ? '*' : '.';
        if (y > 0) map += '|';
    }
    out.add("mineMap", map);
}
