#include "engine/animation/AnimMeshVertexResource.h"

#include "core/system/Platform.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimMeshVertex.h"

namespace ZOR
{
AnimMeshVertexResource::~AnimMeshVertexResource()
{
    // Frees the data still held, as the track resource does: a resource
    // destroyed without a flush would otherwise leak it.
    flushPhysicalData();
}

bool AnimMeshVertexResource::tryLoadFile()
{
    if (isPhysicallyLoaded() && m_meshVertex != nullptr)
        return true;
    if (!AnimArchive::hasExtension(getPath().getExtension(), "asc"))
        return false;
    AnimMeshVertex* meshVertex = new (MemoryId::mId_Animation) AnimMeshVertex();
    if (meshVertex == nullptr)
        return false;
    if (!meshVertex->loadFile(getPath(), getCookPlatform(), true))
    {
        delete meshVertex;
        return false;
    }
    delete m_meshVertex;
    m_meshVertex = meshVertex;
    return true;
}

void AnimMeshVertexResource::flushPhysicalData()
{
    delete m_meshVertex;
    m_meshVertex = nullptr;
}
} // namespace ZOR
