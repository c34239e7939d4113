/*
 * Fades a renderer's modulate colour in a straight line from one RGB colour to another over a
 * length given in milliseconds. Start reads the six colour words and the length and rewinds the
 * clock. Each Update moves the clock on by the frame step, clamps it to 0 through the length, and
 * sends the blended colour with alpha 1. Update returns false once the clock is held at either
 * end, which ends the act.
 */
#include "character/act/ActFadeColor.h"

#include "engine/math/NumberCast.h"

namespace {

// Both colours start at this grey, so an Update before Start (length 0, so the end colour) shows
// it.
constexpr float FADE_DEFAULT = 0.8f;

} // namespace

CActFadeColor::CActFadeColor(const std::string& name, CBoneChainNode* owner, IModulateColorTarget* renderer)
    : CAct(name, owner, 0),
      m_renderer(renderer),
      m_fromR(FADE_DEFAULT),
      m_fromG(FADE_DEFAULT),
      m_fromB(FADE_DEFAULT),
      m_toR(FADE_DEFAULT),
      m_toG(FADE_DEFAULT),
      m_toB(FADE_DEFAULT),
      m_time(0.0f),
      m_length(0) {}

const char* CActFadeColor::GetClassName() const { return "CActFadeColor"; }

bool CActFadeColor::Start(const std::vector<std::string>& words) {
    // The words are from R, G, B, then to R, G, B, then the length. Any further words are ignored,
    // and fewer words fail with nothing changed.
    if (words.size() < 7)
        return false;
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = NumberWordToFloat(words[i]);
    m_fromR = v[0], m_fromG = v[1], m_fromB = v[2];
    m_toR = v[3], m_toG = v[4], m_toB = v[5];
    m_length = NumberWordToInt(words[6]);
    m_time = 0.0f;
    return true;
}

void CActFadeColor::End() {}

bool CActFadeColor::Update(float step, bool, float) {
    // step counts frames, and dividing by FRAMES_PER_MILLISECOND keeps m_time in the same unit as
    // m_length.
    m_time += step / FRAMES_PER_MILLISECOND;
    bool running = true;
    if (m_time < 0.0f) {
        m_time = 0.0f;
        running = false;
    } else if (m_time >= (float)m_length) {
        m_time = (float)m_length;
        running = false;
    }
    // A fade of no length shows its end colour.
    const float d = m_length > 0 ? m_time / (float)m_length : 1.0f;
    // The colour is sent even on the clamped last step, so the end colour is shown exactly. For
    // example, from 0 to 1 over 200 at m_time 50 gives d 0.25 and a channel of 0.25.
    if (m_renderer)
        m_renderer->SetModulateColor(ColorRGBA((1.0f - d) * m_fromR + d * m_toR, (1.0f - d) * m_fromG + d * m_toG,
                                               (1.0f - d) * m_fromB + d * m_toB, 1.0f));
    return running;
}

int CActFadeColor::GetLength() { return m_length; }

int CActFadeColor::GetTime() { return SaturatingInt(m_time); }
