// The word-search word list (all words, or one at a time in sequential mode), its flowing
// layout, and the top bar with the category, the found count, the clock and the back button.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/layout_group.h"
#include "games/word_search/board.h"
#include "games/word_search/word_search_controller.h"

namespace engine {
class ImageWidget;
class SceneObject;
class TextLabel;
class TransparencyGroup;
}  // namespace engine

namespace WordSearch {

class ObjectPool;

class WordListItem : public engine::Component {
  public:
    engine::TextLabel* wordText = nullptr;
    engine::SceneObject* foundIndicator = nullptr;  // may be absent
    std::string typeName() const override { return "WordListItem"; }
};

class WordList : public engine::Component {
  public:
    engine::SceneObject* wordListContainer = nullptr;
    engine::SceneObject* wordListItemPrefab = nullptr;
    engine::TransparencyGroup* wordListCanvasGroup = nullptr;
    engine::SceneObject* sequentialContainer = nullptr;
    engine::SceneObject* sequentialItemPrefab = nullptr;

    WordList();
    // Defaulted where ObjectPool is complete: a copy takes the fields above, not the run.
    WordList(const WordList& o);
    ~WordList() override;

    void Initialize();
    void Setup(const Board& board);
    void Clear();
    void SetWordFound(const Word& word, bool fromSave);

    const std::map<Word, WordListItem*>& wordListItems() const { return wordListItems_; }
    const Word& currentSequentialWord() const { return currentSequentialWord_; }
    const std::vector<Word>& sequentialWords() const { return sequentialWords_; }
    std::string typeName() const override { return "WordList"; }

  private:
    void NextSequentialWord(bool doAnimation);
    WordListItem* CreateWordListItem(const Word& word, ObjectPool& pool);

    engine::Unshared<std::unique_ptr<ObjectPool>> wordListItemPool_;
    engine::Unshared<std::unique_ptr<ObjectPool>> sequentialItemPool_;
    engine::Unshared<std::map<Word, WordListItem*>> wordListItems_;
    engine::Unshared<std::vector<Word>> sequentialWords_;
    engine::Unshared<Word> currentSequentialWord_;
};

// Flows its active children left to right into `rows` rows of about equal width (the pool's
// idle items stay out of the flow).
class WordListLayoutGroup : public engine::LayoutGroup {
  public:
    int spacing = 12;
    int rows = 2;
    void setLayout() override;
    engine::Vec2 preferredSize() const override;
    std::string typeName() const override { return "WordListLayoutGroup"; }
    // The width at which a line ends: the active children and their spacing shared by `rows`.
    float rowWidth() const;
};

class TopBar : public SingletonComponent<TopBar> {
  public:
    static constexpr const char* kTypeName = "TopBar";
    engine::SceneObject* backButtonToMenu = nullptr;
    engine::SceneObject* backButton = nullptr;
    engine::SceneObject* mainScreenContent = nullptr;
    engine::SceneObject* gameScreenContent = nullptr;
    engine::ImageWidget* categoryIconImage = nullptr;
    engine::TextLabel* categoryNameText = nullptr;
    engine::TextLabel* wordsFoundText = nullptr;
    engine::TextLabel* timeLeftText = nullptr;

    void start() override;
    void update() override;
    void onDetached() override;
    void UpdateGameUI();
    void OnBackButtonClicked();
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId,
                            bool overlay);
    // "m:ss" of a whole number of seconds (0 or below reads 0:00).
    static std::string clockText(int seconds);
    std::string typeName() const override { return kTypeName; }

  private:
    std::vector<int> subscriptions_;
    int screenSubscription_ = 0;
};

}  // namespace WordSearch
