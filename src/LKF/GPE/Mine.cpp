#include "LKF/GPE/Mine.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
bool mainActivePlayerExists()
{
    return GameManager::s_instance != nullptr && GameManager::s_instance->getMainActivePlayer().getActor() != nullptr;
}
} // namespace

void LKF_Mine::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    if (!m_registered)
    {
        m_registered = true;
        m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_hitDetector = m_actor->GetComponent<HitPhantomDetectorComponent>();
}

void LKF_Mine::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_exploding = false;
    m_hasPrevious = false;
}

void LKF_Mine::onStartDestroy(bool)
{
    if (m_actor != nullptr && m_registered)
    {
        m_registered = false;
        m_actor->unregisterEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Mine::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        onAnimMarker(static_cast<const AnimGameplayEvent*>(event)->m_name.getId());
    else if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
    {
        if (hit->getHitType() != HitType::vehicle && !m_exploded)
            goOff();
    }
}

void LKF_Mine::onAnimMarker(u32 marker)
{
    if (marker == k_markerDangerOn)
        m_danger = true;
    else if (marker == k_markerDangerOff)
        m_danger = false;
}

AnimLightComponent* LKF_Mine::getAnimComponent() const
{
    return m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

void LKF_Mine::goOff()
{
    m_exploded = true;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID(k_animExplosion));
    m_exploding = true;
    CameraControllerManager::addShake(k_cameraMask, StringID(k_cameraShake));
}

void LKF_Mine::Update(f32)
{
    if (m_exploded)
        return;
    mineCheckHit();
    if (m_exploded)
        return;
    updateIdle();
}

void LKF_Mine::mineCheckHit()
{
    if (m_hitDetector == nullptr || m_actor == nullptr)
        return;
    const ActorList& inside = m_hitDetector->getActorsInside();
    if (!m_hasPrevious)
    {
        copyActorList(m_previousDetected, inside);
        m_hasPrevious = true;
        return;
    }
    if (inside.size() != m_previousDetected.size() && inside.size() != 0)
    {
        // A hit may change the detector's list: walk a copy.
        ActorList current;
        copyActorList(current, inside);
        const Vec2d pos = m_actor->get2DPos();
        for (u32 i = 0; i < current.size(); ++i)
        {
            if (containsActor(m_previousDetected, current[i]))
                continue;
            Actor* newcomer = current[i].getActor();
            if (newcomer == nullptr || newcomer->GetComponent<DOGController>() != nullptr ||
                newcomer->GetComponent<LKF_Mine>() != nullptr || newcomer->GetComponent<LKF_Breakable>() != nullptr)
                continue;
            m_exploded = true;
            if (m_animComponent != nullptr)
                m_animComponent->setAnim(StringID(k_animExplosion));
            m_exploding = true;
            LKF_EventHit hit;
            hit.setSender(m_actor->getRef());
            hit.setActivator(m_actor->getRef());
            hit.setHitType(HitType::explosion);
            hit.setDirectionBetween(pos, newcomer->get2DPos(), true);
            hit.setOrigin(pos);
            hit.setAvoidable(true);
            hit.setSameDepthOnly(true);
            newcomer->onEvent(&hit);
            CameraControllerManager::addShake(k_cameraMask, StringID(k_cameraShake));
        }
    }
    copyActorList(m_previousDetected, m_hitDetector->getActorsInside());
}

void LKF_Mine::updateIdle()
{
    if (m_animComponent == nullptr)
        return;
    if (!m_armedIdle)
    {
        const StringID playing =
            m_animComponent->getNumAnimsPlaying() > 0 ? m_animComponent->getAnimsPlayingName(0) : StringID();
        if (playing == StringID(k_animArming))
        {
            if (!m_animComponent->getIsLooped() && m_animComponent->isSubAnimFinished())
                m_armedIdle = true;
            return;
        }
        if (mainActivePlayerExists())
            playIdlePair(k_animIdle1A, k_animIdle1B);
        return;
    }
    if (mainActivePlayerExists())
        playIdlePair(k_animIdle2A, k_animIdle2B);
}

void LKF_Mine::playIdlePair(u32 first, u32 second)
{
    const StringID playing =
        m_animComponent->getNumAnimsPlaying() > 0 ? m_animComponent->getAnimsPlayingName(0) : StringID();
    if (playing != StringID(first) && playing != StringID(second))
        m_animComponent->setAnim(StringID(first));
    else if (!m_animComponent->getIsLooped() && m_animComponent->isSubAnimFinished())
        m_animComponent->setAnim(StringID(playing == StringID(first) ? second : first));
}
} // namespace ZOR
