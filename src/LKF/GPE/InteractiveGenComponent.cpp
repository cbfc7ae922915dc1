#include "LKF/GPE/InteractiveGenComponent.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Interaction/InteractionManager.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
LKF_InteractiveGenComponent* LKF_InteractiveGenComponent::of(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
}

namespace
{
constexpr f32 DegreesToRadians = 0.0174532924f;
// Depth beyond which a linked passage exit lies behind the item.
constexpr f32 DeeperExitDepth = 0.105f;
// A ladder's button stands this high above a character below it.
constexpr f32 LadderButtonAbove = 2.0f;
constexpr u32 LadderItemType = 9;
} // namespace

LKF_InteractiveGenComponent::~LKF_InteractiveGenComponent()
{
    unregisterInteraction();
}

void LKF_InteractiveGenComponent::Update(f32)
{
    if (m_actor != nullptr)
        m_interaction.setPosition(m_actor->getPos());
}

void LKF_InteractiveGenComponent::onFinalizeLoad()
{
    if (m_actor != nullptr)
        m_actor->registerEvent(LKF_EventInteractiveFlag::GetClassCRCStatic(), this);
}

void LKF_InteractiveGenComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(LKF_EventInteractiveFlag::GetClassCRCStatic()))
    {
        const auto* flag = static_cast<const LKF_EventInteractiveFlag*>(event);
        setPushable(flag->getSelectable(), flag->getCollision());
    }
}

void LKF_InteractiveGenComponent::setPushable(bool pushable, bool collision)
{
    m_pushable = pushable;
    m_collisionEnabled = collision;
    const bool selectable = m_padCode == -1 || m_padCode == 1;
    if (pushable)
    {
        m_collisionEnabled = true;
        m_padCode = selectable ? -1 : 0;
    }
    else
        m_padCode = selectable ? 1 : 2;
}

void LKF_InteractiveGenComponent::onBecomeActive()
{
    m_padCode = m_pushable ? 0 : 1;
    if (m_active)
        registerInteraction();
}

void LKF_InteractiveGenComponent::onBecomeInactive()
{
    unregisterInteraction();
}

void LKF_InteractiveGenComponent::onStartDestroy(bool)
{
    unregisterInteraction();
}

void LKF_InteractiveGenComponent::setActive(bool active)
{
    m_active = active;
    if (active)
        registerInteraction();
    else
        unregisterInteraction();
}

void LKF_InteractiveGenComponent::registerInteraction()
{
    if (m_registered || m_actor == nullptr || InteractionManager::s_instance == nullptr)
        return;
    m_interaction.setPosition(m_actor->getPos());
    m_interaction.setValid(true);
    m_interaction.m_offsetX = m_offset.x;
    m_interaction.m_offsetY = m_offset.y;
    m_interaction.m_touchRadius = m_touchRadius;
    m_interaction.m_priority = static_cast<i32>(getItemPriority());
    m_interaction.m_mask = m_userMask;
    m_interaction.m_actor = ActorRef(m_actor->getRef());
    m_interaction.m_owner = this;
    InteractionManager::s_instance->registerInteraction(&m_interaction);
    m_registered = true;
}

void LKF_InteractiveGenComponent::unregisterInteraction()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (InteractionManager::s_instance != nullptr)
        InteractionManager::s_instance->unregisterInteraction(&m_interaction);
}

void LKF_InteractiveGenComponent::setUserMask(u32 mask)
{
    m_userMask = mask;
    m_interaction.m_mask = mask;
}

void LKF_InteractiveGenComponent::setOffset(const Vec2d& offset)
{
    m_offset = offset;
    m_interaction.m_offsetX = offset.x;
    m_interaction.m_offsetY = offset.y;
}

void LKF_InteractiveGenComponent::setTouchRadius(f32 radius)
{
    m_touchRadius = radius;
    m_interaction.m_touchRadius = radius;
}

void LKF_InteractiveGenComponent::setPriority(u32 priority)
{
    m_priority = priority;
    m_interaction.m_priority = static_cast<i32>(getItemPriority());
}

void LKF_InteractiveGenComponent::setPriorityOverride(u32 priority)
{
    m_priorityOverride = priority;
    m_interaction.m_priority = static_cast<i32>(getItemPriority());
}

Vec2d LKF_InteractiveGenComponent::getEntryPos() const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    const f32 x = m_actor->isFlipped() ? -m_entryOffset.x : m_entryOffset.x;
    return m_actor->get2DPos() + Vec2d(x, m_entryOffset.y);
}

ActorRef LKF_InteractiveGenComponent::GiveReward()
{
    if (m_rewardGiven)
        return ActorRef();
    m_rewardGiven = true;
    return m_rewardActor;
}

bool LKF_InteractiveGenComponent::canBeKeptAtWaist() const
{
    if (m_heavy)
        return false;
    switch (m_itemType)
    {
    case 4:
    case 13:
    case 17:
    case 18:
        return false;
    default:
        return true;
    }
}

bool LKF_InteractiveGenComponent::isThrowable() const
{
    switch (m_itemType)
    {
    case 1:
    case 2:
    case 7:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 35:
        return true;
    default:
        return false;
    }
}

bool LKF_InteractiveGenComponent::agreesToDisplayFeedback(const Actor*) const
{
    return true;
}

bool LKF_InteractiveGenComponent::isAnimFinished(const StringID& anim) const
{
    const AnimLightComponent* animComponent =
        m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (animComponent == nullptr || animComponent->getNumAnimsPlaying() == 0 ||
        animComponent->getAnimsPlayingName(0) != anim)
        return true;
    return animComponent->isSubAnimFinished();
}

void LKF_InteractiveGenComponent::playOwnAnim(const StringID& anim)
{
    if (AnimLightComponent* animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr)
        animComponent->setAnim(anim);
}

void LKF_InteractiveGenComponent::setGenericEventId(u8 which, const StringID& id)
{
    if (which >= 1 && which <= 2)
        m_genericEventIds[which - 1] = id;
}

void LKF_InteractiveGenComponent::sendEventGeneric(u8 which) const
{
    if (which < 1 || which > 2 || !m_genericEventIds[which - 1].isValid() || m_actor == nullptr)
        return;
    LinkComponent* link = m_actor->GetComponent<LinkComponent>();
    if (link == nullptr)
        return;
    EventGeneric event;
    event.setSender(m_actor->getRef());
    event.setId(m_genericEventIds[which - 1]);
    link->sendEventToChildren(&event, false);
}

void LKF_InteractiveGenComponent::sendPuzzleBrickEvent(bool active) const
{
    if (m_actor == nullptr)
        return;
    LKF_PuzzleBrickEvent event;
    event.setSender(m_actor->getRef());
    event.setActive(active);
    if (LinkComponent* link = m_actor->GetComponent<LinkComponent>())
        link->sendEventToChildren(&event, false);
    else
        GameManagerServices::broadcast(event);
}

f32 LKF_InteractiveGenComponent::getHandCarryAdjustAngle(bool) const
{
    return m_handCarryAngle;
}

f32 LKF_InteractiveGenComponent::getWaistCarryAdjustAngle(bool flipped) const
{
    const f32 angle = m_waistCarryAngle * DegreesToRadians;
    return flipped ? -angle : angle;
}

bool LKF_InteractiveGenComponent::getEnteringFlipFromActorWhenGrabbed(bool carrierFlipped) const
{
    switch (m_grabFlipMode)
    {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return carrierFlipped;
    case 3:
        return !carrierFlipped;
    default:
        return m_actor != nullptr && m_actor->isFlipped();
    }
}

u32 LKF_InteractiveGenComponent::getVerticalSwipe() const
{
    if (m_verticalSwipe != Swipe_Computed)
        return m_verticalSwipe;
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return Swipe_Computed;
    AIUtils::LinkIterator it(links);
    const Actor* exit = it.getNextActor();
    if (exit == nullptr)
        return Swipe_Computed;
    return exit->getDepth() > m_actor->getDepth() + DeeperExitDepth ? 1u : 0u;
}

Vec2d LKF_InteractiveGenComponent::getButtonPos(bool padConnected) const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    const Vec2d base = m_actor->get2DPos();
    const Actor* character = InteractionManager::m_mainCharacter;
    if (m_interactKind == Kind_Use && m_itemType == LadderItemType && character != nullptr)
    {
        const f32 characterY = character->get2DPos().y;
        if (characterY > base.y)
            return Vec2d(base.x, characterY - m_offset.y);
        return Vec2d(base.x, characterY + LadderButtonAbove);
    }
    Vec2d offset = padConnected ? m_padButtonOffset : m_touchButtonOffset;
    if (m_actor->isFlipped())
        offset.x = -offset.x;
    return base + offset;
}
} // namespace ZOR
