#include "engine/physics/PhysWorld.h"

#include "core/math/AABB.h"
#include "engine/physics/PolyLine.h"

#include <algorithm>

namespace ZOR
{
void PhysWorld::update(f32 dt)
{
    ++m_stepCount;
    m_totalTime += static_cast<f64>(dt);
}

bool PhysWorld::insertEnvironmentPolyLine(PolyLine* polyline, u32 collisionFilter, f32 z)
{
    if (polyline == nullptr)
        return false;
    for (EnvironmentEntry& entry : m_environment)
    {
        if (entry.m_polyline == polyline)
        {
            entry.m_collisionFilter = collisionFilter;
            entry.m_depth = DepthRange(z);
            return true;
        }
    }
    EnvironmentEntry entry;
    entry.m_polyline = polyline;
    entry.m_collisionFilter = collisionFilter;
    entry.m_depth = DepthRange(z);
    return m_environment.push_back(entry);
}

void PhysWorld::removeEnvironmentPolyLine(const PolyLine* polyline)
{
    for (u32 i = 0; i < m_environment.size(); ++i)
    {
        if (m_environment[i].m_polyline == polyline)
        {
            m_environment.erase(m_environment.begin() + i);
            return;
        }
    }
}

bool PhysWorld::rayCastEnvironment(const Vec2d& from, const Vec2d& to, u32 filter, f32 z,
                                   RayCastContacts& contacts) const
{
    const DepthRange depth(z);
    const AABB box(Vec2d(std::min(from.x, to.x), std::min(from.y, to.y)),
                   Vec2d(std::max(from.x, to.x), std::max(from.y, to.y)));
    for (const EnvironmentEntry& entry : m_environment)
    {
        if (contacts.full())
            break;
        if (entry.m_depth != depth || (entry.m_collisionFilter & filter) == 0)
            continue;
        const PolyLine& polyline = *entry.m_polyline;
        if (polyline.getPosCount() < 2 || !polyline.getAABB().checkOverlap(box))
            continue;
        if (PhysCollisionSolver::rayCast(from, to, polyline, contacts))
        {
            contacts.back().m_collidableRef = polyline.getRef();
            contacts.back().m_ownerRef = polyline.getRef();
        }
    }
    return !contacts.empty();
}
} // namespace ZOR
