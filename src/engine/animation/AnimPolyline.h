#pragma once

#include "core/container/KeyArray.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/animation/AnimationSerialize.h"

// Named polylines of a skeleton whose points ride on bones: stored in a bank
// inside the skeleton archive; every frame the animation instance places
// their points from the pose.

namespace ZOR
{
class AnimSkeleton;
struct AnimBone;
struct AnimBoneDyn;
struct AnimGlobalData;

// One point: u along the bone (0 at its start, 1 at its tip), v across it in
// units of the bone's scale across its axis.
struct AnimPolylinePoint
{
    static constexpr u32 ArchiveBytes = 12;

    f32 m_u = 0.0f;
    f32 m_v = 0.0f;
    // Looked up in the skeleton's point-bone table.
    StringID m_boneId;
    // Resolved after loading; not stored.
    AnimBone* m_bone = nullptr;

    // f32 u, f32 v, u32 bone id.
    void serialize(ArchiveMemory& archive);
    // The world position of the point from its bone's state in the frame g.
    // A bone of no length puts the point on the bone's position.
    Vec2d ComputeGlobalPosInternally(const AnimBoneDyn& state, const AnimGlobalData& g) const;
};

class AnimPolyline
{
public:
    // Handed to the users of the polyline; not interpreted here.
    enum PolylineType : u32
    {
        PolylineType_Default = 0,
    };

    // Smallest archive record: point count, the two lists of the point
    // table, name, loop flag, type.
    static constexpr u32 MinArchiveBytes = 24;

    // Points, point table, name, loop flag (any non-zero u32 reads as true,
    // true writes 1), type.
    void serialize(ArchiveMemory& archive);
    // Binds every point to its bone; a point whose bone id the skeleton does
    // not know follows the skeleton's first ordered bone (none without
    // bones) and makes the result false.
    bool resolvePtr(AnimSkeleton& skeleton);
    // One world point per point, from the states of the bones (indexed by
    // bone index).
    void ComputeGlobalPos(const AnimBoneDyn* states, Vec2d* out, const AnimGlobalData& g) const;

    u32 getPointCount() const { return m_points.size(); }
    // Position of the point of that id through the point table; -1 when the
    // id is absent or its entry has no value or names no point.
    i32 getPointIndex(StringID pointId) const;

    vector<AnimPolylinePoint, MemoryId::mId_Animation> m_points;
    KeyArray<i32> m_pointIndex;
    StringID m_name;
    bool m_isLoop = false;
    PolylineType m_type = PolylineType_Default;
};

class AnimPolylineBank : public AnimationSerialize
{
public:
    // The bank record has no version of its own: polylines, then the
    // polyline table.
    void serialize(ArchiveMemory& archive, bool compressed) override;
    // Keeps its content: the owning skeleton releases the bank.
    void clear() override {}

    // Resolves every polyline (also after a failure); true when every point
    // found its bone.
    bool resolvePtr(AnimSkeleton& skeleton);

    vector<AnimPolyline, MemoryId::mId_Animation> m_polylines;
    KeyArray<i32> m_polylineIndex;
};
} // namespace ZOR
