#include "engine/core/PresentPacer.h"

#include <algorithm>
#include <cmath>

namespace {

// The median of the difference of two gaussian draws, in their standard deviations.
constexpr float SPREAD_MEDIAN = 0.954f;

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

// Log-likelihood that an observation at `seen` comes from nothing behind
// (mean 0) rather than from a device behind by `behind`, with that spread;
// the observation is taken within 0..behind, so that a stall or a freak
// present counts no more than a plain one.
float Evidence(float seen, float behind, float spread) {
    const float x = Clamp(seen, 0.0f, behind);
    return behind * (behind - 2 * x) / (2 * spread * spread);
}

// The element of rank `rank` among the first `count` values.
template <int N>
float Rank(const float (&values)[N], int count, int rank) {
    float sorted[N];
    std::copy(values, values + count, sorted);
    std::nth_element(sorted, sorted + rank, sorted + count);
    return sorted[rank];
}

} // namespace

float CPresentPacer::Probe() const {
    return std::max(PROBE_MIN_MS, std::ceil(std::max(PROBE_SHARE * m_wait, PROBE_SPREADS * m_spread)));
}

float CPresentPacer::Target() const {
    if (High())
        return std::max(HIGH_TARGET_MIN_MS, std::min(HIGH_SPREADS * m_spread,
                                                     std::max(NOISY_SPREADS * m_spread, HIGH_TARGET_SHARE * m_wait)));
    return TARGET_SHARE * Probe();
}

// How far beyond the plain wait a present waits to be surely beyond the device.
float CPresentPacer::CrossExtra() const { return 2 * Target() + std::max(PROBE_MIN_MS, CLEAR_SPREADS * m_spread); }

float CPresentPacer::GetWait() const {
    if (High() && m_hedge)
        return std::floor(HEDGE_SHARE * m_wait);
    // Beyond the device by the extra, and beyond where the held presents
    // ended, which no need passes.
    if (High() && m_cross)
        return std::min(std::max(Plain() + std::ceil(CrossExtra()), std::ceil(Level() + CLEAR_SPREADS * m_spread)),
                        MAX_WAIT_MS);
    return Longer() ? std::min(Plain() + Probe(), MAX_WAIT_MS) : Plain();
}

bool CPresentPacer::Longer() const {
    return !High() && m_probing && !m_moved && m_phase != PHASE_LONE && (m_phase == PHASE_SECOND) != m_firstLonger;
}

float CPresentPacer::Cost() const { return Rank(m_costs.values, COST_PAIRS, COST_RANK); }

float CPresentPacer::CrossCost() const {
    const int count = m_crossCosts.seen;
    return count == 0 ? Cost() : Rank(m_crossCosts.values, count, count / 2);
}

float CPresentPacer::Level() const { return Rank(m_dones.values, DONE_PRESENTS, DONE_PRESENTS / 2); }

uint32_t CPresentPacer::NextBit() {
    // x^16 + x^14 + x^13 + x^11 + 1: a period of 65535, which no pattern of a
    // device's own follows.
    const uint32_t bit = (m_sequence ^ (m_sequence >> 2) ^ (m_sequence >> 3) ^ (m_sequence >> 5)) & 1u;
    m_sequence = (m_sequence >> 1) | (bit << 15);
    return bit;
}

bool CPresentPacer::OneIn(uint32_t odds) {
    uint32_t draw = 0;
    for (; odds > 1; odds >>= 1)
        draw |= NextBit();
    return draw == 0;
}

void CPresentPacer::NotePresent(float presentMs) {
    // A time that is not a finite number (a broken clock) or below zero changes nothing.
    if (!(presentMs >= 0.0f) || !std::isfinite(presentMs))
        return;
    const float slept = GetWait();
    if (High()) {
        const bool crossed = m_cross;
        if (crossed) {
            NoteCross(slept, presentMs);
            ++m_crossTries;
        } else {
            NoteHigh(slept, presentMs);
        }
        // After a present beyond the device, or while the presents hint at a
        // drop, the next one waits less.
        m_hedge = crossed || m_evidence >= DOUBT_EVIDENCE;
        // Until three presents beyond the device have shown its own cost, one
        // in two of the first CROSS_TRIES goes beyond; never two in a row, so
        // that the present after one shows a need that dropped.
        const bool drawn = OneIn(m_crossCosts.seen < 3 && m_crossTries < CROSS_TRIES ? 2u : CROSS_ODDS);
        m_cross = drawn && !m_hedge;
        m_phase = PHASE_FIRST;
        m_moved = false;
        m_probing = !m_search;
    } else {
        NoteShort(slept, presentMs);
    }
    // On reaching a high wait without an own cost from presents beyond the
    // device, the first present goes beyond it.
    if (High() && !m_wasHigh) {
        m_cross = m_crossCosts.seen < 3;
        m_hedge = false;
        m_crossTries = 0;
    }
    m_wasHigh = High();
}

void CPresentPacer::NoteShort(float slept, float present) {
    const bool longer = slept > Plain();
    if (!longer)
        NotePlain(slept, present);
    if (m_phase == PHASE_LONE) {
        m_phase = PHASE_FIRST;
        m_moved = false;
        m_probing = m_probing && !m_search;
        return;
    }
    if (m_phase == PHASE_FIRST) {
        m_first = present;
        m_firstSlept = slept;
        m_phase = PHASE_SECOND;
        return;
    }
    m_phase = PHASE_FIRST;
    const float cost = Cost();
    const float least = std::min(m_first, present) - cost;
    // Both presents of a quiet pair held: the next pair probes, and may jump
    // to where this one showed the device.
    const bool blocked = !m_probing && least > CLEAR_SPREADS * m_spread;
    // Whether this pair showed where the device is.
    bool shown = blocked && least > QUIET_JUMP_SPREADS * m_spread;
    if (shown)
        m_lastNeed = slept + least;
    if (m_probing && !m_moved) {
        shown = true;
        if (m_firstLonger)
            NotePair(slept, present, m_firstSlept, m_first);
        else
            NotePair(m_firstSlept, m_first, slept, present);
    }
    m_moved = false;
    m_firstLonger = NextBit() != 0;
    // While the wait sleeps nothing, one pair in four probes, and past
    // QUIET_PAIRS of them one in QUIET_RARE. A pair that shows the device
    // beyond halves the count: one noisy pair is no device behind, and a
    // device that is will show it again.
    if (m_wait >= 1.0f || m_costs.seen < COST_PAIRS)
        m_quietPairs = 0;
    else if (shown && m_lastNeed - Plain() > TARGET_SHARE * Probe() + CLEAR_SPREADS * m_spread)
        m_quietPairs /= 2;
    else
        m_quietPairs = std::min(m_quietPairs + 1, QUIET_PAIRS);
    const bool drawn = m_quietPairs == 0 || OneIn(m_quietPairs < QUIET_PAIRS ? 4u : QUIET_RARE);
    // While the wait is being cut, no present waits longer.
    m_probing = (drawn || blocked) && !m_search;
    // Never two longer waits in a row: a plain present of its own goes
    // between, so that a need that drops shows in the next present.
    if (longer && m_probing && m_firstLonger)
        m_phase = PHASE_LONE;
}

// The spread follows the median change, from one plain present to the next,
// of the time from the start of its wait to its end, which the wait does not
// move while the device holds the present.
void CPresentPacer::FollowSpread(float step) {
    m_spread *= step > SPREAD_MEDIAN * m_spread ? 1.0f + SPREAD_RATE : 1.0f - SPREAD_RATE;
    m_spread = std::max(m_spread, SPREAD_MIN_MS);
}

void CPresentPacer::NotePlain(float slept, float present) {
    const float cost = Cost();
    const float height = present - cost;
    const float done = slept + present;
    const float target = Target();
    const float step = std::fabs(done - m_lastDone);
    m_lastDone = done;
    if (m_search || m_wait < 1.0f) {
        if (m_search) {
            // After a cut: a present the device still does not hold cuts
            // again; one it holds clearly shows where it is, and the wait
            // lands the target below. A present taken for held by mistake
            // lands the wait above the need, so the test is strict: another
            // cut costs only spin.
            float found = slept + present - CrossCost();
            if (m_held)
                found = std::min(found, m_found);
            const float notHeld = std::max(HELD_SPREADS * m_spread, CUT_SHARE * slept);
            if (m_wait >= 1.0f && found - slept <= notHeld) {
                Cut(m_wait * CUT_SHARE);
                return;
            }
            // Held by little more than that: an own cost drawn high looks the
            // same, and one more present at this wait tells them apart; two
            // held show the nearer.
            if (m_wait >= 1.0f && !m_held && found - slept <= CONFIRM_SHARE * notHeld) {
                m_held = true;
                m_found = found;
                return;
            }
            m_held = false;
            SetWait(found);
            m_search = false;
            SetWait(found - Target());
        } else {
            FollowSpread(step);
        }
        m_evidence = 0.0f;
        std::fill(m_dones.values, m_dones.values + DONE_PRESENTS, done);
        return;
    }
    // While the device holds the plain present, it ends where the last ones
    // did, whatever the wait; once the device needs less, it ends nearer the
    // wait and the own cost.
    const float heldHeight = Level() - slept - cost;
    const float evidence = heldHeight > 0.0f ? Evidence(height, heldHeight, m_spread) : 0.0f;
    // A present that ends early may be a drop of the need, which is no spread.
    if (evidence <= 0.0f)
        FollowSpread(step);
    m_evidence = Clamp(m_evidence + evidence, 0.0f, 2 * CUT_EVIDENCE);
    m_dones.Add(done);
    if (evidence > 0.0f && (m_evidence >= CUT_EVIDENCE || heldHeight >= DOUBT_SPREADS * m_spread)) {
        if (height > HELD_SPREADS * m_spread) {
            // Still held, lower: the need falls, and the wait follows it down.
            SetWait(std::min(m_wait, slept + height - target));
            m_moved = true;
        } else {
            Cut(m_wait * CUT_SHARE);
        }
    }
}

void CPresentPacer::NotePair(float plainSlept, float plain, float longerSlept, float longer) {
    // A pair whose wait moved between its presents shows nothing.
    const float probe = longerSlept - plainSlept;
    if (probe <= 0.0f)
        return;
    const float target = TARGET_SHARE * probe;
    const float taken = plain - longer;
    // Where each present shows the device to be, from the start of the plain
    // wait; the pair shows the nearer, so that a stall in one present is not
    // a block, and two pairs in a row show the nearer of theirs, so that a
    // stall in both is not either.
    const float cost = Cost();
    const float need = plainSlept + std::min(plain - cost, probe + longer - cost);
    const float shown = std::min(need, m_lastNeed);
    m_lastNeed = need;
    // A pair that took back most of the probe may have held its longer
    // present too, which then raises the own cost only from below.
    const bool behind = taken > JUMP_RETURN * probe;
    if (!behind || longer <= cost)
        m_costs.Add(longer);
    const float clear = (m_wait < 1.0f ? QUIET_JUMP_SPREADS : JUMP_SPREADS) * m_spread;
    if (behind && shown - target - m_wait > clear) {
        SetWait(shown - target);
    } else {
        // While the plain present is not held, a return beyond the probe is
        // chance (an own cost that changes from present to present) and
        // counts as the probe.
        const float excess = shown - plainSlept > 0.5f * target ? taken - target : std::min(taken, probe) - target;
        SetWait(m_wait + GAIN * Clamp(excess, -probe, probe));
    }
}

void CPresentPacer::NoteHigh(float slept, float present) {
    const float target = Target();
    const float done = slept + present;
    const float step = std::fabs(done - m_lastDone);
    m_lastDone = done;
    const float cost = CrossCost();
    // Where the present shows the device, had it held it.
    const float need = slept + present - cost;
    // As at short waits, evidence of a drop is a present that ends nearer
    // its own cost than where the held ones ended; held, a plain present
    // stands at least the target above its own cost, whatever the level
    // says after a jump.
    const float heldHeight = std::max(Level() - slept - cost, target);
    m_dones.Add(done);
    m_evidence = Clamp(m_evidence + Evidence(present - cost, heldHeight, m_spread), 0.0f, 2 * CUT_EVIDENCE);
    if (m_evidence >= CUT_EVIDENCE) {
        // A present that waited less and was not held shows the need below that.
        const float below = std::min(m_wait, slept);
        Cut(below * (below >= HIGH_WAIT_MS ? LONG_CUT_SHARE : CUT_SHARE));
        return;
    }
    FollowSpread(step);
    // Three presents in a row must show the device beyond for a jump, so
    // that a stall of two is none.
    const float shown = need - target;
    const float least = std::min(shown, std::min(m_lastShown, m_lastShown2));
    if (least - m_wait > JUMP_SPREADS * m_spread)
        SetWait(least);
    else
        SetWait(m_wait + GAIN * Clamp(shown - Plain(), -target, target));
    m_lastShown2 = m_lastShown;
    m_lastShown = shown;
}

// A present beyond the device takes its own cost alone, whether the need
// dropped under it or not; the plain presents show a drop or a rise.
void CPresentPacer::NoteCross(float slept, float present) {
    const float later = slept + present - m_lastDone;
    // Ended not much later than the held present before: the device held
    // this one too, and it shows no own cost.
    if (later < 0.5f * (slept - Plain() - Target()))
        return;
    m_crossCosts.Add(present);
    m_costs.Add(present);
    // The presents of no cost that the short waits start from are no
    // ground once presents beyond the device have shown it.
    if (m_costs.seen < COST_PAIRS && m_crossCosts.seen >= 3)
        std::fill(m_costs.values + m_costs.seen, m_costs.values + COST_PAIRS, CrossCost());
}

void CPresentPacer::Cut(float wait) {
    SetWait(wait);
    // What the presents before the cut showed is no ground for a jump after it.
    m_lastShown = m_lastShown2 = 0.0f;
    m_search = m_wait >= 1.0f;
    m_held = false;
    m_moved = true;
}

void CPresentPacer::SetWait(float wait) { m_wait = Clamp(wait, 0.0f, MAX_WAIT_MS / (1.0f + PROBE_SHARE)); }
