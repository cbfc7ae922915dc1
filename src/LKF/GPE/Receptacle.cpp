#include "LKF/GPE/Receptacle.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventSender.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
constexpr i32 ReceptacleAnyType = -1;
constexpr u32 ReceptacleItemType = 34;
constexpr u32 ReceptacleBubbleGood = 0xF1AAB2DBu;
constexpr u32 ReceptacleBubbleTaken = 0x4BECD4A7u;
constexpr u32 ReceptacleBubbleBad = 0x1E034458u;
constexpr u32 ReceptacleBubbleClosed = 0x2FD98C82u;
constexpr u32 ReceptacleItemBone = 0xA8481460u;
const StringID ReceptacleAvailable("Available");
const StringID ReceptacleOn("ON");
const StringID ReceptacleInitItem("InitItem");
const StringID ReceptacleFeedback("FEEDBACK");
constexpr u32 ReceptacleRewardPool = 3;
constexpr f32 ReceptacleBoneAngleTurn = 3.1415927f;

const char* const ReceptacleSenderNames[LKF_Receptacle::Senders_Count] = {
    "onGoodPlacedEvents", "onGoodItemEvents", "onBadAuthorizedPlacedEvents", "onBadItemEvents", "onRefusedEvents",
};

template <typename E>
const E* receptacleEvent(const Event* event)
{
    return event->IsClassCRC(E::GetClassCRCStatic()) ? static_cast<const E*>(event) : nullptr;
}

Actor* mainPlayerActor()
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
}
} // namespace

LKF_Receptacle::LKF_Receptacle() : m_putAnim("LEVER_PLUG"), m_takeAnim("ITEM_TAKE")
{
    m_itemType = ReceptacleItemType;
}

LKF_Receptacle::~LKF_Receptacle()
{
    for (vector<EventSender*>& list : m_senders)
    {
        for (EventSender* sender : list)
            delete sender;
        list.clear();
    }
}

void LKF_Receptacle::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("AnimToPlayToPutItem", m_putAnim);
        serializer->Serialize("AnimToPlayToGetItem", m_takeAnim);
        serializer->Serialize("snapItem", m_holding.snapItem);
        if (m_holding.snapItem)
        {
            serializer->Serialize("itemOffset", m_holding.itemOffset);
            serializer->Serialize("itemAngle", m_holding.itemAngle);
            serializer->Serialize("hideItem", m_holding.hideItem);
            serializer->Serialize("consumeItem", m_holding.consumeItem);
            serializer->Serialize("pauseItem", m_holding.pauseItem);
        }
        serializer->Serialize("dogCanUse", m_dogCanUse);
        serializer->Serialize("goodTypes", m_goodTypesData, flags);
        serializer->Serialize("badAuthorizedTypes", m_badAuthorizeTypesData, flags);
        for (u32 list = 0; list < Senders_Count; ++list)
            EventSender::serializeList(serializer, ReceptacleSenderNames[list], m_senders[list], flags);
        serializer->Serialize("acceptsItems", m_acceptsItems);
        if (serializer->OpenGroup("onBadItemEvent"))
        {
            m_onBadItemEvent.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("dropOnBadItem", m_dropOnBadItem);
        serializer->Serialize("keepItemOnDeactivate", m_keepItemOnDeactivate);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("rewardActorPath", m_rewardActorPath);
    if (!m_rewardActorPath.isEmpty())
        serializer->Serialize("deactivateOnReward", m_deactivateOnReward);
}

void LKF_Receptacle::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    if ((flags & ESerializeGroup_Checkpoint) != 0)
        serializer->Serialize("currentItemInPlace", m_itemInPlace);
    else
        ActorComponent::SerializePersistentActorRef(serializer, flags, "currentItemInPlace", m_itemInPlace, this);
}

EventSender& LKF_Receptacle::addSender(SenderList list)
{
    m_senders[list].push_back(new EventSender());
    if (m_actor != nullptr)
        m_senders[list].back()->init(m_actor, list == Senders_Refused);
    return *m_senders[list].back();
}

void LKF_Receptacle::fire(SenderList list)
{
    for (EventSender* sender : m_senders[list])
        sender->sendEvent(nullptr, false);
}

// ---- type lists

bool LKF_Receptacle::isGoodType(u32 itemType) const
{
    for (i32 type : m_goodTypes)
    {
        if (type == ReceptacleAnyType || type == static_cast<i32>(itemType))
            return true;
    }
    return false;
}

bool LKF_Receptacle::isBadAuthorizeType(u32 itemType) const
{
    for (i32 type : m_badAuthorizeTypes)
    {
        if (type == static_cast<i32>(itemType))
            return true;
    }
    return false;
}

// ---- items

void LKF_Receptacle::setItem(Actor* actor)
{
    if (actor == nullptr || m_actor == nullptr)
        return;
    m_itemInPlace = ActorRef(actor->getRef());
    const Vec2d pos = m_actor->get2DPos();
    actor->setPos(Vec3d(pos.x + m_holding.itemOffset.x, pos.y + m_holding.itemOffset.y, m_actor->getDepth()));
    actor->setAngle(m_holding.itemAngle);
    if (LKF_InteractiveGenComponent* item = actor->GetComponent<LKF_InteractiveGenComponent>())
    {
        item->setStatus(Status_Taken);
        item->freeSpawner();
    }
    if (LKF_ThrowableObject* throwable = actor->GetComponent<LKF_ThrowableObject>())
        throwable->setThrower(ActorRef());
    if (StickToPolylinePhysComponent* phys = actor->GetComponent<StickToPolylinePhysComponent>())
    {
        phys->setDisabled(true);
        phys->resetForces();
        phys->resetTorque();
        phys->resetWorldSpeed();
    }
    if (m_holding.consumeItem)
    {
        actor->requestDestruction();
        m_itemInPlace = ActorRef();
    }
    else if (m_holding.hideItem)
    {
        EventShow hide(0.0f, 0.0f);
        actor->onEvent(&hide);
    }
    else if (m_holding.pauseItem)
        actor->setIsRunning(false);
    else if (LKF_Actor_Rea* character = m_actor->GetComponent<LKF_Actor_Rea>())
    {
        // The character on the receptacle's actor holds what it is given.
        if (character->getWaistBoneIndex() != LKF_Actor_Rea::NoBone)
            character->setItemAtWaist(m_itemInPlace);
    }
}

bool LKF_Receptacle::releaseItemInPlace(ActorRef& out)
{
    if (!m_itemInPlace.isValid())
        return false;
    if (Actor* held = m_itemInPlace.getActor())
    {
        if (held->getParentBind() != nullptr)
            held->unbindFromParent();
        if (m_holding.hideItem)
        {
            EventShow show(1.0f, 0.0f);
            held->onEvent(&show);
        }
    }
    out = m_itemInPlace;
    m_itemInPlace = ActorRef();
    return true;
}

void LKF_Receptacle::openCorrespondingBubble(const StringID& tag)
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link == nullptr)
        return;
    AIUtils::LinkIterator it(link);
    while (Actor* bubble = it.getNextActorWithTag(tag))
    {
        m_openBubbleTag = tag;
        EventGeneric open;
        open.setId(ReceptacleOn);
        open.setSender(m_actor->getRef());
        bubble->onEvent(&open);
    }
}

void LKF_Receptacle::announcePlaced(bool good)
{
    if (good)
    {
        m_activated = true;
        fire(Senders_GoodPlaced);
        openCorrespondingBubble(StringID(ReceptacleBubbleGood));
    }
    else
    {
        fire(Senders_BadAuthorizedPlaced);
        openCorrespondingBubble(StringID(ReceptacleBubbleTaken));
    }
}

bool LKF_Receptacle::setItemInPlace(const ActorRef& item, ActorRef& handedBack)
{
    m_activated = false;
    handedBack = ActorRef();
    Actor* actor = item.getActor();
    if (actor == nullptr)
    {
        releaseItemInPlace(handedBack);
        return false;
    }
    const LKF_InteractiveGenComponent* offered = actor->GetComponent<LKF_InteractiveGenComponent>();
    if (offered == nullptr)
        return false;
    const u32 type = offered->getItemType();
    const bool good = isGoodType(type);
    if (!good && !isBadAuthorizeType(type))
    {
        handedBack = item;
        return false;
    }
    if (!m_acceptsItems)
    {
        fire(Senders_Refused);
        return false;
    }
    releaseItemInPlace(handedBack);
    if (m_holding.snapItem)
        setItem(actor);
    else
        handedBack = item;
    announcePlaced(good);
    if (good && m_rewardSpawned.isValid())
    {
        // Placing the held item again hands back the very item now held:
        // that one stays.
        Actor* instead = handedBack.getActor();
        if (instead != nullptr && handedBack != m_itemInPlace)
            instead->requestDestruction();
        handedBack = m_rewardSpawned;
        if (m_deactivateOnReward)
            setActive(false);
    }
    return true;
}

void LKF_Receptacle::onGoodItem()
{
    fire(Senders_GoodItem);
    setStatus(Status_Taken);
    if (!m_rewardActorPath.isEmpty() && !m_rewardSpawned.isValid() && m_rewardSpawner.isRegistered() &&
        m_rewardSpawner.getPendingCount() == 0)
        m_rewardSpawner.spawnActor();
    if (LKF_Actor_Rea* character = m_actor != nullptr ? m_actor->GetComponent<LKF_Actor_Rea>() : nullptr)
        character->setGoodItemGiven();
}

void LKF_Receptacle::onBadItem(bool emptyHanded)
{
    fire(Senders_BadItem);
    if (!emptyHanded)
        m_onBadItemEvent.sendEvent(nullptr, false);
    setStatus(Status_Taken);
    openCorrespondingBubble(StringID(ReceptacleBubbleBad));
    if (m_dropOnBadItem)
    {
        if (Actor* player = mainPlayerActor())
        {
            LKF_EventDropItem drop;
            drop.setDropInPlace(true);
            drop.setDeactivateItem(true);
            drop.setDestroyItem(true);
            drop.setSender(m_actor->getRef());
            player->onEvent(&drop);
        }
    }
    if (LKF_Actor_Rea* character = m_actor != nullptr ? m_actor->GetComponent<LKF_Actor_Rea>() : nullptr)
        character->setBadItemGiven();
}

void LKF_Receptacle::onRewardSpawned(Actor* reward)
{
    if (reward == nullptr)
        return;
    m_rewardSpawned = ActorRef(reward->getRef());
    if (LKF_InteractiveGenComponent* item = reward->GetComponent<LKF_InteractiveGenComponent>())
        item->setSpawnerRef(ActorRef(m_actor->getRef()));
}

void LKF_Receptacle::onSpawnReady(void* receptacle, Actor* actor)
{
    static_cast<LKF_Receptacle*>(receptacle)->onRewardSpawned(actor);
}

void LKF_Receptacle::destroyHeldItem()
{
    if (Actor* held = m_itemInPlace.getActor())
        held->requestDestruction();
    m_itemInPlace = ActorRef();
}

// ---- life

void LKF_Receptacle::onActorLoaded(Pickable::HotReloadType hotReload)
{
    LKF_InteractiveGenComponent::onActorLoaded(hotReload);
    m_rewardSpawner.m_callback = &LKF_Receptacle::onSpawnReady;
    m_rewardSpawner.m_callbackUserData = this;
    m_goodTypes = m_goodTypesData;
    m_badAuthorizeTypes = m_badAuthorizeTypesData;
}

void LKF_Receptacle::onResourceReady()
{
    LKF_InteractiveGenComponent::onResourceReady();
    // The finalize step comes before the animation's own load, where no bone
    // index is known yet: without a second look once the resources are ready
    // a receptacle whose animation has the item bone would hold every item
    // at its offset, never on that bone.
    if (m_itemBoneIndex >= 0 || m_actor == nullptr)
        return;
    if (const AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>())
        m_itemBoneIndex = anim->getBoneIndex(StringID(ReceptacleItemBone));
}

void LKF_Receptacle::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_itemInPlace = ActorRef();
    if (m_actor == nullptr)
        return;
    for (u32 list = 0; list < Senders_Count; ++list)
    {
        for (EventSender* sender : m_senders[list])
            sender->init(m_actor, list == Senders_Refused);
    }
    m_onBadItemEvent.init(m_actor, false);
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(link);
        while (Actor* initial = it.getNextActorWithTag(ReceptacleInitItem))
        {
            if (initial->GetComponent<LKF_InteractiveGenComponent>() != nullptr)
                setItem(initial);
        }
    }
    const AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>();
    m_itemBoneIndex = anim != nullptr ? anim->getBoneIndex(StringID(ReceptacleItemBone)) : -1;
    if (!m_rewardActorPath.isEmpty() && !m_rewardSpawner.isRegistered())
        m_rewardSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), m_rewardActorPath, 1,
                                       ReceptacleRewardPool);
    if (!m_eventsListened)
    {
        m_eventsListened = true;
        m_actor->registerEvent(EventPause::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventReceptacleItemTypes::GetClassCRCStatic(), this);
    }
    AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_Receptacle::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    if (m_dogCanUse)
    {
        m_userMask |= User_Dog;
        m_interaction.m_mask |= User_Dog;
    }
}

void LKF_Receptacle::onBecomeInactive()
{
    LKF_InteractiveGenComponent::onBecomeInactive();
    if (!m_keepItemOnDeactivate)
        destroyHeldItem();
}

void LKF_Receptacle::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    m_rewardSpawner.clear();
    if (Actor* reward = m_rewardSpawned.getActor())
        reward->requestDestruction();
    m_rewardSpawned = ActorRef();
    if (!m_keepItemOnDeactivate)
        destroyHeldItem();
    if (m_eventsListened && m_actor != nullptr)
    {
        m_eventsListened = false;
        m_actor->unregisterEvent(EventPause::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(EventShow::GetClassCRCStatic(), this);
        m_actor->unregisterEvent(LKF_EventReceptacleItemTypes::GetClassCRCStatic(), this);
    }
}

void LKF_Receptacle::onReset()
{
    LKF_InteractiveGenComponent::onReset();
    m_itemInPlace = ActorRef();
    m_openBubbleTag = StringID();
    setStatus(Status_Free);
}

// The restored item is taken back as it lies, and its placing outcome (its
// senders and its bubble) is told again; it is neither released, nor handed
// back, nor destroyed for a reward, and no reward is given again.
void LKF_Receptacle::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    if (!m_itemInPlace.isValid())
        return;
    // The restored item is placed again, which repeats its outcome.
    const ActorRef held = m_itemInPlace;
    ActorRef scratch;
    setItemInPlace(held, scratch);
}

void LKF_Receptacle::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    if (Actor* player = mainPlayerActor())
        m_rewardSpawner.update(player->getScene());
    Actor* held = m_itemInPlace.getActor();
    if (held == nullptr)
        return;
    const AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>();
    Vec3d bonePos;
    f32 boneAngle = 0.0f;
    if (m_itemBoneIndex >= 0 && anim != nullptr && anim->getBonePos(u32(m_itemBoneIndex), bonePos) &&
        anim->getBoneAngle(u32(m_itemBoneIndex), boneAngle))
    {
        held->setPos(Vec3d(bonePos.x, bonePos.y, m_actor->getDepth()));
        held->setAngle(boneAngle + ReceptacleBoneAngleTurn);
        return;
    }
    const Vec2d pos = m_actor->get2DPos();
    held->setPos(Vec3d(pos.x + m_holding.itemOffset.x, pos.y + m_holding.itemOffset.y, m_actor->getDepth()));
}

void LKF_Receptacle::onEvent(Event* event)
{
    if (event->IsClassCRC(EventPause::GetClassCRCStatic()) || event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        if (Actor* held = m_itemInPlace.getActor())
            held->onEvent(event);
        return;
    }
    if (const auto* enable = receptacleEvent<LKF_EventEnable>(event))
    {
        m_enabled = enable->getEnable();
        if (!m_enabled)
            m_feedbackDisplayed = false;
        return;
    }
    if (receptacleEvent<LKF_EventReset>(event) != nullptr)
    {
        onReset();
        return;
    }
    if (const auto* generic = receptacleEvent<EventGeneric>(event))
    {
        if (generic->getId() == ReceptacleAvailable)
            m_acceptsItems = generic->getValue();
        else if (generic->getId().getId() == ReceptacleBubbleClosed && m_openBubbleTag.isValid())
        {
            const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
            if (link != nullptr)
            {
                AIUtils::LinkIterator it(link);
                Actor* bubble = it.getNextActorWithTag(m_openBubbleTag);
                if (bubble != nullptr && event->getSender() == bubble->getRef())
                {
                    m_openBubbleTag = StringID();
                    setStatus(Status_Free);
                }
            }
        }
        return;
    }
    if (const auto* display = receptacleEvent<LKF_InteractiveDisplayEvent>(event))
    {
        m_feedbackFlash = display->getTapped();
        if (!m_feedbackFlash)
            m_feedbackDisplayed = display->getDisplay();
        if (Actor* held = m_itemInPlace.getActor())
            held->onEvent(event);
        if (const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr)
        {
            AIUtils::LinkIterator it(link);
            while (Actor* piece = it.getNextActorWithTag(ReceptacleFeedback))
                piece->onEvent(event);
        }
        return;
    }
    if (const auto* types = receptacleEvent<LKF_EventReceptacleItemTypes>(event))
    {
        if (types->getClearLists())
        {
            m_goodTypes.clear();
            m_badAuthorizeTypes.clear();
        }
        m_goodTypes.push_back(types->getAcceptedType());
        m_badAuthorizeTypes.push_back(types->getAuthorizedWrongType());
    }
}
} // namespace ZOR
