#include "QD2/gameplay_2/AI/Misc/QD2_AIComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
// Collision filter of the edges whose materials touch the phantom.
constexpr u32 k_reusedAITouchingFilter = 0x40Eu;

const QD2_GameMaterial_Template* reusedAIEdgeMaterial(const PolyLineEdge* edge)
{
    if (edge == nullptr)
        return nullptr;
    if (edge->getGameMaterial() == nullptr)
        edge->updateMaterialCache();
    const GameMaterial_Template* material = edge->getGameMaterial();
    if (material == nullptr || !material->IsClassCRC(QD2_GameMaterial_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_GameMaterial_Template*>(material);
}
} // namespace

// ---- template

QD2_AIComponent_Template::~QD2_AIComponent_Template()
{
    delete m_spawnReward;
    m_spawnReward = nullptr;
}

void QD2_AIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    serializer->Serialize("reviveOnCheckpoint", m_reviveOnCheckpoint);
    serializer->Serialize("keepStateOnCheckpoint", m_keepStateOnCheckpoint);
    serializer->Serialize("softCollisionRadius", m_softCollisionRadius);
    serializer->SerializeObject("spawnReward", m_spawnReward, getEventFactory(), flags);
    serializer->Serialize("ignoreHarmfulMaterials", m_ignoreHarmfulMaterials);
    serializer->Serialize("checkTouchingMaterials", m_checkTouchingMaterials);
}

// ---- component

QD2_AIComponent::~QD2_AIComponent()
{
    delete m_rewardEvent;
    m_rewardEvent = nullptr;
}

void QD2_AIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent");
    AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent");
}

const QD2_AIComponent_Template* QD2_AIComponent::getReusedAITemplate() const
{
    return getTemplateAs<QD2_AIComponent_Template>();
}

void QD2_AIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const QD2_AIComponent_Template* t = getReusedAITemplate();
    if (t != nullptr && t->m_reviveOnCheckpoint && m_actor != nullptr && !m_actor->isStartPaused())
        m_actor->setIsRunning(true);
    AIComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_stickComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    m_actor->registerEvent(QD2_EventQueryAIData::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDetach::GetClassCRCStatic(), this);
    delete m_rewardEvent;
    m_rewardEvent = nullptr;
    if (t != nullptr && t->m_spawnReward != nullptr)
    {
        Event* copy = cloneEvent(t->m_spawnReward);
        if (copy != nullptr && copy->IsClassCRC(QD2_EventSpawnReward::GetClassCRCStatic()))
            m_rewardEvent = static_cast<QD2_EventSpawnReward*>(copy);
        else
            delete copy;
    }
    m_rewardGiven = false;
}

void QD2_AIComponent::onFinalizeLoad()
{
    AIComponent::onFinalizeLoad();
}

void QD2_AIComponent::onStartDestroy(bool hotReload)
{
    AIComponent::onStartDestroy(hotReload);
    delete m_rewardEvent;
    m_rewardEvent = nullptr;
}

void QD2_AIComponent::onCheckpointLoaded()
{
    AIComponent::onCheckpointLoaded();
    const QD2_AIComponent_Template* t = getReusedAITemplate();
    if (t == nullptr || t->m_keepStateOnCheckpoint)
        return;
    if (t->m_reviveOnCheckpoint)
    {
        m_health = t->m_health;
        m_rewardGiven = false;
        if (m_actor != nullptr && !m_actor->isStartPaused())
            m_actor->setIsRunning(true);
    }
    else if (m_health <= 0 && m_actor != nullptr)
    {
        m_actor->setIsRunning(false);
    }
}

void QD2_AIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(QD2_EventQueryAIData::GetClassCRCStatic()))
    {
        static_cast<QD2_EventQueryAIData*>(event)->setSoftCollisionRadius(getSoftCollisionRadius());
    }
    else if (event->IsClassCRC(EventDetach::GetClassCRCStatic()))
    {
        if (m_stickComponent != nullptr)
            m_stickComponent->unstick(false);
    }
}

void QD2_AIComponent::receiveHit(HitStim* stim, bool useLevelDamage, u32 damage)
{
    if (m_hitsDisabled || stim == nullptr)
        return;
    const ObjectRef original = stim->getHitSource();
    m_lastRecordedAttacker = ActorRef(original.isValid() ? original : stim->getSender());
    AIComponent::receiveHit(stim, useLevelDamage, damage);
    m_lastPunchType =
        stim->IsClassCRC(PunchStim::GetClassCRCStatic()) ? static_cast<const PunchStim*>(stim)->getPunchType() : -1;
}

void QD2_AIComponent::receiveHit(ActorRef attacker, u32 level, const Vec2d& dir, const Vec3d& pos, bool useLevelDamage,
                                 u32 damage)
{
    AIComponent::receiveHit(attacker, level, dir, pos, useLevelDamage, damage);
    if (m_rewardEvent != nullptr && m_lastRecordedAttacker.isValid() && !m_rewardGiven && m_actor != nullptr)
    {
        m_rewardGiven = true;
        m_rewardEvent->setScene(nullptr);
        m_rewardEvent->setPosition(Vec3d(0.0f, 0.0f, 0.0f));
        m_rewardEvent->setReceiver(ObjectRef::InvalidRef);
        m_rewardEvent->setup(m_actor, Vec3d(0.0f, 0.0f, 0.0f));
        m_rewardEvent->setReceiver(m_lastRecordedAttacker);
        m_rewardEvent->setDirection(dir);
        if (GameManager::s_instance != nullptr)
            GameManager::s_instance->onEvent(m_rewardEvent);
    }
    m_lastPunchType = -1;
}

f32 QD2_AIComponent::getSoftCollisionRadius() const
{
    const QD2_AIComponent_Template* t = getReusedAITemplate();
    const f32 radius = t != nullptr ? t->m_softCollisionRadius : 0.0f;
    const f32 scaleY = m_actor != nullptr ? m_actor->getScale().y : 1.0f;
    return radius * scaleY * m_softCollisionScale;
}

void QD2_AIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    updateMaterials();
}

void QD2_AIComponent::updateMaterials()
{
    if (m_actor == nullptr)
        return;
    if (m_stickComponent != nullptr)
    {
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(m_stickComponent->getStickedPolylineRef(), m_stickComponent->getStickedEdgeIndex(),
                             polyline, edge);
        if (polyline != nullptr && edge != nullptr)
        {
            const QD2_GameMaterial_Template* material = reusedAIEdgeMaterial(edge);
            if (material != nullptr && processMaterial(polyline, edge, material))
                return;
        }
    }
    const QD2_AIComponent_Template* t = getReusedAITemplate();
    if (t == nullptr || !t->m_checkTouchingMaterials || m_phantomComponent == nullptr)
        return;
    const PhysShape* shape = m_phantomComponent->getCurrentShape();
    const PhysWorld* world = PhysWorld::getptr();
    if (shape == nullptr || world == nullptr)
        return;
    const Vec2d pos = m_phantomComponent->getShapePos();
    PhysContactsContainer contacts;
    world->checkEncroachment(pos, pos, m_actor->getAngle(), shape, k_reusedAITouchingFilter, m_actor->getDepth(),
                             contacts);
    for (const SCollidableContact& contact : contacts)
    {
        if (contact.m_edgeIndex == SCollidableContact::NoEdge)
            continue;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
        if (polyline == nullptr || edge == nullptr)
            continue;
        const QD2_GameMaterial_Template* material = reusedAIEdgeMaterial(edge);
        if (material != nullptr && material->getHitLevel() != 0 && processMaterial(polyline, edge, material))
            return;
    }
}

bool QD2_AIComponent::processMaterial(PolyLine* polyline, const PolyLineEdge* edge,
                                      const QD2_GameMaterial_Template* material)
{
    if (m_actor == nullptr || edge == nullptr || material == nullptr)
        return false;
    const Vec2d normal(-edge->m_direction.y, edge->m_direction.x);
    // The polyline's owner strikes when it exists, else the actor itself.
    ObjectRef sender = m_actor->getRef();
    if (polyline != nullptr && polyline->getOwnerActor().isValid() && polyline->getOwnerActor().getActor() != nullptr)
        sender = polyline->getOwnerActor();
    const QD2_AIComponent_Template* t = getReusedAITemplate();
    if (material->getHitLevel() != 0)
    {
        if (t != nullptr && t->m_ignoreHarmfulMaterials)
            return false;
        PunchStim punch;
        punch.setSender(sender);
        punch.setHitLevel(material->getHitLevel());
        punch.setDirection(normal);
        if (material->getBounceSurface())
        {
            punch.setPunchType(PunchType_HurtingBounce);
            punch.setFaction(5u);
        }
        else
        {
            punch.setPunchType(PunchType_HurtingGround);
            punch.setFaction(m_faction);
        }
        m_actor->onEvent(&punch);
        return true;
    }
    if (material->getBounceSurface())
    {
        BounceStim bounce;
        bounce.setSender(sender);
        bounce.setBounceType(BounceType_Surface);
        bounce.setDirection(normal);
        bounce.setOption(false);
        m_actor->onEvent(&bounce);
    }
    return false;
}
} // namespace ZOR
