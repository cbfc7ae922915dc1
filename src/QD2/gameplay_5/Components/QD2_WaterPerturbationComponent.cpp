#include "QD2/gameplay_5/Components/QD2_WaterPerturbationComponent.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/Scene.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/LinkManager.h"

#include <cmath>

namespace ZOR
{
namespace waterperturbation
{
// The least pool the effect actor is kept in.
constexpr u32 k_fxPoolMax = 5;

void setupNoise(PerlinNoise& noise, f32 frequency, f32 persistence, u32 octaves)
{
    noise.m_frequency = frequency;
    noise.PreComputeTranslation();
    noise.m_persistence = persistence;
    noise.m_octaves = i32(octaves);
}
} // namespace waterperturbation

using namespace waterperturbation;

void QD2_WaterPerturbationComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("fxActorPath", m_fxActorPath);
    serializer->Serialize("amplitudeX", m_amplitudeX);
    serializer->Serialize("noiseXFrequency", m_noiseXFrequency);
    serializer->Serialize("noiseXPersistence", m_noiseXPersistence);
    serializer->Serialize("noiseXOctaves", m_noiseXOctaves);
    serializer->Serialize("amplitudeY", m_amplitudeY);
    serializer->Serialize("noiseYFrequency", m_noiseYFrequency);
    serializer->Serialize("noiseYPersistence", m_noiseYPersistence);
    serializer->Serialize("noiseYOctaves", m_noiseYOctaves);
    serializer->Serialize("timeSpeed", m_timeSpeed);
    serializer->Serialize("influenceWidth", m_influenceWidth);
    serializer->Serialize("speedFactor", m_speedFactor);
    serializer->Serialize("stringFactor", m_stringFactor);
    serializer->Serialize("queryInfluencePosition", m_queryInfluencePosition);
}

void QD2_WaterPerturbationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

QD2_WaterPerturbationComponent::QD2_WaterPerturbationComponent()
{
    for (PerlinNoise* noise : {&m_noiseX, &m_noiseY})
    {
        noise->m_frequency = 1.0f;
        noise->m_persistence = 0.4f;
        noise->m_octaves = 4;
        noise->m_amplitude = 1.0f;
        noise->m_inputScale = 1.0f;
        noise->m_seed = 0;
        noise->PreComputeTranslation();
    }
}

QD2_WaterPerturbationComponent::~QD2_WaterPerturbationComponent()
{
    // Still in water: the fluid forgets this actor without a splash.
    if (m_waterPolyline.isValid())
        sendSwiming(m_waterPolyline, false, true);
    destroyFx();
}

const QD2_WaterPerturbationComponent_Template* QD2_WaterPerturbationComponent::tpl() const
{
    static const QD2_WaterPerturbationComponent_Template s_defaults;
    const auto* own = getTemplateAs<QD2_WaterPerturbationComponent_Template>();
    return own != nullptr ? own : &s_defaults;
}

void QD2_WaterPerturbationComponent::onActorLoaded(Pickable::HotReloadType)
{
    const QD2_WaterPerturbationComponent_Template* t = tpl();
    setupNoise(m_noiseX, t->m_noiseXFrequency, t->m_noiseXPersistence, t->m_noiseXOctaves);
    setupNoise(m_noiseY, t->m_noiseYFrequency, t->m_noiseYPersistence, t->m_noiseYOctaves);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void QD2_WaterPerturbationComponent::onFinalizeLoad()
{
    const QD2_WaterPerturbationComponent_Template* t = tpl();
    ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
    if (t->m_fxActorPath.isEmpty() || m_actor == nullptr || pools == nullptr)
        return;
    pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_fxActorPath, 1, k_fxPoolMax);
}

void QD2_WaterPerturbationComponent::onStartDestroy(bool)
{
    destroyFx();
    const QD2_WaterPerturbationComponent_Template* t = tpl();
    ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
    if (!t->m_fxActorPath.isEmpty() && m_actor != nullptr && pools != nullptr)
        pools->unregisterForRequest(m_actor->getRef(), t->m_fxActorPath);
}

void QD2_WaterPerturbationComponent::onBecomeActive()
{
    // New seeds; the translations follow at the next load.
    Seeder& seeder = Seeder::getSharedSeeder();
    m_noiseX.m_seed = seeder.getU32();
    m_noiseY.m_seed = seeder.getU32();
}

void QD2_WaterPerturbationComponent::setPaused(bool paused)
{
    if (m_actor != nullptr && m_actor->isRunning() == paused)
        m_actor->setIsRunning(!paused);
}

void QD2_WaterPerturbationComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (auto* trigger = IRTTIObject::SafeDynamicCast<EventTrigger>(event, EventTrigger::GetClassCRCStatic()))
    {
        if (trigger->getActivated())
        {
            setPaused(false);
            m_linkChecked = true;
        }
        else
            setPaused(true);
    }
}

void QD2_WaterPerturbationComponent::sendSwiming(const ObjectRef& polyline, bool entering, bool noSplash)
{
    Actor* frieze = AIUtils::getActorFromContact(polyline);
    if (frieze == nullptr || m_actor == nullptr)
        return;
    const QD2_WaterPerturbationComponent_Template* t = tpl();
    EventSwiming swim;
    swim.setSender(m_actor->getRef());
    swim.setSwimmer(m_actor->getRef());
    swim.setEntering(entering);
    swim.setFluidParamA(0.0f);
    swim.setFluidParamB(t->m_influenceWidth);
    swim.setFluidParamC(t->m_speedFactor);
    swim.setFluidParamD(t->m_stringFactor);
    swim.setFluidFlagA(t->m_queryInfluencePosition);
    swim.setFluidFlagB(noSplash);
    frieze->onEvent(&swim);
}

void QD2_WaterPerturbationComponent::updateWaterData()
{
    if (m_actor == nullptr)
        return;
    const ObjectRef previous = m_waterPolyline;
    m_waterPolyline = ObjectRef();
    const Vec3d probe(m_probe.x, m_probe.y, m_actor->getDepth());
    AIUtils::PolylineRegions regions;
    AIUtils::getPolylineRegions(DepthRange(m_actor->getDepth()), m_probe, regions);
    u32 surfaceEdge = NoEdge;
    f32 surfaceT = 0.0f;
    bool atSurface = false;
    u32 closestEdge = NoEdge;
    f32 closestT = 0.0f;
    bool inside = false;
    for (const AIUtils::PolylineRegionData& region : regions)
    {
        if (region.m_regionId.getId() == AIUtils::SwimRegionId && region.m_polyline != nullptr)
        {
            m_waterPolyline = region.m_polyline->getRef();
            AIUtils::getSwimingPolylineData(region.m_polyline, probe, Vec2d(0.0f, -1.0f), 1.0f, surfaceEdge, surfaceT,
                                            atSurface, closestEdge, closestT, inside);
            m_edgeIndex = surfaceEdge;
            m_edgeRatio = surfaceT;
            break;
        }
    }
    if (!m_waterPolyline.isValid())
    {
        // Still inside the water it was in, even outside its region.
        if (const PolyLine* water = AIUtils::getPolyLine(previous))
        {
            AIUtils::getSwimingPolylineData(water, probe, Vec2d(0.0f, -1.0f), 1.0f, surfaceEdge, surfaceT, atSurface,
                                            closestEdge, closestT, inside);
            if (inside)
            {
                m_waterPolyline = previous;
                m_edgeIndex = surfaceEdge;
                m_edgeRatio = surfaceT;
            }
        }
    }
    if (!(m_waterPolyline == previous))
    {
        if (previous.isValid())
            sendSwiming(previous, false, false);
        if (m_waterPolyline.isValid())
            sendSwiming(m_waterPolyline, true, false);
    }
}

void QD2_WaterPerturbationComponent::updatePos(f32 dt)
{
    if (!m_waterPolyline.isValid() || m_actor == nullptr)
        return;
    const QD2_WaterPerturbationComponent_Template* t = tpl();
    if (!t->m_queryInfluencePosition)
    {
        f32 nx = t->m_amplitudeX * m_noiseX.Get(m_time);
        f32 ny = t->m_amplitudeY * m_noiseY.Get(m_time);
        if (std::fabs(nx) >= t->m_amplitudeX || std::fabs(ny) >= t->m_amplitudeY)
        {
            nx *= 1.0f - dt;
            ny *= 1.0f - dt;
        }
        const Vec3d base = m_actor->getBoundWorldInitialPos(false);
        m_actor->setPos(Vec3d(base.x + nx, base.y + ny, m_actor->getPos().z));
    }
    m_time += t->m_timeSpeed * dt;
}

void QD2_WaterPerturbationComponent::destroyFx()
{
    if (Actor* fx = m_fxActor.getActor())
        fx->requestDestruction();
    m_fxActor = ActorRef();
    m_fxBound = false;
}

void QD2_WaterPerturbationComponent::updateFx()
{
    if (m_actor == nullptr)
        return;
    if (!m_waterPolyline.isValid())
    {
        if (m_fxActor.isValid())
            destroyFx();
        return;
    }
    if (!m_fxActor.isValid())
    {
        ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
        const Path& path = tpl()->m_fxActorPath;
        Actor* fx = pools != nullptr && !path.isEmpty() ? pools->requestSpawn(path) : nullptr;
        if (fx == nullptr)
            return;
        m_fxActor = ActorRef(fx->getRef());
    }
    Actor* fx = m_fxActor.getActor();
    if (fx == nullptr)
    {
        // The effect actor vanished: forget it.
        m_fxActor = ActorRef();
        m_fxBound = false;
        return;
    }
    if (!m_fxBound)
    {
        if (fx->hasStatus(Pickable::Status_Loading))
            return;
        if (m_actor->getScene() != nullptr && fx->getScene() == nullptr)
            m_actor->getScene()->registerPickable(fx);
        AIUtils::bindChild(m_actor, fx);
        m_fxBound = true;
    }
    // The edge is checked against the water line before it is read.
    const PolyLine* water = AIUtils::getPolyLine(m_waterPolyline);
    if (water == nullptr || m_edgeIndex == NoEdge || m_edgeIndex >= water->getEdgeCount())
        return;
    const PolyLineEdge& edge = water->getEdgeAt(m_edgeIndex);
    const Vec2d at = edge.m_pos + edge.m_vector * m_edgeRatio;
    fx->setPos(Vec3d(at.x, at.y, m_actor->getPos().z));
}

void QD2_WaterPerturbationComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (!m_linkChecked)
    {
        m_linkChecked = true;
        const LinkManager::ObjectRefList* parents =
            LinkManager::s_instance != nullptr ? LinkManager::s_instance->getParents(m_actor->getRef()) : nullptr;
        if (parents != nullptr && !parents->empty())
        {
            setPaused(true);
            return;
        }
    }
    m_probe = m_actor->get2DPos();
    if (tpl()->m_queryInfluencePosition)
    {
        // The answer starts at the actor's position: a query nobody answers
        // leaves it there.
        EventQueryWaterInfluence query;
        query.setSender(m_actor->getRef());
        query.setInfluencePos(m_probe);
        m_actor->onEvent(&query);
        m_probe = query.getInfluencePos();
    }
    updateWaterData();
    updatePos(dt);
    updateFx();
}
} // namespace ZOR
