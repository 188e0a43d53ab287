// Particle emitters: emission over cycles, stop letting particles run out, children, own generator.
#include <gtest/gtest.h>

#include "engine/particles/particles.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/testing/scene_runner.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Runs emitters in an empty scene and checks particle counts, motion, colour, random draws and the
// triangles drawn. Each test configures an emitter made by the fixture, or one placed on a canvas,
// and calls play() before time advances. Time moves either by runner frames of 0.05 s, which suit
// counts over whole cycles, or by direct simulate() calls where finer steps matter.
class ParticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneRegistry::add("ParticlesEmpty", [](World&) {});
        ASSERT_TRUE(runner.load("ParticlesEmpty"));
    }
    ParticleEmitter* emitter(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = runner.world().createObject(name, parent);
        return o->addComponent<ParticleEmitter>();
    }
    SceneRunner runner{SceneRunner::Options{.dt = 0.05}};
};

TEST_F(ParticlesTest, AOneShotBurstEmitsOnceAndItsParticlesRunOut) {
    ParticleEmitter* e = emitter("Pop");
    e->looping = false;
    e->rate = 0;
    // Each entry is a time within the cycle and a particle count. With the rate at zero, these
    // bursts are the sole source of particles, so the counts below are exact.
    e->bursts = {{0, 20}, {0.5f, 5}};
    e->lifetime = {0.8f, 0.8f};
    e->play();
    runner.frame();
    EXPECT_EQ(e->particleCount(), 20u);
    // About 0.55 s have now passed: the second burst has fired and the first, with a life of 0.8
    // s, is still there, giving 20 + 5.
    runner.seconds(0.5);
    EXPECT_EQ(e->particleCount(), 25u);
    EXPECT_TRUE(e->isEmitting());
    runner.seconds(0.55);  // the cycle is over and the first burst has died
    EXPECT_FALSE(e->isEmitting());
    EXPECT_EQ(e->particleCount(), 5u);
    // The second burst was born near 0.5 s and dies near 1.3 s, so by about 1.6 s nothing is left.
    // isAlive() turns false only now, later than isEmitting().
    runner.seconds(0.5);
    EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticlesTest, StopEndsEmissionOfTheEmitterAndItsChildrenWhileParticlesLiveOn) {
    ParticleEmitter* main = emitter("Confetti");
    ParticleEmitter* sparks = emitter("Sparks", &main->object());
    for (ParticleEmitter* e : {main, sparks}) {
        e->rate = 20;
        e->duration = 0.5f;
        // Longer than the two seconds simulated below, so no particle expires before the count and
        // the total is simply rate times time: 20 * 2 = 40.
        e->lifetime = {3, 3};
    }
    main->play();
    EXPECT_TRUE(sparks->isEmitting());
    runner.seconds(2);  // looping: four cycles at 20 a second
    EXPECT_NEAR(static_cast<double>(main->particleCount()), 40, 1);
    EXPECT_NEAR(static_cast<double>(sparks->particleCount()), 40, 1);

    main->stop();
    EXPECT_FALSE(sparks->isEmitting());
    // Taken after stop(), so the next frame shows both that nothing new is emitted and that
    // nothing is removed.
    const size_t alive = main->particleCount();
    runner.frame();
    EXPECT_EQ(main->particleCount(), alive) << "stopping kills nothing";
    // One frame more than the 3 s lifetime, so even a particle born in the last frame before the
    // stop has expired.
    runner.seconds(3.05);
    EXPECT_EQ(main->particleCount() + sparks->particleCount(), 0u);

    // Without children only the emitter itself starts.
    main->play(false);
    EXPECT_TRUE(main->isEmitting());
    EXPECT_FALSE(sparks->isEmitting());
}

TEST_F(ParticlesTest, ParticlesFlyUnderGravityAndChangeColourOverTheirLife) {
    ParticleEmitter* e = emitter("Star");
    e->object().transform().localPosition = {100, 200, 0};
    e->rate = 0;
    e->bursts = {{0, 1}};
    e->speed = {100, 100};
    e->direction = 0;
    e->spread = 0;
    e->gravity = {0, -100};
    e->lifetime = {2, 2};
    e->size = {10, 10};
    e->endSize = 0;
    e->startColors = {Color{1, 0.5f, 0, 1}};
    e->colorOverLife = {{0, Color::white()}, {1, Color::white().withAlpha(0)}};
    e->play();
    // One tiny step fires the burst at time zero. Stopping straight after keeps a later cycle from
    // adding a second particle, while the first flies on.
    e->simulate(0.001f);
    e->stop();
    ASSERT_EQ(e->particleCount(), 1u);
    // A thousand steps of 1 ms make one second, half of the particle's life. Small steps keep the
    // integration error well inside the tolerances below.
    for (int i = 0; i < 1000; ++i) e->simulate(0.001f);
    const Particle& p = e->particles()[0];
    // Direction 0 without spread points along +x, so x = 100 + 100 * 1. Gravity pulls y down by
    // 100 * 1 * 1 / 2 = 50.
    EXPECT_NEAR(p.position.x, 200, 0.2f);
    EXPECT_NEAR(p.position.y, 200 - 50, 0.2f);
    // Halfway through life the alpha has faded from 1 to 0.5. The green stays at 0.5 because the
    // start colour is multiplied by a gradient that is white throughout.
    EXPECT_NEAR(e->colorOf(p).a, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(e->colorOf(p).g, 0.5f);
    EXPECT_NEAR(e->sizeOf(p), 5, 0.05f);
}

TEST_F(ParticlesTest, EffectsDrawFromTheirOwnGeneratorAndReplayTheSame) {
    auto sharedDraws = [&](bool withEffect) {
        // Seeding on every run makes the shared draws comparable: a draw taken from this generator
        // by the effect would shift the five numbers read below.
        Random::seed(42);
        ParticleEmitter* e = emitter("Fx");
        if (withEffect) e->play();
        e->simulate(0.5f);
        std::vector<int> draws;
        for (int i = 0; i < 5; ++i) draws.push_back(Random::range(0, 1000));
        std::vector<float> xs;
        for (const Particle& p : e->particles()) xs.push_back(p.velocity.x);
        // The velocities are already copied out, so the emitter can go. Each run then builds a
        // fresh one under the same name.
        runner.world().destroy(&e->object());
        runner.frame();
        return std::make_pair(draws, xs);
    };
    const auto quiet = sharedDraws(false);
    const auto first = sharedDraws(true);
    const auto second = sharedDraws(true);
    EXPECT_EQ(quiet.first, first.first);
    // Without this check, two runs that emitted nothing would pass the comparison below as equal.
    EXPECT_FALSE(first.second.empty());
    EXPECT_EQ(first.second, second.second);
}

// Keeps the triangles of one frame.
class TriangleRecorder : public Renderer {
  public:
    std::vector<Vertex> vertices;
    size_t triangles = 0;
    Vec2 outputSize() const override { return {1280, 720}; }
    void beginFrame(Color) override {}
    void endFrame() override {}
    void drawTriangles(const Texture*, std::span<const Vertex> v,
                       std::span<const int> indices) override {
        // Vertices from successive calls are appended and the indices are only counted, so the
        // recorder can tell how much was drawn and in what colour, but not rebuild the triangles.
        vertices.insert(vertices.end(), v.begin(), v.end());
        triangles += indices.size() / 3;
    }
    void drawTextLine(std::string_view, std::string_view, int, Color,
                      const std::array<Vec2, 4>&) override {}
    TextMeasurer& textMeasurer() override { return measurer; }
    ApproximateTextMeasurer measurer;
};

TEST_F(ParticlesTest, OnACanvasParticlesAreDrawnAsShapesFadedByTheirGroup) {
    World& w = runner.world();
    SceneObject* canvas = createCanvas(w, "Canvas");
    SceneObject* overlay = createUiObject(w, "Overlay", canvas);
    overlay->addComponent<TransparencyGroup>()->alpha = 0.5f;
    SceneObject* fx = createUiObject(w, "Confetti", overlay);
    auto* e = fx->addComponent<ParticleEmitter>();
    e->rate = 0;
    e->bursts = {{0, 3}};
    e->shape = ParticleShape::Star;
    e->startColors = {Color{1, 0, 0, 0.8f}};
    e->play();
    runner.frame();
    ASSERT_EQ(e->particleCount(), 3u);

    TriangleRecorder r;
    // Draws straight into the recorder, so its totals cover this single pass.
    w.system<Display>()->drawWith(w, r);
    EXPECT_EQ(r.triangles, 3u * 10u);  // a star is a fan of ten triangles
    ASSERT_FALSE(r.vertices.empty());
    // The particle's alpha of 0.8 times the group's 0.5 gives 0.4; the group leaves the red
    // channel as it was.
    EXPECT_FLOAT_EQ(r.vertices[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(r.vertices[0].color.r, 1);
    // The emitter never takes a press.
    EXPECT_EQ(w.system<UiSystem>()->raycast(w, fx->rect()->worldCenter()), nullptr);
}

}  // namespace
