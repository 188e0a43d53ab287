// Copies of running components: instantiate copies what the scene set and starts the run
// state afresh, and child references find the copy's own parts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/ref.h"
#include "engine/core/unshared.h"
#include "engine/particles/particles.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Separates what a copy inherits from what it must begin anew, first on a plain struct, then on a
// live scene object, and finally for references stored as paths. Unshared fields come out empty
// when their holder is copy-constructed, but plain assignment between them carries the value over.
// The scene test sets design values, starts every component, copies the object in that state and
// inspects both sides. The last test turns objects into paths relative to an owner and resolves
// them back.
TEST(Unshared, ACopyStartsFromTheEmptyValueAndAssignmentCopies) {
    struct Holder {
        int design = 0;
        Unshared<int> count;
        Unshared<std::vector<int>> seen;
        Unshared<const Holder*> self;
    };
    Holder a;
    a.design = 4;
    a.count = 3;
    ++a.count;
    a.count += 2;
    a.seen.push_back(7);
    // A pointer to its own holder would, if copied, leave the copy pointing at the original.
    a.self = &a;
    const Holder b = a;
    EXPECT_EQ(b.design, 4);
    EXPECT_EQ(b.count, 0);
    EXPECT_TRUE(b.seen.empty());
    EXPECT_EQ(b.self, nullptr);
    Holder c;
    c.count = a.count;
    c.seen = a.seen;
    // 3, plus 1 from the increment, plus 2.
    EXPECT_EQ(c.count, 6);
    EXPECT_EQ(c.seen, std::vector<int>{7});
    EXPECT_EQ(a.self->design, 4);
}

TEST(CopyState, ACopyOfARunningObjectHasItsDesignButNoneOfItsRun) {
    SceneRunner runner;
    // Installed before the load, so the sound system is in the world when the scene's components
    // start.
    RecordingAudioBackend* sounds = AudioSystem::installRecorder(runner.world());
    SceneRegistry::add("CopyState", [](World& w) {
        SceneObject* canvas = createCanvas(w, "Canvas");
        SceneObject* o = createUiObject(w, "Thing", canvas);
        o->rect()->sizeDelta = {300, 200};
        o->rect()->setAnchoredPosition({40, 30});
        o->addComponent<ImageWidget>();
        auto* b = o->addComponent<Button>();
        b->pressedTint = Color::black();
        b->answersBackKey = true;
        auto* src = o->addComponent<AudioSource>();
        src->clip = SoundBank::global().clip("tune");
        src->loop = true;
        src->volume = 0.5f;
        auto* anim = o->addComponent<AnimationPlayer>(
            std::vector<AnimationClip>{AnimationClip("Spin", 2).looping()});
        anim->speed = 2;
        auto* fx = o->addComponent<ParticleEmitter>();
        fx->rate = 50;
        // Without this the copy would begin emitting as soon as it is enabled, and the checks for
        // no particles below could not tell a fresh start from copied state.
        fx->playOnEnable = false;
    });
    ASSERT_TRUE(runner.load("CopyState"));
    runner.frame();
    SceneObject* o = runner.find("Canvas/Thing");
    o->getComponent<AudioSource>()->play();
    o->getComponent<AnimationPlayer>()->play("Spin");
    o->getComponent<ParticleEmitter>()->play();
    // The press is held while the copy is made and is released only near the end, so the original
    // is truly pressed at the moment of copying.
    runner.press(*runner.centreOf("Canvas/Thing"));
    runner.frames(5);
    ASSERT_TRUE(o->getComponent<Button>()->pressed());
    // These two conditions guard the later checks: a copy without press or particles proves
    // nothing unless the original had them.
    ASSERT_GT(o->getComponent<ParticleEmitter>()->particleCount(), 0u);

    const Ref<Button> original = o->getComponent<Button>();  // the original's life token exists
    // Passing the original's parent puts the copy under the same canvas, so both share one layout.
    SceneObject* copy = runner.world().instantiate(*o, o->parent());
    runner.frame();
    auto* b = copy->getComponent<Button>();
    EXPECT_EQ(b->pressedTint, Color::black());
    EXPECT_TRUE(b->answersBackKey);
    EXPECT_FALSE(b->pressed()) << "the original's press is not the copy's";
    auto* src = copy->getComponent<AudioSource>();
    EXPECT_TRUE(src->loop);
    EXPECT_EQ(src->volume, 0.5f);
    EXPECT_FALSE(src->isPlaying());
    src->stop();  // has no voice: must not stop the original's
    // Voice 0 is the original's, the first one started.
    EXPECT_TRUE(sounds->voices().at(0).playing);
    auto* anim = copy->getComponent<AnimationPlayer>();
    EXPECT_EQ(anim->speed, 2);
    EXPECT_TRUE(anim->hasClip("Spin"));
    EXPECT_FALSE(anim->isPlaying());
    auto* fx = copy->getComponent<ParticleEmitter>();
    EXPECT_EQ(fx->rate, 50);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_FALSE(fx->isEmitting());
    EXPECT_EQ(copy->rect()->sizeDelta, (Vec2{300, 200}));
    EXPECT_EQ(copy->rect()->anchoredPosition(), (Vec2{40, 30}));
    // The copy lies exactly over the original, and takes presses of its own.
    runner.release(*runner.centreOf("Canvas/Thing"));
    // Both rectangles cover this point, and the press goes to the copy, which was added later.
    EXPECT_EQ(runner.ui().pressTargetAt(runner.world(), *runner.centreOf("Canvas/Thing")), copy);

    // Each has a life of its own: a handle to the original empties when it goes.
    const Ref<Button> copied = b;
    runner.world().destroy(o);
    runner.frame();
    // Read after a frame has run since the destroy call. From here on the raw pointer o must not
    // be used, while the handle can still be asked.
    EXPECT_EQ(original, nullptr);
    EXPECT_EQ(copied.get(), b);
}

TEST(ChildRef, NamesATargetByItsPathFromTheOwnerAndStaysEmptyOtherwise) {
    SceneRunner runner;
    World& w = runner.world();
    SceneObject* owner = w.createObject("Owner");
    SceneObject* row = w.createObject("Row", owner);
    w.createObject("Cell", row);
    // A second child with the same name, so the name alone cannot identify it.
    SceneObject* second = w.createObject("Cell", row);
    SceneObject* outside = w.createObject("Outside");

    ChildRef<> ref = ChildRef<>::to(*owner, second);
    // The index in brackets counts from zero among siblings of that name, so [1] is the second
    // Cell.
    EXPECT_EQ(ref.path(), "Row/Cell[1]");
    EXPECT_EQ(ref.resolve(*owner), second);
    // The owner may refer to itself, and this must stay distinct from an unset reference, which
    // resolves to null.
    EXPECT_EQ(ChildRef<>::to(*owner, owner).resolve(*owner), owner);
    ChildRef<> none;
    EXPECT_EQ(none.resolve(*owner), nullptr) << "an unset reference is not the owner";
    // A target outside the owner's subtree has no relative path; the reference is left empty and a
    // log line names both objects.
    ChildRef<> away = ChildRef<>::to(*owner, outside);
    EXPECT_TRUE(away.empty());
    EXPECT_EQ(away.resolve(*owner), nullptr);
    EXPECT_TRUE(runner.logged("\"Outside\" is not under \"Owner\""));
}

}  // namespace
