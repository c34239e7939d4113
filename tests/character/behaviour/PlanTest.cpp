/*
 * Checks that CCharacter::ExpandAction turns each action name into the exact requests a plan
 * should give, and takes exactly as many random draws as that plan needs. Cases() lists one
 * PlanCase per action and branch: a predicate over the first draws selects a seed that forces the
 * branch, and a builder writes the expected lines into an ExpectedPlan. ExpectPlanAfter seeds the
 * generator, expands the action, and compares both the lines and the draw that comes next, so a
 * plan that takes one draw too many or too few fails. EDGES pins each chance threshold from both
 * sides. The remaining tests cover unknown names, request names, the bounds of random walks and
 * the blends around walks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "character/proto/ActionPrototypes.h"
#include "tests/character/behaviour/PlanFixtures.h"

namespace {

// The draws a case's seed gives: u[i] scaled as frand, u.Raw(i) as drawn.
struct Draws {
    // Raw draws in the order the seed yields them; at() throws on an index past the end, so a
    // predicate that reads more draws than its case counts fails instead of reading past the
    // vector.
    std::vector<int> d;
    float operator[](size_t i) const { return Unit(d.at(i)); }
    // Modulo branches, such as the loop count taken from Raw(3) % 3, need the unscaled value
    // rather than the Unit scaling.
    int Raw(size_t i) const { return d.at(i); }
};

struct PlanCase {
    // Action name handed to ExpandAction; together with branch it must be unique, because the
    // EDGES test finds its case by that pair and takes the first match.
    const char* name;
    const char* branch;
    int draws; // draws the seed is chosen over
    // Holds for the draws that lead into this branch; SeedWhere searches for a seed whose first
    // draws meet it.
    std::function<bool(const Draws&)> when;
    // Appends the expected requests in order; each Draw call marks a draw the plan takes at that
    // point, and Used later reports how many were taken.
    std::function<void(ExpectedPlan&)> plan;
    // asleep and pajama are written into the stats' bsl and pajama before expanding; kotatsu adds
    // a kotatsu item to her belongings. asleep and kotatsu are also handed to ExpectedPlan.
    bool asleep = false;
    bool pajama = false;
    bool kotatsu = false;
};

// Predicate for cases whose plan has no chance branch, so any seed serves.
auto Always = [](const Draws&) { return true; };

// Tail shared by the short and long roll. The second wait follows from the first: the short roll
// waits 20000t and then 5000t, the long roll waits 5000t and then 30000t.
void RollEnd(ExpectedPlan& e, const char* firstWait) {
    e.Draw();
    e.A("wait", firstWait);
    e.A("roll01");
    e.A("wait", firstWait == std::string("20000t") ? "5000t" : "30000t");
    e.A("roll03");
    e.A("wait", "5000t");
    e.A("roll04");
    e.A("wait", "5000t");
    e.A("roll05");
}

// Leaving the room by the door; DoorBack is the return, with the same door motions placed around
// roomOut in.
void DoorOut(ExpectedPlan& e) {
    e.S("doorOut00", 1, 1);
    e.A("roomOut", "out");
    e.A("doorIn00");
}

void DoorBack(ExpectedPlan& e) {
    e.A("doorOut00");
    e.A("roomOut", "in");
    e.A("doorIn00");
}

// The five sleepOut steps that both the houchou and halfsleeping plans open with.
void SleepOutStart(ExpectedPlan& e) {
    for (const char* name : {"sleepOut01", "sleepOut05", "sleepOut06", "sleepOut07", "sleepOutL07"})
        e.A(name);
}

// Shared by the plain asleep case and the kotatsu-owned one. Owning the kotatsu must therefore
// leave these requests unchanged, apart from whatever ExpectedPlan derives from its kotatsu flag.
void Houchou(ExpectedPlan& e) {
    SleepOutStart(e);
    e.W(150, -150, 1, 0);
    e.W(150, -400, 0, 0);
    e.A("houchouHandle00");
    e.W(150, -150, 0, 0);
    e.R(0, 1);
    e.A("monkeySleep00", "10000t");
    e.R(1, 1);
    e.A("monkeySleep00", "10000t");
    e.W(150, -150, 0, 0);
    e.W(150, -400, 0, 0);
    e.A("houchouRelease00");
    e.W(150, -150, 0, 0);
    // Ends by blending 50 back into bed and sleeping, the same close as HalfSleeping.
    e.Blend(50);
    e.S("sleepInSleep00", 0, 1);
    e.A("sleep", "10000t");
}

// Used for both the asleep and the awake case, so whether bsl is set must not change these
// requests.
void HalfSleeping(ExpectedPlan& e) {
    SleepOutStart(e);
    e.R(1, 0);
    e.W(-150, 100, 0, 0);
    e.R(0, 0);
    e.Blend(50);
    e.S("sleepInSleep00", 0, 1);
    e.A("sleep", "10000t");
}

// The Draw here is the one that picks among the kotatsu variants (u[0] in their predicates); every
// kotatsu and papaMakura plan opens with these steps and closes with KotatsuEnd.
void KotatsuStart(ExpectedPlan& e) {
    e.W(-100, 100, 1, 0);
    e.S("kotatsuIn00", 0, 1);
    e.Draw();
}

void KotatsuEnd(ExpectedPlan& e) {
    e.A("kotatsuOut00");
    e.W(-150, 0, 1, 0);
    e.W(-150, 150, 0, 1);
}

// Fridge and eating opening for milk and ice cream; handle is the item's own pick-up motion, and
// the Draw is the one u[0] reads in those cases.
void SnackStart(ExpectedPlan& e, const char* handle) {
    e.S("reizoukoOn00", 1, 1);
    e.A(handle);
    e.A("reizoukoOn01");
    e.W(-100, 100, 1, 0);
    e.S("eatDown00", 0, 1);
    e.Draw();
}

// Common dismount of the two segway rides that mount with segwayOn00; the standing ride has its
// own end.
void SegwayEnd(ExpectedPlan& e) {
    e.A("segway04");
    e.A("segway00", "2000t");
    e.Blend(30);
    e.MoveToStart("segway01", "segwayOffPP02");
    e.Blend(10);
    e.A("segwayOffPP02");
    e.A("segwayOffP02");
    e.A("segwayOff02");
}

void TeleporterEnd(ExpectedPlan& e) {
    e.S("teleporterReleaseP00", 1, 1);
    e.A("teleporterRelease00");
}

// Otama plan with its three motion slots filled by the case; the Draw before first, second and
// third takes the draw that u[0], u[1] and u[2] test in the predicates.
void OtamaPlan(ExpectedPlan& e, const char* first, const char* second, const char* third) {
    e.W(150, -150, 1, 0);
    e.W(150, -400, 0, 0);
    e.A("otamaHandle00");
    e.A("flypanBHandle00");
    e.W(150, -150, 0, 0);
    e.S("doorOut00", 0, 1);
    e.A("roomOut", "out");
    e.A("doorIn00");
    e.A("roomOut", "out2");
    e.A("roomOut", "in");
    e.Draw();
    e.A(first);
    e.Draw();
    e.A(second);
    e.A("wait", "3000t");
    e.Draw();
    e.A(third);
    e.A("wait", "5000t");
    e.A("roomOut", "out");
    e.A("doorOut00");
    e.A("roomOut", "in");
    e.A("doorIn00");
    e.W(150, -150, 1, 0);
    e.W(150, -400, 0, 0);
    e.A("flypanBRelease00");
    e.A("otamaRelease00");
    e.W(150, -150, 0, 1);
}

// A case's draw count is how many draws its seed is chosen over. Cases using Always with a count
// of 0 accept any seed; those with a larger count still fetch that many draws for the check after
// the plan.
std::vector<PlanCase> Cases() {
    std::vector<PlanCase> c;
    c.push_back({"stand", "", 0, Always, [](ExpectedPlan& e) { e.A("stand", "10000t"); }});
    // u[2] is the third draw. The wash case counts two draws for its lone R(1,1), so the R step
    // comes first here and the Draw takes index 2.
    c.push_back({"dance", "monkey", 3, [](auto& u) { return u[2] < 0.2f; },
                 [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.Draw();
                     e.A("monkey", "10000t");
                     e.A("stand", "5000t");
                 }});
    // Raw(3) % 3 fixes the loop count written as teijin00's argument: a remainder of 0 gives
    // 0.000000, and 2 gives 2.000000 in the next case.
    c.push_back({"dance", "no loops", 4, [](auto& u) { return u[2] >= 0.2f && u.Raw(3) % 3 == 0; },
                 [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.Draw();
                     e.A("teijin00", "0.000000");
                     e.Draw();
                     e.A("stand", "5000t");
                 }});
    // The trailing false, false, true set asleep, pajama and kotatsu, so this branch is checked
    // with a kotatsu among her items.
    c.push_back({"dance", "two loops, kotatsu owned", 4, [](auto& u) { return u[2] >= 0.2f && u.Raw(3) % 3 == 2; },
                 [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.Draw();
                     e.A("teijin00", "2.000000");
                     e.Draw();
                     e.A("stand", "5000t");
                 },
                 false, false, true});
    c.push_back({"wash", "", 2, Always, [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.A("washHands00");
                     e.A("washHands01", "15000t");
                 }});
    c.push_back({"hiji", "", 0, Always, [](ExpectedPlan& e) {
                     e.A("hiji00");
                     e.A("wait", "5000t");
                 }});
    c.push_back({"hechyo", "", 0, Always, [](ExpectedPlan& e) { e.A("hechyo01"); }});
    // The senti cases split u[0] at 0.7: below gives senti00, at or above gives senti01; EDGES
    // checks both sides.
    c.push_back({"senti", "00", 1, [](auto& u) { return u[0] < 0.7f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.A("senti00");
                     e.A("wait", "3000t");
                 }});
    c.push_back({"senti", "01", 1, [](auto& u) { return u[0] >= 0.7f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.A("senti01");
                     e.A("wait", "3000t");
                 }});
    // The three roll lengths split u[0] at 0.4 and 0.8.
    c.push_back({"roll", "short", 1, [](auto& u) { return u[0] < 0.4f; },
                 [](ExpectedPlan& e) {
                     e.S("roll00", 1, 1);
                     RollEnd(e, "20000t");
                 }});
    c.push_back({"roll", "long", 1, [](auto& u) { return u[0] >= 0.4f && u[0] < 0.8f; },
                 [](ExpectedPlan& e) {
                     e.S("roll00", 1, 1);
                     RollEnd(e, "5000t");
                 }});
    // The half roll skips roll01 and roll03 and takes its draw straight after roll00.
    c.push_back({"roll", "half", 1, [](auto& u) { return u[0] >= 0.8f; },
                 [](ExpectedPlan& e) {
                     e.S("roll00", 1, 1);
                     e.Draw();
                     e.A("wait", "5000t");
                     e.A("roll04");
                     e.A("wait", "20000t");
                     e.A("roll05");
                 }});
    // u[2] below 0.1 adds a box03 round with three more box02 before box01.
    c.push_back({"box", "extra round", 3, [](auto& u) { return u[2] < 0.1f; },
                 [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.A("box00");
                     e.A("box02", "10");
                     e.Draw();
                     e.A("box03");
                     e.A("box02", "3");
                     e.A("box01");
                 }});
    c.push_back({"box", "", 3, [](auto& u) { return u[2] >= 0.1f; },
                 [](ExpectedPlan& e) {
                     e.R(1, 1);
                     e.A("box00");
                     e.A("box02", "10");
                     e.Draw();
                     e.A("box01");
                 }});
    // Going to bed walks to the start of sleepIn, then blends 40 into it, with no draws.
    c.push_back({"sleep", "", 0, Always, [](ExpectedPlan& e) {
                     e.WalkToStart("sleepIn", 1, 1);
                     e.Blend(40);
                     e.A("sleepIn");
                 }});
    // The trailing true is asleep, so bsl is 1 when this is expanded.
    c.push_back({"sleeping", "", 0, Always, [](ExpectedPlan& e) { e.A("sleep", "20000t"); }, true});
    // u[0] splits at 0.2 and 0.6: sit up below 0.2, turn up to 0.6, toss from there. All three
    // share the opening sleep and sleep01 and the closing sleep02 and sleep.
    c.push_back({"sleepingmove", "turn", 1, [](auto& u) { return u[0] >= 0.2f && u[0] < 0.6f; },
                 [](ExpectedPlan& e) {
                     e.A("sleep", "5000t");
                     e.A("sleep01");
                     e.Draw();
                     e.A("sleep03");
                     e.A("sleep02");
                     e.A("sleep", "10000t");
                 },
                 true});
    c.push_back({"sleepingmove", "toss", 1, [](auto& u) { return u[0] >= 0.6f; },
                 [](ExpectedPlan& e) {
                     e.A("sleep", "5000t");
                     e.A("sleep01");
                     e.Draw();
                     e.A("sleep04", "5");
                     e.A("sleep02");
                     e.A("sleep", "10000t");
                 },
                 true});
    c.push_back({"sleepingmove", "sit up", 1, [](auto& u) { return u[0] < 0.2f; },
                 [](ExpectedPlan& e) {
                     e.A("sleep", "5000t");
                     e.A("sleep01");
                     e.Draw();
                     e.A("sleepUp00");
                     e.A("wait", "10000t");
                     e.A("sleepUp01");
                     e.A("sleep02");
                     e.A("sleep", "10000t");
                 },
                 true});
    // Same opening as the sit-up move, then a four-point osageBexla00 tour before moving to the
    // start of osageBexlaOff00.
    c.push_back({"osageBexla", "", 1, [](auto& u) { return u[0] >= 0.2f; },
                 [](ExpectedPlan& e) {
                     e.A("sleep", "5000t");
                     e.A("sleep01");
                     e.Draw();
                     e.A("sleepUp00");
                     e.A("osageBexlaOn00");
                     e.Move("osageBexla00", 250, 100);
                     e.Move("osageBexla00", -200, 250);
                     e.Move("osageBexla00", -200, -100);
                     e.Move("osageBexla00", 250, -100);
                     e.MoveToStart("osageBexla00", "osageBexlaOff00");
                     e.A("osageBexlaOff00");
                     e.A("sleepUp01");
                     e.A("sleep02");
                     e.A("sleep", "10000t");
                 },
                 true});
    // Both sleep states must give the same requests.
    c.push_back({"halfsleeping", "asleep", 4, Always, HalfSleeping, true});
    c.push_back({"halfsleeping", "awake", 4, Always, HalfSleeping, false});
    c.push_back({"houchou", "asleep", 4, Always, Houchou, true});
    c.push_back({"houchou", "asleep, kotatsu owned", 4, Always, Houchou, true, false, true});
    c.push_back({"resleep", "", 0, Always, [](ExpectedPlan& e) {
                     e.A("sleepOut01");
                     e.A("wait", "10000t");
                     e.A("sleepOut02");
                     e.A("sleep", "10000t");
                 }});
    // The remainders Raw(0) % 5 == 4 and Raw(1) % 5 == 0 pin the counts, written as 4.000000 for
    // sleepOut03 and 0.000000 for sleepOut08.
    c.push_back({"wakeup", "", 2, [](auto& u) { return u.Raw(0) % 5 == 4 && u.Raw(1) % 5 == 0; },
                 [](ExpectedPlan& e) {
                     e.A("sleepOut01");
                     e.Draw();
                     e.A("sleepOut03", "4.000000");
                     e.A("sleepOut05");
                     e.A("sleepOut06");
                     e.A("sleepOut07");
                     e.Draw();
                     e.A("sleepOut08", "0.000000");
                     e.A("sleepOut09");
                     e.A("sleepOutL09");
                 },
                 true});
    // Out of the door, a 15000t wait away, and back in, with no draws.
    c.push_back({"eat", "", 0, Always, [](ExpectedPlan& e) {
                     DoorOut(e);
                     e.A("wait", "15000t");
                     DoorBack(e);
                 }});
    // Each of the four draws falls on the side that adds its motion: u[0] adds furo01, u[1]
    // furo02, u[2] furo03 and u[3] the second furo00. The no extra case puts every draw on the
    // other side and keeps only the waits.
    c.push_back({"furo", "every extra", 4,
                 [](auto& u) { return u[0] < 0.5f && u[1] < 0.8f && u[2] < 0.1f && u[3] < 0.5f; },
                 [](ExpectedPlan& e) {
                     DoorOut(e);
                     e.A("wait", "4000t");
                     e.A("furo00");
                     e.A("wait", "3000t");
                     e.Draw();
                     e.A("furo01");
                     e.A("wait", "5000t");
                     e.Draw();
                     e.A("furo02");
                     e.A("wait", "1000t");
                     e.Draw();
                     e.A("furo03");
                     e.A("wait", "5000t");
                     e.Draw();
                     e.A("furo00");
                     e.A("wait", "3000t");
                     DoorBack(e);
                 }});
    c.push_back({"furo", "no extra", 4,
                 [](auto& u) { return u[0] >= 0.5f && u[1] >= 0.8f && u[2] >= 0.1f && u[3] >= 0.5f; },
                 [](ExpectedPlan& e) {
                     DoorOut(e);
                     e.A("wait", "4000t");
                     e.A("furo00");
                     e.A("wait", "3000t");
                     e.Draw();
                     e.A("wait", "5000t");
                     e.Draw();
                     e.A("wait", "1000t");
                     e.Draw();
                     e.A("wait", "5000t");
                     e.Draw();
                     e.A("wait", "3000t");
                     DoorBack(e);
                 }});
    // With pajama unset, changing into pyjamas takes no draw. Out of pyjamas (pajama set) draws
    // once, and below 0.8 also runs the accessory change with select.
    c.push_back({"change", "into pyjamas", 0, Always, [](ExpectedPlan& e) {
                     e.W(150, -150, 1, 0);
                     e.W(150, -400, 0, 0);
                     e.A("changeAcce");
                     e.A("changeCloth", "pajama");
                     e.A("wait", "10000t");
                     e.W(150, -150, 0, 1);
                 }});
    c.push_back({"change", "out of pyjamas", 1, [](auto& u) { return u[0] < 0.8f; },
                 [](ExpectedPlan& e) {
                     e.W(150, -150, 1, 0);
                     e.W(150, -400, 0, 0);
                     e.Draw();
                     e.A("changeAcce", "select");
                     e.A("changeCloth");
                     e.A("wait", "10000t");
                     e.W(150, -150, 0, 1);
                 },
                 false, true});
    c.push_back({"change", "out of pyjamas, no accessories", 1, [](auto& u) { return u[0] >= 0.8f; },
                 [](ExpectedPlan& e) {
                     e.W(150, -150, 1, 0);
                     e.W(150, -400, 0, 0);
                     e.Draw();
                     e.A("changeCloth");
                     e.A("wait", "10000t");
                     e.W(150, -150, 0, 1);
                 },
                 false, true});
    // zaplenu_ed repeats the zaplenu opening with a shorter wait, then adds the ending and the tv
    // replacement motions.
    c.push_back({"zaplenu", "", 0, Always, [](ExpectedPlan& e) {
                     e.S("tvDown00", 1, 1);
                     e.A("zaplenu");
                     e.A("wait", "2000t");
                     e.A("tvUp00");
                 }});
    c.push_back({"zaplenu_ed", "", 0, Always, [](ExpectedPlan& e) {
                     e.S("tvDown00", 1, 1);
                     e.A("zaplenu");
                     e.A("wait", "1000t");
                     e.A("ending");
                     e.A("wait", "7000t");
                     e.A("tvBroken00");
                     e.A("wait", "13000t");
                     e.A("tvNew00");
                 }});
    // u[0] below 0.5 sits, and u[1] then picks lean or swing at 0.5.
    c.push_back({"chair", "sit, lean", 2, [](auto& u) { return u[0] < 0.5f && u[1] < 0.5f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("chairDown00", 1, 1);
                     e.Draw();
                     e.A("chair02");
                     e.A("chair04", "3");
                     e.A("chair03");
                     e.A("chairUp00");
                 }});
    c.push_back({"chair", "sit, swing", 2, [](auto& u) { return u[0] < 0.5f && u[1] >= 0.5f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("chairDown00", 1, 1);
                     e.Draw();
                     e.A("chair01", "6");
                     e.A("chair00");
                     e.A("chairUp00");
                 }});
    // Riding, u[1] picks: below 0.5 a second chairRide00, from 0.5 to 0.7 a chairRide01 turn, from
    // 0.7 a single ride.
    for (int ride = 0; ride < 3; ++ride) {
        c.push_back({"chair",
                     ride == 0   ? "ride twice"
                     : ride == 1 ? "ride, turn"
                                 : "ride once",
                     2,
                     [ride](auto& u) {
                         return u[0] >= 0.5f && (ride == 0   ? u[1] < 0.5f
                                                 : ride == 1 ? u[1] >= 0.5f && u[1] < 0.7f
                                                             : u[1] >= 0.7f);
                     },
                     [ride](ExpectedPlan& e) {
                         e.Draw();
                         e.S("chairRideOn00", 1, 1);
                         e.A("chairRide00");
                         e.Draw();
                         if (ride == 0)
                             e.A("chairRide00");
                         if (ride == 1)
                             e.A("chairRide01");
                         e.A("chairRideOff00");
                     }});
    }
    // u[0] splits at 0.1, 0.5 and 0.8 into rest, 03, 06 and 01.
    c.push_back({"kotatsu", "rest", 1, [](auto& u) { return u[0] < 0.1f; },
                 [](ExpectedPlan& e) {
                     KotatsuStart(e);
                     e.A("wait", "15000t");
                     KotatsuEnd(e);
                 }});
    c.push_back({"kotatsu", "03", 1, [](auto& u) { return u[0] >= 0.1f && u[0] < 0.5f; },
                 [](ExpectedPlan& e) {
                     KotatsuStart(e);
                     e.A("kotatsu03");
                     e.A("kotatsu04", "10000t");
                     e.A("kotatsu05");
                     KotatsuEnd(e);
                 }});
    c.push_back({"kotatsu", "06", 1, [](auto& u) { return u[0] >= 0.5f && u[0] < 0.8f; },
                 [](ExpectedPlan& e) {
                     KotatsuStart(e);
                     e.A("kotatsu06");
                     e.A("wait", "15000t");
                     e.A("kotatsu07");
                     KotatsuEnd(e);
                 }});
    c.push_back({"kotatsu", "01", 1, [](auto& u) { return u[0] >= 0.8f; },
                 [](ExpectedPlan& e) {
                     KotatsuStart(e);
                     e.A("wait", "10000t");
                     e.A("kotatsu01");
                     e.A("wait", "30000t");
                     e.A("kotatsu02");
                     e.A("wait", "10000t");
                     KotatsuEnd(e);
                 }});
    // low 1 is branch 01, taken with u[0] below 0.5; low 0 is branch 03, taken at or above. The
    // equality keeps each branch on its own side.
    for (int low = 0; low < 2; ++low) {
        c.push_back({"papaMakura", low ? "01" : "03", 1, [low](auto& u) { return (u[0] < 0.5f) == (low == 1); },
                     [low](ExpectedPlan& e) {
                         KotatsuStart(e);
                         e.A("papaMakura00");
                         e.A(low ? "papaMakura01" : "papaMakura03");
                         e.A("wait", "5000t");
                         e.A("papaMakura02", "30000t");
                         e.A("papaMakura04");
                         KotatsuEnd(e);
                     }});
    }
    for (int low = 0; low < 2; ++low) {
        // Milk: below 0.5 a wait and a third milk01 sip, otherwise milk02 ends the drinking.
        c.push_back({"milk", low ? "third sip" : "last sip", 1, [low](auto& u) { return (u[0] < 0.5f) == (low == 1); },
                     [low](ExpectedPlan& e) {
                         SnackStart(e, "milkHandle00");
                         e.A("milk00");
                         e.A("milk01");
                         e.A("milk01");
                         if (low) {
                             e.A("wait", "2000t");
                             e.A("milk01");
                         } else {
                             e.A("milk02");
                         }
                         e.A("eatUp00");
                         e.A("eaten", "milk");
                         e.A("milkRelease00");
                         e.W(-100, 100, 1, 1);
                     }});
        // Ice cream uses the same low flag with its own threshold of 0.3: below it one extra
        // iceCream02 bite.
        c.push_back({"iceCream", low ? "extra bite" : "", 1, [low](auto& u) { return (u[0] < 0.3f) == (low == 1); },
                     [low](ExpectedPlan& e) {
                         SnackStart(e, "iceCreamHandle00");
                         e.A("iceCream00");
                         e.A("iceCream02");
                         e.A("iceCream02");
                         e.A("wait", "3000t");
                         e.A("iceCream02");
                         if (low)
                             e.A("iceCream02");
                         e.A("iceCreamRelease00");
                         e.A("wait", "3000t");
                         e.A("eaten", "iceCream");
                         e.A("eatUp01");
                         e.W(-100, 100, 1, 1);
                     }});
    }
    // No draws: walks to two fixed spots, with monkey counts of 10 and 5.
    c.push_back({"domohornWinkle", "", 0, Always, [](ExpectedPlan& e) {
                     e.S("domohornHandle00", 1, 1);
                     e.A("domohornHandleL00");
                     e.W(0, 200, 1, 1);
                     e.A("monkey", "10");
                     e.W(250, 100, 1, 1);
                     e.A("monkey", "5");
                     e.S("domohornReleaseP00", 1, 1);
                     e.A("domohornRelease00");
                 }});
    // u[0] at 0.5 splits punching from hugging; only the punch blends 30 into punchingBag05.
    c.push_back({"punchingBag", "punch", 1, [](auto& u) { return u[0] < 0.5f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("punchingBagP03", 1, 1);
                     e.A("punchingBag03");
                     e.A("wait", "20000t");
                     e.A("punchingBag03", "last");
                     e.Blend(30);
                     e.A("punchingBag05");
                 }});
    c.push_back({"punchingBag", "hug", 1, [](auto& u) { return u[0] >= 0.5f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("punchingBag04", 1, 1);
                     e.A("wait", "10000t");
                 }});
    // tour 1 is taken below the threshold: 0.3 for the body blade tour and 0.5 for the light
    // saber's second place.
    for (int tour = 0; tour < 2; ++tour) {
        c.push_back({"bodyBlade", tour ? "tour" : "stay", 1, [tour](auto& u) { return (u[0] < 0.3f) == (tour == 1); },
                     [tour](ExpectedPlan& e) {
                         e.S("bodyBladeHandleP01", 1, 1);
                         e.A("bodyBladeHandle01");
                         e.A("bodyBladeHandleL01");
                         e.W(250, 100, 1, 1);
                         e.Draw();
                         if (tour) {
                             e.A("bodyBlade02");
                             e.Move("bodyBlade03", 250, -100);
                             e.Move("bodyBlade03", -200, -100);
                             e.Move("bodyBlade03", -200, 250);
                             e.Move("bodyBlade03", 250, 100);
                             e.A("bodyBlade04");
                         } else {
                             e.A("bodyBlade00");
                             e.A("bodyBlade01");
                             e.W(0, 200, 1, 1);
                             e.A("bodyBlade01");
                         }
                         e.S("bodyBladeReleaseP00", 1, 1);
                         e.A("bodyBladeRelease00");
                     }});
        c.push_back({"lightSaber", tour ? "second place" : "", 1,
                     [tour](auto& u) { return (u[0] < 0.5f) == (tour == 1); },
                     [tour](ExpectedPlan& e) {
                         e.S("lightSaberHandle00", 1, 1);
                         e.A("lightSaberHandleL00");
                         e.W(200, 200, 1, 1);
                         e.A("lightSaber00");
                         e.A("lightSaber01", "10");
                         e.Blend(15);
                         e.A("lightSaber02");
                         e.A("wait", "10000t");
                         e.A("lightSaber02", "last");
                         e.Draw();
                         if (tour) {
                             e.W(-100, 200, 1, 1);
                             e.A("lightSaber02");
                             e.A("wait", "5000t");
                             e.A("lightSaber02", "last");
                         }
                         e.S("lightSaberReleaseP00", 1, 1);
                         e.A("lightSaberRelease00");
                     }});
    }
    // u[0] at 0.9 chooses between the seated rides and the standing ride. Seated, u[1] at 0.7
    // chooses the tour or the short ride, which is why the standing ride counts only one draw.
    c.push_back({"segway", "tour", 2, [](auto& u) { return u[0] < 0.9f && u[1] < 0.7f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("segwayOn00", 1, 1);
                     e.A("segwayOnL00");
                     e.A("segwayOnLL00");
                     e.Blend(30);
                     e.Draw();
                     e.Move("segway02", -200, 200);
                     e.Blend(30);
                     e.Move("segway01", 250, 200);
                     e.Blend(30);
                     e.Move("segway02", -200, 200);
                     e.Blend(30);
                     e.Move("segway01", 170, 200);
                     e.Blend(15);
                     e.Move("segway02", 170, -400);
                     e.Blend(30);
                     e.Move("segway03", 170, 200);
                     e.Blend(15);
                     e.Move("segway01", -200, 200);
                     e.Blend(30);
                     e.Move("segway03", 250, 200);
                     e.Blend(30);
                     e.Move("segway01", 0, 200);
                     SegwayEnd(e);
                 }});
    c.push_back({"segway", "short ride", 2, [](auto& u) { return u[0] < 0.9f && u[1] >= 0.7f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("segwayOn00", 1, 1);
                     e.A("segwayOnL00");
                     e.A("segwayOnLL00");
                     e.Blend(30);
                     e.Draw();
                     e.Move("segway01", 0, 200);
                     SegwayEnd(e);
                 }});
    c.push_back({"segway", "standing ride", 1, [](auto& u) { return u[0] >= 0.9f; },
                 [](ExpectedPlan& e) {
                     e.Draw();
                     e.S("segwayOn01", 1, 1);
                     e.A("segwayOnL01");
                     e.Blend(20);
                     e.Move("segway05", 0, 200);
                     e.A("segway06");
                     e.Blend(20);
                     e.Move("segway05", 350, 250);
                     e.Blend(10);
                     e.A("segwayOff03");
                 }});
    // No draws: handle, walk, three bodyVac01 passes, then back to the same spot to release.
    c.push_back({"bodyVac", "", 0, Always, [](ExpectedPlan& e) {
                     e.S("bodyVacHandle00", 1, 1);
                     e.A("bodyVacHandleL00");
                     e.W(310, 30, 1, 0);
                     e.S("bodyVac00", 0, 1);
                     e.A("bodyVac01");
                     e.A("bodyVac01");
                     e.A("bodyVac01");
                     e.A("bodyVac02");
                     e.W(310, 30, 1, 0);
                     e.S("bodyVacReleaseP00", 0, 1);
                     e.A("bodyVacRelease00");
                 }});
    // more 1, below 0.5, adds one extra loop before switching off; the vibrator and the fan share
    // the flag and threshold.
    for (int more = 0; more < 2; ++more) {
        c.push_back({"bodyVibrator", more ? "longer" : "", 1, [more](auto& u) { return (u[0] < 0.5f) == (more == 1); },
                     [more](ExpectedPlan& e) {
                         e.S("bodyVibratorOn00", 1, 1);
                         e.A("bodyVibrator00", "10");
                         e.A("bodyVibrator01", "20");
                         e.A("bodyVibrator00", "10");
                         e.Draw();
                         if (more)
                             e.A("bodyVibrator01", "10");
                         e.A("bodyVibratorOff00");
                     }});
        c.push_back({"senpuki", more ? "longer" : "", 1, [more](auto& u) { return (u[0] < 0.5f) == (more == 1); },
                     [more](ExpectedPlan& e) {
                         e.S("senpukiOn00", 1, 1);
                         e.A("senpuki00");
                         e.Draw();
                         if (more)
                             e.A("senpuki01");
                         e.A("senpukiOff00");
                     }});
    }
    // Below 0.7 the teleporter round trip runs teleporter00 twice and then teleporter02; from 0.7
    // it fails with teleporter01. Both end with TeleporterEnd.
    c.push_back({"teleporter", "round trip", 1, [](auto& u) { return u[0] < 0.7f; },
                 [](ExpectedPlan& e) {
                     e.S("teleporterHandle00", 1, 1);
                     e.A("teleporterHandleL00");
                     e.Draw();
                     e.S("teleporter00", 1, 1);
                     e.S("teleporter00", 1, 1);
                     e.S("teleporter02", 1, 1);
                     e.A("wait", "5000t");
                     e.A("doorIn00");
                     TeleporterEnd(e);
                 }});
    c.push_back({"teleporter", "fail", 1, [](auto& u) { return u[0] >= 0.7f; },
                 [](ExpectedPlan& e) {
                     e.S("teleporterHandle00", 1, 1);
                     e.A("teleporterHandleL00");
                     e.Draw();
                     e.S("teleporter01", 1, 1);
                     TeleporterEnd(e);
                 }});
    // Two of the otama combinations: each predicate pins all three draws to the sides that give
    // its motions, with u[2] split at 0.2.
    c.push_back({"otama", "00 01 01", 3, [](auto& u) { return u[0] < 0.5f && u[1] >= 0.5f && u[2] >= 0.2f; },
                 [](ExpectedPlan& e) { OtamaPlan(e, "otama00", "otama01", "otama01"); }});
    c.push_back({"otama", "01 00 00", 3, [](auto& u) { return u[0] >= 0.5f && u[1] < 0.5f && u[2] < 0.2f; },
                 [](ExpectedPlan& e) { OtamaPlan(e, "otama01", "otama00", "otama00"); }});
    // u[0] splits at 0.3 and 0.6. The raw remainders pin the counts and motions that follow, so
    // each case's arguments come out exactly as written.
    c.push_back({"conga", "02", 2, [](auto& u) { return u[0] < 0.3f && u.Raw(1) % 4 == 3; },
                 [](ExpectedPlan& e) {
                     e.S("congaOn00", 1, 1);
                     e.A("conga00");
                     e.Draw();
                     e.Draw();
                     e.A("conga02", "13.000000");
                     e.A("conga03");
                     e.A("congaOff00");
                 }});
    c.push_back({"conga", "05 01", 3,
                 [](auto& u) { return u[0] >= 0.3f && u[0] < 0.6f && u.Raw(1) % 2 == 1 && u.Raw(2) % 4 == 0; },
                 [](ExpectedPlan& e) {
                     e.S("congaOn00", 1, 1);
                     e.A("conga00");
                     e.Draw();
                     e.Draw();
                     e.A("conga05", "3.000000");
                     e.Draw();
                     e.A("conga01", "7.000000");
                     e.A("conga03");
                     e.A("congaOff00");
                 }});
    c.push_back({"conga", "05 06", 2, [](auto& u) { return u[0] >= 0.6f && u.Raw(1) % 4 == 2; },
                 [](ExpectedPlan& e) {
                     e.S("congaOn00", 1, 1);
                     e.A("conga00");
                     e.Draw();
                     e.Draw();
                     e.A("conga05", "9.000000");
                     e.A("conga06");
                     e.A("conga03");
                     e.A("congaOff00");
                 }});
    return c;
}

// The case's plan from the seed, and exactly the draws that it takes.
void ExpectPlanAfter(const PlanCase& pc, unsigned seed, const std::string& what) {
    // A kotatsu item is added only when the case asks for one; the items vector is handed to
    // PlanCharacter.
    std::vector<CItem*> items;
    if (pc.kotatsu)
        items.push_back(new FakeItem("kotatsu", FakeItem::GOODS, 1000, true));
    PlanCharacter pcChar("plans", items);
    CCharacter& character = pcChar.character;
    // Sleep and pyjama state decide which plan variants apply, so both are set before expanding.
    character.GetStats().bsl = pc.asleep ? 1 : 0;
    character.GetStats().pajama = pc.pajama ? 1 : 0;

    // One draw more than the case counts, so draws[expected.Used()] exists even when the plan
    // takes every counted draw: it is the draw that must come next.
    const std::vector<int> draws = DrawsAfter(seed, pc.draws + 1);
    // ExpectedPlan is built from the same draws and flags the character sees.
    ExpectedPlan expected(draws, pc.asleep, pc.kotatsu);
    pc.plan(expected);

    // Reseeding replays the draws DrawsAfter fetched, so the character takes exactly those.
    SeedRand(seed);
    std::vector<CActRequest> plan;
    character.ExpandAction(plan, pc.name);
    EXPECT_EQ(Lines(plan), expected.lines) << what;
    // If the plan took more or fewer draws than the builder marked, the next Rand differs from
    // draws[Used()]. For example, senti marks one Draw, so Rand must return draws[1].
    EXPECT_EQ(Rand(), draws[expected.Used()]) << what << ": draws taken";
}

// A chance threshold of a plan and the case whose branch lies on one side
// of it: the draw that the case's seed gives just below the threshold, or
// the first value at or above it.
struct Edge {
    const char* name;
    const char* branch;
    // Index of the draw forced to the edge value.
    int draw;
    // The threshold exactly as written in the case's predicate.
    float threshold;
    // true forces the largest raw value whose Unit lies below threshold; false forces the raw
    // value right after it.
    bool below;
};

// clang-format off
const Edge EDGES[] = {
    {"dance", "monkey", 2, 0.2f, true},                 {"dance", "no loops", 2, 0.2f, false},
    {"senti", "00", 0, 0.7f, true},                     {"senti", "01", 0, 0.7f, false},
    {"roll", "short", 0, 0.4f, true},                   {"roll", "long", 0, 0.4f, false},
    {"roll", "long", 0, 0.8f, true},                    {"roll", "half", 0, 0.8f, false},
    {"box", "extra round", 2, 0.1f, true},              {"box", "", 2, 0.1f, false},
    {"sleepingmove", "sit up", 0, 0.2f, true},          {"sleepingmove", "turn", 0, 0.2f, false},
    {"sleepingmove", "turn", 0, 0.6f, true},            {"sleepingmove", "toss", 0, 0.6f, false},
    {"furo", "every extra", 0, 0.5f, true},             {"furo", "no extra", 0, 0.5f, false},
    {"furo", "every extra", 1, 0.8f, true},             {"furo", "no extra", 1, 0.8f, false},
    {"furo", "every extra", 2, 0.1f, true},             {"furo", "no extra", 2, 0.1f, false},
    {"furo", "every extra", 3, 0.5f, true},             {"furo", "no extra", 3, 0.5f, false},
    {"change", "out of pyjamas", 0, 0.8f, true},        {"change", "out of pyjamas, no accessories", 0, 0.8f, false},
    {"chair", "sit, lean", 0, 0.5f, true},              {"chair", "ride twice", 0, 0.5f, false},
    {"chair", "sit, lean", 1, 0.5f, true},              {"chair", "sit, swing", 1, 0.5f, false},
    {"chair", "ride twice", 1, 0.5f, true},             {"chair", "ride, turn", 1, 0.5f, false},
    {"chair", "ride, turn", 1, 0.7f, true},             {"chair", "ride once", 1, 0.7f, false},
    {"kotatsu", "rest", 0, 0.1f, true},                 {"kotatsu", "03", 0, 0.1f, false},
    {"kotatsu", "03", 0, 0.5f, true},                   {"kotatsu", "06", 0, 0.5f, false},
    {"kotatsu", "06", 0, 0.8f, true},                   {"kotatsu", "01", 0, 0.8f, false},
    {"papaMakura", "01", 0, 0.5f, true},                {"papaMakura", "03", 0, 0.5f, false},
    {"milk", "third sip", 0, 0.5f, true},               {"milk", "last sip", 0, 0.5f, false},
    {"iceCream", "extra bite", 0, 0.3f, true},          {"iceCream", "", 0, 0.3f, false},
    {"punchingBag", "punch", 0, 0.5f, true},            {"punchingBag", "hug", 0, 0.5f, false},
    {"bodyBlade", "tour", 0, 0.3f, true},               {"bodyBlade", "stay", 0, 0.3f, false},
    {"lightSaber", "second place", 0, 0.5f, true},      {"lightSaber", "", 0, 0.5f, false},
    {"segway", "tour", 0, 0.9f, true},                  {"segway", "standing ride", 0, 0.9f, false},
    {"segway", "tour", 1, 0.7f, true},                  {"segway", "short ride", 1, 0.7f, false},
    {"bodyVibrator", "longer", 0, 0.5f, true},          {"bodyVibrator", "", 0, 0.5f, false},
    {"senpuki", "longer", 0, 0.5f, true},               {"senpuki", "", 0, 0.5f, false},
    {"teleporter", "round trip", 0, 0.7f, true},        {"teleporter", "fail", 0, 0.7f, false},
    {"otama", "00 01 01", 0, 0.5f, true},               {"otama", "01 00 00", 0, 0.5f, false},
    {"otama", "01 00 00", 1, 0.5f, true},               {"otama", "00 01 01", 1, 0.5f, false},
    {"otama", "01 00 00", 2, 0.2f, true},               {"otama", "00 01 01", 2, 0.2f, false},
    {"conga", "02", 0, 0.3f, true},                     {"conga", "05 01", 0, 0.3f, false},
    {"conga", "05 01", 0, 0.6f, true},                  {"conga", "05 06", 0, 0.6f, false},
};
// clang-format on

} // namespace

// A zero seed means SeedWhere found none meeting the predicate, and stops the test for that case.
TEST(CharacterPlans, EveryPlanGivesItsRequestsInOrder) {
    for (const PlanCase& pc : Cases()) {
        const std::string what = std::string(pc.name) + " " + pc.branch;
        const unsigned seed = SeedWhere(pc.draws, [&](const std::vector<int>& d) { return pc.when(Draws{d}); });
        ASSERT_NE(seed, 0u) << what;
        ExpectPlanAfter(pc, seed, what);
    }
}

// Every threshold is tested from both sides with the branch each side must give, so a threshold
// moved by a single raw step or a flipped comparison fails.
TEST(CharacterPlans, EachChanceBranchHoldsRightBesideItsThreshold) {
    const std::vector<PlanCase> cases = Cases();
    for (const Edge& edge : EDGES) {
        const std::string what = std::string(edge.name) + " " + edge.branch + ", draw " + std::to_string(edge.draw) +
                                 (edge.below ? " just below " : " at or just above ") + std::to_string(edge.threshold);
        auto pc = std::find_if(cases.begin(), cases.end(), [&](const PlanCase& c) {
            return std::string(c.name) == edge.name && std::string(c.branch) == edge.branch;
        });
        ASSERT_NE(pc, cases.end()) << what;
        // The last value whose frand is below the threshold, or the one after.
        int value = (int)(edge.threshold * 32767.0f);
        while (Unit(value) >= edge.threshold)
            --value;
        while (Unit(value + 1) < edge.threshold)
            ++value;
        // For the at-or-above side, the next raw value is the first whose Unit reaches the
        // threshold.
        value += edge.below ? 0 : 1;
        // The seed must give that exact value at the edge's draw index while the case predicate
        // still holds for the other draws.
        const unsigned seed =
            SeedWithDraw(edge.draw, value, pc->draws, [&](const std::vector<int>& d) { return pc->when(Draws{d}); });
        ASSERT_NE(seed, 0u) << what;
        ExpectPlanAfter(*pc, seed, what);
    }
}

// Each name is expanded into a plan prefilled with one stale request. The plan must come back
// empty, and the next Rand must be the first draw after seed 5, so no draw was taken. Matching is
// exact: case, a trailing space and names of single motions all miss.
TEST(CharacterPlans, UnknownNamesAndCaseGiveNothing) {
    PlanCharacter pc("plans_unknown");
    for (const char* name : {"", "Stand", "stand ", "walk", "sleepOut01", "dancing"}) {
        SeedRand(5);
        std::vector<CActRequest> plan{CActRequest("left over")};
        pc.character.ExpandAction(plan, name);
        EXPECT_TRUE(plan.empty()) << name;
        EXPECT_EQ(Rand(), DrawsAfter(5, 1)[0]) << name;
    }
}

TEST(CharacterPlans, EveryRequestNameIsARegisteredPrototype) {
    std::set<std::string> names;
    for (const ActionPrototypeRow& row : ActionPrototypeTable())
        names.insert(row.name);
    // Plans contain blend steps, but blend is not a row of the prototype table, so the name is
    // admitted by hand.
    names.insert("blend");
    PlanCharacter pc("plans_names");
    for (const PlanCase& c : Cases()) {
        // Two hundred seeds per case reach many branches. pajama alternates with the seed's
        // parity, so the change plans are expanded both in and out of pyjamas.
        for (unsigned seed = 1; seed <= 200; ++seed) {
            SeedRand(seed);
            pc.character.GetStats().bsl = c.asleep ? 1 : 0;
            pc.character.GetStats().pajama = seed % 2;
            std::vector<CActRequest> plan;
            pc.character.ExpandAction(plan, c.name);
            // Every case name must expand to at least one request for every seed and state tried
            // here.
            ASSERT_FALSE(plan.empty()) << c.name;
            for (const CActRequest& request : plan)
                EXPECT_TRUE(names.count(request.name)) << c.name << ": " << request.name;
        }
    }
    // Every start a plan walks to is a prototype too.
    for (const std::string& name : StartActionNames())
        EXPECT_TRUE(names.count(name)) << name;
}

// Random walk targets must stay in the free floor box: x within 100..300 with the kotatsu owned
// and -200..300 without, z within 100..250. Over 5000 walks they must come within 5 of each x
// bound and within 2 of each z bound, so the whole range is reached.
TEST(CharacterPlans, RandomWalksStayOnTheFreeFloor) {
    struct Case {
        bool kotatsu;
        float minX, maxX;
    };
    const Case cases[] = {{true, 100.0f, 300.0f}, {false, -200.0f, 300.0f}};
    for (const Case& c : cases) {
        std::vector<CItem*> items;
        if (c.kotatsu)
            items.push_back(new FakeItem("kotatsu", FakeItem::GOODS, 1000, true));
        PlanCharacter pc("plans_walks", items);
        float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
        // The lowest and highest raw first draws, 0 and 32767, give the extreme targets; each must
        // still yield a single walk request naming exactly the returned x and z.
        for (int draw : {0, 32767}) {
            SeedRand(SeedForFirstDraw(draw));
            std::vector<CActRequest> plan;
            Vec3 target = pc.character.AddRandomWalk(plan, false, false);
            ASSERT_EQ(plan.size(), 1u);
            EXPECT_EQ(Line(plan[0]), "walk " + F(target.x) + " " + F(target.z));
        }
        SeedRand(3);
        for (int walk = 0; walk < 5000; ++walk) {
            std::vector<CActRequest> plan;
            Vec3 target = pc.character.AddRandomWalk(plan, false, false);
            lowX = std::min(lowX, target.x);
            highX = std::max(highX, target.x);
            lowZ = std::min(lowZ, target.z);
            highZ = std::max(highZ, target.z);
        }
        EXPECT_GE(lowX, c.minX);
        EXPECT_LE(highX, c.maxX);
        EXPECT_LT(lowX, c.minX + 5.0f);
        EXPECT_GT(highX, c.maxX - 5.0f);
        EXPECT_GE(lowZ, 100.0f);
        EXPECT_LE(highZ, 250.0f);
        EXPECT_LT(lowZ, 102.0f);
        EXPECT_GT(highZ, 248.0f);
    }
}

// before puts a blend 30 ahead of the walk, after puts a blend 15 behind it, and asleep swaps walk
// for walkSleep00; the target's y of 99 never reaches the line.
TEST(CharacterPlans, WalkStepsWithTheirBlends) {
    PlanCharacter pc("plans_walkstep");
    struct Case {
        bool before, after, asleep;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {false, false, false, {"walk 10.000000 -20.500000"}},
        {true, false, false, {"blend 0.000000 30.000000", "walk 10.000000 -20.500000"}},
        {false, true, true, {"walkSleep00 10.000000 -20.500000", "blend 0.000000 15.000000"}},
        {true,
         true,
         true,
         {"blend 0.000000 30.000000", "walkSleep00 10.000000 -20.500000", "blend 0.000000 15.000000"}},
    };
    for (const Case& c : cases) {
        pc.character.GetStats().bsl = c.asleep ? 1 : 0;
        std::vector<CActRequest> plan;
        pc.character.AddWalk(plan, Vec3(10.0f, 99.0f, -20.5f), c.before, c.after);
        EXPECT_EQ(Lines(plan), c.want);
    }
    // A request whose action is not registered adds no walk.
    std::vector<CActRequest> plan;
    // An unregistered action has no start, so no walk is added even when both blends are asked
    // for.
    pc.character.AddWalkToActionStart(plan, CActRequest("nowhere"), true, true);
    EXPECT_TRUE(plan.empty());
    pc.character.GetStats().bsl = 0;
    // With bsl cleared, the walk to tvDown00's start is a plain walk to the position
    // GetActionStart reports, with no blends because both flags are false.
    pc.character.AddWalkToActionStart(plan, CActRequest("tvDown00"), false, false);
    Vec3 start;
    ASSERT_TRUE(pc.character.GetActionStart("tvDown00", start));
    EXPECT_EQ(Lines(plan), std::vector<std::string>{"walk " + F(start.x) + " " + F(start.z)});
}
