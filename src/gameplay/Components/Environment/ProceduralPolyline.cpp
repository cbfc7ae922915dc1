#include "gameplay/Components/Environment/ProceduralPolyline.h"

#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
constexpr u32 k_collisionFilter = 2;
} // namespace

ProceduralPolyline::~ProceduralPolyline()
{
    // Without a physics world its pools, and with them the body and the
    // phantom, are already gone: nothing of them may be read then.
    if (PhysWorld* world = PhysWorld::getptr(); world != nullptr)
    {
        if (m_phantom != nullptr)
            world->deallocPhantom(m_phantom);
        if (auto* body = static_cast<PhysBody*>(m_polyline.getPhysBody()); body != nullptr)
            world->deallocBody(body);
    }
    m_phantom = nullptr;
    m_users.clear();
    m_polyline.setPhysBody(nullptr);
    m_polyline.setPhysShape(nullptr);
}

void ProceduralPolyline::init(Actor* owner, IEventListener* listener, bool withPhantom)
{
    if (owner == nullptr)
        return;
    if (listener != nullptr)
    {
        owner->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), listener);
        owner->registerEvent(EventHanging::GetClassCRCStatic(), listener);
    }
    m_polyline.setOwnerActor(owner);
    m_shape.setPolyline(&m_polyline);
    m_polyline.setPhysShape(&m_shape);
    PhysWorld* world = PhysWorld::getptr();
    if (world != nullptr && m_polyline.getPhysBody() == nullptr)
    {
        PhysBodyInitCommonInfo info;
        info.m_isStatic = true;
        info.m_userScalar = 1.0f;
        info.m_owner = m_polyline.getRef();
        info.m_collisionFilter = k_collisionFilter;
        m_polyline.setPhysBody(world->allocBody(&m_shape, info));
    }
    m_polyline.getPointList().setGameMaterial(m_gameMaterial);
    if (withPhantom && world != nullptr && m_phantom == nullptr)
    {
        PhysPhantomInitCommonInfo info;
        info.m_owner = m_polyline.getRef();
        info.m_shape = &m_shape;
        info.m_collisionFilter = k_collisionFilter;
        m_phantom = world->allocPhantom(info);
        if (m_phantom != nullptr)
            m_phantom->updateAABB();
        m_phantomInWorld = false;
    }
}

void ProceduralPolyline::setGameMaterial(const StringID& id)
{
    m_gameMaterial = id;
    m_polyline.getPointList().setGameMaterial(id);
}

void ProceduralPolyline::setPoints(const SafeArray<Vec2d, 8>& points)
{
    m_polyline.clear();
    for (u32 i = 0; i < points.size(); ++i)
        m_polyline.addPoint(points[i], static_cast<i32>(i));
    m_polyline.setRecomputePending();
    m_polyline.getPointList().setGameMaterial(m_gameMaterial);
}

void ProceduralPolyline::activate()
{
    if (m_active)
        return;
    m_active = true;
    PhysWorld* world = PhysWorld::getptr();
    const Actor* owner = m_polyline.getOwnerActor().getActor();
    if (world == nullptr)
        return;
    const f32 z = owner != nullptr ? owner->getDepth() : m_polyline.getDepth();
    if (auto* body = static_cast<PhysBody*>(m_polyline.getPhysBody()))
        world->insertBody(body, z);
    if (m_phantom != nullptr && !m_phantomInWorld)
    {
        world->insertPhantom(m_phantom, z);
        m_phantomInWorld = true;
    }
}

void ProceduralPolyline::deactivate()
{
    if (!m_active)
        return;
    m_active = false;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        if (auto* body = static_cast<PhysBody*>(m_polyline.getPhysBody()))
            world->removeBody(body);
        if (m_phantom != nullptr && m_phantomInWorld)
            world->removePhantom(m_phantom);
    }
    m_phantomInWorld = false;
    // The users report their leaving through the usual events.
    for (const ObjectRef& user : m_users)
    {
        if (Actor* actor = AIUtils::getActor(user))
        {
            EventDetach detach;
            detach.setPolyline(m_polyline.getRef());
            actor->onEvent(&detach);
        }
    }
}

void ProceduralPolyline::update()
{
    if (!m_active)
        return;
    if (const Actor* owner = m_polyline.getOwnerActor().getActor())
        m_polyline.setDepth(owner->getDepth());
    if (m_polyline.isRecomputePending())
        m_polyline.executeRecomputeData();
    // The phantom itself does not move: only the dirty mark makes it take
    // the box of points fed since the last update.
    if (m_phantom != nullptr && m_phantomInWorld)
    {
        m_phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
        m_phantom->updateAABB();
    }
}

void ProceduralPolyline::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        processStickToPolyline(static_cast<EventStickOnPolyline*>(event));
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
        processHangOnPolyline(static_cast<EventHanging*>(event));
}

void ProceduralPolyline::processStickToPolyline(EventStickOnPolyline* event)
{
    updateUsers(event->getPolyline(), event->getSender(), event->getIsSticked());
}

void ProceduralPolyline::processHangOnPolyline(EventHanging* event)
{
    updateUsers(event->getPolyline(), event->getSender(), event->getIsHanging());
}

void ProceduralPolyline::updateUsers(const ObjectRef& polyline, const ObjectRef& sender, bool on)
{
    if (polyline.getValue() == 0 || polyline.getValue() != m_polyline.getRef().getValue())
        return;
    for (u32 i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i].getValue() != sender.getValue())
            continue;
        if (!on)
        {
            m_users[i] = m_users.back();
            m_users.pop_back();
        }
        return;
    }
    if (on)
        m_users.push_back(sender);
}
} // namespace ZOR
