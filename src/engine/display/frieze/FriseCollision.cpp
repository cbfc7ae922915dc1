#include "engine/display/frieze/Frise.h"

#include "engine/display/frieze/FriseData.h"

#include <cmath>

// Collision building of a frieze and the connections between the collision
// polylines of friezes whose ends touch.

namespace ZOR
{
void Frise::clearCollisionData()
{
    if (m_collisionData == nullptr)
        return;
    unregisterPhysic();
    delete m_collisionData;
    m_collisionData = nullptr;
}

void Frise::updateConnections()
{
    // Joining touching polylines of the physics world is left to the
    // connection probe of the physics world; cooked friezes are linked by
    // checkConnectionsDataCooked.
}

void Frise::fillCheckConnectionList(const vector<Frise*, MemoryId::mId_Vector>& friezes,
                                    vector<PolyLine*, MemoryId::mId_Vector>& out)
{
    for (u32 f = 0; f < friezes.size(); ++f)
    {
        const Frise* frieze = friezes[f];
        if (frieze == nullptr || frieze->m_collisionData == nullptr)
            continue;
        const vector<PolyLine*, MemoryId::mId_Vector>& polylines = frieze->m_collisionData->m_polylines;
        for (u32 i = 0; i < polylines.size(); ++i)
        {
            PolyLine* polyline = polylines[i];
            if (polyline == nullptr || polyline->isLooping())
                continue;
            if (polyline->getConnection().m_previous == nullptr || polyline->getConnection().m_next == nullptr)
                out.push_back(polyline);
        }
    }
}

void Frise::checkConnectionsDataCooked(const vector<Frise*, MemoryId::mId_Vector>& friezes)
{
    vector<PolyLine*, MemoryId::mId_Vector> list;
    fillCheckConnectionList(friezes, list);
    for (u32 i = 0; i < list.size(); ++i)
    {
        PolyLine* polyline = list[i];
        // The cooked u32 is read into a signed field: 0xFFFFFFFF is -1 and
        // values from 2^31 up are negative. Only indices of this list count.
        const i32 index = polyline->getConnection().m_previousIndex;
        if (index < 0 || u32(index) >= list.size())
            continue;
        PolyLine* previous = list[u32(index)];
        if (previous == polyline || polyline->getPosCount() == 0 || previous->getPosCount() == 0)
            continue;
        const Vec2d first = polyline->getPosAt(0);
        const Vec2d last = previous->getPosAt(previous->getPosCount() - 1);
        if (std::fabs(first.x - last.x) <= 0.1f && std::fabs(first.y - last.y) <= 0.1f)
            polyline->getConnection().setPrevious_DontConnectPoints(previous);
    }
}
} // namespace ZOR
