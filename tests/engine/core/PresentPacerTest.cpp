#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/PresentPacer.h"
#include "engine/core/Random.h"

namespace {

// A device under the frame loop, in simulated time. After the loop's work
// and its pacing sleep, the device still needs `need` ms before it takes a
// frame; a present blocks for what the pacer's whole milliseconds of sleep
// left of that, and takes its own cost besides, which no sleep shortens.
struct Device {
    enum Kind {
        KEEPS_UP,   // needs nothing: the pacer's sleep must stay within the frame
        STEADY,     // behind by a steady need
        NOISY,      // behind with presents as noisy as the probe, or dropping to a
                    // lower need that noise or short spells keep above 4 ms of block
        CHANGING,   // a need or own cost that ramps, swings, steps or drops
        BEYOND_CAP, // needs more than the longest wait
    };
    std::string what;
    Kind kind;
    std::function<double(double)> need; // ms, at the simulated time (ms)
    double needJitter;                  // gaussian, ms
    std::vector<double> costs;          // own cost frame by frame, repeated
    double costJitter;
    std::function<double(double)> costStep = nullptr; // added own cost over time
    int stallOneIn = 0;                               // one present in this many takes 50 ms more
    bool stallPairs = false;                          // a stall takes both presents of a pair
};

constexpr double HOUR_S = 3600.0;
constexpr double WORK_MS = 2.0;
constexpr float PERIOD_MS = 16.6667f; // the loop's 60 Hz step
constexpr double STALL_MS = 50.0;
constexpr int SEEDS = 3;

// Exact arithmetic only, so that the host and Windows builds draw alike.
double Gauss() {
    double sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += double(RandUnit());
    return sum - 6.0;
}

// A loop that never waits before presenting.
struct NoWait {
    float GetWait() const { return 0.0f; }
    void NotePresent(float) {}
};

// The rule the loop used before presents were told from a device behind: a
// quarter of each present past a 1 ms spin, halved after one that did not
// block. On a device without an own cost it is the measure of a fair block.
struct EarlierRule {
    float wait = 0.0f;
    float GetWait() const { return wait; }
    void NotePresent(float ms) {
        if (ms < 0.5f) {
            wait *= 0.5f;
            if (wait < 0.5f)
                wait = 0.0f;
        } else {
            wait += 0.25f * (ms - 1.0f);
        }
        wait = std::min(std::max(wait, 0.0f), 100.0f);
    }
};

// The chance of one present: where it began (ms) and its gaussian draws.
struct Draw {
    float at, need, cost;
};

struct Run {
    std::vector<int> framesPerSecond;
    std::vector<double> stalls; // when its stalled presents began (ms)
    std::vector<Draw> draws;
    double blockSum = 0; // what presents took beyond their own cost
    long frames = 0;
    float longestWait = 0;
    long atCap = 0; // presents whose wait was the longest there is
    double MeanBlock() const { return blockSum / double(frames); }
};

// An hour of the frame loop on the device: the fixed step's sleep as the
// windowed renderer takes it on a millisecond clock (full screen has none,
// so that no needless wait is hidden in it), the pacer's sleep, the present.
// Without a reference run one present in stallOneIn stalls (or, with
// stallPairs, the pair it begins); with one, the first present (or pair) to
// begin after each of its stalls does, and each present takes the jitter of
// the reference's present under way when it begins, so that two loops whose
// frames drift apart meet the same device in the same seconds.
template <class Pacer>
Run Simulate(const Device& device, unsigned seed, bool fullScreen, const Run* reference = nullptr) {
    SeedRand(seed);
    Pacer pacer;
    Run run;
    run.framesPerSecond.assign(size_t(HOUR_S) + 1, 0);
    double now = 0;
    uint32_t timerStart = 0;
    size_t nextStall = 0;
    int stalledPresents = 0;
    bool stallDue = false;
    size_t drawAt = 0;
    for (long frame = 0; now < HOUR_S * 1000; ++frame) {
        double needDraw = Gauss(), costDraw = Gauss();
        const bool drawnStall = device.stallOneIn && Rand() % device.stallOneIn == 0;
        now += WORK_MS;
        if (!fullScreen) {
            const float work = float(uint32_t(std::floor(now)) - timerStart);
            if (work < PERIOD_MS)
                now += uint32_t(PERIOD_MS - work);
            timerStart = uint32_t(std::floor(now));
        }
        const float wait = pacer.GetWait();
        const uint32_t slept = uint32_t(wait);
        now += slept;
        if (reference) {
            const std::vector<Draw>& draws = reference->draws;
            while (drawAt + 1 < draws.size() && draws[drawAt + 1].at <= now)
                ++drawAt;
            needDraw = draws[drawAt].need;
            costDraw = draws[drawAt].cost;
        } else {
            run.draws.push_back({float(now), float(needDraw), float(costDraw)});
        }
        const double need = std::max(0.0, device.need(now) + device.needJitter * needDraw);
        if (reference) {
            for (; nextStall < reference->stalls.size() && reference->stalls[nextStall] <= now; ++nextStall)
                stallDue = true;
        } else {
            stallDue = stallDue || drawnStall;
        }
        const bool pairStart = frame % 2 == 0;
        if (stallDue && stalledPresents == 0 && (!device.stallPairs || pairStart)) {
            stallDue = false;
            stalledPresents = device.stallPairs ? 2 : 1;
            if (!reference)
                run.stalls.push_back(now);
        }
        const bool stall = stalledPresents > 0;
        stalledPresents -= stall;
        double own = device.costs[size_t(frame) % device.costs.size()];
        if (device.costStep)
            own += device.costStep(now);
        own = std::max(0.0, own + device.costJitter * costDraw) + (stall ? STALL_MS : 0.0);
        const double block = std::max(0.0, need - slept);
        now += own + block;
        pacer.NotePresent(float(own + block));
        if (now < HOUR_S * 1000)
            ++run.framesPerSecond[size_t(now / 1000)];
        run.blockSum += block;
        ++run.frames;
        run.longestWait = std::max(run.longestWait, wait);
        run.atCap += wait >= CPresentPacer::MAX_WAIT_MS;
    }
    return run;
}

// The worst share, over every 10 s from the fifth second on, of the frames
// that the loop that never waits drew in the same 10 s.
double WorstWindow(const Run& paced, const Run& free, size_t& at) {
    double worst = 2.0;
    for (size_t start = 5; start + 10 <= size_t(HOUR_S); ++start) {
        int a = 0, b = 0;
        for (size_t s = start; s < start + 10; ++s) {
            a += paced.framesPerSecond[s];
            b += free.framesPerSecond[s];
        }
        if (double(a) / b < worst) {
            worst = double(a) / b;
            at = start;
        }
    }
    return worst;
}

// Every device over an hour, with several seeds: the paced loop keeps 0.95
// of the frames of a loop that never waits in every 10 s, its wait reaches
// the cap only for a device that needs it, and the mean block stays within
// 2.5 ms (or 0.5 ms of the earlier rule's on the same device without an own
// cost) on a steady device and 4 ms on a changing one; on a device whose
// presents are as noisy as the probe, at least half of the never-waiting
// loop's block is gone.
void CheckDevices(const std::vector<Device>& devices, bool fullScreen = false, unsigned seeds = SEEDS) {
    for (const Device& device : devices) {
        SCOPED_TRACE(device.what + (fullScreen ? ", full screen" : ""));
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            const Run free = Simulate<NoWait>(device, seed, fullScreen);
            const Run paced = Simulate<CPresentPacer>(device, seed, fullScreen, &free);
            size_t at = 0;
            EXPECT_GE(WorstWindow(paced, free, at), 0.95) << "seed " << seed << ", 10 s from " << at << " s";
            // A present that waits beyond a device behind by nearly the cap
            // may touch it now and then; only a device beyond it holds it there.
            if (device.kind == Device::BEYOND_CAP)
                EXPECT_EQ(paced.longestWait, CPresentPacer::MAX_WAIT_MS) << "seed " << seed;
            else
                EXPECT_LT(paced.atCap, paced.frames / 100) << "seed " << seed;
            const double block = paced.MeanBlock();
            if (device.kind == Device::STEADY) {
                Device withoutCost = device;
                withoutCost.costs = {0.0};
                withoutCost.costJitter = 0.0;
                const Run earlier = Simulate<EarlierRule>(withoutCost, seed, fullScreen, &free);
                EXPECT_LE(block, std::max(2.5, earlier.MeanBlock() + 0.5)) << "seed " << seed;
            } else if (device.kind == Device::NOISY) {
                EXPECT_LE(block, 0.5 * free.MeanBlock()) << "seed " << seed;
            } else if (device.kind == Device::CHANGING) {
                EXPECT_LE(block, 4.0) << "seed " << seed;
            }
        }
    }
}

std::string Name(const char* format, double a, double b = 0, double c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

double Nothing(double) { return 0.0; }

// A need that stays at the level given (ms).
std::function<double(double)> Steady(double ms) {
    return [ms](double) { return ms; };
}

// Rises from 0 to 40 ms and back over the period (s).
std::function<double(double)> Ramp(double periodS) {
    return [periodS](double ms) {
        const double phase = std::fmod(ms / 1000.0, periodS) / periodS;
        return 40.0 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase);
    };
}

// From 0 to 40 ms and back along a sine of the period (s).
std::function<double(double)> Swing(double periodS) {
    return [periodS](double ms) { return 20.0 + 20.0 * std::sin(ms / 1000.0 * 6.283185307 / periodS); };
}

// The levels in turn, each for the time given (s).
std::function<double(double)> Steps(std::vector<double> levels, double eachS) {
    return [levels, eachS](double ms) { return levels[size_t(ms / 1000.0 / eachS) % levels.size()]; };
}

// Every device that keeps up, in the windowed loop and in full screen.
TEST(PresentPacer, DevicesThatKeepUpLoseNoFrames) {
    std::vector<Device> devices = {{"idle", Device::KEEPS_UP, Nothing, 0, {0}, 0}};
    for (double cost : {1.5, 3.0, 5.9, 8.0})
        for (double jitter : {0.0, 0.2, 0.5, 1.0, 2.0})
            devices.push_back(
                {Name("own cost %.1f ms +-%.1f", cost, jitter), Device::KEEPS_UP, Nothing, 0, {cost}, jitter});
    // Own costs that alternate, frame by frame, in patterns of several periods.
    for (const std::vector<double>& pattern : std::vector<std::vector<double>>{
             {3, 5}, {5, 6, 7}, {1, 4}, {2, 2, 6}, {1, 1, 1, 9}, {4, 4, 4, 4, 4, 4, 4, 10}, {3, 5, 3, 3, 5}}) {
        std::string what = "own costs";
        for (double cost : pattern)
            what += Name(" %g", cost);
        devices.push_back({what, Device::KEEPS_UP, Nothing, 0, pattern, 0.2});
    }
    devices.push_back({"own cost 3 ms, a stall in 200", Device::KEEPS_UP, Nothing, 0, {3}, 0.2, nullptr, 200});
    devices.push_back(
        {"own cost 3 ms, a stall of a whole pair in 200", Device::KEEPS_UP, Nothing, 0, {3}, 0.2, nullptr, 200, true});
    CheckDevices(devices, false);
    CheckDevices(devices, true);
}

TEST(PresentPacer, DevicesBehindAreFollowed) {
    std::vector<Device> devices;
    for (double need : {4.0, 8.0, 20.0, 40.0})
        for (double cost : {0.0, 3.0, 5.9})
            for (double jitter : {0.3, 1.0})
                devices.push_back({Name("behind %g ms, own cost %.1f ms, +-%.1f", need, cost, jitter),
                                   Device::STEADY,
                                   Steady(need),
                                   jitter,
                                   {cost},
                                   cost > 0 ? jitter : 0.0});
    devices.push_back({"behind 90 ms, own cost 3 ms", Device::STEADY, Steady(90.0), 0.3, {3}, 0.3});
    devices.push_back(
        {"40 frames a second, own cost 3 ms", Device::STEADY, [](double) { return 25.0 - 1000.0 / 60.0; }, 0, {3}, 0});
    devices.push_back({"behind 20 ms, a stall in 200", Device::STEADY, Steady(20.0), 0.3, {0}, 0, nullptr, 200});
    devices.push_back(
        {"behind 40 ms, own cost 5.9 ms, a stall in 200", Device::STEADY, Steady(40.0), 0.3, {5.9}, 0.3, nullptr, 200});
    devices.push_back({"behind 20 ms, a stall of a whole pair in 200",
                       Device::STEADY,
                       Steady(20.0),
                       0.3,
                       {0},
                       0,
                       nullptr,
                       200,
                       true});
    devices.push_back({"behind 40 ms, own cost 5.9 ms, a stall of a whole pair in 100",
                       Device::STEADY,
                       Steady(40.0),
                       0.3,
                       {5.9},
                       0.3,
                       nullptr,
                       100,
                       true});
    devices.push_back({"behind 150 ms", Device::BEYOND_CAP, Steady(150.0), 1.0, {0}, 0});
    CheckDevices(devices);
}

// Presents whose noise is as large as the probe, or larger, with twice the
// seeds: a noisy own cost is where chance leads the wait astray.
TEST(PresentPacer, NoisyPresentsAreFollowed) {
    std::vector<Device> devices;
    for (double need : {20.0, 40.0})
        for (double jitter : {2.0, 3.0})
            for (double needJitter : {0.3, 3.0})
                devices.push_back({Name("behind %g ms +-%.1f, own cost 4 ms +-%.1f", need, needJitter, jitter),
                                   Device::NOISY,
                                   Steady(need),
                                   needJitter,
                                   {4},
                                   jitter});
    CheckDevices(devices, false, 2 * SEEDS);
}

TEST(PresentPacer, ChangingDevicesAreFollowed) {
    const std::vector<Device> devices = {
        {"a need that ramps over 5 s", Device::CHANGING, Ramp(5), 0.3, {0}, 0},
        {"a need that ramps over 30 s", Device::CHANGING, Ramp(30), 0.3, {0}, 0},
        {"a need that ramps over 5 s, own cost 3 ms", Device::CHANGING, Ramp(5), 0.3, {3}, 0.3},
        {"a need that swings over 7 s", Device::CHANGING, Swing(7), 0.3, {0}, 0},
        {"a need that swings over 4 s", Device::CHANGING, Swing(4), 0.3, {0}, 0},
        {"a need that swings over 10 s, own cost 5.9 ms", Device::CHANGING, Swing(10), 0.5, {5.9}, 0.5},
        {"a need that steps every 3 s", Device::CHANGING, Steps({0, 40, 10, 25, 4, 30, 0, 20}, 3), 0.3, {0}, 0},
        {"a need that steps every 5 s, own cost 3 ms",
         Device::CHANGING,
         Steps({8, 40, 0, 25, 15, 30}, 5),
         0.3,
         {3},
         0.3},
        {"an own cost that steps 3, 0.5, 6 ms behind 10 ms",
         Device::CHANGING,
         Steady(10.0),
         0.3,
         {0},
         0.3,
         Steps({3, 0.5, 6}, 20)},
    };
    CheckDevices(devices);
}

// A need that drops at once after a spell (another program lets the device
// go, the show ends, the camera turns to a lighter view): the wait must fall
// as fast, to nothing or to the lower need. A drop to a lower need that
// still blocks, with an own cost that spreads 1 to 2 ms or spells of a few
// seconds, keeps its frames but blocks more than 4 ms a present: at the
// high need every present stands the high target below it, so that one
// present shows a drop, and at the lower need the wait stands some 1.5
// spreads below it for the same reason (80 to 10 ms every minute with an
// own cost of 6 +-2 ms: 11 ms at 80, 3.3 ms at 10, 4.7 to 4.8 ms in all).
// Those are held, as noisy presents are, to half the never-waiting loop's
// block.
TEST(PresentPacer, NeedsThatDropAtOnceGiveTheFramesBack) {
    struct Drop {
        double high, low, spellS, cost, jitter;
    };
    std::vector<Device> devices;
    for (const Drop& drop : std::vector<Drop>{{40, 0, 20, 3, 1},
                                              {60, 0, 20, 3, 1},
                                              {90, 0, 20, 3, 1},
                                              {60, 0, 20, 8, 1},
                                              {95, 0, 45, 3, 1.5},
                                              {70, 20, 10, 5, 0.5},
                                              {50, 0, 3, 3, 2},
                                              {45, 0, 5, 4, 0.5},
                                              {80, 10, 60, 6, 2},
                                              {40, 10, 5, 6, 2},
                                              {60, 20, 5, 3, 2},
                                              {95, 20, 5, 8, 1}})
        devices.push_back({Name("a need of %g ms that drops to %g every %g s", drop.high, drop.low, drop.spellS) +
                               Name(", own cost %g ms +-%g", drop.cost, drop.jitter),
                           drop.low > 0 && (drop.jitter >= 1 || drop.spellS < 10) ? Device::NOISY : Device::CHANGING,
                           Steps({drop.high, drop.low}, drop.spellS),
                           0.5,
                           {drop.cost},
                           drop.jitter});
    CheckDevices(devices);
}

// The waits before a run of presents, each present taken by `present` from the wait before it.
std::vector<float> Waits(CPresentPacer& pacer, int count, const std::function<float(int, float)>& present) {
    std::vector<float> waits;
    for (int i = 0; i < count; ++i) {
        waits.push_back(pacer.GetWait());
        pacer.NotePresent(present(i, waits.back()));
    }
    return waits;
}

float BehindBy10(int, float wait) { return std::max(0.0f, 10.0f - std::floor(wait)); }

// The order of the longer wait in each probing pair, from a run of waits
// (pairs without a probe left out).
std::vector<int> LongerFirst(const std::vector<float>& waits) {
    std::vector<int> longerFirst;
    for (size_t pair = 0; pair + 1 < waits.size(); pair += 2)
        if (waits[pair] != waits[pair + 1])
            longerFirst.push_back(waits[pair] > waits[pair + 1]);
    return longerFirst;
}

// No pattern of a period in the range given, which a device's own could match.
void CheckNoPeriod(const std::vector<int>& flags, size_t fromPeriod, size_t toPeriod) {
    for (size_t period = fromPeriod; period <= toPeriod; ++period) {
        int same = 0;
        for (size_t i = period; i < flags.size(); ++i)
            same += flags[i] == flags[i - period];
        EXPECT_LT(same, int(flags.size() - period) * 3 / 4) << "period " << period;
    }
}

// No order of a period up to 16 pairs, and about as many longer waits first as second.
void CheckOrder(const std::vector<int>& longerFirst) {
    const int firsts = int(std::count(longerFirst.begin(), longerFirst.end(), 1));
    EXPECT_GT(firsts, int(longerFirst.size()) * 2 / 5);
    EXPECT_LT(firsts, int(longerFirst.size()) * 3 / 5);
    CheckNoPeriod(longerFirst, 1, 16);
}

// While the device is behind and the wait short, every pair probes: its
// longer wait is longer by a tenth of the plain one and at least
// PROBE_MIN_MS, in an order of no short period.
TEST(PresentPacer, EachPairProbesOneLongerWaitInAnOrderOfNoShortPeriod) {
    for (float need : {10.0f, 25.0f}) {
        SCOPED_TRACE(need);
        CPresentPacer pacer;
        const std::vector<float> waits =
            Waits(pacer, 2000, [need](int, float wait) { return std::max(0.0f, need - std::floor(wait)); });
        const std::vector<float> settled(waits.begin() + 200, waits.end());
        // Longer than one of its neighbours, the plain present of its pair, by the probe.
        const auto probed = [](float longer, float plain) {
            return longer - plain ==
                   std::max(CPresentPacer::PROBE_MIN_MS, std::ceil(CPresentPacer::PROBE_SHARE * plain));
        };
        for (size_t i = 1; i + 1 < settled.size(); ++i) {
            if (settled[i] > std::max(settled[i - 1], settled[i + 1]) + 1.5f) {
                EXPECT_TRUE(probed(settled[i], settled[i - 1]) || probed(settled[i], settled[i + 1]))
                    << "present " << i;
            }
        }
        EXPECT_GT(*std::max_element(waits.begin(), waits.end()), need * 0.8f);
        // Which presents waited longer: about one in two, never two in a row,
        // and no pattern of a period from 4 to 32 presents that a device's
        // own could match (two apart they agree often, as none is next to
        // another).
        std::vector<int> longer(settled.size(), 0);
        for (size_t i = 1; i + 1 < settled.size(); ++i)
            longer[i] = settled[i] > std::max(settled[i - 1], settled[i + 1]) + 1.5f;
        const int count = int(std::count(longer.begin(), longer.end(), 1));
        EXPECT_GT(count, int(longer.size()) * 2 / 5);
        EXPECT_LE(count, int(longer.size()) / 2);
        for (size_t i = 1; i < longer.size(); ++i)
            ASSERT_FALSE(longer[i] && longer[i - 1]) << "present " << i;
        CheckNoPeriod(longer, 4, 32);
    }
}

// At a long wait every present waits the plain wait, so that each shows a
// drop of the need at once. One in about CROSS_ODDS waits beyond the device
// for its own cost, and the present after it half as long, in case the need
// dropped under that one; a need that drops to nothing takes the wait under
// a frame period within three presents.
TEST(PresentPacer, AtALongWaitEachPresentShowsADrop) {
    CPresentPacer pacer;
    const auto behindBy60 = [](int, float wait) { return 3.0f + std::max(0.0f, 60.0f - std::floor(wait)); };
    const std::vector<float> waits = Waits(pacer, 40000, behindBy60);
    int beyond = 0, plain = 0;
    float lastPlain = 0.0f;
    for (size_t i = 1000; i + 1 < waits.size(); ++i) {
        const bool counted = i >= 2000;
        if (waits[i] > 60.0f) {
            beyond += counted;
            EXPECT_EQ(waits[i + 1], std::floor(CPresentPacer::HEDGE_SHARE * lastPlain)) << "present " << i;
        } else if (waits[i] >= 50.0f) {
            plain += counted;
            lastPlain = waits[i];
        }
    }
    const int presents = int(waits.size()) - 2001;
    EXPECT_GT(beyond, presents / int(2 * CPresentPacer::CROSS_ODDS));
    EXPECT_LT(beyond, presents * 2 / int(CPresentPacer::CROSS_ODDS));
    EXPECT_EQ(plain + 2 * beyond, presents);
    // The plain wait stays the least high target below the need.
    EXPECT_EQ(lastPlain, 60.0f - CPresentPacer::HIGH_TARGET_MIN_MS);
    const std::vector<float> after = Waits(pacer, 3, [](int, float) { return 3.0f; });
    EXPECT_LT(after[2], 16.0f);
    // Back to a need of 60 ms: the own cost is known, and the first present
    // at a long wait again waits the plain wait.
    Waits(pacer, 400, [](int, float) { return 3.0f; });
    const std::vector<float> again = Waits(pacer, 2000, behindBy60);
    const auto high =
        std::find_if(again.begin(), again.end(), [](float wait) { return wait >= CPresentPacer::HIGH_WAIT_MS; });
    ASSERT_NE(high, again.end());
    EXPECT_LE(*high, 60.0f);
}

// A frame of a loop without a step of its own, in two halves: its work and
// the pacer's whole milliseconds of sleep (returned), then the present on a
// device that needs `level` ms with jitter of 0.5 ms and the own cost given.
float WorkAndSleep(const CPresentPacer& pacer, double& now) {
    now += WORK_MS;
    const float slept = std::floor(pacer.GetWait());
    now += slept;
    return slept;
}

void Present(CPresentPacer& pacer, double& now, float slept, double level, double cost, double jitter) {
    const double need = level + 0.5 * Gauss();
    const double present = std::max(0.0, need - slept) + std::max(0.0, cost + jitter * Gauss());
    now += present;
    pacer.NotePresent(float(present));
}

// What the drops of a need cost a loop without a step of its own: for each
// drop, the milliseconds slept beyond the lower need by the presents that
// began in the second after it, over the drops of some simulated hours.
struct DropCost {
    double mean = 0, worst = 0;
};

DropCost WaitBeyondDrops(double high, double low, double spellS, double cost, double jitter, unsigned seed) {
    SeedRand(seed);
    CPresentPacer pacer;
    DropCost result;
    double now = 0, dropAt = -1, beyond = 0;
    int drops = 0;
    bool wasHigh = false;
    while (now < 4 * HOUR_S * 1000) {
        const float slept = WorkAndSleep(pacer, now);
        const bool isHigh = std::fmod(now / 1000.0, 2 * spellS) < spellS;
        if (wasHigh && !isHigh) {
            if (dropAt >= 0) {
                result.worst = std::max(result.worst, beyond);
                result.mean += beyond;
                ++drops;
            }
            dropAt = now;
            beyond = 0;
        }
        wasHigh = isHigh;
        if (!isHigh && now - dropAt < 1000)
            beyond += std::max(0.0, slept - low);
        Present(pacer, now, slept, isHigh ? high : low, cost, jitter);
    }
    result.mean /= drops;
    return result;
}

// After a drop, a present that waited the plain wait and ended early, but
// not early enough to be sure, makes the next one wait less, and a present
// that waited less and was not held cuts the wait below its own; the
// evidence comes from where the held presents ended, which a noisy own cost
// moves less than the wait does. Over four hours of drops, the needless
// wait after each stays within a few frames.
TEST(PresentPacer, ANeedThatDropsCostsFewFramesInEveryDrop) {
    struct Case {
        double high, low, spellS, cost, jitter, meanMs, worstMs;
    };
    for (const Case& c : std::vector<Case>{{60, 0, 10, 3, 1.5, 136, 225},
                                           {50, 0, 3, 3, 2, 144, 320},
                                           {80, 0, 10, 8, 2, 137, 260},
                                           {95, 10, 10, 8, 2, 88, 200}}) {
        SCOPED_TRACE(Name("%g to %g ms", c.high, c.low) + Name(", own cost %g +-%g", c.cost, c.jitter));
        for (unsigned seed = 1; seed <= 2; ++seed) {
            const DropCost cost = WaitBeyondDrops(c.high, c.low, c.spellS, c.cost, c.jitter, seed);
            EXPECT_LE(cost.mean, c.meanMs) << "seed " << seed;
            EXPECT_LE(cost.worst, c.worstMs) << "seed " << seed;
        }
    }
}

// After a cut, the first present is held 8 ms, a little more than the least
// hold the search counts, as an own cost drawn high holds it: the wait does
// not land on it, but waits at most once more as long, and falls on when
// that present shows the device free.
TEST(PresentPacer, OnePresentHeldByChanceAfterACutDoesNotLandTheWait) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SeedRand(seed);
        CPresentPacer pacer;
        double now = 0;
        while (now < 60000) {
            const float slept = WorkAndSleep(pacer, now);
            Present(pacer, now, slept, 80, 8, 2);
        }
        // The need drops to none; the first present at a short wait is held 8 ms.
        float heldSlept = -1.0f;
        std::vector<float> after;
        while (after.size() < 8) {
            const float slept = WorkAndSleep(pacer, now);
            if (heldSlept >= 0.0f)
                after.push_back(slept);
            const bool held = heldSlept < 0.0f && slept < CPresentPacer::HIGH_WAIT_MS;
            if (held)
                heldSlept = slept;
            Present(pacer, now, slept, held ? slept + 8.0 : 0.0, 8, 2);
        }
        EXPECT_LE(after[0], heldSlept);
        for (size_t i = 1; i < after.size(); ++i)
            EXPECT_LT(after[i], std::max(1.0f, heldSlept)) << "present " << i;
    }
}

// A start while the device is far behind: the wait soon goes long, where
// only presents beyond the device show the own cost, and a drop in the first
// seconds takes it back to short waits, whose own cost then comes from those
// presents and not from the presents of no cost the short waits start from.
// What the presents slept beyond the lower need in the second after the drop,
// over 40 starts.
double WaitBeyondFirstDrop(double high, double low, double atS, double cost, double jitter, unsigned seed) {
    SeedRand(seed);
    CPresentPacer pacer;
    double now = 0, beyond = 0;
    while (now < (atS + 1) * 1000) {
        const float slept = WorkAndSleep(pacer, now);
        const bool dropped = now >= atS * 1000;
        if (dropped)
            beyond += std::max(0.0, slept - low);
        Present(pacer, now, slept, dropped ? low : high, cost, jitter);
    }
    return beyond;
}

TEST(PresentPacer, AFirstDropAfterAStartAtALongWaitCostsFewFrames) {
    struct Case {
        double high, low, meanMs;
    };
    for (const Case& c : std::vector<Case>{{40, 10, 60}, {40, 20, 35}, {60, 10, 75}, {90, 10, 120}}) {
        SCOPED_TRACE(Name("%g to %g ms", c.high, c.low));
        double sum = 0;
        for (unsigned seed = 1; seed <= 40; ++seed)
            sum += WaitBeyondFirstDrop(c.high, c.low, 5.0, 6.0, 2.0, seed);
        EXPECT_LE(sum / 40, c.meanMs);
    }
}

// Two stalls of a whole pair in a row look like a device far behind, and the
// wait may jump; the first present that the device does not hold takes it
// back, and a stall soon after that does not make it jump again. What the
// presents after the stalls slept beyond the device stays within a few frames.
TEST(PresentPacer, AStalledRunDoesNotHoldTheWaitUp) {
    struct Case {
        float need;
        int secondStall;
        float beyondMs;
    };
    for (const Case& c : std::vector<Case>{{20.0f, 3012, 100.0f}, {40.0f, 3006, 70.0f}}) {
        SCOPED_TRACE(c.need);
        CPresentPacer pacer;
        const auto stalled = [&](int i) { return (i >= 3000 && i < 3004) || i == c.secondStall; };
        const std::vector<float> waits = Waits(pacer, 3030, [&](int i, float wait) {
            return std::max(0.0f, c.need - std::floor(wait)) + (stalled(i) ? 50.0f : 0.0f);
        });
        float beyond = 0.0f;
        for (size_t i = 3004; i < waits.size(); ++i)
            beyond += std::max(0.0f, std::floor(waits[i]) - c.need);
        EXPECT_LE(beyond, c.beyondMs);
    }
}

TEST(PresentPacer, TimesThatAreNotNumbersOrBelowZeroChangeNothing) {
    CPresentPacer plain, disturbed;
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(plain.GetWait(), disturbed.GetWait()) << "present " << i;
        const float present = BehindBy10(i, plain.GetWait());
        plain.NotePresent(present);
        if (i % 7 == 3) {
            disturbed.NotePresent(std::nanf(""));
            disturbed.NotePresent(-3.0f);
            disturbed.NotePresent(INFINITY);
            disturbed.NotePresent(-INFINITY);
        }
        disturbed.NotePresent(present);
    }
}

TEST(PresentPacer, ADeviceBehindBeyondTheCapMeetsIt) {
    CPresentPacer pacer;
    std::vector<float> waits = Waits(pacer, 2000, [](int, float wait) { return 1800.0f - std::floor(wait); });
    EXPECT_EQ(*std::max_element(waits.begin(), waits.end()), CPresentPacer::MAX_WAIT_MS);
    // Presents beyond a device that holds every one of them show no own
    // cost: after a few, they are as rare as ever.
    EXPECT_LE(std::count(waits.end() - 1000, waits.end(), CPresentPacer::MAX_WAIT_MS), 1000 / 32);
    // The plain wait, most of the last ones, at its own cap below the longest.
    std::nth_element(waits.end() - 201, waits.end() - 101, waits.end());
    EXPECT_EQ(*(waits.end() - 101), std::floor(CPresentPacer::MAX_WAIT_MS / (1 + CPresentPacer::PROBE_SHARE)));
}

// A present with an own cost and no device behind: once the pacer has seen
// it, one pair in four probes, and after a longer spell one in QUIET_RARE,
// so that the probe costs little where the frame has no time to spare; the
// longer wait still comes first in some pairs and second in others.
TEST(PresentPacer, APresentsOwnCostQuietsTheProbe) {
    for (float cost : {0.1f, 3.0f, 16.0f}) {
        SCOPED_TRACE(cost);
        CPresentPacer pacer;
        const std::vector<float> waits = Waits(pacer, 40000, [cost](int i, float) { return cost + 0.1f * (i % 3); });
        const auto meanWait = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += waits[i];
            return sum / double(to - from);
        };
        const float probe = CPresentPacer::PROBE_MIN_MS;
        EXPECT_LE(meanWait(100, 500), 1.5 * probe / 4 / 2);
        EXPECT_LE(meanWait(1200, waits.size()), 1.25 * probe / CPresentPacer::QUIET_RARE / 2);
        EXPECT_GT(meanWait(1200, waits.size()), 0.75 * probe / CPresentPacer::QUIET_RARE / 2);
        EXPECT_EQ(*std::max_element(waits.begin() + 1200, waits.end()), probe);
        CheckOrder(LongerFirst(std::vector<float>(waits.begin() + 1200, waits.end())));
    }
}

TEST(PresentPacer, ResetStartsAgain) {
    CPresentPacer used, fresh;
    Waits(used, 300, [](int, float wait) { return std::max(0.0f, 30.0f - std::floor(wait)); });
    ASSERT_GT(used.GetWait(), 10.0f);
    used.Reset();
    EXPECT_EQ(Waits(used, 300, BehindBy10), Waits(fresh, 300, BehindBy10));
}

} // namespace
