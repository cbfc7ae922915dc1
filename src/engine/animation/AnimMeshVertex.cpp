#include "engine/animation/AnimMeshVertex.h"

#include "engine/animation/AnimArchive.h"

namespace ZOR
{
void AnimMeshVertex::FrameMeshInfo::serialize(ArchiveMemory& archive)
{
    archive.serialize(m_firstPatch);
    archive.serialize(m_patchCount);
}

void AnimMeshVertex::PatchData::serialize(ArchiveMemory& archive)
{
    archive.serialize(m_uvIndex);
    archive.serialize(m_alphaIndices);
    for (Vec2d& corner : m_corners)
        corner.serialize(archive);
}

namespace
{
// A list of fixed-size records: count, then the records.
template <typename List>
[[nodiscard]] bool serializeRecords(ArchiveMemory& archive, List& list, u32 recordBytes, const char* what)
{
    u32 count = list.size();
    if (!AnimArchive::serializeCount(archive, count, recordBytes, what))
        return false;
    if (archive.isReading() && !list.resize(count))
    {
        archive.setFailed("anim mesh vertex: no memory for %u %s", count, what);
        return false;
    }
    for (auto& record : list)
        Private::serializeElement(archive, record);
    return !archive.hasFailed();
}

// The four texture coordinates from first on lie inside a list of count.
bool hasUvSet(u32 first, u32 count)
{
    return static_cast<u64>(first) + 4 <= count;
}

void serializeBox(ArchiveMemory& archive, AABB& box)
{
    archive.serialize(box.m_min.x);
    archive.serialize(box.m_min.y);
    archive.serialize(box.m_max.x);
    archive.serialize(box.m_max.y);
}
} // namespace

void AnimMeshVertex::reset()
{
    m_animFrames.clear();
    m_quadValues.clear();
    m_animBounds.clear();
    m_uvAlternatives.clear();
    m_uvs.clear();
    m_patches.clear();
    m_animIndexByName.clear();
}

void AnimMeshVertex::serialize(ArchiveMemory& archive, bool)
{
    const bool reading = archive.isReading();
    if (reading)
        reset();
    u32 version = FormatVersion;
    archive.serialize(version);
    if (!m_animIndexByName.serialize(archive))
        return;

    u32 count = m_animFrames.size();
    if (!AnimArchive::serializeCount(archive, count, 4, "animations"))
        return;
    if (reading && !m_animFrames.resize(count))
    {
        archive.setFailed("anim mesh vertex: no memory for %u animations", count);
        return;
    }
    for (FrameList& frames : m_animFrames)
        if (!serializeRecords(archive, frames, FrameMeshInfo::ArchiveBytes, "frames"))
            return;

    if (!serializeRecords(archive, m_quadValues, 4, "quad values"))
        return;

    count = m_uvAlternatives.size();
    if (!AnimArchive::serializeCount(archive, count, 4, "texture-coordinate alternatives"))
        return;
    if (reading && !m_uvAlternatives.resize(count))
    {
        archive.setFailed("anim mesh vertex: no memory for %u alternative lists", count);
        return;
    }
    for (U32List& alternatives : m_uvAlternatives)
        if (!serializeRecords(archive, alternatives, 4, "alternatives"))
            return;

    count = m_animBounds.size();
    if (!AnimArchive::serializeCount(archive, count, 16, "animation boxes"))
        return;
    if (reading && !m_animBounds.resize(count))
    {
        archive.setFailed("anim mesh vertex: no memory for %u boxes", count);
        return;
    }
    for (AABB& box : m_animBounds)
        serializeBox(archive, box);

    if (!serializeRecords(archive, m_uvs, 8, "texture coordinates"))
        return;
    if (!serializeRecords(archive, m_patches, PatchData::ArchiveBytes, "patches"))
        return;
    if (reading)
        checkInvariants(archive);
}

bool AnimMeshVertex::checkInvariants(ArchiveMemory& archive) const
{
    // The boxes are not checked against the animations: an animation without
    // its box is drawn, only never culled by one.
    for (u32 a = 0; a < m_animFrames.size(); ++a)
    {
        for (u32 f = 0; f < m_animFrames[a].size(); ++f)
        {
            const FrameMeshInfo& frame = m_animFrames[a][f];
            if (frame.m_patchCount > MaxPatchesPerFrame)
            {
                archive.setFailed("anim mesh vertex: frame %u of animation %u has %u patches, more than %u", f, a,
                                  frame.m_patchCount, MaxPatchesPerFrame);
                return false;
            }
            if (static_cast<u64>(frame.m_firstPatch) + frame.m_patchCount > m_patches.size())
            {
                archive.setFailed("anim mesh vertex: frame %u of animation %u uses patches %u + %u of %u", f, a,
                                  frame.m_firstPatch, frame.m_patchCount, m_patches.size());
                return false;
            }
        }
    }
    for (u32 p = 0; p < m_patches.size(); ++p)
    {
        if (!hasUvSet(m_patches[p].m_uvIndex, m_uvs.size()))
        {
            archive.setFailed("anim mesh vertex: patch %u uses texture coordinates %u to %u of %u", p,
                              m_patches[p].m_uvIndex, m_patches[p].m_uvIndex + 3u, m_uvs.size());
            return false;
        }
    }
    // An alternative replaces a patch's texture index, so it needs its four
    // coordinates as well.
    for (u32 u = 0; u < m_uvAlternatives.size(); ++u)
    {
        const U32List& alternatives = m_uvAlternatives[u];
        for (u32 k = 0; k < alternatives.size(); ++k)
        {
            if (!hasUvSet(alternatives[k], m_uvs.size()))
            {
                archive.setFailed("anim mesh vertex: alternative %u of texture index %u is %u, past the %u texture "
                                  "coordinates",
                                  k, u, alternatives[k], m_uvs.size());
                return false;
            }
        }
    }
    return true;
}

u32 AnimMeshVertex::getAnimIndexByFriendly(StringID name) const
{
    const u32* index = m_animIndexByName.get(name.getId());
    return index != nullptr ? *index : 0xFFFFFFFFu;
}

u32 AnimMeshVertex::getVertexCount(u32 anim, u32 frame) const
{
    if (anim >= m_animFrames.size() || m_animFrames[anim].empty())
        return 0;
    const FrameList& frames = m_animFrames[anim];
    return 4 * frames[frame % frames.size()].m_patchCount;
}

void SingleAnimDataRuntime::setAnimByName(const AnimMeshVertex* data, StringID name)
{
    m_frame = 0;
    m_anim = 0;
    if (data == nullptr)
        return;
    const u32 index = data->getAnimIndexByFriendly(name);
    if (index < data->getAnimCount())
        m_anim = index;
}
} // namespace ZOR
