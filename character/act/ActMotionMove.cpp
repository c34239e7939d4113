/*
 * Walks the owner toward a target on the ground at a speed per frame, while its motion loops
 * without end. Start takes the target's x and z, with an optional "continue", and starts the base
 * motion with "infinit". PreUpdate measures how far the body still has to go along the line from
 * the start placement to the target. Update moves the start placement along that line, turns it to
 * face the way, and returns false once arrived.
 */
#include "character/act/ActMotionMove.h"

#include <cmath>

#include "character/act/BoneChainNode.h"
#include "engine/math/Geometry2D.h"
#include "engine/math/NumberCast.h"
#include "engine/scene/Transform.h"

CActMotionMove::CActMotionMove(const std::string& name, CBoneChainNode* owner, const std::string& setName,
                               const std::string& scope, float speed)
    : CActMotion(name, owner, 0, setName, scope),
      m_arrived(1),
      m_remaining(0.0f),
      m_speed(speed) {}

const char* CActMotionMove::GetClassName() const { return "CActMotionMove"; }

bool CActMotionMove::Start(const std::vector<std::string>& words) {
    if (words.size() < 2)
        return false;
    // The target lies at height 0, and only its x and z come from the words.
    m_target = Vec3(NumberWordToFloat(words[0]), 0.0f, NumberWordToFloat(words[1]));
    std::vector<std::string> motionWords{"infinit"};
    if (words.size() >= 3 && words[2] == "continue")
        motionWords.push_back("continue");
    CActMotion::Start(motionWords);
    // Cleared after the base Start has set the start placement that PreUpdate measures from.
    m_arrived = 0;
    return true;
}

// The body's position relative to the start placement, on the ground. The chain matrix is placed
// by the root's yaw and then its translation, and then shifted back by the start placement. It
// needs m_owner, which its callers check.
Vec3 CActMotionMove::BodyOffset() const {
    CMatrix chain;
    m_owner->GetChainMatrix(chain);
    CMatrix root;
    // Without a root, the root matrix stays as constructed, the same starting value the chain
    // product uses.
    if (CTransform* rootNode = m_owner->GetRoot()) {
        CMatrix turn;
        turn.SetRotationXYZ(0.0f, rootNode->GetChannelValue(CTransform::TC_ROTATION_Y), 0.0f);
        CMatrix move;
        move.SetTranslation(rootNode->GetChannelValue(CTransform::TC_TRANSLATION_X),
                            rootNode->GetChannelValue(CTransform::TC_TRANSLATION_Y),
                            rootNode->GetChannelValue(CTransform::TC_TRANSLATION_Z));
        move.PreMultiply(root, turn); // turn, then move
    }
    CMatrix back;
    back.SetTranslation(-m_startX, -m_startY, -m_startZ);
    CMatrix body, offset;
    root.PreMultiply(body, chain);  // chain, then the root
    back.PreMultiply(offset, body); // then back by the start placement
    Vec3 p = MatrixPosition(offset);
    p.y = 0.0f;
    return p;
}

void CActMotionMove::PreUpdate(bool blending) {
    if (!m_arrived && m_owner) {
        Vec3 p = BodyOffset();
        // The way runs from the current start placement, which Update moves, so it is measured
        // again every frame.
        Vec3 way(m_target.x - m_startX, m_target.y - m_startY, m_target.z - m_startZ);
        float length = way.Length();
        if (!(length > 0.0f) || !std::isfinite(length)) {
            // No way to go (already there, or a target that is not a
            // number): the walk is over.
            m_direction = Vec3();
            m_remaining = 0.0f;
            m_arrived = 1;
        } else {
            m_direction = Vec3(way.x / length, way.y / length, way.z / length);
            // What is left is projected onto the direction, and a negative value means the body is
            // past the target. For example, start 0, target x 10 and the body at x 3 leave 7.
            Vec3 left(way.x - p.x, way.y - p.y, way.z - p.z);
            m_remaining = Vec3::Dot(left, m_direction);
            if (!std::isfinite(m_remaining)) {
                m_remaining = 0.0f;
                m_arrived = 1;
            }
        }
    }
    CActMotion::PreUpdate(blending);
}

bool CActMotionMove::Update(float step, bool blending, float weight) {
    if (!m_arrived) {
        float d = step * m_speed;
        // The walk finishes when twice the step exceeds what is left. At speed 2 and step 1, 3.5
        // left is the last step of 3.5, while 5 left takes a step of 2. A negative value steps 0
        // and ends.
        if (2.0f * d > m_remaining) {
            // The last step lands on the target.
            d = m_remaining > 0.0f ? m_remaining : 0.0f;
            m_arrived = 1;
        } else {
            float pitch = 0.0f;
            // Each step but the last turns the start yaw to face the direction, and the pitch is
            // discarded.
            DirectionToPitchYaw(pitch, m_startYaw, m_direction);
        }
        m_startX += d * m_direction.x;
        m_startY += d * m_direction.y;
        m_startZ += d * m_direction.z;
    }
    // The base result is ignored: arrival alone decides whether the act runs.
    CActMotion::Update(step, blending, weight);
    return !m_arrived;
}

int CActMotionMove::GetLength() {
    if (!m_owner || !(m_speed > 0.0f))
        return 0;
    Vec3 p = BodyOffset();
    Vec3 to(m_target.x - m_startX - p.x, 0.0f, m_target.z - m_startZ - p.z);
    // An estimate in frames, from the ground distance still to go divided by the speed.
    return SaturatingInt(to.Length() / m_speed);
}
