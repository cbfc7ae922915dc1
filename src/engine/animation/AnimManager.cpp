#include "engine/animation/AnimManager.h"

namespace ZOR
{
AnimManager::AnimManager()
{
    _instance = this;
}

AnimManager::~AnimManager() = default;

void AnimManager::synchronize()
{
    ++m_synchronizeCount;
}

void AnimManager::animMeshVertexStart(bool clear)
{
    ++m_meshVertexStartCount;
    if (clear)
        m_batchCount = 0;
}

void AnimManager::fillAnimMeshVertex() {}

void AnimManager::AnimMeshVertexDraw(const View&)
{
    ++m_meshVertexDrawCount;
}

void AnimManager::AnimMeshVertexDraw2D(const View&)
{
    ++m_meshVertexDraw2DCount;
}
} // namespace ZOR
