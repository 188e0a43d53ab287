// Storage of scene objects: pooled blocks handed out again, shared names, and tearing down a
// large tree in one destroy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Exercises how storage for scene objects and components is handed out, reused and given back, and
// that a destroy leaves nothing stale. One test calls the block pool directly; the others create,
// copy and destroy objects in a World, where a destroy takes effect when frame() runs. Ref handles
// show whether a target is still the same one, which a raw address cannot once its slot is reused.
// Checks on exact addresses apply only when the pool is enabled, while those on Refs hold either
// way.
class Piece : public Component {
  public:
    int value = 0;
};

TEST(BlockPoolTest, BlocksAreAlignedDistinctAndHandedOutAgainBySize) {
    // The sizes sit on both sides of two edges: 16 and 17 around the alignment, and kMaxBlock and
    // one byte more around the largest size for which reuse is checked.
    for (size_t bytes : {size_t{1}, size_t{16}, size_t{17}, size_t{100}, pool::kMaxBlock,
                         pool::kMaxBlock + 1, size_t{4096}}) {
        SCOPED_TRACE(bytes);
        void* a = pool::allocate(bytes);
        void* b = pool::allocate(bytes);
        ASSERT_NE(a, b);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
        // Neither block overlaps the other.
        std::memset(a, 0xAA, bytes);
        // Filled after `a`, so if `b` began inside `a` and ran over its end, the last byte of `a`
        // would read 0x55 instead of 0xAA.
        std::memset(b, 0x55, bytes);
        EXPECT_EQ(static_cast<unsigned char*>(a)[bytes - 1], 0xAA);
        // Taken before the release: giving back one block and taking one again must leave the
        // count unchanged.
        const auto freeBefore = pool::freeBlocks(bytes);
        pool::release(b, bytes);
        void* again = pool::allocate(bytes);
        if (pool::enabled() && bytes <= pool::kMaxBlock) {
            EXPECT_EQ(pool::freeBlocks(bytes), freeBefore);
            EXPECT_EQ(again, b) << "the block just freed is the next one of its size";
        }
        // `again` now owns the block that may have been `b`, so it is released in place of `b`.
        // Each release passes the size used to allocate.
        pool::release(again, bytes);
        pool::release(a, bytes);
    }
}

TEST(ObjectStorageTest, AReusedSlotDoesNotReviveAnOldRef) {
    World w(World::Options{});
    SceneObject* first = w.createObject("First");
    Piece* firstPiece = first->addComponent<Piece>();
    // Addresses are kept as integers so they can be compared after the objects are gone, without
    // touching dead pointers.
    const auto oldObject = reinterpret_cast<uintptr_t>(first);
    const auto oldPiece = reinterpret_cast<uintptr_t>(firstPiece);
    Ref<SceneObject> object = first;
    Ref<Piece> piece = firstPiece;
    w.destroy(first);
    // A zero time step still ends a frame, which is when the destroy is carried out.
    w.frame(0);

    SceneObject* second = w.createObject("Second");
    Piece* secondPiece = second->addComponent<Piece>();
    secondPiece->value = 5;
    if (pool::enabled()) {
        // The same slots: what the Refs still point at is alive again, under another life.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(second), oldObject);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(secondPiece), oldPiece);
    }
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(piece.get(), nullptr);
    EXPECT_TRUE(object.expired());
    EXPECT_TRUE(piece.expired());
    // Holds even when both refer to the same address, so comparing Refs takes more than the
    // pointer into account.
    EXPECT_NE(object, Ref<SceneObject>(second));
    Ref<Piece> fresh = secondPiece;
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->value, 5);
}

TEST(ObjectStorageTest, ComponentsKeepTheirOrderAsTheListGrowsAndLosesOne) {
    World w(World::Options{});
    SceneObject* o = w.createObject("Holder");
    std::vector<Piece*> pieces;
    for (int i = 0; i < 5; ++i) {
        pieces.push_back(o->addComponent<Piece>());
        pieces.back()->value = i;
    }
    Ref<Piece> third = pieces[2];
    // Removing values 0 and 2 from 0 to 4 tests a gap at the front and one in the middle; 1, 3 and
    // 4 must close up in order.
    w.destroy(pieces[0]);
    w.destroy(pieces[2]);
    w.frame(0);
    EXPECT_FALSE(third);
    std::vector<int> values;
    // The cast is valid because only Piece components were added to this object.
    for (const auto& c : o->components()) values.push_back(static_cast<Piece&>(*c).value);
    EXPECT_EQ(values, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(o->getComponent<Piece>()->value, 1);
    SceneObject* copy = w.instantiate(*o);
    ASSERT_EQ(copy->components().size(), 3u);
    EXPECT_EQ(static_cast<Piece&>(*copy->components()[2]).value, 4);
}

// The pool steps aside in sanitizer builds so that a use after a destroy is still reported.
TEST(ObjectStorageDeathTest, ASanitizerBuildStillReportsAUseOfADestroyedObject) {
    if (pool::enabled()) GTEST_SKIP() << "only an AddressSanitizer build checks this";
    // The statement runs in a child process, so the World is built inside it and the crash spares
    // the test run. The volatile keeps the stale read from being optimised away.
    EXPECT_DEATH(
        {
            World w(World::Options{});
            SceneObject* gone = w.createObject("Gone");
            Piece* piece = gone->addComponent<Piece>();
            w.destroy(gone);
            w.frame(0);
            volatile int value = piece->value;
            (void)value;
        },
        "heap-use-after-free");
}

// A delayed destroy of an object that dies earlier with its parent is dropped with it, so it
// cannot later reach whatever new object took over its slot.
TEST(ObjectStorageTest, ADelayedDestroyDiesWithItsTargetAndSparesTheSlotsNextOwner) {
    World w(World::Options{});
    SceneObject* parent = w.createObject("Parent");
    SceneObject* child = w.createObject("Child", parent);
    w.destroy(w.createObject("Elsewhere"), 1.0);  // another delayed destroy stays listed
    // Due at 0.5 s, but the parent's destroy takes the child along in the 0.1 s frame below,
    // leaving this entry without a target.
    w.destroy(child, 0.5);
    w.destroy(parent);
    w.frame(0.1);
    // In pool builds these two take over the parent's and the child's slots.
    Ref<SceneObject> first = w.createObject("First");
    Ref<SceneObject> second = w.createObject("Second");
    // Ten steps of 0.2 s make 2 s, past both delays. Elsewhere goes at its time, so only First and
    // Second remain as roots.
    for (int i = 0; i < 10; ++i) w.frame(0.2);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    ASSERT_EQ(w.roots().size(), 2u);
    EXPECT_EQ(w.roots()[1]->name(), "Second");
}

TEST(ObjectStorageTest, CopiesShareANameAndTagUntilOneIsChanged) {
    World w(World::Options{});
    SceneObject* wall = w.createObject("Wall");
    w.createObject("Brick", wall)->setTag("Solid");
    wall->setActive(false);
    SceneObject* a = w.instantiate(*wall);
    SceneObject* b = w.instantiate(*wall);
    EXPECT_EQ(a->name(), "Wall(Clone)");
    EXPECT_EQ(b->name(), "Wall(Clone)");
    EXPECT_EQ(a->child(0)->name(), "Brick");

    EXPECT_EQ(a->child(0)->tag(), "Solid");
    // From here one copy is changed at the root and in its child; the other copy and the template
    // must keep their own text.
    a->setName("Left");
    a->child(0)->setName("Stone");
    a->child(0)->setTag("Loose");
    EXPECT_EQ(b->child(0)->tag(), "Solid");
    EXPECT_EQ(wall->child(0)->tag(), "Solid");
    EXPECT_EQ(wall->tag(), "");
    EXPECT_EQ(b->name(), "Wall(Clone)");
    EXPECT_EQ(b->child(0)->name(), "Brick");
    EXPECT_EQ(wall->name(), "Wall");
    EXPECT_EQ(wall->child(0)->name(), "Brick");

    // Renaming the template names its later copies after the new name, not its earlier ones.
    wall->setName("Gate");
    EXPECT_EQ(w.instantiate(*wall)->name(), "Gate(Clone)");
    EXPECT_EQ(b->name(), "Wall(Clone)");
    // The name comes from the copy being copied, not from the template, which is called "Gate" by
    // now.
    EXPECT_EQ(w.instantiate(*b)->name(), "Wall(Clone)(Clone)");
    b->setName("");
    EXPECT_EQ(w.instantiate(*b)->name(), "(Clone)");
}

// Counts what is live: attached components, updates run, destroys seen.
struct Tally {
    // Holds addresses rather than a count, so the test can tell which component is left and not
    // just how many.
    std::set<const Component*> attached;
    int updates = 0;
    int destroyed = 0;
};
Tally gTally;

// Reports its life to gTally and starts one endless routine, so live routines can be matched
// against started components.
class Member : public Component {
  public:
    void onAttached() override { gTally.attached.insert(this); }
    void onDetached() override { gTally.attached.erase(this); }
    void start() override { startRoutine("pulse", pulse()); }
    void update() override { ++gTally.updates; }
    void onDestroy() override { ++gTally.destroyed; }
    Routine pulse() {
        // Never returns by itself, so the routine ends only if destroying its owner ends it.
        for (;;) co_await nextFrame();
    }
};

TEST(ObjectStorageTest, DestroyingALargeTreeInOneCallLeavesNothingBehind) {
    gTally = {};
    World w(World::Options{});
    SceneObject* keep = w.createObject("Keep");
    keep->addComponent<Member>();
    SceneObject* board = w.createObject("Board");
    // Refs rather than raw pointers, because they can still be asked about their targets after the
    // destroy.
    std::vector<Ref<SceneObject>> objects{board};
    std::vector<Ref<Member>> members;
    for (int cell = 0; cell < 450; ++cell) {
        SceneObject* c = w.createObject("Cell", board);
        objects.push_back(c);
        members.push_back(c->addComponent<Member>());
        for (int side = 0; side < 4; ++side) {
            SceneObject* s = w.createObject("Side", c);
            objects.push_back(s);
            members.push_back(s->addComponent<Member>());
        }
    }
    // 450 cells of 1 + 4 objects make 2250, and Board is one more. The component counts below
    // reach 2251 differently: Board has no Member, but Keep has one.
    ASSERT_EQ(objects.size(), 2251u);
    // Runs every start(), which is what launches the routines counted next.
    w.frame(0);
    ASSERT_EQ(w.liveRoutineCount(), 2251u);
    ASSERT_EQ(gTally.attached.size(), 2251u);

    w.destroy(board);
    w.frame(0);
    // One fewer than the attached components, since Keep's Member survives.
    EXPECT_EQ(gTally.destroyed, 2250);
    ASSERT_EQ(w.roots().size(), 1u);
    EXPECT_EQ(w.roots()[0].get(), keep);
    EXPECT_EQ(w.liveRoutineCount(), 1u) << "only the survivor's routine runs on";
    EXPECT_EQ(gTally.attached, std::set<const Component*>{keep->components()[0].get()});
    size_t alive = 0;
    for (const auto& r : objects) alive += r ? 1 : 0;
    for (const auto& r : members) alive += r ? 1 : 0;
    EXPECT_EQ(alive, 0u);
    // Earlier frames have already counted updates; after the reset one frame must add exactly the
    // survivor's.
    gTally.updates = 0;
    w.frame(0);
    EXPECT_EQ(gTally.updates, 1);
}

// A tree with nothing to call back is taken apart in one walk that hands the blocks back so
// the next tree of the same shape takes them in the order the first was made in.
TEST(ObjectStorageTest, ATreeOfPlainObjectsGoesWithoutTraceAndItsBlocksAreTakenInOrder) {
    World w(World::Options{});
    auto build = [&] {
        std::vector<const void*> blocks;
        SceneObject* board = w.createObject("Board");
        board->reserveChildren(30);  // no list grows and frees a block midway
        blocks.push_back(board);
        for (int cell = 0; cell < 30; ++cell) {
            SceneObject* c = w.createObject("Cell", board);
            c->reserveChildren(4);
            blocks.push_back(c);
            blocks.push_back(c->addComponent<Piece>());
            for (int side = 0; side < 4; ++side) {
                SceneObject* s = w.createObject("Side", c);
                blocks.push_back(s);
                blocks.push_back(s->addComponent<Piece>());
            }
        }
        return std::make_pair(board, blocks);
    };
    auto [board, first] = build();
    std::vector<Ref<SceneObject>> objects;
    std::vector<Ref<Piece>> pieces;
    for (const auto& c : board->children()) {
        objects.push_back(c.get());
        pieces.push_back(c->getComponent<Piece>());
        for (const auto& side : c->children()) pieces.push_back(side->getComponent<Piece>());
    }
    w.frame(0);
    w.destroy(board);
    w.frame(0);
    EXPECT_TRUE(w.roots().empty());
    for (const auto& r : objects) EXPECT_FALSE(r);
    for (const auto& r : pieces) EXPECT_FALSE(r);
    const auto second = build().second;
    if (pool::enabled()) {
        EXPECT_EQ(second, first);
    }
}

// One component with something to do, anywhere in the tree, and the whole tree goes the long
// way: every hook still runs, whichever class declares it and however privately.
class Hooked : public Component {
  public:
    int* calls = nullptr;

  private:
    void onDisable() override { ++calls[0]; }
    void onDestroy() override { ++calls[1]; }
    void onDetached() override { ++calls[2]; }
};
class HookedLeaf final : public Hooked {};
class Waiting : public Component {
  public:
    void start() override { startRoutine("wait", forever()); }
    Routine forever() {
        for (;;) co_await nextFrame();
    }
};

TEST(ObjectStorageTest, AnyHookOrRoutineInATreeIsHonouredAsItGoes) {
    struct Case {
        bool hooked, waiting;
        bool moved = false;  // the hooked side was made elsewhere and moved in
    };
    for (const Case k : {Case{true, false}, Case{false, true}, Case{true, true},
                         Case{true, false, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "hooked " << k.hooked << " waiting " << k.waiting
                                        << " moved " << k.moved);
        World w(World::Options{});
        int calls[3] = {0, 0, 0};
        SceneObject* board = w.createObject("Board");
        for (int cell = 0; cell < 3; ++cell) {
            SceneObject* c = w.createObject("Cell", board);
            if (cell == 0 && k.waiting)
                c->addComponent<Waiting>();
            else
                c->addComponent<Piece>();
            if (cell == 2 && k.moved) {
                // Deep under a root of its own first, so the flag was set above it there.
                SceneObject* elsewhere = w.createObject("Elsewhere");
                SceneObject* s = w.createObject("Side", w.createObject("Holder", elsewhere));
                s->addComponent<HookedLeaf>()->calls = calls;
                s->setParent(c, false);
                w.destroy(elsewhere);
                continue;
            }
            SceneObject* s = w.createObject("Side", c);
            if (cell == 2 && k.hooked)
                s->addComponent<HookedLeaf>()->calls = calls;
            else
                s->addComponent<Piece>();
        }
        w.frame(0);
        ASSERT_EQ(w.liveRoutineCount(), k.waiting ? 1u : 0u);
        w.destroy(board);
        w.frame(0);
        const int expected = k.hooked ? 1 : 0;
        EXPECT_EQ(calls[0], expected);
        EXPECT_EQ(calls[1], expected);
        EXPECT_EQ(calls[2], expected);
        EXPECT_EQ(w.liveRoutineCount(), 0u);
        EXPECT_TRUE(w.roots().empty());
    }
}

}  // namespace
