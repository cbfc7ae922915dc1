#include "engine/blendTree/Animation3DTree/Animation3DTreeNodePlayAnim.h"

#include "engine/animation3D/Animation3DSet.h"
#include "engine/blendTree/Animation3DTree/Animation3DTree.h"
#include "engine/blendTree/PlayAnimLeaf.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The entry every 3D play-anim leaf fills before appending a copy.
Animation3DTreeResultLeaf& scratchLeaf()
{
    static Animation3DTreeResultLeaf s_leaf;
    return s_leaf;
}

const StringID& frameStartOffsetName()
{
    static const StringID s_name("frameStartOffset");
    return s_name;
}
} // namespace

BlendTreeNode<Animation3DTreeResult>* Animation3DTreeNodePlayAnim_Template::createNode() const
{
    return Animation3DTreeNodePlayAnim::CreateNewObjectStatic();
}

void Animation3DTreeNodePlayAnim_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeTemplate");
    BlendTreeNodeTemplate<Animation3DTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeTemplate");
    serializer->Serialize("animName", m_animName);
    serializePlayAnimInputs(serializer, flags, m_cursorInput, m_playRateInput);
    serializer->Serialize("weight", m_weight);
}

Animation3DTreeNodePlayAnim::~Animation3DTreeNodePlayAnim()
{
    m_playerNode.free();
}

void Animation3DTreeNodePlayAnim::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("BlendTreeNode");
    serializer->CloseGroupSuper("BlendTreeNode");
}

bool Animation3DTreeNodePlayAnim::isFrameStartOffset() const
{
    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    return tpl != nullptr && tpl->m_cursorInput.isValid() &&
           tpl->m_cursorInput.getInputName() == frameStartOffsetName();
}

void Animation3DTreeNodePlayAnim::onLoadResource(BlendTreeLoadResourceBase* data)
{
    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    Animation3DSet* set = data != nullptr ? static_cast<Animation3DTreeLoadResource*>(data)->m_set : nullptr;
    m_playerNode.m_set = set;
    if (tpl == nullptr)
        return;
    if (!tpl->m_animName.isValid())
    {
        m_playerNode.setAnimation3DIndex(-1);
    }
    else
    {
        const i32 index = set != nullptr ? set->getAnimation3DInfoIndexByName(tpl->m_animName) : -1;
        if (index < 0)
            return;
        m_playerNode.setAnimation3DIndex(index);
    }
    if (tpl->m_cursorInput.isValid())
        m_playerNode.m_procedural = true;
}

void Animation3DTreeNodePlayAnim::free()
{
    m_playerNode.free();
}

void Animation3DTreeNodePlayAnim::onBecomeActive(const InputList& inputs)
{
    if (isFrameStartOffset())
    {
        const f32 v = getPlayAnimTemplate()->m_cursorInput.getValue(0.0f, 0.0f, inputs);
        m_playerNode.m_cursor = wrapOrClampPlayCursor(v, m_playerNode.m_loop);
        return;
    }
    m_playerNode.resetTime();
}

void Animation3DTreeNodePlayAnim::setCursorPos(f32 dt, const InputList& inputs)
{
    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    if (tpl == nullptr || !tpl->m_cursorInput.isValid())
        return;
    f32 v = m_playerNode.m_cursor;
    if (isFrameStartOffset())
    {
        // One length per length in seconds; an entry without length stays.
        const Animation3DInfo* info = m_playerNode.getAnimation3DInfo();
        const Animation3DInfo_Template* entry = info != nullptr ? info->getTemplate() : nullptr;
        const f32 length = entry != nullptr ? entry->m_endTime - entry->m_startTime : 0.0f;
        if (length > 0.0f)
            v += dt / length;
    }
    else
    {
        v = tpl->m_cursorInput.getValue(m_playerNode.calculateT(), dt, inputs);
    }
    m_playerNode.m_cursor = wrapOrClampPlayCursor(v, m_playerNode.m_loop);
}

void Animation3DTreeNodePlayAnim::setPlayRate(f32 dt, const InputList& inputs)
{
    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    if (tpl != nullptr && tpl->m_playRateInput.isValid())
        m_playerNode.m_playRate = tpl->m_playRateInput.getValue(m_playerNode.m_playRate, dt, inputs);
}

void Animation3DTreeNodePlayAnim::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    Animation3DTreeResult* out = static_cast<Animation3DTreeResult*>(result);
    out->m_playingNodes.push_back(this);
    setCursorPos(dt, inputs);
    setPlayRate(dt, inputs);

    Animation3DTreeResultLeaf& leaf = scratchLeaf();
    leaf.m_userProperties.clear();
    leaf.m_animInfo = nullptr;
    m_playerNode.updateTime(dt);
    m_playerNode.updateProperties(leaf.m_userProperties);

    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    leaf.m_weight = tpl != nullptr ? tpl->m_weight : 1.0f;
    leaf.m_animInfo = m_playerNode.getAnimation3DInfo();
    leaf.m_time = m_playerNode.m_time;
    leaf.m_nodeFlag = m_playerNode.m_wrapped;
    leaf.m_previousUserProperties = &m_playerNode.m_previousKeys;
    out->m_resultLeaves.push_back(leaf);

    const Animation3DInfo_Template* entry = leaf.m_animInfo != nullptr ? leaf.m_animInfo->getTemplate() : nullptr;
    if (entry != nullptr)
        out->m_isLooped = entry->m_loop;
    out->m_isFinished = out->m_isLooped ? false : m_playerNode.isAnimation3DFinished();
}

bool Animation3DTreeNodePlayAnim::validate() const
{
    const Animation3DTreeNodePlayAnim_Template* tpl = getPlayAnimTemplate();
    return tpl != nullptr && tpl->m_animName.isValid() && m_playerNode.m_set != nullptr;
}
} // namespace ZOR
