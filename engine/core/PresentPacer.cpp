#include "engine/core/PresentPacer.h"

#include <algorithm>

void CPresentPacer::NotePresent(float presentMs) {
    // A time that is not a number (a broken clock) changes nothing.
    if (!(presentMs >= 0.0f))
        return;
    // No present takes less than its own cost.
    m_cost = std::min(m_cost, presentMs);
    if (m_grown > 0.0f) {
        if (presentMs <= m_grownFrom - 0.5f * m_grown || presentMs > m_grownFrom + SPIN_MS) {
            // The presents shortened as the wait grew: they were waiting for
            // the device. Or the device's pace changed, which says nothing.
            m_grown = 0.0f;
        } else if (m_grown >= PROBE_MS) {
            // The wait grew and the presents stayed as long: their time is
            // their own, and the growth only slowed the loop.
            m_wait = std::max(m_wait - m_grown, 0.0f);
            m_grown = 0.0f;
            m_cost = presentMs;
            return;
        }
    }
    const float blocked = presentMs - m_cost;
    const float before = m_wait;
    if (blocked < IDLE_MS) {
        // The frame found the device ready: the sleep may have been longer
        // than it needed, by an amount the present cannot show.
        m_wait *= 0.5f;
        if (m_wait < IDLE_MS)
            m_wait = 0.0f;
    } else {
        // The device needed the sleep and this block. Moving a quarter of
        // the way to that less SPIN_MS meets a steady device within some
        // frames and takes only a quarter of a single long block.
        m_wait += 0.25f * (blocked - SPIN_MS);
        m_cost = std::max(m_cost - COST_EASE_MS, 0.0f);
    }
    m_wait = std::min(std::max(m_wait, 0.0f), MAX_WAIT_MS);
    const float grew = m_wait - before;
    if (grew > 0.0f) {
        if (m_grown == 0.0f)
            m_grownFrom = presentMs;
        m_grown += grew;
    } else {
        m_grown = 0.0f;
    }
}
