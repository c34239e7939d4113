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
        CHANGING,   // a need or own cost that ramps, swings or steps
        BEYOND_CAP, // needs more than the longest wait
    };
    std::string what;
    Kind kind;
    std::function<double(double)> need; // ms, at the simulated time (ms)
    double needJitter;                   // gaussian, ms
    std::vector<double> costs;           // own cost frame by frame, repeated
    double costJitter;
    std::function<double(double)> costStep = nullptr; // added own cost over time
    int stallOneIn = 0;                               // one present in this many takes 50 ms more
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

struct Run {
    std::vector<int> framesPerSecond;
    std::vector<double> stalls; // when its stalled presents began (ms)
    double blockSum = 0; // what presents took beyond their own cost
    long frames = 0;
    float longestWait = 0;
};

// An hour of the frame loop (the fixed step's sleep as the renderer takes it
// on a millisecond clock, the pacer's sleep, the present) on the device.
// Without a reference run one present in stallOneIn stalls; with one, the
// first present to begin after each of its stalls does, so that two loops
// whose frames drift apart meet the same stalls in the same seconds.
template <class Pacer> Run Simulate(const Device& device, unsigned seed, const Run* reference = nullptr) {
    SeedRand(seed);
    Pacer pacer;
    Run run;
    run.framesPerSecond.assign(size_t(HOUR_S) + 1, 0);
    double now = 0;
    uint32_t timerStart = 0;
    size_t nextStall = 0;
    for (long frame = 0; now < HOUR_S * 1000; ++frame) {
        const double needDraw = Gauss(), costDraw = Gauss();
        bool stall = device.stallOneIn && Rand() % device.stallOneIn == 0;
        now += WORK_MS;
        const float work = float(uint32_t(std::floor(now)) - timerStart);
        if (work < PERIOD_MS)
            now += uint32_t(PERIOD_MS - work);
        timerStart = uint32_t(std::floor(now));
        const float wait = pacer.GetWait();
        const uint32_t slept = uint32_t(wait);
        now += slept;
        const double need = std::max(0.0, device.need(now) + device.needJitter * needDraw);
        if (reference) {
            stall = false;
            for (; nextStall < reference->stalls.size() && reference->stalls[nextStall] <= now; ++nextStall)
                stall = true;
        } else if (stall) {
            run.stalls.push_back(now);
        }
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
// cost) on a steady device and 4 ms on a changing one.
void CheckDevices(const std::vector<Device>& devices) {
    for (const Device& device : devices) {
        SCOPED_TRACE(device.what);
        for (unsigned seed = 1; seed <= SEEDS; ++seed) {
            const Run free = Simulate<NoWait>(device, seed);
            const Run paced = Simulate<CPresentPacer>(device, seed, &free);
            size_t at = 0;
            EXPECT_GE(WorstWindow(paced, free, at), 0.95) << "seed " << seed << ", 10 s from " << at << " s";
            if (device.kind == Device::BEYOND_CAP)
                EXPECT_EQ(paced.longestWait, CPresentPacer::MAX_WAIT_MS) << "seed " << seed;
            else
                EXPECT_LT(paced.longestWait, CPresentPacer::MAX_WAIT_MS) << "seed " << seed;
            const double block = paced.blockSum / double(paced.frames);
            if (device.kind == Device::STEADY) {
                Device withoutCost = device;
                withoutCost.costs = {0.0};
                withoutCost.costJitter = 0.0;
                const Run earlier = Simulate<EarlierRule>(withoutCost, seed, &free);
                EXPECT_LE(block, std::max(2.5, earlier.blockSum / double(earlier.frames) + 0.5)) << "seed " << seed;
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

TEST(PresentPacer, DevicesThatKeepUpLoseNoFrames) {
    std::vector<Device> devices = {{"idle", Device::KEEPS_UP, Nothing, 0, {0}, 0}};
    for (double cost : {1.5, 3.0, 5.9, 8.0})
        for (double jitter : {0.0, 0.2, 0.5, 1.0, 2.0})
            devices.push_back({Name("own cost %.1f ms +-%.1f", cost, jitter), Device::KEEPS_UP, Nothing, 0, {cost},
                               jitter});
    // Own costs that alternate, frame by frame, in patterns of several periods.
    for (const std::vector<double>& pattern : std::vector<std::vector<double>>{
             {3, 5}, {5, 6, 7}, {1, 4}, {2, 2, 6}, {1, 1, 1, 9}, {4, 4, 4, 4, 4, 4, 4, 10}, {3, 5, 3, 3, 5}}) {
        std::string what = "own costs";
        for (double cost : pattern)
            what += Name(" %g", cost);
        devices.push_back({what, Device::KEEPS_UP, Nothing, 0, pattern, 0.2});
    }
    devices.push_back({"own cost 3 ms, a stall in 200", Device::KEEPS_UP, Nothing, 0, {3}, 0.2, nullptr, 200});
    CheckDevices(devices);
}

TEST(PresentPacer, DevicesBehindAreFollowed) {
    std::vector<Device> devices;
    for (double need : {4.0, 8.0, 20.0, 40.0})
        for (double cost : {0.0, 3.0, 5.9})
            for (double jitter : {0.3, 1.0})
                devices.push_back({Name("behind %g ms, own cost %.1f ms, +-%.1f", need, cost, jitter), Device::STEADY,
                                   [need](double) { return need; }, jitter, {cost}, cost > 0 ? jitter : 0.0});
    devices.push_back({"40 frames a second, own cost 3 ms", Device::STEADY,
                       [](double) { return 25.0 - 1000.0 / 60.0; }, 0, {3}, 0});
    devices.push_back({"behind 20 ms, a stall in 200", Device::STEADY, [](double) { return 20.0; }, 0.3, {0}, 0,
                       nullptr, 200});
    devices.push_back({"behind 40 ms, own cost 5.9 ms, a stall in 200", Device::STEADY,
                       [](double) { return 40.0; }, 0.3, {5.9}, 0.3, nullptr, 200});
    devices.push_back({"behind 150 ms", Device::BEYOND_CAP, [](double) { return 150.0; }, 1.0, {0}, 0});
    CheckDevices(devices);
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
        {"a need that steps every 5 s, own cost 3 ms", Device::CHANGING, Steps({8, 40, 0, 25, 15, 30}, 5), 0.3,
         {3}, 0.3},
        {"an own cost that steps 3, 0.5, 6 ms behind 10 ms", Device::CHANGING, [](double) { return 10.0; }, 0.3, {0},
         0.3, Steps({3, 0.5, 6}, 20)},
    };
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

TEST(PresentPacer, EachPairProbesOneLongerWaitInAnOrderOfNoShortPeriod) {
    CPresentPacer pacer;
    const std::vector<float> waits = Waits(pacer, 2 * 254, BehindBy10);
    std::vector<int> longerFirst;
    for (size_t pair = 0; pair + 1 < waits.size(); pair += 2) {
        const float difference = waits[pair] - waits[pair + 1];
        ASSERT_FLOAT_EQ(std::fabs(difference), CPresentPacer::PROBE_MS) << "pair " << pair / 2;
        longerFirst.push_back(difference > 0);
    }
    const int firsts = int(std::count(longerFirst.begin(), longerFirst.end(), 1));
    EXPECT_NEAR(firsts, 127, 4);
    // No order of a period up to 16 pairs, which a device's own pattern could match.
    for (size_t period = 1; period <= 16; ++period) {
        int same = 0;
        for (size_t i = period; i < longerFirst.size(); ++i)
            same += longerFirst[i] == longerFirst[i - period];
        EXPECT_LT(same, int(longerFirst.size() - period) * 3 / 4) << "period " << period;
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
    const std::vector<float> waits =
        Waits(pacer, 400, [](int, float wait) { return 1800.0f - std::floor(wait); });
    EXPECT_EQ(*std::max_element(waits.begin(), waits.end()), CPresentPacer::MAX_WAIT_MS);
    EXPECT_GE(*std::min_element(waits.end() - 20, waits.end()), CPresentPacer::MAX_WAIT_MS - CPresentPacer::PROBE_MS);
}

// A present with an own cost and no device behind: once the pacer has seen
// it, one pair in four probes, and after a longer spell one in sixteen, so
// that the probe costs at most a quarter and then a sixteenth of a
// millisecond a present where the frame has no time to spare.
TEST(PresentPacer, APresentsOwnCostQuietsTheProbe) {
    for (float cost : {0.1f, 3.0f, 16.0f}) {
        SCOPED_TRACE(cost);
        CPresentPacer pacer;
        const std::vector<float> waits = Waits(pacer, 6000, [cost](int i, float) { return cost + 0.1f * (i % 3); });
        const auto meanWait = [&](size_t from, size_t to) {
            double sum = 0;
            for (size_t i = from; i < to; ++i)
                sum += waits[i];
            return sum / double(to - from);
        };
        EXPECT_LE(meanWait(200, 700), 0.25 * CPresentPacer::PROBE_MS / 2 + 0.02);
        EXPECT_LE(meanWait(1400, waits.size()), CPresentPacer::PROBE_MS / 16 / 2 + 0.02);
        EXPECT_EQ(*std::max_element(waits.begin() + 1400, waits.end()), CPresentPacer::PROBE_MS);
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
