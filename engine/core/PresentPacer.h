#pragma once
#include <cstdint>

// Back-pressure for presenting. A device that draws frames more slowly than
// the loop hands them over makes Present block until it has caught up, and
// Direct3D under Wine blocks by spinning. The pacer answers a sleep to take
// before each present in place of most of that spin. Some presents also take
// time of their own (a large back buffer copied to the window), which no
// sleep shortens; the pacer must not read that as a device behind. Frames
// come first: a wait below what the device needs costs only spin, one above
// it costs frames, so in doubt the wait falls.
//
// The rule. While the wait is short, presents come in pairs, and in each
// pair one present, chosen by a pseudo-random sequence, waits longer by the
// probe (a tenth of the wait, at least PROBE_MIN_MS and PROBE_SPREADS
// spreads of the presents). The return of a pair, the present after the
// plain wait less the other, is what the device took back of the probe: all
// of it when it is behind beyond the longer wait, none for a present's own
// cost, which is a low rank of the longer presents. After each pair the wait
// moves by GAIN times the return less TARGET_SHARE of the probe; when two
// pairs in a row took back most of it and show the device well beyond, it
// jumps to where they show it. A plain present that ends nearer the own
// cost than the last ones ended is evidence, in units of the spread, that
// the need dropped: at CUT_EVIDENCE (or at once, when the presents held
// stood DOUBT_SPREADS spreads above the own cost) the wait is cut to
// CUT_SHARE of itself (LONG_CUT_SHARE from HIGH_WAIT_MS on), and cut again
// until a plain present shows where the device is, below which it lands (one
// held by little more than chance, by less than CONFIRM_SHARE times the
// least hold it counts, needs a second); a present still held, lower, takes
// the wait down to it. From HIGH_WAIT_MS on, where a frame held by a probe
// that hides a drop costs several, and from NOISY_WAIT_MS on when the
// presents spread NOISY_SPREAD_MS or more, so that a pair's return is mostly
// chance, every present waits the plain wait and shows a drop at once: the
// wait moves by GAIN times what each shows beyond the high target
// (HIGH_SPREADS spreads, at most HIGH_TARGET_SHARE of the wait but not under
// NOISY_SPREADS spreads), three in a row well beyond make it jump, and the
// same evidence, from where the held presents ended, cuts it; a present that
// hints at a drop (DOUBT_EVIDENCE) makes the next one wait HEDGE_SHARE as
// long. The own cost there comes from one present in CROSS_ODDS that waits
// beyond the device and beyond where the held presents ended; the present
// after it waits HEDGE_SHARE as long, in case the need dropped under it.
// While the wait is nothing and the device is not behind, one pair in four
// probes, and after QUIET_PAIRS such pairs one in QUIET_RARE; a pair that
// shows the device beyond halves that count.
class CPresentPacer {
public:
    // The least probe, well above the millisecond of a sleep's rounding (ms).
    static constexpr float PROBE_MIN_MS = 3.0f;
    // The probe as a share of the wait: the evidence of a pair grows with it.
    static constexpr float PROBE_SHARE = 0.1f;
    // The probe in spreads of the presents, so that a pair shows more than chance.
    static constexpr float PROBE_SPREADS = 2.0f;
    // The share of the probe that the device should take back while it sets the pace.
    static constexpr float TARGET_SHARE = 0.85f;
    // The share of a pair's (or a present's) shortfall or excess that moves the wait.
    static constexpr float GAIN = 0.5f;
    // A return above this share of the probe shows the device behind the longer wait.
    static constexpr float JUMP_RETURN = 0.75f;
    // Spreads beyond the wait at which two pairs in a row make it jump, and
    // the same out of a wait of nothing, where a needless wait costs frames.
    static constexpr float JUMP_SPREADS = 1.5f;
    static constexpr float QUIET_JUMP_SPREADS = 3.0f;
    // Spreads above the own cost that show a present held by the device.
    static constexpr float CLEAR_SPREADS = 2.0f;
    // The same for a plain present that decides between a lower need and none.
    static constexpr float HELD_SPREADS = 3.0f;
    // Evidence (log-likelihood) that the need dropped, at which the wait is cut.
    static constexpr float CUT_EVIDENCE = 4.0f;
    // A held level this many spreads above the own cost tells one present
    // that ended nearer the own cost than the level for a drop at once.
    static constexpr float DOUBT_SPREADS = 5.0f;
    // Evidence at which a present at a high wait makes the next one wait less.
    static constexpr float DOUBT_EVIDENCE = 1.0f;
    // After a cut, a present held by less than this many times the height
    // that shows no hold needs a second one held before the wait lands.
    static constexpr float CONFIRM_SHARE = 2.0f;
    // What a cut leaves of the wait, and of a wait from HIGH_WAIT_MS on,
    // where each present that waits needlessly costs frames and the search
    // after the cut lands wherever the need is.
    static constexpr float CUT_SHARE = 0.25f;
    static constexpr float LONG_CUT_SHARE = 0.125f;
    // From this wait every present waits the plain wait (ms): a frame there
    // is long enough that a probe which hides a drop costs several.
    static constexpr float HIGH_WAIT_MS = 30.0f;
    // From this wait, presents that spread this much wait as at high waits
    // (ms): their noise buries a probe, and the target below is kept in spreads.
    static constexpr float NOISY_WAIT_MS = 8.0f;
    static constexpr float NOISY_SPREAD_MS = 2.0f;
    static constexpr float NOISY_SPREADS = 1.5f;
    // The high target, in spreads, at most a share of the wait, at least
    // HIGH_TARGET_MIN_MS: apart enough from the own cost for one present to
    // show a drop.
    static constexpr float HIGH_SPREADS = 6.0f;
    static constexpr float HIGH_TARGET_SHARE = 0.15f;
    static constexpr float HIGH_TARGET_MIN_MS = 3.0f;
    // One present in this many waits beyond the device for its own cost;
    // after reaching a high wait, one in two of the first CROSS_TRIES, until
    // three have shown it.
    static constexpr uint32_t CROSS_ODDS = 128;
    static constexpr int CROSS_TRIES = 6;
    // The share of the wait that the present after such a one waits.
    static constexpr float HEDGE_SHARE = 0.5f;
    // The least spread: the timers' and sleeps' own jitter (ms).
    static constexpr float SPREAD_MIN_MS = 0.25f;
    // How fast the spread follows the changes of a present's end (its share a present).
    static constexpr float SPREAD_RATE = 0.03125f;
    // The longest wait, that of the slowest frame period (ms).
    static constexpr float MAX_WAIT_MS = 100.0f;
    // Longer presents whose COST_RANK-th least is the own cost while the wait
    // is short, a low rank that presents the device held besides move late.
    static constexpr int COST_PAIRS = 15;
    static constexpr int COST_RANK = 4;
    // Presents beyond the device whose median is the own cost at high waits:
    // enough that a noisy own cost does not move the wait by chance.
    static constexpr int CROSS_COSTS = 31;
    // Plain presents whose median end is where the device has been holding them.
    static constexpr int DONE_PRESENTS = 7;
    // Pairs without a device behind after which the probe is rarer still,
    // and how rare then (one pair in this many).
    static constexpr int QUIET_PAIRS = 64;
    static constexpr uint32_t QUIET_RARE = 64;

    // Milliseconds to sleep before the next present.
    float GetWait() const;
    // The last present took this long (ms), the wait before it not counted.
    void NotePresent(float presentMs);
    void Reset() { *this = CPresentPacer(); }

private:
    float Plain() const { return float(int(m_wait)); }
    bool High() const {
        return (m_wait >= HIGH_WAIT_MS || (m_wait >= NOISY_WAIT_MS && m_spread >= NOISY_SPREAD_MS)) && !m_search;
    }
    float Probe() const;
    float Target() const;
    float CrossExtra() const;
    // The next present waits longer in its pair.
    bool Longer() const;
    float Cost() const;
    float CrossCost() const;
    float Level() const;
    void NoteShort(float slept, float present);
    void NotePlain(float slept, float present);
    void NotePair(float plainSlept, float plain, float longerSlept, float longer);
    void NoteHigh(float slept, float present);
    void NoteCross(float slept, float present);
    void FollowSpread(float step);
    void SetWait(float wait);
    void Cut(float wait);
    // The next bit of the sequence.
    uint32_t NextBit();
    // True once in `odds` (a power of two), from as many bits of the sequence.
    bool OneIn(uint32_t odds);

    // The last values put in, over the first ones once full.
    template <int N>
    struct Ring {
        float values[N] = {};
        int next = 0;
        int seen = 0; // how many were put in, up to N
        void Add(float value) {
            values[next] = value;
            next = (next + 1) % N;
            seen += seen < N;
        }
    };

    float m_wait = 0.0f;
    // The pair under way: which present comes next, its first present and
    // that one's wait, whether the first waited longer; whether it probes.
    enum Phase : uint8_t {
        PHASE_LONE,
        PHASE_FIRST,
        PHASE_SECOND
    } m_phase = PHASE_FIRST;
    float m_first = 0.0f;
    float m_firstSlept = 0.0f;
    bool m_firstLonger = false;
    bool m_probing = true;
    // The wait moved on a plain present of the pair under way.
    bool m_moved = false;
    // After a cut, until a plain present shows where the device is.
    bool m_search = false;
    // After a cut, a present held by little more than chance, and where it
    // showed the device (ms from the start of its wait).
    bool m_held = false;
    float m_found = 0.0f;
    uint32_t m_sequence = 1;
    float m_spread = 1.0f;
    // When the last plain presents ended, from the start of their waits (ms).
    Ring<DONE_PRESENTS> m_dones;
    // When the last plain present ended.
    float m_lastDone = 0.0f;
    // Where the last pair showed the device to be (ms from the start of the plain wait).
    float m_lastNeed = 0.0f;
    float m_evidence = 0.0f;
    int m_quietPairs = 0;
    // The last longer presents; it starts as presents of no cost, so that a
    // device behind from the first frame shows its block.
    Ring<COST_PAIRS> m_costs;
    // At high waits: whether the last step was high, whether the next
    // present waits beyond the device or after one that did, where the last
    // two presents showed the device less the target, and the presents beyond it.
    bool m_wasHigh = false;
    bool m_cross = false;
    bool m_hedge = false;
    // Presents that went beyond since the wait became high.
    int m_crossTries = 0;
    float m_lastShown = 0.0f;
    float m_lastShown2 = 0.0f;
    Ring<CROSS_COSTS> m_crossCosts;
};
