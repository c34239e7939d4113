#include "engine/core/PresentPacer.h"

#include <algorithm>
#include <cmath>

void CPresentPacer::NotePresent(float presentMs) {
    // A time that is not a finite number (a broken clock) or below zero changes nothing.
    if (!(presentMs >= 0.0f) || !std::isfinite(presentMs))
        return;
    if (!m_second) {
        m_first = presentMs;
        m_firstLonger = m_longer;
        m_longer = !m_longer;
        m_second = true;
        return;
    }
    m_second = false;
    const bool probed = m_probing;
    // x^7 + x^6 + 1: the order of each pair, in a period of 127 pairs that no
    // short pattern of the device's follows.
    const uint32_t bit = ((m_sequence >> 6) ^ (m_sequence >> 5)) & 1u;
    m_sequence = ((m_sequence << 1) | bit) & 0x7fu;
    m_longer = bit != 0;
    // Past a spell without a device behind one pair in four probes, and past
    // QUIET_PAIRS of them one in sixteen.
    const bool quiet = m_wait == 0.0f && m_idleEvidence > HALVING_EVIDENCE;
    m_quietPairs = quiet ? std::min(m_quietPairs + 1, QUIET_PAIRS) : 0;
    m_probing = !quiet || (m_sequence & (m_quietPairs < QUIET_PAIRS ? 3u : 15u)) == 0;
    if (probed)
        NotePair(m_firstLonger ? presentMs : m_first, m_firstLonger ? m_first : presentMs);
}

void CPresentPacer::NotePair(float plain, float longer) {
    // What the device took back of the probe, a stall's worth clipped; and the
    // present after the plain wait, less what a stall added to it alone.
    const float taken = std::min(std::max(plain - longer, -2 * PROBE_MS), 2 * PROBE_MS);
    const float present = std::min(plain, longer + PROBE_MS);
    m_spread += 0.125f * (0.886f * std::min(std::fabs(taken - m_lastReturn), 3 * m_spread) - m_spread);
    m_lastReturn = taken;

    m_pairs += 1;
    m_sumReturn += taken;
    m_sumLonger += longer;
    m_sumBoth += double(plain) + longer;
    m_sumPlain += present;
    const double mean = m_sumReturn / m_pairs;
    const double error = std::max(m_spread, 0.1f) / std::sqrt(m_pairs);
    const double low = mean - SURE * error, high = mean + SURE * error;
    if (high < IDLE_MS) {
        LearnCost(m_sumBoth / (2 * m_pairs));
    } else if (low > IDLE_MS && high < PROBE_MS - IDLE_MS) {
        LearnCost(m_sumLonger / m_pairs);
    } else if (low > PROBE_MS - IDLE_MS) {
        m_cost = std::max(std::min(m_cost, float(m_sumPlain / m_pairs) - PROBE_MS), 0.0f);
        EndRound();
    } else if (m_pairs >= MAX_PAIRS) {
        if (mean < PROBE_MS / 2)
            LearnCost(m_sumLonger / m_pairs);
        else
            EndRound();
    }

    const float took = std::min(std::max(taken, 0.0f), PROBE_MS);
    const float spread = std::max(m_spread, 0.2f);
    m_idleEvidence =
        std::max(0.0f, m_idleEvidence + TARGET_MS * (TARGET_MS - 2 * took) / (2 * spread * spread));
    if (m_idleEvidence > HALVING_EVIDENCE && m_wait > 0.0f) {
        m_wait *= 0.5f;
        m_idleEvidence = 0.0f;
        EndRound();
    }
    m_idleEvidence = std::min(m_idleEvidence, 2 * HALVING_EVIDENCE);
    const float block = std::min(present, m_lastPlain) - m_cost;
    m_lastPlain = present;
    if (took < PROBE_MS - IDLE_MS) {
        m_wait += GAIN * (took - TARGET_MS);
    } else if (taken > 1.0f + m_spread) {
        float step = GAIN * std::max(block - TARGET_MS, PROBE_MS - TARGET_MS);
        if (!m_costKnown)
            step = std::min(step, PROBE_MS);
        m_wait += step;
        if (step > 1.0f)
            EndRound();
    }
    m_wait = std::min(std::max(m_wait, 0.0f), MAX_WAIT_MS - PROBE_MS);
    // Sleep takes whole milliseconds: half of one is none.
    if (m_wait < 0.5f)
        m_wait = 0.0f;
}

void CPresentPacer::LearnCost(double cost) {
    m_cost = m_costKnown ? m_cost + float((cost - m_cost) * m_pairs / (m_pairs + 4)) : float(cost);
    m_costKnown = true;
    EndRound();
}

void CPresentPacer::EndRound() { m_pairs = m_sumReturn = m_sumLonger = m_sumBoth = m_sumPlain = 0; }
