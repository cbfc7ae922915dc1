#include "gameplay/Components/Environment/PointsCollisionComponent.h"

#include "core/container/FixedArray.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/RegionsManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_pointsCollisionFilter = 2;

RegionsManager* pointsRegionsManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_regionsManager : nullptr;
}

PhysBody* allocStaticBody(PolyLine& polyline, u32 filter)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return nullptr;
    PhysBodyInitCommonInfo info;
    info.m_isStatic = true;
    info.m_userScalar = 1.0f;
    info.m_owner = polyline.getRef();
    info.m_collisionFilter = filter;
    return world->allocBody(polyline.getPhysShape(), info);
}
} // namespace

// ---- data

void PolylineData::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("localPoints", m_localPoints, flags);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("regionId", m_regionId);
    serializer->Serialize("loop", m_loop);
    serializer->Serialize("isMoving", m_isMoving);
}

// ---- template

PointsCollisionComponent_Template::~PointsCollisionComponent_Template()
{
    releaseMaterials();
}

void PointsCollisionComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("polylineDatas", m_polylineDatas, flags);
}

void PointsCollisionComponent_Template::onTemplateLoaded(bool hotReload)
{
    ActorComponent_Template::onTemplateLoaded(hotReload);
    m_loadFailed = false;
    for (PolylineData& entry : m_polylineDatas)
        if (!GameMaterialManager::requestGameMaterialInto(entry.m_gameMaterial, entry.m_gameMaterialTemplate,
                                                          "PointsCollisionComponent_Template"))
            m_loadFailed = true;
}

void PointsCollisionComponent_Template::onTemplateDelete(bool hotReload)
{
    releaseMaterials();
    ActorComponent_Template::onTemplateDelete(hotReload);
}

void PointsCollisionComponent_Template::releaseMaterials()
{
    for (PolylineData& entry : m_polylineDatas)
        GameMaterialManager::releaseGameMaterialFrom(entry.m_gameMaterialTemplate);
}

// ---- component

PointsCollisionComponent::~PointsCollisionComponent()
{
    onActorClearComponents();
}

void PointsCollisionComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

Vec2d PointsCollisionComponent::placePoint(const Vec2d& local, const Vec2d& pos, f32 angle, const Vec2d& scale,
                                           bool flipped)
{
    Vec2d p(local.x * scale.x, local.y * scale.y);
    if (flipped)
        p.x = -p.x;
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(pos.x + c * p.x - s * p.y, pos.y + s * p.x + c * p.y);
}

void PointsCollisionComponent::placePoints(PolyLine& polyline, const PolylineData& entry, bool add)
{
    const Vec2d pos = m_actor->get2DPos();
    const f32 angle = m_actor->getAngle();
    const Vec2d scale = m_actor->getScale();
    const bool flipped = m_actor->isFlipped();
    const u32 count = entry.m_localPoints.size();
    bool moved = false;
    for (u32 i = 0; i < count; ++i)
    {
        // A flipped actor takes its points in reverse order.
        const Vec2d& local = entry.m_localPoints[flipped ? count - 1 - i : i];
        const Vec2d world = placePoint(local, pos, angle, scale, flipped);
        if (add)
            polyline.addPoint(world);
        else if (i < polyline.getPosCount() && polyline.getPosAt(i) != world)
        {
            polyline.setPosAt(world, i);
            moved = true;
        }
    }
    if (add || moved)
        polyline.executeRecomputeData();
}

void PointsCollisionComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    const auto* tpl = getTemplateAs<PointsCollisionComponent_Template>();
    if (tpl != nullptr && m_polylines.empty())
    {
        m_polylines.reserve(tpl->m_polylineDatas.size());
        for (const PolylineData& entry : tpl->m_polylineDatas)
            addPolyline(entry);
    }
    m_actor->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventStickOnPolylineChangeEdge::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventHanging::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDisableCollision::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTeleport::GetClassCRCStatic(), this);
    m_actor->setUpdateGroup(0);
}

void PointsCollisionComponent::addPolyline(const PolylineData& entry)
{
    if (entry.m_localPoints.size() < 2)
    {
        m_polylines.push_back(nullptr);
        return;
    }
    PolyLine* polyline = new (MemoryId::mId_Physics) PolyLine();
    polyline->setOwnerActor(m_actor);
    m_polylines.push_back(polyline);
    m_polylineDatas.push_back(entry);
    placePoints(*polyline, entry, true);
    polyline->setLoop(entry.m_loop);
    polyline->executeRecomputeData();
    PhysShapePolyline* shape = entry.m_isMoving ? new (MemoryId::mId_Physics) PhysShapeMovingPolyline()
                                                : new (MemoryId::mId_Physics) PhysShapePolyline();
    shape->setPolyline(polyline);
    polyline->setPhysShape(shape);
    const GameMaterial_Template* material = entry.m_gameMaterialTemplate;
    const u32 filter =
        material != nullptr && material->getBodyValue() != 0 ? material->getBodyValue() : k_pointsCollisionFilter;
    polyline->setPhysBody(allocStaticBody(*polyline, filter));
    polyline->getPointList().setGameMaterial(entry.m_gameMaterial.getStringID());
    if (m_registered)
        registerPolylineData(*polyline, entry);
}

const PolylineData* PointsCollisionComponent::getDataOfSlot(u32 slot) const
{
    u32 entry = 0;
    for (u32 i = 0; i < slot && i < m_polylines.size(); ++i)
        entry += m_polylines[i] != nullptr ? 1 : 0;
    return slot < m_polylines.size() && m_polylines[slot] != nullptr && entry < m_polylineDatas.size()
               ? &m_polylineDatas[entry]
               : nullptr;
}

void PointsCollisionComponent::onFinalizeLoad()
{
    const auto* tpl = getTemplateAs<PointsCollisionComponent_Template>();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    for (const PolylineData& entry : tpl->m_polylineDatas)
    {
        if (entry.m_gameMaterialTemplate != nullptr && entry.m_gameMaterialTemplate->getResourceContainer() != nullptr)
            m_actor->getResourceContainer().addChild(entry.m_gameMaterialTemplate->getResourceContainer());
    }
}

void PointsCollisionComponent::registerPolylineData(PolyLine& polyline, const PolylineData& entry)
{
    const f32 z = m_actor->getDepth();
    if (PhysWorld* world = PhysWorld::getptr())
    {
        if (auto* body = static_cast<PhysBody*>(polyline.getPhysBody()))
            world->insertBody(body, z);
    }
    if (entry.m_regionId.isValid())
    {
        if (RegionsManager* regions = pointsRegionsManager())
            regions->addRegion(polyline.getRef(), entry.m_regionId, DepthRange(z));
    }
}

void PointsCollisionComponent::registerPolylineDatas()
{
    if (m_registered || m_actor == nullptr)
        return;
    u32 entry = 0;
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline != nullptr && entry < m_polylineDatas.size())
            registerPolylineData(*polyline, m_polylineDatas[entry++]);
    }
    m_registered = true;
}

void PointsCollisionComponent::unregisterPolylineDatas()
{
    if (!m_registered)
        return;
    PhysWorld* world = PhysWorld::getptr();
    RegionsManager* regions = pointsRegionsManager();
    u32 entry = 0;
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline == nullptr || entry >= m_polylineDatas.size())
            continue;
        const PolylineData& data = m_polylineDatas[entry++];
        if (world != nullptr && polyline->getPhysBody() != nullptr)
            world->removeBody(static_cast<PhysBody*>(polyline->getPhysBody()));
        if (regions != nullptr && data.m_regionId.isValid())
            regions->removeRegion(polyline->getRef());
    }
    m_registered = false;
}

bool PointsCollisionComponent::isActorActive() const
{
    return m_actor != nullptr && m_actor->hasStatus(Pickable::Status_Active);
}

void PointsCollisionComponent::onBecomeActive()
{
    if (!m_disabled)
        registerPolylineDatas();
}

void PointsCollisionComponent::onBecomeInactive()
{
    if (!m_disabled)
        unregisterPolylineDatas();
}

void PointsCollisionComponent::setDisabled(bool disabled)
{
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    if (disabled)
    {
        if (isActorActive())
            unregisterPolylineDatas();
        detachAndClearUsers();
    }
    else if (isActorActive())
        registerPolylineDatas();
}

void PointsCollisionComponent::setCollisionFilter(u32 filter)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline == nullptr)
            continue;
        if (auto* old = static_cast<PhysBody*>(polyline->getPhysBody()))
        {
            if (m_registered)
                world->removeBody(old);
            world->deallocBody(old);
        }
        PhysBody* body = allocStaticBody(*polyline, filter);
        polyline->setPhysBody(body);
        if (m_registered && body != nullptr)
            world->insertBody(body, m_actor->getDepth());
    }
}

void PointsCollisionComponent::Update(f32)
{
    if (m_disabled || m_actor == nullptr)
        return;
    u32 entry = 0;
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline == nullptr || entry >= m_polylineDatas.size())
            continue;
        const PolylineData& data = m_polylineDatas[entry++];
        PhysShapeMovingPolyline* moving = nullptr;
        if (data.m_isMoving && polyline->getPhysShape() != nullptr &&
            polyline->getPhysShape()->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
            moving = static_cast<PhysShapeMovingPolyline*>(polyline->getPhysShape());
        // The copy keeps the previous points so that contacts sweep.
        if (moving != nullptr && !m_teleported)
            moving->sync();
        placePoints(*polyline, data, false);
        if (PhysCollidable* body = polyline->getPhysBody())
        {
            body->setPos3D(m_actor->getPos());
            body->updateAABB();
        }
        if (moving != nullptr)
        {
            moving->updateMoved();
            // No sweep across a teleport: the copy takes the new points.
            if (m_teleported)
                moving->sync();
        }
        m_actor->growAABB(polyline->getAABB());
    }
    m_teleported = false;
}

PolyLine* PointsCollisionComponent::findPolyline(const ObjectRef& ref) const
{
    if (ref.getValue() == 0)
        return nullptr;
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline != nullptr && polyline->getRef().getValue() == ref.getValue())
            return polyline;
    }
    return nullptr;
}

void PointsCollisionComponent::addUser(const ObjectRef& polylineRef, u32 edgeIndex, const ObjectRef& actor)
{
    const PolyLine* polyline = findPolyline(polylineRef);
    if (polyline == nullptr)
        return;
    PolyUsers user;
    user.m_polyline = polyline->getRef();
    user.m_edgeIndex = edgeIndex;
    user.m_actor = ActorRef(actor);
    m_users.push_back(user);
}

void PointsCollisionComponent::onRemoveUser(const ObjectRef& actor)
{
    for (u32 i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i].m_actor.getValue() == actor.getValue())
        {
            m_users.erase(m_users.begin() + i);
            return;
        }
    }
}

void PointsCollisionComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
    {
        auto* stick = static_cast<EventStickOnPolyline*>(event);
        if (stick->getIsSticked())
            addUser(stick->getPolyline(), stick->getEdgeIndex(), stick->getSender());
        else
            onRemoveUser(stick->getSender());
    }
    else if (event->IsClassCRC(EventStickOnPolylineChangeEdge::GetClassCRCStatic()))
    {
        auto* change = static_cast<EventStickOnPolylineChangeEdge*>(event);
        for (u32 i = 0; i < m_users.size(); ++i)
        {
            if (m_users[i].m_actor.getValue() != change->getSender().getValue())
                continue;
            if (const PolyLine* polyline = findPolyline(change->getPolyline()))
            {
                m_users[i].m_polyline = polyline->getRef();
                m_users[i].m_edgeIndex = change->getEdgeIndex();
            }
            else
                m_users.erase(m_users.begin() + i);
            break;
        }
    }
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
    {
        auto* hang = static_cast<EventHanging*>(event);
        if (hang->getIsHanging())
            addUser(hang->getPolyline(), hang->getEdgeIndex(), hang->getSender());
        else
            onRemoveUser(hang->getSender());
    }
    else if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        setDisabled(static_cast<EventDisableCollision*>(event)->getDisable());
    else if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
    {
        // Only a teleport that notifies the components stops the sweep.
        if (static_cast<EventTeleport*>(event)->getReset())
            m_teleported = true;
    }
}

void PointsCollisionComponent::detachAndClearUsers()
{
    FixedArray<ActorRef, MaxDetach> refs;
    for (const PolyUsers& user : m_users)
        refs.push_back(user.m_actor);
    m_users.clear();
    for (const ActorRef& ref : refs)
    {
        if (Actor* actor = AIUtils::getActor(ref))
        {
            EventDetach detach;
            actor->onEvent(&detach);
        }
    }
}

void PointsCollisionComponent::onStartDestroy(bool)
{
    detachAndClearUsers();
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline != nullptr)
            polyline->onStartDestroy();
    }
}

void PointsCollisionComponent::onActorClearComponents()
{
    PhysWorld* world = PhysWorld::getptr();
    for (PolyLine* polyline : m_polylines)
    {
        if (polyline == nullptr)
            continue;
        PhysCollidable* body = polyline->getPhysBody();
        if (world != nullptr && body != nullptr)
            world->deallocBody(static_cast<PhysBody*>(body));
        polyline->setPhysBody(nullptr);
        delete polyline->getPhysShape();
        polyline->setPhysShape(nullptr);
        delete polyline;
    }
    m_polylines.clear();
    m_registered = false;
}
} // namespace ZOR
