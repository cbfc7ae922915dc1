#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// What the diggable regions share: the grid points being dug, the regions
// present, the actors digging, and pending values and positions. The game
// interface makes it at start-up (memory category 18); constructing it makes
// it the singleton before any list exists, and its destructor releases the
// lists and forgets the singleton when it is this object.

namespace ZOR
{
class QD2_DigRegionComponent;

class QD2_DigRegionManager : public TemplateSingleton<QD2_DigRegionManager>
{
public:
    struct GridPoint
    {
        i32 x = 0;
        i32 y = 0;
    };

    QD2_DigRegionManager();
    virtual ~QD2_DigRegionManager();
    QD2_DigRegionManager(const QD2_DigRegionManager&) = delete;
    QD2_DigRegionManager& operator=(const QD2_DigRegionManager&) = delete;

    vector<GridPoint, MemoryId::mId_Vector>& getGridPoints() { return m_gridPoints; }
    vector<QD2_DigRegionComponent*, MemoryId::mId_Vector>& getRegions() { return m_regions; }
    vector<ActorRef, MemoryId::mId_Vector>& getActors() { return m_actors; }
    vector<u32, MemoryId::mId_Vector>& getValues() { return m_values; }
    vector<Vec2d, MemoryId::mId_Vector>& getPositions() { return m_positions; }

private:
    vector<GridPoint, MemoryId::mId_Vector> m_gridPoints;
    vector<QD2_DigRegionComponent*, MemoryId::mId_Vector> m_regions;
    vector<ActorRef, MemoryId::mId_Vector> m_actors;
    vector<u32, MemoryId::mId_Vector> m_values;
    vector<Vec2d, MemoryId::mId_Vector> m_positions;
};
} // namespace ZOR
