// The word list, its flowing layout group, and the top bar.
#include "games/word_search/word_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/ui_screens.h"
#include "games/word_search/utilities.h"
#include "ui/tween/tween.h"

using namespace engine;

namespace WordSearch {

// Shows the words of the current board, flows them into rows and runs the bar above the pages.
// WordList::Initialize makes the pools and has to run before Setup, which lists no words without
// them; Setup then clears the old board and either lists every word or brings in the first one,
// and SetWordFound marks a word or moves on to the next. The layout group measures and places its
// children with the same row width, so both break rows at the same points. TopBar follows the
// controllers through subscriptions made in start and dropped in onDetached.
WordList::WordList() = default;
WordList::WordList(const WordList&) = default;
WordList::~WordList() = default;

// A pool is made only when both its template and its container are set. Running this again
// replaces the pools, so the items taken from the old ones are forgotten too.
void WordList::Initialize() {
    if (wordListItemPrefab && wordListContainer)
        wordListItemPool_ = std::make_unique<ObjectPool>(wordListItemPrefab, 10, wordListContainer);
    if (sequentialItemPrefab && sequentialContainer)
        sequentialItemPool_ =
            std::make_unique<ObjectPool>(sequentialItemPrefab, 10, sequentialContainer);
    wordListItems_.clear();
    sequentialWords_.clear();
}

void WordList::Setup(const Board& board) {
    // This has to come first: it empties sequentialWords_, which is filled next, and
    // wordListItems_, without which a word shared with the last board would be refused as a
    // duplicate.
    Clear();
    sequentialWords_ = board.usedWords;
    WordSearchController* controller = WordSearchController::Instance();
    if (controller && controller->IsSequentialMode()) {
        // There is no earlier word to slide out, so the first one is put in place at once.
        NextSequentialWord(false);
    } else if (wordListItemPool_) {
        for (const Word& w : board.usedWords) CreateWordListItem(w, *wordListItemPool_);
    }
    // Clear left the alpha at 0, so this 400 ms fade is what makes the list visible again.
    if (wordListCanvasGroup)
        Tween::CanvasGroupAlpha(wordListCanvasGroup, TweenStyle::EaseOut, 0, 1, 400);
}

void WordList::Clear() {
    if (wordListItemPool_) wordListItemPool_->ReturnAllObjectsToPool();
    if (sequentialItemPool_) sequentialItemPool_->ReturnAllObjectsToPool();
    wordListItems_.clear();
    sequentialWords_.clear();
    currentSequentialWord_.clear();
    if (wordListContainer && wordListContainer->rect()) {
        UiRect* r = wordListContainer->rect();
        r->setSize({r->width(), 0});
    }
    if (wordListCanvasGroup) wordListCanvasGroup->alpha = 0;
}

// Takes an idle copy from the pool, fills it and files it under the word. The key is the word as
// the board spells it, while the label shows its upperWord form. Callers must expect nullptr, for
// a word already listed or a copy without a WordListItem. Duplicates are turned away before
// GetObject, so they use up no copy.
WordListItem* WordList::CreateWordListItem(const Word& word, ObjectPool& pool) {
    if (wordListItems_.count(word)) {
        Log::warning("[WordList] Board contains duplicate words. Word: ", Utilities::ToUtf8(word));
        return nullptr;
    }
    SceneObject* o = pool.GetObject();
    auto* item = o->getComponent<WordListItem>();
    if (!item) return nullptr;
    // A copy's parts are its own, found by name, never the template's.
    item->wordText = o->getComponent<TextLabel>();
    item->foundIndicator = o->find("Found");
    if (item->wordText) item->wordText->text = Utilities::ToUtf8(upperWord(word));
    // Activation is what marks the copy as taken. Without it the next GetObject could return the
    // same copy and two words would share one label.
    o->setActive(true);
    // A reused copy may still show the mark from an earlier board.
    if (item->foundIndicator) item->foundIndicator->setActive(false);
    wordListItems_[word] = item;
    return item;
}

// Call this once per word: in sequential mode, each call for a word that has an item moves the
// list on. fromSave skips the slide, so restoring a board does not play an animation for words
// found earlier.
void WordList::SetWordFound(const Word& word, bool fromSave) {
    WordSearchController* controller = WordSearchController::Instance();
    const bool sequential = controller && controller->IsSequentialMode();
    auto it = wordListItems_.find(word);
    if (it != wordListItems_.end()) {
        if (!sequential) {
            if (it->second->foundIndicator) it->second->foundIndicator->setActive(true);
        } else {
            NextSequentialWord(!fromSave);
        }
        return;
    }
    if (sequential) {
        // The word is still waiting its turn, so it leaves the queue and will not be asked for.
        // Equal entries all go, and a word not in the queue changes nothing.
        std::erase(sequentialWords_, word);
        return;
    }
    Log::error("[WordList] Word does not exist in the word list: ", Utilities::ToUtf8(word));
}

// Replaces the current word with the front of the queue. With CAT and DOG, the call from Setup
// finds no previous item, shows CAT and leaves DOG queued; finding CAT then sends it out and shows
// DOG; finding DOG leaves next null and the current word empty, so the list goes blank.
void WordList::NextSequentialWord(bool doAnimation) {
    WordListItem* previous = nullptr;
    if (!currentSequentialWord_.empty()) {
        auto it = wordListItems_.find(currentSequentialWord_);
        if (it != wordListItems_.end()) previous = it->second;
    }
    WordListItem* next = nullptr;
    if (!sequentialWords_.empty() && sequentialItemPool_)
        next = CreateWordListItem(sequentialWords_.front(), *sequentialItemPool_);
    // Copied before the front is erased below, as the next call needs this word to find the item
    // that must leave.
    currentSequentialWord_ = sequentialWords_.empty() ? Word() : sequentialWords_.front();
    if (!sequentialWords_.empty()) sequentialWords_.erase(sequentialWords_.begin());
    if (doAnimation) {
        // The old item goes from 0 to -w while the new one goes from w to 0, with the same easing
        // and time, so they stay one container width apart and do not overlap if they fit it.
        const float w = sequentialContainer ? sequentialContainer->rect()->width() : 0;
        if (previous) {
            Tween* out = Tween::PositionX(&previous->object(), TweenStyle::EaseOut, 0, -w, 1000);
            out->SetUseRectTransform(true);
            // Hiding waits for the end of the slide, and it also frees the copy for the pool.
            out->SetFinishCallback([](SceneObject* o) {
                if (o) o->setActive(false);
            });
        }
        if (next) {
            // Set right away so that a reused copy does not show at its old place before the tween
            // first moves it.
            next->object().rect()->setAnchoredPosition({w, 0});
            Tween::PositionX(&next->object(), TweenStyle::EaseOut, w, 0, 1000)
                ->SetUseRectTransform(true);
        }
    } else {
        if (previous) previous->object().setActive(false);
        if (next) next->object().rect()->setAnchoredPosition({0, 0});
    }
}

// --- WordListLayoutGroup ---------------------------------------------------------------------

float WordListLayoutGroup::rowWidth() const {
    // Shares the total width of the active children and the gaps between them evenly over the
    // rows. Three children 100 wide with spacing 10 and two rows give (300 + 20) / 2 = 160. Zero
    // or fewer rows yield the undivided sum instead of a division by zero.
    float sum = 0;
    int n = 0;
    for (const auto& child : object().children()) {
        if (!child->rect() || !child->activeSelf()) continue;
        sum += preferredSizeOf(*child).x;
        ++n;
    }
    if (n > 1) sum += static_cast<float>(spacing * (n - 1));
    return rows > 0 ? sum / static_cast<float>(rows) : sum;
}

// Places children left to right and breaks after the one whose end, gap included, reaches the row
// width. With the width of 160 from three children of 100 and spacing 10, x goes 0, 110, 220; the
// second child closes the row and the third starts the next. A row can therefore be wider than R.
void WordListLayoutGroup::setLayout() {
    const float R = rowWidth();
    const float startX = startOffset(0, 0), startY = startOffset(1, 0);
    float x = startX, y = startY;
    for (const auto& child : object().children()) {
        UiRect* r = child->rect();
        if (!r || !child->activeSelf()) continue;
        const Vec2 size = preferredSizeOf(*child);
        setChildAlongAxis(*r, 0, x, size.x);
        setChildAlongAxis(*r, 1, y, size.y);
        x += size.x + static_cast<float>(spacing);
        // The small tolerance lets a row that should end exactly at R do so despite float
        // rounding.
        if (x - startX >= R - 0.001f) {
            x = startX;
            // The step down uses the height of the child that closed the row, so rows line up only
            // if children share one height; preferredSize relies on the same when it multiplies
            // firstHeight.
            y += size.y + static_cast<float>(spacing);
        }
    }
}

// Repeats the row breaks of setLayout, so the two must change together. In the same example the
// first row measures 220, its trailing gap included. The last, unfinished run is not compared: it
// is shorter than R, and so narrower than any finished row.
Vec2 WordListLayoutGroup::preferredSize() const {
    const float R = rowWidth();
    float widest = 0, run = 0;
    float firstHeight = -1;
    for (const auto& child : object().children()) {
        if (!child->rect() || !child->activeSelf()) continue;
        const Vec2 size = preferredSizeOf(*child);
        // The starting -1 means no child was seen, which makes the height 0 without padding.
        // Otherwise the height allows for all configured rows, even if fewer are filled.
        if (firstHeight < 0) firstHeight = size.y;
        run += size.x + static_cast<float>(spacing);
        if (run >= R - 0.001f) {
            widest = std::max(widest, run);
            run = 0;
        }
    }
    const float h = firstHeight < 0 ? 0
                                    : firstHeight * static_cast<float>(rows) +
                                          static_cast<float>((rows - 1) * spacing) + padding.top +
                                          padding.bottom;
    return {widest + padding.left + padding.right, h};
}

// --- TopBar ----------------------------------------------------------------------------------

void TopBar::start() {
    // The handlers below capture this, so their ids are kept for onDetached to remove.
    if (UIScreenController* screens = UIScreenController::Instance())
        screenSubscription_ = screens->OnSwitchingScreens(
            [this](const std::string& from, const std::string& to, bool overlay) {
                OnSwitchingScreens(from, to, overlay);
            });
    if (WordSearchController* c = WordSearchController::Instance()) {
        subscriptions_.push_back(c->OnBoardStateChanged([this] { UpdateGameUI(); }));
        subscriptions_.push_back(c->OnWordFound([this] { UpdateGameUI(); }));
    }
    // Changes made before the subscriptions were not heard, so the first refresh is done by hand.
    UpdateGameUI();
    // The pages may have been shown before this bar started: place its parts for that page.
    if (UIScreenController* screens = UIScreenController::Instance();
        screens && !screens->CurrentScreenId().empty())
        OnSwitchingScreens("", screens->CurrentScreenId(), false);
}

// Either controller may be gone before the bar, hence the Exists tests. Resetting the ids keeps a
// second call from unsubscribing twice.
void TopBar::onDetached() {
    if (WordSearchController::Exists())
        for (int id : subscriptions_) WordSearchController::Instance()->Unsubscribe(id);
    if (UIScreenController::Exists() && screenSubscription_)
        UIScreenController::Instance()->Unsubscribe(screenSubscription_);
    subscriptions_.clear();
    screenSubscription_ = 0;
    SingletonComponent<TopBar>::onDetached();
}

// Minutes do not roll over into hours: 75 gives 1:15 and 3725 gives 62:05. Negative times show as
// 0:00.
std::string TopBar::clockText(int s) {
    if (s < 0) s = 0;
    const int minutes = s / 60, seconds = s % 60;
    return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void TopBar::UpdateGameUI() {
    WordSearchController* c =
        WordSearchController::Exists() ? WordSearchController::Instance() : nullptr;
    if (!c) return;
    // Order matters for this label: the state text is written first and the count replaces it
    // below once there is an active board, so the loading text stays only while there is none.
    if (wordsFoundText)
        wordsFoundText->text =
            c->ActiveBoardState() == BoardState::Generating ? "Loading Board" : "";
    if (categoryIconImage) categoryIconImage->setEnabled(c->ActiveCategory() != nullptr);
    if (const CategoryInfo* cat = c->ActiveCategory()) {
        if (categoryIconImage) categoryIconImage->sprite = cat->categoryIcon;
        if (categoryNameText) categoryNameText->text = cat->categoryName;
    }
    if (c->ActiveBoard() && wordsFoundText)
        wordsFoundText->text = "Found: " + std::to_string(c->FoundWords().size()) + "/" +
                               std::to_string(c->ActiveBoard()->usedWords.size());
    if (timeLeftText) timeLeftText->object().setActive(c->IsTimedMode());
}

// The clock text is refreshed on each update, while UpdateGameUI only decides whether it is shown.
void TopBar::update() {
    WordSearchController* c =
        WordSearchController::Exists() ? WordSearchController::Instance() : nullptr;
    if (!c || !c->IsTimedMode() || !timeLeftText) return;
    timeLeftText->text = clockText(c->TimeLeftInSeconds());
}

// Only asks for the page; the bar's own parts are moved by OnSwitchingScreens, the handler
// registered in start.
void TopBar::OnBackButtonClicked() {
    WordSearchController* c =
        WordSearchController::Exists() ? WordSearchController::Instance() : nullptr;
    Log::info("WordSearchController.BoardState ",
              c ? toString(c->ActiveBoardState()) : toString(BoardState::None));
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->Show(UIScreenController::MainScreenId, true, true, false, nullptr, "");
}

// Slides the bar's parts between their main-page and game-page places. Any other pair of ids, such
// as the empty from that start passes, sets positions directly, using the same values at which the
// slide from game to main ends.
void TopBar::OnSwitchingScreens(const std::string& from, const std::string& to, bool) {
    // Both contents stay active because both are in view during a slide; the one not wanted rests
    // out of place instead of being switched off.
    if (mainScreenContent) mainScreenContent->setActive(true);
    if (gameScreenContent) gameScreenContent->setActive(true);
    if (backButtonToMenu) backButtonToMenu->setActive(false);
    UIScreenController* screens = UIScreenController::Instance();
    const float d = screens ? screens->AnimationSpeed() : 0;
    auto move = [d](SceneObject* o, TweenType type, float a, float b) {
        if (!o) return;
        Tween* t = type == TweenType::PositionX ? Tween::PositionX(o, TweenStyle::EaseOut, a, b, d)
                                                : Tween::PositionY(o, TweenStyle::EaseOut, a, b, d);
        t->SetUseRectTransform(true);
    };
    if (from == UIScreenController::MainScreenId && to == UIScreenController::GameScreenId) {
        // These pairs mirror those in the branch below. The end of one slide must be the start of
        // the other, as with 10 for the back button, or the part would jump when the next slide
        // begins.
        move(backButton, TweenType::PositionX, -150, 10);
        move(mainScreenContent, TweenType::PositionY, 0, 300);
        move(gameScreenContent, TweenType::PositionX, 1200, 0);
    } else if (from == UIScreenController::GameScreenId && to == UIScreenController::MainScreenId) {
        if (backButtonToMenu) backButtonToMenu->setActive(true);
        move(backButton, TweenType::PositionX, 10, -150);
        move(mainScreenContent, TweenType::PositionY, 300, 0);
        move(gameScreenContent, TweenType::PositionX, 0, 1200);
    } else {
        if (backButtonToMenu) backButtonToMenu->setActive(true);
        if (backButton) backButton->rect()->setAnchoredPosition({-150, 0});
        if (mainScreenContent) mainScreenContent->rect()->setAnchoredPosition({0, 0});
        if (gameScreenContent) gameScreenContent->rect()->setAnchoredPosition({1200, 0});
    }
}

}  // namespace WordSearch
