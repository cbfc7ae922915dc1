#include "engine/physics/PhysCollisionSolver.h"

#include "core/math/Geometry2d.h"
#include "engine/physics/PolyLine.h"

namespace ZOR
{
bool PhysCollisionSolver::rayCast(const Vec2d& from, const Vec2d& to, const PolyLine& polyline,
                                  RayCastContacts& contacts)
{
    const u32 count = polyline.getPosCount();
    if (count < 2 || contacts.full())
        return false;
    bool found = false;
    SRayCastContact contact;
    for (u32 j = 0; j + 1 < count; ++j)
    {
        const PolyLineEdge& edge = polyline.getEdgeAt(j);
        // The fraction along from..to where it crosses the edge.
        f32 w = 0.0f;
        Vec2d crossing(0.0f, 0.0f);
        if (!Segment_Segment(from, to, edge.m_pos, edge.m_pos + edge.m_vector, crossing, &w))
            continue;
        if (!found)
        {
            found = true;
            contact.m_enterT = contact.m_exitT = w;
            contact.m_enterEdge = contact.m_exitEdge = j;
        }
        else if (w < contact.m_enterT)
        {
            contact.m_enterT = w;
            contact.m_enterEdge = j;
        }
        else if (w > contact.m_exitT)
        {
            contact.m_exitT = w;
            contact.m_exitEdge = j;
        }
    }
    if (!found)
        return false;
    return contacts.push_back(contact);
}
} // namespace ZOR
