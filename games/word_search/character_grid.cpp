// The letter grid: cells from a pool, selection snapping, bars and the floating word.
#include "games/word_search/character_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "games/word_search/ui_screens.h"
#include "games/word_search/utilities.h"
#include "games/word_search/word_search_controller.h"
#include "ui/tween/tween.h"

using namespace engine;

namespace WordSearch {

// Works one letter at a time and never changes the count, so upperWord keeps a word's length and
// each letter still fills one cell. For example ñ (0xF1) becomes Ñ (0xD1). A letter in none of the
// ranges, such as a capital, a digit or ß (0xDF), comes back as it is.
Letter upperLetter(Letter c) {
    if (c >= u'a' && c <= u'z') return static_cast<Letter>(c - 32);
    // Latin-1 letters à…þ (not ÷) map 32 down; ÿ and the Latin Extended-A pairs one down.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<Letter>(c - 32);
    if (c >= 0x100 && c <= 0x17F && (c % 2) == 1 && c != 0x131) return static_cast<Letter>(c - 1);
    return c;
}

Word upperWord(const Word& w) {
    Word out = w;
    for (Letter& c : out) c = upperLetter(c);
    return out;
}

void CharacterGridItem::describeFields(Description& out) const {
    out.add("Row", Row);
    out.add("Col", Col);
}

CharacterGrid::CharacterGrid() = default;
CharacterGrid::CharacterGrid(const CharacterGrid&) = default;
CharacterGrid::~CharacterGrid() = default;

// Must run before Setup, which uses the containers and the pool without checking them. The overlay
// container is made after the cell container, so the bars and the floating word are drawn over the
// letters.
void CharacterGrid::Initialize() {
    World& w = world();
    gridContainer_ = createUiObject(w, "grid_container", &object());
    gridContainer_->rect()->stretchToParent();
    gridContainer_->addComponent<GridLayout>();
    gridContainer_->addComponent<TransparencyGroup>();
    gridOverlayContainer_ = createUiObject(w, "grid_overlay_container", &object());
    gridOverlayContainer_->rect()->stretchToParent();
    // The template is an ordinary cell that is switched off. The pool makes its cells from it, so
    // a change to CreateCharacterGridItem reaches every pooled cell.
    SceneObject* tmpl = CreateCharacterGridItem();
    tmpl->setName("template_character_grid_item");
    tmpl->setActive(false);
    SceneObject* poolHolder = createUiObject(w, "character_pool", &object());
    poolHolder->setActive(false);
    characterPool_ = std::make_unique<ObjectPool>(tmpl, 25, poolHolder);
    characterItems_.clear();
    highlights_.clear();
    // The drag bar needs gridOverlayContainer_ as its parent, so it comes after the containers. It
    // is made once and hidden between drags, unlike the bars of found words, which Clear destroys.
    selectingHighlight_ = CreateNewHighlight();
    selectingHighlight_->object().setName("selecting_highlight");
    selectingHighlight_->object().setActive(false);
}

SceneObject* CharacterGrid::CreateCharacterGridItem() {
    SceneObject* cell = createUiObject(world(), "character_grid_item", &object());
    auto* item = cell->addComponent<CharacterGridItem>();
    SceneObject* textObject = createUiObject(world(), "character_text", cell);
    textObject->rect()->setAnchoredPosition(letterOffsetInCell);
    auto* label = textObject->addComponent<TextLabel>();
    // The font size is the one for a cell of maxCellSize. Setup and setLayout shrink the label's
    // transform for smaller cells and leave the font size alone.
    label->fontSize = letterFontSize;
    label->setColor(letterColor);
    label->wrap = false;
    label->sizeToWidth = label->sizeToHeight = true;
    label->raycastTarget = false;
    item->characterText = label;
    return cell;
}

ImageWidget* CharacterGrid::CreateNewHighlight() {
    SceneObject* o = createUiObject(world(), "highlight", gridOverlayContainer_);
    // Anchored to the upper-left corner, like the cells, so that cellPosition values can be used
    // directly as the bar's position.
    o->rect()->setAnchors({0, 1}, {0, 1});
    auto* img = o->addComponent<ImageWidget>();
    img->sprite = highlightSprite;
    img->type = ImageType::Sliced;
    img->fillCenter = true;
    img->raycastTarget = false;
    AssignHighlighColor(img);
    // The drag bar stays above every other bar.
    if (selectingHighlight_) selectingHighlight_->object().setSiblingIndex(-1);
    return img;
}

// Picks a new colour by highlightType. The alpha comes from highlightAlpha in every case, whatever
// alpha a custom colour carries.
void CharacterGrid::AssignHighlighColor(ImageWidget* image) {
    Color c = Color::white();
    switch (highlightType) {
        case HighlightType::Random:
            c = {Random::range(0.0f, 1.0f), Random::range(0.0f, 1.0f), Random::range(0.0f, 1.0f),
                 1};
            break;
        case HighlightType::Range:
            // The limits are whole numbers from 0 to 255 and the integer range leaves out its
            // upper end, hence the + 1: with redMax 255 the red share can reach 1.0.
            c = {static_cast<float>(Random::range(redMin, redMax + 1)) / 255.0f,
                 static_cast<float>(Random::range(greenMin, greenMax + 1)) / 255.0f,
                 static_cast<float>(Random::range(blueMin, blueMax + 1)) / 255.0f, 1};
            break;
        case HighlightType::Custom:
            if (customColors.empty()) {
                // With no custom colours the bar stays white at highlightAlpha, so a find can
                // still be shown.
                Log::error("[CharacterGrid] Custom Colors is empty.");
            } else {
                const Color pick = customColors[static_cast<size_t>(
                    Random::range(0, static_cast<int>(customColors.size())))];
                c = {pick.r, pick.g, pick.b, 1};
            }
            break;
    }
    c.a = highlightAlpha;
    image->setColor(c);
}

// Replaces whatever board was shown. The cells are taken from the pool row by row, so
// characterItems_[r][c] and the child order of the container agree.
void CharacterGrid::Setup(const Board& board) {
    // Comes first, because it returns the old cells to the pool and drops every pointer to them
    // before the same cells are handed out again below.
    Clear();
    currentCellSize_ = SetupGridContainer(board.rowSize, board.columnSize);
    currentScale_ = maxCellSize > 0 ? currentCellSize_ / maxCellSize : 1;
    for (int r = 0; r < board.rowSize; ++r) {
        characterItems_.emplace_back();
        for (int c = 0; c < board.columnSize; ++c) {
            SceneObject* cell = characterPool_->GetObject();
            auto* item = cell->getComponent<CharacterGridItem>();
            // The copy's own label, not the template's.
            item->characterText = cell->find("character_text")->getComponent<TextLabel>();
            item->Row = r;
            item->Col = c;
            cell->setActive(true);
            cell->setParent(gridContainer_, false);
            // Puts the cell last among its siblings. The grid layout places children in their
            // order, and a reused cell could otherwise land in another cell's place.
            cell->setSiblingIndex(-1);
            // A board whose letter rows are shorter than its stated size gets blanks in the cells
            // without a letter, not a read past the end.
            const Letter letter =
                r < static_cast<int>(board.boardCharacters.size()) &&
                        c < static_cast<int>(board.boardCharacters[static_cast<size_t>(r)].size())
                    ? board.boardCharacters[static_cast<size_t>(r)][static_cast<size_t>(c)]
                    : u' ';
            item->characterText->text = Utilities::ToUtf8(Word(1, upperLetter(letter)));
            // The letter and its offset shrink by the same ratio as the cell: with maxCellSize 80
            // and a cell of 40 the scale is 0.5.
            item->characterText->transform().localScale = {currentScale_, currentScale_, 1};
            item->characterText->object().rect()->setAnchoredPosition(letterOffsetInCell *
                                                                      currentScale_);
            characterItems_.back().push_back(item);
        }
    }
    currentBoard_ = board;
    // Lays the cells out at once, so that their positions are ready for a HighlightWord call
    // straight after Setup.
    gridContainer_->getComponent<GridLayout>()->setLayout();
    Tween::CanvasGroupAlpha(gridContainer_->getComponent<TransparencyGroup>(), TweenStyle::EaseOut,
                            0, 1, 400);
}

// Can run before Initialize, as the pool, the container and the drag bar are each checked. It ends
// any drag and leaves the container transparent; Setup fades it in again.
void CharacterGrid::Clear() {
    if (characterPool_) characterPool_->ReturnAllObjectsToPool();
    characterItems_.clear();
    for (ImageWidget* h : highlights_) world().destroy(&h->object());
    highlights_.clear();
    // Emptied together with highlights_, since entry i of one list describes bar i of the other.
    highlightEnds_.clear();
    if (gridContainer_)
        if (auto* g = gridContainer_->getComponent<TransparencyGroup>()) g->alpha = 0;
    isSelecting_ = false;
    startCharacter_ = lastEndCharacter_ = nullptr;
    if (selectingHighlight_) selectingHighlight_->object().setActive(false);
}

// Solves for the largest square cell that fits both ways, hands the values to the GridLayout and
// returns the cell size, or 0 for a board without rows or columns.
float CharacterGrid::SetupGridContainer(int rows, int columns) {
    const Vec2 size = gridContainer_->rect()->size();
    // Remembered even when the board is empty; setLayout compares against it to see whether the
    // screen has changed.
    layoutSize_ = size;
    if (rows < 1 || columns < 1) return 0;
    // The gaps shrink with the cells (spacing at maxCellSize), so the cell is solved for the
    // box alone: the same box gives the same board, whatever was laid out before (a board
    // restored from the save file is first laid out in a box of another size).
    const auto fit = [&](float length, int n, float gap, float pad) {
        // The length without padding equals cell * (n + (n - 1) * gap / maxCellSize). With 10
        // columns, a gap of 6 and maxCellSize 80 the bracket is 10.675, so a length of 427 gives
        // cells of 40: 400 for the cells and 27 for nine gaps of 3.
        const float perCell =
            static_cast<float>(n) +
            (maxCellSize > 0 ? static_cast<float>(n - 1) * gap / maxCellSize : 0);
        return (length - pad) / perCell;
    };
    const float cellW = fit(size.x, columns, spacing.x, padding.left + padding.right);
    const float cellH = fit(size.y, rows, spacing.y, padding.top + padding.bottom);
    // The smaller of the two fits keeps the cells square and inside the box, maxCellSize caps them
    // on a large screen, and a box smaller than its padding gives 0 instead of a negative size.
    const float cell = std::max(0.0f, std::min({cellW, cellH, maxCellSize}));
    // Has to be set before ScaledSpacing, which multiplies by currentScale_; with the old value
    // the gaps would belong to the previous layout.
    currentScale_ = maxCellSize > 0 ? cell / maxCellSize : 1;
    const Vec2 s = ScaledSpacing();
    auto* grid = gridContainer_->getComponent<GridLayout>();
    grid->cellSize = {cell, cell};
    grid->spacing = s;
    grid->padding = padding;
    grid->childAlignment = Alignment::MiddleCenter;
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = columns;
    return cell;
}

void CharacterGrid::setLayout() {
    // A new screen size re-lays the cells with the board's spacing, and moves the bars along.
    if (!gridContainer_ || characterItems_.empty()) return;
    const Vec2 size = gridContainer_->rect()->size();
    // The layout pass can call this with nothing changed, so a difference under a hundredth of a
    // unit in both directions leaves cells and bars alone.
    if (std::abs(size.x - layoutSize_.x) < 0.01f && std::abs(size.y - layoutSize_.y) < 0.01f)
        return;
    currentCellSize_ = SetupGridContainer(currentBoard_.rowSize, currentBoard_.columnSize);
    currentScale_ = maxCellSize > 0 ? currentCellSize_ / maxCellSize : 1;
    for (auto& row : characterItems_)
        for (CharacterGridItem* item : row) {
            item->characterText->transform().localScale = {currentScale_, currentScale_, 1};
            item->characterText->object().rect()->setAnchoredPosition(letterOffsetInCell *
                                                                      currentScale_);
        }
    // The cells must have their new places before the bars are moved, because PositionHighlight
    // reads the cells' anchored positions.
    gridContainer_->getComponent<GridLayout>()->setLayout();
    for (size_t i = 0; i < highlights_.size() && i < highlightEnds_.size(); ++i)
        PositionHighlight(highlights_[i],
                          item(highlightEnds_[i].first.row, highlightEnds_[i].first.col),
                          item(highlightEnds_[i].second.row, highlightEnds_[i].second.col));
    // A drag in progress survives the resize: its two cells are the same objects, so the bar is
    // simply stretched between their new places.
    if (isSelecting_ && startCharacter_ && lastEndCharacter_)
        PositionHighlight(selectingHighlight_, startCharacter_, lastEndCharacter_);
}

// Null for a place off the board or when no board is laid out. Callers depend on this and pass on
// positions without checking them first.
CharacterGridItem* CharacterGrid::item(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(characterItems_.size())) return nullptr;
    const auto& r = characterItems_[static_cast<size_t>(row)];
    if (col < 0 || col >= static_cast<int>(r.size())) return nullptr;
    return r[static_cast<size_t>(col)];
}

CharacterGridItem* CharacterGrid::GetCharacterItemAtPosition(Vec2 screen) const {
    const Vec2 s = ScaledSpacing();
    // Each cell also owns half of the gap around it, so a finger between two letters still hits
    // one. With cells of 40 and gaps of 3 the area runs from -21.5 up to, but not including, 21.5
    // around the middle, and neighbours don't overlap.
    const float fullW = currentCellSize_ + s.x, fullH = currentCellSize_ + s.y;
    for (const auto& row : characterItems_) {
        for (CharacterGridItem* item : row) {
            const std::optional<Vec2> local = item->object().rect()->screenToLocal(screen);
            if (!local) continue;
            const float x = local->x + fullW * 0.5f, y = local->y + fullH * 0.5f;
            if (x >= 0 && x < fullW && y >= 0 && y < fullH) return item;
        }
    }
    return nullptr;
}

namespace {

// Gives b's size with a's sign; zero counts as positive.
int keepSign(int a, int b) {
    return a < 0 ? -std::abs(b) : std::abs(b);
}

bool boardActive() {
    WordSearchController* c =
        WordSearchController::Exists() ? WordSearchController::Instance() : nullptr;
    return c && c->ActiveBoardState() == BoardState::BoardActive;
}

}  // namespace

Position CharacterGrid::snap(Position start, Position to) const {
    // Turns a free drag into a straight line or a diagonal. From (0, 0), a drag to (2, 5) becomes
    // the row end (0, 5), as 5 - 2 is more than 2, while (3, 5) is near enough to the diagonal to
    // become (3, 3).
    int dr = to.row - start.row, dc = to.col - start.col;
    if (!(dc == 0 || dr == 0 || dr == dc)) {
        if (std::abs(dc) > std::abs(dr)) {
            if (std::abs(dc) - std::abs(dr) > std::abs(dr))
                dr = 0;
            else
                dc = keepSign(dc, dr);
        } else {
            // When the rows lead, the diagonal takes the row count, so the end can lie further
            // across than the pointer: (5, 3) from (0, 0) becomes (5, 5).
            if (std::abs(dr) - std::abs(dc) > std::abs(dc))
                dc = 0;
            else
                dc = keepSign(dc, dr);
        }
        // A widened diagonal can leave the board sideways, so both parts are cut to the columns
        // left. With 10 columns, a drag from (0, 7) to (3, 9) first gives column 10, then dc = 2
        // and dr = 2, which ends at (2, 9). The rows need no such check, as dr never grows.
        if (start.col + dc < 0) {
            dc = -start.col;
            dr = keepSign(dr, dc);
        } else if (start.col + dc >= currentBoard_.columnSize) {
            dc = currentBoard_.columnSize - 1 - start.col;
            dr = keepSign(dr, dc);
        }
    }
    return {start.row + dr, start.col + dc};
}

void CharacterGrid::onPointerDown(const PointerEvent& e) {
    if (!boardActive()) return;
    CharacterGridItem* cell = GetCharacterItemAtPosition(e.position);
    if (!cell) return;
    if (auto* audio = object().getComponent<AudioSource>()) audio->playOneShot(pressSound);
    isSelecting_ = true;
    // Start and end begin as the same cell, so a release without a drag is seen as a tap and not
    // as a wrong word.
    startCharacter_ = lastEndCharacter_ = cell;
    // One colour is chosen for each press. The bar of the found word and the floating word take it
    // over from the drag bar.
    AssignHighlighColor(selectingHighlight_);
    selectingHighlight_->object().setActive(true);
    UpdateSelectingHighlight(e.position);
}

void CharacterGrid::onDrag(const PointerEvent& e) {
    if (!boardActive()) return;
    // A drag that began off the letters does nothing, because UpdateSelectingHighlight returns
    // while isSelecting_ is false.
    UpdateSelectingHighlight(e.position);
}

void CharacterGrid::onPointerUp(const PointerEvent&) {
    if (boardActive() && startCharacter_ && lastEndCharacter_) {
        const Position start{startCharacter_->Row, startCharacter_->Col};
        const Position end{lastEndCharacter_->Row, lastEndCharacter_->Col};
        // Both places are read before the controller is told of the word, so the floating word's
        // position doesn't depend on what that call changes.
        const Vec2 a = cellPosition(startCharacter_), b = cellPosition(lastEndCharacter_);
        if (std::optional<Word> word =
                WordSearchController::Instance()->OnWordSelected(start, end)) {
            HighlightWord(start, end, true);
            Color colour = selectingHighlight_->color();
            colour.a = highlightAlpha;
            CreateFloatingText(*word, colour, (a + b) * 0.5f);
        } else if (!(start == end)) {
            if (auto* audio = object().getComponent<AudioSource>()) audio->playOneShot(wrongSound);
        }
    }
    // Done on every release, even if the board stopped being active during the drag; otherwise the
    // bar would stay on the screen. With startCharacter_ cleared, a second release selects
    // nothing.
    if (selectingHighlight_) selectingHighlight_->object().setActive(false);
    startCharacter_ = nullptr;
    isSelecting_ = false;
}

void CharacterGrid::UpdateSelectingHighlight(Vec2 screen) {
    if (!isSelecting_ || !startCharacter_) return;
    // The last end is kept while the pointer is off the cells, so sliding past the board's edge
    // doesn't lose the selection.
    CharacterGridItem* end = lastEndCharacter_;
    if (CharacterGridItem* under = GetCharacterItemAtPosition(screen)) {
        const Position p =
            snap({startCharacter_->Row, startCharacter_->Col}, {under->Row, under->Col});
        if (CharacterGridItem* snapped = item(p.row, p.col)) end = snapped;
    }
    PositionHighlight(selectingHighlight_, startCharacter_, end);
    lastEndCharacter_ = end;
}

Vec2 CharacterGrid::cellPosition(CharacterGridItem* cell) const {
    // Cells are anchored at the grid's upper-left corner with their pivot in the middle, as the
    // bars are: their anchored positions share one space.
    return cell ? cell->object().rect()->anchoredPosition() : Vec2{};
}

void CharacterGrid::PositionHighlight(ImageWidget* bar, CharacterGridItem* from,
                                      CharacterGridItem* to) {
    if (!bar || !from || !to) return;
    // The bar is centred between the two cells and turned along the line from one to the other.
    const Vec2 a = cellPosition(from), b = cellPosition(to);
    const Vec2 delta = b - a;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The bar's thickness. A negative highlightExtraSize makes it thinner than a cell, and the
    // extra shrinks with the board.
    const float t = currentCellSize_ + ScaledHighlighExtraSize();
    const float spriteHeight =
        bar->sprite ? static_cast<float>(std::max(1, bar->sprite->height())) : t;
    // The sprite is kept at its own height and the whole bar is scaled, so the rounded ends keep
    // their shape at any thickness.
    const float k = spriteHeight > 0 ? t / spriteHeight : 1;
    UiRect* r = bar->object().rect();
    r->setAnchoredPosition((a + b) * 0.5f);
    bar->transform().localScale = {k, k, 1};
    // The width is divided by k because the scale multiplies it again. With t = 40, a sprite 80
    // high and d = 86, k is 0.5 and the width 252, which shows as 126: the distance plus half a
    // thickness beyond each middle.
    r->sizeDelta = {k > 0 ? (d + t) / k : d + t, spriteHeight};
    float angle =
        d > 0 ? std::acos(std::clamp(delta.x / d, -1.0f, 1.0f)) * 180.0f / 3.14159265f : 0;
    // acos gives 0 to 180 degrees only, so a line that runs downwards needs its sign turned.
    if (b.y < a.y) angle = -angle;
    bar->transform().localEulerAngles = {0, 0, angle};
}

void CharacterGrid::HighlightWord(Position start, Position end, bool useSelectedColour) {
    ImageWidget* bar = CreateNewHighlight();
    highlights_.push_back(bar);
    // Stored as positions, not as cells, so setLayout can look the cells up again after a resize.
    highlightEnds_.emplace_back(start, end);
    PositionHighlight(bar, item(start.row, start.col), item(end.row, end.col));
    // Replaces the colour that CreateNewHighlight has just picked; without the flag that new
    // colour stays.
    if (useSelectedColour && selectingHighlight_) bar->setColor(selectingHighlight_->color());
}

void CharacterGrid::CreateFloatingText(const Word& word, Color colour, Vec2 at) {
    SceneObject* o = createUiObject(world(), "found_word_floating_text", gridOverlayContainer_);
    UiRect* r = o->rect();
    r->setAnchors({0, 1}, {0, 1});
    r->setAnchoredPosition(at);
    o->transform().localScale = {currentScale_, currentScale_, 1};
    auto* label = o->addComponent<TextLabel>();
    label->text = Utilities::ToUtf8(word);
    label->fontSize = letterFontSize;
    label->setColor(colour);
    label->wrap = false;
    label->sizeToWidth = label->sizeToHeight = true;
    label->raycastTarget = false;
    // Rises 75 units in a second, while the fade below takes the same time.
    Tween* rise = Tween::PositionY(o, TweenStyle::Linear, at.y, at.y + 75, 1000);
    // The start and end heights are anchored positions, so the tween has to move the rect and not
    // the plain transform.
    rise->SetUseRectTransform(true);
    Color gone = colour;
    gone.a = 0;
    Tween* fade = Tween::Colour(label, TweenStyle::Linear, colour, gone, 1000);
    // No member keeps the floating word, so it removes itself when its fade ends.
    fade->SetFinishCallback([](SceneObject* obj) {
        if (obj) obj->world().destroy(obj);
    });
}

void CharacterGrid::describeFields(Description& out) const {
    out.add("rows", currentBoard_.rowSize);
    out.add("columns", currentBoard_.columnSize);
    out.add("currentCellSize", currentCellSize_);
    out.add("currentScale", currentScale_);
    out.add("isSelecting", isSelecting_);
    out.add("highlights", static_cast<int>(highlights_.size()));
}

}  // namespace WordSearch
