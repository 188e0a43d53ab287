// The word-search pages: the category list ("main") and the game ("game") sliding into each
// other, the category items, the end popup, the object pool and a frame-strip animation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "games/word_search/word_search_controller.h"

namespace engine {
// Names are enough here because the header holds only pointers to these types. AudioClip is held
// by value further down, so its header is included.
class AudioSource;
class ImageWidget;
class RawImageWidget;
class SceneObject;
class TextLabel;
class TransparencyGroup;
class UiRect;
struct Texture;
}  // namespace engine

namespace WordSearch {

// Recycles copies of a template under one parent.
class ObjectPool {
  public:
    // Keeps both pointers for later copies, so the template must stay alive as long as the pool
    // may grow. The pool never destroys the template or the parent.
    ObjectPool(engine::SceneObject* prefab, int initialSize, engine::SceneObject* parent);
    // A copy not in use (inactive; the caller activates it), or a new one. Copies come back
    // all at once (ReturnAllObjectsToPool).
    engine::SceneObject* GetObject();
    void ReturnAllObjectsToPool();
    // Pointers obtained from GetObject must not be used after this.
    void DestroyAllObjects();

    engine::SceneObject* objectPrefab = nullptr;
    // Order matters: the cursor relies on copies being handed out from front to back, so entries
    // should not be reordered or removed singly.
    std::vector<engine::SceneObject*> instantiatedObjects;
    engine::SceneObject* parent = nullptr;

  private:
    engine::SceneObject* make();
    size_t nextFree_ = 0;  // copies before it are in use
};

// Base of a page. The controller calls Initialize once at start, and OnShowing at each accepted
// Show just before the page is moved in.
class UIScreen : public engine::Component {
  public:
    // Compared with the id given to Show. One page must be called "main", as the controller opens
    // that one at start.
    std::string id;
    // Scene objects outside the page's rectangle that slide along with it. Transitions overwrite
    // their x.
    std::vector<engine::SceneObject*> worldObjects;
    engine::UiRect* RectT() const;
    virtual void Initialize() {}
    virtual void OnShowing(const std::string& /*data*/) {}
    std::string typeName() const override { return "UIScreen"; }
};

// Switches between pages, one slide at a time. Hidden pages stay active and wait one page width to
// the side, so their components are not switched off by being hidden.
class UIScreenController : public SingletonComponent<UIScreenController> {
  public:
    static constexpr const char* kTypeName = "UIScreenController";
    static constexpr const char* MainScreenId = "main";
    static constexpr const char* GameScreenId = "game";
    using SwitchHandler = std::function<void(const std::string&, const std::string&, bool)>;

    float animationSpeed = 350;  // milliseconds
    // Must be filled before start runs, and without null entries, since the pages are used
    // unchecked.
    std::vector<UIScreen*> uiScreens;

    float AnimationSpeed() const { return animationSpeed; }
    std::string CurrentScreenId() const;
    bool isAnimating() const { return isAnimating_; }
    int OnSwitchingScreens(SwitchHandler h);
    void Unsubscribe(int id);

    void start() override;
    void update() override;
    // back reverses the direction of the slide, and overlay leaves the current page in place
    // underneath. onTweenFinished is tied to the slide, so it needs animate to be true. data goes
    // to the page's OnShowing.
    void Show(const std::string& id, bool back, bool animate, bool overlay,
              std::function<void()> onTweenFinished, const std::string& data);
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return kTypeName; }

  private:
    void ShowUIScreen(UIScreen* page, bool animate, bool back, std::function<void()> done,
                      const std::string& data);
    void HideUIScreen(UIScreen* page, bool animate, bool back);
    void TransitionUIScreen(UIScreen* page, float fromX, float toX, float worldFromX,
                            float worldToX, bool animate, std::function<void()> done);
    UIScreen* GetScreenInfo(const std::string& id) const;

    // Null until the first Show. After an overlay it points to the overlay, not to the page below.
    UIScreen* currentUIScreen_ = nullptr;
    // True from an animated Show until the incoming page's tween ends. Meanwhile Show refuses
    // requests and update leaves the pages alone, so it does not disturb the tweens.
    bool isAnimating_ = false;
    std::vector<std::pair<int, SwitchHandler>> onSwitching_;
    int nextSubscription_ = 1;
};

// One entry of the category list. Setup must come before StartShowAnimation, which does nothing
// while itemUI is null.
class CategoryListItem : public engine::Component {
  public:
    static constexpr float animDuration = 400;
    static constexpr float animStartY = -150;
    static constexpr float animStartScale = 0.8f;

    engine::SceneObject* itemUI = nullptr;
    engine::TransparencyGroup* itemCanvasGroup = nullptr;
    engine::TextLabel* categoryNameText = nullptr;
    engine::ImageWidget* categoryIconImage = nullptr;
    // Handed back through onButtonClicked, so the owner can tell which category was chosen.
    int index = 0;
    std::function<void(int)> onButtonClicked;

    void Setup(const std::string& name, const engine::Texture* icon, int index,
               std::function<void(int)> callback);
    void OnClicked();
    // With a delay of 0 or less the animation starts within the call.
    void StartShowAnimation(float delay);
    std::string typeName() const override { return "CategoryListItem"; }

  private:
    engine::Routine WaitThenStartShowAnimation(float delay);
    void animate();
};

// A panel that scales and fades in and out. Either part may be missing: without uiContainer it
// only fades, without canvasGroup it only scales and does not control input.
class Popup : public engine::Component {
  public:
    int animationDuration = 300;
    engine::SceneObject* uiContainer = nullptr;
    engine::TransparencyGroup* canvasGroup = nullptr;
    bool IsDisplayed() const { return isDisplayed_; }

    void start() override;
    void Show(bool animate) { SetDisplay(true, animate, false); }
    void Hide(bool animate) { SetDisplay(false, animate, false); }
    // force applies the look even when the state is unchanged; Show and Hide leave it off.
    void SetDisplay(bool display, bool animate, bool force);
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "Popup"; }

  private:
    // The requested state, set as soon as the animation begins and not when it ends.
    bool isDisplayed_ = false;
};

// The category list, plus a strip for returning to a board in play. The list is built once in
// Initialize; the strip is refreshed at every showing.
class UIScreenMain : public UIScreen {
  public:
    engine::SceneObject* categoryListContainer = nullptr;
    engine::SceneObject* categoryListItemPrefab = nullptr;
    engine::SceneObject* categoriesHeader = nullptr;
    engine::SceneObject* continueHeader = nullptr;
    engine::SceneObject* continueContent = nullptr;
    engine::TransparencyGroup* continueItemCanvasGroup = nullptr;
    engine::ImageWidget* continueIconImage = nullptr;
    engine::TextLabel* continueCategoryText = nullptr;
    engine::TextLabel* continueWordsFoundText = nullptr;
    engine::TextLabel* continueTimeLeftText = nullptr;
    // The session's choices, set by the scene from the frame.
    int idioma = 1;
    // Counts from 1. It is read in Initialize, so a later change has no effect on the controller.
    int dificultad = 1;

    void Initialize() override;
    void OnShowing(const std::string& data) override;
    void OnCategoryListItemClicked(int index);
    void OnContinueButtonClicked();
    const std::vector<CategoryListItem*>& categoryListItems() const { return categoryListItems_; }
    std::string typeName() const override { return "UIScreenMain"; }

  private:
    engine::Routine WaitThenAnimateContinueItem();
    // May be shorter than the controller's category list, so a position here is not a category
    // index.
    std::vector<CategoryListItem*> categoryListItems_;
    // Where the scene put the list (above the continue strip), restored at each showing.
    bool listPlaced_ = false;
    float listY_ = 0;
};

// Shows the board's state: a loading notice while it is generated, and the popup with a sound when
// it is completed or time runs out.
class UIGameScreen : public UIScreen {
  public:
    engine::AudioClip soundWin;
    engine::AudioClip soundLose;
    engine::SceneObject* loadingObject = nullptr;
    Popup* completePopup = nullptr;
    engine::TextLabel* completeObjectText = nullptr;
    // 2 gives Spanish and 3 Portuguese; other values give English for the result text and leave
    // the remaining labels as the scene has them.
    int idioma = 1;

    void Initialize() override;
    void onDetached() override;
    void UpdateUI();
    void OnNewGameButtonClicked();
    void OnMainMenuButtonClicked();
    std::string typeName() const override { return "UIGameScreen"; }

  private:
    engine::AudioSource* audioSrc = nullptr;
    // 0 means not subscribed.
    int subscription_ = 0;
    // The state last handled by UpdateUI, kept so that the end sound is not repeated.
    BoardState shownState_ = BoardState::None;
};

// Plays a strip of frames laid side by side in one picture.
class ImageSpriteSheet : public engine::Component {
  public:
    const engine::Texture* spriteSheet = nullptr;
    // Frames are taken to be equally wide. Values below 1 count as 1, which shows the whole
    // picture.
    int numberOfFrames = 1;
    int framesASecond = 10;
    engine::RawImageWidget* image = nullptr;  // shows one frame of the strip at a time

    void start() override;
    void update() override;
    int frame() const { return frame_; }
    std::string typeName() const override { return "ImageSpriteSheet"; }

  private:
    void show(int frame);
    // Seconds since start, added up from the world's frame time.
    float time_ = 0;
    int frame_ = 0;
};

}  // namespace WordSearch
