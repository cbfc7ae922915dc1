#include "gameplay/Components/Misc/PhantomComponent.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"

namespace ZOR
{
// ---- template

ActorComponent* PhantomComponent_Template::createComponent() const
{
    return new (MemoryId::mId_Component) PhantomComponent();
}

u32 PhantomComponent_Template::getComponentClassCRC() const
{
    return PhantomComponent::GetClassCRCStatic();
}

void PhantomComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeComponent_Template");
    ShapeComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeComponent_Template");
    serializer->SerializeEnum("collisionFilter", m_collisionFilter);
}

// ---- component

PhantomComponent::~PhantomComponent()
{
    // A component deleted outright takes its shapes with it: phantoms left in
    // the world would point at them.
    if (!m_phantoms.empty())
        clear();
}

void PhantomComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeComponent");
    ShapeComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeComponent");
    serializer->Serialize("depthOffsets", m_depthOffsets, flags);
}

void PhantomComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ShapeComponent::onActorLoaded(hotReload);
    // A reload made the shapes again: phantoms kept from before take the new
    // current shape (and leave the world when there is none).
    if (!m_phantoms.empty())
    {
        if (m_currentShape == nullptr)
            unregisterPhantoms();
        for (PhysPhantom* phantom : m_phantoms)
        {
            phantom->setShape(m_currentShape);
            phantom->updateAABB();
        }
    }
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventQueryPhysShape::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
}

void PhantomComponent::setDepthOffsets(const DepthOffsets& offsets)
{
    clear();
    m_depthOffsets = offsets;
    if (m_depthOffsets.empty())
        m_depthOffsets.push_back(0.0f);
    createPhantoms();
}

void PhantomComponent::createPhantoms()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    PhysPhantomInitCommonInfo info;
    info.m_pos = m_actor->get2DPos();
    info.m_angle = m_actor->getAngle();
    info.m_owner = m_actor->getRef();
    info.m_shape = m_currentShape;
    const PhantomComponent_Template* tpl = getPhantomTemplate();
    info.m_collisionFilter = tpl != nullptr ? tpl->m_collisionFilter : 1u;
    if (m_depthOffsets.empty())
        m_depthOffsets.push_back(0.0f);
    for (u32 i = 0; i < m_depthOffsets.size(); ++i)
        m_phantoms.push_back(world->allocPhantom(info));
    if (!m_collisionDisabled && m_actor->hasStatus(Pickable::Status_Active) && m_actor->isRunning())
        registerPhantoms();
}

void PhantomComponent::registerPhantoms()
{
    PhysWorld* world = PhysWorld::getptr();
    if (m_registered || m_phantoms.empty() || m_currentShape == nullptr || world == nullptr)
        return;
    // All at the actor's depth: the next update moves each to its own.
    const f32 z = m_actor->getDepth();
    for (PhysPhantom* phantom : m_phantoms)
        world->insertPhantom(phantom, z);
    m_registered = true;
}

void PhantomComponent::unregisterPhantoms()
{
    PhysWorld* world = PhysWorld::getptr();
    if (!m_registered || m_phantoms.empty() || world == nullptr)
        return;
    for (PhysPhantom* phantom : m_phantoms)
        world->removePhantom(phantom);
    m_registered = false;
}

void PhantomComponent::clear()
{
    unregisterPhantoms();
    if (PhysWorld* world = PhysWorld::getptr())
    {
        for (PhysPhantom* phantom : m_phantoms)
            world->deallocPhantom(phantom);
    }
    m_phantoms.clear();
    m_registered = false;
}

void PhantomComponent::Update(f32 dt)
{
    ShapeComponent::Update(dt);
    if (m_currentShape == nullptr || m_collisionDisabled)
    {
        unregisterPhantoms();
        return;
    }
    if (m_phantoms.size() != m_depthOffsets.size())
        clear();
    if (m_phantoms.empty())
        createPhantoms();
    registerPhantoms();

    f32 z = m_actor->getDepth();
    Vec3d bonePos;
    if (m_bone3DIndex != -1 && m_meshComponent != nullptr && m_meshComponent->getBoneGlobalPos(m_bone3DIndex, bonePos))
        z = bonePos.z;
    const Vec2d pos = getShapePos();
    const f32 angle = m_actor->getAngle();
    for (u32 i = 0; i < m_phantoms.size(); ++i)
    {
        PhysPhantom* phantom = m_phantoms[i];
        phantom->setShape(m_currentShape);
        phantom->setPos3D(Vec3d(pos, z + m_depthOffsets[i]));
        phantom->m_angle = angle;
        phantom->updateAABB();
    }
}

void PhantomComponent::onStartDestroy(bool)
{
    clear();
}

void PhantomComponent::onBecomeActive()
{
    if (!m_collisionDisabled)
        registerPhantoms();
}

void PhantomComponent::onBecomeInactive()
{
    unregisterPhantoms();
}

void PhantomComponent::onActorClearComponents()
{
    // The phantoms point to the shapes destroyed below.
    if (!m_phantoms.empty())
        clear();
    ShapeComponent::onActorClearComponents();
}

void PhantomComponent::onEvent(Event* event)
{
    ShapeComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventQueryPhysShape::GetClassCRCStatic()))
    {
        if (m_phantoms.empty())
            return;
        const PhysPhantom* first = m_phantoms[0];
        EventQueryPhysShape* query = static_cast<EventQueryPhysShape*>(event);
        query->setShape(first->m_shape);
        query->setPosition(first->m_pos);
        query->setAngle(first->m_angle);
    }
    else if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        m_collisionDisabled = static_cast<const EventDisableCollision*>(event)->getDisable();
}
} // namespace ZOR
