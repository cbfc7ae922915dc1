#include "gameplay/StimsManager.h"

#include "core/log/Log.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
StimsManager::StimsManager()
{
    m_stimmed.reserve(CollidableContactMax);
    createPools();
}

StimsManager::~StimsManager()
{
    for (auto& entry : m_stimPools)
    {
        StimQueue& ring = entry.second;
        EventStim* stim = nullptr;
        while (ring.pop(stim))
            delete stim;
    }
    // Stims sent but never delivered belong to the manager too.
    for (EventStim* stim : m_pending)
        delete stim;
    destroyPools();
}

void StimsManager::createPools()
{
    m_circlePool.reserve(ShapePoolSize);
    m_boxPool.reserve(ShapePoolSize);
    m_polygonPool.reserve(ShapePoolSize);
    m_shapesInUse.reserve(3 * ShapePoolSize);
    for (u32 i = 0; i < ShapePoolSize; ++i)
    {
        m_circlePool.push_back(new PhysShapeCircle());
        m_boxPool.push_back(new PhysShapeBox());
        m_polygonPool.push_back(new PhysShapePolygon());
    }
}

void StimsManager::destroyPools()
{
    restorePools();
    for (vector<PhysShape*>* pool : {&m_circlePool, &m_boxPool, &m_polygonPool})
    {
        for (PhysShape* shape : *pool)
            delete shape;
        pool->clear();
    }
}

vector<PhysShape*>* StimsManager::poolOf(u32 shapeClassId)
{
    switch (shapeClassId)
    {
    case PhysShapeCircle::GetClassCRCStatic():
        return &m_circlePool;
    case PhysShapeBox::GetClassCRCStatic():
        return &m_boxPool;
    case PhysShapePolygon::GetClassCRCStatic():
        return &m_polygonPool;
    default:
        return nullptr;
    }
}

u32 StimsManager::getFreeShapeCount(u32 shapeClassId) const
{
    vector<PhysShape*>* pool = const_cast<StimsManager*>(this)->poolOf(shapeClassId);
    return pool ? pool->size() : 0;
}

bool StimsManager::prepareStim(EventStim* stim, const PhysShape* shape)
{
    stim->reset();
    if (shape == nullptr)
        return true;
    vector<PhysShape*>* pool = poolOf(shape->GetObjectClassCRC());
    if (pool == nullptr || pool->empty())
        return false;
    PhysShape* copy = pool->back();
    pool->pop_back();
    PhysShape::CopyShape(shape, copy);
    stim->setShape(copy);
    m_shapesInUse.push_back(copy);
    return true;
}

void StimsManager::sendStim(EventStim* stim)
{
    if (stim != nullptr)
        m_pending.push_back(stim);
}

void StimsManager::update(f32 dt)
{
    (void)dt;
    ++m_updateCount;
    // Stims sent by receivers from here on wait in pending for the next
    // update.
    m_processing.clear();
    for (EventStim* stim : m_pending)
        m_processing.push_back(stim);
    m_pending.clear();
    for (EventStim* stim : m_processing)
    {
        m_stimmed.clear();
        processStim(stim);
        recycleStim(stim);
    }
    m_processing.clear();
    restorePools();
}

void StimsManager::recycleStim(EventStim* stim)
{
    stim->setShape(nullptr);
    m_stimPools[stim->GetObjectClassCRC()].push(stim);
}

void StimsManager::restorePools()
{
    for (PhysShape* shape : m_shapesInUse)
    {
        vector<PhysShape*>* pool = poolOf(shape->GetObjectClassCRC());
        if (pool != nullptr)
            pool->push_back(shape);
    }
    m_shapesInUse.clear();
}

namespace
{
// Whether a contact may be stimmed: anything but an active polyline's edge
// whose material forbids stims.
bool stimmable(const SCollidableContact& contact)
{
    BaseObject* owner = contact.m_ownerRef.getObject();
    if (owner == nullptr || !owner->IsClassCRC(PolyLine::GetClassCRCStatic()))
        return true;
    const PolyLine* polyline = static_cast<const PolyLine*>(owner);
    if (contact.m_edgeIndex >= polyline->getPosCount() || !polyline->isCollisionActive())
        return true;
    const PolyLineEdge& edge = polyline->getEdgeAt(contact.m_edgeIndex);
    if (edge.getGameMaterial() == nullptr)
        edge.updateMaterialCache();
    const GameMaterial_Template* material = edge.getGameMaterial();
    return material == nullptr || !material->getNoStim();
}

// The actor a contact's owner stands for: the actor itself, or a
// polyline's owning actor.
Actor* receiverOf(BaseObject* owner)
{
    if (owner->IsClassCRC(ActorRef::ActorClassCRC))
        return static_cast<Actor*>(owner);
    if (owner->IsClassCRC(PolyLine::GetClassCRCStatic()))
        return static_cast<PolyLine*>(owner)->getOwnerActor().getActor();
    return nullptr;
}
} // namespace

void StimsManager::processStim(EventStim* stim)
{
    BaseObject* sender = stim->getSender().getObject();
    if (sender == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    PhysContactsContainer contacts;
    world->collidePhantoms(stim->getPrevPos(), stim->getPos(), stim->getAngle(), stim->getShape(), stim->getDepth(),
                           StimCollisionFilter, contacts);
    // Keep the stimmable contacts, in order.
    u32 kept = 0;
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        if (stimmable(contacts[i]))
            contacts[kept++] = contacts[i];
    }
    contacts.resize(kept);
    Actor* senderActor = sender->IsClassCRC(ActorRef::ActorClassCRC) ? static_cast<Actor*>(sender) : nullptr;
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        const SCollidableContact& contact = contacts[i];
        if (contact.m_ownerRef == stim->getSender())
            continue;
        BaseObject* owner = contact.m_ownerRef.getObject();
        if (owner == nullptr)
            continue;
        Actor* receiver = receiverOf(owner);
        if (receiver == nullptr)
            continue;
        bool already = false;
        for (const ObjectRef& done : m_stimmed)
            already = already || done == contact.m_collidableRef;
        if (already)
            continue;
        m_stimmed.push_back(contact.m_collidableRef);

        EventStim::Contacts& attached = stim->getContacts();
        attached.clear();
        attached.push_back(contact);
        stim->setReceiverCollidable(contact.m_collidableRef);
        for (u32 later = i + 1; later < contacts.size(); ++later)
        {
            if (contacts[later].m_ownerRef.getObject() == receiver)
                attached.push_back(contacts[later]);
        }
        receiver->onEvent(stim);

        if (senderActor != nullptr)
        {
            EventStimNotify notify;
            notify.setSender(receiver->getRef());
            notify.setContactCollidable(contact.m_collidableRef);
            notify.setContactOwner(contact.m_ownerRef);
            notify.setContactPoint(contact.m_contactPoint);
            notify.setContactVecA(contact.m_pos);
            notify.setContactVecB(contact.m_normal);
            notify.setContactEdgeIndex(contact.m_edgeIndex);
            notify.setContactValue(contact.m_t);
            senderActor->onEvent(&notify);
        }
        if (stim->getStopPropagation())
            return;
    }
}
} // namespace ZOR
