#include "engine/core/PresentPacer.h"

#include <algorithm>

void CPresentPacer::NotePresent(float presentMs) {
    // A time that is not a number (a broken clock) changes nothing.
    if (!(presentMs >= 0.0f))
        return;
    if (presentMs < IDLE_MS) {
        // The frame found the device ready: the sleep may have been longer
        // than it needed, by an amount the present cannot show.
        m_wait *= 0.5f;
        if (m_wait < IDLE_MS)
            m_wait = 0.0f;
    } else {
        // The device needed the sleep and this block. Moving a quarter of
        // the way to that less SPIN_MS meets a steady device within some
        // frames and takes only a quarter of a single long block.
        m_wait += 0.25f * (presentMs - SPIN_MS);
    }
    m_wait = std::min(std::max(m_wait, 0.0f), MAX_WAIT_MS);
}
