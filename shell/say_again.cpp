// The "say it again" button.
#include "shell/say_again.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/assets/texture_library.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "engine/world2d/camera.h"
#include "engine/world2d/world_graphics.h"
#include "shell/game_kit.h"
#include "shell/menu_widgets.h"
#include "shell/voice.h"

using namespace engine;

namespace {

struct Box {
    float x, y, w, h;  // canvas units, origin lower-left
    float overlap(const Box& o) const {
        const float ox = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        const float oy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return ox > 0 && oy > 0 ? ox * oy : 0;
    }
};

// The pictures and texts of the play area, in canvas units; large ones (a table, a backdrop)
// and bands across the screen (a top bar) are the ground the button may sit on.
void collect(const SceneObject& o, float unitsPerPixel, Vec2 area, std::vector<Box>& out) {
    if (!o.activeSelf()) return;
    if (const Graphic* g = o.getComponent<Graphic>(); g && g->enabled() && g->color().a > 0.05f) {
        if (const UiRect* r = o.rect()) {
            const auto c = r->worldCorners();
            float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
            for (const Vec2& p : c) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            const Box b{x0 * unitsPerPixel, y0 * unitsPerPixel, (x1 - x0) * unitsPerPixel,
                        (y1 - y0) * unitsPerPixel};
            const bool ground = b.w * b.h >= area.x * area.y * 0.2f || b.w >= area.x * 0.6f;
            if (!ground && b.w > 0 && b.h > 0) out.push_back(b);
        }
    }
    for (const auto& child : o.children()) collect(*child, unitsPerPixel, area, out);
}

// The same for a board drawn in the world under a camera (the hidden objects).
void collectSprites(const SceneObject& o, const Camera& camera, float unitsPerPixel, Vec2 area,
                    std::vector<Box>& out) {
    if (!o.activeSelf() || o.getComponent<Canvas>()) return;
    if (const auto* sprite = o.getComponent<SpriteRenderer>();
        sprite && sprite->enabled() && sprite->sprite && sprite->color().a > 0.05f) {
        const Vec3 centre = camera.worldToScreenPoint(o.transform().position());
        const Vec3 scale = o.transform().lossyScale();
        const Vec2 size = sprite->size();
        const float w = std::abs(size.x * scale.x) * camera.pixelsPerUnit() * unitsPerPixel;
        const float h = std::abs(size.y * scale.y) * camera.pixelsPerUnit() * unitsPerPixel;
        const Box b{centre.x * unitsPerPixel - w / 2, centre.y * unitsPerPixel - h / 2, w, h};
        const bool ground = b.w * b.h >= area.x * area.y * 0.2f || b.w >= area.x * 0.6f;
        if (!ground && b.w > 0 && b.h > 0) out.push_back(b);
    }
    for (const auto& child : o.children())
        collectSprites(*child, camera, unitsPerPixel, area, out);
}

}  // namespace

void SayItAgain::start() {
    // A round that began while the scene was built (a word search resuming its saved board)
    // has said its own instruction already.
    if (!static_cast<const std::vector<std::string>&>(said_).empty()) return;
    if (!line.empty()) {
        said_.push_back(line);
        voice::say(world(), line, {.afterCurrent = true});
    }
}

void SayItAgain::onClick() {
    ++presses_.value;
    if (!line.empty()) voice::say(world(), line, {.answersTap = true});
}

void SayItAgain::instruct(World& world, std::string_view id) {
    SayItAgain* self = world.findObjectOfType<SayItAgain>();
    if (!self) {
        voice::say(world, id);
        return;
    }
    self->line = std::string(id);
    auto& said = static_cast<std::vector<std::string>&>(self->said_);
    if (std::ranges::find(said, self->line) != said.end()) return;
    said.push_back(self->line);
    voice::say(world, id);
}

void SayItAgain::update() {
    // Boards are dealt and laid out in the first frames; then only a new screen shape moves
    // them.
    const UiRect* canvasRect = object().parent() ? object().parent()->rect() : nullptr;
    if (!canvasRect) return;
    const Vec2 size = canvasRect->size();
    if (size != static_cast<const Vec2&>(placedFor_)) {
        placedFor_ = size;
        framesSincePlaced_.value = 0;
        spot_ = -1;  // a new shape: the first free spot again
    }
    // The first frames, then twice a second: a game's screens change under it (the word
    // search's categories give way to its board).
    clock_ = clock_.value + world().deltaTime();
    const double now = clock_.value;
    if (framesSincePlaced_.value < 2 || now >= nextLook_) {
        ++framesSincePlaced_.value;
        nextLook_ = now + 0.5;
        place();
    }
}

void SayItAgain::place() {
    UiRect* self = object().rect();
    const SceneObject* canvasObject = object().parent();
    const UiRect* canvasRect = canvasObject ? canvasObject->rect() : nullptr;
    const Canvas* canvas = canvasObject ? canvasObject->getComponent<Canvas>() : nullptr;
    if (!self || !canvasRect || !canvas) return;
    const Vec2 area = canvasRect->size();
    const float unitsPerPixel = canvas->scaleFactor() > 0 ? 1.0f / canvas->scaleFactor() : 1.0f;
    std::vector<Box> pictures;
    // Everything on the game's canvas but its backdrop, the home button and this button (some
    // boards live beside the play area).
    for (const auto& child : canvasObject->children())
        if (child.get() != &object() && child.get() != home && child->name() != "Fondo")
            collect(*child, unitsPerPixel, area, pictures);
    if (const Camera* camera = Camera::main(world()))
        for (const auto& root : world().roots())
            collectSprites(*root, *camera, unitsPerPixel, area, pictures);

    const float s = game_kit::kSpeakerSize, m = game_kit::kMargin, gap = 12;
    const float homeBottom = m + game_kit::kHomeSize + gap;
    // Upper-left corners, from the canvas's upper-left corner (x right, y down).
    const std::array<Vec2, 4> spots{Vec2{m, homeBottom}, Vec2{m + game_kit::kHomeSize + gap, m},
                                    Vec2{m, area.y - m - s}, Vec2{area.x - m - s, m}};
    auto coverOf = [&](size_t i) {
        const Box b{spots[i].x, area.y - spots[i].y - s, s, s};
        float cover = 0;
        for (const Box& p : pictures) cover += b.overlap(p);
        return cover;
    };
    // Where it is still covers nothing: it stays (a button that hops about is hard to find).
    if (spot_.value >= 0 && coverOf(static_cast<size_t>(spot_.value)) == 0) return;
    size_t best = 0;
    float bestCover = -1;
    for (size_t i = 0; i < spots.size(); ++i) {
        const float cover = coverOf(i);
        if (bestCover < 0 || cover < bestCover) {
            best = i;
            bestCover = cover;
        }
        if (cover == 0) break;
    }
    self->setAnchors({0, 1}, {0, 1});
    self->pivot = {0, 1};
    // On a letterboxed screen the home button sits in the screen's real corner, in the band
    // above the canvas; the speaker keeps beside it (the lower-left spot goes down as far).
    const float band = canvas->bandHeight();
    self->setAnchoredPosition({spots[best].x, -spots[best].y + (best == 2 ? -band : band)});
    spot_ = static_cast<int>(best);
}

void SayItAgain::describeFields(Description& out) const {
    out.add("line", line);
    out.add("presses", presses_.value);
}

SayItAgain* addSayItAgain(World& w, SceneObject* canvas, SceneObject* home, std::string line) {
    const float s = game_kit::kSpeakerSize;
    SceneObject* button = menu_ui::fixed(w, "SayAgain", canvas, {0, 1}, {0, 1}, {s, s},
                                         {game_kit::kMargin, -game_kit::kMargin -
                                                                 game_kit::kHomeSize - 12});
    TextureLibrary& lib = TextureLibrary::global();
    menu_ui::image(button, &lib.art("button_round", 176, 176))->raycastTarget = true;
    SceneObject* icon = menu_ui::fixed(w, "Icono", button, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {s * 0.56f, s * 0.56f}, {0, s * 0.03f});
    menu_ui::image(icon, &lib.art("voice_icon", 128, 128));
    auto* say = button->addComponent<SayItAgain>();
    say->line = std::move(line);
    say->home = home;
    auto* click = button->addComponent<Button>();
    click->addListener(say, &SayItAgain::onClick);
    click->answersBackKey = false;  // not a way out: the back key is the home button's
    return say;
}
