// A category's word file and the filter list, loaded by the word-search controller as the game
// loads them: the bytes before the first NUL are the word file, the rest the filter list. Every
// word kept is one a board can take (3 letters or more, no longer than the longest a
// difficulty takes, no space, no filter word inside, no repeat).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/testing/scene_runner.h"
#include "games/word_search/word_search_controller.h"

using namespace WordSearch;

namespace {

std::string gWords;
std::string gFilters;

void build(engine::World& w) {
    auto* c = w.createObject("Controller")->addComponent<WordSearchController>();
    c->modeInfos = {{"Relaxed", SortType::Length, false, false}};
    c->difficultyInfos = {{"Easy", 8, 8, 6, 6, 60, 20}, {"Hard", 12, 12, 12, 10, 60, 20}};
    CategoryInfo info;
    info.categoryName = "Words";
    info.wordsFile.inlineText = gWords;
    c->categoryInfos.push_back(info);
    for (Word& f : SplitWordFile(gFilters))
        if (!f.empty()) c->filterWords.push_back(std::move(f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        engine::SceneRegistry::add("WordListsProbe", build);
        engine::Log::setQuiet(true);
        return true;
    }();
    (void)registered;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t nul = bytes.find('\0');
    gWords = bytes.substr(0, nul);
    gFilters = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);
    {
        engine::SceneRunner runner;
        if (!runner.load("WordListsProbe")) std::abort();
        auto* c = runner.component<WordSearchController>("Controller");
        const auto it = c->allCategoryWords().find("Words");
        if (it == c->allCategoryWords().end()) std::abort();
        const std::vector<Word>* kept = &it->second;
        std::set<Word> seen;
        for (const Word& w : *kept) {
            if (w.size() < 3 || w.size() > 10 || w.find(u' ') != Word::npos ||
                !seen.insert(w).second)
                std::abort();
            for (const Word& f : c->filterWords)
                if (w.find(f) != Word::npos) std::abort();
        }
    }
    engine::Log::clearCaptured();
    return 0;
}
