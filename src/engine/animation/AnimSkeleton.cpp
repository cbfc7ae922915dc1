#include "engine/animation/AnimSkeleton.h"

#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimPolyline.h"

#include <cmath>

namespace ZOR
{
AnimSkeleton::~AnimSkeleton()
{
    clear();
}

void AnimSkeleton::clear()
{
    m_bones.clear();
    m_defaultPose.clear();
    m_byteLists.clear();
    m_boneOrder.clear();
    m_minimalBones.clear();
    m_orderLinks.clear();
    m_boneNameIndex.clear();
    m_pointBoneIndex.clear();
    m_extraIndex.clear();
    m_sourceTime = 0;
    delete m_polylineBank;
    m_polylineBank = nullptr;
}

void AnimSkeleton::serialize(ArchiveMemory& archive, bool)
{
    const bool reading = archive.isReading();
    if (reading)
        clear();
    u32 version = FormatVersion;
    archive.serialize(version);
    if (!m_boneNameIndex.serialize(archive) || !m_pointBoneIndex.serialize(archive) || !m_extraIndex.serialize(archive))
        return;

    u32 count = m_bones.size();
    if (!AnimArchive::serializeCount(archive, count, AnimBone::MinArchiveBytes, "bones"))
        return;
    // Bones register their addresses with the linker: the list is sized once
    // and never moves afterwards.
    if (reading && !m_bones.resize(count))
    {
        archive.setFailed("skeleton: no memory for %u bones", count);
        return;
    }
    for (u32 i = 0; i < count && !archive.hasFailed(); ++i)
    {
        m_bones[i].serialize(archive);
        m_bones[i].m_index = static_cast<i32>(i);
    }
    if (archive.hasFailed())
        return;
    if (reading)
        AnimBone::restoreParentLink(m_bones, archive);

    count = m_defaultPose.size();
    if (!AnimArchive::serializeCount(archive, count, AnimBoneDyn::ArchiveBytes, "poses"))
        return;
    if (reading)
    {
        if (count != m_bones.size())
        {
            archive.setFailed("skeleton: %u poses for %u bones", count, m_bones.size());
            return;
        }
        if (!m_defaultPose.resize(count))
        {
            archive.setFailed("skeleton: no memory for %u poses", count);
            return;
        }
    }
    for (AnimBoneDyn& pose : m_defaultPose)
        pose.serialize(archive);

    count = m_byteLists.size();
    if (!AnimArchive::serializeCount(archive, count, 4, "byte lists"))
        return;
    if (reading && !m_byteLists.resize(count))
    {
        archive.setFailed("skeleton: no memory for %u byte lists", count);
        return;
    }
    for (ByteList& bytes : m_byteLists)
    {
        if (!bytes.serialize(archive))
            return;
    }
    archive.serialize(m_sourceTime);

    u32 present = m_polylineBank != nullptr ? 1u : 0u;
    archive.serialize(present);
    if (archive.hasFailed())
        return;
    if (reading && present != 0)
    {
        m_polylineBank = new (MemoryId::mId_Animation) AnimPolylineBank();
        if (m_polylineBank == nullptr)
        {
            archive.setFailed("skeleton: no memory for the polyline bank");
            return;
        }
    }
    if (m_polylineBank != nullptr)
    {
        m_polylineBank->serialize(archive, false);
        if (!archive.hasFailed())
            m_polylineBank->resolvePtr(*this);
    }
}

void AnimSkeleton::postProcess(const Path&, const Platform&, bool)
{
    ComputeBonesOrder();
    if (m_polylineBank != nullptr)
        m_polylineBank->resolvePtr(*this);
    ProcessMinimalBonesUpdateList();
}

AnimBone* AnimSkeleton::getBoneAt(i32 i)
{
    return i >= 0 && static_cast<u32>(i) < m_bones.size() ? &m_bones[static_cast<u32>(i)] : nullptr;
}

const AnimBone* AnimSkeleton::getBoneAt(i32 i) const
{
    return i >= 0 && static_cast<u32>(i) < m_bones.size() ? &m_bones[static_cast<u32>(i)] : nullptr;
}

i32 AnimSkeleton::getBoneIndex(StringID nameId) const
{
    const i32* index = m_boneNameIndex.get(nameId.getId());
    if (index == nullptr || *index < 0 || static_cast<u32>(*index) >= m_bones.size())
        return -1;
    return *index;
}

i32 AnimSkeleton::getParentIndex(const AnimBone& bone) const
{
    const AnimBone* parent = AnimArchive::elementOf(m_bones, bone.m_parent);
    return parent != nullptr ? static_cast<i32>(parent - m_bones.data()) : -1;
}

i32 AnimSkeleton::getRootIndex()
{
    if (m_boneOrder.empty())
        ComputeBonesOrder();
    return m_boneOrder.empty() ? -1 : m_boneOrder[0]->m_index;
}

void AnimSkeleton::ComputeBonesOrder()
{
    const u32 count = m_bones.size();
    m_boneOrder.clear();
    m_orderLinks.clear();
    for (u32 i = 0; i < count; ++i)
        m_bones[i].m_index = static_cast<i32>(i);
    if (count == 0)
        return;
    vector<u8, MemoryId::mId_Animation> visited;
    if (!visited.resize(count) || !m_boneOrder.reserve(count))
    {
        m_boneOrder.clear();
        return;
    }
    for (u32 i = 0; i < count; ++i)
    {
        if (visited[i] != 0)
            continue;
        visited[i] = 1;
        const u32 at = m_boneOrder.size();
        m_boneOrder.push_back(&m_bones[i]);
        // Each ancestor found on the way up goes before the bones inserted
        // for this chain; the walk stops at a bone already placed.
        for (i32 parent = getParentIndex(m_bones[i]); parent >= 0 && visited[static_cast<u32>(parent)] == 0;
             parent = getParentIndex(m_bones[static_cast<u32>(parent)]))
        {
            visited[static_cast<u32>(parent)] = 1;
            m_boneOrder.insert(m_boneOrder.begin() + at, &m_bones[static_cast<u32>(parent)]);
        }
    }
    const i32 root = getBoneIndex(StringID("root"));
    if (root >= 0)
    {
        const u32 at = m_boneOrder.find(&m_bones[static_cast<u32>(root)]);
        if (at != BonePtrList::InvalidIndex && at != 0)
        {
            // Moved to the front, the bones before it one place on: swapped
            // with the first bone, that bone would land after its own
            // children and they would be posed from its stale state.
            AnimBone* root = m_boneOrder[at];
            for (u32 k = at; k > 0; --k)
                m_boneOrder[k] = m_boneOrder[k - 1];
            m_boneOrder[0] = root;
        }
    }
    for (u32 i = 0; i < m_boneOrder.size(); ++i)
        m_boneOrder[i]->m_orderPosition = static_cast<i32>(i);

    m_orderLinks.clear();
    if (!m_orderLinks.reserve(m_boneOrder.size()))
        return;
    for (const AnimBone* bone : m_boneOrder)
    {
        const i32 parent = getParentIndex(*bone);
        if (parent >= 0 && m_bones[static_cast<u32>(parent)].m_orderPosition > bone->m_orderPosition)
        {
            m_orderLinks.clear();
            return;
        }
        m_orderLinks.push_back(BoneLink{bone->m_index, parent});
    }
}

void AnimSkeleton::ProcessMinimalBonesUpdateList()
{
    m_minimalBones.clear();
    if (m_boneOrder.empty())
        ComputeBonesOrder();
    if (m_boneOrder.empty())
        return;
    // The flag marks this list only: a value carried in from the archive
    // would stop the walks below early.
    for (AnimBone& bone : m_bones)
        bone.m_flags &= static_cast<u8>(~AnimBone::Flag_Minimal);
    m_minimalBones.push_back(m_boneOrder[0]);
    m_boneOrder[0]->m_flags |= AnimBone::Flag_Minimal;
    if (m_polylineBank == nullptr)
        return;
    for (const AnimPolyline& polyline : m_polylineBank->m_polylines)
    {
        for (const AnimPolylinePoint& point : polyline.m_points)
        {
            const u32 at = m_minimalBones.size();
            AnimBone* bone = AnimArchive::elementOf(m_bones, point.m_bone);
            while (bone != nullptr && (bone->m_flags & AnimBone::Flag_Minimal) == 0)
            {
                m_minimalBones.insert(m_minimalBones.begin() + at, bone);
                bone->m_flags |= AnimBone::Flag_Minimal;
                const i32 parent = getParentIndex(*bone);
                bone = parent >= 0 ? &m_bones[static_cast<u32>(parent)] : nullptr;
            }
        }
    }
}

void AnimSkeleton::SetTPause(AnimBoneDyn* states, u32 count) const
{
    const u32 n = count < m_defaultPose.size() ? count : m_defaultPose.size();
    for (u32 i = 0; i < n; ++i)
        states[i] = m_defaultPose[i];
}

void AnimSkeleton::ComputeBonesGlobalPos(AnimBoneDyn* states, bool minimal)
{
    if (m_boneOrder.empty())
        ComputeBonesOrder();
    const BonePtrList& list = minimal ? m_minimalBones : m_boneOrder;
    for (const AnimBone* bone : list)
    {
        const i32 parent = getParentIndex(*bone);
        const AnimBoneDyn* p = parent >= 0 ? &states[parent] : nullptr;
        ComputeBoneGlobalPos(states[bone->m_index], p, p != nullptr ? p->m_pos : Vec2d(0.0f, 0.0f));
    }
}

void AnimSkeleton::ComputeBonesLocalPos(AnimBoneDyn* states) const
{
    for (u32 i = 0; i < m_bones.size(); ++i)
    {
        AnimBoneDyn& s = states[i];
        const i32 parent = getParentIndex(m_bones[i]);
        if (parent < 0)
        {
            s.m_posLocal = s.m_pos;
            s.m_angleLocal = s.m_angle;
            continue;
        }
        const AnimBoneDyn& p = states[parent];
        const f32 dx = s.m_pos.x - p.m_pos.x;
        const f32 dy = s.m_pos.y - p.m_pos.y;
        const f32 c = std::cos(p.m_angle);
        const f32 sn = std::sin(-p.m_angle);
        const f32 lx = dx * c + dy * sn;
        const f32 ly = dy * c - dx * sn;
        // A parent squashed flat along an axis gives no offset along it.
        s.m_posLocal.x = std::fabs(p.m_scale.x) > 1e-5f ? lx / p.m_scale.x : 0.0f;
        s.m_posLocal.y = std::fabs(p.m_scale.y) > 1e-5f ? ly / p.m_scale.y : 0.0f;
        s.m_angleLocal = s.m_angle - p.m_angle;
    }
}

void AnimSkeleton::ComputeBonesEnd(AnimBoneDyn* states, u32 count, bool invertY, bool minimal) const
{
    if (!minimal)
    {
        for (u32 i = 0; i < count; ++i)
            ComputeBoneEnd(states[i], invertY);
        return;
    }
    for (const AnimBone* bone : m_minimalBones)
        if (static_cast<u32>(bone->m_index) < count)
            ComputeBoneEnd(states[bone->m_index], invertY);
}

void AnimSkeleton::Translate(AnimBoneDyn* states, u32 count, const Vec2d& offset, AnimGlobalData& globalData,
                             bool minimal) const
{
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    globalData.m_origin += offset;
    globalData.m_xAxis += offset;
    globalData.m_yAxis += offset;
    if (!minimal)
    {
        for (u32 i = 0; i < count; ++i)
            states[i].m_pos += offset;
        return;
    }
    for (const AnimBone* bone : m_minimalBones)
        if (static_cast<u32>(bone->m_index) < count)
            states[bone->m_index].m_pos += offset;
}

bool AnimSkeleton::resolveIntercection(Vec2d& out1, Vec2d& out2, f32 x1, f32 y1, f32 r1, f32 x2, f32 y2, f32 r2)
{
    // The line through the intersections is solved for y: centres level in
    // y would divide by zero.
    if (y1 == y2)
        return false;
    const f32 g = (x1 - x2) / (y1 - y2);
    const f32 k = (x1 * x1 + y1 * y1 - r1 * r1 - x2 * x2 - y2 * y2 + r2 * r2) / (2.0f * (y1 - y2));
    const f32 a = g * g + 1.0f;
    const f32 b = 2.0f * y1 * g - 2.0f * k * g - 2.0f * x1;
    const f32 c = x1 * x1 + y1 * y1 + k * k - r1 * r1 - 2.0f * y1 * k;
    const f32 d = b * b - 4.0f * a * c;
    if (!(d >= 0.0f))
        return false;
    const f32 root = std::sqrt(d);
    out1.x = (-b - root) / (2.0f * a);
    out2.x = (root - b) / (2.0f * a);
    out1.y = k - g * out1.x;
    out2.y = k - g * out2.x;
    return true;
}

bool AnimSkeleton::getPolyline(StringID nameId, AnimPolyline*& out) const
{
    if (m_polylineBank == nullptr || m_polylineBank->m_polylineIndex.empty())
        return false;
    const i32* index = m_polylineBank->m_polylineIndex.get(nameId.getId());
    if (index == nullptr || *index < 0 || static_cast<u32>(*index) >= m_polylineBank->m_polylines.size())
        return false;
    out = &m_polylineBank->m_polylines[static_cast<u32>(*index)];
    return true;
}

void BoneID::init(const AnimLightComponent& component)
{
    m_index = component.getBoneIndex(m_name);
}
} // namespace ZOR
