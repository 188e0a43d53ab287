// Ref<T>: handles that read empty once their object or component is gone, and the live world.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

class Piece : public Component {
  public:
    int value = 0;
};
class SpecialPiece : public Piece {};

TEST(RefTest, HandlesGoEmptyWhenTheirTargetDiesHoweverItDies) {
    SceneRegistry::add("RefBoard", [](World& w) {
        SceneObject* board = w.createObject("Board");
        for (const char* name : {"Card", "Cup", "Gem", "Loose"})
            w.createObject(name, board)->addComponent<SpecialPiece>();
    });
    SceneRegistry::add("RefEmpty", [](World&) {});
    SceneRunner runner;
    ASSERT_TRUE(runner.load("RefBoard"));
    World& w = runner.world();
    Ref<SceneObject> card = runner.find("Board/Card");
    Ref<SceneObject> board = runner.find("Board");
    Ref<Piece> cup = runner.component<Piece>("Board/Cup");  // through the base type
    Ref<SpecialPiece> gem = runner.component<SpecialPiece>("Board/Gem");
    Ref<Piece> gemAsBase = gem;
    Ref<Piece> loose = runner.component<Piece>("Board/Loose");
    ASSERT_TRUE(card && cup && gem && gemAsBase && loose);

    w.destroy(card.get());
    w.destroy(cup.get());  // the component alone; its object stays
    EXPECT_TRUE(card) << "a destroy takes effect at the end of the frame";
    runner.frame();
    EXPECT_EQ(card, nullptr);
    EXPECT_TRUE(card.expired());
    EXPECT_EQ(cup.get(), nullptr);
    EXPECT_NE(runner.find("Board/Cup"), nullptr);
    EXPECT_EQ(gemAsBase.get(), gem.get());
    EXPECT_TRUE(board);

    // Made from a pointer to something already gone (kept raw from an earlier frame): empty.
    Ref<SceneObject> never;
    EXPECT_FALSE(never);
    EXPECT_FALSE(never.expired());

    w.loadScene("RefEmpty");
    runner.frame();
    for (bool alive : {static_cast<bool>(board), static_cast<bool>(gem),
                       static_cast<bool>(gemAsBase), static_cast<bool>(loose)})
        EXPECT_FALSE(alive) << "a scene load ends every handle into the old scene";
}

TEST(RefTest, ACopyOfATemplateHasItsOwnLife) {
    SceneRegistry::add("RefTemplate", [](World& w) {
        SceneObject* t = w.createObject("Template");
        t->addComponent<Piece>()->value = 7;
        t->setActive(false);
    });
    SceneRunner runner;
    ASSERT_TRUE(runner.load("RefTemplate"));
    World& w = runner.world();
    SceneObject* tmpl = runner.find("Template");
    Ref<SceneObject> copy = w.instantiate(*tmpl);
    Ref<Piece> copyPiece = copy->getComponent<Piece>();
    Ref<Piece> original = tmpl->getComponent<Piece>();
    EXPECT_EQ(copyPiece->value, 7);
    w.destroy(copy.get());
    runner.frame();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copyPiece);
    EXPECT_TRUE(original) << "the template is not touched by its copy's end";
}

// Out-of-order destruction used to leave current() on a freed world: B remembered A as the
// world before it and put it back when B ended, though A was gone.
TEST(WorldCurrentTest, IsTheNewestLiveWorldWhateverOrderTheyEndIn) {
    auto a = std::make_unique<World>(World::Options{});
    auto b = std::make_unique<World>(World::Options{});
    EXPECT_EQ(World::current(), b.get());
    a.reset();
    EXPECT_EQ(World::current(), b.get());
    auto c = std::make_unique<World>(World::Options{});
    b.reset();
    EXPECT_EQ(World::current(), c.get());
    c.reset();
    EXPECT_EQ(World::current(), nullptr);
}

}  // namespace
