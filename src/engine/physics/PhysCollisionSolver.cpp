#include "engine/physics/PhysCollisionSolver.h"

#include "engine/physics/PolyLine.h"

namespace ZOR
{
namespace
{
// The fraction along a..b where it crosses c..d, both ends included; false
// for parallel segments or no crossing.
bool segmentCrossing(const Vec2d& a, const Vec2d& b, const Vec2d& c, const Vec2d& d, f32& t)
{
    const Vec2d r = b - a;
    const Vec2d s = d - c;
    const f32 denominator = r.cross(s);
    if (denominator == 0.0f)
        return false;
    const Vec2d ac = c - a;
    const f32 along = ac.cross(s) / denominator;
    const f32 onEdge = ac.cross(r) / denominator;
    if (along < 0.0f || along > 1.0f || onEdge < 0.0f || onEdge > 1.0f)
        return false;
    t = along;
    return true;
}
} // namespace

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
        f32 w = 0.0f;
        if (!segmentCrossing(from, to, edge.m_pos, edge.m_pos + edge.m_vector, w))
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
