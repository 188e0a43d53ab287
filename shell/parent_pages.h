// The parent area's own pages: "Play" (what the child played this week, from the local
// statistics) and "What we keep" (every stored thing in plain words, and "Delete everything"
// behind a hold).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "shell/play_statistics.h"

namespace engine {
class ImageWidget;
class SceneObject;
class TextLabel;
class TransparencyGroup;
class UiRect;
class World;
}  // namespace engine

class GameHelper;

// Texts in the session's language (English, Spanish, Portuguese; anything else English).
std::string inSessionLanguage(const std::array<std::string, 3>& texts);
// "12 min", "<1 min" or "0 min" for a number of seconds.
std::string minutesText(double seconds);
// The short name of a weekday (0 Sunday) in the session's language.
std::string dayName(int weekday);

// "Canvas/PlayPage": filled from the statistics file each time it opens, and again when the
// consent answer changes while it is open.
class PlayPage : public engine::Component {
  public:
    struct Bar {
        engine::UiRect* bar = nullptr;
        engine::ImageWidget* image = nullptr;
        engine::UiRect* value = nullptr;
        engine::TextLabel* valueText = nullptr;
        engine::TextLabel* day = nullptr;
    };
    struct Tile {
        engine::TransparencyGroup* fade = nullptr;
        engine::TextLabel* counts = nullptr;  // rounds played
        engine::TextLabel* won = nullptr;
        engine::ImageWidget* time = nullptr;  // filled by the share of the week's busiest game
    };
    std::array<Bar, 7> bars;
    std::array<Tile, 12> tiles;
    engine::SceneObject* week = nullptr;   // chart and facts
    engine::SceneObject* empty = nullptr;  // "No play yet"
    engine::SceneObject* off = nullptr;    // statistics are off
    engine::SceneObject* games = nullptr;  // the twelve tiles
    engine::TextLabel* mostUsed = nullptr;
    engine::TextLabel* longest = nullptr;
    engine::TextLabel* total = nullptr;

    void open();
    void close();
    void refresh();
    void update() override;
    const play_stats::Week& shown() const { return week_; }
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "PlayPage"; }

  private:
    play_stats::Week week_;
    int shownConsent_ = -1;
};

// "Canvas/StoredPage": the stored things, where they are, and "Delete everything".
class StoredPage : public engine::Component {
  public:
    engine::TextLabel* settingsText = nullptr;
    engine::TextLabel* boardText = nullptr;
    engine::TextLabel* statisticsText = nullptr;
    engine::TextLabel* whereText = nullptr;
    engine::TextLabel* failure = nullptr;  // a short message when a file stayed

    void open();
    void close();
    void refresh();
    // Deletes every file of ours and shows the first-run screen; on a failure stays and says
    // which files are left.
    void deleteEverything();
    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "StoredPage"; }
};

// Adds "Play" and "What we keep" to the parent area's buttons and builds both pages (inactive)
// on the canvas. Call before the consent dialog is built, so the dialog stays on top.
void buildParentPages(engine::World& w, engine::SceneObject* canvas, engine::SceneObject* buttons,
                      GameHelper* helper);
