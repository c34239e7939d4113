/*
 * Plays an animation set on the owner's bone chain as a count of loops of its frames, and places
 * the chain's root. The constructor instantiates the set from the current resource manager,
 * applies frame 0 and records the chain matrix as a reference. Start reads the loop words and
 * works out the start placement the root is measured from. Update moves the frame on, applies the
 * animation, and then either writes the root placement directly or adds it to the owner's root
 * blend. PreUpdate and PostUpdate open and close that blend around each blended Update.
 */
#include "character/act/ActMotion.h"

#include <cmath>

#include "character/act/BoneChainNode.h"
#include "engine/anim/AnimationSet.h"
#include "engine/anim/KeyframeData.h"
#include "engine/math/MatrixStack.h"
#include "engine/math/NumberCast.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"

namespace {

// Stands in for "infinit": a large finite count keeps frameCount × loops finite, so Update can
// still clamp to an end.
constexpr float INFINITE_LOOPS = 1000.0f;

} // namespace

CActMotion::CActMotion(const std::string& name, CBoneChainNode* owner, int fixedOrigin, const std::string& setName,
                       const std::string& scope)
    : CAct(name, owner, fixedOrigin),
      m_time(0.0f),
      m_frameCount(0),
      m_loops(1.0f),
      m_startX(0.0f),
      m_startY(0.0f),
      m_startZ(0.0f),
      m_startYaw(0.0f),
      m_animation(nullptr) {
    CAnimationSet* set = nullptr;
    if (CurrentResourceManager)
        set = dynamic_cast<CAnimationSet*>(CurrentResourceManager->Find(setName.c_str(), RT_ANIMATION_SET));
    // Without the set m_animation stays null and m_frameCount 0, so Update applies nothing and
    // ends on its first call.
    if (set) {
        m_animation = set->Instantiate(scope);
        // The handle lets the destructor check that the registry still holds this instance before
        // deleting it.
        m_animationHandle = m_animation->GetHandle();
        // A length that is infinite or not a number plays no frames.
        float length = m_animation->GetLength();
        m_frameCount = length > 0.0f && std::isfinite(length) ? SaturatingInt(length) : 0;
        // Frame 0 is applied at full weight, overwriting, so the pose is set before the first
        // Update.
        m_animation->Apply(0.0f, 1.0f, AWT_OVER_WRITE);
    } else {
        ReportMissingResource();
    }
    // The chain matrix at construction is the reference that Start measures the chain's movement
    // against.
    if (m_owner)
        m_owner->GetChainMatrix(m_referenceChain);
}

CActMotion::~CActMotion() {
    // The instance joined the registry that was current; if that registry has
    // gone first it took the instance with it.
    if (ResourceHandles().Resolve(m_animationHandle) == m_animation)
        delete m_animation;
}

const char* CActMotion::GetClassName() const { return "CActMotion"; }

bool CActMotion::Start(const std::vector<std::string>& words) {
    // The loop word is optional; with no words the set plays once from frame 0.
    m_loops = 1.0f;
    float startTime = 0.0f;
    size_t next = 0;
    if (!words.empty()) {
        const std::string& word = words[0];
        if (word == "infinit") {
            m_loops = INFINITE_LOOPS;
        } else if (word == "last") {
            // Update clamps at the last frame index, so "last" shows the final frame and ends on
            // the first Update.
            startTime = (float)m_frameCount;
        } else if (!word.empty() && word.back() == 't') {
            // Milliseconds; a set of no frames has no loops to fill them.
            m_loops = m_frameCount > 0 ? NumberWordToFloat(word) * FRAMES_PER_MILLISECOND / m_frameCount : 0.0f;
        } else {
            // A plain number is a loop count and may be fractional: 2.5 loops of 40 frames play
            // 100 frames.
            m_loops = NumberWordToFloat(word);
        }
        next = 1;
    }
    // "continue" counts only as the second word. Alone as the first word it is read as a loop
    // count instead.
    const bool resume = next < words.size() && words[next] == "continue";
    if (resume) {
        startTime = m_time;
        // Resuming keeps the clock and adds the loops already played, so the requested count still
        // lies ahead. For example, m_time 60 of 40 frames adds 1.5.
        if (m_frameCount > 0)
            m_loops += m_time / m_frameCount;
    }
    m_time = startTime;

    CTransform* root = m_owner ? m_owner->GetRoot() : nullptr;
    if (m_fixedOrigin) {
        m_startX = m_startY = m_startZ = m_startYaw = 0.0f;
    } else if (root && resume) {
        m_startX = root->GetChannelValue(CTransform::TC_TRANSLATION_X);
        m_startY = root->GetChannelValue(CTransform::TC_TRANSLATION_Y);
        m_startZ = root->GetChannelValue(CTransform::TC_TRANSLATION_Z);
        m_startYaw = root->GetChannelValue(CTransform::TC_ROTATION_Y);
    } else if (root) {
        // Otherwise the start comes from how far the chain has moved since construction: the
        // inverse reference, then the current chain, then the root's local matrix. X, z and yaw
        // come from that product.
        CMatrix inverse;
        m_referenceChain.GetInverse(inverse);
        CMatrix chain;
        m_owner->GetChainMatrix(chain);
        CMatrix rootLocal;
        root->ComputeLocalMatrix(rootLocal);
        CMatrix step, placement;
        chain.PreMultiply(step, inverse);       // inverse, then chain
        rootLocal.PreMultiply(placement, step); // then the root
        Vec3 at = MatrixPosition(placement);
        m_startX = at.x;
        m_startZ = at.z;
        m_startYaw = MatrixYaw(placement);
        // The height is kept from the root's own channel and not from the product.
        m_startY = root->GetChannelValue(CTransform::TC_TRANSLATION_Y);
    }
    return true;
}

void CActMotion::End() {}

void CActMotion::PreUpdate(bool blending) {
    if (blending && m_owner)
        m_owner->BeginRootBlend();
}

void CActMotion::PostUpdate(bool blending) {
    if (blending && m_owner)
        m_owner->EndRootBlend();
}

bool CActMotion::Update(float step, bool blending, float weight) {
    // The clock counts frames here, unlike the millisecond acts.
    m_time += step;
    const float total = (float)m_frameCount * m_loops;
    bool running = true;
    // The negated test also catches a total that is not a number.
    if (!(total >= 1.0f)) {
        // Shorter than one frame (a few milliseconds, a loop count of 0 or
        // below, a set of no frames): frame 0 is shown once and the play ends.
        m_time = 0.0f;
        running = false;
    } else {
        // The last frame index: 40 frames × 2.5 loops make 100, so the play ends at 99.
        const float end = std::floor(total) - 1.0f;
        if (m_time < 0.0f) {
            m_time = 0.0f;
            running = false;
        } else if (m_time >= end) {
            m_time = end;
            running = false;
        }
    }
    const int frame = SaturatingInt(m_time);
    if (m_animation)
        m_animation->Apply((float)frame, weight, blending ? AWT_BLEND : AWT_OVER_WRITE);

    if (!m_owner)
        return running;
    // Unblended, the root is set straight to the start placement.
    if (!blending) {
        m_owner->SetRootPlacement(m_startX, m_startY, m_startZ, m_startYaw);
    } else if (!m_owner->GetExtraNode()) {
        m_owner->AccumulateRootBlend(weight, m_startX, m_startY, m_startZ, m_startYaw);
    } else {
        // With an extra node, that node's translation and yaw are sampled at the frame within the
        // loop. The node is zeroed, and the samples are composed after the start placement, so its
        // motion reaches the root only through the blend.
        auto* extra = dynamic_cast<CTransform*>(m_owner->GetExtraNode());
        float sampled[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (extra && m_animation) {
            // The frame is wrapped into one loop: frame 85 of 40 frames samples 5.
            const int at = m_frameCount > 0 ? frame % m_frameCount : 0;
            const auto bindings = m_animation->GetChannelBindings(extra);
            const int attributes[4] = {AA_TRANSLATION_X, AA_TRANSLATION_Y, AA_TRANSLATION_Z, AA_ROTATION_Y};
            for (int i = 0; i < 4; ++i)
                if (CAnimationData* data = AnimationDataHandles().Resolve(bindings[attributes[i]]))
                    sampled[i] = data->Sample((float)at);
        }
        if (extra) {
            extra->SetTranslation(0.0f, 0.0f, 0.0f);
            extra->SetRotation(0.0f, 0.0f, 0.0f);
        }
        // The start placement comes first, then the sampled offset in the turned frame, then the
        // sampled yaw on top of the start yaw.
        CMatrixStack stack(1);
        stack.Translate(m_startX, m_startY, m_startZ);
        stack.RotateY(m_startYaw);
        stack.Translate(sampled[0], sampled[1], sampled[2]);
        stack.RotateY(sampled[3]);
        Vec3 at = MatrixPosition(stack.Top());
        m_owner->AccumulateRootBlend(weight, at.x, at.y, at.z, MatrixYaw(stack.Top()));
    }
    return running;
}

// In frames, the same total that Update plays.
int CActMotion::GetLength() { return SaturatingInt((float)m_frameCount * m_loops); }

int CActMotion::GetTime() { return SaturatingInt(m_time); }
