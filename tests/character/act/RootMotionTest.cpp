#include <gtest/gtest.h>

#include <cmath>

#include "character/act/ActMotion.h"
#include "character/act/ActPlayer.h"
#include "tests/character/support/CharacterRig.h"

namespace {

constexpr float FRAME_MS = 1.0f / 0.06f;

// "step" moves the body's root node 0 -> 6 along x over its six frames;
// "stand" holds it at 0; "doorIn00" is played where its animation puts her,
// 10 along x.
struct RootFixture : ::testing::Test {
    RootFixture() {
        rig.AddSet("veskoStep", 6.0f, {{"veskoRoot", AA_TRANSLATION_X, 0.0f, 1.0f}});
        rig.AddSet("veskoStand01", 60.0f, {{"veskoRoot", AA_TRANSLATION_X, 0.0f, 0.0f}});
        rig.AddSet("veskoDoorIn00", 60.0f, {{"veskoRoot", AA_TRANSLATION_X, 10.0f, 0.0f}});
        rig.Build();
        player.AddAction(new CActMotion("step", rig.body, 0, "veskoStep", CharacterRig::SCOPE));
        player.AddAction(new CActMotion("stand", rig.body, 0, "veskoStand01", CharacterRig::SCOPE));
        player.AddAction(new CActMotion("doorIn00", rig.body, 1, "veskoDoorIn00", CharacterRig::SCOPE));
        // Building a motion shows its first frame; she starts from her rest pose.
        rig.Scoped("veskoRoot")->SetTranslation(0.0f, 0.0f, 0.0f);
    }
    float RootX() { return rig.BodyRoot()->GetChannelValue(CTransform::TC_TRANSLATION_X); }
    float NodeX() { return rig.Scoped("veskoRoot")->GetChannelValue(CTransform::TC_TRANSLATION_X); }

    CharacterRig rig;
    CActPlayer player{"vesko"};
};

TEST_F(RootFixture, NextMotionStartsWhereTheLastLeftTheBody) {
    rig.BodyRoot()->SetTranslation(2.0f, 0.0f, 1.0f);
    player.Request(CActRequest("step"));
    player.Request(CActRequest("stand"));
    for (int i = 0; i < 5; ++i)
        player.Update(FRAME_MS);
    ASSERT_EQ(player.GetState(), CActPlayer::STATE_IDLE);
    EXPECT_FLOAT_EQ(NodeX(), 5.0f);
    EXPECT_FLOAT_EQ(RootX(), 2.0f);
    player.Update(FRAME_MS);
    EXPECT_EQ(player.GetCurrentActionName(), "stand");
    // The body stays at 2 + 5: the stand's pose is moved there.
    EXPECT_FLOAT_EQ(NodeX(), 0.0f);
    EXPECT_FLOAT_EQ(RootX(), 7.0f);
    EXPECT_FLOAT_EQ(rig.BodyRoot()->GetChannelValue(CTransform::TC_TRANSLATION_Z), 1.0f);
}

// A placement on the floor: a turn about y, then a move. Row vectors, so
// (x, z) turned by a goes to (x cos a + z sin a, -x sin a + z cos a).
struct Place {
    float x, z, yaw;
};

Place Turned(float x, float z, float a) {
    return {x * std::cos(a) + z * std::sin(a), -x * std::sin(a) + z * std::cos(a), 0.0f};
}

// p first, then q.
Place Then(const Place& p, const Place& q) {
    Place turned = Turned(p.x, p.z, q.yaw);
    return {turned.x + q.x, turned.z + q.z, p.yaw + q.yaw};
}

Place Inverse(const Place& p) {
    Place back = Turned(-p.x, -p.z, -p.yaw);
    return {back.x, back.z, -p.yaw};
}

// Motions whose root node turns as well as moves, so that the order in
// which a start placement is put together shows.
struct TurnFixture : RootFixture {
    TurnFixture() {
        // Over its six frames the root node goes from (0, 0) to (5, 2.5) at
        // frame 5 and turns from 0 to 0.5.
        rig.AddSet("veskoTurnStep", 6.0f,
                   {{"veskoRoot", AA_TRANSLATION_X, 0.0f, 1.0f},
                    {"veskoRoot", AA_TRANSLATION_Z, 0.0f, 0.5f},
                    {"veskoRoot", AA_ROTATION_Y, 0.0f, 0.1f}});
        // Recorded with the root node at (1, -2), turned by 0.3.
        rig.AddSet("veskoTurnStand", 60.0f,
                   {{"veskoRoot", AA_TRANSLATION_X, 1.0f, 0.0f},
                    {"veskoRoot", AA_TRANSLATION_Z, -2.0f, 0.0f},
                    {"veskoRoot", AA_ROTATION_Y, 0.3f, 0.0f}});
        // Played with the root node 10 along x and turned by 0.8.
        rig.AddSet("veskoSpin", 60.0f,
                   {{"veskoRoot", AA_TRANSLATION_X, 10.0f, 0.0f}, {"veskoRoot", AA_ROTATION_Y, 0.8f, 0.0f}});
        player.AddAction(new CActMotion("turnStep", rig.body, 0, "veskoTurnStep", CharacterRig::SCOPE));
        player.AddAction(new CActMotion("turnStand", rig.body, 0, "veskoTurnStand", CharacterRig::SCOPE));
        player.AddAction(new CActMotion("spin", rig.body, 0, "veskoSpin", CharacterRig::SCOPE));
        rig.Scoped("veskoRoot")->SetTranslation(0.0f, 0.0f, 0.0f);
        rig.Scoped("veskoRoot")->SetRotation(0.0f, 0.0f, 0.0f);
        rig.BodyRoot()->SetTranslation(2.0f, 0.7f, 1.0f);
        rig.BodyRoot()->SetRotation(0.0f, 0.4f, 0.0f);
    }
    float Root(int slot) { return rig.BodyRoot()->GetChannelValue(slot); }
    // Plays "turnStep" to its end; the next request is taken on the update after.
    void StepToTheEnd() {
        for (int i = 0; i < 5; ++i)
            player.Update(FRAME_MS);
        ASSERT_EQ(player.GetState(), CActPlayer::STATE_IDLE);
    }
};

TEST_F(TurnFixture, NextMotionStartsWhereTheLastLeftTheTurnedBody) {
    player.Request(CActRequest("turnStep"));
    player.Request(CActRequest("turnStand"));
    StepToTheEnd();
    player.Update(FRAME_MS);
    ASSERT_EQ(player.GetCurrentActionName(), "turnStand");
    // inverse(the stand's recorded node), then the node as the step left it,
    // then her root as it stood.
    const Place recorded{1.0f, -2.0f, 0.3f}, left{5.0f, 2.5f, 0.5f}, root{2.0f, 1.0f, 0.4f};
    const Place want = Then(Then(Inverse(recorded), left), root);
    EXPECT_NEAR(Root(CTransform::TC_TRANSLATION_X), want.x, 1e-4f);
    EXPECT_NEAR(Root(CTransform::TC_TRANSLATION_Z), want.z, 1e-4f);
    EXPECT_NEAR(Root(CTransform::TC_ROTATION_Y), want.yaw, 1e-5f);
    EXPECT_FLOAT_EQ(Root(CTransform::TC_TRANSLATION_Y), 0.7f);
    // So her node stands in the room where the step left it.
    const Place node = Then(recorded, want), before = Then(left, root);
    EXPECT_NEAR(node.x, before.x, 1e-4f);
    EXPECT_NEAR(node.z, before.z, 1e-4f);
}

TEST_F(TurnFixture, ContinueStartsWhereHerRootStands) {
    player.Request(CActRequest("turnStep"));
    CActRequest resume("turnStand");
    resume.words = {"1", "continue"};
    player.Request(resume);
    StepToTheEnd();
    player.Update(FRAME_MS);
    ASSERT_EQ(player.GetCurrentActionName(), "turnStand");
    EXPECT_FLOAT_EQ(Root(CTransform::TC_TRANSLATION_X), 2.0f);
    EXPECT_FLOAT_EQ(Root(CTransform::TC_TRANSLATION_Y), 0.7f);
    EXPECT_FLOAT_EQ(Root(CTransform::TC_TRANSLATION_Z), 1.0f);
    EXPECT_FLOAT_EQ(Root(CTransform::TC_ROTATION_Y), 0.4f);
}

// In a cross-fade the root node's own move and turn are carried onto her
// root: each motion gives its start placement, then its node's sample moved
// in that placement's frame and turned, and the two are mixed by weight.
TEST_F(TurnFixture, CrossFadeTurnsTheNodesSampleWithTheStartPlacement) {
    rig.BodyRoot()->SetTranslation(3.0f, 0.0f, 4.0f);
    rig.BodyRoot()->SetRotation(0.0f, 0.5f, 0.0f);
    player.Request(CActRequest("stand", "last"));
    player.Request(CActRequest("blend", 0.0f, 5.0f));
    CActRequest spin("spin");
    spin.words = {"1", "continue"};
    player.Request(spin);
    player.Update(FRAME_MS);
    ASSERT_EQ(player.GetState(), CActPlayer::STATE_CROSS_FADING);
    const Place start{3.0f, 4.0f, 0.5f};
    const Place spun = Then({10.0f, 0.0f, 0.8f}, start);
    for (int t = 1; t <= 3; ++t) {
        player.Update(FRAME_MS);
        const float w = t / 5.0f;
        EXPECT_NEAR(Root(CTransform::TC_TRANSLATION_X), (1 - w) * start.x + w * spun.x, 1e-4f) << t;
        EXPECT_NEAR(Root(CTransform::TC_TRANSLATION_Z), (1 - w) * start.z + w * spun.z, 1e-4f) << t;
        EXPECT_NEAR(Root(CTransform::TC_ROTATION_Y), (1 - w) * start.yaw + w * spun.yaw, 1e-5f) << t;
    }
}

TEST_F(RootFixture, CrossFadeBlendsTheRootPlacementsOnce) {
    player.Request(CActRequest("stand", "last"));
    player.Request(CActRequest("blend", 0.0f, 5.0f));
    player.Request(CActRequest("doorIn00"));
    player.Update(FRAME_MS);
    ASSERT_EQ(player.GetState(), CActPlayer::STATE_CROSS_FADING);
    // Weights 1/5 .. 3/5 of the way to 10, all of it on the body's root and
    // none left on its root node.
    for (int t = 1; t <= 3; ++t) {
        player.Update(FRAME_MS);
        EXPECT_NEAR(RootX(), 10.0f * t / 5.0f, 1e-4f) << t;
        EXPECT_FLOAT_EQ(NodeX(), 0.0f) << t;
    }
    player.Update(FRAME_MS);
    // The fixed-origin motion then plays at its own place.
    EXPECT_EQ(player.GetCurrentActionName(), "doorIn00");
    EXPECT_FLOAT_EQ(RootX(), 0.0f);
    EXPECT_FLOAT_EQ(NodeX(), 10.0f);
}

} // namespace
