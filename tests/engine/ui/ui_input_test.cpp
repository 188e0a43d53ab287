// Pointer routing: hit testing order and filters, press/drag/release targets, button clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/input/touch_input.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image_widget.h"
#include "engine/ui/transparency_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

// Records the pointer events its object receives.
class PointerLog : public Component {
  public:
    // Borrowed from the test, which must keep the vector alive while events can arrive; with null
    // the component stays silent.
    std::vector<std::string>* out = nullptr;
    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onDrag(const PointerEvent&) override { note("drag"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void onPointerClick(const PointerEvent&) override { note("click"); }

  private:
    void note(const char* what) {
        // Entries look like "Front.down". Objects share one vector, so it also shows the order of
        // events between them.
        if (out) out->push_back(object().name() + "." + what);
    }
};

// The position counts from the parent's middle, with y upwards. The ImageWidget gives the object
// something to hit: with its raycastTarget off, or the widget disabled, a press goes to what lies
// below.
SceneObject* widget(World& w, const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject* o = createUiObject(w, name, parent);
    o->rect()->sizeDelta = size;
    o->rect()->setAnchoredPosition(at);
    o->addComponent<ImageWidget>();
    return o;
}

// A 1280 x 720 canvas: a full-screen back button, a 200 x 200 front button in the middle,
// and over the middle, in drawing order: an inactive button, a widget that is not a raycast
// target, and a button inside a group that lets input through.
class UiInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The builder writes into this fixture's vectors through the captured pointer, so each
        // test has to register it before loading the scene.
        SceneRegistry::add("UiInputTest", [this](World& w) {
            SceneObject* canvas = createCanvas(w, "Canvas");
            // Later siblings lie above earlier ones, so this list and the Pass group after it are
            // the stacking order from bottom to top.
            for (const char* name : {"Back", "Front", "Hidden", "Ghost"}) {
                const bool back = std::string(name) == "Back";
                SceneObject* o =
                    widget(w, name, canvas, {0, 0}, back ? Vec2{1280, 720} : Vec2{200, 200});
                // The name points at a string literal, so the copied pointer stays valid in the
                // listener after the loop has ended.
                o->addComponent<Button>()->addListener([this, name] { clicks.push_back(name); });
                o->addComponent<PointerLog>()->out = &events;
            }
            w.find("Canvas/Hidden")->setActive(false);
            w.find("Canvas/Ghost")->getComponent<ImageWidget>()->raycastTarget = false;
            SceneObject* pass = createUiObject(w, "Pass", canvas);
            // The flag sits on the parent and applies to Inner below it, although Inner's own
            // image is a raycast target.
            pass->addComponent<TransparencyGroup>()->blocksInput = false;
            SceneObject* inner = widget(w, "Inner", pass, {0, 0}, {200, 200});
            inner->addComponent<Button>()->addListener([this] { clicks.push_back("Inner"); });
        });
        ASSERT_TRUE(runner.load("UiInputTest"));
        runner.frame();
    }
    std::string targetAt(Vec2 p) {
        // A press that hits nothing gives a null object, reported as an empty name so that the
        // tests can compare strings.
        SceneObject* o = runner.ui().pressTargetAt(runner.world(), p);
        return o ? o->name() : "";
    }
    SceneRunner runner;
    std::vector<std::string> clicks;
    std::vector<std::string> events;
    const Vec2 centre{640, 360};
    const Vec2 corner{20, 20};
};

TEST_F(UiInputTest, TopmostHitWinsAndFilteredWidgetsAreSkipped) {
    EXPECT_EQ(targetAt(corner), "Back");
    // Hidden is inactive, Ghost no raycast target, Pass lets input through: Front is hit.
    EXPECT_EQ(targetAt(centre), "Front");

    struct Step {
        const char* change;
        std::function<void(World&)> apply;
        const char* want;
    };
    // The steps build on each other, so their order matters. Once Pass is inactive, Ghost is on
    // top but ignored and Front is hit. Turning Ghost's raycast target on makes it win, and
    // disabling its image gives Front back. Hidden then covers Front until Front becomes the last
    // sibling.
    const Step steps[] = {
        {"group blocks input again",
         [](World& w) {
             w.find("Canvas/Pass")->getComponent<TransparencyGroup>()->blocksInput = true;
         },
         "Inner"},
        {"group disabled: its flags no longer count",
         [](World& w) {
             w.find("Canvas/Pass")->getComponent<TransparencyGroup>()->setEnabled(false);
         },
         "Inner"},
        {"topmost deactivated", [](World& w) { w.find("Canvas/Pass")->setActive(false); }, "Front"},
        {"ghost becomes a raycast target",
         [](World& w) {
             w.find("Canvas/Ghost")->getComponent<ImageWidget>()->raycastTarget = true;
         },
         "Ghost"},
        {"its widget disabled",
         [](World& w) { w.find("Canvas/Ghost")->getComponent<ImageWidget>()->setEnabled(false); },
         "Front"},
        {"hidden shown again", [](World& w) { w.find("Canvas/Hidden")->setActive(true); },
         "Hidden"},
        {"front moved to the top of the order",
         [](World& w) { w.find("Canvas/Front")->setAsLastSibling(); }, "Front"},
    };
    for (const Step& s : steps) {
        s.apply(runner.world());
        EXPECT_EQ(targetAt(centre), s.want) << s.change;
    }
    // Back fills the whole canvas, but an x of -5 is outside it.
    EXPECT_EQ(targetAt({-5, 360}), "");  // off the canvas
}

TEST_F(UiInputTest, ButtonClicksOnReleaseOverItselfOnly) {
    runner.press(centre);
    EXPECT_TRUE(clicks.empty());
    runner.release(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

    clicks.clear();
    runner.press(centre);
    runner.drag(corner);
    runner.release(corner);  // released over Back, which did not take the press
    EXPECT_TRUE(clicks.empty());

    runner.press(corner);
    runner.release(centre);  // Front never saw the press
    EXPECT_TRUE(clicks.empty());

    runner.press(centre);
    runner.drag(corner);
    // The button reaches 100 units from its middle each way, so an offset of 50 is well inside it.
    runner.drag(centre + Vec2{50, 50});
    runner.release(centre + Vec2{50, 50});  // wandered off and came back: still a click
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

    clicks.clear();
    Button* front = runner.component<Button>("Canvas/Front");
    front->interactable = false;
    runner.press(centre);
    runner.release(centre);
    front->interactable = true;
    // Front's own flag is on again, so this checks the group alone: on the canvas, it switches off
    // the buttons below it.
    runner.find("Canvas")->addComponent<TransparencyGroup>()->interactable = false;
    // A true result does not mean that a listener ran, which is why the clicks are checked
    // separately. They must be empty after both ways of switching the button off.
    ASSERT_TRUE(runner.click("Canvas/Front"));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiInputTest, DragAndReleaseGoToTheObjectThatTookThePress) {
    runner.press(centre);
    runner.drag(corner);
    runner.drag(corner + Vec2{5, 0});
    runner.release(corner + Vec2{5, 0});
    // Back lies under the finger for both drags and the release but hears nothing. Front gets no
    // click, since the release was not over it.
    EXPECT_EQ(events,
              (std::vector<std::string>{"Front.down", "Front.drag", "Front.drag", "Front.up"}));

    // A cancelled touch releases without a click.
    events.clear();
    runner.touchBegin(centre, 3);
    // The cancel is only queued here and reaches the objects in the frame that follows.
    runner.touches().pushCancel(3);
    runner.frame();
    // The up still arrives, so an object that reacted to the down can undo it.
    EXPECT_EQ(events, (std::vector<std::string>{"Front.down", "Front.up"}));
}

TEST_F(UiInputTest, FingersPressIndependentlyInOneFrame) {
    // Passing false holds the frame back, so both presses arrive in the one that the next call
    // runs. The two releases below work the same way.
    runner.touchBegin(centre, 1, false);
    runner.touchBegin(corner, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"Front.down", "Back.down"}));
    // Each finger keeps its own pressed object, so the second press does not replace the first.
    EXPECT_EQ(runner.ui().pressedBy(2), runner.find("Canvas/Back"));
    runner.touchEnd(centre, 1, false);
    runner.touchEnd(corner, 2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(UiInputTest, PressedObjectDestroyedBeforeTheReleaseIsForgotten) {
    runner.press(centre);
    runner.world().destroy(runner.find("Canvas/Front"));
    runner.frame();
    runner.release(centre);
    // Back is now what lies under the finger, but it did not take the press and so gets neither an
    // up nor a click.
    EXPECT_EQ(events, (std::vector<std::string>{"Front.down"}));
    EXPECT_EQ(runner.ui().pressedBy(0), nullptr);
}

namespace {
class Listener : public Component {
  public:
    std::vector<int>* heard = nullptr;
    // The pointer is used without a check, so it must be set before the button can call this; the
    // test sets it before adding the listener.
    void onClickCard(int card) { heard->push_back(card); }
};
}  // namespace

// A button kept across scenes, or on a board that outlives its controller, used to call into
// the freed controller on its next click.
TEST_F(UiInputTest, AListenerWhoseTargetIsGoneDoesNothing) {
    std::vector<int> heard;
    auto* button = runner.find("Canvas/Front")->getComponent<Button>();
    for (int card : {1, 2}) {
        auto* l = runner.world()
                      .createObject("Controller" + std::to_string(card))
                      ->addComponent<Listener>();
        l->heard = &heard;
        // The target is handed over as a component along with the method and its argument, not
        // hidden in a lambda, so the button can tell whether it still exists.
        button->addListener(l, &Listener::onClickCard, card);
    }
    runner.world().destroy(runner.find("Controller1"));
    runner.frame();
    // This runs the listeners directly, with no pointer involved. The fixture's own listener on
    // Front is among them.
    button->click();
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front"})) << "other listeners still run";
}

TEST_F(UiInputTest, EveryClickTapsUnlessTheButtonBringsItsOwnSoundOrNone) {
    RecordingAudioBackend* sounds = AudioSystem::installRecorder(runner.world());
    ASSERT_NE(sounds, nullptr);
    // Returns the sounds since the last call and clears them, so each expectation covers only the
    // steps just before it. Each entry ends in a space, hence the trailing space in the expected
    // strings.
    auto played = [&] {
        std::string s;
        for (const SoundEvent& e : sounds->played()) s += e.clip + "@" + e.source + " ";
        sounds->clear();
        return s;
    };
    Button* front = runner.component<Button>("Canvas/Front");
    Button* back = runner.component<Button>("Canvas/Back");
    ASSERT_TRUE(runner.click("Canvas/Front"));
    EXPECT_EQ(played(), "tap@Canvas/Front ");

    runner.press(centre);
    runner.drag(corner);
    runner.release(corner);  // no click, no sound
    EXPECT_EQ(played(), "");

    front->clickSound = SoundBank::global().clip("pop");
    // An empty sound means silence, not a return to the default tap: Back's click below is counted
    // but not heard.
    back->clickSound = {};
    ASSERT_TRUE(runner.click("Canvas/Front"));
    // Back has to be pressed in its corner, because Front covers its middle.
    runner.press(corner);
    runner.release(corner);
    EXPECT_EQ(played(), "pop@Canvas/Front ");
    // Two clicks on Front and one on Back; the press that was dragged away adds none.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Front", "Back"}));

    front->interactable = false;  // a button that cannot be used stays quiet
    ASSERT_TRUE(runner.click("Canvas/Front"));
    EXPECT_EQ(played(), "");

    // A copy keeps its button's sound.
    SceneObject* copy = runner.world().instantiate(*runner.find("Canvas/Front"));
    EXPECT_EQ(copy->getComponent<Button>()->clickSound, SoundBank::global().clip("pop"));
}

TEST(TouchInput, EachFingerChangesPhaseOncePerFrame) {
    // The push calls only queue events and advance() applies them as one frame, so the class can
    // be tested without a world or a scene.
    TouchInput in;
    auto phases = [&] {
        std::string s;
        for (const Touch& t : in.touches())
            s += std::to_string(t.fingerId) + ":" + toString(t.phase) + " ";
        return s;
    };
    // A tap between two frames is a begin in one frame and an end in the next.
    in.pushDown(0, {10, 10});
    in.pushUp(0, {10, 10});
    in.pushDown(1, {50, 50});
    in.advance();
    EXPECT_EQ(phases(), "0:began 1:began ");
    in.advance();
    // Finger 1 had no new event, so it changes from began to stationary by itself.
    EXPECT_EQ(phases(), "0:ended 1:stationary ");
    // Moves merge into one, with the whole distance as the delta.
    in.pushMove(1, {55, 50});
    in.pushMove(1, {60, 52});
    in.advance();
    // Finger 0 is gone: an ended touch is listed for one frame and then removed.
    EXPECT_EQ(phases(), "1:moved ");
    EXPECT_EQ(in.find(1)->position, (Vec2{60, 52}));
    // The delta is measured from the last frame's position: (60, 52) - (50, 50) = (10, 2). The
    // last move alone would give (5, 2).
    EXPECT_EQ(in.find(1)->deltaPosition, (Vec2{10, 2}));
    // Like the other events this waits for the next advance. The touch is then listed once as
    // cancelled and dropped in the frame after.
    in.cancelAll();
    in.advance();
    EXPECT_EQ(phases(), "1:cancelled ");
    in.advance();
    EXPECT_EQ(in.touchCount(), 0);
    // Events of fingers that are not down are dropped.
    in.pushMove(7, {1, 1});
    in.pushUp(7, {1, 1});
    in.advance();
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace

namespace {

// A scene's way out ("Home"), a dialog with a full-screen shade, a "No" and a "Yes", and an
// advert canvas above them with its own close button.
class BackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("BackKeyTest", [this](World& w) {
            SceneObject* canvas = createCanvas(w, "Canvas");
            // The last argument decides whether the button answers the back key; each button
            // records its name when clicked.
            auto button = [&](const char* name, SceneObject* parent, Vec2 at, bool back) {
                SceneObject* o = widget(w, name, parent, at, {100, 100});
                auto* b = o->addComponent<Button>();
                b->answersBackKey = back;
                b->addListener([this, name] { clicks.push_back(name); });
                return o;
            };
            button("Home", canvas, {-500, 250}, true);
            SceneObject* dialog = createUiObject(w, "Dialog", canvas);
            // The shade has to cover the whole canvas, or Home near the edge would stay within
            // reach while the dialog is open.
            dialog->rect()->stretchToParent();
            dialog->addComponent<ImageWidget>();  // the shade takes every press
            button("No", dialog, {-100, 0}, true);
            button("Yes", dialog, {100, 0}, false);
            // Dialog and advert start hidden, and the test shows them one at a time.
            dialog->setActive(false);
            // The higher order puts this canvas above the first one, and its full-size panel
            // covers everything there.
            SceneObject* advert = createCanvas(w, "Advert", 10);
            widget(w, "Panel", advert, {0, 0}, {1280, 720});
            button("Close", advert, {500, 250}, true);
            advert->setActive(false);
        });
        ASSERT_TRUE(runner.load("BackKeyTest"));
        runner.frame();
    }
    // Clears the earlier clicks first, so the result is what this one key press did. Names are
    // joined without a separator, so a second click would show as extra text, and an empty result
    // means that nothing was clicked.
    std::string escape() {
        clicks.clear();
        EXPECT_TRUE(runner.key("escape"));
        std::string s;
        for (const std::string& c : clicks) s += c;
        return s;
    }
    SceneRunner runner;
    std::vector<std::string> clicks;
};

TEST_F(BackKeyTest, ClicksTheTopmostAnsweringButtonATapCouldReach) {
    EXPECT_EQ(escape(), "Home");
    runner.find("Canvas/Dialog")->setActive(true);
    EXPECT_EQ(escape(), "No") << "the dialog's no wins over the way out it covers";
    runner.find("Advert")->setActive(true);
    EXPECT_EQ(escape(), "Close");
    runner.find("Advert")->setActive(false);
    runner.find("Canvas/Dialog/No")->setActive(false);
    // Yes can still be reached but does not answer the key, and Home answers but lies under the
    // shade, so nothing is clicked.
    EXPECT_EQ(escape(), "") << "a covered button never answers";
    runner.find("Canvas/Dialog")->setActive(false);
    runner.component<Button>("Canvas/Home")->interactable = false;
    // Home is uncovered again, but a button that is not interactable does not answer either.
    EXPECT_EQ(escape(), "");

    // False means that the name is unknown. A known key gives true even when no button answers it,
    // as the empty results above show.
    EXPECT_FALSE(runner.key("space"));
    EXPECT_TRUE(runner.logged("no key named \"space\""));
    runner.component<Button>("Canvas/Home")->interactable = true;
    EXPECT_TRUE(runner.key("Back")) << "names are not case-sensitive";
    // The last escape() cleared the list and clicked nothing, so this single entry comes from the
    // "Back" key, which works like "escape".
    EXPECT_EQ(clicks, std::vector<std::string>{"Home"});
}

}  // namespace
