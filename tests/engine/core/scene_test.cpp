// Scene loading: deferred loads, unknown names, survivors, lookups by path, tag and type.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// Scenes are registered as named builder functions; the tests load them through a SceneRunner,
// step frames and check what the world then holds. LoaderOnUpdate asks for a scene from inside
// update, to exercise a load requested in mid-frame, and Marker gives the lookup by type something
// to find. The last test uses two engine systems, one counting its calls and one adding more
// systems while the world is calling it.
class Marker : public Component {};

class LoaderOnUpdate : public Component {
  public:
    std::string target;
    void update() override {
        if (!target.empty()) world().loadScene(target);
        // Cleared so that the request is made once, even if the loader lives on for further
        // frames.
        target.clear();
    }
};

TEST(SceneTest, LoadIsDeferredToTheEndOfTheFrameAndKeepsSurvivors) {
    SceneRegistry::add("First", [](World& w) {
        w.createObject("Switcher")->addComponent<LoaderOnUpdate>()->target = "Second";
        SceneObject* music = w.createObject("Music");
        w.keepAcrossScenes(music);
    });
    SceneRegistry::add("Second", [](World& w) { w.createObject("Only"); });
    SceneRunner runner;
    ASSERT_TRUE(runner.load("First"));
    EXPECT_EQ(runner.world().activeSceneName(), "First");
    // One frame covers both steps: update asks for Second, and the load is done before frame()
    // returns. Switcher goes with the old scene, while Music was marked to be kept.
    runner.frame();
    EXPECT_EQ(runner.world().activeSceneName(), "Second");
    EXPECT_EQ(runner.find("Switcher"), nullptr);
    EXPECT_NE(runner.find("Music"), nullptr);
    EXPECT_NE(runner.find("Only"), nullptr);
}

TEST(SceneTest, ADelayedDestroyOfASurvivorStillHappensAfterASceneLoad) {
    SceneRegistry::add("Before", [](World& w) {
        SceneObject* music = w.createObject("Music");
        w.keepAcrossScenes(music);
        w.destroy(music, 0.5);
    });
    SceneRegistry::add("After", [](World& w) { w.createObject("Only"); });
    SceneRunner runner;
    runner.load("Before");
    runner.world().loadScene("After");
    runner.frame();
    EXPECT_NE(runner.find("Music"), nullptr);
    // With the frame that did the load this makes 31 frames, one more than the 0.5 s delay set
    // while the old scene was being built.
    runner.seconds(0.5);
    EXPECT_EQ(runner.find("Music"), nullptr);
}

TEST(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
    SceneRegistry::add("Stay", [](World& w) { w.createObject("Here"); });
    SceneRunner runner;
    runner.load("Stay");
    runner.world().loadScene("NoSuchScene");
    // A load takes effect at the end of a frame, so one has to pass before "still there" means
    // anything.
    runner.frame();
    EXPECT_EQ(runner.world().activeSceneName(), "Stay");
    EXPECT_NE(runner.find("Here"), nullptr);
    EXPECT_TRUE(runner.logged("NoSuchScene"));
}

TEST(SceneTest, FindsByPathWithIndicesByTagAndByType) {
    SceneRegistry::add("Lookups", [](World& w) {
        SceneObject* board = w.createObject("Board");
        for (int i = 0; i < 3; ++i) {
            SceneObject* c = w.createObject("Card", board);
            // The three cards share a name, so only an index tells them apart. Just the middle
            // one's child is tagged, which lets the path and tag lookups be checked against the
            // same object.
            w.createObject("Tapa", c)->setTag(i == 1 ? "picked" : "");
        }
        SceneObject* hidden = w.createObject("Hidden", board);
        hidden->setActive(false);
        hidden->addComponent<Marker>();
    });
    SceneRunner runner;
    runner.load("Lookups");
    World& w = runner.world();
    SceneObject* second = w.find("Board/Card[1]/Tapa");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), "picked");
    // A segment without an index means the first match. Indices start at 0, so Card[3] is one past
    // the last of three.
    EXPECT_EQ(w.find("Board/Card/Tapa"), w.find("Board/Card[0]/Tapa"));
    EXPECT_EQ(w.find("Board/Card[3]"), nullptr);
    EXPECT_EQ(second->path(), "Board/Card[1]/Tapa");
    EXPECT_EQ(w.find(second->path()), second) << "a dumped path finds its object again";
    EXPECT_EQ(w.findWithTag("picked"), second);
    EXPECT_EQ(w.findObjectOfType<Marker>(), nullptr) << "inactive objects are skipped";
    EXPECT_NE(w.findObjectOfType<Marker>(true), nullptr);
    EXPECT_NE(w.find("Board/Hidden"), nullptr) << "paths find inactive objects";
}

TEST(SceneTest, SiblingOrderCanBeChanged) {
    SceneRegistry::add("Siblings", [](World& w) {
        SceneObject* p = w.createObject("P");
        for (const char* n : {"a", "b", "c"}) w.createObject(n, p);
    });
    SceneRunner runner;
    runner.load("Siblings");
    SceneObject* p = runner.find("P");
    auto order = [&] {
        std::string s;
        for (const auto& c : p->children()) s += c->name();
        return s;
    };
    p->find("a")->setAsLastSibling();
    EXPECT_EQ(order(), "bca");
    p->find("a")->setSiblingIndex(0);
    EXPECT_EQ(order(), "abc");
    // The index is the place c ends up in, and b moves along: "abc" becomes "acb", with b at 2.
    p->find("c")->setSiblingIndex(1);
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(p->find("b")->siblingIndex(), 2);
}

}  // namespace

namespace {
struct Counting : EngineSystem {
    int inputs = 0;
    void dispatchInput(World&) override { ++inputs; }
};
// Adds many systems from inside the frame, as physics does when its first body appears in a
// click handler: the list must not move under the loop that is calling it.
struct Spawner : EngineSystem {
    void dispatchInput(World& w) override {
        if (!spawned) {
            spawned = true;
            // So many additions in one call would make a growing array move its storage, which is
            // what the calling loop has to survive.
            for (int i = 0; i < 64; ++i) last = w.addSystem(std::make_unique<Counting>());
        }
    }
    bool spawned = false;
    Counting* last = nullptr;
};
}  // namespace

TEST(SceneTest, SystemsAddedDuringAFrameJoinSafely) {
    SceneRunner runner;
    auto* spawner = runner.world().addSystem(std::make_unique<Spawner>());
    auto* after = runner.world().addSystem(std::make_unique<Counting>());
    runner.frames(2);
    // Exactly one call a frame: the system behind the spawner is neither skipped nor called twice
    // when the list grows.
    EXPECT_EQ(after->inputs, 2);
    ASSERT_NE(spawner->last, nullptr);
    // At least 1, since the test accepts new systems joining in the same frame or in the next.
    EXPECT_GE(spawner->last->inputs, 1);
}
