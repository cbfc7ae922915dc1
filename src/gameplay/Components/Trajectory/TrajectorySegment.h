#pragma once

#include "core/math/Vec3d.h"
#include "core/types.h"

// Geometry of one trajectory segment, from the current node S to the next
// node E: straight lines with rounded corners, jump arcs, facing arcs.

namespace ZOR
{
// Travel types of a trajectory link (the "type" tag).
namespace TrajectoryType
{
constexpr u32 Walk = 0xAF54ED04u;
constexpr u32 Swim = 0x4B05AAA2u;
constexpr u32 Dive = 0xCC7648CCu;
constexpr u32 Jump = 0x8D84424Bu;
constexpr u32 FlatJump = 0x033946B4u;
constexpr u32 Land = 0xFF151929u;
constexpr u32 Fly = 0x562C0D7Du;
constexpr u32 FacingArc = 0xCF91754Bu;
constexpr u32 ReversedFacingArc = 0x13BD362Du;
constexpr u32 Teleport = 0xF348AD9Au;

// Links of these types may round the corners at their nodes.
bool allowsCurvedEnds(u32 type);
bool isCubic(u32 type);
bool isFacingArc(u32 type);
} // namespace TrajectoryType

// A quadratic Bezier curve of three points.
struct Bezier3
{
    Vec3d m_p0;
    Vec3d m_p1;
    Vec3d m_p2;

    Vec3d getPos(f32 t) const;
    // The derivative (not normalized).
    Vec3d getDir(f32 t) const;
    // De Casteljau split at t into the two halves.
    void split(f32 t, Bezier3& first, Bezier3& second) const;
    // Length along chordCount straight chords.
    f32 getLength(u32 chordCount) const;
};

// What a segment is built from: the nodes around it and whether each end
// may be rounded (node allows it and both links at that node allow it).
struct TrajectorySegmentPoints
{
    u32 m_type = TrajectoryType::Walk;
    f32 m_curve = 0.5f;
    Vec3d m_start;
    Vec3d m_end;
    bool m_hasPrevious = false;
    Vec3d m_previous;
    bool m_hasNextNext = false;
    Vec3d m_nextNext;
    bool m_startCurved = false;
    bool m_endCurved = false;
    f32 m_startRadius = 0.f; // the current node actor's x scale
    f32 m_endRadius = 0.f;   // the next node actor's x scale
};

class TrajectorySegment
{
public:
    void build(const TrajectorySegmentPoints& points);

    Vec3d getPosAt(f32 distance) const;
    Vec3d getDirAt(f32 distance) const;
    f32 getTotalLength() const { return m_totalLength; }

    u32 m_type = TrajectoryType::Walk;
    Vec3d m_start;
    f32 m_startRadius = 0.f;
    Vec3d m_end;
    f32 m_endRadius = 0.f;
    Vec3d m_chord;
    f32 m_curve = 0.5f;
    bool m_startCurved = false;
    Bezier3 m_startCurve;
    bool m_endCurved = false;
    Bezier3 m_endCurve;
    Vec3d m_p0;
    Vec3d m_p1;
    Vec3d m_p2;
    Vec3d m_p3;
    f32 m_startLength = 0.f;
    f32 m_straightLength = 0.f;
    f32 m_endLength = 0.f;
    f32 m_totalLength = 0.f;
    f32 m_startAngle = 0.f;
    f32 m_chordAngle = 0.f;
};

// The follower's progress on a segment, advanced by moveOnSegment.
struct TrajectoryProgress
{
    f32 m_distance = 0.f;
    f32 m_ratio = 0.f;
    bool m_reverseFacing = false;
};

// One step on a segment: returns true when its end has been passed (the
// overshoot is dropped: distance 0, ratio 1). Teleport and zero-length
// segments are passed at once. Otherwise outPos / outDir are the point and
// direction at the distance (the direction negated with reversed facing),
// and flip is toggled when the ratio crosses one half on a flipping link.
bool moveOnSegment(const TrajectorySegment& segment, TrajectoryProgress& progress, bool clampToEnd, bool linkFlip,
                   Vec3d& outPos, Vec3d& outDir, bool& flip);
} // namespace ZOR
