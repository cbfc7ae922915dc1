#include "LKF/NPC/LKF_Actor_Rea_Animals.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/NPC/Navigation/LKF_NavigationNode.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
const StringID ActorReaAnimals_AttachTag("ATTACH");

EventManager* actorReaAnimalsEvents()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

void LKF_Actor_Rea_Animals_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Actor_Rea_Template");
    LKF_Actor_Rea_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Actor_Rea_Template");
    serializer->Serialize("DefaultHitPlayAnim", m_defaultHitPlayAnim);
    serializer->Serialize("DefaultFleeAnim", m_defaultFleeAnim);
}

void LKF_Actor_Rea_Animals::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Actor_Rea");
    LKF_Actor_Rea::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Actor_Rea");
    serializer->Serialize("HitPlayAnim", m_hitPlayAnim);
    serializer->Serialize("FleeAnim", m_fleeAnim);
}

void LKF_Actor_Rea_Animals::onFinalizeLoad()
{
    LKF_Actor_Rea::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_actor->setEnabled(true);
    m_actor->registerEvent(LKF_EventActorRea_HitPlay::GetClassCRCStatic(), this);
    if (EventManager* events = actorReaAnimalsEvents())
        events->registerEvent(LKF_EventActorRea_HitPlay::GetClassCRCStatic(), this);
}

void LKF_Actor_Rea_Animals::onStartDestroy(bool hotReload)
{
    LKF_Actor_Rea::onStartDestroy(hotReload);
    if (EventManager* events = actorReaAnimalsEvents())
        events->unregisterEvent(LKF_EventActorRea_HitPlay::GetClassCRCStatic(), this);
}

void LKF_Actor_Rea_Animals::onEvent(Event* event)
{
    LKF_Actor_Rea::onEvent(event);
    if (const auto* hitPlay = IRTTIObject::SafeDynamicCast<LKF_EventActorRea_HitPlay>(
            event, LKF_EventActorRea_HitPlay::GetClassCRCStatic()))
        m_hitPlay = hitPlay->getAlternateHit();
}

void LKF_Actor_Rea_Animals::setRiderPhysics(bool on)
{
    if (m_rider == nullptr)
        return;
    if (StickToPolylinePhysComponent* phys = m_rider->GetComponent<StickToPolylinePhysComponent>())
        phys->setDisabled(!on);
}

void LKF_Actor_Rea_Animals::onBecomeActive()
{
    LKF_Actor_Rea::onBecomeActive();
    m_hitPlay = false;
    m_riderReleased = false;
    m_fleeing = false;
    m_reachedExit = false;
    m_backAtStart = false;
    m_riderBoneIndex = NoBone;
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID(LKF_Actor_Rea_Template::WaistBone));
        m_riderBoneIndex = bone >= 0 ? u32(bone) : NoBone;
    }
    if (m_linkComponent == nullptr)
        return;
    AIUtils::LinkIterator links(m_linkComponent);
    while (Pickable* child = links.getNextPickable())
    {
        const LinkComponent::ChildEntry* entry = links.getChildEntry();
        if (entry == nullptr)
            continue;
        if (entry->hasTag(ActorReaAnimals_AttachTag) && child->IsClassCRC(ActorRef::ActorClassCRC))
        {
            m_rider = static_cast<Actor*>(child);
            setRiderPhysics(false);
            // The rider keeps running: paused, its movement would never make
            // it fall when a hit releases it, nor would anything resume it.
            m_rider->setEnabled(true);
        }
        if (entry->hasTag(StringID(ExitTag1)))
            m_exit1 = child;
        if (entry->hasTag(StringID(ExitTag2)))
            m_exit2 = child;
    }
}

void LKF_Actor_Rea_Animals::Update(f32 dt)
{
    LKF_Actor_Rea::Update(dt);
    if (m_rider == nullptr || m_riderReleased || m_riderBoneIndex == NoBone)
        return;
    if (m_animComponent != nullptr)
        m_animComponent->getBonePos(m_riderBoneIndex, m_riderPos, false);
    m_rider->setPos(m_riderPos);
    m_rider->setEnabled(true);
}

void LKF_Actor_Rea_Animals::onEventHit(LKF_EventHit* hit)
{
    if (hit == nullptr || m_actor == nullptr)
        return;
    if (hit->getHitType() == HitType::harmless || isAvoidedHitType(u32(hit->getHitType())))
        return;
    const Actor* hitter = AIUtils::getActor(hit->getSender());
    if (hitter == nullptr || !isSenderAtMyDepth(hitter))
        return;
    if (!getHitAnim().isValid())
        return;
    if (m_state != State_Hit)
    {
        m_prevState = m_state;
        if (m_state == State_Idle && m_animComponent != nullptr)
            m_idleResumeAnim = m_animComponent->getLastAnimSet();
        broadcastSignFeedback(false);
    }
    m_state = State_Hit;
    m_riderReleased = true;
    setRiderPhysics(true);
    m_useExit2 = m_hitPlay;
    const auto* tpl = getTemplateAs<LKF_Actor_Rea_Animals_Template>();
    StringID anim = getHitAnim();
    if (m_useExit2)
        anim = m_hitPlayAnim.isValid() ? m_hitPlayAnim : (tpl != nullptr ? tpl->m_defaultHitPlayAnim : StringID());
    playAnim(anim, 1.0f);
}

bool LKF_Actor_Rea_Animals::goTowards(const Vec2d& point, f32 dt, f32 arriveSquared)
{
    const Vec2d pos = m_actor->get2DPos();
    m_actor->setIsFlipped(point.x < pos.x);
    const Vec2d to = point - pos;
    const f32 squared = to.x * to.x + to.y * to.y;
    if (squared < arriveSquared)
        return true;
    const f32 length = std::sqrt(squared);
    if (length <= 0.00001f)
        return false;
    const f32 step = std::min(FleeSpeed * dt, length);
    m_actor->set2DPos(pos + Vec2d(to.x / length * step, to.y / length * step));
    return false;
}

void LKF_Actor_Rea_Animals::GoAtExitPoint(f32 dt)
{
    if (m_exit != nullptr && m_actor != nullptr && goTowards(m_exit->get2DPos(), dt, 0.5f))
        m_reachedExit = true;
}

void LKF_Actor_Rea_Animals::GoAtYourPreviousPoint(f32 dt)
{
    if (m_actor != nullptr && goTowards(m_fleeStart, dt, 0.01f))
        m_backAtStart = true;
}

void LKF_Actor_Rea_Animals::RelinkToTheRoaming()
{
    m_fleeing = false;
    if (LKF_NavigationNode* next = getNextNode())
        if (m_actor != nullptr)
            m_actor->setIsFlipped(next->GetActor()->getPos().x < m_actor->getPos().x);
    m_state = m_prevState;
    m_prevState = State_Idle;
    resumeAnimForState(m_state);
}

bool LKF_Actor_Rea_Animals::onHit(f32 dt)
{
    const bool animDone = m_animComponent == nullptr || m_animComponent->isAnimToPlayFinished();
    if (!m_fleeing)
    {
        if (!animDone)
            return true;
        m_fleeStart = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
        m_exit = m_useExit2 ? m_exit2 : m_exit1;
        m_reachedExit = false;
        m_backAtStart = false;
        const auto* tpl = getTemplateAs<LKF_Actor_Rea_Animals_Template>();
        playAnim(m_fleeAnim.isValid() ? m_fleeAnim : (tpl != nullptr ? tpl->m_defaultFleeAnim : StringID()), 1.0f);
        m_fleeing = true;
    }
    if (m_exit == nullptr)
    {
        m_reachedExit = true;
        m_backAtStart = true;
        RelinkToTheRoaming();
        return true;
    }
    if (!m_reachedExit)
    {
        GoAtExitPoint(dt);
        return true;
    }
    if (m_useExit2)
    {
        if (m_actor != nullptr)
            m_actor->setEnabled(false);
        return true;
    }
    m_riderReleased = false;
    setRiderPhysics(false);
    if (!m_backAtStart)
    {
        GoAtYourPreviousPoint(dt);
        return true;
    }
    RelinkToTheRoaming();
    return true;
}
} // namespace ZOR
