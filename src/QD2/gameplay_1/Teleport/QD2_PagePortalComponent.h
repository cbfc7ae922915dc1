#pragma once

#include "QD2/gameplay_1/Teleport/QD2_TeleportPortalComponent.h"
#include "core/math/Vec2d.h"

// A teleport portal whose exit lies beside its detection shape, on the
// ground, with a walk-out point further along the portal's direction: the
// page sequence makes the traveller appear at the edge of the shape and walk
// out of it. As an entrance it needs no destination portal; it asks the
// entering actor whether it accepts the teleport.

namespace ZOR
{
class AABB;

class QD2_PagePortalComponent : public QD2_TeleportPortalComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_PagePortalComponent, QD2_TeleportPortalComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 DefaultWalkOutDistance = 2.0f;
    // Down rays without a detection shape; with one, its height is added.
    static constexpr f32 GroundRayLength = 3.0f;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }

    // The destination portal's position, else this portal's own; always
    // true.
    bool getEndPosition(Vec3d& end) const override;
    // The exit beside the shape and the walk-out point, both on the ground
    // at the portal's depth; the door one unit above the portal; its flip.
    void processQueryDoorData(QD2_EventQueryDoorData* query) const override;
    // The entering actor is asked whether it accepts the teleport.
    bool processPortalEnterValidation(Actor* actor) const override;

    // The detection shape's box at its place with the actor's angle; false
    // without a detector or a current shape.
    bool getShapeAABB(AABB& box) const;
    // The actor's position moved half the shape's width along the portal
    // direction (turned to the side of the given direction), put on the
    // ground when asked.
    void getLocalEndPosition(const Vec3d& direction, Vec3d& out, bool onGround) const;
    void getUniversalExitPos(Vec3d& exit, Vec3d& walkOut, bool onGround) const;
    // The point dropped on the ground below it at the actor's depth; left
    // where it is in water or without ground in reach.
    void processPosOnGround(const Vec3d& in, Vec3d& out) const;
    // The nearest upward-facing edge straight below, the portal's own doors
    // left out.
    bool getPosOnGround(Vec2d& out, const Vec2d& from, const f32& rayLength) const;

    f32 getWalkOutDistance() const { return m_walkOutDistance; }
    void setWalkOutDistance(f32 distance) { m_walkOutDistance = distance; }

protected:
    f32 m_walkOutDistance = DefaultWalkOutDistance;
};

class QD2_PagePortalComponent_Template : public QD2_TeleportPortalComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_PagePortalComponent_Template, QD2_TeleportPortalComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_PagePortalComponent)
};
} // namespace ZOR
