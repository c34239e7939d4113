#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/PresentPacer.h"

namespace {

// A device that, after the loop's work, still needs some milliseconds before
// it takes a frame, in runs of {frames, need}; the last run goes on. The
// present blocks for what the sleep before it left of that need, and costs
// `cost` of its own besides, which no sleep shortens. The loop takes the rest
// of the 60 Hz step of its own, so a frame lasts the step, the sleep beyond
// the need and the block: the device allows the step and the need.
struct DeviceCase {
    const char* what;
    std::vector<std::pair<int, float>> runs;
    float settledWait;
    float cost = 0.0f;
    float spread = 0.0f; // the settled wait may lie this much above
};

TEST(PresentPacer, WaitFollowsTheDeviceAndSettles) {
    const float S = CPresentPacer::SPIN_MS;
    const float STEP = 1000.0f / 60.0f;
    const DeviceCase cases[] = {
        // Frames find it ready: nothing to sleep.
        {"a device faster than the step", {{1, 0.0f}}, 0.0f},
        // The sleep takes all but the spin of what it needs.
        {"a device steadily slower", {{1, 12.0f}}, 12.0f - S},
        {"a device much slower", {{1, 45.0f}}, 45.0f - S},
        // The long frame raises the wait, which then falls back.
        {"a fast device that blocks once and recovers", {{4, 0.0f}, {1, 40.0f}, {1, 0.0f}}, 0.0f},
        {"a slow device that blocks once and recovers", {{10, 12.0f}, {1, 60.0f}, {1, 12.0f}}, 12.0f - S},
        {"a device that speeds up", {{16, 30.0f}, {1, 8.0f}}, 8.0f - S},
        {"a device that slows down", {{16, 8.0f}, {1, 30.0f}}, 30.0f - S},
        // A present's own cost is not a device behind: nothing to sleep.
        {"a device that keeps up, with a present of 1.5 ms", {{1, 0.0f}}, 0.0f, 1.5f},
        {"a device that keeps up, with a present of 3 ms", {{1, 0.0f}}, 0.0f, 3.0f},
        {"a device that keeps up, with a present of 8 ms", {{1, 0.0f}}, 0.0f, 8.0f},
        // Behind and costly: the sleep takes what the device needs less at
        // most the spin; as the cost is doubted and seen again, it may pass
        // the need by a growth that is then taken back.
        {"a device of 40 frames a second, with a present of 3 ms", {{1, 1000.0f / 40.0f - STEP}}, 25.0f - STEP - S,
         3.0f, S + CPresentPacer::PROBE_MS},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresentPacer pacer;
        float largestNeed = 0.0f;
        std::vector<float> waits;
        std::vector<float> blocks;
        std::vector<float> needs;
        for (const auto& [frames, need] : c.runs)
            needs.insert(needs.end(), size_t(frames), need);
        needs.resize(600, needs.back());
        double allowed = 0.0, taken = 0.0;
        for (size_t frame = 0; frame < needs.size(); ++frame) {
            const float need = needs[frame];
            largestNeed = std::max(largestNeed, need);
            const float before = pacer.GetWait();
            const float blocked = std::max(0.0f, need - before);
            const float present = c.cost + blocked;
            pacer.NotePresent(present);
            // It never grows past what one present took, nor sleeps longer
            // than the device needed besides the present, or its probe of
            // the present's cost.
            ASSERT_LE(pacer.GetWait(), before + present) << "frame " << frame;
            ASSERT_LE(pacer.GetWait(), largestNeed + std::max(c.cost, CPresentPacer::PROBE_MS)) << "frame " << frame;
            waits.push_back(pacer.GetWait());
            blocks.push_back(blocked);
            allowed += STEP + std::max(need, 0.0f);
            taken += STEP + std::max(need, before);
        }
        // The rate the device allows, all but a twentieth, over ten seconds.
        EXPECT_GE(allowed / taken, 0.95);
        // Settled: the last twenty frames all sleep the same (or within the
        // spread), and a present blocks no more than 2 ms beyond its own cost.
        const auto [low, high] = std::minmax_element(waits.end() - 20, waits.end());
        EXPECT_GE(*low, c.settledWait - 0.01f);
        EXPECT_LE(*high, c.settledWait + c.spread + 0.01f);
        EXPECT_LE(*std::max_element(blocks.end() - 20, blocks.end()), 2.0f);
    }
}

// n presents of ms each, then the others.
std::vector<float> Presents(int n, float ms, std::initializer_list<float> then = {}) {
    std::vector<float> presents(size_t(n), ms);
    presents.insert(presents.end(), then);
    return presents;
}

// What single presents do to the wait, from none.
struct PresentsCase {
    const char* what;
    std::vector<float> presents; // how long each present took (ms)
    float wait;                  // the wait after them
    float cost;                  // the present's own cost, as seen
};

TEST(PresentPacer, WaitAfterPresents) {
    const PresentsCase cases[] = {
        {"presents that do not wait for the device", {0.2f, 0.1f, 0.0f, 0.4f}, 0.0f, 0.0f},
        {"one blocked present: a quarter past the spin", {9.0f}, 2.0f, 0.0f},
        {"blocks add a quarter each", {9.0f, 5.0f, 3.0f}, 3.5f, 0.0f},
        {"a present that did not wait halves it", {33.0f, 0.1f}, 4.0f, 0.0f},
        {"halved to below a whole sleep: none", {5.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
        {"a block shorter than the spin eases it", {9.0f, 0.6f}, 1.9f, 0.0f},
        {"a stall is capped at the slowest period", {1800.0f}, 100.0f, 0.0f},
        {"a time that is not a number changes nothing", {9.0f, std::nanf(""), -3.0f}, 2.0f, 0.0f},
        // Four presents grow the wait by 2 ms; the eight after it, as long
        // as before, have it taken back.
        {"presents as long while the wait grows are their own cost", Presents(12, 3.0f), 0.0f, 3.0f},
        {"a growth not yet seen in the presents is held", Presents(11, 3.0f), 2.0f, 0.0f},
        {"so is a cost whose growths are small", Presents(24, 1.5f), 0.0f, 1.5f},
        {"the learnt cost is then not a block", Presents(12, 3.0f, {3.2f, 3.0f}), 0.0f, 3.0f},
        {"a present shorter than the cost lowers it", Presents(12, 3.0f, {2.0f}), 0.0f, 2.0f},
        // Past the cost the present blocks 8 ms; the cost is doubted a little.
        {"a block beyond the cost grows the wait", Presents(12, 3.0f, {11.0f}), 1.75f,
         3.0f - CPresentPacer::COST_EASE_MS},
        // 2 ms of growth and 1.5 ms shorter: the device was behind.
        {"presents that shorten as the wait grows were waiting", {9.0f, 7.5f}, 3.625f, 0.0f},
        // Longer: the device slowed, and the wait follows it.
        {"a device that slows while the wait grows", {9.0f, 20.0f}, 6.75f, 0.0f},
    };
    for (const PresentsCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresentPacer pacer;
        for (float ms : c.presents)
            pacer.NotePresent(ms);
        EXPECT_FLOAT_EQ(pacer.GetWait(), c.wait);
        EXPECT_FLOAT_EQ(pacer.GetPresentCost(), c.cost);
    }
}

TEST(PresentPacer, ResetForgetsTheWaitAndTheCost) {
    CPresentPacer pacer;
    for (float ms : Presents(12, 3.0f, {20.0f}))
        pacer.NotePresent(ms);
    ASSERT_GT(pacer.GetPresentCost(), 2.0f);
    ASSERT_GT(pacer.GetWait(), 0.0f);
    pacer.Reset();
    EXPECT_FLOAT_EQ(pacer.GetWait(), 0.0f);
    EXPECT_FLOAT_EQ(pacer.GetPresentCost(), 0.0f);
}

} // namespace
