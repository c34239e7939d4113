#pragma once

// Back-pressure for presenting. A device that draws frames more slowly than
// the loop hands them over makes Present block until it has caught up, and
// Direct3D under Wine blocks by spinning. The pacer answers a sleep to take
// before each present in place of most of that spin: it follows what the
// device still needed once the loop's work was done, less SPIN_MS, so that a
// present still blocks a little and keeps showing whether the device is
// behind. It grows by a quarter of what a present blocked beyond SPIN_MS and
// halves after a present that did not wait at all, so it never sleeps the
// loop below the rate the device can draw for long. A device that keeps up
// with the loop's step never makes a present wait, and the sleep is then
// nothing: the loop's own step paces it.
//
// Some presents take time of their own (a large back buffer copied to the
// window over a slow bus), which no sleep shortens. Once the wait has grown
// by PROBE_MS without a present getting shorter, it is held there for up
// to PROBE_FRAMES presents; when none of them is shorter than before by
// half the growth (and they are not longer, as a device that slowed makes
// them), the growth is taken back and the shortest of them is counted as
// the present's cost, not as a block.
class CPresentPacer {
public:
    // The block left to each present while the device sets the pace (ms).
    static constexpr float SPIN_MS = 1.0f;
    // A present shorter than this did not wait for the device (ms): handing
    // a frame over takes some microseconds, a little more on a busy machine.
    static constexpr float IDLE_MS = 0.5f;
    // The longest wait, that of the slowest frame period (ms).
    static constexpr float MAX_WAIT_MS = 100.0f;
    // Growth of the wait that is held and tested (ms): more than a
    // present's jitter, and the presents that test it.
    static constexpr float PROBE_MS = 2.0f;
    static constexpr int PROBE_FRAMES = 8;
    // How much the present's cost is doubted after each present that looked
    // blocked (ms): a device whose pace rose while the wait grew looks like
    // a cost, and such a cost is tested again over some seconds.
    static constexpr float COST_EASE_MS = 0.005f;

    // Milliseconds to sleep before the next present.
    float GetWait() const { return m_wait; }
    // What a present takes that no sleep shortens (ms), as far as seen.
    float GetPresentCost() const { return m_cost; }
    // The last present took this long (ms), the wait before it not counted.
    void NotePresent(float presentMs);
    void Reset() { *this = CPresentPacer(); }

private:
    void EndGrowth();

    float m_wait = 0.0f;
    float m_cost = 0.0f;
    // Growth of the wait since a present of m_grownFrom ms, not yet seen
    // to shorten the presents; once held, the presents since then.
    float m_grown = 0.0f;
    float m_grownFrom = 0.0f;
    int m_held = 0;
    float m_heldSum = 0.0f;
    float m_heldShortest = 0.0f;
};
