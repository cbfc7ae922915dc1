#include "engine/animation/AnimPatchBank.h"

#include "core/archive/ArchiveLinker.h"
#include "core/log/Log.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/resources/ResourceID.h"

#include <cmath>

namespace ZOR
{
void AnimPatchPointLocal::serialize(ArchiveMemory& archive)
{
    archive.serializeLink(m_bone, true);
    m_pos.serialize(archive);
    m_normal.serialize(archive);
}

void AnimPatchPoint::serialize(ArchiveMemory& archive)
{
    archive.registerLink(this);
    archive.serialize(m_index);
    m_uv.serialize(archive);
    m_uvNormal.serialize(archive);
    AnimArchive::serializeId(archive, m_name);
    m_local.serialize(archive);
}

void AnimPatch::serialize(ArchiveMemory& archive)
{
    archive.serializeLink(m_bank, false);
    archive.serialize(m_templateIndex);
    // The record has four point slots.
    if (!archive.isReading() && m_pointCount > MaxPoints)
    {
        archive.setFailed("patch bank: a patch of %u points cannot be written", m_pointCount);
        return;
    }
    archive.serialize(m_pointCount);
    if (archive.hasFailed())
        return;
    if (m_pointCount > MaxPoints)
    {
        archive.setFailed("patch bank: a patch of %u points (at most %u)", m_pointCount, MaxPoints);
        m_pointCount = 0;
        return;
    }
    for (u32 i = 0; i < m_pointCount; ++i)
        archive.serializeLink(m_points[i], false);
}

void AnimTemplate::serialize(ArchiveMemory& archive)
{
    const bool reading = archive.isReading();
    if (!m_nameTable.serialize(archive))
        return;

    u32 count = m_bones.size();
    if (!AnimArchive::serializeCount(archive, count, AnimBone::MinArchiveBytes, "template bones"))
        return;
    if (reading && !m_bones.resize(count))
    {
        archive.setFailed("patch template: no memory for %u bones", count);
        return;
    }
    for (AnimBone& bone : m_bones)
    {
        bone.serialize(archive);
        if (archive.hasFailed())
            return;
    }
    if (reading)
        AnimBone::restoreParentLink(m_bones, archive);

    count = m_bonePoses.size();
    if (!AnimArchive::serializeCount(archive, count, AnimBoneDyn::ArchiveBytes, "template poses"))
        return;
    if (reading)
    {
        if (count != m_bones.size())
        {
            archive.setFailed("patch template: %u poses for %u bones", count, m_bones.size());
            return;
        }
        if (!m_bonePoses.resize(count))
        {
            archive.setFailed("patch template: no memory for %u poses", count);
            return;
        }
    }
    for (AnimBoneDyn& pose : m_bonePoses)
        pose.serialize(archive);

    count = m_points.size();
    if (!AnimArchive::serializeCount(archive, count, AnimPatchPoint::ArchiveBytes, "patch points"))
        return;
    // Points register their addresses: the list is sized once.
    if (reading && !m_points.resize(count))
    {
        archive.setFailed("patch template: no memory for %u points", count);
        return;
    }
    for (u32 i = 0; i < count; ++i)
    {
        AnimPatchPoint& point = m_points[i];
        point.serialize(archive);
        if (archive.hasFailed() || !reading)
            continue;
        if (point.m_index != i)
        {
            archive.setFailed("patch template: point %u says it is point %u", i, point.m_index);
            return;
        }
        point.m_local.m_bone = AnimArchive::elementOf(m_bones, point.m_local.m_bone);
        if (point.m_local.m_bone == nullptr)
        {
            archive.setFailed("patch template: point %u is on no bone of its template", i);
            return;
        }
    }
    if (archive.hasFailed())
        return;

    count = m_patches.size();
    if (!AnimArchive::serializeCount(archive, count, AnimPatch::MinArchiveBytes, "patches"))
        return;
    if (reading && !m_patches.resize(count))
    {
        archive.setFailed("patch template: no memory for %u patches", count);
        return;
    }
    for (AnimPatch& patch : m_patches)
    {
        patch.serialize(archive);
        if (archive.hasFailed())
            return;
    }
}

bool AnimTemplate::link(AnimPatchBank& bank)
{
    const ArchiveLinker* linker = bank.m_linker;
    if (linker == nullptr)
        return true;
    // A patch whose point or bank key resolves to nothing marks a damaged
    // file: the bank is refused with the cause logged, rather than loaded
    // with patches that silently draw nothing.
    for (u32 b = 0; b < m_bones.size(); ++b)
    {
        AnimBone& bone = m_bones[b];
        bone.link(bank);
        for (AnimPatchPoint* point : bone.m_patchPoints)
        {
            if (point != nullptr && AnimArchive::elementOf(m_points, point) == nullptr)
            {
                ZOR_LOG_ERROR("patch bank: bone %u drives a patch point that is not one of its template's", b);
                return false;
            }
        }
    }
    for (u32 i = 0; i < m_patches.size(); ++i)
    {
        AnimPatch& patch = m_patches[i];
        if (patch.m_templateIndex >= bank.m_templates.size())
        {
            ZOR_LOG_ERROR("patch bank: patch %u names template %u of %u", i, patch.m_templateIndex,
                          bank.m_templates.size());
            return false;
        }
        AnimTemplate& owner = *bank.m_templates[patch.m_templateIndex];
        for (u32 k = 0; k < patch.m_pointCount; ++k)
        {
            const u32 key = ArchiveMemory::getLinkKeyFromPointer(patch.m_points[k]);
            patch.m_points[k] = AnimArchive::elementOf(owner.m_points, linker->getLink(key));
            if (patch.m_points[k] == nullptr)
            {
                ZOR_LOG_ERROR("patch bank: point %u of patch %u is not a point of template %u", k, i,
                              patch.m_templateIndex);
                return false;
            }
        }
        const u32 bankKey = ArchiveMemory::getLinkKeyFromPointer(patch.m_bank);
        patch.m_bank = linker->getLink(bankKey) == &bank ? &bank : nullptr;
        if (patch.m_bank == nullptr)
        {
            ZOR_LOG_ERROR("patch bank: patch %u does not name its bank", i);
            return false;
        }
    }
    return true;
}

void AnimTemplate::ComputeBoneInMainSkeleton(const AnimSkeleton& skeleton)
{
    bool resolved = true;
    for (u32 j = 0; j < m_bones.size(); ++j)
    {
        AnimBone& bone = m_bones[j];
        const i32 k = skeleton.getBoneIndex(bone.m_name);
        bone.m_mainSkeletonIndex = k;
        if (k < 0)
            resolved = false;
        if (!resolved)
            continue;
        // A bone without a bind pose on either side, or one of no length in
        // the template, is not stretched.
        f32 ratio = 1.0f;
        if (static_cast<u32>(k) < skeleton.m_defaultPose.size() && j < m_bonePoses.size() &&
            std::fabs(m_bonePoses[j].m_scale.x) >= 1e-5f)
            ratio = skeleton.m_defaultPose[static_cast<u32>(k)].m_scale.x / m_bonePoses[j].m_scale.x;
        bone.m_lengthRatio = ratio;
    }
    m_bonesResolved = resolved;
}

namespace
{
// The main-skeleton record of the bone carrying a point, or null.
const AnimBoneDyn* carrierOf(const AnimPatchPoint& point, const AnimBoneDyn* bones, u32 boneCount)
{
    const AnimBone* bone = point.m_local.m_bone;
    if (bone == nullptr || bone->m_mainSkeletonIndex < 0 || static_cast<u32>(bone->m_mainSkeletonIndex) >= boneCount)
        return nullptr;
    return &bones[bone->m_mainSkeletonIndex];
}

Vec2d normalizedOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > 0.00001f ? v / length : Vec2d(0.0f, 0.0f);
}

// A point on its carrier bone b, the bone running from start along boneEnd
// (of b's length); m is -1 when mirrored. Sets the point's position, normal
// and side flag.
void placeOnBone(const AnimPatchPoint& point, const AnimBoneDyn& b, const Vec2d& start, const Vec2d& boneEnd, f32 m,
                 AnimPatchPointDyn& o)
{
    const Vec2d d = boneEnd / b.m_length;
    const f32 s = b.m_scale.x * b.m_scale.y >= 0.0f ? 1.0f : -1.0f;
    const f32 w = std::fabs(b.m_scale.y * point.m_local.m_bone->m_lengthRatio * b.m_length / b.m_scale.x);
    const Vec2d n = Vec2d(-d.y, d.x) * (m * s);
    o.m_pos = start + boneEnd * point.m_local.m_pos.x + n * (point.m_local.m_pos.y * w);
    o.m_normal = normalizedOrZero(d * point.m_local.m_normal.x + n * point.m_local.m_normal.y);
    o.m_sideFlag = s < 0.0f ? 1 : 0;
}

// Every point of points into out: a point on a bone of no length sits at
// the bone's position, one on any other bone is placed by place(point, b,
// o); both take the bone's depth and alpha. False when a point's bone has no
// main-skeleton record.
template <typename Points, typename Place>
bool computePatchPoints(const Points& points, const AnimBoneDyn* bones, u32 boneCount, AnimPatchPointDyn* out,
                        Place place)
{
    for (u32 i = 0; i < points.size(); ++i)
    {
        const AnimPatchPoint& point = points[i];
        const AnimBoneDyn* b = carrierOf(point, bones, boneCount);
        if (b == nullptr)
            return false;
        AnimPatchPointDyn& o = out[i];
        if (b->m_length < 0.00001f)
        {
            o.m_pos = b->m_pos;
            o.m_normal = Vec2d(1.0f, 1.0f);
            o.m_sideFlag = 0;
        }
        else
        {
            place(point, *b, o);
        }
        o.m_z = b->m_zLayer;
        o.m_alpha = b->m_alpha;
    }
    return true;
}
} // namespace

bool AnimTemplate::ComputePatchPointGlobalPos(const AnimBoneDyn* bones, u32 boneCount, AnimPatchPointDyn* out,
                                              const AnimGlobalData& g) const
{
    const f32 m = g.m_mirror ? -1.0f : 1.0f;
    return computePatchPoints(m_points, bones, boneCount, out,
                              [&](const AnimPatchPoint& point, const AnimBoneDyn& b, AnimPatchPointDyn& o)
                              { placeOnBone(point, b, b.m_pos, b.m_boneEnd, m, o); });
}

bool AnimTemplate::ComputePatchPointGlobalPosRatio(const AnimBoneDyn* bones, u32 boneCount, AnimPatchPointDyn* out,
                                                   const AnimGlobalData& g) const
{
    const f32 m = g.m_mirror ? -1.0f : 1.0f;
    const Vec2d& o0 = g.m_origin;
    const Vec2d& u = g.m_xAxis;
    const Vec2d& v = g.m_yAxis;
    const f32 r = g.m_ratio != 0.0f ? g.m_ratio : 1.0f;
    // Into the frame's scaled space and back.
    auto toScaled = [&](const Vec2d& q)
    {
        const Vec2d rel = q - o0;
        return o0 + u * rel.dot(u) + v * (r * rel.dot(v));
    };
    auto vectorToScaled = [&](const Vec2d& w) { return u * w.dot(u) + v * (r * w.dot(v)); };
    return computePatchPoints(m_points, bones, boneCount, out,
                              [&](const AnimPatchPoint& point, const AnimBoneDyn& b, AnimPatchPointDyn& o)
                              {
                                  // Placed in the scaled space, then brought back.
                                  placeOnBone(point, b, toScaled(b.m_pos), vectorToScaled(b.m_boneEnd), m, o);
                                  const Vec2d q = o.m_pos - o0;
                                  o.m_pos = o0 + u * q.dot(u) + v * (q.dot(v) / r);
                                  o.m_normal = normalizedOrZero(vectorToScaled(o.m_normal));
                              });
}

AnimPatchBank::~AnimPatchBank()
{
    clear();
}

void AnimPatchBank::clear()
{
    for (AnimTemplate* t : m_templates)
        delete t;
    m_templates.clear();
    m_linker = nullptr;
}

void AnimPatchBank::serialize(ArchiveMemory& archive, bool)
{
    const bool reading = archive.isReading();
    if (reading)
        clear();
    u32 version = FormatVersion;
    archive.serialize(version);
    archive.registerLink(this);
    archive.serialize(m_reservedFloat);
    if (!m_templateIndexByName.serialize(archive))
        return;
    u32 count = m_templates.size();
    if (!AnimArchive::serializeCount(archive, count, AnimTemplate::MinArchiveBytes, "patch templates"))
        return;
    if (reading && !m_templates.resize(count))
    {
        archive.setFailed("patch bank: no memory for %u templates", count);
        return;
    }
    for (u32 i = 0; i < count; ++i)
    {
        if (reading)
        {
            m_templates[i] = new (MemoryId::mId_Animation) AnimTemplate();
            if (m_templates[i] == nullptr)
            {
                archive.setFailed("patch bank: no memory for a template");
                return;
            }
        }
        m_templates[i]->serialize(archive);
        if (archive.hasFailed())
            return;
    }
    if (!reading)
        return;
    for (i32 index : m_templateIndexByName.getValues())
    {
        if (index < 0 || static_cast<u32>(index) >= count)
        {
            archive.setFailed("patch bank: a template name names template %d of %u", index, count);
            return;
        }
    }
    m_linker = archive.getLinker();
}

bool AnimPatchBank::link()
{
    bool linked = true;
    for (AnimTemplate* t : m_templates)
    {
        if (!t->link(*this))
        {
            linked = false;
            break;
        }
    }
    m_linker = nullptr;
    return linked;
}

void AnimPatchBank::postProcess(const Path&, const Platform&, bool)
{
    ComputeBonesInfo();
}

bool AnimPatchBank::ComputeBonesInfo()
{
    for (AnimTemplate* t : m_templates)
    {
        for (u32 j = 0; j < t->m_bones.size(); ++j)
        {
            t->m_bones[j].m_index = static_cast<i32>(j);
            t->m_bones[j].m_mainSkeletonIndex = -1;
        }
    }
    return true;
}

bool AnimPatchBank::IsValidSkeleton(const ResourceID& skeleton) const
{
    if (!m_skeletonId.isValid())
        return true;
    const Resource* resource = skeleton.getResource();
    return resource != nullptr && resource->getPath().getStringID() == m_skeletonId;
}

bool AnimPatchBank::IsBoneComputedInMainSkeleton(const ResourceID& skeleton) const
{
    const Resource* resource = skeleton.getResource();
    return resource != nullptr && resource->getPath().getStringID() == m_skeletonId;
}

void AnimPatchBank::ComputeBoneInMainSkeleton(const ResourceID& skeleton, bool force)
{
    const Resource* resource = skeleton.getResource();
    if (resource == nullptr)
        return;
    const StringID pathId = resource->getPath().getStringID();
    if (pathId == m_skeletonId && !force)
        return;
    if (resource->getType() != Resource::ResourceType_AnimSkeleton)
        return;
    const AnimSkeleton* main = static_cast<const AnimSkeletonResource*>(resource)->getSkeleton();
    if (main == nullptr)
        return;
    for (AnimTemplate* t : m_templates)
        t->ComputeBoneInMainSkeleton(*main);
    m_skeletonId = pathId;
}

AnimTemplate* AnimPatchBank::getTemplate(StringID nameId) const
{
    const i32* index = m_templateIndexByName.get(nameId.getId());
    if (index == nullptr || *index < 0 || static_cast<u32>(*index) >= m_templates.size())
        return nullptr;
    return m_templates[static_cast<u32>(*index)];
}
} // namespace ZOR
