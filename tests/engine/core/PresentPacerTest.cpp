#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/PresentPacer.h"

namespace {

// A device that, after the loop's work, still needs some milliseconds before
// it takes a frame, in runs of {frames, need}; the last run goes on. The
// present blocks for what the sleep before it left of that need.
struct DeviceCase {
    const char* what;
    std::vector<std::pair<int, float>> runs;
    float settledWait;
};

TEST(PresentPacer, WaitFollowsTheDeviceAndSettles) {
    const float S = CPresentPacer::SPIN_MS;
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
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresentPacer pacer;
        float largestNeed = 0.0f;
        std::vector<float> waits;
        std::vector<float> needs;
        for (const auto& [frames, need] : c.runs)
            needs.insert(needs.end(), size_t(frames), need);
        needs.resize(100, needs.back());
        for (size_t frame = 0; frame < needs.size(); ++frame) {
            const float need = needs[frame];
            largestNeed = std::max(largestNeed, need);
            const float before = pacer.GetWait();
            const float blocked = std::max(0.0f, need - before);
            pacer.NotePresent(blocked);
            // It never grows past what one present blocked.
            ASSERT_LE(pacer.GetWait(), before + blocked) << "frame " << frame;
            ASSERT_LE(pacer.GetWait(), largestNeed) << "frame " << frame;
            waits.push_back(pacer.GetWait());
        }
        // Settled: the last twenty frames all sleep the same.
        const auto [low, high] = std::minmax_element(waits.end() - 20, waits.end());
        EXPECT_NEAR(*low, c.settledWait, 0.01f);
        EXPECT_NEAR(*high, c.settledWait, 0.01f);
    }
}

// What single presents do to the wait, from none.
struct PresentsCase {
    const char* what;
    std::vector<float> presents; // how long each present took (ms)
    float wait;                  // the wait after them
};

TEST(PresentPacer, WaitAfterPresents) {
    const PresentsCase cases[] = {
        {"presents that do not wait for the device", {0.2f, 0.1f, 0.0f, 0.4f}, 0.0f},
        {"one blocked present: a quarter past the spin", {9.0f}, 2.0f},
        {"blocks add a quarter each", {9.0f, 5.0f, 3.0f}, 3.5f},
        {"a present that did not wait halves it", {33.0f, 0.1f}, 4.0f},
        {"halved to below a whole sleep: none", {5.0f, 0.0f, 0.0f}, 0.0f},
        {"a block shorter than the spin eases it", {9.0f, 0.6f}, 1.9f},
        {"a stall is capped at the slowest period", {1800.0f}, 100.0f},
        {"a time that is not a number changes nothing", {9.0f, std::nanf(""), -3.0f}, 2.0f},
    };
    for (const PresentsCase& c : cases) {
        SCOPED_TRACE(c.what);
        CPresentPacer pacer;
        for (float ms : c.presents)
            pacer.NotePresent(ms);
        EXPECT_FLOAT_EQ(pacer.GetWait(), c.wait);
    }
}

TEST(PresentPacer, ResetForgetsTheWait) {
    CPresentPacer pacer;
    pacer.NotePresent(20.0f);
    pacer.Reset();
    EXPECT_FLOAT_EQ(pacer.GetWait(), 0.0f);
}

} // namespace
