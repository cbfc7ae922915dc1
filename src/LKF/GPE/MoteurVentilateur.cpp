#include "LKF/GPE/MoteurVentilateur.h"

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cstring>

namespace ZOR
{
namespace
{
const StringID Tag_Slow("SLOW");
const StringID Tag_Fast("FAST");
const StringID Tag_Mid("MID");
const StringID Id_WheelInfo("WHEELINFO");
} // namespace

void LKF_MoteurVentilateur::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("activeAtStart", m_activeAtStart);
    serializer->Serialize("slowThreshold", m_slowThreshold);
    serializer->Serialize("midThreshold", m_midThreshold);
    // Editing forms name the animations through the actor's animation
    // component; the stored value is the same id. Binary data never does.
    AnimLightComponent* names = nullptr;
    if ((flags & 3u) != 0 && (serializer->getKindFlags() & ESerializerKind_Binary) == 0 && m_actor != nullptr)
        names = m_actor->GetComponent<AnimLightComponent>();
    if (names != nullptr)
    {
        names->SerializeAnim(serializer, "AnimSlow", m_slowAnim, flags);
        names->SerializeAnim(serializer, "AnimMid", m_midAnim, flags);
        names->SerializeAnim(serializer, "AnimFast", m_fastAnim, flags);
    }
    else
    {
        serializer->Serialize("AnimSlow", m_slowAnim);
        serializer->Serialize("AnimMid", m_midAnim);
        serializer->Serialize("AnimFast", m_fastAnim);
    }
    serializer->Serialize("speedUpRate", m_speedUpRate);
    serializer->Serialize("slowDownRate", m_slowDownRate);
}

void LKF_MoteurVentilateur::onFinalizeLoad()
{
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventGeneric::GetClassCRCStatic(), this);
    }
    m_throttle = 0.5f;
    m_glideRate = 1.0f;
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    m_active = m_activeAtStart;
}

void LKF_MoteurVentilateur::onCheckpointLoaded()
{
    m_throttle = 0.5f;
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    if (const LinkComponent* links = m_actor->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(links);
        if (const Actor* mid = it.getNextActorWithTag(Tag_Mid))
            m_actor->setPos(mid->getPos());
    }
    m_active = m_activeAtStart;
}

void LKF_MoteurVentilateur::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
    {
        m_active = !m_active;
        if (m_actor != nullptr && std::strstr(m_actor->getUserFriendly().cStr(), "zeppelinsail") != nullptr)
            m_active = true;
    }
    else if (event->IsClassCRC(LKF_EventGeneric::GetClassCRCStatic()))
    {
        const auto* generic = static_cast<const LKF_EventGeneric*>(event);
        if (generic->getId() == Id_WheelInfo)
            onThrottle(generic->getFloatValue());
    }
}

void LKF_MoteurVentilateur::onThrottle(f32 percent)
{
    m_throttle = percent / 100.0f;
    if (!(m_throttle > 0.0f && m_throttle < 1.0f) || m_animComponent == nullptr)
        return;
    if (m_throttle < m_slowThreshold && m_slowAnim.isValid())
        m_requestedAnim = m_slowAnim;
    else if (m_throttle < m_midThreshold && m_midAnim.isValid())
        m_requestedAnim = m_midAnim;
    else if (m_fastAnim.isValid())
        m_requestedAnim = m_fastAnim;
    if (m_requestedAnim != m_currentAnim)
    {
        m_animComponent->setAnim(m_requestedAnim);
        m_previousBand = m_band;
    }
    m_currentAnim = m_requestedAnim;
}

void LKF_MoteurVentilateur::Update(f32 dt)
{
    if (!m_active || m_actor == nullptr)
        return;
    const Vec3d position = m_actor->getPos();
    Vec3d slow = position;
    Vec3d fast = position;
    if (const LinkComponent* links = m_actor->GetComponent<LinkComponent>())
    {
        // One pass: the "FAST" marker is looked for after the "SLOW" one.
        AIUtils::LinkIterator it(links);
        if (const Actor* marker = it.getNextActorWithTag(Tag_Slow))
            slow = marker->getPos();
        if (const Actor* marker = it.getNextActorWithTag(Tag_Fast))
            fast = marker->getPos();
    }
    if (m_currentAnim == m_slowAnim)
        m_band = Band_Slow;
    if (m_currentAnim == m_midAnim)
        m_band = Band_Mid;
    if (m_currentAnim == m_fastAnim)
        m_band = Band_Fast;
    m_glideRate = m_band < m_previousBand ? m_slowDownRate : m_speedUpRate;
    const Vec3d target = slow + (fast - slow) * m_throttle;
    m_actor->setPos(position + (target - position) * (m_glideRate * dt));
}
} // namespace ZOR
