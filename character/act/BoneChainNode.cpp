/*
 * A model instance that also keeps the chain of scene nodes from a tip up to, but not including, a
 * named root, and gathers a weighted blend of root placements. The constructor walks parents from
 * the tip, and GetChainMatrix multiplies the chain's local matrices. Acts open a blend with
 * BeginRootBlend and add placements with AccumulateRootBlend. EndRootBlend writes the weighted
 * mean to the root when the outermost blend closes.
 */
#include "character/act/BoneChainNode.h"

#include <algorithm>
#include <cmath>

#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"

namespace {

constexpr float HALF_TURN = 3.141592f;
constexpr float FULL_TURN = 6.283184f;

CNode* FindNode(const NodeRef& ref, const std::string& scope) {
    if (ref.name.empty() || !CurrentResourceManager)
        return nullptr;
    return dynamic_cast<CNode*>(CurrentResourceManager->Find((ref.name + scope).c_str(), ref.kind));
}

} // namespace

CBoneChainNode::CBoneChainNode(const std::string& localName, const BoneChainDesc& desc, const std::string& scope)
    : CModelInstanceNode(localName, desc.models, scope),
      m_blendCount(0),
      m_blendWeightSum(0.0f),
      m_blendX(0.0f),
      m_blendY(0.0f),
      m_blendZ(0.0f),
      m_blendYaw(0.0f),
      m_extra(nullptr),
      m_chainComplete(false) {
    // Node names carry the scope, so the root's name is matched with it.
    const std::string rootName = desc.root.name + scope;
    CNode* node = FindNode(desc.tip, scope);
    // The walk is bounded by the number of transforms: a broken tree cannot
    // keep it going.
    int steps = TransformHandles().SlotCount() + 1;
    // The tip is pushed first. A tip that is the root leaves the chain empty and complete.
    while (node && steps-- > 0) {
        if (node->GetName() == rootName) {
            m_chainComplete = true;
            break;
        }
        m_chain.push_back(node);
        node = node->GetParent();
    }
    // Without the root above the tip the nodes walked are kept; the owner
    // can tell from IsChainComplete.
    std::reverse(m_chain.begin(), m_chain.end());
    // The extra node is optional, and null when its name is empty or not found.
    m_extra = FindNode(desc.extra, scope);
}

CBoneChainNode::~CBoneChainNode() = default;

void CBoneChainNode::GetChainMatrix(CMatrix& out) const {
    CMatrix result;
    for (size_t i = 0; i < m_chain.size(); ++i) {
        auto* transform = dynamic_cast<CTransform*>(m_chain[i]);
        if (!transform)
            continue;
        CMatrix local;
        // After the reverse the tip comes last, and it contributes only its translation channels.
        if (i + 1 == m_chain.size())
            local.SetTranslation(transform->GetChannelValue(CTransform::TC_TRANSLATION_X),
                                 transform->GetChannelValue(CTransform::TC_TRANSLATION_Y),
                                 transform->GetChannelValue(CTransform::TC_TRANSLATION_Z));
        else
            transform->ComputeLocalMatrix(local);
        CMatrix product;
        // Each node's local matrix is applied before those of the nodes above it.
        result.PreMultiply(product, local);
        result = product;
    }
    out = result;
}

void CBoneChainNode::BeginRootBlend() {
    // Only the outermost Begin clears the sums, so nested acts add into one blend.
    if (m_blendCount == 0) {
        m_blendWeightSum = 0.0f;
        m_blendX = m_blendY = m_blendZ = 0.0f;
        m_blendYaw = 0.0f;
    }
    ++m_blendCount;
}

void CBoneChainNode::AccumulateRootBlend(float weight, float x, float y, float z, float yaw) {
    m_blendX += weight * x;
    m_blendY += weight * y;
    m_blendZ += weight * z;
    // Each yaw after the first is moved to within half a turn of the weighted mean so far. With
    // mean 3.0 and yaw -3.0, the yaw becomes about 3.28, so equal weights average near 3.14 rather
    // than 0.
    if (m_blendWeightSum > 0.0f && std::isfinite(yaw)) {
        // Within half a turn of the mean so far: a remainder, as a large
        // angle has no room left for a turn to be taken off step by step.
        const double mean = m_blendYaw / m_blendWeightSum;
        if (std::isfinite(mean)) {
            double offset = std::remainder(double(yaw) - mean, double(FULL_TURN));
            if (offset > HALF_TURN)
                offset -= FULL_TURN;
            else if (offset <= -HALF_TURN)
                offset += FULL_TURN;
            yaw = float(mean + offset);
        }
    }
    m_blendYaw += weight * yaw;
    m_blendWeightSum += weight;
}

void CBoneChainNode::EndRootBlend() {
    if (m_blendCount > 0)
        --m_blendCount;
    // Nothing is written until the count is back to zero with a positive weight sum.
    if (m_blendCount != 0 || !(m_blendWeightSum > 0.0f))
        return;
    if (CTransform* root = GetRoot()) {
        root->SetChannelValue(CTransform::TC_TRANSLATION_X, m_blendX / m_blendWeightSum);
        root->SetChannelValue(CTransform::TC_TRANSLATION_Z, m_blendZ / m_blendWeightSum);
        root->SetChannelValue(CTransform::TC_ROTATION_Y, m_blendYaw / m_blendWeightSum);
    }
}

void CBoneChainNode::SetRootPlacement(float x, float y, float z, float yaw) {
    if (CTransform* root = GetRoot()) {
        root->SetTranslation(x, y, z);
        root->SetChannelValue(CTransform::TC_ROTATION_Y, yaw);
    }
}

// The translation lies in row 3.
Vec3 MatrixPosition(const CMatrix& m) { return Vec3(m(3, 0), m(3, 1), m(3, 2)); }

float MatrixYaw(const CMatrix& m) {
    Vec3 forward(0.0f, 0.0f, 1.0f);
    forward.TransformNormal(m);
    if (forward.x == 0.0f || forward.z == 0.0f)
        return 0.0f;
    // The yaw of the matrix's turned +z axis about y.
    return std::atan2(forward.x, forward.z);
}
