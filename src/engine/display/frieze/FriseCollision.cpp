#include "engine/display/frieze/Frise.h"

#include "engine/display/frieze/FriseData.h"

#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"

#include <cmath>

// Collision building of a frieze and the connections between the collision
// polylines of friezes whose ends touch.

namespace ZOR
{
namespace
{
// The probe that finds the polylines touching an end of another one.
constexpr f32 ConnectionProbeRadius = 0.1f;
constexpr u32 ConnectionProbeFilter = 2;
constexpr f32 ConnectionDistanceSq = 0.010000001f;

// The owned polyline other than self whose edge the contact touched, or null.
PolyLine* touchedPolyline(const SCollidableContact& contact, const PolyLine* self)
{
    if (contact.m_edgeIndex == SCollidableContact::NoEdge)
        return nullptr;
    BaseObject* object = contact.m_ownerRef.getObject();
    if (object == nullptr || !object->IsClassCRC(PolyLine::GetClassCRCStatic()) || object == self)
        return nullptr;
    PolyLine* polyline = static_cast<PolyLine*>(object);
    const bool owned = polyline->getOwnerFrieze() != nullptr || polyline->getOwnerActor().isValid();
    return owned ? polyline : nullptr;
}
} // namespace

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
    PhysWorld* world = PhysWorld::getptr();
    if (m_collisionData == nullptr || world == nullptr)
        return;
    const PhysShapeCircle probe(ConnectionProbeRadius);
    for (u32 i = 0; i < m_collisionData->m_polylines.size(); ++i)
    {
        PolyLine* polyline = m_collisionData->m_polylines[i];
        const u32 count = polyline->getPosCount();
        if (polyline->isLooping() || count < 2)
            continue;
        if (polyline->getConnection().m_previous == nullptr)
        {
            // A polyline whose last edge ends on this first point.
            const Vec2d first = polyline->getPosAt(0);
            PhysContactsContainer contacts;
            world->checkEncroachment(first, first, 0.0f, &probe, ConnectionProbeFilter, getDepth(), contacts);
            for (u32 c = 0; c < contacts.size(); ++c)
            {
                PolyLine* other = touchedPolyline(contacts[c], polyline);
                if (other == nullptr || other->getConnection().m_next != nullptr || other->getPosCount() < 2 ||
                    contacts[c].m_edgeIndex != other->getPosCount() - 2)
                    continue;
                const Vec2d last = other->getPosAt(other->getPosCount() - 1);
                if ((last - first).sqrnorm() > ConnectionDistanceSq)
                    continue;
                polyline->getConnection().setPrevious(other, last);
                break;
            }
        }
        if (polyline->getConnection().m_next == nullptr)
        {
            // A polyline whose first edge starts on this last point.
            const Vec2d last = polyline->getPosAt(count - 1);
            PhysContactsContainer contacts;
            world->checkEncroachment(last, last, 0.0f, &probe, ConnectionProbeFilter, getDepth(), contacts);
            for (u32 c = 0; c < contacts.size(); ++c)
            {
                PolyLine* other = touchedPolyline(contacts[c], polyline);
                if (other == nullptr || other->getConnection().m_previous != nullptr || contacts[c].m_edgeIndex != 0 ||
                    other->getPosCount() == 0)
                    continue;
                if ((other->getPosAt(0) - last).sqrnorm() > ConnectionDistanceSq)
                    continue;
                other->getConnection().setPrevious(polyline, last);
                break;
            }
        }
    }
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
