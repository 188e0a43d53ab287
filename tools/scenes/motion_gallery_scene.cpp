// The "MotionGallery" scene: tweens, card flips, confetti and a ball to drag in a walled box.
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/assets/texture_library.h"
#include "engine/core/world.h"
#include "engine/particles/particles.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "tools/scenes/fit_page.h"
#include "ui/tween/tween.h"

namespace {

using namespace engine;

// Builds four animated panels on one page, each showing a different engine feature. A panel
// function creates the objects and names them. For tweens, cards and physics it also adds a
// component that finds its children by those names when it starts, so a renamed child has to be
// renamed in both places. The confetti panel needs no such component, because its emitters are set
// to play when enabled. After that the tweens, the endless routines and the physics callbacks keep
// the panels moving.
const Color kInk = Color::hex(0xF4F1DE);
const Color kPanel = Color::hex(0x3D405B);

// Returns the address of the library's own texture. The widgets borrow it, and nothing here frees
// it.
const Texture* tex(const char* name) {
    return &TextureLibrary::global().get(name);
}

// Positions are relative to the parent with y pointing up, so a panel's title at y 140 sits near
// its top edge.
SceneObject* place(World& w, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->sizeDelta = size;
    o->rect()->setAnchoredPosition(at);
    return o;
}

// A null sprite is used in this scene for plain coloured areas such as the background and the
// walls.
ImageWidget* image(SceneObject* o, const Texture* sprite, Color color = Color::white()) {
    auto* i = o->addComponent<ImageWidget>();
    i->sprite = sprite;
    i->setColor(color);
    return i;
}

TextLabel* label(SceneObject* o, const std::string& text, int size, Color color) {
    auto* t = o->addComponent<TextLabel>();
    t->text = text;
    t->fontSize = size;
    t->setColor(color);
    // Captions do not take part in pointer hits, so they cannot catch a press meant for what lies
    // under them.
    t->raycastTarget = false;
    return t;
}

// A panel with a title along its top edge; its children are placed around its centre.
SceneObject* panel(World& w, SceneObject* canvas, const std::string& name, const std::string& title,
                   Vec2 at) {
    // Panels are centred at 315 and 175 to either side of the middle. With this size, that leaves
    // a gap of 20 between neighbours and 20 to the edge of a 1280x720 page, so a larger panel
    // would overlap.
    SceneObject* p = place(w, name, canvas, at, {610, 330});
    image(p, tex("panel"), kPanel)->type = ImageType::Sliced;
    p->getComponent<ImageWidget>()->pixelsPerUnitMultiplier = 4;
    SceneObject* t = place(w, "Title", p, {0, 140}, {580, 36});
    label(t, title, 24, kInk);
    return p;
}

// --- Tweens ------------------------------------------------------------------------------------

// Starts the panel's tweens on its first frame (tweens run on the wall clock from then on).
class TweenShow : public Component {
  public:
    // The children are looked up by name and used without a null check, so tweenPanel has to
    // create all five of them.
    void start() override {
        SceneObject& p = object();
        SceneObject* ball = p.find("Ball");
        Tween* slide =
            Tween::PositionX(ball, TweenStyle::EaseOut, -220, 220, 1200, LoopType::Reverse);
        slide->useRectTransform = true;
        // One leg takes 600 ms against 1200 ms for the slide, so the ball goes down and up once on
        // each way across.
        Tween::PositionY(ball, TweenStyle::EaseIn, 60, -20, 600, LoopType::Reverse, true);
        // The shadow slides with the ball and shrinks as the ball goes up.
        Tween::PositionX(p.find("Shadow"), TweenStyle::EaseOut, -220, 220, 1200, LoopType::Reverse)
            ->useRectTransform = true;
        // Same style and duration as the ball's vertical tween, which keeps the two in step: 0.6
        // at the top, where y is 60, and 1.1 at the bottom, where y is -20. Change both together.
        Tween::ScaleX(p.find("Shadow"), TweenStyle::EaseIn, 0.6f, 1.1f, 600, LoopType::Reverse);
        // Starting over from 0 after 360 shows no jump, because both are the same angle.
        Tween::RotateZ(p.find("Star"), TweenStyle::Linear, 0, 360, 2400, LoopType::Reset);
        Tween::Colour(p.find("Lamp")->getComponent<ImageWidget>(), TweenStyle::Linear,
                      Color::hex(0xE07A5F), Color::hex(0x81B29A), 900, LoopType::Reverse);
        // The caption counts the ball's turns through its finish callback.
        slide->finishCallback = [this](SceneObject*) {
            ++turns;
            object().find("Turns")->getComponent<TextLabel>()->text =
                "turns: " + std::to_string(turns);
        };
    }
    int turns = 0;
};

void tweenPanel(World& w, SceneObject* canvas) {
    SceneObject* p =
        panel(w, canvas, "Tweens", "tweens: ease-out slide, bounce, spin, colour", {-315, 175});
    SceneObject* shadow = place(w, "Shadow", p, {0, -90}, {90, 18});
    image(shadow, tex("disc"), Color{0, 0, 0, 0.35f});
    SceneObject* ball = place(w, "Ball", p, {0, 0}, {80, 80});
    image(ball, tex("ball"));
    SceneObject* star = place(w, "Star", p, {-240, 90}, {70, 70});
    image(star, tex("reward_star"));
    SceneObject* lamp = place(w, "Lamp", p, {240, 90}, {60, 60});
    image(lamp, tex("disc"));
    SceneObject* turns = place(w, "Turns", p, {0, -135}, {300, 28});
    label(turns, "turns: 0", 20, kInk);
    // Added last, when the children that start looks up are already in place.
    p->addComponent<TweenShow>();
}

// --- Card flips -------------------------------------------------------------------------------

// Opens the three cards one after another, marks the first two as a pair and the third as a
// miss, and closes them again, forever.
class CardShow : public Component {
  public:
    void start() override { startRoutine("show", show()); }

  private:
    // Builds a path such as "Card1/Tapa". The result is used unchecked, so each card needs both
    // children, with an AnimationPlayer on each.
    AnimationPlayer* part(int card, const char* child) {
        return object()
            .find("Card" + std::to_string(card) + "/" + child)
            ->getComponent<AnimationPlayer>();
    }
    // One round takes 4.5 seconds: three openings of 0.5, then pauses of 0.4, 1.4 and 1.2.
    Routine show() {
        for (;;) {
            for (int i = 0; i < 3; ++i) {
                part(i, "Tapa")->play("AbrirTapa");
                part(i, "Interior")->play("AbrirCarta");
                // Longer than the 0.36 seconds of the opening clips, so a card is fully open
                // before the next one starts.
                co_await wait(0.5);
            }
            co_await wait(0.4);
            // The outcome is fixed by index, not compared: it fits because cardPanel gives cards 0
            // and 1 the same picture and card 2 another.
            part(0, "Interior")->play("AciertoCarta");
            part(1, "Interior")->play("AciertoCarta");
            part(2, "Interior")->play("FalloCarta");
            co_await wait(1.4);
            // No wait inside this loop, so the three cards close together.
            for (int i = 0; i < 3; ++i) {
                part(i, "Tapa")->play("CerrarTapa");
                part(i, "Interior")->play("CerrarCarta");
            }
            co_await wait(1.2);
        }
    }
};

void cardPanel(World& w, SceneObject* canvas) {
    SceneObject* p = panel(w, canvas, "Cards", "animation players: card flips", {315, 175});
    const char* pictures[] = {"cat", "cat", "apple"};
    for (int i = 0; i < 3; ++i) {
        SceneObject* card =
            place(w, "Card" + std::to_string(i), p, {-170.0f + 170 * i, -10}, {130, 180});
        SceneObject* interior = createUiObject(w, "Interior", card);
        interior->rect()->stretchToParent();
        // Zero width hides the face until AbrirCarta widens it; the cover starts at full width.
        interior->transform().localScale = {0, 1, 1};
        image(interior, tex("card_front"))->type = ImageType::Sliced;
        SceneObject* pic = place(w, "Imatge", interior, {0, 0}, {100, 100});
        pic->addComponent<RawImageWidget>()->texture = tex(pictures[i]);
        auto* face = interior->addComponent<AnimationPlayer>();
        // A flip is made of two clips on two objects. The cover narrows to nothing in the first
        // 0.18 seconds while the face is held at 0, then the face widens until 0.36. The shared
        // 0.18 is the moment the card is seen edge-on, so it must be the same in both clips.
        face->addClip(AnimationClip("AbrirCarta")
                          .track("", AnimProperty::ScaleX, {{0, 0}, {0.18f, 0}, {0.36f, 1}}));
        // The reverse order: the face narrows first and CerrarTapa widens the cover afterwards.
        // The white key removes the tint left by AciertoCarta or FalloCarta, so the next round
        // starts with a plain card.
        face->addClip(AnimationClip("CerrarCarta")
                          .track("", AnimProperty::ScaleX, {{0, 1}, {0.18f, 0}})
                          .colour("", {{0.18f, Color::white()}}));
        // The pulse ends at scale 1, the width from which CerrarCarta begins.
        face->addClip(AnimationClip("AciertoCarta")
                          .track("", AnimProperty::ScaleX, {{0, 1}, {0.15f, 1.15f}, {0.3f, 1}},
                                 KeyInterp::Smooth)
                          .track("", AnimProperty::ScaleY, {{0, 1}, {0.15f, 1.15f}, {0.3f, 1}},
                                 KeyInterp::Smooth)
                          .colour("", {{0, Color::white()}, {0.3f, Color::hex(0xB8F2C9)}}));
        // The shake has to end at 0, since no other clip here turns the card upright again.
        face->addClip(AnimationClip("FalloCarta")
                          .track("", AnimProperty::RotationZ,
                                 {{0, 0}, {0.08f, 8}, {0.16f, -8}, {0.24f, 6}, {0.32f, 0}})
                          .colour("", {{0, Color::white()}, {0.3f, Color::hex(0xF6B1A4)}}));
        SceneObject* tapa = createUiObject(w, "Tapa", card);
        tapa->rect()->stretchToParent();
        image(tapa, tex("card_back"))->type = ImageType::Sliced;
        auto* cover = tapa->addComponent<AnimationPlayer>();
        cover->addClip(
            AnimationClip("AbrirTapa").track("", AnimProperty::ScaleX, {{0, 1}, {0.18f, 0}}));
        cover->addClip(AnimationClip("CerrarTapa")
                           .track("", AnimProperty::ScaleX, {{0, 0}, {0.18f, 0}, {0.36f, 1}}));
    }
    p->addComponent<CardShow>();
}

// --- Confetti ----------------------------------------------------------------------------------

void confettiPanel(World& w, SceneObject* canvas) {
    SceneObject* p =
        panel(w, canvas, "Confetti", "particle emitters: confetti and stars", {-315, -175});
    // Close to the lower edge of the panel, whose half height is 165, leaving room above for the
    // flight.
    SceneObject* fx = place(w, "Emitter", p, {0, -120}, {20, 20});
    auto* confetti = fx->addComponent<ParticleEmitter>();
    confetti->rate = 60;
    // A piece thrown straight up at 400 against a gravity of 420 climbs about 400 * 400 / (2 *
    // 420) = 190 units. From y -120 that ends near 70, below the title at 140.
    confetti->speed = {260, 400};
    confetti->spread = 22;
    confetti->gravity = {0, -420};
    confetti->lifetime = {1.1f, 1.5f};
    confetti->size = {8, 14};
    confetti->spin = {-360, 360};
    confetti->emitArea = {40, 0};
    confetti->startColors = {Color::hex(0xE07A5F), Color::hex(0xF2CC8F), Color::hex(0x81B29A),
                             Color::hex(0x6D9DC5), Color::hex(0xB388EB)};
    // Only the alpha changes: full until 0.7 of the life, then down to 0, so pieces fade instead
    // of vanishing at once.
    confetti->colorOverLife = {
        {0, Color::white()}, {0.7f, Color::white()}, {1, Color::white().withAlpha(0)}};
    confetti->playOnEnable = true;
    SceneObject* sparks = place(w, "Stars", fx, {0, 0}, {20, 20});
    auto* stars = sparks->addComponent<ParticleEmitter>();
    stars->shape = ParticleShape::Star;
    // No steady stream: the stars come from the burst entry alone, 12 at time 0.
    stars->rate = 0;
    stars->duration = 1.5f;
    stars->bursts = {{0, 12}};
    stars->speed = {150, 320};
    stars->spread = 55;
    stars->gravity = {0, -200};
    stars->lifetime = {1.0f, 1.4f};
    stars->size = {22, 32};
    stars->endSize = 0.6f;
    stars->startColors = {Color::hex(0xFFD166)};
    stars->playOnEnable = true;
}

// --- Physics -----------------------------------------------------------------------------------

// Drag the ball: a press in the box grabs it with the target joint, the drag moves the
// target, the release lets it fall. Left alone, the box throws the ball now and then.
class BallBox : public Component {
  public:
    bool handlesPointer() const override { return true; }
    // physicsPanel adds this component before it creates the ball, so the joint can be looked up
    // here but not in a constructor.
    void start() override {
        joint = object().find("Ball")->getComponent<TargetJoint>();
        startRoutine("demo", demo());
    }
    void onPointerDown(const PointerEvent& e) override {
        // Stopped first, or the routine could move the target or switch the joint off in the
        // middle of a drag.
        stopRoutine("demo");
        // The target is set before the joint is enabled, so the ball is not pulled towards the
        // previous target.
        joint->setTarget(e.position);
        joint->setEnabled(true);
    }
    void onDrag(const PointerEvent& e) override { joint->setTarget(e.position); }
    void onPointerUp(const PointerEvent&) override {
        joint->setEnabled(false);
        // The routine begins anew: the ball is left alone for 1.6 seconds, then the throws start
        // from the first one.
        startRoutine("demo", demo());
    }

  private:
    Routine demo() {
        const Vec2 c = transform().position().xy();
        const Vec2 throws[] = {{-150, 60}, {170, 90}, {0, 120}, {120, -40}};
        // Goes through the four offsets in turn and back to the first. Each throw pulls the ball
        // for 0.5 seconds towards a point given relative to the box, then lets go so that it flies
        // on.
        for (int i = 0;; i = (i + 1) % 4) {
            co_await wait(1.6);
            joint->setTarget(c + throws[i]);
            joint->setEnabled(true);
            co_await wait(0.5);
            joint->setEnabled(false);
        }
    }
    TargetJoint* joint = nullptr;
};

// Lights up while the ball is inside, and counts the entries.
class Goal : public Component {
  public:
    void onTriggerEnter(Collider&) override {
        ++entries;
        object().getComponent<ImageWidget>()->setColor(Color::hex(0xFFD166).withAlpha(0.8f));
        object().find("Count")->getComponent<TextLabel>()->text =
            "in the goal: " + std::to_string(entries);
    }
    void onTriggerExit(Collider&) override {
        // The same faint white that physicsPanel gives the goal at first, so leaving it restores
        // the initial look.
        object().getComponent<ImageWidget>()->setColor(Color::white().withAlpha(0.15f));
    }
    int entries = 0;
};

void physicsPanel(World& w, SceneObject* canvas) {
    PhysicsSystem& ps = PhysicsSystem::of(w);
    // The unit scale and gravity belong to the world's physics system, not to this panel, and are
    // set before any collider or body is created.
    ps.setUnitsPerMetre(PhysicsSystem::kUiUnitsPerMetre);
    ps.setGravity({0, -900});

    SceneObject* p = panel(w, canvas, "Physics", "physics: drag the ball", {315, -175});
    SceneObject* box = place(w, "Box", p, {0, -15}, {420, 250});
    image(box, nullptr, Color::hex(0x2A2D43));
    box->addComponent<BallBox>();
    // The inner faces lie at 200 to each side and 115 above and below the centre, leaving 400x230
    // for the ball. The pieces overlap at the corners, so there is no gap to slip through. The
    // space under the step is 20 high, too low for a ball 56 across.
    struct Wall {
        const char* name;
        Vec2 at, size;
    } walls[] = {{"Floor", {0, -125}, {440, 20}},
                 {"Ceiling", {0, 125}, {440, 20}},
                 {"Left", {-210, 0}, {20, 270}},
                 {"Right", {210, 0}, {20, 270}},
                 {"Step", {-90, -85}, {120, 20}}};
    for (const Wall& wall : walls) {
        SceneObject* o = place(w, wall.name, box, wall.at, wall.size);
        image(o, nullptr, Color::hex(0x81B29A));
        o->addComponent<BoxCollider>(wall.size)->friction = 0.6f;
    }
    SceneObject* goal = place(w, "Goal", box, {120, 55}, {90, 90});
    // Not a pointer target, so a press on the goal can still reach the box behind it.
    image(goal, nullptr, Color::white().withAlpha(0.15f))->raycastTarget = false;
    // As a trigger it reports the ball to Goal without stopping it.
    goal->addComponent<BoxCollider>(Vec2{90, 90})->isTrigger = true;
    goal->addComponent<Goal>();
    SceneObject* count = place(w, "Count", goal, {0, -62}, {160, 24});
    label(count, "in the goal: 0", 16, kInk);

    SceneObject* ball = place(w, "Ball", box, {-120, 40}, {56, 56});
    image(ball, tex("ball"));
    auto* body = ball->addComponent<PhysicsBody>();
    body->setLinearDrag(0.3f);
    // The radius is half of the 56 unit picture, so the ball touches things where it is seen to.
    // Change both together.
    auto* shape = ball->addComponent<CircleCollider>(28.0f);
    shape->bounciness = 0.45f;
    auto* joint = ball->addComponent<TargetJoint>();
    // A damping ratio below 1 lets the ball swing slightly past the target before it settles, and
    // maxForce limits how hard it is pulled.
    joint->frequency = 4;
    joint->dampingRatio = 0.7f;
    joint->maxForce = 4000;
    joint->setEnabled(false);  // grabbing switches it on
}

}  // namespace

void buildMotionGalleryScene(World& w) {
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* back = createUiObject(w, "Background", canvas);
    back->rect()->stretchToParent();
    image(back, nullptr, Color::hex(0x22223B));
    // Four panels laid out for 16:9, shown whole, scaled, on narrower screens.
    SceneObject* page = addFitPage(w, canvas);
    // The panels receive the page as their canvas, so they shrink together. The background stays a
    // child of the real canvas and fills it at any shape.
    tweenPanel(w, page);
    cardPanel(w, page);
    confettiPanel(w, page);
    physicsPanel(w, page);
}
