#pragma once

#include "engine/blendTree/BlendTreeNode.h"

// Transitions between the nodes of a blend tree: when the set of playing
// nodes changes, a transition from a node that played to a node that now
// plays may start; it asks the owner for a cross-fade, and may carry a node
// of its own that plays instead of the tree until it ends.

namespace ZOR
{
template <class T>
class BlendTreeTransition_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BlendTreeTransition_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoIndex = 0xFFFFFFFFu;
    using NameList = vector<StringID>;

    BlendTreeTransition_Template() = default;
    // Transitions are kept by value in their tree's lists; a copy shares the
    // node template, which the tree template owns and deletes.
    BlendTreeTransition_Template(const BlendTreeTransition_Template& other)
        : TemplateObj(), m_fromNodes(other.m_fromNodes), m_toNodes(other.m_toNodes), m_node(other.m_node),
          m_blendFrames(other.m_blendFrames), m_interruptBlendFrames(other.m_interruptBlendFrames),
          m_transitionIndex(other.m_transitionIndex), m_transitionFlags(other.m_transitionFlags)
    {
    }
    BlendTreeTransition_Template& operator=(const BlendTreeTransition_Template&) = delete;
    ~BlendTreeTransition_Template() override = default;

    // Names of the nodes the transition leaves and enters (both empty: the
    // tree's default transition).
    NameList m_fromNodes;
    NameList m_toNodes;
    // Plays during the transition; none for a pure cross-fade.
    BlendTreeNodeTemplate<T>* m_node = nullptr;
    // Frames of cross-fade the owner applies; when 0, interruptBlendFrames
    // when the transition interrupts another one.
    u32 m_blendFrames = 0;
    u32 m_interruptBlendFrames = 4;
    // Position in its list, set when the tree template is linked.
    u32 m_transitionIndex = NoIndex;
    u32 m_transitionFlags = 0;
};

template <class T>
void BlendTreeTransition_Template<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("blendFrames", m_blendFrames);
    serializer->Serialize("transitionFlags", m_transitionFlags);
    serializer->Serialize("interruptBlendFrames", m_interruptBlendFrames);
    serializer->Serialize("fromNodes", m_fromNodes, flags);
    serializer->Serialize("toNodes", m_toNodes, flags);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        serializer->SerializeObject("node", m_node, nullptr, flags);
    serializer->endMeetsConditionFlags();
}

// A transition of one tree instance: its template and its own node.
template <class T>
struct BlendTreeTransition
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BlendTreeTransition)

public:
    const BlendTreeTransition_Template<T>* m_transitionTemplate = nullptr;
    // Made from the template's node; owned by the tree (unless it lives in
    // an instance image).
    BlendTreeNode<T>* m_node = nullptr;
    bool m_loadedInPlace = false;
};

template <class T>
void BlendTreeTransition<T>::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->SerializeObject("node", m_node, nullptr, flags);
}
} // namespace ZOR
