#pragma once

#include "core/container/map.h"
#include "core/container/queue.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "gameplay/GameplayStims.h"

#include <new>

// Delivers stims. A sender asks for a stim of a class (requestStim), fills
// it and sends it (sendStim); once per world update (after the particles)
// each sent stim's shape is swept through the physics world's phantoms and
// the stim is delivered once to every touched collidable's actor, with that
// actor's contacts attached; the sender gets an EventStimNotify per
// delivery. A stim sent while stims are being delivered waits for the next
// update.
//
// Stims are recycled into per-class rings and shapes into three pools of
// ShapePoolSize each (circle, box, polygon), so the steady state allocates
// nothing. A shape kind whose pool is empty until the next update refuses
// further stims (requestStim gives null).

namespace ZOR
{
class PhysShape;

class StimsManager
{
public:
    static constexpr u32 ShapePoolSize = 100;
    // The phantom filter of the sweeps.
    static constexpr u32 StimCollisionFilter = 0x40E;

    StimsManager();
    ~StimsManager();
    StimsManager(const StimsManager&) = delete;
    StimsManager& operator=(const StimsManager&) = delete;

    // A ready stim of class T holding a pooled copy of shape (none for a
    // null shape), or null when shape is of another class or its kind's
    // pool is empty. The caller owns it until sendStim.
    template <typename T>
    T* requestStim(const PhysShape* shape);

    // Resets the stim and gives it a pooled copy of shape; false for a
    // shape of another class or an empty pool.
    bool prepareStim(EventStim* stim, const PhysShape* shape);
    // The manager owns the stim from now on.
    void sendStim(EventStim* stim);
    // Delivers and recycles every stim sent before this call, then returns
    // the shapes to their pools.
    void update(f32 dt);

    u32 getUpdateCount() const { return m_updateCount; }
    u32 getPendingCount() const { return m_pending.size(); }
    // The stims sent since the last update, in sending order.
    const vector<EventStim*>& getPending() const { return m_pending; }
    // Free shapes of the pool of a shape class id (0 for another class).
    u32 getFreeShapeCount(u32 shapeClassId) const;

private:
    using StimQueue = queue<EventStim*>;

    void createPools();
    void destroyPools();
    void restorePools();
    void recycleStim(EventStim* stim);
    void processStim(EventStim* stim);
    vector<PhysShape*>* poolOf(u32 shapeClassId);

    vector<EventStim*> m_processing;
    vector<EventStim*> m_pending;
    map<u32, StimQueue> m_stimPools;
    vector<PhysShape*> m_circlePool;
    vector<PhysShape*> m_polygonPool;
    vector<PhysShape*> m_boxPool;
    vector<PhysShape*> m_shapesInUse;
    // Collidables already stimmed by the stim being delivered.
    vector<ObjectRef> m_stimmed;
    u32 m_updateCount = 0;
};

template <typename T>
T* StimsManager::requestStim(const PhysShape* shape)
{
    auto found = m_stimPools.find(T::GetClassCRCStatic());
    if (found == m_stimPools.end() || found->second.empty())
    {
        T* fresh = new T();
        if (!prepareStim(fresh, shape))
        {
            delete fresh;
            return nullptr;
        }
        fresh->reset();
        return fresh;
    }
    StimQueue& ring = found->second;
    EventStim* reused = ring.front();
    reused->~EventStim();
    T* stim = new (static_cast<void*>(reused)) T();
    if (!prepareStim(stim, shape))
        return nullptr; // it stays at the head of its ring
    ring.pop();
    stim->reset();
    return stim;
}
} // namespace ZOR
