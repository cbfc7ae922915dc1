#include "LKF/GPE/Pigeon.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
const StringID Anim_Hit("HIT");
const StringID Anim_Fly("FLY");
constexpr u32 Anim_StillLow = 0x4907C6B8u;
constexpr u32 Anim_StillHigh = 0x09999BDAu;
const StringID Id_Close("Close");
const StringID Id_Open("OPEN");
const StringID Tag_Carried("tag");
} // namespace

void LKF_Pigeon::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("maxHeight", m_maxHeight);
    serializer->Serialize("reservedSpeed", m_reservedSpeed);
}

void LKF_Pigeon::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_homePosition = m_actor->get2DPos();
    // Generic events already reach the base's listener.
    if (!m_hitRegistered)
    {
        m_hitRegistered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Pigeon::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Pigeon::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_hitPlaying = false;
}

void LKF_Pigeon::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
    {
        if (static_cast<const LKF_EventHit*>(event)->getHitType() != HitType::harmless)
            Hit();
        return;
    }
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        const StringID& id = static_cast<const EventGeneric*>(event)->getId();
        if (id == Id_Close)
            m_flightDirection = -1;
        else if (id == Id_Open)
            m_flightDirection = 1;
    }
}

void LKF_Pigeon::Hit()
{
    playOwnAnim(Anim_Hit);
    m_hitPlaying = true;
    GiveReward();
    setActive(false);
}

ActorRef LKF_Pigeon::getTag()
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link == nullptr)
        return ActorRef();
    ActorRef carried;
    AIUtils::LinkIterator it(link);
    while (Actor* child = it.getNextActorWithTag(Tag_Carried))
    {
        child->setIsRunning(true);
        carried = ActorRef(child->getRef());
    }
    return carried;
}

void LKF_Pigeon::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    f32 speed = 0.0f;
    if (m_flightDirection != 0)
    {
        speed = m_flightDirection < 0 ? -FlightSpeed : FlightSpeed;
        playOwnAnim(Anim_Fly);
    }
    else
        playOwnAnim(StringID(m_flightHeight == 0.0f ? Anim_StillLow : Anim_StillHigh));
    m_flightHeight += speed * dt;
    if (m_flightHeight < 0.0f)
        m_flightHeight = 0.0f;
    if (m_flightHeight > m_maxHeight)
        m_flightHeight = m_maxHeight;
    if (m_flightHeight >= m_maxHeight || m_flightHeight == 0.0f)
        m_flightDirection = 0;
    if (m_actor != nullptr)
        m_actor->set2DPos(m_homePosition + Vec2d(0.0f, m_flightHeight));
}
} // namespace ZOR
