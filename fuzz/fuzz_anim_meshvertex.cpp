// Reads arbitrary bytes as an anim-mesh-vertex archive. A refused archive
// leaves nothing; an accepted one has frame runs of at most 341 patches
// inside the patches, and the texture coordinates of every patch and every
// alternative inside their list; it writes bytes that read back and write
// again to the same bytes.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "core/archive/ArchiveLinker.h"
#include "engine/animation/AnimMeshVertex.h"

using namespace ZOR;
using Fuzz::check;

namespace
{
void write(AnimMeshVertex& data, ArchiveMemory& out)
{
    out.createLinker();
    out.getLinker()->useIndexKeys();
    data.serialize(out, false);
    check(!out.hasFailed());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    AnimMeshVertex meshVertex;
    if (!Fuzz::readAnim(meshVertex, data, size))
    {
        check(meshVertex.getAnimCount() == 0 && meshVertex.m_patches.empty() && meshVertex.m_uvs.empty() &&
              meshVertex.m_animBounds.empty() && meshVertex.m_uvAlternatives.empty() &&
              meshVertex.m_animIndexByName.size() == 0);
        return 0;
    }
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
    for (const AnimMeshVertex::U32List& alternatives : meshVertex.m_uvAlternatives)
        for (const u32 alternative : alternatives)
            check(static_cast<u64>(alternative) + 4 <= meshVertex.m_uvs.size());

    ArchiveMemory first;
    write(meshVertex, first);
    AnimMeshVertex copy;
    ArchiveMemory in(first.getData(), first.getLength());
    check(copy.readFromArchive(in, false));
    check(copy.getAnimCount() == meshVertex.getAnimCount() && copy.m_patches.size() == meshVertex.m_patches.size() &&
          copy.m_animBounds.size() == meshVertex.m_animBounds.size());
    ArchiveMemory second;
    write(copy, second);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
