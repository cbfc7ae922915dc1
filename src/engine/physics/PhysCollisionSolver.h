#pragma once

#include "core/container/FixedArray.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The narrow phase of the physics world: whether two shapes moving over one
// query touch (contact records appended), and where a ray crosses one shape.
// Circles are swept along their whole movement; polygons are tested where
// they stand at the end of the query; polylines are in world coordinates.
// The routines hold no state, allocate nothing and append to arrays the
// caller owns.

namespace ZOR
{
class PhysShape;
class PhysShapeCircle;
class PhysShapePolygon;
class PolyLine;

// The motion of one shape over a query. The fields and their order are
// those of a collidable's motion fields, so a body or phantom can be read as
// a sweep in place.
struct PhysSweepInfo
{
    Vec2d m_prevPos = Vec2d(0.0f, 0.0f);
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    f32 m_angle = 0.0f;
    Vec2d m_movement = Vec2d(0.0f, 0.0f);
    // Unit movement; (0, 0) for a movement of at most 1e-5.
    Vec2d m_movementDir = Vec2d(0.0f, 0.0f);
    f32 m_movementLength = 0.0f;
    bool m_moving = false;
    const PhysShape* m_shape = nullptr;
};

// One contact of a swept query, seen from the first shape of the routine.
struct SCollidableContact
{
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

    // The collidable touched and its owner (a polyline body's owner is the
    // PolyLine); filled by the world, left empty by the routines.
    ObjectRef m_collidableRef;
    ObjectRef m_ownerRef;
    // The touched point on the other shape (or polyline edge).
    Vec2d m_contactPoint = Vec2d(0.0f, 0.0f);
    // The first shape's position at the contact (a circle's centre at the
    // time of impact).
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    // Unit vector from the first shape towards the contact (or as each
    // routine states).
    Vec2d m_normal = Vec2d(0.0f, 0.0f);
    // The polyline edge touched; NoEdge when the other shape is no polyline.
    u32 m_edgeIndex = NoEdge;
    // Fraction of the first shape's movement at the contact: 0 when it
    // touched at the start, 1 for the end-position tests of polygons.
    f32 m_t = 0.0f;
};

// One shape crossed by a ray.
struct SRayCastContact
{
    static constexpr u32 NoEdge = 0xFFFFFFFFu;

    // The collidable crossed and its owner (for a polyline, the polyline);
    // filled by the world, left empty by the routines.
    ObjectRef m_collidableRef;
    ObjectRef m_ownerRef;
    // Polyline edges of the nearest and of the farthest crossing; NoEdge for
    // shapes that are not polylines.
    u32 m_enterEdge = NoEdge;
    u32 m_exitEdge = NoEdge;
    // Fractions of the ray (0 at its start, 1 at its end) where it enters and
    // leaves the shape.
    f32 m_enterT = 0.0f;
    f32 m_exitT = 0.0f;
};

// The most contacts one swept query and one ray cast keep.
constexpr u32 CollidableContactMax = 31;
constexpr u32 RayCastContactMax = 15;
using PhysContactsContainer = FixedArray<SCollidableContact, CollidableContactMax>;
using RayCastContacts = FixedArray<SRayCastContact, RayCastContactMax>;

class PhysCollisionSolver
{
public:
    PhysCollisionSolver() = default;

    // The sweep of a shape from prevPos to pos. Circles get their motion
    // fields; for other shapes only moving = false is written besides pos,
    // angle and shape.
    static void calculateSweepInfo(const Vec2d& prevPos, const Vec2d& pos, f32 angle, const PhysShape* shape,
                                   PhysSweepInfo& out);

    // Whether the shapes of a and b touch, appending their contacts (seen
    // from a's routine's first shape) while the array has room. Unsupported
    // pairs (polyline against polyline among them) give false.
    static bool collide(const PhysSweepInfo& a, const PhysSweepInfo& b, PhysContactsContainer& contacts);

    static bool collideCircleCircle(const PhysSweepInfo& a, const PhysSweepInfo& b, PhysContactsContainer& contacts);
    // Every edge of the polyline (holes included), until the array is full;
    // true when a contact was appended.
    static bool collideCirclePolyline(const PhysSweepInfo& circle, const PhysSweepInfo& polyline,
                                      PhysContactsContainer& contacts);
    // Against the area each edge swept since the shape's previous state
    // (while it has moved); edges are paired up to the smaller point count.
    static bool collideCircleMovingPolyline(const PhysSweepInfo& circle, const PhysSweepInfo& polyline,
                                            PhysContactsContainer& contacts);
    static bool collideCirclePolygon(const PhysSweepInfo& circle, const PhysSweepInfo& polygon,
                                     PhysContactsContainer& contacts);
    static bool collidePolygonPolygon(const PhysSweepInfo& a, const PhysSweepInfo& b, PhysContactsContainer& contacts);
    static bool collidePolylinePolygon(const PhysSweepInfo& polyline, const PhysSweepInfo& polygon,
                                       PhysContactsContainer& contacts);

    // The segment from..to against the shape placed at pos and angle: one
    // contact appended when it crosses. Callers call it while the array has
    // room. A ray of zero length crosses nothing.
    static bool rayCast(const Vec2d& from, const Vec2d& to, const PhysShape* shape, const Vec2d& pos, f32 angle,
                        RayCastContacts& contacts);
    static bool rayCast(const Vec2d& from, const Vec2d& to, const PhysShapeCircle& circle, const Vec2d& pos,
                        f32 angle, RayCastContacts& contacts);
    static bool rayCast(const Vec2d& from, const Vec2d& to, const PhysShapePolygon& polygon, const Vec2d& pos,
                        f32 angle, RayCastContacts& contacts);
    // Every edge of the polyline (hole modes are not looked at): false for
    // fewer than 2 points, for no crossing or a full array; else one contact
    // with the nearest and the farthest crossing appended.
    static bool rayCast(const Vec2d& from, const Vec2d& to, const PolyLine& polyline, RayCastContacts& contacts);
};
} // namespace ZOR
