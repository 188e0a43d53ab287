// The word-search game's controller: configuration, word lists, board choice, finds, the clock
// and the save file; the grid, the word list and the screens follow its two events.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "games/word_search/board.h"

namespace engine {
class AudioSource;
struct Texture;
}  // namespace engine

namespace WordSearch {

class CharacterGrid;
class WordList;

// One instance per type: the first component of type T in the loaded scene. The reference is
// cleared when that component goes, so a later scene never reads a dead one.
template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T* Instance() {
        if (!instance_) {
            if (engine::World* w = engine::World::current())
                instance_ = w->findObjectOfType<T>(true);
        }
        if (!instance_)
            engine::Log::warning(
                "[SingletonComponent] Returning null instance for component of type ", T::kTypeName,
                ".");
        return instance_;
    }
    static bool Exists() { return instance_ != nullptr; }
    bool SetInstance() {
        T* own = object().template getComponent<T>();
        if (instance_ && instance_ != own) {
            engine::Log::warning("[SingletonComponent] Instance already set for type ",
                                 T::kTypeName);
            return false;
        }
        instance_ = own;
        return true;
    }
    void awake() override { SetInstance(); }
    void onDetached() override {
        if (instance_ == static_cast<Component*>(this)) instance_ = nullptr;
    }

  private:
    static inline T* instance_ = nullptr;
};

enum class SortType { Random = 0, Alphabetical = 1, Length = 2 };

struct ModeInfo {
    std::string modeName;
    SortType sortType = SortType::Random;
    bool isTimed = false;
    bool isSequential = false;
};

struct DifficultyInfo {
    std::string difficultyName;
    int boardRowSize = 0;
    int boardColumnSize = 0;
    int maxWords = 0;
    int maxWordLength = 0;
    float timedModeStartTime = 0;
    float timedModeFoundBouns = 0;
};

// A word file: read from `file` when first needed, or given as text (tests).
struct TextResource {
    std::filesystem::path file;
    std::optional<std::string> inlineText;
    std::string read() const;
};

struct CategoryInfo {
    std::string categoryName;
    std::string categoryName_es;
    std::string categoryName_pt;
    const engine::Texture* categoryIcon = nullptr;
    TextResource wordsFile;
    TextResource wordsFile_es;
    TextResource wordsFile_pt;
};

enum class BoardState { None = 0, Generating = 1, BoardActive = 2, Completed = 3, TimesUp = 4 };
const char* toString(BoardState s);

class WordSearchController : public SingletonComponent<WordSearchController> {
  public:
    static constexpr const char* kTypeName = "WordSearchController";
    using Event = std::function<void()>;

    engine::AudioClip soundAcierto;
    CharacterGrid* characterGrid = nullptr;
    WordList* wordList = nullptr;
    Word randomCharacters = u"abcdefghijklmnopqrstuvwxyz";
    std::vector<ModeInfo> modeInfos;
    std::vector<DifficultyInfo> difficultyInfos;
    std::vector<CategoryInfo> categoryInfos;
    std::vector<Word> filterWords;
    static inline int WordLengthChoiceDivider = 3;
    // The session's language, set by the scene from the frame.
    int idioma = 1;

    // Subscribers; each is told about its own subscription's end by unsubscribing with the
    // returned number (components unsubscribe when they are detached).
    int OnBoardStateChanged(Event e);
    int OnWordFound(Event e);
    void Unsubscribe(int id);

    // Selection of mode and difficulty (the main screen), and starting boards.
    void SetSelectedMode(int modeIndex);
    void SetSelectedDifficulty(int difficultyIndex);
    void StartCategory(int categoryIndex);
    void StartCategory(const CategoryInfo& category);
    // Judges a selection from start to end; the word found, or nothing.
    std::optional<Word> OnWordSelected(Position start, Position end);
    void CreateBoard(const CategoryInfo& category);
    // The words of a new board: longest first within the length limit, drawn from length
    // groups whose quota per pass grows towards the short words, at most maxWords.
    static std::vector<Word> ChooseBoardWords(std::vector<Word> candidates, int maxWordLength,
                                              int maxWords);
    void OnBoardCreated(std::optional<Board> board);
    void SetActiveBoard(Board board);
    void SetActiveBoardState(BoardState state);
    void SetWordFound(const Word& word);

    static int SortWordsAlphabetically(const Word& x, const Word& y);
    static int SortWordsByLength(const Word& x, const Word& y);
    void SortWordsRandomly(std::vector<Word>& words);

    engine::Routine HiglightSavedWords();

    // The save file.
    std::filesystem::path SaveFilePath() const;
    void Save();
    void LoadSave();

    // Properties.
    const ModeInfo* SelectedMode() const { return index(modeInfos, selectedMode_); }
    const DifficultyInfo* SelectedDifficulty() const {
        return index(difficultyInfos, selectedDifficulty_);
    }
    const ModeInfo* ActiveMode() const { return index(modeInfos, activeMode_); }
    const DifficultyInfo* ActiveDifficulty() const {
        return index(difficultyInfos, activeDifficulty_);
    }
    const CategoryInfo* ActiveCategory() const { return index(categoryInfos, activeCategory_); }
    int ActiveCategoryIndex() const { return activeCategory_; }
    const std::optional<Board>& ActiveBoard() const { return activeBoard_; }
    BoardState ActiveBoardState() const { return state_; }
    int ActiveSeqIndex() const { return seqIndex_; }
    const std::set<Word>& FoundWords() const { return foundWords_; }
    float TimeLeft() const { return timeLeft_; }
    void setTimeLeft(float t) { timeLeft_ = t; }
    bool IsTimedMode() const { return ActiveMode() && ActiveMode()->isTimed; }
    bool IsSequentialMode() const { return ActiveMode() && ActiveMode()->isSequential; }
    int TimeLeftInSeconds() const;
    const std::map<std::string, std::vector<Word>>& allCategoryWords() const {
        return allCategoryWords_;
    }

    void awake() override;
    void update() override;
    void onDestroy() override;
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return kTypeName; }

  private:
    template <class T>
    static const T* index(const std::vector<T>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)]
                                                           : nullptr;
    }
    void loadCategoryWords(CategoryInfo& category, int maxLength);
    void raise(std::vector<std::pair<int, Event>>& subscribers);

    engine::AudioSource* audioSrc = nullptr;
    std::map<std::string, std::vector<Word>> allCategoryWords_;
    int selectedMode_ = -1;
    int selectedDifficulty_ = -1;
    int activeMode_ = -1;
    int activeDifficulty_ = -1;
    int activeCategory_ = -1;
    std::optional<Board> activeBoard_;
    BoardState state_ = BoardState::None;
    int seqIndex_ = 0;
    std::set<Word> foundWords_;
    float timeLeft_ = 0;
    std::vector<std::pair<int, Event>> onStateChanged_;
    std::vector<std::pair<int, Event>> onWordFound_;
    int nextSubscription_ = 1;
    // Boards generated for this component only: a scene reload makes a new controller, and a
    // worker that finishes late calls back into nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Bounds of a word file or the filter list: far past any list (ours hold under 50 words), short
// of what slows the game's start.
inline constexpr size_t kMaxWordFileBytes = 64 * 1024;
inline constexpr size_t kMaxWordFileLines = 2000;

// Word lists from a word file: carriage returns removed, split at line feeds. Only the lines
// within the first kMaxWordFileLines and kMaxWordFileBytes are taken; past them the rest is left
// out with one log line naming `source`.
std::vector<Word> SplitWordFile(const std::string& utf8Text, std::string_view source = "");

}  // namespace WordSearch
