/*
 * Exercises the character action layer with GoogleTest. It covers a CActPlayer that queues named
 * actions, asks an overridable hook about each request, then starts, updates and ends its actions
 * frame by frame. It also covers the bone chain node's chain matrix and root blend, linked motions
 * that move a prop to a new parent, and the wait, colour fade, callback and number-word handling
 * of single actions. Small probes (ProbeAct, HookPlayer, ColourProbe, CallbackProbe) stand in for
 * actions and targets and log what the code under test calls on them, and the tests compare those
 * logs. Player tests advance time with player.Update(FRAME_MS), one frame per call, while action
 * tests pass a frame count to Update themselves.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "character/act/ActCallback.h"
#include "character/act/ActFadeColor.h"
#include "character/act/ActMotion.h"
#include "character/act/ActMotionLinked.h"
#include "character/act/ActMotionMove.h"
#include "character/act/ActPlayer.h"
#include "character/act/ActWait.h"
#include "engine/core/FrameStamp.h"
#include "tests/character/support/CharacterRig.h"

namespace {

// One frame in milliseconds at 60 frames a second, 1 / 0.06 ≈ 16.67. The action tests turn a step
// in milliseconds back into frames with ms * 0.06.
constexpr float FRAME_MS = 1.0f / 0.06f;

// Runs for a set number of updates and logs what the player calls.
struct ProbeAct : CAct {
    ProbeAct(const std::string& name, int updates, std::vector<std::string>* log)
        : CAct(name, nullptr, 0),
          updates(updates),
          log(log) {}
    const char* GetClassName() const override { return "ProbeAct"; }
    // Only the first word is logged. The countdown is rearmed here, so the same action can be
    // started again after it ended.
    bool Start(const std::vector<std::string>& words) override {
        log->push_back("start " + m_name + (words.empty() ? "" : " " + words[0]));
        left = updates;
        return true;
    }
    void End() override { log->push_back("end " + m_name); }
    bool Update(float, bool, float) override {
        log->push_back("update " + m_name);
        // Pre-decrement: with updates = 1 the first Update already returns false, so the player
        // sees the action finish on the frame it started.
        return --left > 0;
    }
    int GetLength() override { return updates; }
    // Elapsed updates: 0 right after Start and equal to updates once finished.
    int GetTime() override { return updates - left; }
    int updates;
    int left = 0;
    std::vector<std::string>* log;
};

// A hook that detours as told and records what it was asked.
struct HookPlayer : CActPlayer {
    // INSERT_ONCE and REPLACE_ONCE detour only the first request for "b", to "a" with the word
    // "walk" or "rewritten". INSERT_FOREVER answers every request with a detour, so only the
    // player's own cap stops it.
    enum Mode {
        INSERT_ONCE,
        REPLACE_ONCE,
        INSERT_FOREVER
    };
    HookPlayer(Mode mode) : CActPlayer("hooked"), mode(mode) {}
    // Each question is recorded as "previous>name", with nothing before '>' when the player passes
    // no previous action. Answering HOOK_START lets the request through unchanged.
    int OnRequest(CActRequest& out, const std::string& previous, const CActRequest& request) override {
        asked.push_back(previous + ">" + request.name);
        if (mode == INSERT_FOREVER) {
            out = CActRequest("a", "detour");
            return HOOK_INSERT;
        }
        if (request.name == "b" && !detoured) {
            detoured = true;
            out = CActRequest("a", mode == INSERT_ONCE ? "walk" : "rewritten");
            return mode == INSERT_ONCE ? HOOK_INSERT : HOOK_REPLACE;
        }
        return HOOK_START;
    }
    Mode mode;
    // Makes the once modes one-shot; setting it to true beforehand turns the hook into a pure
    // recorder.
    bool detoured = false;
    std::vector<std::string> asked;
};

// Trace: update 1 starts and finishes a. Update 2 starts b and updates it, and only then ends a.
// Update 3 finishes b. Update 4 has nothing queued, so b's end is held. Requesting a again then
// logs "start a", "update a" and "end b", hence nine entries.
TEST(ActPlayerHookTest, AnEndRunsOneUpdateLaterAfterTheNextStart) {
    std::vector<std::string> log;
    CActPlayer player("p");
    player.AddAction(new ProbeAct("a", 1, &log));
    player.AddAction(new ProbeAct("b", 2, &log));
    auto* namesake = new ProbeAct("a", 5, &log);
    // The refused action is deleted by the test itself.
    EXPECT_FALSE(player.AddAction(namesake)) << "names are unique";
    delete namesake;
    EXPECT_FALSE(player.Request(CActRequest("c")));
    ASSERT_TRUE(player.Request(CActRequest("a", "x")));
    ASSERT_TRUE(player.Request(CActRequest("b")));
    for (int i = 0; i < 4; ++i)
        player.Update(FRAME_MS);
    // With nothing left to play the last end waits for the next request.
    EXPECT_EQ(log, (std::vector<std::string>{"start a x", "update a", "start b", "update b", "end a", "update b"}));
    player.Request(CActRequest("a"));
    player.Update(FRAME_MS);
    EXPECT_EQ(log.size(), 9u);
    EXPECT_EQ(log[6], "start a");
    EXPECT_EQ(log[8], "end b");
    // A length of 1 shows the five-update namesake never replaced the first "a".
    EXPECT_EQ(player.FindAction("a")->GetLength(), 1) << "the first registration stays";
}

TEST(ActPlayerHookTest, InsertedDetourPlaysFirstAndTheHookIsAskedAgain) {
    std::vector<std::string> log;
    HookPlayer player(HookPlayer::INSERT_ONCE);
    player.AddAction(new ProbeAct("a", 1, &log));
    player.AddAction(new ProbeAct("b", 1, &log));
    player.Request(CActRequest("b", "go"));
    for (int i = 0; i < 3; ++i)
        player.Update(FRAME_MS);
    // The inserted "a" goes through the hook too (">a", answered with START) and plays first. On
    // the next frame b comes back with a as its previous action and starts with its own word "go";
    // a's end follows b's first update as in the test above.
    EXPECT_EQ(player.asked, (std::vector<std::string>{">b", ">a", "a>b"}));
    EXPECT_EQ(log, (std::vector<std::string>{"start a walk", "update a", "start b go", "update b", "end a"}));
}

TEST(ActPlayerHookTest, ReplacedRequestStartsWithItsNewNameAndWords) {
    std::vector<std::string> log;
    HookPlayer player(HookPlayer::REPLACE_ONCE);
    player.AddAction(new ProbeAct("a", 1, &log));
    player.AddAction(new ProbeAct("b", 1, &log));
    player.Request(CActRequest("b"));
    player.Update(FRAME_MS);
    // The hook is asked about the replacement but never again about b. After one frame the queue
    // is empty, so the replaced request is dropped, not kept behind.
    EXPECT_EQ(player.asked, (std::vector<std::string>{">b", ">a"}));
    EXPECT_EQ(log, (std::vector<std::string>{"start a rewritten", "update a"}));
    EXPECT_TRUE(player.GetQueue().empty());
}

TEST(ActPlayerHookTest, TheHookSeesNoPreviousActionWhenAFadeTakesTheRequest) {
    std::vector<std::string> log;
    HookPlayer player(HookPlayer::REPLACE_ONCE);
    player.detoured = true; // asks only
    player.AddAction(new ProbeAct("a", 1, &log));
    player.AddAction(new ProbeAct("c", 1, &log));
    player.Request(CActRequest("a"));
    player.Request(CActRequest("c"));
    player.Request(CActRequest("a"));
    // Trace: a, c and a each play one frame, and the hook sees each with the action before it. The
    // blend request makes the final c fade in from the second a, so its question carries an empty
    // previous name.
    player.Request(CActRequest("blend", 0.0f, 4.0f));
    player.Request(CActRequest("c"));
    for (int i = 0; i < 8; ++i)
        player.Update(FRAME_MS);
    // The second "a" fades into the last "c": the fading action is not a
    // finished one.
    EXPECT_EQ(player.asked, (std::vector<std::string>{">a", "a>c", "c>a", ">c"}));
}

TEST(ActPlayerHookTest, AHookThatNeverStopsDetouringIsCutOff) {
    std::vector<std::string> log;
    HookPlayer player(HookPlayer::INSERT_FOREVER);
    // With 1000 updates "a" is still current after the single frame, so the queue can be inspected
    // while the detours wait.
    player.AddAction(new ProbeAct("a", 1000, &log));
    player.AddAction(new ProbeAct("b", 1, &log));
    player.Request(CActRequest("b"));
    player.Update(FRAME_MS);
    // Each question inserts one more "a" ahead of b. The count of questions equals the cap
    // exactly, so the player stops asking once it is reached.
    EXPECT_EQ((int)player.asked.size(), CActPlayer::MAX_HOOK_DETOURS);
    EXPECT_EQ(player.GetCurrentActionName(), "a");
    // The detours not yet played and the request itself stay queued.
    EXPECT_EQ((int)player.GetQueue().size(), CActPlayer::MAX_HOOK_DETOURS);
    EXPECT_EQ(player.GetQueue().back().name, "b");
}

TEST(ActPlayerHookTest, StopAllEndsEachActionOnceAndResetEmptiesTheQueue) {
    std::vector<std::string> log;
    CActPlayer player("p");
    player.AddAction(new ProbeAct("a", 1, &log));
    player.AddAction(new ProbeAct("b", 10, &log));
    player.AddAction(new ProbeAct("c", 10, &log));
    player.Request(CActRequest("a"));
    player.Request(CActRequest("b"));
    player.Request(CActRequest("c"));
    player.Update(FRAME_MS); // a ends
    player.Update(FRAME_MS); // b starts; a's end
    log.clear();
    // By now a's held end has already run, so only b, the current action, is ended. c stays queued
    // until Reset clears it, and an Update after Reset starts nothing.
    player.StopAll();
    EXPECT_EQ(log, std::vector<std::string>{"end b"});
    EXPECT_EQ(player.GetState(), CActPlayer::STATE_IDLE);
    EXPECT_EQ(player.GetCurrentActionName(), "");
    EXPECT_EQ(player.GetQueue().size(), 1u);
    player.Reset();
    EXPECT_TRUE(player.GetQueue().empty());
    player.Update(FRAME_MS);
    EXPECT_EQ(player.GetCurrentActionName(), "");
}

TEST(BoneChainNodeTest, ChainRunsBelowTheRootDownToTheTip) {
    CharacterRig rig;
    rig.Build();
    const auto& chain = rig.body->GetChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->GetName(), "veskoRoot::the");
    EXPECT_EQ(chain[1]->GetName(), "koshi::the");
    EXPECT_TRUE(rig.body->IsChainComplete());
    ASSERT_NE(rig.body->GetExtraNode(), nullptr);
    EXPECT_EQ(rig.body->GetExtraNode()->GetName(), "veskoRoot::the");

    // The tip adds its offset but not its turn.
    rig.Scoped("veskoRoot")->SetTranslation(1.0f, 2.0f, 3.0f);
    // A quarter turn about y.
    rig.Scoped("veskoRoot")->SetRotation(0.0f, 1.5707963f, 0.0f);
    rig.Scoped("koshi", RT_BONE)->SetTranslation(0.0f, 4.0f, 5.0f);
    rig.Scoped("koshi", RT_BONE)->SetRotation(0.9f, 0.0f, 0.0f);
    CMatrix chainMatrix;
    rig.body->GetChainMatrix(chainMatrix);
    Vec3 tip(0.0f, 0.0f, 0.0f);
    // Worked with row vectors: the tip offset (0, 4, 5) turned a quarter turn about y becomes (5,
    // 4, 0), and the root's (1, 2, 3) added gives (6, 6, 3). The tip's 0.9 turn about x would have
    // tilted the up vector, which the check below rules out.
    tip.TransformCoord(chainMatrix);
    EXPECT_NEAR(tip.x, 1.0f + 5.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 2.0f + 4.0f, 1e-5f);
    EXPECT_NEAR(tip.z, 3.0f, 1e-5f);
    Vec3 up(0.0f, 1.0f, 0.0f);
    up.TransformNormal(chainMatrix);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "the tip's own rotation is left out";

    // A root that is not above the tip: the walk keeps what it met.
    BoneChainDesc lost;
    lost.root = {"kotatsu", RT_TRANSFORM};
    lost.tip = {"koshi", RT_BONE};
    // A chain from kotatsu down to koshi, where kotatsu is not among koshi's ancestors.
    CBoneChainNode stray("stray", lost, CharacterRig::SCOPE);
    EXPECT_FALSE(stray.IsChainComplete());
    EXPECT_EQ(stray.GetExtraNode(), nullptr);
}

TEST(BoneChainNodeTest, RootBlendAveragesPlacementsAndTurnsTheShortWay) {
    CharacterRig rig;
    rig.Build();
    CTransform* root = rig.BodyRoot();
    root->SetTranslation(0.0f, 7.0f, 0.0f);
    rig.body->BeginRootBlend();
    // Begin is called twice to nest the blend, so the first End closes only the inner level.
    rig.body->BeginRootBlend();
    rig.body->AccumulateRootBlend(0.25f, 0.0f, 1.0f, 0.0f, 3.0f);
    rig.body->AccumulateRootBlend(0.75f, 4.0f, 1.0f, 8.0f, -3.0f);
    rig.body->EndRootBlend();
    EXPECT_FLOAT_EQ(root->GetChannelValue(CTransform::TC_TRANSLATION_X), 0.0f) << "only the outer end writes";
    rig.body->EndRootBlend();
    // Worked: x = 0.25 × 0 + 0.75 × 4 = 3 and z = 0.25 × 0 + 0.75 × 8 = 6. The y channel keeps the
    // 7 set above even though both samples pass 1 in that position.
    EXPECT_FLOAT_EQ(root->GetChannelValue(CTransform::TC_TRANSLATION_X), 3.0f);
    EXPECT_FLOAT_EQ(root->GetChannelValue(CTransform::TC_TRANSLATION_Y), 7.0f) << "the height stays";
    EXPECT_FLOAT_EQ(root->GetChannelValue(CTransform::TC_TRANSLATION_Z), 6.0f);
    // -3 is taken as -3 + 6.283184 next to 3.
    EXPECT_NEAR(root->GetChannelValue(CTransform::TC_ROTATION_Y), 0.25f * 3.0f + 0.75f * 3.283184f, 1e-5f);

    struct Case {
        float yaw;
        float expected;
    };
    // For these three yaws, a negative one included, MatrixYaw reads back the angle the matrix was
    // built with. MatrixPosition reads row 3, where m(3, 0) put 9.
    for (const Case& c : {Case{0.7f, 0.7f}, Case{-2.5f, -2.5f}, Case{0.0f, 0.0f}}) {
        CMatrix m;
        m.SetRotationXYZ(0.0f, c.yaw, 0.0f);
        m(3, 0) = 9.0f;
        EXPECT_NEAR(MatrixYaw(m), c.expected, 1e-5f) << c.yaw;
        EXPECT_FLOAT_EQ(MatrixPosition(m).x, 9.0f);
    }
}

// Far-turned yaws (2^27 and beyond, where a float has no room for a step of
// one turn) are still brought within half a turn of the mean.
TEST(BoneChainNodeTest, RootBlendWrapsFarTurnedYaws) {
    CharacterRig rig;
    rig.Build();
    CTransform* root = rig.BodyRoot();
    struct Case {
        float first, second;
    } cases[] = {{0.5f, 134217728.0f}, {134217728.0f, 0.5f}, {-1e30f, 2.0f}, {1.0f, -3.0e9f}};
    for (const Case& c : cases) {
        rig.body->BeginRootBlend();
        rig.body->AccumulateRootBlend(0.5f, 0.0f, 0.0f, 0.0f, c.first);
        rig.body->AccumulateRootBlend(0.5f, 0.0f, 0.0f, 0.0f, c.second);
        rig.body->EndRootBlend();
        const double turn = double(6.283184f); // the float turn the code wraps by
        // Computed in double: std::remainder gives the difference modulo a turn within half a turn
        // either way, so second is first's nearest equivalent of c.second. The tolerance grows
        // with |first| because a float near 1e30 cannot hold the blend more finely.
        const double second = c.first + std::remainder(double(c.second) - c.first, turn);
        const float blended = root->GetChannelValue(CTransform::TC_ROTATION_Y);
        EXPECT_NEAR(blended, float(0.5 * c.first + 0.5 * second), std::fabs(c.first) * 1e-6 + 1e-4)
            << c.first << " " << c.second;
        EXPECT_LE(std::fabs(second - c.first), turn / 2 + 1e-6);
    }
}

TEST(ActMotionLinkedTest, PropsMoveAtTheStartOrAtTheEnd) {
    CharacterRig rig;
    rig.AddSet("veskoKotatsu08", 3.0f, {});
    rig.AddSet("veskoKotatsu09", 3.0f, {});
    rig.Build();
    CActPlayer player("p");
    // The last argument chooses when kotatsuBody moves. kotatsu08 moves it under vesko_mdl_root
    // when the motion ends (1); kotatsu09 moves it under kotatsu when it starts (0).
    player.AddAction(new CActMotionLinked("kotatsu08", rig.body, "veskoKotatsu08", CharacterRig::SCOPE,
                                          {"vesko_mdl_root", RT_TRANSFORM}, {"kotatsuBody", RT_TRANSFORM}, 1));
    player.AddAction(new CActWait("wait", rig.body));
    player.AddAction(new CActMotionLinked("kotatsu09", rig.body, "veskoKotatsu09", CharacterRig::SCOPE,
                                          {"kotatsu", RT_TRANSFORM}, {"kotatsuBody", RT_TRANSFORM}, 0));
    // The linked motion reports CActMotion's class name, not a name of its own.
    EXPECT_STREQ(player.FindAction("kotatsu08")->GetClassName(), "CActMotion");
    CTransform* body = rig.Scoped("kotatsuBody");
    ASSERT_NE(body, nullptr);
    body->SetTranslation(1.0f, 1.0f, 1.0f);
    body->SetRotation(0.5f, 0.5f, 0.5f);

    player.Request(CActRequest("kotatsu08"));
    player.Request(CActRequest("wait", "50"));
    player.Update(FRAME_MS);
    EXPECT_EQ(body->GetParent(), rig.Scoped("kotatsu")) << "attach-at-end waits";
    player.Update(FRAME_MS); // its last frame
    player.Update(FRAME_MS); // the wait starts, then its end
    EXPECT_EQ(body->GetParent(), rig.BodyRoot());
    // Walks the channel slots from TC_TRANSLATION_X to TC_ROTATION_Z as consecutive integers.
    for (int slot = CTransform::TC_TRANSLATION_X; slot <= CTransform::TC_ROTATION_Z; ++slot)
        EXPECT_FLOAT_EQ(body->GetChannelValue(slot), 0.0f) << slot;

    player.Request(CActRequest("kotatsu09"));
    // Up to ten frames let the 50 ms wait, three frames, run out before kotatsu09 becomes current.
    for (int i = 0; i < 10 && player.GetCurrentActionName() != "kotatsu09"; ++i)
        player.Update(FRAME_MS);
    ASSERT_EQ(player.GetCurrentActionName(), "kotatsu09");
    EXPECT_EQ(body->GetParent(), rig.Scoped("kotatsu")) << "attach at the start";
}

// Her skeleton is scaled up (16.66); a good taken into her hand keeps the size
// it has in the room, and has it again once it is put back.
TEST(ActMotionLinkedTest, MovedNodeKeepsItsWorldSize) {
    CharacterRig rig;
    rig.AddSet("veskoTake", 3.0f, {});
    rig.AddSet("veskoPutBack", 3.0f, {});
    rig.Build();
    rig.Scoped("veskoRoot")->SetScale(16.66f, 16.66f, 16.66f);
    CActPlayer player("p");
    player.AddAction(new CActMotionLinked("take", rig.body, "veskoTake", CharacterRig::SCOPE,
                                          {"veskoHandlingR", RT_TRANSFORM}, {"kotatsuBody", RT_TRANSFORM}, 0));
    player.AddAction(new CActMotionLinked("putBack", rig.body, "veskoPutBack", CharacterRig::SCOPE,
                                          {"kotatsu", RT_TRANSFORM}, {"kotatsuBody", RT_TRANSFORM}, 0));
    CTransform* good = rig.Scoped("kotatsuBody");
    ASSERT_NE(good, nullptr);
    // Each read advances the frame stamp first, so the world matrix comes from a fresh stamp after
    // the parent changed. With row vectors the length of row 0 is the node's world scale along x.
    auto worldScale = [&] {
        AdvanceFrameStamp();
        const CMatrix& m = good->GetWorldMatrix();
        return std::sqrt(m(0, 0) * m(0, 0) + m(0, 1) * m(0, 1) + m(0, 2) * m(0, 2));
    };
    EXPECT_NEAR(worldScale(), 1.0f, 1e-5f);
    AdvanceFrameStamp();
    player.Request(CActRequest("take"));
    player.Update(FRAME_MS);
    ASSERT_EQ(good->GetParent(), rig.Scoped("veskoHandlingR"));
    EXPECT_NEAR(worldScale(), 1.0f, 1e-4f);
    // Worked: the local scale 1 / 16.66 ≈ 0.06002 times the skeleton's 16.66 gives 1 in the world.
    EXPECT_NEAR(good->GetChannelValue(CTransform::TC_SCALE_X), 1.0f / 16.66f, 1e-5f);
    player.Request(CActRequest("putBack"));
    // Waits up to ten frames for putBack to start and move the good under kotatsu again.
    for (int i = 0; i < 10 && good->GetParent() != rig.Scoped("kotatsu"); ++i)
        player.Update(FRAME_MS);
    ASSERT_EQ(good->GetParent(), rig.Scoped("kotatsu"));
    EXPECT_NEAR(worldScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(good->GetChannelValue(CTransform::TC_SCALE_Y), 1.0f, 1e-4f);
}

// A link whose parent lies below the moved node is refused by the scene; the
// node then stays where and as it was.
TEST(ActMotionLinkedTest, RefusedLinkLeavesTheNodeAsItWas) {
    CharacterRig rig;
    rig.AddSet("veskoLoop", 3.0f, {});
    rig.Build();
    CActPlayer player("p");
    // Builds both variants from one loop: atEnd 0 links at the start, 1 at the end.
    for (unsigned char atEnd : {0, 1})
        player.AddAction(new CActMotionLinked(atEnd ? "loopEnd" : "loopStart", rig.body, "veskoLoop",
                                              CharacterRig::SCOPE, {"kotatsuBody", RT_TRANSFORM},
                                              {"kotatsu", RT_TRANSFORM}, atEnd));
    CTransform* kotatsu = rig.Scoped("kotatsu");
    ASSERT_NE(kotatsu, nullptr);
    CTransform* before = kotatsu->GetParent();
    kotatsu->SetRotation(0.1f, 0.2f, 0.3f);
    kotatsu->SetScale(2.0f, 2.0f, 2.0f);
    for (const char* action : {"loopStart", "loopEnd"}) {
        player.Request(CActRequest(action));
        for (int i = 0; i < 8; ++i)
            player.Update(FRAME_MS);
        EXPECT_EQ(kotatsu->GetParent(), before) << action;
        // Translation (5, 0, 5) is kotatsu's placement in the rig; the rotation and scale are the
        // ones set above. kept is indexed from TC_TRANSLATION_X over nine consecutive slots.
        const float kept[] = {5.0f, 0.0f, 5.0f, 0.1f, 0.2f, 0.3f, 2.0f, 2.0f, 2.0f};
        for (int slot = CTransform::TC_TRANSLATION_X; slot <= CTransform::TC_SCALE_Z; ++slot)
            EXPECT_FLOAT_EQ(kotatsu->GetChannelValue(slot), kept[slot - CTransform::TC_TRANSLATION_X])
                << action << " " << slot;
    }
}

TEST(ActWaitTest, WaitsItsMillisecondsWhateverTheStep) {
    struct Case {
        const char* word;
        float ms;
        int updates;
        int length;
    };
    // Worked: 2000 ms at one frame a step is 2000 × 0.06 = 120 frames, and at two frames a step
    // 60. "10000t" reads as 10000 with the trailing letter ignored, so 500 ms steps need 20. "0"
    // finishes on its first update. "99.9" truncates to 99 ms, which two 50 ms steps cover.
    const Case cases[] = {
        {"2000", FRAME_MS, 120, 2000}, {"2000", 2.0f * FRAME_MS, 60, 2000},
        {"10000t", 500.0f, 20, 10000}, {"0", FRAME_MS, 1, 0},
        {"99.9", 50.0f, 2, 99},
    };
    for (const Case& c : cases) {
        CActWait wait("wait", nullptr);
        ASSERT_TRUE(wait.Start({c.word}));
        EXPECT_EQ(wait.GetLength(), c.length) << c.word;
        // Starts at 1 because the Update inside the loop condition that returns false is counted
        // too. The 100000 bound stops a wait that never ends from hanging the test.
        int updates = 1;
        while (wait.Update(c.ms * 0.06f, false, 1.0f) && updates < 100000)
            ++updates;
        EXPECT_NEAR(updates, c.updates, 1) << c.word << " at " << c.ms;
        // Time stops at the length even when the last step overshoots, as with 100 ms of steps
        // against 99.
        EXPECT_EQ(wait.GetTime(), c.length) << c.word;
    }
    CActWait wait("wait", nullptr);
    EXPECT_FALSE(wait.Start({}));
}

struct ColourProbe : IModulateColorTarget {
    void SetModulateColor(const ColorRGBA& c) override {
        last = c;
        ++calls;
    }
    ColorRGBA last;
    int calls = 0;
};

TEST(ActFadeColorTest, FadesBetweenItsColoursAndEndsOnTheLast) {
    ColourProbe renderer;
    CActFadeColor fade("fadeColor", nullptr, &renderer);
    // Five words are refused; the fade takes a start colour, an end colour and a length, seven
    // words.
    EXPECT_FALSE(fade.Start({"0", "0", "0", "1", "1"}));
    ASSERT_TRUE(fade.Start({"0", "0.2", "1", "1", "0.6", "0", "1000"}));
    // Worked: 250 of 1000 ms is a quarter, so r goes 0 → 0.25, g goes 0.2 + 0.25 × 0.4 = 0.3 and b
    // goes 1 − 0.25 = 0.75. Alpha stays 1.
    EXPECT_TRUE(fade.Update(250.0f * 0.06f, false, 1.0f));
    EXPECT_NEAR(renderer.last.r, 0.25f, 1e-5f);
    EXPECT_NEAR(renderer.last.g, 0.3f, 1e-5f);
    EXPECT_NEAR(renderer.last.b, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(renderer.last.a, 1.0f);
    // 1050 ms in total overshoots the length. The fade returns false, clamps to the end colour and
    // reports a time of 1000.
    EXPECT_FALSE(fade.Update(800.0f * 0.06f, false, 1.0f));
    EXPECT_NEAR(renderer.last.r, 1.0f, 1e-5f);
    EXPECT_NEAR(renderer.last.g, 0.6f, 1e-5f);
    EXPECT_EQ(fade.GetTime(), 1000);

    // No length: the end colour at once, no division by it.
    ASSERT_TRUE(fade.Start({"1", "1", "1", "0", "0", "0", "0"}));
    EXPECT_FALSE(fade.Update(1.0f, false, 1.0f));
    EXPECT_FLOAT_EQ(renderer.last.r, 0.0f);
    EXPECT_FALSE(std::isnan(renderer.last.g));
}

// Number words beyond int's range, infinities and not-a-number: every action
// takes them without an undefined conversion, at the nearest int or 0.
TEST(ActWordsTest, NumbersOutsideIntSaturateAndNotANumberIsZero) {
    CharacterRig rig;
    rig.AddSet("veskoStand01", 3.0f, {});
    rig.AddSet("veskoWalk04", 40.0f, {});
    rig.Build();
    CActMotion motion("stand", rig.body, 0, "veskoStand01", CharacterRig::SCOPE);
    CActMotionMove move("walk", rig.body, "veskoWalk04", CharacterRig::SCOPE, 1.0f);
    ColourProbe renderer;
    CActFadeColor fade("fadeColor", nullptr, &renderer);
    CActWait wait("wait", nullptr);
    // A walk's length comes from the target word as a place, so a target of (-1e10, -1e10) is
    // still far away and saturates at INT_MAX, while the wait and loop counts keep the sign and
    // give INT_MIN.
    struct Case {
        const char* word;
        int length; // of the wait and the fade, in milliseconds
        int loopsLength; // of the motion with the word as its loops (3 frames a loop)
        int walkLength;  // of the walk towards (word, word)
    } cases[] = {
        {"1e10", INT_MAX, INT_MAX, INT_MAX},
        {"-1e10", INT_MIN, INT_MIN, INT_MAX},
        {"1e300", INT_MAX, INT_MAX, INT_MAX},
        {"inf", INT_MAX, INT_MAX, INT_MAX},
        {"-inf", INT_MIN, INT_MIN, INT_MAX},
        {"nan", 0, 0, 0},
        {"2147483647.5", INT_MAX, INT_MAX, INT_MAX},
    };
    // Taken by value so the adjustment below can zero a case without touching the table.
    for (Case c : cases) {
        // The Windows C library's atof reads no "inf" or "nan": those words
        // are then no number at all, and no number is 0.
        if (std::isalpha((unsigned char)c.word[c.word[0] == '-']) && std::atof(c.word) == 0.0)
            c.length = c.loopsLength = c.walkLength = 0;
        ASSERT_TRUE(wait.Start({c.word}));
        EXPECT_EQ(wait.GetLength(), c.length) << c.word;
        // A step of 1e30 frames must finish the action with its time at the saturated length, not
        // wrap it.
        wait.Update(1e30f, false, 1.0f);
        EXPECT_EQ(wait.GetTime(), c.length) << c.word;

        ASSERT_TRUE(fade.Start({"0", "0", "0", c.word, "1", "1", c.word}));
        EXPECT_EQ(fade.GetLength(), c.length) << c.word;
        fade.Update(1e30f, false, 1.0f);
        EXPECT_EQ(fade.GetTime(), c.length) << c.word;

        ASSERT_TRUE(motion.Start({c.word}));
        EXPECT_EQ(motion.GetLength(), c.loopsLength) << c.word;
        motion.Update(1e30f, false, 1.0f);
        EXPECT_GE(motion.GetTime(), 0) << c.word;

        ASSERT_TRUE(move.Start({c.word, c.word}));
        EXPECT_EQ(move.GetLength(), c.walkLength) << c.word;
    }
}

struct CallbackProbe : IActCallbackTarget {
    void ChangeAccessory(const std::vector<std::string>& w) override { calls.push_back("acce" + Join(w)); }
    void ChangeCloth(const std::vector<std::string>& w) override { calls.push_back("cloth" + Join(w)); }
    void RoomOut(const std::vector<std::string>& w) override { calls.push_back("room" + Join(w)); }
    void Eaten(const std::vector<std::string>& w) override { calls.push_back("eaten" + Join(w)); }
    void OnShowCallback(const std::vector<std::string>& w) override { calls.push_back("show" + Join(w)); }
    void OnEndingCallback(const std::vector<std::string>& w) override { calls.push_back("ending" + Join(w)); }
    // Each word gets a space in front, so RoomOut({"out"}) logs "room out".
    static std::string Join(const std::vector<std::string>& w) {
        std::string s;
        for (const auto& x : w)
            s += " " + x;
        return s;
    }
    std::vector<std::string> calls;
};

TEST(ActCallbackTest, StartCallsTheTargetAndTheActionEndsAtOnce) {
    CallbackProbe character;
    CActPlayer player("p");
    player.AddAction(new CActCallback("roomOut", nullptr, &character, &IActCallbackTarget::RoomOut));
    player.AddAction(new CActCallback("eaten", nullptr, &character, &IActCallbackTarget::Eaten));
    player.Request(CActRequest("roomOut", "out"));
    player.Request(CActRequest("eaten", "milk"));
    player.Update(FRAME_MS);
    // The callback runs at Start and the action ends at once, yet the player takes one queued
    // request per frame. After the first update only roomOut has run and the player is idle; eaten
    // runs on the next update.
    EXPECT_EQ(character.calls, std::vector<std::string>{"room out"});
    EXPECT_EQ(player.GetState(), CActPlayer::STATE_IDLE);
    player.Update(FRAME_MS);
    EXPECT_EQ(character.calls, (std::vector<std::string>{"room out", "eaten milk"}));
    EXPECT_EQ(player.FindAction("eaten")->GetFixedOrigin(), 1);
    EXPECT_STREQ(player.FindAction("eaten")->GetClassName(), "CActCallback");
}

} // namespace
