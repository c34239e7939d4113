/*
 * Keeps handles to a good's presentation node and to the parent it had in the room. Take moves the
 * node under the show layer and GiveBack puts it back. Both look the nodes up through the
 * transform registry on each use.
 */
#include "character/show/ShowDisplay.h"

#include "character/item/Item.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/Transform.h"

CShowDisplay::CShowDisplay(CHandle showLightSet, CHandle roomLightSet)
    : m_showLightSet(showLightSet),
      m_roomLightSet(roomLightSet),
      m_node(NULL_HANDLE),
      m_ownParent(NULL_HANDLE) {}

bool CShowDisplay::Take(const CItem& item, CTransform* showLayer) {
    // A node still held goes back first, and with no fallback a node whose parent has gone stays
    // where it is.
    GiveBack(nullptr);
    if (item.IsCloth() || item.IsEndingItem() || !showLayer || !CurrentResourceManager)
        return false;
    const ModelRef ref = item.GetPresentationNode1();
    auto* node =
        dynamic_cast<CTransform*>(CurrentResourceManager->Find((ref.name + item.GetScope()).c_str(), ref.kind));
    if (!node)
        return false;
    // The parent is recorded before AddChild moves the node away from it.
    m_ownParent = node->GetParentHandle();
    if (!showLayer->AddChild(node)) {
        // On failure nothing is held, and the node's lighting is left unchanged.
        m_ownParent = NULL_HANDLE;
        return false;
    }
    m_node = node->GetTransformHandle();
    if (!m_showLightSet.IsNull())
        node->SetLightSetTree(m_showLightSet);
    return true;
}

void CShowDisplay::GiveBack(CTransform* fallback) {
    CTransform* node = GetNode();
    if (node) {
        CTransform* parent = TransformHandles().Resolve(m_ownParent);
        if (!parent)
            parent = fallback;
        if (parent)
            parent->AddChild(node);
        if (!m_roomLightSet.IsNull())
            node->SetLightSetTree(m_roomLightSet);
    }
    // The handles are cleared even when the node has already gone.
    m_node = NULL_HANDLE;
    m_ownParent = NULL_HANDLE;
}

CTransform* CShowDisplay::GetNode() const { return TransformHandles().Resolve(m_node); }

bool CShowDisplay::IsHolding() const { return GetNode() != nullptr; }
