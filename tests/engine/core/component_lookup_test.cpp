// Component lookups by type and the activation work a move to another parent does.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// Exercises type lookups on one object and the effects of giving an object a new parent. The small
// hierarchy supplies the cases: a base with two derived types, one of them final, a component that
// is itself a base, and an interface outside the component tree. Lookups are compared with the
// pointers addComponent returned, and again on an instantiated copy. The move tests then follow a
// counter below the moved object, and check the local transform when the pose is not kept.
class Shape : public Component {};
class Box final : public Shape {};
class Ring : public Shape {};
class Label : public Component {};
struct Tagged {
    virtual ~Tagged() = default;
};
// Tagged is the second base, so its part sits at another address than the component itself, and a
// lookup has to adjust the pointer.
class TaggedLabel : public Label, public Tagged {};

TEST(ComponentLookup, AnswersAsDynamicCastForBasesFinalTypesSiblingsAndInterfaces) {
    World world(World::Options{});
    SceneObject* o = world.createObject("O");
    Label* label = o->addComponent<Label>();
    Ring* ring = o->addComponent<Ring>();
    Box* box = o->addComponent<Box>();
    TaggedLabel* tagged = o->addComponent<TaggedLabel>();
    // Twice each: the second answer comes from the table the first one filled.
    for (int pass = 0; pass < 2; ++pass) {
        // Ring and Box both match; the one added first wins.
        EXPECT_EQ(o->getComponent<Shape>(), ring);
        EXPECT_EQ(o->getComponent<Box>(), box);
        EXPECT_EQ(o->getComponent<Ring>(), ring);
        EXPECT_EQ(o->getComponent<Label>(), label);
        EXPECT_EQ(o->getComponent<TaggedLabel>(), tagged);
        EXPECT_EQ(o->getComponent<Tagged>(), static_cast<Tagged*>(tagged));
        EXPECT_EQ(o->getComponents<Shape>(), (std::vector<Shape*>{ring, box}));
        // Derived types count as matches, and the results keep the order of adding.
        EXPECT_EQ(o->getComponents<Label>(), (std::vector<Label*>{label, tagged}));
        EXPECT_EQ(o->getComponents<Component>().size(), 4u);
    }
    // A copy answers for its own type too.
    SceneObject* copy = world.instantiate(*o);
    EXPECT_NE(copy->getComponent<Box>(), nullptr);
    EXPECT_NE(copy->getComponent<Box>(), box);
    EXPECT_EQ(copy->getComponents<Shape>().size(), 2u);
}

// Counts activation callbacks. It sits on a child of the moved object, so changes must travel down
// the hierarchy to reach it.
class EnableCounter : public Component {
  public:
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

TEST(ComponentLookup, AMoveRunsLifecycleCallsOnlyWhenTheActivityChanges) {
    World world(World::Options{});
    SceneObject* on = world.createObject("On");
    SceneObject* off = world.createObject("Off");
    off->setActive(false);
    SceneObject* other = world.createObject("Other");
    SceneObject* o = world.createObject("O", on);
    auto* c = world.createObject("Child", o)->addComponent<EnableCounter>();
    // Adding to an object that is already active enables the component at once, without a frame
    // being run.
    EXPECT_EQ(c->enables, 1);

    o->setParent(other, false);  // active to active
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->disables, 0);
    o->setParent(off, true);  // into an inactive parent
    EXPECT_FALSE(c->object().activeInHierarchy());
    EXPECT_EQ(c->disables, 1);
    o->setParent(on, false);  // and back out
    EXPECT_TRUE(c->object().activeInHierarchy());
    // One enable from creation and one from the return; the move between active parents added
    // none.
    EXPECT_EQ(c->enables, 2);
}

TEST(ComponentLookup, AMoveWithoutKeepingThePoseLeavesTheLocalValuesAlone) {
    World world(World::Options{});
    SceneObject* parent = world.createObject("Parent");
    // The parent is shifted, turned and scaled so that any conversion to keep the world pose would
    // change the child's local numbers.
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localEulerAngles = {0, 0, 90};
    parent->transform().localScale = {2, 2, 1};
    SceneObject* o = world.createObject("O");
    o->transform().localPosition = {1, 2, 3};
    o->transform().localEulerAngles = {0, 0, 30};
    o->setParent(parent, false);
    EXPECT_EQ(o->transform().localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(o->transform().localEulerAngles, Vec3(0, 0, 30));
    EXPECT_EQ(o->transform().localScale, Vec3(1, 1, 1));
}

}  // namespace
