#include "engine/blendTree/AnimTree/AnimTreeResult.h"

namespace ZOR
{
void AnimTreeResultLeaf::updateBlend(bool isMain, bool isDominant, f32 weight)
{
    m_weight *= weight;
    m_usePatches = m_usePatches && isDominant;
    m_useEvents = m_useEvents && isMain;
    if (!m_useEvents)
        m_events.clear();
}

void AnimTreeResult::updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight)
{
    BlendTreeResult<AnimTreeResult>::updateBlend(other, isMain, isDominant, weight);
    AnimTreeResult* child = static_cast<AnimTreeResult*>(other);
    if (child == this)
        return;
    for (AnimTreeResultLeaf& leaf : child->m_resultLeaves)
    {
        leaf.updateBlend(isMain, isDominant, weight);
        m_resultLeaves.push_back(leaf);
    }
    if (isMain)
    {
        m_isFinished = child->m_isFinished;
        m_isLooped = child->m_isLooped;
        m_cursor = child->m_cursor;
    }
}

void AnimTreeResult::addLayer(BlendTreeResultBase* layer)
{
    BlendTreeResult<AnimTreeResult>::addLayer(layer);
    AnimTreeResult* added = static_cast<AnimTreeResult*>(layer);
    if (added == this)
        return;
    for (const AnimTreeResultLeaf& leaf : added->m_resultLeaves)
        m_resultLeaves.push_back(leaf);
}

void AnimTreeResult::clearMemory()
{
    BlendTreeResult<AnimTreeResult>::clearMemory();
    m_resultLeaves = vector<AnimTreeResultLeaf, MemoryId::mId_Vector>();
}

void AnimTreeResult::clear()
{
    BlendTreeResult<AnimTreeResult>::clear();
    m_resultLeaves.clear();
    m_isFinished = false;
    m_isLooped = false;
    m_cursor = 0.0f;
}
} // namespace ZOR
