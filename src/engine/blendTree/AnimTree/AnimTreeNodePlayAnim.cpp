#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"

#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/blendTree/PlayAnimLeaf.h"

#include <cmath>

namespace ZOR
{
namespace
{
// One scratch entry shared by every play-anim leaf: its event list keeps its
// storage from one update to the next. Trees update from one thread.
AnimTreeResultLeaf& scratchLeaf()
{
    static AnimTreeResultLeaf s_leaf = []
    {
        AnimTreeResultLeaf leaf;
        leaf.m_usePatches = false;
        leaf.m_useEvents = false;
        return leaf;
    }();
    return s_leaf;
}
} // namespace

BlendTreeNode<AnimTreeResult>* AnimTreeNodePlayAnim_Template::createNode() const
{
    return AnimTreeNodePlayAnim::CreateNewObjectStatic();
}

void AnimTreeNodePlayAnim_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeTemplate");
    BlendTreeNodeTemplate<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeTemplate");
    serializer->Serialize("animName", m_animName);
    serializer->Serialize("usePatches", m_usePatches);
    serializer->Serialize("useEvents", m_useEvents);
    serializePlayAnimInputs(serializer, flags, m_cursorInput, m_playRateInput);
    serializer->Serialize("weight", m_weight);
}

AnimTreeNodePlayAnim::AnimTreeNodePlayAnim() = default;

void AnimTreeNodePlayAnim::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("BlendTreeNode");
    serializer->CloseGroupSuper("BlendTreeNode");
}

void AnimTreeNodePlayAnim::onLoadResource(BlendTreeLoadResourceBase* data)
{
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    auto* load = static_cast<AnimTreeLoadResource*>(data);
    if (t == nullptr || load == nullptr || load->m_subAnimSet == nullptr || !t->m_animName.isValid())
        return;
    const i32 index = load->m_subAnimSet->getSubAnimIndex(t->m_animName);
    if (index < 0)
        return;
    m_frameInfo.m_set = load->m_subAnimSet;
    if (index != m_frameInfo.m_subAnimIndex)
        m_frameInfo.setSubAnimIndex(index, 0.0f);
    if (t->m_cursorInput.isValid())
        m_frameInfo.m_procedural = true;
}

void AnimTreeNodePlayAnim::onBecomeActive(const InputList&)
{
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    m_skipNextAdvance = t == nullptr || !t->m_cursorInput.isValid();
    m_frameInfo.resetCurTime(0.0f);
}

bool AnimTreeNodePlayAnim::validate() const
{
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    return t != nullptr && t->m_animName.isValid() && m_frameInfo.getSubAnim() != nullptr;
}

f32 AnimTreeNodePlayAnim::wrapOrClamp(f32 v, bool loop)
{
    return wrapOrClampPlayCursor(v, loop);
}

f32 AnimTreeNodePlayAnim::cursorTarget(f32 dt, const InputList& inputs) const
{
    return getPlayAnimTemplate()->m_cursorInput.getValue(m_frameInfo.calculateT(), dt, inputs);
}

void AnimTreeNodePlayAnim::setCursorPos(f32 dt, const InputList& inputs)
{
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    if (t == nullptr || !t->m_cursorInput.isValid())
        return;
    m_frameInfo.m_cursor = wrapOrClamp(cursorTarget(dt, inputs), m_frameInfo.m_loop);
}

void AnimTreeNodePlayAnim::setPlayRate(f32 dt, const InputList& inputs)
{
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    if (t == nullptr || !t->m_playRateInput.isValid())
        return;
    m_frameInfo.m_playRate = t->m_playRateInput.getValue(m_frameInfo.m_playRate, dt, inputs);
}

void AnimTreeNodePlayAnim::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    AnimTreeResult* out = static_cast<AnimTreeResult*>(result);
    out->m_playingNodes.push_back(this);
    const AnimTreeNodePlayAnim_Template* t = getPlayAnimTemplate();
    // Without a sub-animation there is no time to move nor an entry to give.
    if (t == nullptr || m_frameInfo.getSubAnim() == nullptr)
        return;
    setCursorPos(dt, inputs);
    setPlayRate(dt, inputs);

    AnimTreeResultLeaf& leaf = scratchLeaf();
    leaf.m_frameInfo = nullptr;
    leaf.m_events.clear();
    if (m_skipNextAdvance)
        m_skipNextAdvance = false;
    else if (dt == 0.0f)
        m_frameInfo.updateAnimTime(0.0f, nullptr);
    else
        m_frameInfo.updateAnimTime(dt, t->m_useEvents ? &leaf.m_events : nullptr);

    leaf.m_usePatches = t->m_usePatches;
    leaf.m_useEvents = t->m_useEvents;
    leaf.m_weight = t->m_weight;
    leaf.m_frameInfo = &m_frameInfo;
    out->m_resultLeaves.push_back(leaf);

    out->m_isLooped = m_frameInfo.m_loop;
    out->m_isFinished = m_frameInfo.m_loop ? false : m_frameInfo.isSubAnimFinished();
    out->m_cursor = m_frameInfo.calculateT();
}
} // namespace ZOR
