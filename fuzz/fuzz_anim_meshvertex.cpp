// Reads arbitrary bytes as an anim-mesh-vertex archive. A refused archive
// leaves nothing; an accepted one has one box per animation, frame runs
// inside the patches and texture coordinates inside their list, and writes
// and reads back to the same counts.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "engine/animation/AnimMeshVertex.h"

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    AnimMeshVertex meshVertex;
    if (!Fuzz::readAnim(meshVertex, data, size))
    {
        check(meshVertex.getAnimCount() == 0 && meshVertex.m_patches.empty() && meshVertex.m_uvs.empty());
        return 0;
    }
    check(meshVertex.m_animBounds.size() == meshVertex.getAnimCount());
    for (u32 a = 0; a < meshVertex.getAnimCount(); ++a)
    {
        for (const AnimMeshVertex::FrameMeshInfo& frame : meshVertex.m_animFrames[a])
        {
            check(frame.m_patchCount <= AnimMeshVertex::MaxPatchesPerFrame);
            check(static_cast<u64>(frame.m_firstPatch) + frame.m_patchCount <= meshVertex.m_patches.size());
        }
        check(meshVertex.getVertexCount(a, 12345) <= 4 * AnimMeshVertex::MaxPatchesPerFrame);
    }
    for (const AnimMeshVertex::PatchData& patch : meshVertex.m_patches)
        check(patch.m_uvIndex + 4u <= meshVertex.m_uvs.size());

    AnimMeshVertex copy;
    check(Fuzz::rewriteAnim(meshVertex, copy));
    check(copy.getAnimCount() == meshVertex.getAnimCount() && copy.m_patches.size() == meshVertex.m_patches.size());
    return 0;
}
