// Rotations and colours.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec3;

// Each axis is checked on its own, so a failure shows which one is off. The default eps leaves
// room for the rounding of float trigonometry.
void ExpectNear(Vec3 want, Vec3 got, float eps = 1e-3f) {
    EXPECT_NEAR(want.x, got.x, eps);
    EXPECT_NEAR(want.y, got.y, eps);
    EXPECT_NEAR(want.z, got.z, eps);
}

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, EulerAnglesGiveBackTheSameRotation) {
    const Quat q = Quat::Euler(GetParam());
    const Vec3 e = q.EulerAngles();
    // An x given as -80 has to read back without a sign, for instance as 280.
    EXPECT_GE(e.x, 0);
    EXPECT_LT(e.y, 360);
    // Compare rotations, not angles: several angle triples name the same rotation.
    const Quat back = Quat::Euler(e);
    // Two axes pin a rotation down; forward alone would miss a roll about itself.
    ExpectNear(q * Vec3::Forward(), back * Vec3::Forward());
    ExpectNear(q * Vec3::Up(), back * Vec3::Up());
}

// At x = 90 and x = -90 forward lies along the y axis, so the y and z turns share one axis and the
// angles are not unique.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 270, 0}, Vec3{-80, 0, 0},
                                           Vec3{10, 20, 30}, Vec3{90, 45, 0}, Vec3{-90, 10, 0},
                                           Vec3{170, 200, -30}));

TEST(Rotation, EulerAppliesZThenXThenYAndReadsBackInRange) {
    ExpectNear({0, 90, 0}, Quat::Euler(0, 90, 0).EulerAngles());
    ExpectNear({350, 0, 0}, Quat::Euler(-10, 0, 0).EulerAngles());
    // 90 about y turns forward into +x.
    ExpectNear(Vec3::Right(), Quat::Euler(0, 90, 0) * Vec3::Forward());
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUpright) {
    const Vec3 dir = Vec3{1, -1, 2}.Normalized();
    const Quat q = Quat::LookRotation(dir);
    ExpectNear(dir, q * Vec3::Forward());
    // A level right axis has no y part.
    EXPECT_NEAR((q * Vec3::Right()).y, 0, 1e-4f) << "no roll";
    // Looking straight up or at nothing still gives a valid rotation.
    ExpectNear(Vec3::Up(), Quat::LookRotation(Vec3::Up()) * Vec3::Forward());
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Rotation, SlerpTakesTheShortArcAndClamps) {
    const Quat a = Quat::Euler(0, 10, 0);
    const Quat b = Quat::Euler(0, 350, 0);
    // From 10 to 350 the short arc is 20 degrees through 0, so halfway is 0; the long arc would
    // give 180.
    ExpectNear({0, 0, 0}, Slerp(a, b, 0.5f).EulerAngles(), 1e-2f);
    // A t of 2 counts as 1 and ends at b; unclamped it would run on to 330.
    ExpectNear(b * Vec3::Forward(), Slerp(a, b, 2.0f) * Vec3::Forward());
}

TEST(ColorHex, ParsesBothLengthsAndFallsBackToWhite) {
    EXPECT_EQ(Color::FromHex("#ff0000"), (Color{1, 0, 0, 1}));
    // The fourth pair is alpha: 0x80 is 128 of 255. The leading # is optional.
    EXPECT_EQ(Color::FromHex("00ff0080").a, 128.0f / 255.0f);
    for (const char* bad : {"#12345", "#gg0000", "", "#ff00ff00ff"})
        EXPECT_EQ(Color::FromHex(bad), Color::White()) << bad;
    EXPECT_EQ(Color::FromHex(nullptr), Color::White());
}

}  // namespace
