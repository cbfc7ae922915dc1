#include "engine/animation/AnimBone.h"

#include "core/archive/ArchiveLinker.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimPatchBank.h"

#include <cmath>

namespace ZOR
{
void AnimBoneDyn::serialize(ArchiveMemory& archive)
{
    archive.serialize(m_pos.x);
    archive.serialize(m_pos.y);
    archive.serialize(m_angle);
    archive.serialize(m_posLocal.x);
    archive.serialize(m_posLocal.y);
    archive.serialize(m_angleLocal);
    archive.serialize(m_zLayer);
    archive.serialize(m_scale.x);
    archive.serialize(m_scale.y);
    archive.serialize(m_alpha);
}

void AnimBone::serialize(ArchiveMemory& archive)
{
    archive.registerLink(this);
    AnimArchive::serializeId(archive, m_name);
    archive.serialize(m_flags);
    u32 count = m_patchPoints.size();
    if (!AnimArchive::serializeCount(archive, count, 4, "bone patch points"))
        return;
    if (archive.isReading() && !m_patchPoints.resize(count))
    {
        archive.setFailed("bone: no memory for %u patch points", count);
        return;
    }
    for (AnimPatchPoint*& point : m_patchPoints)
        archive.serializeLink(point, false);
    archive.serializeLink(m_parent, false);
}

void AnimBone::link(const AnimPatchBank& bank)
{
    const ArchiveLinker* linker = bank.m_linker;
    if (linker == nullptr)
        return;
    for (AnimPatchPoint*& point : m_patchPoints)
        point = static_cast<AnimPatchPoint*>(linker->getLink(ArchiveMemory::getLinkKeyFromPointer(point)));
}

void AnimBone::restoreParentLink(vector<AnimBone, MemoryId::mId_Animation>& bones, const ArchiveMemory& archive)
{
    if (!archive.isReading())
        return;
    const ArchiveLinker* linker = archive.getLinker();
    for (AnimBone& bone : bones)
    {
        const u32 key = ArchiveMemory::getLinkKeyFromPointer(bone.m_parent);
        // Only a bone of this list can be a parent: a key registered by any
        // other record of the archive counts as unknown.
        bone.m_parent = AnimArchive::elementOf(bones, linker != nullptr ? linker->getLink(key) : nullptr);
    }
}

void AnimGlobalData::process()
{
    if (m_processed)
        return;
    const Vec2d x = m_xAxis - m_origin;
    const Vec2d y = m_yAxis - m_origin;
    const f32 xLength = x.norm();
    const f32 yLength = y.norm();
    m_xAxis = xLength > 0.0f ? x / xLength : Vec2d(1.0f, 0.0f);
    m_yAxis = yLength > 0.0f ? y / yLength : Vec2d(0.0f, 1.0f);
    m_ratio = xLength > 0.0f && yLength > 0.0f ? xLength / yLength : 1.0f;
    m_uniform = std::fabs(m_ratio - 1.0f) < 0.001f;
    m_processed = true;
}
} // namespace ZOR
