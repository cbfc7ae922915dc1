#include "LKF/GPE/Flare.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
Actor* flareAsActor(Pickable* object)
{
    return object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(object) : nullptr;
}

void deleteFlareEvents(vector<Event*>& events)
{
    for (Event* event : events)
        delete event;
    events.clear();
}

const u32 k_generatorEvents[] = {
    LKF_EventFlareGenerator_RequestSpawn::GetClassCRCStatic(),
    LKF_EventFlare_AfxPostEffet::GetClassCRCStatic(),
    LKF_EventFlareGeneratorActivator::GetClassCRCStatic(),
};

// The unit vector of v, or zero when v is too short to have a direction.
Vec2d unitOrZero(const Vec2d& v)
{
    const f32 length = v.norm();
    return length > 0.00001f ? Vec2d(v.x / length, v.y / length) : Vec2d(0.0f, 0.0f);
}

// t / duration, taken as complete for a stage of no duration, where the
// quotient has no value (such a stage also ends in the update that enters it).
f32 progress(f32 t, f32 duration)
{
    return duration != 0.0f ? t / duration : 1.0f;
}
} // namespace

// ---- generator

LKF_FlareGenerator::~LKF_FlareGenerator()
{
    delete m_playerSeenEvent;
    deleteFlareEvents(m_lightOnEvents);
    deleteFlareEvents(m_lightOffEvents);
    deleteFlareEvents(m_playerDetectedEvents);
}

void LKF_FlareGenerator::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("spawnInterval", m_spawnInterval);
    serializer->Serialize("maxFlares", m_maxFlares);
    serializer->Serialize("flarePath", m_flarePath);
    serializer->SerializeObject("playerSeenEvent", m_playerSeenEvent, getEventFactory(), flags);
    serializer->Serialize("lightOnEvents", m_lightOnEvents, getEventFactory(), flags);
    serializer->Serialize("lightOffEvents", m_lightOffEvents, getEventFactory(), flags);
    serializer->Serialize("playerDetectedEvents", m_playerDetectedEvents, getEventFactory(), flags);
}

void LKF_FlareGenerator::onFinalizeLoad()
{
    m_lightOff = true;
    if (m_actor == nullptr)
        return;
    m_afx = m_actor->GetComponent<AFXPostProcessComponent>();
    m_links = m_actor->GetComponent<LinkComponent>();
    for (u32 id : k_generatorEvents)
        m_actor->registerEvent(id, this);
    if (EventManager* events = GameManagerServices::eventManager(); events != nullptr && !m_broadcastsListened)
    {
        events->registerEvent(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic(), this);
        for (u32 id : k_generatorEvents)
            events->registerEvent(id, this);
        m_broadcastsListened = true;
    }
    if (!m_flarePath.isEmpty())
        m_flareSpawner.registerInPool(ObjectRef(m_actor->getRef()), &m_actor->getResourceContainer(), m_flarePath, 2,
                                      2);
    m_lightActor = ActorRef();
    if (m_links != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
        {
            if (!entry.hasTag(StringID(k_lightActorTag)))
                continue;
            if (const Actor* child = flareAsActor(m_links->getChildObject(entry.m_path)))
                m_lightActor = ActorRef(child->getRef());
        }
    }
}

void LKF_FlareGenerator::onStartDestroy(bool)
{
    if (EventManager* events = GameManagerServices::eventManager(); events != nullptr && m_broadcastsListened)
    {
        events->unregisterEvent(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic(), this);
        for (u32 id : k_generatorEvents)
            events->unregisterEvent(id, this);
    }
    m_broadcastsListened = false;
    m_flareSpawner.clear();
    for (const ActorRef& ref : m_flares)
    {
        if (Actor* flare = ref.getActor())
            flare->requestDestruction();
    }
    m_flares.clear();
}

const Actor* LKF_FlareGenerator::getLightActor() const
{
    return m_lightActor.getActor();
}

void LKF_FlareGenerator::generateSpawn()
{
    if (m_flarePath.isEmpty() || m_actor == nullptr)
        return;
    m_playerSeenSent = false;
    ActorSpawner::Spawn& spawn = m_flareSpawner.spawnActor(m_actor->getPos(), 0.0f, false, nullptr);
    if (spawn.m_actorRef.isValid())
        m_flares.push_back(spawn.m_actorRef);
}

void LKF_FlareGenerator::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (!m_flarePath.isEmpty())
    {
        m_flareSpawner.update(m_actor->getScene());
        for (auto it = m_flares.begin(); it != m_flares.end();)
            it = it->getActor() == nullptr ? m_flares.erase(it) : it + 1;
    }
    if (m_active && (m_maxFlares < 0 || m_flaresSpawned < f32(m_maxFlares)))
    {
        if (m_spawnTimer > m_spawnInterval)
        {
            generateSpawn();
            m_spawnTimer = 0.0f;
            m_flaresSpawned += 1.0f;
        }
        else
            m_spawnTimer += dt;
    }
    if (!m_lightOff)
        detectPlayer();
}

void LKF_FlareGenerator::detectPlayer()
{
    if (m_playerSeenSent || GameManager::s_instance == nullptr)
        return;
    Actor* player = GameManager::s_instance->getMainActivePlayer().getActor();
    if (player == nullptr)
        return;
    const LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>();
    if (tavish == nullptr || tavish->m_hideCount > 0)
        return;
    if (m_links != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
        {
            Actor* child = flareAsActor(m_links->getChildObject(entry.m_path));
            if (child == nullptr || child == player || m_playerSeenEvent == nullptr)
                continue;
            m_playerSeenEvent->setSender(m_actor->getRef());
            child->onEvent(m_playerSeenEvent);
        }
    }
    m_playerSeenSent = true;
}

void LKF_FlareGenerator::SendEventLight(bool on)
{
    const vector<Event*>& events = on ? m_lightOnEvents : m_lightOffEvents;
    if (m_links != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : m_links->getChildren())
        {
            Actor* child = flareAsActor(m_links->getChildObject(entry.m_path));
            if (child == nullptr)
                continue;
            for (Event* event : events)
            {
                if (m_actor != nullptr)
                    event->setSender(m_actor->getRef());
                child->onEvent(event);
            }
        }
    }
    for (Event* event : events)
    {
        if (m_actor != nullptr)
            event->setSender(m_actor->getRef());
        GameManagerServices::broadcast(*event);
    }
}

void LKF_FlareGenerator::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (const auto* activator = IRTTIObject::SafeDynamicCast<LKF_EventFlareGeneratorActivator>(
            event, LKF_EventFlareGeneratorActivator::GetClassCRCStatic()))
    {
        m_active = activator->getActive();
        m_spawnTimer = m_spawnInterval;
        return;
    }
    if (!m_active)
        return;
    if (event->IsClassCRC(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic()))
    {
        for (Event* detected : m_playerDetectedEvents)
        {
            if (m_actor != nullptr)
                detected->setSender(m_actor->getRef());
            GameManagerServices::broadcast(*detected);
        }
    }
    else if (event->IsClassCRC(LKF_EventFlareGenerator_RequestSpawn::GetClassCRCStatic()))
        generateSpawn();
    else if (const auto* light = IRTTIObject::SafeDynamicCast<LKF_EventFlare_AfxPostEffet>(
                 event, LKF_EventFlare_AfxPostEffet::GetClassCRCStatic()))
    {
        const f32 level = light->getIntensity();
        if (m_afx != nullptr)
        {
            EventSetFloatInput input;
            input.setInputId(StringID(k_lightLevelInput));
            input.setValue(level);
            if (m_actor != nullptr)
            {
                input.setSender(m_actor->getRef());
                m_actor->onEvent(&input);
            }
            m_afx->setEnabled(light->getPostEffect());
            if (light->getLightOut() != m_lightOff)
            {
                m_lightOff = light->getLightOut();
                SendEventLight(!m_lightOff);
            }
        }
        if (Actor* lightActor = m_lightActor.getActor())
        {
            if (RenderParamComponent* param = lightActor->GetComponent<RenderParamComponent>())
                param->setWeightInputValue(1.0f - level);
        }
    }
}

// ---- flare

LKF_Flare::~LKF_Flare()
{
    delete m_riseStartEvent;
    delete m_burstEvent;
}

void LKF_Flare::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("riseVector", m_riseVector);
    serializer->Serialize("riseDuration", m_riseDuration);
    serializer->Serialize("burstDuration", m_burstDuration);
    serializer->Serialize("burstScale", m_burstScale);
    serializer->Serialize("fadeVector", m_fadeVector);
    // The cooked data carries the fade scale twice; the second one is kept.
    serializer->Serialize("fadeScale", m_fadeScale);
    serializer->Serialize("fadeScale", m_fadeScale);
    serializer->Serialize("fadeDuration", m_fadeDuration);
    serializer->Serialize("lightOffTime", m_lightOffTime);
    serializer->SerializeObject("riseStartEvent", m_riseStartEvent, getEventFactory(), flags);
    serializer->SerializeObject("burstEvent", m_burstEvent, getEventFactory(), flags);
}

void LKF_Flare::onFinalizeLoad()
{
    m_previousState = m_state;
    m_state = State_Start;
    m_timer = 0.0f;
    if (m_actor != nullptr)
        m_burstStartScale = m_actor->getScale();
}

void LKF_Flare::reportLight(bool lightOn, f32 level, bool lightsOut) const
{
    LKF_EventFlare_AfxPostEffet report;
    report.setPostEffect(lightOn);
    report.setIntensity(level);
    report.setLightOut(lightsOut);
    if (m_actor != nullptr)
        report.setSender(m_actor->getRef());
    GameManagerServices::broadcast(report);
}

void LKF_Flare::end()
{
    reportLight(false, 0.0f, true);
    m_timer = 0.0f;
    // Removed even when it came from a spawn pool: the pools hand their
    // actors over for good and never take one back, so a flare paused for
    // reuse would stay in the scene, spent, for the rest of the level.
    m_actor->requestDestruction();
}

void LKF_Flare::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    switch (m_state)
    {
    case State_Start:
        m_previousState = State_Start;
        m_state = State_Rise;
        if (m_riseStartEvent != nullptr)
        {
            m_riseStartEvent->setSender(m_actor->getRef());
            GameManagerServices::broadcast(*m_riseStartEvent);
        }
        m_timer = 0.0f;
        m_direction = unitOrZero(m_riseVector);
        m_speed = m_riseDuration != 0.0f ? m_riseVector.norm() / m_riseDuration : 0.0f;
        break;
    case State_Rise:
    {
        const f32 v = 2.0f * m_speed * (1.0f - progress(m_timer, m_riseDuration));
        m_actor->set2DPos(m_actor->get2DPos() + m_direction * (v * dt));
        if (m_timer > m_riseDuration || m_riseDuration == 0.0f)
        {
            m_previousState = m_state;
            m_state = State_Burst;
            if (m_burstEvent != nullptr)
            {
                m_burstEvent->setSender(m_actor->getRef());
                GameManagerServices::broadcast(*m_burstEvent);
            }
            m_timer = 0.0f;
            m_burstStartScale = m_actor->getScale();
        }
        m_timer += dt;
        break;
    }
    case State_Burst:
    {
        const f32 t = progress(m_timer, m_burstDuration);
        reportLight(true, t, false);
        const Vec2d target(m_burstScale, m_burstScale);
        m_actor->setScale(m_burstStartScale + (target - m_burstStartScale) * t);
        if (m_timer > m_burstDuration || m_burstDuration == 0.0f)
        {
            m_previousState = m_state;
            m_state = State_Fade;
            m_timer = 0.0f;
            m_fadeStartScale = m_actor->getScale();
            m_direction = unitOrZero(m_fadeVector);
            m_speed = m_fadeDuration != 0.0f ? m_fadeVector.norm() / m_fadeDuration : 0.0f;
        }
        m_timer += dt;
        break;
    }
    case State_Fade:
    {
        const f32 t = progress(m_timer, m_fadeDuration);
        reportLight(true, 1.0f - t, m_timer > m_lightOffTime);
        m_actor->set2DPos(m_actor->get2DPos() + m_direction * (m_speed * dt));
        const Vec2d target(m_fadeScale, m_fadeScale);
        m_actor->setScale(m_fadeStartScale + (target - m_fadeStartScale) * t);
        if (m_timer > m_fadeDuration || m_fadeDuration == 0.0f)
        {
            m_previousState = m_state;
            m_state = State_Dead;
            end();
            break;
        }
        m_timer += dt;
        break;
    }
    default:
        break;
    }
}
} // namespace ZOR
