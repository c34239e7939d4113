#include "engine/core/PresentPacer.h"

#include <algorithm>

void CPresentPacer::NotePresent(float presentMs) {
    // A time that is not a number (a broken clock) changes nothing.
    if (!(presentMs >= 0.0f))
        return;
    // No present takes less than its own cost.
    m_cost = std::min(m_cost, presentMs);
    bool holding = false;
    if (m_grown >= PROBE_MS) {
        // The growth is held while the presents after it show what it did.
        ++m_held;
        m_heldSum += presentMs;
        m_heldShortest = m_held == 1 ? presentMs : std::min(m_heldShortest, presentMs);
        const float usual = m_heldSum / float(m_held);
        if (m_heldShortest <= m_grownFrom - 0.5f * m_grown || usual > m_grownFrom + SPIN_MS) {
            // One shortened: they were waiting for the device. Or the device
            // slowed, which says nothing.
            EndGrowth();
        } else if (m_held >= PROBE_FRAMES) {
            // They stayed as long: their time is their own, and the growth
            // only slowed the loop.
            m_wait = std::max(m_wait - m_grown, 0.0f);
            m_cost = m_heldShortest;
            EndGrowth();
            return;
        } else {
            holding = true;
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
        const float step = 0.25f * (blocked - SPIN_MS);
        if (step < 0.0f || !holding)
            m_wait += step;
        m_cost = std::max(m_cost - COST_EASE_MS, 0.0f);
    }
    m_wait = std::min(std::max(m_wait, 0.0f), MAX_WAIT_MS);
    const float grew = m_wait - before;
    if (grew < 0.0f) {
        EndGrowth();
    } else if (grew > 0.0f) {
        // Measured from the present that made it grow.
        if (m_grown == 0.0f)
            m_grownFrom = presentMs;
        m_grown += grew;
    }
}

void CPresentPacer::EndGrowth() {
    m_grown = 0.0f;
    m_held = 0;
    m_heldSum = 0.0f;
}
