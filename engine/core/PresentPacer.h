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
class CPresentPacer {
public:
    // The block left to each present while the device sets the pace (ms).
    static constexpr float SPIN_MS = 1.0f;
    // A present shorter than this did not wait for the device (ms): handing
    // a frame over takes some microseconds, a little more on a busy machine.
    static constexpr float IDLE_MS = 0.5f;
    // The longest wait, that of the slowest frame period (ms).
    static constexpr float MAX_WAIT_MS = 100.0f;

    // Milliseconds to sleep before the next present.
    float GetWait() const { return m_wait; }
    // The last present took this long (ms), the wait before it not counted.
    void NotePresent(float presentMs);
    void Reset() { m_wait = 0.0f; }

private:
    float m_wait = 0.0f;
};
