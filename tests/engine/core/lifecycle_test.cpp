// Component lifecycle order, activation, deferred destroy, templates and messages.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"
#include "recorder.h"

using namespace engine;

namespace {

// Small scenes are registered as lambdas, loaded by a SceneRunner and stepped frame by frame, and
// the hook calls they cause are compared with an exact expected order. Recorder components write
// those calls into one shared journal, which tests clear midway so that a check sees only what
// happened since. Later tests copy objects, send them messages and destroy them, comparing
// counters or collected strings instead. Destroys take effect when a frame ends, so a frame has to
// run before their results are read.
Journal gJournal;

// Sharing one journal makes the order between objects visible, not just the order within one. The
// label prefixes each line: "a" gives "a.awake".
Recorder* addRecorder(SceneObject* o, const std::string& label) {
    return o->addComponent<Recorder>(&gJournal, label);
}

class LifecycleTest : public ::testing::Test {
  protected:
    // The journal is global and outlives each test, so lines left by an earlier one would break
    // the exact comparisons.
    void SetUp() override { gJournal.lines.clear(); }
    SceneRunner runner;
};

TEST_F(LifecycleTest, SceneLoadAwakesEverythingBeforeAnyStartAndStartsBeforeFirstUpdate) {
    SceneRegistry::add("LifeA", [](World& w) {
        SceneObject* a = w.createObject("A");
        addRecorder(a, "a");
        SceneObject* b = w.createObject("B", a);
        addRecorder(b, "b");
        SceneObject* off = w.createObject("Off");
        // Deactivated before the recorder is added, so there is never an active object for it to
        // awake on; the expected string after the load has no "off." entry.
        off->setActive(false);
        addRecorder(off, "off");
    });
    ASSERT_TRUE(runner.load("LifeA"));
    EXPECT_EQ(gJournal.joined(), "a.awake a.enable b.awake b.enable");
    gJournal.lines.clear();
    runner.frame();
    // Both starts come before either update: the frame finishes its start pass over all components
    // before it updates the first.
    EXPECT_EQ(gJournal.joined(), "a.start b.start a.update b.update");

    // Deactivating a parent disables the child's components too; reactivating re-enables
    // without a second awake or start.
    gJournal.lines.clear();
    // The frame run while A is inactive must add nothing, which is why the expected string holds
    // no update between the disables and the enables.
    runner.find("A")->setActive(false);
    runner.frame();
    runner.find("A")->setActive(true);
    EXPECT_EQ(gJournal.joined(), "a.disable b.disable a.enable b.enable");

    // The inactive object awakes only when first activated, and starts in the next frame.
    gJournal.lines.clear();
    // Awake and enable run inside setActive itself; no frame passes before the check.
    runner.find("Off")->setActive(true);
    EXPECT_EQ(gJournal.joined(), "off.awake off.enable");
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    SceneRegistry::add("LifeB", [](World& w) { w.createObject("Host"); });
    runner.load("LifeB");
    runner.frame();
    Recorder* r = addRecorder(runner.find("Host"), "r");
    EXPECT_EQ(gJournal.joined(), "r.awake r.enable");
    // Disabled after its awake but before its first start pass. The start is only put off: it
    // comes in the first frame after the component is enabled again, followed by the update in
    // that same frame.
    r->setEnabled(false);
    runner.frame();
    EXPECT_FALSE(r->hasStarted()) << "a disabled component does not start";
    r->setEnabled(true);
    // Cleared after re-enabling, so that only the calls of the coming frame are compared.
    gJournal.lines.clear();
    runner.frame();
    EXPECT_EQ(gJournal.joined(), "r.start r.update");
}

// Without a start or update of its own a component has nothing to wait for; one that only
// updates still begins in the next frame's start pass, never in the frame it was added.
TEST_F(LifecycleTest, OnlyWhatStartsOrUpdatesWaitsForTheStartPass) {
    struct Plain : Component {};
    struct Ticker : Component {
        int ticks = 0;
        void update() override { ++ticks; }
    };
    SceneRegistry::add("LifeS", [](World& w) { w.createObject("Host"); });
    runner.load("LifeS");
    runner.frame();
    SceneObject* host = runner.find("Host");
    Plain* plain = host->addComponent<Plain>();
    Ticker* ticker = host->addComponent<Ticker>();
    // No frame has run since the two were added, so the started flag of the first was set by
    // addComponent itself.
    EXPECT_TRUE(plain->hasStarted());
    EXPECT_FALSE(ticker->hasStarted());
    SceneObject* off = runner.world().createObject("Off");
    off->setActive(false);
    Plain* waiting = off->addComponent<Plain>();
    EXPECT_FALSE(waiting->hasStarted()) << "not while its object is inactive";
    runner.frame();
    EXPECT_TRUE(ticker->hasStarted());
    // Exactly one tick: the start pass and the first update fall in the same frame, and nothing
    // ran at the time of adding.
    EXPECT_EQ(ticker->ticks, 1);
    // Activation alone marks the waiting component as started, again without a frame.
    off->setActive(true);
    EXPECT_TRUE(waiting->hasStarted());
    waiting->setEnabled(false);
    EXPECT_TRUE(waiting->hasStarted()) << "once started, always started";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneRegistry::add("LifeC", [](World& w) {
        SceneObject* a = w.createObject("A");
        addRecorder(a, "a");
        addRecorder(w.createObject("Child", a), "child");
        addRecorder(w.createObject("Later"), "later");
    });
    runner.load("LifeC");
    runner.frame();
    gJournal.lines.clear();

    World& w = runner.world();
    w.destroy(w.find("A"));
    w.destroy(w.find("Later"), 0.5);
    EXPECT_NE(w.find("A"), nullptr) << "still there until the frame ends";
    runner.frame();
    EXPECT_EQ(w.find("A"), nullptr);
    // Objects marked for destruction still get this frame's update. Then the whole subtree is
    // disabled, parent first, before the first destroy call is made.
    EXPECT_EQ(gJournal.joined(),
              "a.update child.update later.update a.disable child.disable a.destroy "
              "child.destroy");
    EXPECT_NE(w.find("Later"), nullptr);
    runner.seconds(0.5);
    EXPECT_EQ(w.find("Later"), nullptr);
}

// Looks up a path below its own object when it awakes, so a copy finds its own "Inner/Deep" and
// not the original's. The awake count tells a template that slept from a copy that woke.
class Holder : public Component {
  public:
    ChildRef<SceneObject> inner{"Inner/Deep"};
    SceneObject* outside = nullptr;  // set by whoever makes the copy
    int awakes = 0;
    void awake() override {
        ++awakes;
        inner.resolve(object());
    }
};

TEST_F(LifecycleTest, InstantiateCopiesTheSubtreeAndCopiesNeverPointIntoTheOriginal) {
    SceneRegistry::add("LifeD", [](World& w) {
        SceneObject* tmpl = w.createObject("Card");
        // Must come before the Holder is added: an active template would awake and resolve its
        // reference, and the checks for zero awakes and an unresolved inner would fail.
        tmpl->setActive(false);
        tmpl->setTag("card");
        tmpl->addComponent<Holder>();
        SceneObject* inner = w.createObject("Inner", tmpl);
        inner->transform().localPosition = {3, 4, 0};
        w.createObject("Deep", inner);
        w.createObject("Board");
    });
    runner.load("LifeD");
    World& w = runner.world();
    SceneObject* tmpl = w.find("Card");
    EXPECT_EQ(tmpl->getComponent<Holder>()->awakes, 0) << "an inactive template never awakes";

    SceneObject* copy = w.instantiate(*tmpl, w.find("Board"));
    EXPECT_EQ(copy->name(), "Card(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->tag(), "card");
    EXPECT_EQ(copy->parent(), w.find("Board"));
    auto* h = copy->getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->awakes, 1) << "an active copy awakes at once";
    ASSERT_NE(h->inner.get(), nullptr);
    EXPECT_TRUE(h->inner.get()->isChildOf(*copy));
    EXPECT_EQ(copy->find("Inner")->transform().localPosition, (Vec3{3, 4, 0}));

    // A copy of a copy resolves into itself as well.
    SceneObject* second = w.instantiate(*copy);
    EXPECT_EQ(second->name(), "Card(Clone)(Clone)");
    EXPECT_TRUE(second->getComponent<Holder>()->inner.get()->isChildOf(*second));
    // The template never awoke, so its reference is still empty; neither copy's resolving has
    // written back into it.
    EXPECT_EQ(tmpl->getComponent<Holder>()->inner.get(), nullptr);
}

// A copy of a single object takes a shorter way than a copy of a tree; both must live alike.
// Each template is copied as it is and with an empty child (which takes the tree's way), under
// an active and an inactive parent, and the two copies' lives compared call by call.
TEST_F(LifecycleTest, ASingleObjectCopyLivesAsATreeCopyDoes) {
    struct Plain : Component {};
    struct Ticker : Component {
        int ticks = 0;
        void update() override { ++ticks; }
    };
    // Has only onDestroy, so even the cases without a recorder leave a line to compare, including
    // those where every component is disabled.
    struct Farewell : Component {
        Journal* journal = &gJournal;
        std::string label;
        void onDestroy() override { journal->add(label + ".destroy"); }
    };
    struct Case {
        const char* what;
        bool recorder;  // with awake and onEnable to call, or nothing to call on the way in
        bool disabled;
        bool parentActive;
    };
    const Case cases[] = {{"active", true, false, true},
                          {"disabled in the template", true, true, true},
                          {"under an inactive parent", true, false, false},
                          {"nothing to call, active", false, false, true},
                          {"nothing to call, disabled", false, true, true},
                          {"nothing to call, inactive parent", false, false, false}};
    SceneRegistry::add("LifeLeaf", [](World& w) { w.createObject("Board"); });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        runner.load("LifeLeaf");
        World& w = runner.world();
        SceneObject* board = w.find("Board");
        board->setActive(k.parentActive);
        struct Lives {
            std::vector<std::string> journal;
            bool plainStarted, tickerStarted;
            int ticks;
        } lives[2];
        for (int withChild = 0; withChild < 2; ++withChild) {
            // Both labels are one letter long, so dropping two characters below strips label and
            // dot: "l.awake" and "t.awake" both become "awake".
            const std::string label = withChild ? "t" : "l";
            SceneObject* tmpl = w.createObject("Tmpl");
            tmpl->setActive(false);
            if (k.recorder) tmpl->addComponent<Recorder>(&gJournal, label);
            tmpl->addComponent<Plain>();
            tmpl->addComponent<Ticker>();
            tmpl->addComponent<Farewell>()->label = label;
            if (k.disabled)
                for (const auto& c : tmpl->components()) c->setEnabled(false);
            if (withChild) w.createObject("Child", tmpl);
            // Leaves out whatever building the template recorded; the comparison starts with the
            // copying.
            gJournal.lines.clear();
            SceneObject* copy = w.instantiate(*tmpl, board);
            EXPECT_EQ(copy->name(), "Tmpl(Clone)");
            Lives& l = lives[withChild];
            // Read before any frame, to catch a difference in what instantiate itself marks as
            // started.
            l.plainStarted = copy->getComponent<Plain>()->hasStarted();
            runner.frame();
            // Wakes the copies made under an inactive parent, and changes nothing for the others.
            // An enabled Ticker thus ends with two ticks under an active parent and one under an
            // inactive one; a disabled one stays at zero.
            board->setActive(true);
            runner.frame();
            l.tickerStarted = copy->getComponent<Ticker>()->hasStarted();
            l.ticks = copy->getComponent<Ticker>()->ticks;
            w.destroy(copy);
            w.destroy(tmpl);
            runner.frame();
            // The second round must copy under the same parent state as the first.
            board->setActive(k.parentActive);
            for (std::string line : gJournal.lines)
                if (line.rfind(label + ".", 0) == 0) l.journal.push_back(line.substr(2));
        }
        EXPECT_EQ(lives[0].journal, lives[1].journal);
        EXPECT_EQ(lives[0].plainStarted, lives[1].plainStarted);
        EXPECT_EQ(lives[0].tickerStarted, lives[1].tickerStarted);
        EXPECT_EQ(lives[0].ticks, lives[1].ticks);
        // Two empty journals would also be equal, so this makes sure that something was compared.
        EXPECT_FALSE(lives[0].journal.empty());
    }
}

// Each instance registers its own handlers in its constructor, one per argument type, and writes
// down what reached it. The types differ so that a message with the right name but the wrong
// argument can be told apart.
class Listener : public Component {
  public:
    std::vector<std::string> got;
    Listener() {
        onMessage("Ping", &Listener::ping);
        onMessage("Count", &Listener::count);
        onMessage("Flag", &Listener::flag);
        onMessage("Say", &Listener::say);
        onMessage("Scale", &Listener::scale);
    }

  private:
    void ping() { got.push_back("ping"); }
    void count(int n) { got.push_back("count " + std::to_string(n)); }
    void flag(bool b) { got.push_back(b ? "flag on" : "flag off"); }
    void say(const std::string& s) { got.push_back("say " + s); }
    // Scaled to a whole number to keep float formatting out of the text: 1.5 becomes "scale 15".
    void scale(float f) { got.push_back("scale " + std::to_string(static_cast<int>(f * 10))); }
};

TEST_F(LifecycleTest, MessagesReachEveryMatchingHandlerOnTheObject) {
    SceneRegistry::add("LifeE", [](World& w) {
        SceneObject* o = w.createObject("O");
        o->addComponent<Listener>();
        o->addComponent<Listener>();
    });
    runner.load("LifeE");
    World& w = runner.world();
    SceneObject* o = w.find("O");
    // The result counts the handlers that ran: two listeners on one object give 2.
    EXPECT_EQ(w.sendMessage(o, "Ping"), 2);
    w.sendMessage(o, "Count", 7);
    w.sendMessage(o, "Flag", true);
    w.sendMessage(o, "Say", std::string("hola"));
    w.sendMessage(o, "Scale", 1.5f);
    EXPECT_EQ(w.sendMessage(o, "Count", std::string("seven")), 0) << "wrong argument type";
    EXPECT_EQ(w.sendMessage(o, "Nobody"), 0);
    const std::vector<std::string> expected = {"ping", "count 7", "flag on", "say hola",
                                               "scale 15"};
    // The rejected string "Count" must not show up here either, so a refused message leaves no
    // trace in the listeners.
    for (auto* l : o->getComponents<Listener>()) EXPECT_EQ(l->got, expected);

    // A copied component answers with itself, not with its original.
    SceneObject* copy = w.instantiate(*o);
    w.sendMessage(copy, "Ping");
    // The copy brings along the five entries its original had gathered and adds its own ping,
    // making six, while the original stays at five.
    EXPECT_EQ(copy->getComponent<Listener>()->got.size(), expected.size() + 1);
    EXPECT_EQ(o->getComponent<Listener>()->got.size(), expected.size());
}

}  // namespace

namespace {
// The counters are static because the components are already gone when they are read.
class Registering : public Component {
  public:
    static inline int attached = 0, detached = 0;
    void onAttached() override { ++attached; }
    void onDetached() override { ++detached; }
};
}  // namespace

TEST(LifecycleDetachTest, EveryAttachedComponentIsDetachedEvenIfItNeverWoke) {
    SceneRegistry::add("Detach", [](World& w) {
        SceneObject* off = w.createObject("Off");
        off->setActive(false);
        off->addComponent<Registering>();
        w.createObject("On")->addComponent<Registering>();
    });
    SceneRunner runner;
    runner.load("Detach");
    World& w = runner.world();
    // Two ways to be detached: here the component goes alone and its object stays, while below the
    // whole object is destroyed with its component.
    w.destroy(w.find("Off")->getComponent<Registering>());  // alone, never awake
    w.destroy(w.find("On"));
    runner.frame();
    EXPECT_EQ(Registering::attached, 2);
    EXPECT_EQ(Registering::detached, 2);
}

namespace {
// Adds sixteen components to its own object while that object is being taken down, so the
// component list grows in the middle of the teardown.
class AddsOnTheWayOut : public Component {
  public:
    void onDisable() override {
        for (int i = 0; i < 16; ++i) object().addComponent<Component>();
    }
};
}  // namespace

TEST(LifecycleDetachTest, ComponentsAddedWhileAnObjectDiesAreRetiredWithIt) {
    SceneRegistry::add("AddsOnTheWayOut",
                       [](World& w) { w.createObject("Dying")->addComponent<AddsOnTheWayOut>(); });
    SceneRunner runner;
    runner.load("AddsOnTheWayOut");
    runner.frame();
    runner.world().destroy(runner.find("Dying"));
    // The first frame carries out the destroy; the second runs the world once more with the object
    // gone.
    runner.frames(2);
    EXPECT_EQ(runner.find("Dying"), nullptr);
}
