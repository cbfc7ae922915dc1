#include "LKF/GPE/CustomAnimComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <cmath>

namespace ZOR
{
void LKF_CustomAnimComponent::serializeAnim(CSerializerObject* serializer, const char* label, StringID& id, u32 flags)
{
    // Editing serializers name the animation through the actor's animation
    // component; the stored value is the same id. Binary data never does.
    AnimLightComponent* names = nullptr;
    if ((serializer->getKindFlags() & ESerializerKind_Binary) == 0 && m_actor != nullptr)
        names = m_actor->GetComponent<AnimLightComponent>();
    if (names != nullptr)
        names->SerializeAnim(serializer, label, id, flags);
    else
        serializer->Serialize(label, id);
}

void LKF_CustomAnimComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("motionAnims", m_motionAnims);
    if (m_motionAnims)
    {
        serializeAnim(serializer, "AnimIdle", m_animIdle, flags);
        serializeAnim(serializer, "AnimLeft", m_animLeft, flags);
        serializeAnim(serializer, "AnimRight", m_animRight, flags);
        serializer->Serialize("minSpeed", m_minSpeed);
        serializer->Serialize("scaleRate", m_scaleRate);
        if (m_scaleRate)
            serializer->Serialize("referenceSpeed", m_referenceSpeed);
    }
    serializeAnim(serializer, "AnimHit", m_animHit, flags);
}

void LKF_CustomAnimComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_CustomAnimEvt::GetClassCRCStatic(), this);
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_fx = m_actor->GetComponent<FXControllerComponent>();
}

void LKF_CustomAnimComponent::onBecomeActive()
{
    if (m_actor != nullptr)
        m_lastPosition = m_actor->get2DPos();
}

void LKF_CustomAnimComponent::onStartDestroy(bool)
{
    if (m_actor == nullptr)
        return;
    m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(LKF_CustomAnimEvt::GetClassCRCStatic(), this);
}

StringID LKF_CustomAnimComponent::playingAnim() const
{
    return m_anim != nullptr && m_anim->getNumAnimsPlaying() > 0 ? m_anim->getAnimsPlayingName(0) : StringID();
}

void LKF_CustomAnimComponent::setPlayRate(f32 rate)
{
    for (AnimLightFrameInfo& entry : m_anim->getSubAnimsToPlay())
        entry.m_subAnimFrameInfo.m_playRate = rate;
}

void LKF_CustomAnimComponent::PlayAnim(const StringID& anim)
{
    if (m_anim == nullptr || !m_anim->isLoaded() || !anim.isValid())
        return;
    if (playingAnim() != anim)
        m_anim->setAnim(anim);
}

void LKF_CustomAnimComponent::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    // Without an animation component the motion only keeps the position.
    if (m_motionAnims && m_anim != nullptr && m_anim->isLoaded() &&
        (playingAnim() != m_animHit || m_anim->isSubAnimFinished()))
    {
        const f32 dx = m_actor->getPos().x - m_lastPosition.x;
        if (std::fabs(dx) > m_minSpeed * dt)
        {
            PlayAnim(dx > 0.0f ? m_animRight : m_animLeft);
            if (m_scaleRate && m_referenceSpeed > 0.0f)
                setPlayRate(std::fabs(dx) / (m_referenceSpeed * dt));
        }
        else
        {
            PlayAnim(m_animIdle);
            if (m_scaleRate)
                setPlayRate(1.0f);
        }
    }
    m_lastPosition = m_actor->get2DPos();
}

void LKF_CustomAnimComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
    {
        if (static_cast<const LKF_EventHit*>(event)->getHitType() == HitType::harmless)
            return;
        if (m_fx != nullptr)
            m_fx->playFX(StringID(HitFx));
        if (m_animHit.isValid() && m_anim != nullptr)
            m_anim->setAnim(m_animHit);
    }
    else if (event->IsClassCRC(LKF_CustomAnimEvt::GetClassCRCStatic()))
    {
        const auto* custom = static_cast<const LKF_CustomAnimEvt*>(event);
        if (custom->getEffect().isValid() && m_fx != nullptr)
            m_fx->playFX(StringID(HitFx));
        if (custom->getAnimation().isValid() && m_anim != nullptr)
            m_anim->setAnim(custom->getAnimation());
    }
}
} // namespace ZOR
