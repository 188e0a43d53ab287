// The word-search pages and their pieces: sliding pages, category items, the end popup, the
// object pool and the frame-strip animation.
#include "games/word_search/ui_screens.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "games/word_search/word_list.h"
#include "shell/game_helper.h"
#include "shell/say_again.h"
#include "ui/tween/tween.h"

using namespace engine;

namespace WordSearch {

// --- ObjectPool ------------------------------------------------------------------------------

ObjectPool::ObjectPool(SceneObject* prefab, int initialSize, SceneObject* parent_)
    : objectPrefab(prefab), parent(parent_) {
    // Stocks the pool up front, so a board that needs no more than initialSize copies creates none
    // while it is being filled.
    for (int i = 0; i < initialSize; ++i) make()->setActive(false);
}

// The new copy goes to the end of the list and starts inactive, which is what GetObject takes as
// not in use.
SceneObject* ObjectPool::make() {
    SceneObject* o = objectPrefab->world().instantiate(*objectPrefab, parent);
    o->setActive(false);
    instantiatedObjects.push_back(o);
    return o;
}

// The cursor steps past a copy only once that copy is active. With three copies and the first two
// active it stops at 2 and returns the third; a second call before the caller activates that one
// returns the same copy again.
SceneObject* ObjectPool::GetObject() {
    // Copies are handed out in order and all come back at once, so the ones before the cursor
    // are in use: each call is constant time (a scan from the start made a board of n cells
    // cost n^2).
    while (nextFree_ < instantiatedObjects.size() && instantiatedObjects[nextFree_]->activeSelf())
        ++nextFree_;
    if (nextFree_ < instantiatedObjects.size()) return instantiatedObjects[nextFree_];
    // With all copies in use the cursor equals the old list size, which is the index the new copy
    // takes, so it needs no change here.
    return make();
}

// Callers may have moved copies under other objects, so each goes back under parent. A copy
// switched off on its own behind the cursor is not handed out again until this reset.
void ObjectPool::ReturnAllObjectsToPool() {
    for (SceneObject* o : instantiatedObjects) {
        o->setActive(false);
        o->setParent(parent, false);
    }
    nextFree_ = 0;
}

// The list and the cursor are cleared together, so no pointer to a destroyed copy is handed out
// later. The template and parent are kept, and the next GetObject builds afresh.
void ObjectPool::DestroyAllObjects() {
    for (SceneObject* o : instantiatedObjects) o->world().destroy(o);
    instantiatedObjects.clear();
    nextFree_ = 0;
}

// --- UIScreen / UIScreenController -------------------------------------------------------------

UiRect* UIScreen::RectT() const {
    return object().rect();
}

// Empty until the first Show completes, so handlers called by that first Show receive an empty
// "from" id.
std::string UIScreenController::CurrentScreenId() const {
    return currentUIScreen_ ? currentUIScreen_->id : std::string();
}

// Ids start at 1 and are not reused, which leaves 0 free to mean "no subscription".
int UIScreenController::OnSwitchingScreens(SwitchHandler h) {
    onSwitching_.emplace_back(nextSubscription_, std::move(h));
    return nextSubscription_++;
}

// An unknown id changes nothing. When called from inside a handler it takes effect at the next
// switch, because Show walks a copy of the list.
void UIScreenController::Unsubscribe(int id) {
    std::erase_if(onSwitching_, [id](const auto& s) { return s.first == id; });
}

// Every page is made active and parked one width to the left, since pages are hidden by position
// and not by deactivation. The main page is shown after the loop; shown earlier, it would be
// parked again with the rest.
void UIScreenController::start() {
    for (UIScreen* page : uiScreens) {
        page->Initialize();
        page->object().setActive(true);
        HideUIScreen(page, false, false);
    }
    Show(MainScreenId, false, false, false, nullptr, "");
}

void UIScreenController::update() {
    // A hidden page waits one page width to the side; after the screen widens that is no
    // longer far enough and its edge would show, so it moves out with the new width.
    if (isAnimating_) return;
    for (UIScreen* page : uiScreens) {
        if (page == currentUIScreen_) continue;
        UiRect* r = page->RectT();
        const float x = r->anchoredPosition().x, w = r->width();
        // The sign keeps the page on its side: parked at -800 when the width becomes 1000, it
        // differs by 200 and moves to -1000. A page at x 0 is left alone, which covers one lying
        // under an overlay. The half-unit tolerance avoids rewriting the position for rounding
        // differences.
        if (x != 0 && std::abs(std::abs(x) - w) > 0.5f) r->setAnchoredX(x < 0 ? -w : w);
    }
}

// The first page with a matching id wins, so ids should be unique within uiScreens.
UIScreen* UIScreenController::GetScreenInfo(const std::string& id) const {
    for (UIScreen* page : uiScreens)
        if (page->id == id) return page;
    return nullptr;
}

void UIScreenController::Show(const std::string& id, bool back, bool animate, bool overlay,
                              std::function<void()> onTweenFinished, const std::string& data) {
    // A request made during a slide is dropped whole and not queued: no OnShowing, no handlers and
    // no onTweenFinished.
    if (isAnimating_) return;
    UIScreen* page = GetScreenInfo(id);
    if (!page) {
        Log::error("[UIScreenController] No UIScreen exists with the id ", id);
        return;
    }
    ShowUIScreen(page, animate, back, std::move(onTweenFinished), data);
    // An overlay leaves the previous page at x 0 beneath it. On the very first Show there is no
    // current page, and HideUIScreen returns at once.
    if (!overlay) HideUIScreen(currentUIScreen_, animate, back);
    const std::string from = CurrentScreenId();
    // A copy, so a handler may subscribe or unsubscribe without invalidating this loop. Handlers
    // run before currentUIScreen_ changes, so CurrentScreenId still names the old page inside
    // them.
    const auto handlers = onSwitching_;
    for (const auto& [sid, h] : handlers)
        if (h) h(from, id, overlay);
    currentUIScreen_ = page;
    // The board is on the screen: now the words are to be found.
    if (id == GameScreenId) SayItAgain::instruct(world(), "game2b");
}

namespace {

// orthographicSize is half the visible height, so a size of 5 with an aspect of 1.6 gives a width
// of 16. Without a main camera the result is 0 and the pages' world objects do not slide.
float visibleWorldWidth(const World& w) {
    const Camera* cam = Camera::main(w);
    return cam ? 2 * cam->orthographicSize * cam->aspect() : 0;
}

}  // namespace

// Going forward the page enters from the right, going back from the left. HideUIScreen uses the
// opposite sign, so both pages travel the same way: at width 800 a forward switch moves the new
// page from 800 to 0 and the old one from 0 to -800. OnShowing comes first, so the content is
// prepared before the page moves in.
void UIScreenController::ShowUIScreen(UIScreen* page, bool animate, bool back,
                                      std::function<void()> done, const std::string& data) {
    page->OnShowing(data);
    const float s = back ? -1.0f : 1.0f;
    isAnimating_ = animate;
    TransitionUIScreen(page, s * page->RectT()->width(), 0, s * visibleWorldWidth(world()), 0,
                       animate, [this, done = std::move(done)] {
                           // Cleared before done runs, so that done can itself call Show without
                           // being turned away.
                           isAnimating_ = false;
                           if (done) done();
                       });
}

// No finish callback is passed: the incoming page's tween alone ends the animating state, and both
// tweens have the same duration.
void UIScreenController::HideUIScreen(UIScreen* page, bool animate, bool back) {
    if (!page) return;
    const float s = back ? 1.0f : -1.0f;
    TransitionUIScreen(page, 0, s * page->RectT()->width(), 0, s * visibleWorldWidth(world()),
                       animate, nullptr);
}

// Moves a page's rectangle and its world objects side by side, each in its own units. The finish
// callback belongs to the tween, so it is not called when animate is false; ShowUIScreen has
// already set isAnimating_ to false in that case.
void UIScreenController::TransitionUIScreen(UIScreen* page, float fromX, float toX,
                                            float worldFromX, float worldToX, bool animate,
                                            std::function<void()> done) {
    UiRect* r = page->RectT();
    r->setAnchoredX(fromX);
    if (animate) {
        Tween* t =
            Tween::PositionX(&page->object(), TweenStyle::EaseOut, fromX, toX, animationSpeed);
        // fromX and toX are anchored positions within the UI, unlike the world positions used for
        // worldObjects below.
        t->SetUseRectTransform(true);
        t->SetFinishCallback([done](SceneObject*) {
            if (done) done();
        });
    } else {
        r->setAnchoredX(toX);
    }
    // Only x is replaced; y and z keep the values the object had. A shown page's world objects
    // therefore come to rest at x 0, whatever x they were placed at.
    for (SceneObject* o : page->worldObjects) {
        Vec3 p = o->transform().position();
        p.x = worldFromX;
        o->transform().setPosition(p);
        if (animate) {
            Tween::PositionX(o, TweenStyle::EaseOut, worldFromX, worldToX, animationSpeed);
        } else {
            p.x = worldToX;
            o->transform().setPosition(p);
        }
    }
}

void UIScreenController::describeFields(Description& out) const {
    out.add("CurrentScreenId", CurrentScreenId());
    out.add("isAnimating", isAnimating_);
}

// --- CategoryListItem ------------------------------------------------------------------------

void CategoryListItem::Setup(const std::string& name, const Texture* icon, int i,
                             std::function<void(int)> callback) {
    // A copy's parts are its own children, found by name, never the template's.
    itemUI = object().find("Item");
    // Each part is optional: a missing child or component leaves a null pointer, which the later
    // code checks before use.
    itemCanvasGroup = itemUI ? itemUI->getComponent<TransparencyGroup>() : nullptr;
    SceneObject* label = object().find("Item/Name");
    categoryNameText = label ? label->getComponent<TextLabel>() : nullptr;
    SceneObject* picture = object().find("Item/Icon");
    categoryIconImage = picture ? picture->getComponent<ImageWidget>() : nullptr;
    if (Button* b = itemUI ? itemUI->getComponent<Button>() : nullptr) {
        // Setup can be run again on the same copy; without this a click would call OnClicked once
        // for each earlier Setup.
        b->removeAllListeners();
        b->addListener(this, &CategoryListItem::OnClicked);
    }
    if (categoryNameText) categoryNameText->text = name;
    if (categoryIconImage) categoryIconImage->sprite = icon;
    index = i;
    onButtonClicked = std::move(callback);
}

void CategoryListItem::OnClicked() {
    if (onButtonClicked) onButtonClicked(index);
}

// The starting look is applied at once, so during the delay the item is already shrunk, lowered
// and transparent instead of showing in full and then jumping.
void CategoryListItem::StartShowAnimation(float delay) {
    if (!itemUI) return;
    itemUI->rect()->setAnchoredPosition({0, animStartY});
    itemUI->transform().localScale = {animStartScale, animStartScale, 1};
    if (itemCanvasGroup) itemCanvasGroup->alpha = 0;
    // Drops a wait left from an earlier showing, which would otherwise start the animation a
    // second time.
    stopRoutine("WaitThenStartShowAnimation");
    if (delay <= 0)
        animate();
    else
        startRoutine("WaitThenStartShowAnimation", WaitThenStartShowAnimation(delay));
}

Routine CategoryListItem::WaitThenStartShowAnimation(float delay) {
    co_await wait(delay);
    animate();
}

// The start values repeat those set by StartShowAnimation, so nothing jumps when the tweens begin.
// itemUI must not be null here; StartShowAnimation has checked it.
void CategoryListItem::animate() {
    Tween::PositionY(itemUI, TweenStyle::EaseOut, animStartY, 0, animDuration)
        ->SetUseRectTransform(true);
    Tween::ScaleX(itemUI, TweenStyle::EaseOut, animStartScale, 1, animDuration);
    Tween::ScaleY(itemUI, TweenStyle::EaseOut, animStartScale, 1, animDuration);
    if (itemCanvasGroup)
        Tween::CanvasGroupAlpha(itemCanvasGroup, TweenStyle::EaseOut, 0, 1, animDuration);
}

// --- Popup -----------------------------------------------------------------------------------

void Popup::start() {
    // Forced because isDisplayed_ is already false: an unforced call would return early and leave
    // the popup looking as the scene set it up.
    SetDisplay(false, false, true);
}

// A repeated request for the current state does nothing, so UpdateUI can call Show or Hide on
// every board change without restarting the animation. The input flags change at once, even when
// the look is animated, so a popup that is fading out no longer takes taps.
void Popup::SetDisplay(bool display, bool animate, bool force) {
    if (!force && display == isDisplayed_) return;
    isDisplayed_ = display;
    if (canvasGroup) {
        canvasGroup->interactable = display;
        canvasGroup->blocksInput = display;
    }
    const float to = display ? 1.0f : 0.0f;
    if (animate) {
        const float from = display ? 0.0f : 1.0f;
        if (uiContainer) {
            uiContainer->transform().localScale = {from, from, 1};
            Tween::ScaleX(uiContainer, TweenStyle::EaseOut, from, to,
                          static_cast<float>(animationDuration));
            Tween::ScaleY(uiContainer, TweenStyle::EaseOut, from, to,
                          static_cast<float>(animationDuration));
        }
        if (canvasGroup) {
            canvasGroup->alpha = from;
            Tween::CanvasGroupAlpha(canvasGroup, TweenStyle::EaseOut, from, to,
                                    static_cast<float>(animationDuration));
        }
    } else {
        if (uiContainer) uiContainer->transform().localScale = {to, to, 1};
        if (canvasGroup) canvasGroup->alpha = to;
    }
}

void Popup::describeFields(Description& out) const {
    out.add("IsDisplayed", isDisplayed_);
}

// --- UIScreenMain ----------------------------------------------------------------------------

namespace {

// The label has to be on the first child; with any other layout the text is left as it was.
void setFirstChildText(SceneObject* o, const std::string& text) {
    if (!o || o->childCount() == 0) return;
    if (auto* l = o->child(0)->getComponent<TextLabel>()) l->text = text;
}

std::string clock(int s) {
    return TopBar::clockText(s);
}

}  // namespace

// The controller calls this once, before any page is shown, so idioma and dificultad must be set
// by then. For values of idioma other than 2 and 3 the headers keep the scene's own text.
void UIScreenMain::Initialize() {
    if (idioma == 2) {
        setFirstChildText(continueHeader, "Continuar");
        setFirstChildText(categoriesHeader, "Categorías");
    } else if (idioma == 3) {
        setFirstChildText(continueHeader, "Continuar");
        setFirstChildText(categoriesHeader, "Categorias");
    }
    WordSearchController* c = WordSearchController::Instance();
    if (!c) return;
    // dificultad counts from 1 and the controller's value from 0, so 1 selects 0.
    c->SetSelectedDifficulty(dificultad - 1);
    c->SetSelectedMode(1);
    if (!categoryListItemPrefab || !categoryListContainer) return;
    for (size_t i = 0; i < c->categoryInfos.size(); ++i) {
        SceneObject* o = world().instantiate(*categoryListItemPrefab, categoryListContainer);
        auto* item = o->getComponent<CategoryListItem>();
        if (!item) continue;
        const CategoryInfo& cat = c->categoryInfos[i];
        // The item gets the category's own index and not its place in categoryListItems_. The two
        // differ once a copy without a CategoryListItem has been skipped, and StartCategory needs
        // the former.
        item->Setup(cat.categoryName, cat.categoryIcon, static_cast<int>(i),
                    [this](int index) { OnCategoryListItemClicked(index); });
        categoryListItems_.push_back(item);
    }
}

void UIScreenMain::OnShowing(const std::string&) {
    // The list back at its own place: an anchored y of 0 would centre its stretched rectangle
    // and push the bottom row under the continue strip.
    if (categoryListContainer) {
        engine::UiRect* r = categoryListContainer->rect();
        // Read at the first showing only, as the list may have been moved by the next one. A flag
        // is used because 0 is a possible value for the position.
        if (!listPlaced_) listY_ = r->anchoredPosition().y;
        listPlaced_ = true;
        r->setAnchoredY(listY_);
    }
    // Items appear one after another: the first after 0.2, the second after 0.25, the fifth after
    // 0.4.
    for (size_t i = 0; i < categoryListItems_.size(); ++i)
        categoryListItems_[i]->StartShowAnimation(0.2f + 0.05f * static_cast<float>(i));
    WordSearchController* c = WordSearchController::Instance();
    // Only a board in play can be continued. With none, or with one that is finished or still
    // being generated, the strip is hidden and the rest of the method is skipped.
    const bool active = c && c->ActiveBoardState() == BoardState::BoardActive;
    if (continueHeader) continueHeader->setActive(active);
    if (continueContent) continueContent->setActive(active);
    if (!active) return;
    if (const CategoryInfo* cat = c->ActiveCategory()) {
        if (continueIconImage) continueIconImage->sprite = cat->categoryIcon;
        if (continueCategoryText) continueCategoryText->text = cat->categoryName;
    }
    Log::info("WordSearchController.Instance.FoundWords.Count ", c->FoundWords().size());
    if (!c->ActiveBoard()) return;
    Log::info(" WordSearchController.Instance.ActiveBoard.usedWords.Count ",
              c->ActiveBoard()->usedWords.size());
    const std::string counts = std::to_string(c->FoundWords().size()) + "/" +
                               std::to_string(c->ActiveBoard()->usedWords.size());
    if (continueWordsFoundText)
        continueWordsFoundText->text = (idioma == 2   ? "Palabras encontradas: "
                                        : idioma == 3 ? "Palavras encontradas: "
                                                      : "Words Found: ") +
                                       counts;
    if (continueTimeLeftText) {
        continueTimeLeftText->object().setActive(c->IsTimedMode());
        if (c->IsTimedMode())
            continueTimeLeftText->text = (idioma == 2   ? "Tiempo restante: "
                                          : idioma == 3 ? "Tempo restante: "
                                                        : "Time Left: ") +
                                         clock(c->TimeLeftInSeconds());
    }
    // Made invisible now and faded in by the routine. Stopping the previous routine first keeps a
    // quick return to this page from fading the strip twice.
    if (continueItemCanvasGroup) continueItemCanvasGroup->alpha = 0;
    stopRoutine("WaitThenAnimateContinueItem");
    startRoutine("WaitThenAnimateContinueItem", WaitThenAnimateContinueItem());
}

Routine UIScreenMain::WaitThenAnimateContinueItem() {
    // The same delay as the first category item, and the same 400 as its animation, so the strip
    // and the list appear together.
    co_await wait(0.2);
    if (continueItemCanvasGroup)
        Tween::CanvasGroupAlpha(continueItemCanvasGroup, TweenStyle::EaseOut, 0, 1, 400);
}

void UIScreenMain::OnCategoryListItemClicked(int index) {
    UIScreenController* screens = UIScreenController::Instance();
    // A tap while the pages slide is ignored whole, so a board is never started unseen.
    if (!screens || screens->isAnimating()) return;
    // Starting the category comes before the switch, so the board has been asked for by the time
    // the game page slides in.
    if (WordSearchController* c = WordSearchController::Instance()) c->StartCategory(index);
    screens->Show(UIScreenController::GameScreenId, false, true, false, nullptr, "");
}

// Unlike a tap on a category this does not call StartCategory, so the board in progress is kept.
// During a slide Show ignores the request.
void UIScreenMain::OnContinueButtonClicked() {
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->Show(UIScreenController::GameScreenId, false, true, false, nullptr, "");
}

// --- UIGameScreen ----------------------------------------------------------------------------

void UIGameScreen::Initialize() {
    audioSrc = object().getComponent<AudioSource>();
    GameHelper::RequestInterstitial();
    // From here on UpdateUI follows each board change; the id is kept so that onDetached can end
    // the subscription, whose callback holds this page's pointer.
    if (WordSearchController* c = WordSearchController::Instance())
        subscription_ = c->OnBoardStateChanged([this] { UpdateUI(); });
}

void UIGameScreen::onDetached() {
    // Exists is asked first because the controller may be gone before this page at teardown.
    if (WordSearchController::Exists() && subscription_)
        WordSearchController::Instance()->Unsubscribe(subscription_);
    subscription_ = 0;
}

// Reads the state from the controller instead of receiving it, so it can be called at any time and
// brings the whole page in line with the board.
void UIGameScreen::UpdateUI() {
    WordSearchController* c = WordSearchController::Instance();
    if (!c) return;
    const BoardState state = c->ActiveBoardState();
    if (loadingObject) loadingObject->setActive(state == BoardState::Generating);
    if (idioma == 2 || idioma == 3) {
        const bool es = idioma == 2;
        if (loadingObject)
            setFirstChildText(loadingObject, es ? "Mezclando letras..." : "Misturando letras...");
        if (completePopup) {
            SceneObject& p = completePopup->object();
            if (auto* l = p.find("UIContainer/NewGameButton/Text"))
                if (auto* t = l->getComponent<TextLabel>())
                    t->text = es ? "Nueva partida" : "Nova partida";
            if (auto* l = p.find("UIContainer/MainMenuButton/Text"))
                if (auto* t = l->getComponent<TextLabel>()) t->text = "Sair";
            // "Sair" was written just above for both languages; Spanish replaces it here.
            if (es)
                if (auto* l = p.find("UIContainer/MainMenuButton/Text"))
                    if (auto* t = l->getComponent<TextLabel>()) t->text = "Salir";
        }
    }
    if (state == BoardState::Completed || state == BoardState::TimesUp) {
        if (completePopup) completePopup->Show(true);
        // The sound plays only on entering an end state. A second UpdateUI with the board still
        // Completed finds shownState_ equal and stays silent, which is why shownState_ is updated
        // after this test.
        if (audioSrc && shownState_ != state)
            audioSrc->playOneShot(state == BoardState::Completed ? soundWin : soundLose);
    } else if (completePopup) {
        // Any other state closes the popup, for instance when a new game begins generating.
        completePopup->Hide(true);
    }
    shownState_ = state;
    if (completeObjectText) {
        const bool done = state == BoardState::Completed;
        completeObjectText->text = idioma == 2   ? (done ? "¡Completado!" : "Se acabó el tiempo!")
                                   : idioma == 3 ? (done ? "Completo!" : "Acabou o tempo!")
                                                 : (done ? "Complete!" : "Times Up!");
    }
}

void UIGameScreen::OnNewGameButtonClicked() {
    GameHelper::ShowIntestitial();
    WordSearchController* c = WordSearchController::Instance();
    // Starts the same category again, and does nothing when none is active.
    if (c && c->ActiveCategory()) c->StartCategory(c->ActiveCategoryIndex());
}

void UIGameScreen::OnMainMenuButtonClicked() {
    GameHelper::ShowIntestitial();
    // back is true, so the main page comes in from the left, reversing the slide that opened the
    // game.
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->Show(UIScreenController::MainScreenId, true, true, false, nullptr, "");
}

// --- ImageSpriteSheet ------------------------------------------------------------------------

void ImageSpriteSheet::start() {
    // An image assigned beforehand is kept; otherwise the one on this object is used.
    if (!image) image = object().getComponent<RawImageWidget>();
    if (image) image->texture = spriteSheet;
    time_ = 0;
    show(0);
}

void ImageSpriteSheet::update() {
    time_ += static_cast<float>(world().deltaTime());
    const int n = std::max(1, numberOfFrames);
    // The frame comes from the total time, so a slow update skips frames instead of slowing the
    // animation. With 4 frames at 10 a second, 0.75 s gives floor(7.5) = 7, and 7 % 4 = frame 3.
    // The minimum of 1 keeps the remainder from dividing by zero.
    show(static_cast<int>(std::floor(time_ * static_cast<float>(framesASecond))) % n);
}

void ImageSpriteSheet::show(int f) {
    frame_ = f;
    if (!image) return;
    const float n = static_cast<float>(std::max(1, numberOfFrames));
    // Selects one vertical slice of the strip: frame 3 of 4 starts at 0.75 and is 0.25 wide, at
    // full height.
    image->uvRect = {static_cast<float>(f) / n, 0, 1 / n, 1};
}

}  // namespace WordSearch
