// The anim-mesh-vertex batches' fill and drawing.
#include "engine/animation/AnimManager.h"

#include "engine/animation/AnimMeshVertex.h"

namespace ZOR
{
void JobUpdateAMV::execute(bool)
{
    mainJobUpdateAMV(m_info, m_run);
}

void mainJobUpdateAMV(AMVInfo*, u32) {}

void AMVInfo::sortElementList() {}

void AMVInfo::computeMeshListJobbed() {}

void AnimManager::fillAnimMeshVertex()
{
    unlockAnimMeshVertexBuffers();
}

void AnimManager::unlockAnimMeshVertexBuffers() {}

void AnimManager::AnimMeshVertexDraw(const View&)
{
    m_drawnSinceStart = true;
}

void AnimManager::AnimMeshVertexDraw2D(const View&)
{
    m_drawnSinceStart = true;
}

void AnimManager::drawView(const View&) {}
} // namespace ZOR
