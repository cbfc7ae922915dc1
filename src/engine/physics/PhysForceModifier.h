#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/physics/PhysShapes.h"

// Force zones attached to an actor: a box, a circle or a polygon placed by
// an offset and a rotation relative to the actor. For a point inside, a zone
// yields a force (gravity or wind) and a pair of speed multipliers.

namespace ZOR
{
struct PhysForceModifierParams
{
    bool m_isRadial = false;
    bool m_isInverted = false;
    Vec2d m_forceVector = Vec2d(0.0f, 0.0f);
    f32 m_gradient = 0.0f;
    f32 m_lateralStrength = 0.0f;
    f32 m_lateralSpeed = 0.0f;
    f32 m_speedMultiplierX = 1.0f;
    f32 m_speedMultiplierY = 1.0f;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_rotation = 0.0f;
    f32 m_strength = 1.0f;
    f32 m_strengthVariation = 0.0f;
};

class PhysForceModifier
{
public:
    enum class Kind : u8
    {
        Box,
        Circle,
        Polygon,
    };

    explicit PhysForceModifier(Kind kind) : m_kind(kind) {}

    // True when pos lies in the zone; force and speedMultiplier are then
    // written. speed is the object's speed ((0, 0) for gravity).
    bool checkForce(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, const Vec2d& pos,
                    const Vec2d& speed, Vec2d& force, Vec2d& speedMultiplier) const;
    void growAABB(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, AABB& box) const;

    // Fades a push as the speed along it nears maxSpeed; up to
    // 1 + opposingBoost times stronger against an opposite speed. A
    // forceScale of 0 or less counts as 1.
    static void applySpeedLimitation(f32 forceScale, f32 maxSpeed, f32 opposingBoost, const Vec2d& speed,
                                     Vec2d& force);

    Kind m_kind;
    PhysForceModifierParams m_params;
    // Falloff fraction of this instance (the template's when below 1).
    f32 m_gradient = 0.0f;
    // Box.
    f32 m_width = 1.0f;
    f32 m_height = 1.0f;
    // Circle.
    f32 m_radius = 1.0f;
    f32 m_startAngle = 0.0f;
    f32 m_endAngle = 0.0f;
    // Polygon, in the zone's frame.
    PhysShapePolygon m_polygon;
    AABB m_localAABB = AABB(Vec2d(0.0f, 0.0f));
    Vec2d m_direction = Vec2d(1.0f, 0.0f);
    Vec2d m_point = Vec2d(0.0f, 0.0f);
    f32 m_gradientStart = 0.0f;
    f32 m_gradientEnd = 0.0f;

private:
    void zoneAxes(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip, Vec2d& x, Vec2d& y,
                  Vec2d& origin) const;
    bool checkForceBox(const Vec2d& actorPos, f32 actorAngle, const Vec2d& actorScale, bool actorFlip,
                       const Vec2d& pos, const Vec2d& speed, Vec2d& force) const;
    bool checkForceCircle(const Vec2d& actorPos, f32 actorAngle, const Vec2d& pos, Vec2d& force) const;
    bool checkForcePolygon(const Vec2d& actorPos, f32 actorAngle, const Vec2d& pos, const Vec2d& speed,
                           Vec2d& force) const;
};
} // namespace ZOR
