// The shared game-scene pieces: overlays, time bar, brain meter and reward stars.
#include "shell/game_scene_kit.h"

#include <algorithm>

#include "engine/assets/texture_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/particles/particles.h"
#include "engine/ui/ui.h"
#include "shell/menu_widgets.h"
#include "shell/overlay_particles.h"
#include "shell/win_script.h"

using namespace engine;

namespace game_scene {

namespace {

const Color kWinBackdrop = Color::hex(0xFFF0A6);
const Color kLoseBackdrop = Color::hex(0xCFE6FF);
const Color kWinText = Color::hex(0xE63E6D);
const Color kWinShadow = Color::hex(0x8C1D40, 0.45f);
const Color kButtonText = Color::white();

// The backdrop's answer to the back key while the choice is not on screen yet: leaving, as the
// exit button does once it shows (drawn over the backdrop, the exit button then answers
// instead). A tap on the backdrop still does nothing and looks like nothing.
class BackdropBackKey : public Button {
  public:
    void onPointerDown(const PointerEvent&) override {}
    void onPointerUp(const PointerEvent&) override {}
    void onPointerClick(const PointerEvent&) override {}
    Color pressedLook() const override { return Color::white(); }
    std::string typeName() const override { return "BackdropBackKey"; }
};

SceneObject* overlayCanvas(World& w) {
    for (const auto& r : w.roots())
        if (r->name() == kOverlayCanvas) return r.get();
    return createCanvas(w, kOverlayCanvas, kOverlaySortingOrder);
}

ImageWidget* decoration(World& w, const std::string& name, SceneObject* parent,
                        const std::string& art) {
    SceneObject* o = createUiObject(w, name, parent);
    auto* img = o->addComponent<ImageWidget>();
    img->sprite = &TextureLibrary::global().get(art);
    img->raycastTarget = false;
    return img;
}

TextLabel* label(World& w, SceneObject* parent, int fontSize, Color color) {
    SceneObject* o = createUiObject(w, "Label", parent);
    auto* l = o->addComponent<TextLabel>();
    l->fontSize = fontSize;
    l->setColor(color);
    l->wrap = false;
    l->raycastTarget = false;
    return l;
}

// A drop shadow under the win title, as the menu's title has, so the two big titles share one
// look. It copies the title's text and shows only while the title does; it runs in the layout
// pass, so both change in the same frame.
class TitleShadow : public LayoutGroup {
  public:
    ChildRef<TextLabel> title;
    ChildRef<TextLabel> shadow;

    void awake() override {
        title.resolve(object());
        shadow.resolve(object());
    }
    void setLayout() override {
        if (!title || !shadow) return;
        shadow->text = title->text;
        shadow->fontSize = title->fontSize;
        if (shadow->object().activeSelf() != title->object().activeSelf())
            shadow->object().setActive(title->object().activeSelf());
    }
    std::string typeName() const override { return "TitleShadow"; }
};

// A big button: coloured pill, a picture on the left for children who do not read yet, and
// the label on the right.
Button* bigButton(World& w, const std::string& name, SceneObject* parent, const std::string& art,
                  const std::string& icon, float x, TextLabel*& text) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->sizeDelta = {400, 140};
    o->rect()->setAnchoredPosition({x, 0});
    auto* img = o->addComponent<ImageWidget>();
    img->sprite = &TextureLibrary::global().get(art);
    img->type = ImageType::Sliced;
    auto* button = o->addComponent<Button>();

    // The picture sits on a round yellow disc so it stands out from any button colour. The
    // disc's face is a circle 0.9 of the art wide, 3 units above the art's centre: the picture
    // keeps inside it with a margin.
    ImageWidget* disc = decoration(w, "Icon", o, "button_round");
    disc->object().rect()->setAnchors({0, 0.5f}, {0, 0.5f});
    disc->object().rect()->sizeDelta = {96, 96};
    disc->object().rect()->setAnchoredPosition({74, 4});
    ImageWidget* pic = decoration(w, "Picture", &disc->object(), icon);
    const float aspect = static_cast<float>(pic->sprite->width()) /
                         static_cast<float>(std::max(1, pic->sprite->height()));
    constexpr float kPicture = 52;
    pic->object().rect()->sizeDelta =
        aspect >= 1 ? Vec2{kPicture, kPicture / aspect} : Vec2{kPicture * aspect, kPicture};
    pic->object().rect()->setAnchoredPosition({0, 3});

    // The label fills the rest with a margin on both sides; the overlay gives both buttons'
    // labels one size (SameTextSize), so a long word shrinks its neighbour with it.
    text = label(w, o, 56, kButtonText);
    UiRect* r = text->object().rect();
    r->setAnchors({0, 0}, {1, 1});
    r->setOffsetMin({132, 14});
    r->setOffsetMax({-30, -14});
    auto* fit = text->object().addComponent<menu_ui::FitText>();
    fit->maxFontSize = 56;
    fit->heightShare = 0.6f;
    return button;
}

// Confetti falling from the top edge: paper squares and a few stars (a child emitter, so the
// player starts and stops both).
ParticleEmitter* confetti(World& w, SceneObject* parent) {
    SceneObject* o = createUiObject(w, "Confetti", parent);
    UiRect* r = o->rect();
    r->setAnchors({0.5f, 1}, {0.5f, 1});
    r->sizeDelta = {0, 0};
    r->setAnchoredPosition({0, 30});
    const std::vector<Color> colours{Color::hex(0xFF5D8F), Color::hex(0xFFC93C),
                                     Color::hex(0x4CC9F0), Color::hex(0x7BD389),
                                     Color::hex(0xB388FF), Color::hex(0xFF8C42)};
    auto setUp = [&](ParticleEmitter* e) {
        e->playOnEnable = false;
        e->looping = false;
        e->direction = 270;
        e->spread = 20;
        e->emitArea = {820, 10};  // wide enough for a 20:9 screen
        e->gravity = {0, -160};
        e->drag = 0.2f;
        e->lifetime = {3.5f, 5};
        e->spin = {-240, 240};
        e->startColors = colours;
        e->colorOverLife = {
            {0, Color::white()}, {0.85f, Color::white()}, {1, Color::white().withAlpha(0)}};
    };
    auto* paper = o->addComponent<ParticleEmitter>();
    setUp(paper);
    paper->rate = 70;
    paper->speed = {60, 200};
    paper->size = {12, 22};
    paper->shape = ParticleShape::Square;
    paper->maxParticles = 450;

    SceneObject* s = createUiObject(w, "Stars", o);
    s->rect()->sizeDelta = {0, 0};
    auto* stars = s->addComponent<ParticleEmitter>();
    setUp(stars);
    stars->rate = 12;
    stars->speed = {40, 140};
    stars->size = {26, 40};
    stars->shape = ParticleShape::Star;
    stars->maxParticles = 90;

    auto* player = o->addComponent<ParticlesPlayer>();
    player->particles = ChildRef<ParticleEmitter>::to(*o, paper);
    o->addComponent<ParticlesDisplayer>()->imageTransform = ChildRef<UiRect>::to(*o, r);
    return paper;
}

Overlay addOverlay(World& w, bool win) {
    Overlay ov;
    SceneObject* canvas = overlayCanvas(w);
    ov.layer = createUiObject(w, win ? "WinLayer" : "LoseLayer", canvas);
    ov.layer->rect()->stretchToParent();
    // The backdrop is a raycast target that takes presses, so no touch, raw or UI, reaches
    // the game under the overlay.
    ov.layer->addComponent<ImageWidget>()->setColor(win ? kWinBackdrop : kLoseBackdrop);
    ov.layer->addComponent<InputBlocker>();
    ov.layer->addComponent<AudioSource>();

    if (win) ov.confetti = confetti(w, ov.layer);

    SceneObject* shadow = createUiObject(w, "TextShadow", ov.layer);
    ov.text = createUiObject(w, "Text", ov.layer);
    TextLabel* big = nullptr;
    for (SceneObject* o : {shadow, ov.text}) {
        UiRect* tr = o->rect();
        tr->setAnchors({0, 0.5f}, {1, 0.5f});
        tr->sizeDelta = {-80, 220};
        tr->setAnchoredPosition(o == shadow ? Vec2{4, -27} : Vec2{0, -20});
        big = o->addComponent<TextLabel>();
        big->fontSize = 120;
        big->wrap = false;
        big->setColor(o == shadow ? kWinShadow : kWinText);
        big->raycastTarget = false;
    }
    if (win) {
        auto* copy = ov.layer->addComponent<TitleShadow>();
        copy->title = ChildRef<TextLabel>::to(*ov.layer, big);
        copy->shadow = ChildRef<TextLabel>::to(*ov.layer, shadow->getComponent<TextLabel>());
    } else {
        shadow->setActive(false);
        // The lose form has no words: an unlit star says "not this time" while the choice of
        // playing again comes, so the screen is never a blank colour.
        ImageWidget* unlit = decoration(w, "Unlit", ov.layer, "reward_star_off");
        unlit->object().rect()->sizeDelta = {200, 200};
        unlit->object().rect()->setAnchoredPosition({0, 200});  // clear of the buttons below
    }
    // Three stars over the words, hidden with them.
    const float starX[] = {-170, 0, 170};
    const float starSize[] = {110, 150, 110};
    const float starY[] = {150, 185, 150};
    for (int i = 0; i < 3; ++i) {
        ImageWidget* star = decoration(w, "Star" + std::to_string(i), ov.text, "reward_star");
        star->object().rect()->sizeDelta = {starSize[i], starSize[i]};
        star->object().rect()->setAnchoredPosition({starX[i], starY[i]});
    }

    ov.menu = createUiObject(w, "Menu", ov.layer);
    ov.menu->rect()->sizeDelta = {880, 160};
    ov.menu->addComponent<menu_ui::SameTextSize>();
    TextLabel* continueText = nullptr;
    TextLabel* exitText = nullptr;
    ov.continueButton =
        bigButton(w, "Continue", ov.menu, "button_green", "arrow", -220, continueText);
    ov.exitButton = bigButton(w, "Exit", ov.menu, "button_orange", "door", 220, exitText);
    if (win) {
        // The reward stays on screen above the choice.
        ImageWidget* star = decoration(w, "Star", ov.menu, "reward_star");
        star->object().rect()->sizeDelta = {180, 180};
        star->object().rect()->setAnchoredPosition({0, 200});
    }
    ov.menu->setActive(false);

    ov.script = ov.layer->addComponent<WinScript>();
    ov.script->WIN_TEXT = win;
    ov.script->soundWin = SoundBank::global().clip("win");
    ov.script->soundLose = SoundBank::global().clip("lose");
    ov.script->textWin = ChildRef<>::to(*ov.layer, ov.text);
    ov.script->menuExit = ChildRef<>::to(*ov.layer, ov.menu);
    ov.script->txtContinue = ChildRef<TextLabel>::to(*ov.layer, continueText);
    ov.script->txtExit = ChildRef<TextLabel>::to(*ov.layer, exitText);
    ov.continueButton->addListener(ov.script, &WinScript::clickContinue);
    ov.exitButton->addListener(ov.script, &WinScript::returnToMainMenu);
    ov.exitButton->answersBackKey = true;  // leaving is the overlay's "no" to playing again
    auto* backdropKey = ov.layer->addComponent<BackdropBackKey>();
    backdropKey->answersBackKey = true;
    backdropKey->addListener(ov.script, &WinScript::returnToMainMenu);

    // Texts are there before the first frame, so a dump or a screenshot of a closed overlay
    // reads right too; opening sets them again from the session's language.
    const WinScript::Texts t = WinScript::textsFor(1);
    big->text = t.win;
    continueText->text = t.continueLabel;
    exitText->text = t.exitLabel;

    ov.layer->setActive(false);
    return ov;
}

}  // namespace

Overlay addWinOverlay(World& world) {
    return addOverlay(world, true);
}

Overlay addLoseOverlay(World& world) {
    return addOverlay(world, false);
}

TimeBar addTimeBar(World& w, SceneObject* parent, const std::string& name) {
    TimeBar bar;
    bar.root = createUiObject(w, name, parent);
    UiRect* r = bar.root->rect();
    r->setAnchors({0.5f, 1}, {0.5f, 1});
    r->pivot = {0.5f, 1};
    r->sizeDelta = {640, 48};
    r->setAnchoredPosition({0, -20});
    auto* frame = bar.root->addComponent<ImageWidget>();
    frame->sprite = &TextureLibrary::global().get("time_bar_frame");
    frame->type = ImageType::Sliced;
    frame->raycastTarget = false;

    SceneObject* f = createUiObject(w, "Fill", bar.root);
    f->rect()->stretchToParent();
    bar.fill = f->addComponent<ImageWidget>();
    bar.fill->sprite = &TextureLibrary::global().get("time_bar_fill");
    bar.fill->type = ImageType::Filled;
    bar.fill->fillMethod = FillMethod::Horizontal;
    bar.fill->fillOrigin = 0;
    bar.fill->raycastTarget = false;
    bar.fill->setFillAmount(1);
    return bar;
}

BrainMeter addBrainMeter(World& w, SceneObject* parent, const std::string& name) {
    BrainMeter meter;
    meter.root = createUiObject(w, name, parent);
    UiRect* r = meter.root->rect();
    r->setAnchors({0, 0.5f}, {0, 0.5f});
    r->pivot = {0, 0.5f};
    r->sizeDelta = {160, 132};  // the art's 256:212
    r->setAnchoredPosition({20, 0});
    auto* back = meter.root->addComponent<ImageWidget>();
    back->sprite = &TextureLibrary::global().get("brain_meter_back");
    back->raycastTarget = false;

    SceneObject* f = createUiObject(w, "Fill", meter.root);
    f->rect()->stretchToParent();
    meter.fill = f->addComponent<ImageWidget>();
    meter.fill->sprite = &TextureLibrary::global().get("brain_meter");
    meter.fill->type = ImageType::Filled;
    meter.fill->fillMethod = FillMethod::Vertical;
    meter.fill->fillOrigin = 0;
    meter.fill->raycastTarget = false;
    meter.fill->setFillAmount(0);
    return meter;
}

RewardRow addRewardObjects(World& w, SceneObject* parent, int count, const std::string& name) {
    count = std::max(count, 10);
    RewardRow row;
    row.root = createUiObject(w, name, parent);
    UiRect* r = row.root->rect();
    r->setAnchors({0.5f, 1}, {0.5f, 1});
    r->pivot = {0.5f, 1};
    r->sizeDelta = {560, 52};
    r->setAnchoredPosition({0, -76});
    const float n = static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float ax = (static_cast<float>(i) + 0.5f) / n;
        ImageWidget* slot = decoration(w, "Slot" + std::to_string(i), row.root, "reward_star_off");
        UiRect* sr = slot->object().rect();
        sr->setAnchors({ax, 0}, {ax, 1});
        sr->sizeDelta = {52, 0};
        ImageWidget* star = decoration(w, "Star", &slot->object(), "reward_star");
        star->object().rect()->stretchToParent();
        star->object().setActive(false);
        row.stars.push_back(&star->object());
    }
    return row;
}

}  // namespace game_scene
