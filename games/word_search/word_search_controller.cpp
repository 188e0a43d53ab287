// The word-search controller: loading and validating word lists, choosing a board's words,
// judging selections, the countdown, and the save file.
#include "games/word_search/word_search_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "games/word_search/board_creator.h"
#include "games/word_search/character_grid.h"
#include "games/word_search/ui_screens.h"
#include "games/word_search/utilities.h"
#include "games/word_search/word_list.h"
#include "shell/play_tracker.h"

namespace WordSearch {

namespace {

// Used where words go into log lines and the field description; the words themselves are kept in
// UTF-16, so that one index step is one code unit of the board.
std::string utf8(const Word& w) {
    return Utilities::ToUtf8(w);
}

}  // namespace

// Inline text wins over the file, even when it is empty. No file name, or a file that cannot be
// read, gives an empty string and not an error, so the category ends up with no usable words while
// the rest of the game still loads.
std::string TextResource::read() const {
    if (inlineText) return *inlineText;
    if (file.empty()) return {};
    // One byte past the bound tells SplitWordFile there was more.
    std::optional<std::string> text = engine::readTextFile(file, nullptr, kMaxWordFileBytes + 1);
    if (!text) {
        engine::Log::warning("[WordSearchController] Cannot read the word file ", file.string());
        return {};
    }
    return *text;
}

// The return after the switch covers a value outside the enum, so callers get a printable name for
// any state.
const char* toString(BoardState s) {
    switch (s) {
        case BoardState::None:
            return "None";
        case BoardState::Generating:
            return "Generating";
        case BoardState::BoardActive:
            return "BoardActive";
        case BoardState::Completed:
            return "Completed";
        case BoardState::TimesUp:
            return "TimesUp";
    }
    return "None";
}

// Splits on line feeds only, after dropping every carriage return, so Windows and Unix files give
// the same words. "SOL\r\nMAR\n" gives "SOL", "MAR" and a last empty entry; empty text gives one
// empty entry. Such blanks are passed on and dropped by the length test in loadCategoryWords. Both
// the byte and the line bound shorten the list with one warning and do not fail.
std::vector<Word> SplitWordFile(const std::string& utf8Text, std::string_view source) {
    std::string_view bytes = utf8Text;
    bool cut = false;
    if (bytes.size() > kMaxWordFileBytes) {
        // At the last whole line within the bound, so no word or letter is torn.
        const size_t lf = bytes.rfind('\n', kMaxWordFileBytes);
        // A text over the bound without a single line feed within it is dropped whole, as its only
        // line would be torn.
        bytes = bytes.substr(0, lf == std::string_view::npos ? 0 : lf);
        cut = true;
    }
    // The cut above is made on the bytes before this conversion. A line feed is never part of a
    // longer UTF-8 sequence, so cutting there cannot split a letter.
    Word text = Utilities::ToUtf16(std::string(bytes));
    std::erase(text, u'\r');
    std::vector<Word> words;
    size_t begin = 0;
    for (;;) {
        // Tested before the next line is taken, so the list never holds more than
        // kMaxWordFileLines entries.
        if (words.size() == kMaxWordFileLines) {
            cut = true;
            break;
        }
        const size_t lf = text.find(u'\n', begin);
        if (lf == Word::npos) {
            words.push_back(text.substr(begin));
            break;
        }
        words.push_back(text.substr(begin, lf - begin));
        begin = lf + 1;
    }
    if (cut)
        engine::Log::warning("[WordSearchController] The word file ",
                             source.empty() ? std::string_view("(inline)") : source,
                             " is longer than ", kMaxWordFileLines, " lines or ",
                             kMaxWordFileBytes / 1024, " KB; the rest is left out");
    return words;
}

// --- events --------------------------------------------------------------------------------

int WordSearchController::OnBoardStateChanged(Event e) {
    onStateChanged_.emplace_back(nextSubscription_, std::move(e));
    return nextSubscription_++;
}

int WordSearchController::OnWordFound(Event e) {
    onWordFound_.emplace_back(nextSubscription_, std::move(e));
    return nextSubscription_++;
}

// Both events draw their ids from the same counter, so an id is in one list at most and searching
// both cannot remove someone else's handler. An unknown id does nothing.
void WordSearchController::Unsubscribe(int id) {
    for (auto* list : {&onStateChanged_, &onWordFound_})
        std::erase_if(*list, [id](const auto& s) { return s.first == id; });
}

void WordSearchController::raise(std::vector<std::pair<int, Event>>& subscribers) {
    // A copy: a handler may subscribe or unsubscribe while the event runs.
    const auto copy = subscribers;
    // Because the loop runs over the copy, a handler removed by an earlier one is still called
    // this time, and one added now first runs at the next event. What a handler captures must
    // therefore outlive the whole call.
    for (const auto& [id, e] : copy)
        if (e) e();
}

// --- loading -------------------------------------------------------------------------------

void WordSearchController::awake() {
    SetInstance();
    audioSrc = object().getComponent<engine::AudioSource>();
    engine::Log::info("[WordSearchController] Save file location: ", SaveFilePath().string());
    allCategoryWords_.clear();
    foundWords_.clear();
    LoadSave();
    // Still negative here means the save gave no usable index. With an empty list it stays
    // negative.
    if (selectedMode_ < 0) {
        if (modeInfos.empty())
            engine::Log::error(
                "[WordSearchController] There are no Mode Infos set in the inspector.");
        else
            selectedMode_ = 0;
    }
    if (selectedDifficulty_ < 0) {
        if (difficultyInfos.empty())
            engine::Log::error(
                "[WordSearchController] There are no Difficulty Infos set in the inspector.");
        else
            selectedDifficulty_ = 0;
    }
    if (characterGrid) characterGrid->Initialize();
    if (wordList) wordList->Initialize();
    // The longest word that any difficulty accepts. It is only a coarse filter at load time;
    // ChooseBoardWords applies the limit of the chosen difficulty. With no difficulties it stays 0
    // and every word is refused.
    int maxLength = 0;
    for (const DifficultyInfo& d : difficultyInfos)
        maxLength = std::max(maxLength, d.maxWordLength);
    for (CategoryInfo& c : categoryInfos) loadCategoryWords(c, maxLength);
    if (activeBoard_ && state_ == BoardState::BoardActive) {
        // A copy, because SetActiveBoard takes its board by value and assigns it to activeBoard_
        // itself. Going through it, rather than only keeping the loaded state, fills the grid and
        // the list and tells the subscribers that a board is in play.
        Board restored = *activeBoard_;
        SetActiveBoard(std::move(restored));
        startRoutine("HiglightSavedWords", HiglightSavedWords());
    }
}

// Picks the text for the language, then keeps the words that could be placed on some board, in
// file order. A refused word costs a warning, never the whole category.
void WordSearchController::loadCategoryWords(CategoryInfo& c, int maxLength) {
    const TextResource* file = &c.wordsFile;
    // 2 selects the _es fields and 3 the _pt fields; any other value keeps the base name and file.
    // The name is overwritten in the category itself because it is also the key into
    // allCategoryWords_, and CreateBoard looks the words up under the name the category then has.
    if (idioma == 2) {
        file = &c.wordsFile_es;
        c.categoryName = c.categoryName_es;
    } else if (idioma == 3) {
        file = &c.wordsFile_pt;
        c.categoryName = c.categoryName_pt;
    }
    std::vector<Word> words = SplitWordFile(file->read(), file->file.string());
    // A word repeated later in the file is left out here: the last of its lines is the one
    // kept. Counting first keeps this linear.
    std::unordered_map<Word, int> later;
    for (const Word& w : words) ++later[w];
    std::vector<Word> kept;
    for (Word& w : words) {
        // The count drops for every line, whatever the other tests say. With "SOL" on two lines it
        // starts at 2: the first line leaves 1 and is skipped, the second leaves 0 and is kept.
        const bool repeated = --later[w] > 0;
        // Lengths are counted in UTF-16 code units, the same unit in which a board cell is stored.
        // This test also removes the blank lines left by SplitWordFile.
        if (repeated || w.size() < 3 || static_cast<int>(w.size()) > maxLength ||
            w.find(u' ') != Word::npos) {
            engine::Log::warning(
                "[WordSearchController] A category word is invalid and will not be used. "
                "Category: ",
                c.categoryName, ", Word: ", utf8(w));
            continue;
        }
        // A filter word is matched anywhere inside the word, not only as a whole: filter "SOL"
        // also refuses "GIRASOL".
        const auto filter = std::find_if(filterWords.begin(), filterWords.end(),
                                         [&](const Word& f) { return w.find(f) != Word::npos; });
        if (filter != filterWords.end()) {
            engine::Log::warning(
                "[WordSearchController] A category word contains a filter word, it cannot be "
                "placed on a board. Category: ",
                c.categoryName, ", Word: ", utf8(w), ", Filter Word: ", utf8(*filter));
            continue;
        }
        kept.push_back(std::move(w));
    }
    // emplace keeps the first list when the name is already taken, so the second category of that
    // name would play with the words of the first.
    if (!allCategoryWords_.emplace(c.categoryName, std::move(kept)).second)
        engine::Log::error("[WordSearchController] Two categories are named ", c.categoryName);
}

// --- selection and boards --------------------------------------------------------------------

void WordSearchController::SetSelectedMode(int modeIndex) {
    if (!index(modeInfos, modeIndex)) {
        engine::Log::error("[WordSearchController] No mode ", modeIndex);
        return;
    }
    selectedMode_ = modeIndex;
}

void WordSearchController::SetSelectedDifficulty(int difficultyIndex) {
    if (!index(difficultyInfos, difficultyIndex)) {
        engine::Log::error("[WordSearchController] No difficulty ", difficultyIndex);
        return;
    }
    selectedDifficulty_ = difficultyIndex;
}

void WordSearchController::StartCategory(int categoryIndex) {
    if (!index(categoryInfos, categoryIndex)) {
        engine::Log::error("[WordSearchController] No category ", categoryIndex);
        return;
    }
    StartCategory(categoryInfos[static_cast<size_t>(categoryIndex)]);
}

// Checks everything first and changes state only afterwards, so a refused start leaves the current
// game as it was. Then it clears the old round, fixes the mode, difficulty and category of the new
// one, and asks for a board.
void WordSearchController::StartCategory(const CategoryInfo& category) {
    if (!SelectedDifficulty()) {
        engine::Log::error(
            "[WordSearchController] Cannot start a category because there is no selected "
            "difficult.");
        return;
    }
    if (!SelectedMode()) {
        engine::Log::error(
            "[WordSearchController] Cannot start a category because there is no selected mode.");
        return;
    }
    // Identity is compared before the name, so that the exact entry is found even if two
    // categories share a name.
    int categoryIndex = -1;
    for (size_t i = 0; i < categoryInfos.size(); ++i)
        if (&categoryInfos[i] == &category) categoryIndex = static_cast<int>(i);
    // A copy that is not one of ours (a test's) is looked up by name.
    if (categoryIndex < 0)
        for (size_t i = 0; i < categoryInfos.size(); ++i)
            if (categoryInfos[i].categoryName == category.categoryName)
                categoryIndex = static_cast<int>(i);
    if (categoryIndex < 0) {
        engine::Log::error("[WordSearchController] Unknown category ", category.categoryName);
        return;
    }
    foundWords_.clear();
    if (characterGrid) characterGrid->Clear();
    if (wordList) wordList->Clear();
    seqIndex_ = 0;
    activeMode_ = selectedMode_;
    activeDifficulty_ = selectedDifficulty_;
    activeCategory_ = categoryIndex;
    // Dropped before generation starts: CreateBoard moves to Generating, which saves at once, and
    // the old board must not be written beside the new indices. Until the new board arrives
    // OnWordSelected refuses every selection.
    activeBoard_.reset();
    if (IsTimedMode()) timeLeft_ = ActiveDifficulty()->timedModeStartTime;
    CreateBoard(categoryInfos[static_cast<size_t>(categoryIndex)]);
}

// Draws words at random but spreads them over the lengths. Each pass visits the groups from the
// longest words to the shortest and takes up to a quota from each, until maxWords is reached or
// all groups are empty. No entry is drawn twice, and fewer words than maxWords come back when the
// candidates run out.
std::vector<Word> WordSearchController::ChooseBoardWords(std::vector<Word> candidates,
                                                         int maxWordLength, int maxWords) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Word& x, const Word& y) { return x.size() > y.size(); });
    // The list is sorted longest first, so the words that are too long are all at the front and
    // the loop can stop at the first that fits.
    while (!candidates.empty() && static_cast<int>(candidates.front().size()) > maxWordLength)
        candidates.erase(candidates.begin());

    // Length groups, longest first; a group's quota per pass grows towards the short words.
    std::vector<std::vector<Word>> groups;
    for (const Word& w : candidates) {
        // Works only on the sorted list: words of equal length are neighbours, so a change of
        // length always starts a new group, and no group is empty at the start.
        if (groups.empty() || groups.back().front().size() != w.size()) groups.emplace_back();
        groups.back().push_back(w);
    }
    // The number of neighbouring groups that share a quota. With 6 groups and a divider of 3 it is
    // 2, so the quotas are 1, 1, 2, 2, 3, 3. With fewer groups than the divider it is 0, and the
    // quota below falls back to 1 instead of dividing by zero.
    const int d = static_cast<int>(groups.size()) / WordLengthChoiceDivider;
    std::vector<Word> chosen;
    int total = 0;
    // A maximum of 0 or less is full from the start and gives an empty result.
    bool full = total >= maxWords;
    while (!full) {
        size_t emptyGroups = 0;
        for (size_t k = 0; k < groups.size() && !full; ++k) {
            std::vector<Word>& group = groups[k];
            if (group.empty()) {
                ++emptyGroups;
                continue;
            }
            const int quota = d == 0 ? 1 : static_cast<int>(k) / d + 1;
            int taken = 0;
            while (taken < quota && !group.empty() && total + taken < maxWords) {
                // The pick is used directly as an index, so the upper bound of the range has to be
                // exclusive.
                const int pick = engine::Random::range(0, static_cast<int>(group.size()));
                chosen.push_back(group[static_cast<size_t>(pick)]);
                group.erase(group.begin() + pick);
                ++taken;
            }
            total += taken;
            if (total >= maxWords) full = true;
        }
        // Ends the loop when a whole pass found nothing left. It also covers an empty candidate
        // list, where 0 equals 0 in the first pass; without it the loop would never end.
        if (emptyGroups == groups.size()) break;
    }
    return chosen;
}

// Gathers the words and the sizes, then hands them to BoardCreator; the result comes back through
// OnBoardCreated. A category without a loaded list asks for a board with no words.
void WordSearchController::CreateBoard(const CategoryInfo& category) {
    const DifficultyInfo* difficulty = ActiveDifficulty();
    if (!difficulty) return;
    std::vector<Word> candidates;
    if (auto it = allCategoryWords_.find(category.categoryName); it != allCategoryWords_.end())
        candidates = it->second;
    std::vector<Word> chosen =
        ChooseBoardWords(std::move(candidates), difficulty->maxWordLength, difficulty->maxWords);

    BoardConfig config;
    config.rowSize = difficulty->boardRowSize;
    config.columnSize = difficulty->boardColumnSize;
    config.words = std::move(chosen);
    config.filterWords = filterWords;
    config.randomCharacters = randomCharacters;
    // Set before the creator is called, so that a callback arriving during the call finds
    // Generating already announced and its own state is not overwritten by it.
    SetActiveBoardState(BoardState::Generating);
    // The callback may run after this controller is gone. The weak pointer expires with alive_,
    // and it is tested before `this` is used.
    std::weak_ptr<bool> alive = alive_;
    BoardCreator::CreateBoard(std::move(config), [this, alive](std::optional<Board> board) {
        if (alive.expired()) return;
        OnBoardCreated(std::move(board));
    });
}

// Compares by UTF-16 code unit, not by the rules of a language, so an accented letter sorts after
// Z and z. When one word begins the other, the shorter comes first: "SOL" against "SOLAR" gives 3
// - 5 = -2.
int WordSearchController::SortWordsAlphabetically(const Word& x, const Word& y) {
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return static_cast<int>(x[i]) - static_cast<int>(y[i]);
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

int WordSearchController::SortWordsByLength(const Word& x, const Word& y) {
    return static_cast<int>(x.size()) - static_cast<int>(y.size());
}

// Fisher-Yates shuffle: each place swaps with itself or a later one, so a place already passed is
// final. The range has to start at i, as drawing from 0 would make some orders likelier than
// others.
void WordSearchController::SortWordsRandomly(std::vector<Word>& words) {
    const int n = static_cast<int>(words.size());
    for (int i = 0; i < n; ++i)
        std::swap(words[static_cast<size_t>(i)],
                  words[static_cast<size_t>(engine::Random::range(i, n))]);
}

// The words are sorted before the board becomes active because their order is more than display:
// in sequential mode seqIndex_ counts through usedWords, and the save stores that index.
void WordSearchController::OnBoardCreated(std::optional<Board> board) {
    if (!board) {
        engine::Log::error("[WordSearchController] Failed to create board.");
        SetActiveBoardState(BoardState::None);
        return;
    }
    // Without an active mode the order is alphabetical.
    const SortType sort = ActiveMode() ? ActiveMode()->sortType : SortType::Alphabetical;
    if (sort == SortType::Length) {
        // A stable sort, so words of equal length keep the order in which the creator returned
        // them.
        std::stable_sort(board->usedWords.begin(), board->usedWords.end(),
                         [](const Word& x, const Word& y) { return SortWordsByLength(x, y) < 0; });
    } else if (sort == SortType::Random) {
        SortWordsRandomly(board->usedWords);
    } else {
        std::stable_sort(
            board->usedWords.begin(), board->usedWords.end(),
            [](const Word& x, const Word& y) { return SortWordsAlphabetically(x, y) < 0; });
    }
    SetActiveBoard(std::move(*board));
}

// The one way a board, new or restored, enters play. The grid and the list are set up before the
// state changes, so handlers of BoardActive find both filled.
void WordSearchController::SetActiveBoard(Board board) {
    activeBoard_ = std::move(board);
    if (characterGrid) characterGrid->Setup(*activeBoard_);
    if (wordList) wordList->Setup(*activeBoard_);
    SetActiveBoardState(BoardState::BoardActive);
}

void WordSearchController::SetActiveBoardState(BoardState state) {
    // Assigned before the event, so a handler that reads the state sees the new one. The save
    // comes after the handlers and therefore includes what they changed.
    state_ = state;
    // A board in play is a round for the parents' page; a new game after the end is another.
    if (state == BoardState::BoardActive) PlayTracker::began(world());
    if (state == BoardState::Completed) PlayTracker::ended(world(), play_stats::Outcome::Win);
    if (state == BoardState::TimesUp) PlayTracker::ended(world(), play_stats::Outcome::TimeOut);
    raise(onStateChanged_);
    // Written at once, not only when the scene ends: a phone or a browser tab may be closed
    // without a scene change, and the board in progress must still be there next time.
    Save();
}

// Reads the letters from start to end and accepts them in either direction. Returns the word as
// the board lists it, or nothing for a miss, a word already found or a line that leaves the board.
std::optional<Word> WordSearchController::OnWordSelected(Position start, Position end) {
    if (!activeBoard_) return std::nullopt;
    const Board& b = *activeBoard_;
    // The sign of each difference gives the step: from row 2, column 5 to row 2, column 1 the step
    // is 0 and -1, and n is 4, so five letters are read. The line has to be horizontal, vertical
    // or an exact diagonal; with any other slope the letters read do not end at `end`.
    const int dr = (end.row > start.row) - (end.row < start.row);
    const int dc = (end.col > start.col) - (end.col < start.col);
    const int n = std::max(std::abs(end.row - start.row), std::abs(end.col - start.col));
    Word forward;
    for (int i = 0; i <= n; ++i) {
        const int r = start.row + dr * i, c = start.col + dc * i;
        if (r < 0 || r >= b.rowSize || c < 0 || c >= b.columnSize ||
            r >= static_cast<int>(b.boardCharacters.size()) ||
            c >= static_cast<int>(b.boardCharacters[static_cast<size_t>(r)].size()))
            return std::nullopt;
        forward.push_back(b.boardCharacters[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    }
    const Word backward(forward.rbegin(), forward.rend());
    if (foundWords_.count(forward) || foundWords_.count(backward)) return std::nullopt;
    // Only the word whose turn it is counts here; another word of the board is treated as a miss.
    if (IsSequentialMode()) {
        if (seqIndex_ < 0 || seqIndex_ >= static_cast<int>(b.usedWords.size())) return std::nullopt;
        // A copy, not a reference: SetWordFound runs event handlers, and one that starts another
        // board would destroy the list this word lies in.
        const Word target = b.usedWords[static_cast<size_t>(seqIndex_)];
        if (forward != target && backward != target) return std::nullopt;
        SetWordFound(target);
        ++seqIndex_;
        return target;
    }
    for (const Word& w : b.usedWords) {
        if (w == forward || w == backward) {
            const Word found = w;
            SetWordFound(found);
            return found;
        }
    }
    return std::nullopt;
}

// The word is recorded and the bonus time added before the event is raised, so handlers read the
// new count and clock.
void WordSearchController::SetWordFound(const Word& word) {
    if (audioSrc) audioSrc->playOneShot(soundAcierto);
    foundWords_.insert(word);
    if (wordList) wordList->SetWordFound(word, false);
    if (IsTimedMode()) timeLeft_ += ActiveDifficulty()->timedModeFoundBouns;
    raise(onWordFound_);
    // Comparing sizes is enough only because foundWords_ is a set filled from usedWords and the
    // words of a board differ from each other. Completing saves through the state change, so
    // either branch writes the file.
    if (activeBoard_ && foundWords_.size() == activeBoard_->usedWords.size())
        SetActiveBoardState(BoardState::Completed);
    else
        Save();
}

// Rounds up, so 0.2 seconds left still shows 1 and the display reaches 0 only when the time is
// really over.
int WordSearchController::TimeLeftInSeconds() const {
    return static_cast<int>(std::ceil(timeLeft_));
}

// The clock runs only for an active timed board while the game screen is the current one; on
// another screen, or without a screen controller, it stands still. Once TimesUp is set the first
// test stops it, so the end is announced once.
void WordSearchController::update() {
    if (!IsTimedMode() || state_ != BoardState::BoardActive) return;
    UIScreenController* screens =
        UIScreenController::Exists() ? UIScreenController::Instance() : nullptr;
    if (!screens || screens->CurrentScreenId() != UIScreenController::GameScreenId) return;
    timeLeft_ -= static_cast<float>(world().deltaTime());
    if (timeLeft_ <= 0) SetActiveBoardState(BoardState::TimesUp);
}

// Shows the found words of a restored board again without going through SetWordFound, which would
// play the sound, add bonus time and raise the event a second time.
engine::Routine WordSearchController::HiglightSavedWords() {
    co_await wait(5);
    // Tested after the wait, as a new category may have dropped the board meanwhile. The found
    // words are also copied only now, so words found during the wait are included.
    if (!activeBoard_) co_return;
    const std::set<Word> found = foundWords_;
    for (const Word& w : found) {
        if (wordList) wordList->SetWordFound(w, true);
        for (const WordPlacement& p : activeBoard_->wordPlacements) {
            if (p.word != w || !characterGrid) continue;
            // The steps from the first letter to the last, one less than the length. A word of 5
            // letters at row 2, column 6 running left (0, -1) ends at row 2, column 6 - 4 = 2.
            const int len = static_cast<int>(p.word.size()) - 1;
            const Position end{p.startingPosition.row + len * p.verticalDirection,
                               p.startingPosition.col + len * p.horizontalDirection};
            characterGrid->HighlightWord(p.startingPosition, end, false);
        }
    }
}

// --- the save file -------------------------------------------------------------------------

std::filesystem::path WordSearchController::SaveFilePath() const {
    return world().dataDir() / "save_data.json";
}

// Writes the whole state each time; LoadSave reads the same keys, so a key changed here has to
// change there too.
void WordSearchController::Save() {
    const std::filesystem::path path = SaveFilePath();
    if (world().dataDir().empty()) return;  // a run that stores nothing
    JsonList found;
    for (const Word& w : foundWords_) found.emplace_back(w);
    JsonMap data;
    // The selection is never written as negative, while the active indices below use -1 for none,
    // which LoadSave skips.
    data.set("SelectedModeIndex", std::max(selectedMode_, 0));
    data.set("SelectedDifficultyIndex", std::max(selectedDifficulty_, 0));
    data.set("ActiveModeIndex", ActiveMode() ? activeMode_ : -1);
    data.set("ActiveDifficultyIndex", ActiveDifficulty() ? activeDifficulty_ : -1);
    data.set("ActiveCategoryIndex", ActiveCategory() ? activeCategory_ : -1);
    data.set("ActiveBoardState", static_cast<int>(state_));
    data.set("ActiveSeqIndex", seqIndex_);
    data.set("TimeLeft", timeLeft_);
    data.set("FoundWords", std::move(found));
    if (activeBoard_)
        data.set("ActiveBoard", Utilities::BoardToJson(*activeBoard_));
    else
        data.set("ActiveBoard", "null");
    engine::writeFileAtomically(path, Utilities::ConvertToJsonString(data, false));
}

namespace {

// A save file that breaks the format: LoadSave sets it aside.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole number under `key`, between lo and hi; 0 when the key is missing or holds no
// number (older files), and a damaged file when the number is out of range or not whole.
int intOf(const nlohmann::json& j, const char* key, int lo = std::numeric_limits<int>::min(),
          int hi = std::numeric_limits<int>::max()) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned. They are compared as such because a
        // huge one would wrap when read as signed: 18446744073709551615 would become -1 and pass.
        const bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(hi)
                                                   : it->get<int64_t>() >= lo && it->get<int64_t>() <= hi;
        if (!fits) throw Damaged(std::string("a number out of range in ") + key);
        return static_cast<int>(it->get<int64_t>());
    }
    // Written as a negation so that a NaN fails as well. 3.0 is accepted, 3.5 is not.
    if (!(v >= lo && v <= hi) || v != std::floor(v))
        throw Damaged(std::string("a number out of range in ") + key);
    return static_cast<int>(v);
}

// "row-col", both whole numbers written by the game.
Position positionOf(const std::string& at) {
    // The search starts at index 1, so a leading minus is not taken for the separator; it then
    // fails the digit test, and negative positions are refused. "3-12" gives row 3, column 12.
    const size_t dash = at.find('-', 1);
    auto number = [&](std::string_view digits) {
        // At most six digits, so the sum below stays under 1000000 and cannot overflow an int.
        if (digits.empty() || digits.size() > 6) throw Damaged("a bad starting position");
        int n = 0;
        for (char ch : digits) {
            if (ch < '0' || ch > '9') throw Damaged("a bad starting position");
            n = n * 10 + (ch - '0');
        }
        return n;
    };
    if (dash == std::string::npos) throw Damaged("a bad starting position");
    return {number(std::string_view(at).substr(0, dash)),
            number(std::string_view(at).substr(dash + 1))};
}

// The board member of the save file; a damaged file when it breaks the format or is larger
// than `maxRows` x `maxColumns`, the largest board the game makes.
Board boardOf(const nlohmann::json& j, int maxRows, int maxColumns) {
    Board b;
    // Both sizes are read first because the letters and the placements below are checked against
    // them.
    b.rowSize = intOf(j, "rowSize", 0, maxRows);
    b.columnSize = intOf(j, "columnSize", 0, maxColumns);
    if (auto it = j.find("usedWords"); it != j.end())
        for (const auto& w : *it) b.usedWords.push_back(Utilities::ToUtf16(w.get<std::string>()));
    if (auto it = j.find("boardCharacters"); it != j.end()) {
        for (const auto& row : *it) {
            // Tested before each row is added, as the same test below is for each letter, so an
            // oversized file is refused early instead of being read into memory first.
            if (static_cast<int>(b.boardCharacters.size()) >= b.rowSize)
                throw Damaged("more rows than its size");
            std::vector<Letter> letters;
            for (const auto& c : row) {
                if (static_cast<int>(letters.size()) >= b.columnSize)
                    throw Damaged("a row longer than its size");
                // A letter has to fit one UTF-16 code unit and must not be zero.
                if (!c.is_number_integer() || c.get<int64_t>() < 1 || c.get<int64_t>() > 0xFFFF)
                    throw Damaged("a letter that is no character");
                letters.push_back(static_cast<Letter>(c.get<int64_t>()));
            }
            b.boardCharacters.push_back(std::move(letters));
        }
    }
    // Too many rows were refused above; this catches too few. A board that passes is a full
    // rectangle, which indexing by row and column relies on.
    if (static_cast<int>(b.boardCharacters.size()) != b.rowSize)
        throw Damaged("a board of the wrong size");
    for (const auto& row : b.boardCharacters)
        if (static_cast<int>(row.size()) != b.columnSize) throw Damaged("a board of the wrong size");
    if (auto it = j.find("wordPlacements"); it != j.end()) {
        for (const auto& p : *it) {
            WordPlacement wp;
            wp.word = Utilities::ToUtf16(p.value("word", std::string()));
            wp.startingPosition = positionOf(p.value("startingPosition", std::string()));
            wp.verticalDirection = intOf(p, "verticalDirection", -1, 1);
            wp.horizontalDirection = intOf(p, "horizontalDirection", -1, 1);
            // Every letter on the board.
            const int last = static_cast<int>(wp.word.size()) - 1;
            const Position& s0 = wp.startingPosition;
            // A word runs in a straight line, so if its first and last letters are on the board,
            // those between are too. On 10 columns, 5 letters from column 7 with direction 1 would
            // end at 7 + 4 = 11 and are refused. The start needs no test below 0, as positionOf
            // gives none.
            const long long endRow = s0.row + static_cast<long long>(last) * wp.verticalDirection;
            const long long endCol = s0.col + static_cast<long long>(last) * wp.horizontalDirection;
            if (s0.row >= b.rowSize || s0.col >= b.columnSize || endRow < 0 ||
                endRow >= b.rowSize || endCol < 0 || endCol >= b.columnSize)
                throw Damaged("a word placed off the board");
            b.wordPlacements.push_back(std::move(wp));
        }
    }
    return b;
}

// The clock of a timed board: a few minutes, or a little below zero once it ran out.
constexpr double kMaxSavedTimeLeft = 24 * 3600;
// More words than any board holds.
constexpr int kMaxWords = 1000;

}  // namespace

// Works in two steps: everything is read and checked into local variables, and the members are set
// only when nothing has thrown. A damaged file therefore leaves the controller as it was before
// the call, not half restored.
void WordSearchController::LoadSave() {
    const std::filesystem::path path = SaveFilePath();
    std::error_code ec;
    // With the error code a failed lookup counts as no save instead of throwing.
    if (world().dataDir().empty() || !std::filesystem::exists(path, ec)) return;
    std::optional<std::string> text = engine::readTextFile(path);
    // A file that cannot be read or parsed, or breaks the format, is kept aside for a look and
    // the game starts fresh.
    auto setAside = [&](const std::string& why) {
        engine::Log::warning("[WordSearchController] The save file ", path.string(), " ", why,
                             "; it is kept as save_data.json.bad and the game starts fresh");
        // This form of rename reports failure through ec and does not throw; a failure is ignored
        // and the game still starts.
        std::filesystem::rename(path, path.string() + ".bad", ec);
    };
    if (!text) {
        setAside("cannot be read");
        return;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("not an object");
        const int selMode = intOf(j, "SelectedModeIndex");
        const int selDiff = intOf(j, "SelectedDifficultyIndex");
        const int actMode = intOf(j, "ActiveModeIndex");
        const int actDiff = intOf(j, "ActiveDifficultyIndex");
        const int actCat = intOf(j, "ActiveCategoryIndex");
        int maxRows = 0, maxColumns = 0;
        for (const DifficultyInfo& d : difficultyInfos) {
            maxRows = std::max(maxRows, d.boardRowSize);
            maxColumns = std::max(maxColumns, d.boardColumnSize);
        }
        std::optional<Board> board;
        if (auto it = j.find("ActiveBoard"); it != j.end() && it->is_object())
            board = boardOf(*it, maxRows, maxColumns);
        std::set<Word> found;
        if (auto it = j.find("FoundWords"); it != j.end())
            for (const auto& w : *it) found.insert(Utilities::ToUtf16(w.get<std::string>()));
        const int state = intOf(j, "ActiveBoardState");
        // The next word of an in-order board: at most one past its last word.
        const int seq = intOf(j, "ActiveSeqIndex", 0,
                              board ? static_cast<int>(board->usedWords.size()) : kMaxWords);
        // An older file without this key keeps the present value.
        float timeLeft = timeLeft_;
        if (auto it = j.find("TimeLeft"); it != j.end() && it->is_number()) {
            const double t = it->get<double>();
            // The negated comparison refuses NaN too, which would pass a plain "greater than"
            // test.
            if (!(std::abs(t) <= kMaxSavedTimeLeft)) throw Damaged("a clock out of range");
            timeLeft = static_cast<float>(t);
        }

        // An index outside the present lists is skipped, not treated as damage, so a save from a
        // setup with more modes or difficulties still loads.
        if (selMode >= 0 && selMode < static_cast<int>(modeInfos.size())) selectedMode_ = selMode;
        if (selDiff >= 0 && selDiff < static_cast<int>(difficultyInfos.size()))
            selectedDifficulty_ = selDiff;
        if (actMode != -1 && index(modeInfos, actMode)) activeMode_ = actMode;
        if (actDiff != -1 && index(difficultyInfos, actDiff)) activeDifficulty_ = actDiff;
        if (actCat != -1 && index(categoryInfos, actCat)) activeCategory_ = actCat;
        // An unknown state number becomes None, so the cast cannot make a value outside the enum.
        state_ = state >= 0 && state <= 4 ? static_cast<BoardState>(state) : BoardState::None;
        seqIndex_ = seq;
        timeLeft_ = timeLeft;
        foundWords_ = std::move(found);
        activeBoard_ = std::move(board);
        // A board that cannot be shown again is not offered as active.
        if (state_ == BoardState::BoardActive &&
            (!activeBoard_ || !ActiveDifficulty() || !ActiveMode() || !ActiveCategory()))
            state_ = BoardState::None;
    } catch (const std::exception& e) {
        setAside(std::string("is not a valid save file (") + e.what() + ")");
    }
}

void WordSearchController::onDestroy() {
    Save();
}

// The board's entries appear only while there is a board. A placement reads
// word@row-col/vertical,horizontal, joined by semicolons: "SOL@2-5/0,1" starts at row 2, column 5
// and runs to the right.
void WordSearchController::describeFields(engine::Description& out) const {
    out.add("ActiveBoardState", static_cast<int>(state_));
    out.add("ActiveSeqIndex", seqIndex_);
    out.add("TimeLeft", static_cast<double>(timeLeft_));
    out.add("FoundWords", static_cast<int>(foundWords_.size()));
    out.add("ActiveCategoryIndex", activeCategory_);
    if (activeBoard_) {
        std::string words;
        for (const Word& w : activeBoard_->usedWords) words += (words.empty() ? "" : ",") + utf8(w);
        out.add("usedWords", words);
        std::string placements;
        for (const WordPlacement& p : activeBoard_->wordPlacements)
            placements += (placements.empty() ? "" : ";") + utf8(p.word) + "@" +
                          std::to_string(p.startingPosition.row) + "-" +
                          std::to_string(p.startingPosition.col) + "/" +
                          std::to_string(p.verticalDirection) + "," +
                          std::to_string(p.horizontalDirection);
        out.add("wordPlacements", placements);
    }
}

}  // namespace WordSearch
