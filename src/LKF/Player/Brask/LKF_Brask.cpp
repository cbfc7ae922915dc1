#include "LKF/Player/Brask/LKF_Brask.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/LKF_CharacterVariants.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/TriggerEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 ItemBarbedWire = 15;
// A horizontal pad push beyond this leaves or cuts the wire.
constexpr f32 PadPush = 0.8f;
} // namespace

void LKF_Brask::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish");
    LKF_Tavish::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish");
}

void LKF_Brask::onBecomeActive()
{
    LKF_Tavish::onBecomeActive();
    applyCharacterTuning(*this, 3.0f, 1.0f, Vec2d(0.209f, 0.294f));
}

void LKF_Brask::handleInteraction(bool)
{
    handleReducedInteraction(*this);
}

bool LKF_Brask::checkUseConditions(ActorRef target)
{
    if (LKF_Tavish::checkUseConditions(target))
        return true;
    const Actor* actor = target.getActor();
    const LKF_InteractiveGenComponent* interactive =
        actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    return interactive != nullptr && interactive->getItemType() == ItemBarbedWire;
}

void LKF_Brask::enterBarbedWire()
{
    playAnim(StringID(k_animWireEnter));
    if (const Actor* wire = m_interactionActor.getActor())
        m_actor->setIsFlipped(wire->get2DPos().x < m_actor->get2DPos().x);
    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_moveMode = 0;
    m_actionLock = false;
}

void LKF_Brask::updateBarbedWire()
{
    Actor* wire = m_interactionActor.getActor();
    const LKF_BarbedWire* barbedWire = wire != nullptr ? wire->GetComponent<LKF_BarbedWire>() : nullptr;
    const CurrentAnim anim = getCurrentAnim();
    if (barbedWire != nullptr && barbedWire->isActivated())
    {
        m_actionLock = true;
        if (anim.id == StringID(k_animWireCut))
            playAnim(StringID(k_animWireLeave));
    }
    else
    {
        if (anim.id == StringID(k_animWireEnter) && anim.finished)
            playAnim(StringID(k_animWireLoop));
        const bool facingLeft = isFacingLeft();
        const bool padPush =
            (facingLeft && m_padStick.x > PadPush) || (!facingLeft && m_padStick.x < -PadPush && !m_actionLock);
        if (m_touchBegan || padPush)
        {
            const bool outside =
                m_touchBegan && (wire == nullptr || !wire->getAABB().contains(m_touchWorldPos.truncateTo2D()));
            if (outside || canBeInterrupted())
            {
                playAnim(StringID(k_animWireLeave));
                m_actionLock = true;
            }
            else if (!m_actionLock)
            {
                if (m_animComponent != nullptr)
                    m_animComponent->setAnim(StringID(k_animWireCut), 0xFFFFFFFFu, true);
                m_actionLock = true;
            }
        }
    }
    if (m_barbedWireMarker1)
    {
        if (wire != nullptr)
        {
            LKF_EventHit hit;
            hit.setSender(m_actor->getRef());
            hit.setHitType(HitType::barbedWire);
            wire->onEvent(&hit);
        }
        m_barbedWireMarker1 = false;
    }
}

void LKF_Brask::exitBarbedWire(bool)
{
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id != StringID(k_animWireLeave) || !(anim.finished || canBeInterrupted()))
        return;
    if (Actor* wire = m_interactionActor.getActor())
    {
        EventGeneric off;
        off.setSender(m_actor->getRef());
        off.setId(StringID("TAVISH_OFF"));
        wire->onEvent(&off);
    }
    m_wantedDirection = 0;
    m_backOnGround = true;
    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_tapTarget = ActorRef();
    m_actionLock = false;
    m_tapFlag = false;
    changeStateWithExit(TavishState::STATE_IDLE);
}
} // namespace ZOR
