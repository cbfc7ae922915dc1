#include "engine/display/frieze/Frise.h"

#include "engine/display/frieze/FriseData.h"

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

void Frise::updateConnections() {}

void Frise::checkConnectionsDataCooked(const vector<Frise*, MemoryId::mId_Vector>& friezes)
{
    (void)friezes;
}
} // namespace ZOR
