/*
 * Tests the character's own choices: the idle pick with its weights and exclusions, hourly stat
 * drift with clamping, what each notified action changes, action weight by recent use, how walk
 * requests are continued or detoured, and the order in which the needs proposer draws. IdleShares
 * runs ChooseAction once for every first draw from 0 to 32767, so its shares are exact counts
 * rather than samples. Tests that need a draw sequence either seed with SeedForFirstDraw or search
 * with SeedWhere, then compare the next Rand to the expected one to count the draws used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "character/ai/NeedsProposer.h"
#include "engine/math/Geometry2D.h"
#include "tests/character/behaviour/PlanFixtures.h"

namespace {

// Each name's share of the idle choice over every first draw.
std::map<std::string, double> IdleShares(CCharacter& character, CWorld& world) {
    std::map<std::string, int> counts;
    // 32768 runs, one for each value Rand can give first; SeedForFirstDraw makes that draw exactly
    // draw.
    for (int draw = 0; draw <= 32767; ++draw) {
        SeedRand(SeedForFirstDraw(draw));
        std::string name;
        character.ChooseAction(name, world);
        ++counts[name];
    }
    std::map<std::string, double> shares;
    for (const auto& entry : counts)
        shares[entry.first] = entry.second / 32768.0;
    return shares;
}

// Sets the words as given, so a request can already carry words such as "continue" that the
// coordinate constructor would not produce.
CActRequest WithWords(const char* name, std::vector<std::string> words) {
    CActRequest request(name);
    request.words = std::move(words);
    return request;
}

} // namespace

TEST(CharacterIdleChoice, WeightsInOrderWithTheirExclusions) {
    struct Case {
        const char* what;
        const char* last;
        float slp;
        std::vector<std::pair<const char*, int>> rows;
    };
    // All nine rows sum to 240, so stand gets 11/240 and roll gets 19/240. Roll needs slp above
    // 10, and a row just chosen is dropped, except dance.
    const Case cases[] = {
        {"all",
         "",
         50.0f,
         {{"stand", 10},
          {"dance", 50},
          {"wash", 30},
          {"box", 30},
          {"senti", 20},
          {"chair", 30},
          {"hechyo", 20},
          {"hiji", 30},
          {"roll", 20}}},
        {"slp exactly 10: no roll",
         "",
         10.0f,
         {{"stand", 10},
          {"dance", 50},
          {"wash", 30},
          {"box", 30},
          {"senti", 20},
          {"chair", 30},
          {"hechyo", 20},
          {"hiji", 30}}},
        {"after roll",
         "roll",
         50.0f,
         {{"stand", 10},
          {"dance", 50},
          {"wash", 30},
          {"box", 30},
          {"senti", 20},
          {"chair", 30},
          {"hechyo", 20},
          {"hiji", 30}}},
        {"after chair",
         "chair",
         50.0f,
         {{"stand", 10},
          {"dance", 50},
          {"wash", 30},
          {"box", 30},
          {"senti", 20},
          {"hechyo", 20},
          {"hiji", 30},
          {"roll", 20}}},
        {"after dance: offered again",
         "dance",
         10.5f,
         {{"stand", 10},
          {"dance", 50},
          {"wash", 30},
          {"box", 30},
          {"senti", 20},
          {"chair", 30},
          {"hechyo", 20},
          {"hiji", 30},
          {"roll", 20}}},
    };
    CWorld world("idleworld");
    for (const Case& c : cases) {
        PlanCharacter pc("idle");
        pc.character.GetStats().slp = c.slp;
        // The history gets an entry only when the case names one.
        if (*c.last)
            pc.character.GetHistory().Add(c.last);
        const auto shares = IdleShares(pc.character, world);
        double sum = 0.0;
        for (const auto& row : c.rows)
            sum += row.second;
        // An equal count means no name outside the rows was chosen.
        EXPECT_EQ(shares.size(), c.rows.size()) << c.what;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // The truncated draw gives the first row one unit more, the last one less.
            double units = c.rows[i].second + (i == 0 ? 1 : 0) - (i + 1 == c.rows.size() ? 1 : 0);
            auto it = shares.find(c.rows[i].first);
            ASSERT_NE(it, shares.end()) << c.what << ": " << c.rows[i].first;
            // The tight tolerance holds because every possible first draw is run once.
            EXPECT_NEAR(it->second, units / sum, 0.0005) << c.what << ": " << c.rows[i].first;
        }
    }
}

TEST(CharacterIdleChoice, AsleepSheSleepsOn) {
    PlanCharacter pc("idle_asleep");
    CWorld world("idleworld2");
    pc.character.GetStats().bsl = 1;
    // Asleep, she returns "sleeping", and the next Rand still equals the first draw after seed 9,
    // so no draw was taken.
    SeedRand(9);
    std::string name;
    pc.character.ChooseAction(name, world);
    EXPECT_EQ(name, "sleeping");
    EXPECT_EQ(Rand(), DrawsAfter(9, 1)[0]) << "no draw while asleep";
}

TEST(CharacterDrift, ChangesByTheHourThenClamps) {
    struct Case {
        int hour;
        float app, slp, sex; // the changes from 50 each
    };
    // Each case starts from 50, so the expected value is 50 plus the change; at 20:30, for
    // example, all three rise by 3.
    const Case cases[] = {
        {0, 0.2f, 5.0f, 0.0f},  {4, 0.2f, 5.0f, 0.0f},  {5, 0.2f, -3.0f, 0.0f},  {7, 0.2f, -3.0f, 0.0f},
        {8, 1.0f, -3.0f, 0.0f}, {9, 1.0f, -3.0f, 0.0f}, {10, 3.0f, -3.0f, 0.0f}, {11, 3.0f, -3.0f, 0.0f},
        {12, 3.0f, 0.6f, 0.0f}, {19, 3.0f, 0.6f, 0.0f}, {20, 3.0f, 3.0f, 3.0f},  {21, 0.2f, 3.0f, 3.0f},
        {22, 0.2f, 5.0f, 3.0f}, {23, 0.2f, 5.0f, 3.0f},
    };
    CWorld world("driftworld");
    PlanCharacter pc("drift");
    CBodyStats& s = pc.character.GetStats();
    for (const Case& c : cases) {
        // Half past the hour keeps the clock inside the hour being tested.
        SetHour(world, c.hour, 30);
        s.app = s.slp = s.sex = 50.0f;
        pc.character.UpdateStats(world);
        EXPECT_FLOAT_EQ(s.app, 50.0f + c.app) << c.hour;
        EXPECT_FLOAT_EQ(s.slp, 50.0f + c.slp) << c.hour;
        EXPECT_FLOAT_EQ(s.sex, 50.0f + c.sex) << c.hour;
    }
    // Out of range before the drift (effects do not clamp): held to 0..100.
    SetHour(world, 23);
    s.app = 99.9f;
    s.slp = 120.0f;
    s.sex = -30.0f;
    pc.character.UpdateStats(world);
    EXPECT_EQ(s.app, 100.0f);
    EXPECT_EQ(s.slp, 100.0f);
    EXPECT_EQ(s.sex, 0.0f);
    // At 07:00 slp changes by -3, so 2 becomes -1, held at 0. sex has no change but 120 is still
    // held at 100, so the clamp runs even without a change.
    SetHour(world, 7);
    s.slp = 2.0f;
    s.sex = 120.0f;
    pc.character.UpdateStats(world);
    EXPECT_EQ(s.slp, 0.0f);
    EXPECT_EQ(s.sex, 100.0f);
}

TEST(CharacterEffects, WhatEachChosenActionDoes) {
    struct Values {
        float slp, app, sex;
        int bsl, pajama;
        uint32_t mny;
        bool light;
    };
    struct Case {
        const char* name;
        // For example, "eat" takes slp from 50 to 60 and app from 40 to 0, and "wakeup" adds 5000
        // yen and turns the light on. "Eat" changes nothing, because names are matched with their
        // case.
        Values want; // from slp 50, app 40, sex 30, awake, dressed, 1000 yen, light off
    };
    const Case cases[] = {
        {"eat", {60, 0, 30, 0, 0, 1000, false}},
        {"wakeup", {0, 40, 0, 0, 0, 6000, true}},
        {"sleep", {50, 40, 30, 1, 0, 1000, false}},
        {"roll", {40, 40, 30, 0, 0, 1000, false}},
        {"kotatsu", {30, 40, 30, 0, 0, 1000, false}},
        {"papaMakura", {30, 40, 30, 0, 0, 1000, false}},
        {"otama", {30, 40, 30, 0, 0, 1000, false}},
        {"change", {50, 40, 30, 0, 1, 1000, false}},
        {"domohornWinkle", {50, 40, 20, 0, 0, 1000, false}},
        {"bodyVac", {50, 40, 20, 0, 0, 1000, false}},
        {"teleporter", {60, 40, 30, 0, 0, 1000, false}},
        {"dance", {50, 40, 30, 0, 0, 1000, false}},
        {"Eat", {50, 40, 30, 0, 0, 1000, false}},
    };
    for (const Case& c : cases) {
        PlanCharacter pc("effects");
        CWorld world("effectsworld");
        // The light starts off, so only an action that turns it on changes the expected value.
        world.SetRoomLight(false);
        CBodyStats& s = pc.character.GetStats();
        s.slp = 50;
        s.app = 40;
        s.sex = 30;
        s.mny = 1000;
        pc.character.NotifyAction(world, c.name);
        EXPECT_EQ(s.slp, c.want.slp) << c.name;
        EXPECT_EQ(s.app, c.want.app) << c.name;
        EXPECT_EQ(s.sex, c.want.sex) << c.name;
        EXPECT_EQ(s.bsl, c.want.bsl) << c.name;
        EXPECT_EQ(s.pajama, c.want.pajama) << c.name;
        EXPECT_EQ(s.mny, c.want.mny) << c.name;
        EXPECT_EQ(world.IsRoomLightOn(), c.want.light) << c.name;
    }
}

TEST(CharacterEffects, WakeupPaysFiveThousandAndStartsAFreshDay) {
    PlanCharacter pc("wakeup");
    CWorld world("wakeupworld");
    CBodyStats& s = pc.character.GetStats();
    s.bsl = 1;
    s.slp = 140.0f; // beyond the bounds: nothing is clamped here
    s.app = 130.0f;
    s.mny = 50000u;
    pc.character.SetTvShownToday(true);
    pc.character.GetHistory().Add("sleeping");
    pc.character.GetHistory().Add("wakeup");
    // "sleep" turns the room light off.
    pc.character.NotifyAction(world, "sleep");
    EXPECT_FALSE(world.IsRoomLightOn());
    pc.character.NotifyAction(world, "wakeup");
    // "wakeup" adds 5000 yen, ends sleep, sets slp to 0, leaves app at 130 unclamped, clears the
    // TV flag and the history, so "sleeping" weighs 1 again.
    EXPECT_EQ(s.mny, 55000u);
    EXPECT_EQ(s.bsl, 0);
    EXPECT_EQ(s.slp, 0.0f);
    EXPECT_EQ(s.app, 130.0f);
    EXPECT_FALSE(pc.character.IsTvShownToday());
    EXPECT_TRUE(world.IsRoomLightOn());
    EXPECT_EQ(pc.character.GetHistory().Last(), "");
    EXPECT_EQ(pc.character.ActionWeight("sleeping"), 1.0f);

    // Money read from a file may stand near the top of its type: held there.
    s.mny = 4294967295u - 100u;
    pc.character.NotifyAction(world, "wakeup");
    // 4294967195 + 5000 would wrap round the uint32_t, so the sum is held at 4294967295.
    EXPECT_EQ(s.mny, 4294967295u);
}

TEST(CharacterEffects, ActionWeightFallsWithRecentUse) {
    PlanCharacter pc("weights");
    ActionHistory& h = pc.character.GetHistory();
    for (const char* name : {"a", "b", "b", "c", "c", "c", "d", "d", "d", "d", "e"})
        h.Add(name);
    struct Case {
        const char* name;
        float weight;
    };
    // By count: once gives 0.1, twice 0.05, three or more 0.02; the last name gives 0 whatever its
    // count.
    const Case cases[] = {{"never", 1.0f}, {"a", 0.1f}, {"b", 0.05f}, {"c", 0.02f}, {"d", 0.02f}, {"e", 0.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(pc.character.ActionWeight(c.name), c.weight) << c.name;
    h.Add("a"); // last now, whatever the count
    EXPECT_EQ(pc.character.ActionWeight("a"), 0.0f);
    // With "a" now last, "e" counts once and weighs 0.1.
    EXPECT_EQ(pc.character.ActionWeight("e"), 0.1f);
}

TEST(CharacterWalking, ConsecutiveWalksCarryOnAndObstaclesAreDetoured) {
    PlanCharacter pc("walking");
    CCharacter& ch = pc.character;
    ASSERT_EQ(ch.GetPosition().x, 0.0f);
    struct Case {
        const char* previous;
        CActRequest request;
        // 0 leaves the request alone, 1 adds "continue" to a walk of the same name as the one
        // before, and 2 replaces the target by a detour point.
        int result;
        std::string out; // the out request, for results 1 and 2
    };
    Vec3 detour;
    // The straight way from the origin to (12, -460) crosses the obstacle at (6, -230) with radius
    // 95, so the expected target is that detour point.
    ASSERT_TRUE(PlanarDetourPoint(&detour, Vec3(), Vec3(12.0f, 0.0f, -460.0f), Vec3(6.0f, 0.0f, -230.0f), 95.0f));
    const std::string detourWords = F(detour.x) + " " + F(detour.z);
    // Only a previous action with the same name continues. A request already ending in "continue",
    // or a request without two coordinates, is left alone, and so is a "stand" request.
    const Case cases[] = {
        {"walk", CActRequest("walk", 10.0f, 20.0f), 1, "walk 10.000000 20.000000 continue"},
        {"walkSleep00", CActRequest("walkSleep00", 10.0f, 20.0f), 1, "walkSleep00 10.000000 20.000000 continue"},
        {"walk", WithWords("walk", {"10", "20", "continue"}), 0, ""},
        {"stand", CActRequest("walk", 10.0f, 20.0f), 0, ""},
        {"walkSleep00", CActRequest("walk", 10.0f, 20.0f), 0, ""},
        {"", CActRequest("walk", 12.0f, -460.0f), 2, "walk " + detourWords},
        {"", CActRequest("walkSleep00", 12.0f, -460.0f), 2, "walkSleep00 " + detourWords},
        {"", CActRequest("walk", "12"), 0, ""},
        {"", CActRequest("stand", 12.0f, -460.0f), 0, ""},
    };
    for (const Case& c : cases) {
        CActRequest out;
        EXPECT_EQ(ch.OnRequest(out, c.previous, c.request), c.result) << c.previous << " / " << Line(c.request);
        // out is compared only when the result says it was written.
        if (c.result != 0)
            EXPECT_EQ(Line(out), c.out) << c.previous << " / " << Line(c.request);
    }
}

// At 21:00 with the show not yet seen, an item it can present, and the
// kotatsu, the fridge and ice cream owned, the proposer draws in this order:
// the one-in-five draw when one request is queued, her pick of the show's
// item, milk or ice cream, then the pick among its rows ("zaplenu" 1000, the
// empty 15, "iceCream" 20). Each draw is chosen so that any other order
// gives another proposal.
TEST(CharacterProposals, DrawsQueueThenShowItemThenSnackThenPick) {
    struct Case {
        bool queued;
        std::vector<std::function<bool(float)>> draws;
    };
    // from(low, high) accepts a draw whose scaled value u lies in [low, high).
    auto from = [](float low, float high) { return [low, high](float u) { return u >= low && u < high; }; };
    // The last range, u ≥ 0.995, scales to r ≥ 1029.8 of the 1035 total, past zaplenu's 1000 and
    // the empty 15, so the pick lands on "iceCream".
    const Case cases[] = {
        {true, {from(0.85f, 1.0f), from(0.0f, 0.5f), from(0.5f, 0.95f), from(0.995f, 1.01f)}},
        {false, {from(0.0f, 0.5f), from(0.5f, 0.95f), from(0.995f, 1.01f)}},
    };
    for (const Case& c : cases) {
        // The items are handed to PlanCharacter, so the proposer below reads the character's own
        // registry.
        PlanCharacter pc("proposals", {new FakeItem("kotatsu", FakeItem::GOODS, 1000, true),
                                       new FakeItem("reizouko", FakeItem::GOODS, 1000, true),
                                       new FakeItem("iceCream", FakeItem::GOODS, 1000, true),
                                       new FakeItem("cap", FakeItem::ACCESSORY, 1000, false)});
        CCharacter& character = pc.character;
        // With app at 40, no meal or bath row competes with the snack and show rows, as in the
        // milk or ice cream test.
        character.GetStats().app = 40.0f;
        if (c.queued)
            character.Request(CActRequest("roll00"));
        CWorld world("proposalworld");
        SetHour(world, 21);
        FakeSetting setting;
        CNeedsProposer proposer(&character.GetItems());
        const int n = (int)c.draws.size();
        // SeedWhere tries seeds from 1 upward and leaves the generator seeded with the first one
        // whose draws all fall in their ranges.
        const unsigned seed = SeedWhere(n, [&](const std::vector<int>& d) {
            for (int i = 0; i < n; ++i)
                if (!c.draws[i](Unit(d[i])))
                    return false;
            return true;
        });
        ASSERT_NE(seed, 0u);
        // The draw just after the n expected ones. Matching it after Evaluate shows that exactly n
        // draws were taken.
        const int after = DrawsAfter(seed, n + 1)[n];
        EXPECT_EQ(proposer.Evaluate(&setting, world, character), "iceCream") << "queued " << c.queued;
        EXPECT_EQ(Rand(), after) << "queued " << c.queued << ": draws taken";
    }
}
