#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"

namespace ZOR
{
void Animation3DTreeResult::updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight)
{
    BlendTreeResult<Animation3DTreeResult>::updateBlend(other, isMain, isDominant, weight);
    Animation3DTreeResult* child = static_cast<Animation3DTreeResult*>(other);
    if (child == this)
        return;
    for (Animation3DTreeResultLeaf& leaf : child->m_resultLeaves)
    {
        leaf.m_weight *= weight;
        m_resultLeaves.push_back(leaf);
    }
    if (isMain)
    {
        m_isFinished = child->m_isFinished;
        m_isLooped = child->m_isLooped;
        m_cursor = child->m_cursor;
    }
}

void Animation3DTreeResult::addLayer(BlendTreeResultBase* layer)
{
    BlendTreeResult<Animation3DTreeResult>::addLayer(layer);
    Animation3DTreeResult* added = static_cast<Animation3DTreeResult*>(layer);
    if (added == this)
        return;
    for (const Animation3DTreeResultLeaf& leaf : added->m_resultLeaves)
        m_resultLeaves.push_back(leaf);
}

void Animation3DTreeResult::clearMemory()
{
    BlendTreeResult<Animation3DTreeResult>::clearMemory();
    m_resultLeaves = LeafList();
}

void Animation3DTreeResult::clear()
{
    BlendTreeResult<Animation3DTreeResult>::clear();
    m_resultLeaves.clear();
    m_isFinished = false;
    m_isLooped = false;
    m_cursor = 0.0f;
}
} // namespace ZOR
