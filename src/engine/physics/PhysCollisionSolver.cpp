#include "engine/physics/PhysCollisionSolver.h"

#include "engine/physics/Collision/CollisionCommon.h"
#include "engine/physics/PhysShapes.h"

namespace ZOR
{
void PhysCollisionSolver::calculateSweepInfo(const Vec2d& prevPos, const Vec2d& pos, f32 angle, const PhysShape* shape,
                                             PhysSweepInfo& out)
{
    out.m_pos = pos;
    out.m_angle = angle;
    out.m_shape = shape;
    if (shape == nullptr || !shape->IsClassCRC(PhysShapeCircle::GetClassCRCStatic()))
    {
        out.m_moving = false;
        return;
    }
    out.m_prevPos = prevPos;
    out.m_movement = pos - prevPos;
    out.m_movementLength = out.m_movement.norm();
    out.m_movementDir = out.m_movementLength > CollisionDetail::SmallValue ? out.m_movement / out.m_movementLength
                                                                            : Vec2d(0.0f, 0.0f);
    out.m_moving = out.m_movement != Vec2d(0.0f, 0.0f);
}

bool PhysCollisionSolver::collide(const PhysSweepInfo& a, const PhysSweepInfo& b, PhysContactsContainer& contacts)
{
    if (a.m_shape == nullptr || b.m_shape == nullptr)
        return false;
    constexpr u32 circle = PhysShapeCircle::GetClassCRCStatic();
    constexpr u32 polygon = PhysShapePolygon::GetClassCRCStatic();
    constexpr u32 polyline = PhysShapePolyline::GetClassCRCStatic();
    constexpr u32 moving = PhysShapeMovingPolyline::GetClassCRCStatic();
    const PhysShape& sa = *a.m_shape;
    const PhysShape& sb = *b.m_shape;
    if (sa.IsClassCRC(circle))
    {
        if (sb.IsClassCRC(circle))
            return collideCircleCircle(a, b, contacts);
        if (sb.IsClassCRC(moving))
            return collideCircleMovingPolyline(a, b, contacts);
        if (sb.IsClassCRC(polyline))
            return collideCirclePolyline(a, b, contacts);
        if (sb.IsClassCRC(polygon))
            return collideCirclePolygon(a, b, contacts);
        return false;
    }
    if (sa.IsClassCRC(polyline))
    {
        if (sb.IsClassCRC(circle))
            return collideCirclePolyline(b, a, contacts);
        if (sb.IsClassCRC(polygon))
            return collidePolylinePolygon(a, b, contacts);
        return false;
    }
    if (sa.IsClassCRC(polygon))
    {
        if (sb.IsClassCRC(polygon))
            return collidePolygonPolygon(a, b, contacts);
        if (sb.IsClassCRC(circle))
            return collideCirclePolygon(b, a, contacts);
        if (sb.IsClassCRC(polyline))
            return collidePolylinePolygon(b, a, contacts);
    }
    return false;
}

bool PhysCollisionSolver::rayCast(const Vec2d& from, const Vec2d& to, const PhysShape* shape, const Vec2d& pos,
                                  f32 angle, RayCastContacts& contacts)
{
    if (shape == nullptr || from == to)
        return false;
    if (shape->IsClassCRC(PhysShapeCircle::GetClassCRCStatic()))
        return rayCast(from, to, *static_cast<const PhysShapeCircle*>(shape), pos, angle, contacts);
    if (shape->IsClassCRC(PhysShapePolyline::GetClassCRCStatic()))
    {
        const PolyLine* polyline = static_cast<const PhysShapePolyline*>(shape)->getPolyline();
        return polyline != nullptr && rayCast(from, to, *polyline, contacts);
    }
    if (shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()))
        return rayCast(from, to, *static_cast<const PhysShapePolygon*>(shape), pos, angle, contacts);
    return false;
}
} // namespace ZOR
