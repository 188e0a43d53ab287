// Transforms: world positions through parents and re-parenting that keeps the world pose.
#include <gtest/gtest.h>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

// Checks how position, rotation and scale combine through a parent, what re-parenting preserves,
// and whether Euler angles survive conversion to a matrix and back. Expected poses are worked out
// by hand and compared per component within 1e-4, since the rotations go through floating-point
// trigonometry.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, WorldPositionGoesThroughParentsRotationAndScale) {
    SceneRunner runner;
    World& w = runner.world();
    SceneObject* p = w.createObject("P");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localEulerAngles = {0, 0, 90};
    p->transform().localScale = {2, 2, 1};
    SceneObject* c = w.createObject("C", p);
    c->transform().localPosition = {1, 0, 0};
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees to (0, 2, 0) and shifts to (10, 2, 0).
    expectNear(c->transform().position(), {10, 2, 0});
    expectNear(c->transform().lossyScale(), {2, 2, 1});
    EXPECT_NEAR(c->transform().eulerAngles().z, 90, 1e-3);

    // The setter must undo the parent in reverse order: (0, 4, 0) from the parent, turned back to
    // (4, 0, 0), halved to (2, 0, 0).
    c->transform().setPosition({10, 4, 0});
    expectNear(c->transform().localPosition, {2, 0, 0});
    expectNear(p->transform().inverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    SceneRunner runner;
    World& w = runner.world();
    SceneObject* a = w.createObject("A");
    a->transform().localPosition = {5, 5, 0};
    a->transform().localEulerAngles = {0, 0, 30};
    SceneObject* b = w.createObject("B");
    b->transform().localPosition = {1, 2, 0};
    b->transform().localEulerAngles = {0, 0, 45};

    // With true the local values are recomputed: 45 degrees in the world under a parent at 30
    // leaves 15 locally.
    b->setParent(a, true);
    expectNear(b->transform().position(), {1, 2, 0});
    EXPECT_NEAR(b->transform().eulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(b->transform().localEulerAngles.z, 15, 1e-3);

    SceneObject* d = w.createObject("D");
    d->transform().localPosition = {1, 0, 0};
    d->setParent(a, false);
    expectNear(d->transform().localPosition, {1, 0, 0});
    EXPECT_EQ(a->childCount(), 2u);
    EXPECT_EQ(a->child(1), d);

    // An object cannot become its own descendant's child.
    a->setParent(d);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTest, EulerAnglesRoundTripThroughTheRotationMatrix) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 90, 0}, {30, 60, 90}, {10, 200, 300}, {0, 0, 359}};
    for (Vec3 e : cases) {
        const Vec3 back = Mat3::rotation(e).toEuler();
        // Different angle triples can describe one rotation, so the matrices are compared rather
        // than the angles.
        const Mat3 a = Mat3::rotation(e), b = Mat3::rotation(back);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.m[i][j], b.m[i][j], 1e-4);
    }
}

}  // namespace
