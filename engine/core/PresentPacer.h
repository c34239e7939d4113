#pragma once
#include <cstdint>

// Back-pressure for presenting. A device that draws frames more slowly than
// the loop hands them over makes Present block until it has caught up, and
// Direct3D under Wine blocks by spinning. The pacer answers a sleep to take
// before each present in place of most of that spin. Some presents also take
// time of their own (a large back buffer copied to the window), which no
// sleep shortens; the pacer must not read that as a device behind.
//
// The rule. Presents come in pairs, and in each pair one present, chosen by
// a fixed pseudo-random sequence, follows a wait PROBE_MS longer than the
// other. What a pair shows is how much of those milliseconds the device took
// back (the present after the plain wait less the other): a device that is
// behind takes all of them back, a present's own cost none. After a pair
// that took back less than the whole probe, the wait moves by half of what
// was taken back less TARGET_MS, so that the device stays behind the plain
// wait by about TARGET_MS. After a pair that took it all back, by more than
// the pairs' spread lets chance do, the wait grows by half of what the
// present after the plain wait (the shorter of the last two pairs') took
// beyond its own cost and TARGET_MS. Once the pairs show, beyond their
// spread, that the probe is no longer taken back, the wait halves. The own
// cost is the mean of the presents that the probe showed unshortened, over
// the pairs since it was last learnt, once their mean return is surely below
// the whole probe (or after MAX_PAIRS pairs); pairs surely shortened by the
// whole probe bound it from above. Until it is first learnt, the wait grows
// by at most PROBE_MS a pair. While the wait is nothing and the pairs show
// no device behind, one pair in four probes, and after QUIET_PAIRS of them
// one in sixteen.
class CPresentPacer {
public:
    // The extra wait of one present in each pair (ms).
    static constexpr float PROBE_MS = 2.0f;
    // What the device should take back of the probe while it sets the pace (ms).
    static constexpr float TARGET_MS = 1.75f;
    // A return below this is none (ms): the present was not shortened.
    static constexpr float IDLE_MS = 0.5f;
    // The longest wait, that of the slowest frame period (ms).
    static constexpr float MAX_WAIT_MS = 100.0f;
    // The share of each pair's shortfall or excess that moves the wait.
    static constexpr float GAIN = 0.5f;
    // Evidence (log-likelihood) that the probe is no longer taken back, at
    // which the wait halves.
    static constexpr float HALVING_EVIDENCE = 3.0f;
    // Standard errors that make a mean return sure.
    static constexpr double SURE = 2.5;
    // Pairs after which the own cost is learnt from what they show.
    static constexpr int MAX_PAIRS = 64;
    // Pairs without a device behind after which the probe is rarer still.
    static constexpr int QUIET_PAIRS = 256;

    // Milliseconds to sleep before the next present.
    float GetWait() const { return m_wait + (m_longer && m_probing ? PROBE_MS : 0.0f); }
    // The last present took this long (ms), the wait before it not counted.
    void NotePresent(float presentMs);
    void Reset() { *this = CPresentPacer(); }

private:
    void NotePair(float plain, float longer);
    void LearnCost(double cost);
    void EndRound();

    float m_wait = 0.0f;
    float m_cost = 0.0f;
    bool m_costKnown = false;
    // The pair under way: its first present and whether that one waited longer.
    float m_first = 0.0f;
    bool m_second = false;
    bool m_firstLonger = false;
    // The next present waits longer; the pair probes at all.
    bool m_longer = false;
    bool m_probing = true;
    uint32_t m_sequence = 1;
    // Spread of the probe's return from pair to pair, and the last return.
    float m_spread = 2 * PROBE_MS;
    float m_lastReturn = 0.0f;
    // The last pair's present after the plain wait (a stall in one pair is not a block).
    float m_lastPlain = 0.0f;
    float m_idleEvidence = 0.0f;
    int m_quietPairs = 0;
    // The pairs since the own cost was last learnt or bounded.
    double m_pairs = 0, m_sumReturn = 0, m_sumLonger = 0, m_sumBoth = 0, m_sumPlain = 0;
};
