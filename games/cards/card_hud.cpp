// The side column of the timed card games.
#include "games/cards/card_hud.h"

#include <string>

#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"
#include "shell/game_scene_kit.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace cards {

namespace {
// Builds the side column of the timed card games and the field beside it. addSideHud puts two
// siblings under the play area: the field, which gives up kHudWidth + kHudGap on its right, and
// the column at the right edge. The brain meter takes the column's top, and the time bar and the
// stars share the height below it, divided at kBarColumn. The returned SideHud holds the fill
// images and the stars, which a game changes as it runs, not their frames.
constexpr float kBrainHeight = 124;  // the meter art's 256:212 at the column's width
constexpr float kBarColumn = 60;     // the upright time bar's column, left of the stars
}  // namespace

SideHud addSideHud(World& w, SceneObject* playArea) {
    SideHud hud;
    hud.field =
        menu_ui::box(w, "Campo", playArea, {0, 0}, {1, 1}, {0, 0}, {-(kHudWidth + kHudGap), 0});

    hud.root = createUiObject(w, "Hud", playArea);
    UiRect* r = hud.root->rect();
    // The anchors span the full height, so a sizeDelta height of 0 means as tall as the play area;
    // the pivot at x = 1 makes the width grow inwards.
    r->setAnchors({1, 0}, {1, 1});
    r->pivot = {1, 0.5f};
    r->sizeDelta = {kHudWidth, 0};
    r->setAnchoredPosition({0, 0});

    game_scene::BrainMeter brain = game_scene::addBrainMeter(w, hud.root);
    brain.root->rect()->setAnchors({0.5f, 1}, {0.5f, 1});
    brain.root->rect()->pivot = {0.5f, 1};
    brain.root->rect()->sizeDelta = {kHudWidth, kBrainHeight};
    brain.root->rect()->setAnchoredPosition({0, 0});
    hud.brain = brain.fill;

    // The lower part of the column: the bar on the left, the stars on the right.
    SceneObject* barColumn = menu_ui::box(w, "BarColumn", hud.root, {0, 0}, {0, 1}, {0, 0},
                                          {kBarColumn, -(kBrainHeight + 14)});
    game_scene::TimeBar bar = game_scene::addTimeBar(w, barColumn);
    UiRect* br = bar.root->rect();
    br->setAnchors({0.5f, 0}, {0.5f, 1});
    br->pivot = {0.5f, 0.5f};
    br->sizeDelta = {46, 0};
    br->setAnchoredPosition({0, 0});
    TextureLibrary& lib = TextureLibrary::global();
    // The shared time bar is turned into an upright one by replacing its frame and fill pictures
    // along with the fill direction.
    bar.root->getComponent<ImageWidget>()->sprite = &lib.get("time_bar_v_frame");
    bar.fill->sprite = &lib.get("time_bar_v_fill");
    bar.fill->fillMethod = FillMethod::Vertical;
    bar.fill->fillOrigin = 0;  // bottom: the bar empties downwards
    hud.timeBar = bar.fill;

    SceneObject* starColumn = menu_ui::box(w, "StarColumn", hud.root, {0, 0}, {1, 1},
                                           {kBarColumn + 8, 0}, {0, -(kBrainHeight + 14)});
    game_scene::RewardRow row = game_scene::addRewardObjects(w, starColumn);
    UiRect* rr = row.root->rect();
    rr->stretchToParent();
    const auto& slots = row.root->children();
    const float n = static_cast<float>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        // The middle of the i-th of n equal bands: five stars sit at 0.1, 0.3, 0.5, 0.7 and 0.9 of
        // the height.
        const float ay = (static_cast<float>(i) + 0.5f) / n;
        UiRect* s = slots[i]->rect();
        s->setAnchors({0.5f, ay}, {0.5f, ay});
        s->pivot = {0.5f, 0.5f};
        s->sizeDelta = {46, 46};
        s->setAnchoredPosition({0, 0});
    }
    hud.rewards = row.stars;
    return hud;
}

}  // namespace cards
