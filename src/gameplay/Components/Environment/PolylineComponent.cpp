#include "gameplay/Components/Environment/PolylineComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/events/AnimationEvents.h"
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
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/RegionsManager.h"

namespace ZOR
{
namespace
{
constexpr u32 k_defaultCollisionFilter = 2;

bool holds(const vector<StringID>& ids, const StringID& id)
{
    for (const StringID& listed : ids)
    {
        if (listed == id)
            return true;
    }
    return false;
}

RegionsManager* regionsManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_regionsManager : nullptr;
}

u32 collisionFilterOf(const GameMaterial_Template* material)
{
    return material != nullptr && material->getBodyValue() != 0 ? material->getBodyValue() : k_defaultCollisionFilter;
}

// Sends an EventDetach (no sender, no polyline, any edge) to every live actor.
template <typename Refs>
void sendDetach(const Refs& refs)
{
    for (const ActorRef& ref : refs)
    {
        if (Actor* actor = AIUtils::getActor(ref))
        {
            EventDetach detach;
            actor->onEvent(&detach);
        }
    }
}
} // namespace

// ---- parameters

void PolylineParameters::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("spareFloat0", m_spareFloat0);
    serializer->Serialize("weightMultiplier", m_weightMultiplier);
    serializer->Serialize("landingMultiplier", m_landingMultiplier);
    serializer->Serialize("spareFloat1", m_spareFloat1);
    serializer->Serialize("spareFloat2", m_spareFloat2);
    serializer->Serialize("spareFloat3", m_spareFloat3);
    serializer->Serialize("gameMaterial", m_gameMaterial);
    serializer->Serialize("hasCollision", m_hasCollision);
    serializer->Serialize("hasPhantom", m_hasPhantom);
    serializer->Serialize("isMoving", m_isMoving);
    serializer->Serialize("regionId", m_regionId);
    serializer->Serialize("ignoreHits", m_ignoreHits);
    serializer->Serialize("polylineIds", m_polylineIds, flags);
    serializer->Serialize("pointIds", m_pointIds, flags);
}

// ---- template

const PolylineParameters PolylineComponent_Template::s_defaultPolylineParams{};

PolylineComponent_Template::~PolylineComponent_Template()
{
    releaseMaterials();
}

void PolylineComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("polylineParameters", m_polylineParameters, flags);
    serializer->Serialize("updateFirst", m_updateFirst);
}

void PolylineComponent_Template::onTemplateLoaded(bool hotReload)
{
    ActorComponent_Template::onTemplateLoaded(hotReload);
    m_loadFailed = false;
    for (PolylineParameters& entry : m_polylineParameters)
        if (!GameMaterialManager::requestGameMaterialInto(entry.m_gameMaterial, entry.m_gameMaterialTemplate,
                                                          "PolylineComponent_Template"))
            m_loadFailed = true;
}

void PolylineComponent_Template::onTemplateDelete(bool hotReload)
{
    releaseMaterials();
    ActorComponent_Template::onTemplateDelete(hotReload);
}

void PolylineComponent_Template::releaseMaterials()
{
    for (PolylineParameters& entry : m_polylineParameters)
        GameMaterialManager::releaseGameMaterialFrom(entry.m_gameMaterialTemplate);
}

// ---- component: loading and lifetime

const PolylineComponent_Template* PolylineComponent::getPolylineTemplate() const
{
    return getTemplateAs<PolylineComponent_Template>();
}

PolylineComponent::~PolylineComponent()
{
    for (ProceduralPolyline* polyline : m_procPolylines)
        freePolyline(polyline);
    m_procPolylines.clear();
}

void PolylineComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void PolylineComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    const u32 events[] = {
        EventStickOnPolyline::GetClassCRCStatic(),  EventStickOnPolylineChangeEdge::GetClassCRCStatic(),
        EventHanging::GetClassCRCStatic(),          EventHangUpdate::GetClassCRCStatic(),
        EventAnimUpdated::GetClassCRCStatic(),      HitStim::GetClassCRCStatic(),
        EventForceTransfer::GetClassCRCStatic(),    EventQueryBlocksHits::GetClassCRCStatic(),
        EventDisableCollision::GetClassCRCStatic(), EventTeleport::GetClassCRCStatic(),
    };
    for (u32 classId : events)
        m_actor->registerEvent(classId, this);
    const PolylineComponent_Template* tpl = getPolylineTemplate();
    if (tpl != nullptr && tpl->m_updateFirst)
        m_actor->setUpdateGroup(0);
    // The platforms move their bones on EventAnimUpdated: a simple-animation
    // renderer must then compute the bones and polylines itself.
    if (GetObjectClassCRC() != PolylineComponent::GetClassCRCStatic())
    {
        m_renderSimpleAnim = m_actor->GetComponent<RenderSimpleAnimComponent>();
        if (m_renderSimpleAnim != nullptr)
            m_renderSimpleAnim->setRecomputeBones(true);
    }
    if (tpl != nullptr)
        m_polylineParameters = tpl->m_polylineParameters;
}

void PolylineComponent::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    for (const PolylineParameters& entry : m_polylineParameters)
    {
        if (entry.m_gameMaterialTemplate != nullptr && entry.m_gameMaterialTemplate->getResourceContainer() != nullptr)
            m_actor->getResourceContainer().addChild(entry.m_gameMaterialTemplate->getResourceContainer());
    }
}

void PolylineComponent::onResourceReady()
{
    if (!m_modelRead)
        readModel();
}

void PolylineComponent::readModel()
{
    if (m_animComponent != nullptr && m_animComponent->isLoaded() && m_animComponent->isSkeletonReady())
        m_modelRead = true;
}

void PolylineComponent::onStartDestroy(bool)
{
    FixedArray<ActorRef, MaxDetach> refs;
    for (const PolyUsers& user : m_users)
        refs.push_back(user.m_actor);
    for (const HangingActor& hanging : m_hangingActors)
        refs.push_back(hanging.m_actor);
    sendDetach(refs);
    for (ProceduralPolyline* polyline : m_procPolylines)
    {
        if (polyline->m_polyline != nullptr)
            polyline->m_polyline->onStartDestroy();
    }
    m_users.clear();
    m_hangingActors.clear();
    m_modelRead = false;
}

void PolylineComponent::onActorClearComponents()
{
    for (ProceduralPolyline* polyline : m_procPolylines)
        freePolyline(polyline);
    m_procPolylines.clear();
}

void PolylineComponent::onBecomeActive()
{
    m_inWorld = true;
}

void PolylineComponent::onBecomeInactive()
{
    unregisterPolylineDatas();
}

void PolylineComponent::unregisterPolylineDatas()
{
    if (m_inWorld)
    {
        PhysWorld* world = PhysWorld::getptr();
        RegionsManager* regions = regionsManager();
        for (ProceduralPolyline* polyline : m_procPolylines)
        {
            if (!polyline->m_inWorld)
                continue;
            if (world != nullptr && polyline->m_phantom != nullptr)
                world->removePhantom(polyline->m_phantom);
            PhysBody* body =
                polyline->m_polyline != nullptr ? static_cast<PhysBody*>(polyline->m_polyline->getPhysBody()) : nullptr;
            if (world != nullptr && body != nullptr)
                world->removeBody(body);
            if (regions != nullptr && polyline->m_regionId.isValid() && polyline->m_polyline != nullptr)
                regions->removeRegion(polyline->m_polyline->getRef());
            polyline->m_inWorld = false;
        }
    }
    m_inWorld = false;
}

void PolylineComponent::onFlipChanged()
{
    struct Detach
    {
        ActorRef actor;
        ObjectRef polyline;
        u32 edgeIndex;
    };
    FixedArray<Detach, MaxDetach> prepared;
    auto prepare = [&](const ActorRef& actor, const StringID& animRef, u32 edgeIndex)
    {
        if (AIUtils::getActor(actor) == nullptr)
            return;
        const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(animRef);
        if (polyline == nullptr || polyline->m_polyline == nullptr)
            return;
        prepared.push_back(Detach{actor, polyline->m_polyline->getRef(), edgeIndex});
    };
    for (const PolyUsers& user : m_users)
        prepare(user.m_actor, user.m_animRef, user.m_edgeIndex);
    for (const HangingActor& hanging : m_hangingActors)
        prepare(hanging.m_actor, hanging.m_animRef, hanging.m_edgeIndex);
    for (const Detach& entry : prepared)
    {
        if (Actor* actor = AIUtils::getActor(entry.actor))
        {
            EventDetach detach;
            detach.setPolyline(entry.polyline);
            detach.setEdgeIndex(entry.edgeIndex);
            actor->onEvent(&detach);
        }
    }
}

// ---- queries

PolyLine* PolylineComponent::getPolylineFromAnimRef(const StringID& animRef) const
{
    const ProceduralPolyline* polyline = getProcPolylineFromAnimRef(animRef);
    return polyline != nullptr ? polyline->m_polyline : nullptr;
}

bool PolylineComponent::containsPolyline(const ObjectRef& ref) const
{
    return getProcPolylineFromObjRef(ref) != nullptr;
}

u32 PolylineComponent::getUserCount(const StringID& animRef) const
{
    u32 count = 0;
    for (const PolyUsers& user : m_users)
        count += user.m_animRef == animRef ? 1 : 0;
    for (const HangingActor& hanging : m_hangingActors)
        count += hanging.m_animRef == animRef ? 1 : 0;
    return count;
}

void PolylineComponent::getUserList(UserList& out) const
{
    for (const PolyUsers& user : m_users)
    {
        if (out.size() >= MaxUserList)
            return;
        out.push_back(ActorRef(user.m_actor.getValue()));
    }
    for (const HangingActor& hanging : m_hangingActors)
    {
        if (out.size() >= MaxUserList)
            return;
        out.push_back(ActorRef(hanging.m_actor.getValue()));
    }
}

PolylineComponent::ProceduralPolyline* PolylineComponent::getProcPolylineFromAnimRef(const StringID& animRef) const
{
    for (ProceduralPolyline* polyline : m_procPolylines)
    {
        if (polyline->m_animRef == animRef)
            return polyline;
    }
    return nullptr;
}

PolylineComponent::ProceduralPolyline* PolylineComponent::getProcPolylineFromObjRef(const ObjectRef& ref) const
{
    if (ref.getValue() == 0)
        return nullptr;
    for (ProceduralPolyline* polyline : m_procPolylines)
    {
        if (polyline->m_polyline != nullptr && polyline->m_polyline->getRef().getValue() == ref.getValue())
            return polyline;
    }
    return nullptr;
}

u32 PolylineComponent::getPolylineParametersIndex(const StringID& polylineId, const StringID& pointId) const
{
    u32 catchAll = InvalidIndex;
    for (u32 i = 0; i < m_polylineParameters.size(); ++i)
    {
        const PolylineParameters& entry = m_polylineParameters[i];
        if (entry.m_polylineIds.empty() && entry.m_pointIds.empty())
        {
            catchAll = i;
            continue;
        }
        if (holds(entry.m_pointIds, pointId) || holds(entry.m_polylineIds, polylineId))
            return i;
    }
    return catchAll;
}

const PolylineParameters* PolylineComponent::getPolylineParameters(u32 index) const
{
    if (index == InvalidIndex)
        return m_polylineParameters.empty() ? &PolylineComponent_Template::s_defaultPolylineParams : nullptr;
    return index < m_polylineParameters.size() ? &m_polylineParameters[index] : nullptr;
}

const PolylineParameters* PolylineComponent::getPolylineParametersFromPolyPoint(const ProceduralPolyline& polyline,
                                                                                u32 pointIndex) const
{
    const u32 index = pointIndex < polyline.m_points.size() ? polyline.m_points[pointIndex].m_parametersIndex
                                                            : polyline.m_parametersIndex;
    return getPolylineParameters(index);
}

bool PolylineComponent::getEdgePoint(const PolyLine& polyline, u32 edgeIndex, f32 ratio, Vec2d& out)
{
    if (edgeIndex >= polyline.getEdgeCount())
        return false;
    const PolyLineEdge& edge = polyline.getEdgeAt(edgeIndex);
    out = edge.m_pos + (polyline.getPosAt(edgeIndex + 1) - edge.m_pos) * ratio;
    return true;
}

// ---- making, following and deleting polylines

PolylineComponent::ProceduralPolyline* PolylineComponent::createPolylineFromAnim(const AnimPolyline& animPolyline)
{
    if (m_actor == nullptr || m_animComponent == nullptr)
        return nullptr;
    const StringID name = animPolyline.m_name;
    const u32 index = getPolylineParametersIndex(name, StringID());
    const PolylineParameters* params = getPolylineParameters(index);
    if (params == nullptr)
        return nullptr;
    if (!params->m_hasCollision && !params->m_hasPhantom && !params->m_regionId.isValid())
        return nullptr;
    u32 count = 0;
    const Vec2d* buffer = m_animComponent->getCurrentPolylinePointBuffer(name, &count, nullptr);
    if (buffer == nullptr)
        return nullptr;

    ProceduralPolyline* result = new (MemoryId::mId_Physics) ProceduralPolyline();
    result->m_animRef = name;
    PolyLine* polyline = new (MemoryId::mId_Physics) PolyLine();
    result->m_polyline = polyline;
    polyline->setOwnerActor(m_actor);
    polyline->setLoop(animPolyline.m_isLoop);
    for (u32 i = 0; i < count; ++i)
        polyline->addPoint(buffer[i]);
    polyline->executeRecomputeData();

    const u32 pointCount = animPolyline.getPointCount();
    result->m_points.resize(pointCount);
    for (u32 i = 0; i < pointCount; ++i)
        result->m_points[i] = PolylinePoint{StringID(), StringID(), InvalidIndex, index};
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    const KeyArray<i32>& named = animPolyline.m_pointIndex;
    for (u32 k = 0; k < named.size(); ++k)
    {
        const StringID pointName(static_cast<u32>(named.getKeyAt(k)));
        const i32* at = named.get(named.getKeyAt(k));
        // A name whose index is not a point of the polyline is ignored.
        if (at == nullptr || *at < 0 || static_cast<u32>(*at) >= pointCount)
            continue;
        PolylinePoint& point = result->m_points[static_cast<u32>(*at)];
        point.m_nameId = pointName;
        point.m_boneId = animPolyline.m_points[static_cast<u32>(*at)].m_boneId;
        const i32* bone = skeleton != nullptr ? skeleton->m_pointBoneIndex.get(point.m_boneId.getId()) : nullptr;
        point.m_boneIndex = bone != nullptr && *bone >= 0 ? static_cast<u32>(*bone) : InvalidIndex;
        point.m_parametersIndex = getPolylineParametersIndex(name, pointName);
    }
    result->m_parametersIndex = index;
    result->m_regionId = params->m_regionId;

    PhysShapePolyline* shape = params->m_isMoving ? new (MemoryId::mId_Physics) PhysShapeMovingPolyline()
                                                  : new (MemoryId::mId_Physics) PhysShapePolyline();
    shape->setPolyline(polyline);
    polyline->setPhysShape(shape);
    PhysWorld* world = PhysWorld::getptr();
    if (params->m_hasCollision && world != nullptr)
    {
        PhysBodyInitCommonInfo info;
        info.m_isStatic = true;
        info.m_userScalar = 1.0f;
        info.m_owner = polyline->getRef();
        info.m_collisionFilter = collisionFilterOf(params->m_gameMaterialTemplate);
        polyline->setPhysBody(world->allocBody(shape, info));
    }
    if (params->m_hasPhantom)
        createPolylinePhantom(*result);
    for (u32 i = 0; i < polyline->getPosCount(); ++i)
    {
        const PolylineParameters* own = getPolylineParametersFromPolyPoint(*result, i);
        polyline->getPointList().setGameMaterialAt(own != nullptr ? own->m_gameMaterial.getStringID() : StringID(), i);
    }
    if (!polyline->isLooping())
    {
        if (polyline->getConnection().m_previous == nullptr)
            createPolylineConnections(polyline, true);
        if (polyline->getConnection().m_next == nullptr)
            createPolylineConnections(polyline, false);
    }
    return result;
}

void PolylineComponent::createPolylinePhantom(ProceduralPolyline& polyline)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || polyline.m_polyline == nullptr || polyline.m_phantom != nullptr)
        return;
    PhysPhantomInitCommonInfo info;
    info.m_owner = polyline.m_polyline->getRef();
    info.m_shape = polyline.m_polyline->getPhysShape();
    info.m_collisionFilter = k_defaultCollisionFilter;
    polyline.m_phantom = world->allocPhantom(info);
    if (polyline.m_phantom != nullptr)
        polyline.m_phantom->updateAABB();
}

void PolylineComponent::createPolylineConnections(PolyLine* polyline, bool atStart)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || polyline == nullptr || polyline->getPosCount() == 0 || m_actor == nullptr)
        return;
    const Vec2d p = atStart ? polyline->getPosAt(0) : polyline->getPosAt(polyline->getPosCount() - 1);
    const PhysShapeCircle probe(0.1f);
    PhysContactsContainer contacts;
    world->checkEncroachment(p, p, 0.0f, &probe, k_defaultCollisionFilter, m_actor->getDepth(), contacts);
    for (const SCollidableContact& contact : contacts)
    {
        PolyLine* other = AIUtils::getPolyLine(contact.m_ownerRef);
        if (other == nullptr || other == polyline)
            continue;
        const u32 count = other->getPosCount();
        if (count < 2)
            continue;
        if (atStart)
        {
            const Vec2d& last = other->getPosAt(count - 1);
            if (contact.m_edgeIndex == count - 2 && other->getConnection().m_next == nullptr &&
                (last - p).sqrnorm() < 0.01f)
            {
                polyline->getConnection().setPrevious(other, last);
                return;
            }
        }
        else
        {
            if (contact.m_edgeIndex == 0 && other->getConnection().m_previous == nullptr &&
                (other->getPosAt(0) - p).sqrnorm() < 0.01f)
            {
                other->getConnection().setPrevious(polyline, p);
                return;
            }
        }
    }
}

void PolylineComponent::updateAnimPolyline(f32, ProceduralPolyline& polyline, const AnimPolyline& animPolyline,
                                           bool reverse)
{
    PolyLine* line = polyline.m_polyline;
    if (line == nullptr)
        return;
    const PolylineParameters* params = getPolylineParameters(polyline.m_parametersIndex);
    PhysShapeMovingPolyline* moving = nullptr;
    if (params != nullptr && params->m_isMoving && line->getPhysShape() != nullptr &&
        line->getPhysShape()->IsClassCRC(PhysShapeMovingPolyline::GetClassCRCStatic()))
        moving = static_cast<PhysShapeMovingPolyline*>(line->getPhysShape());
    // The copy keeps the points of the previous refresh, so that contacts
    // sweep from there to the new points; a teleport syncs it afterwards.
    if (moving != nullptr && !m_teleported)
        moving->sync();
    polyline.m_updated = true;

    u32 count = 0;
    const Vec2d* buffer = m_animComponent->getCurrentPolylinePointBuffer(polyline.m_animRef, &count, nullptr);
    if (buffer != nullptr)
    {
        u32 n = animPolyline.getPointCount();
        n = n < count ? n : count;
        n = n < line->getPosCount() ? n : line->getPosCount();
        bool changed = false;
        for (u32 i = 0; i < n; ++i)
        {
            const Vec2d& target = reverse ? buffer[n - 1 - i] : buffer[i];
            if (line->getPosAt(i) != target)
            {
                line->setPosAt(target, i);
                changed = true;
            }
        }
        if (changed)
            line->executeRecomputeData();
    }
    const Vec3d pos = m_actor->getPos();
    if (PhysCollidable* body = line->getPhysBody())
    {
        body->setPos3D(pos);
        body->updateAABB();
    }
    if (polyline.m_phantom != nullptr)
    {
        polyline.m_phantom->setPos3D(pos);
        polyline.m_phantom->updateAABB();
    }
    if (moving != nullptr)
    {
        moving->updateMoved();
        if (m_teleported)
            moving->sync();
    }
}

void PolylineComponent::insertInWorld(ProceduralPolyline& polyline)
{
    PhysWorld* world = PhysWorld::getptr();
    const f32 z = m_actor->getDepth();
    if (world != nullptr)
    {
        if (PhysCollidable* body = polyline.m_polyline->getPhysBody())
            world->insertBody(static_cast<PhysBody*>(body), z);
        if (polyline.m_phantom != nullptr)
            world->insertPhantom(polyline.m_phantom, z);
    }
    if (polyline.m_regionId.isValid())
    {
        if (RegionsManager* regions = regionsManager())
            regions->addRegion(polyline.m_polyline->getRef(), polyline.m_regionId, DepthRange(z));
    }
    polyline.m_inWorld = true;
}

void PolylineComponent::updatePolylines(f32 dt)
{
    if (m_animComponent == nullptr || m_actor == nullptr)
        return;
    AnimMeshScene* scene = m_animComponent->getMeshScene();
    if (scene == nullptr)
        return;
    for (ProceduralPolyline* polyline : m_procPolylines)
        polyline->m_updated = false;
    const AnimSkeleton* skeleton = m_animComponent->getSubAnimSet().getSkeleton();
    const AnimInfo& info = scene->m_info;
    const AnimFrameData& frame = info.m_frames[info.m_current];
    const bool subAnimFlipped = (m_animComponent->getFlags() & AnimLightComponent::Flag_SubAnimMirror) != 0;
    const bool reverse = m_actor->isFlipped() != subAnimFlipped;
    for (u32 i = 0; skeleton != nullptr && i < frame.m_polylineIds.size(); ++i)
    {
        const StringID id = frame.m_polylineIds[i];
        AnimPolyline* animPolyline = nullptr;
        if (!skeleton->getPolyline(id, animPolyline) || animPolyline == nullptr)
            continue;
        ProceduralPolyline* polyline = getProcPolylineFromAnimRef(id);
        if (polyline == nullptr)
        {
            polyline = createPolylineFromAnim(*animPolyline);
            if (polyline == nullptr)
                continue;
            m_procPolylines.push_back(polyline);
        }
        updateAnimPolyline(dt, *polyline, *animPolyline, reverse);
        if (m_inWorld && !polyline->m_inWorld)
            insertInWorld(*polyline);
    }
    for (u32 i = 0; i < m_procPolylines.size();)
    {
        ProceduralPolyline* polyline = m_procPolylines[i];
        if (polyline->m_updated)
        {
            ++i;
            continue;
        }
        m_procPolylines.removeAt(i);
        deletePolyline(polyline);
    }
    m_teleported = false;
}

void PolylineComponent::deletePolyline(ProceduralPolyline* polyline)
{
    if (polyline == nullptr)
        return;
    FixedArray<ActorRef, MaxDetach> refs;
    for (const PolyUsers& user : m_users)
    {
        if (user.m_animRef == polyline->m_animRef)
            refs.push_back(user.m_actor);
    }
    for (const HangingActor& hanging : m_hangingActors)
    {
        if (hanging.m_animRef == polyline->m_animRef)
            refs.push_back(hanging.m_actor);
    }
    sendDetach(refs);
    if (m_inWorld && polyline->m_inWorld && polyline->m_polyline != nullptr)
    {
        if (polyline->m_regionId.isValid())
        {
            if (RegionsManager* regions = regionsManager())
                regions->removeRegion(polyline->m_polyline->getRef());
        }
        if (PhysWorld* world = PhysWorld::getptr())
        {
            if (PhysCollidable* body = polyline->m_polyline->getPhysBody())
                world->removeBody(static_cast<PhysBody*>(body));
            if (polyline->m_phantom != nullptr)
                world->removePhantom(polyline->m_phantom);
        }
        polyline->m_inWorld = false;
    }
    freePolyline(polyline);
}

void PolylineComponent::freePolyline(ProceduralPolyline* polyline)
{
    if (polyline == nullptr)
        return;
    PhysWorld* world = PhysWorld::getptr();
    if (PolyLine* line = polyline->m_polyline)
    {
        PhysCollidable* body = line->getPhysBody();
        if (world != nullptr && body != nullptr)
            world->deallocBody(static_cast<PhysBody*>(body));
        line->setPhysBody(nullptr);
        delete line->getPhysShape();
        line->setPhysShape(nullptr);
        delete line;
    }
    if (world != nullptr && polyline->m_phantom != nullptr)
        world->deallocPhantom(polyline->m_phantom);
    delete polyline;
}

void PolylineComponent::setDisabled(bool disabled)
{
    if (disabled && !m_disabled)
    {
        for (ProceduralPolyline* polyline : m_procPolylines)
            deletePolyline(polyline);
        m_procPolylines.clear();
        m_users.clear();
        m_hangingActors.clear();
    }
    m_disabled = disabled;
}

void PolylineComponent::Update(f32 dt)
{
    if (m_disabled || m_renderSimpleAnim != nullptr)
        return;
    if (m_animComponent != nullptr && m_animComponent->isSynchronous())
    {
        const AnimLightComponent_Template* animTemplate = m_animComponent->getTemplate();
        if (animTemplate != nullptr && animTemplate->m_sendAnimUpdated)
            return;
    }
    updatePolylines(dt);
}

// ---- events

void PolylineComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        processNewUser(static_cast<EventStickOnPolyline*>(event));
    else if (event->IsClassCRC(EventStickOnPolylineChangeEdge::GetClassCRCStatic()))
        processUserEdgeChange(static_cast<EventStickOnPolylineChangeEdge*>(event));
    else if (event->IsClassCRC(EventHanging::GetClassCRCStatic()))
        processNewHanging(static_cast<EventHanging*>(event));
    else if (event->IsClassCRC(EventHangUpdate::GetClassCRCStatic()))
        processHangingUpdate(static_cast<EventHangUpdate*>(event));
    else if (event->IsClassCRC(HitStim::GetClassCRCStatic()))
        processHitStim(static_cast<HitStim*>(event));
    else if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
    {
        if (m_modelRead && !m_disabled)
            processAnimUpdated(static_cast<EventAnimUpdated*>(event));
    }
    else if (event->IsClassCRC(EventForceTransfer::GetClassCRCStatic()))
        processPhysBodyForceEvent(static_cast<EventForceTransfer*>(event));
    else if (event->IsClassCRC(EventQueryBlocksHits::GetClassCRCStatic()))
        processQueryBlockHits(static_cast<EventQueryBlocksHits*>(event));
    else if (event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        processDisableCollision(static_cast<EventDisableCollision*>(event));
    else if (event->IsClassCRC(EventTeleport::GetClassCRCStatic()))
        m_teleported = true;
}

void PolylineComponent::processAnimUpdated(EventAnimUpdated* event)
{
    if (!m_disabled)
        updatePolylines(event->getDt());
}

void PolylineComponent::processNewUser(EventStickOnPolyline* event)
{
    if (!event->getIsSticked())
    {
        onRemoveUser(event);
        return;
    }
    if (ProceduralPolyline* polyline = getProcPolylineFromObjRef(event->getPolyline()))
        onNewUser(event, polyline);
}

void PolylineComponent::onNewUser(EventStickOnPolyline* event, ProceduralPolyline* polyline)
{
    PolyUsers user;
    user.m_animRef = polyline->m_animRef;
    user.m_edgeIndex = event->getEdgeIndex();
    user.m_actor = ActorRef(event->getSender());
    user.m_weight = event->getWeight();
    m_users.push_back(user);
}

void PolylineComponent::onRemoveUser(EventStickOnPolyline* event)
{
    const u32 sender = event->getSender().getValue();
    for (u32 i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i].m_actor.getValue() == sender)
        {
            m_users.erase(m_users.begin() + i);
            return;
        }
    }
}

void PolylineComponent::processUserEdgeChange(EventStickOnPolylineChangeEdge* event)
{
    const u32 sender = event->getSender().getValue();
    for (u32 i = 0; i < m_users.size(); ++i)
    {
        if (m_users[i].m_actor.getValue() != sender)
            continue;
        if (const ProceduralPolyline* polyline = getProcPolylineFromObjRef(event->getPolyline()))
        {
            m_users[i].m_animRef = polyline->m_animRef;
            m_users[i].m_edgeIndex = event->getEdgeIndex();
        }
        else
            m_users.erase(m_users.begin() + i);
        return;
    }
}

void PolylineComponent::processNewHanging(EventHanging* event)
{
    if (!event->getIsHanging())
    {
        onRemoveHangActor(event);
        return;
    }
    if (ProceduralPolyline* polyline = getProcPolylineFromObjRef(event->getPolyline()))
        onNewHangActor(event, polyline);
}

void PolylineComponent::onNewHangActor(EventHanging* event, ProceduralPolyline* polyline)
{
    HangingActor hanging;
    hanging.m_actor = ActorRef(event->getSender());
    hanging.m_animRef = polyline->m_animRef;
    hanging.m_edgeIndex = event->getEdgeIndex();
    hanging.m_edgeRatio = event->getEdgeRatio();
    hanging.m_speed = event->getSpeed();
    // An edge the polyline does not have gives the record no position and
    // no weight: there is no point to read it from, and a weight without a
    // position would pull the platform from a point nobody hangs at.
    if (polyline->m_polyline != nullptr &&
        getEdgePoint(*polyline->m_polyline, hanging.m_edgeIndex, hanging.m_edgeRatio, hanging.m_position))
        hanging.m_weight = event->getWeight();
    else
        ZOR_LOG_WARNING("PolylineComponent: hanging on edge %u, which the polyline does not have", hanging.m_edgeIndex);
    m_hangingActors.push_back(hanging);
}

void PolylineComponent::onRemoveHangActor(EventHanging* event)
{
    const u32 sender = event->getSender().getValue();
    for (u32 i = 0; i < m_hangingActors.size(); ++i)
    {
        if (m_hangingActors[i].m_actor.getValue() == sender)
        {
            m_hangingActors.erase(m_hangingActors.begin() + i);
            return;
        }
    }
}

void PolylineComponent::processHangingUpdate(EventHangUpdate* event)
{
    const u32 sender = event->getSender().getValue();
    HangingActor* record = nullptr;
    for (HangingActor& hanging : m_hangingActors)
    {
        if (hanging.m_actor.getValue() == sender)
        {
            record = &hanging;
            break;
        }
    }
    const ProceduralPolyline* polyline = getProcPolylineFromObjRef(event->getPolyline());
    if (record == nullptr || polyline == nullptr || polyline->m_polyline == nullptr)
        return;
    Vec2d position;
    if (!getEdgePoint(*polyline->m_polyline, event->getEdgeIndex(), event->getEdgeRatio(), position))
    {
        ZOR_LOG_WARNING("PolylineComponent: hang update on edge %u, which the polyline does not have",
                        event->getEdgeIndex());
        return;
    }
    // A record that had no position yet (its edge was not the polyline's)
    // takes one without a speed.
    const bool hadPosition = record->m_edgeIndex < polyline->m_polyline->getEdgeCount();
    record->m_edgeIndex = event->getEdgeIndex();
    record->m_edgeRatio = event->getEdgeRatio();
    record->m_weight = event->getWeight();
    record->m_animRef = polyline->m_animRef;
    const f32 step = Singletons::m_this != nullptr ? Singletons::m_this->m_logicDT : 0.0f;
    if (!hadPosition)
        record->m_speed = Vec2d(0.0f, 0.0f);
    else if (step > 0.0f)
        record->m_speed = (position - record->m_position) / step;
    record->m_position = position;
}

void PolylineComponent::processQueryBlockHits(EventQueryBlocksHits* event)
{
    const PhysContactsContainer* contacts = event->getContacts();
    if (contacts == nullptr || contacts->size() == 0)
        return;
    for (const SCollidableContact& contact : *contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        for (const ProceduralPolyline* polyline : m_procPolylines)
        {
            if (polyline->m_polyline == nullptr)
                continue;
            const u32 id = polyline->m_polyline->getRef().getValue();
            if (id != contact.m_ownerRef.getValue() && id != contact.m_collidableRef.getValue())
                continue;
            const PolylineParameters* params = getPolylineParameters(polyline->m_parametersIndex);
            if (params == nullptr)
                continue;
            if (params->m_ignoreHits)
                event->setBlocksHits(false);
            else
                event->setBlocksHits(
                    params->m_gameMaterialTemplate != nullptr ? params->m_gameMaterialTemplate->isSolid() : true);
            return;
        }
    }
}

void PolylineComponent::processDisableCollision(EventDisableCollision* event)
{
    setDisabled(event->getDisable());
}
} // namespace ZOR
