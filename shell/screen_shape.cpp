// Letterboxing and the "turn me sideways" picture of a game's frame.
#include "shell/screen_shape.h"

#include <cmath>

#include "engine/assets/texture_library.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "engine/ui/ui.h"
#include "shell/menu_widgets.h"

using namespace engine;

namespace game_kit {

namespace {
// Height of one letterbox band, or 0 without a rect or canvas, which leaves both layouts below at
// their unshifted places.
float bandOf(const SceneObject& o) {
    const UiRect* r = o.rect();
    const Canvas* c = r ? r->canvas() : nullptr;
    return c ? c->bandHeight() : 0;
}
// Over the overlays (100) and the tap echo (500), under an advert (1000).
constexpr int kSortingOrder = 900;
}  // namespace

void FillLetterbox::setLayout() {
    UiRect* r = object().rect();
    if (!r) return;
    const float band = bandOf(object());
    r->setAnchors({0, 0}, {1, 1});
    // A band of 40 puts the edges 40 below and 40 above the parent, so the rect grows by 80.
    r->setOffsetMin({0, -band});
    r->setOffsetMax({0, band});
}

void KeepInScreenCorner::setLayout() {
    UiRect* r = object().rect();
    if (!r) return;
    // Worked from offset, not from the current position, so repeated layouts do not add the band
    // twice.
    r->setAnchoredPosition({offset.x, offset.y + bandOf(object())});
}

void TurnSideways::apply() {
    const Display* d = Display::of(world());
    const Vec2 screen = d ? d->size() : Display::kDefaultSize;
    const bool portrait = screen.y > screen.x;
    // The cover's state is compared too, so a cover assigned after shown_ was set still gets
    // switched by a later call.
    if (portrait == shown_ && (!cover || cover->activeSelf() == portrait)) return;
    shown_ = portrait;
    shownFor_ = 0;
    if (cover) cover->setActive(portrait);
    if (portrait)
        world().pauseScene(kPauseReason);
    else
        world().resumeScene(kPauseReason);
}

void TurnSideways::update() {
    apply();
    if (!shown_ || !picture) return;
    // A slow quarter turn and back, with a rest at each end.
    shownFor_ += world().unscaledDeltaTime();
    const double u = std::fmod(shownFor_, 3.0) / 3.0;
    // At 1.05 s, u is 0.35, k is 0.5 and the picture stands at -45 degrees. It rests until 0.6 s
    // and from 1.5 to 2.1 s.
    const double k = u < 0.2 ? 0 : u < 0.5 ? (u - 0.2) / 0.3 : u < 0.7 ? 1 : 1 - (u - 0.7) / 0.3;
    const double eased = 0.5 - 0.5 * std::cos(k * 3.14159265358979);
    picture->transform().localEulerAngles = {0, 0, static_cast<float>(-90 * eased)};
}

void TurnSideways::onDestroy() {
    // Otherwise the pause could outlast the component that lifts it.
    world().resumeScene(kPauseReason);
}

TurnSideways* addTurnSideways(World& world) {
    SceneObject* canvas = createCanvas(world, "TurnSideways", kSortingOrder);
    // update() has to keep running during its own pause, as it is what notices the screen turning
    // back.
    world.runWhilePaused(canvas);
    SceneObject* cover = menu_ui::box(world, "Cover", canvas, {0, 0}, {1, 1});
    // Takes every touch: the paused game under it gets none.
    menu_ui::image(cover, nullptr, Color::hex(0x1B2440, 0.88f))->raycastTarget = true;
    SceneObject* picture = menu_ui::box(world, "Picture", cover, {0.15f, 0.15f}, {0.85f, 0.85f});
    picture->addComponent<menu_ui::KeepSquare>();
    menu_ui::image(picture, &TextureLibrary::global().art("turn_sideways", 512, 512));
    // Hidden until apply() finds the screen in portrait.
    cover->setActive(false);
    auto* turn = canvas->addComponent<TurnSideways>();
    turn->cover = cover;
    turn->picture = picture;
    return turn;
}

}  // namespace game_kit
