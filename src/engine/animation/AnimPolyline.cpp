#include "engine/animation/AnimPolyline.h"

#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimBone.h"
#include "engine/animation/AnimSkeleton.h"

#include <cmath>

namespace ZOR
{
void AnimPolylinePoint::serialize(ArchiveMemory& archive)
{
    archive.serialize(m_u);
    archive.serialize(m_v);
    AnimArchive::serializeId(archive, m_boneId);
}

Vec2d AnimPolylinePoint::ComputeGlobalPosInternally(const AnimBoneDyn& s, const AnimGlobalData& g) const
{
    f32 k = g.m_mirror ? -1.0f : 1.0f;
    if (s.m_scale.x * s.m_scale.y < 0.0f)
        k = -k;
    Vec2d e = s.m_boneEnd;
    if (!g.m_uniform)
    {
        const f32 p = e.x * g.m_xAxis.x + e.y * g.m_xAxis.y;
        const f32 q = g.m_ratio * (e.x * g.m_yAxis.x + e.y * g.m_yAxis.y);
        e = Vec2d(g.m_xAxis.x * p + g.m_yAxis.x * q, g.m_xAxis.y * p + g.m_yAxis.y * q);
    }
    // A bone of no length has no direction to offset across.
    Vec2d n(0.0f, 0.0f);
    f32 w = 0.0f;
    if (s.m_length >= 1e-5f)
    {
        n = e / s.m_length;
        w = m_v * std::fabs(s.m_length * s.m_scale.y / s.m_scale.x);
    }
    const f32 x = s.m_pos.x + e.x * m_u - n.y * k * w;
    const f32 y = s.m_pos.y + e.y * m_u + n.x * k * w;
    if (g.m_uniform)
        return Vec2d(x, y);
    const f32 dx = x - g.m_origin.x;
    const f32 dy = y - g.m_origin.y;
    const f32 t = dx * g.m_xAxis.x + dy * g.m_xAxis.y;
    const f32 ratio = g.m_ratio != 0.0f ? g.m_ratio : 1.0f;
    const f32 r = (dx * g.m_yAxis.x + dy * g.m_yAxis.y) / ratio;
    return Vec2d(g.m_origin.x + g.m_xAxis.x * t + g.m_yAxis.x * r, g.m_origin.y + g.m_xAxis.y * t + g.m_yAxis.y * r);
}

void AnimPolyline::serialize(ArchiveMemory& archive)
{
    u32 count = m_points.size();
    if (!AnimArchive::serializeCount(archive, count, AnimPolylinePoint::ArchiveBytes, "polyline points"))
        return;
    if (archive.isReading() && !m_points.resize(count))
    {
        archive.setFailed("polyline: no memory for %u points", count);
        return;
    }
    for (AnimPolylinePoint& point : m_points)
        point.serialize(archive);
    if (!m_pointIndex.serialize(archive))
        return;
    AnimArchive::serializeId(archive, m_name);
    u32 loop = m_isLoop ? 1u : 0u;
    archive.serialize(loop);
    m_isLoop = loop != 0;
    u32 type = m_type;
    archive.serialize(type);
    m_type = static_cast<PolylineType>(type);
}

bool AnimPolyline::resolvePtr(AnimSkeleton& skeleton)
{
    bool resolved = true;
    const u32 boneCount = skeleton.getBoneCount();
    for (AnimPolylinePoint& point : m_points)
    {
        const u32 at = skeleton.m_pointBoneIndex.find(point.m_boneId.getId());
        const i32 index = at < skeleton.m_pointBoneIndex.getValues().size() ? skeleton.m_pointBoneIndex.getAt(at) : -1;
        if (index >= 0 && static_cast<u32>(index) < boneCount)
        {
            point.m_bone = skeleton.getBoneAt(index);
            continue;
        }
        if (skeleton.m_boneOrder.empty())
            skeleton.ComputeBonesOrder();
        point.m_bone = skeleton.m_boneOrder.empty() ? nullptr : skeleton.m_boneOrder[0];
        resolved = false;
    }
    return resolved;
}

void AnimPolyline::ComputeGlobalPos(const AnimBoneDyn* states, Vec2d* out, const AnimGlobalData& g) const
{
    for (u32 i = 0; i < m_points.size(); ++i)
    {
        const AnimPolylinePoint& point = m_points[i];
        // Points are bound at load; one without a bone (a skeleton without
        // bones) stays at the origin of the frame.
        out[i] =
            point.m_bone != nullptr ? point.ComputeGlobalPosInternally(states[point.m_bone->m_index], g) : g.m_origin;
    }
}

i32 AnimPolyline::getPointIndex(StringID pointId) const
{
    const i32* index = m_pointIndex.get(pointId.getId());
    if (index == nullptr || *index < 0 || static_cast<u32>(*index) >= m_points.size())
        return -1;
    return *index;
}

void AnimPolylineBank::serialize(ArchiveMemory& archive, bool)
{
    u32 count = m_polylines.size();
    if (!AnimArchive::serializeCount(archive, count, AnimPolyline::MinArchiveBytes, "polylines"))
        return;
    if (archive.isReading() && !m_polylines.resize(count))
    {
        archive.setFailed("polyline bank: no memory for %u polylines", count);
        return;
    }
    for (AnimPolyline& polyline : m_polylines)
    {
        polyline.serialize(archive);
        if (archive.hasFailed())
            return;
    }
    // A failure marks the archive, which the bank's reader checks.
    static_cast<void>(m_polylineIndex.serialize(archive));
}

bool AnimPolylineBank::resolvePtr(AnimSkeleton& skeleton)
{
    bool resolved = true;
    for (AnimPolyline& polyline : m_polylines)
        resolved = polyline.resolvePtr(skeleton) && resolved;
    return resolved;
}
} // namespace ZOR
