#include "LKF/GPE/AvatarSwapper.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
const StringID Tag_Target(0xFC4D8276u);
const StringID Tag_Source(0xE9ECB0BEu);
// The characters in the order the data declares them.
constexpr i32 DeclaredCharacters[] = {2, 1, 3, 8, 9, 4, 5, 13, 12, 10, 11, 6, 7};
// The game mode of a player that plays.
constexpr u32 PlayingMode = 1;

// The last linked actor carrying the tag (invalid: none).
ActorRef lastLinkedWithTag(const LinkComponent* link, const StringID& tag)
{
    ActorRef found;
    if (link == nullptr)
        return found;
    AIUtils::LinkIterator it(link);
    while (Actor* child = it.getNextActorWithTag(tag))
        found = ActorRef(child->getRef());
    return found;
}
} // namespace

void LKF_AvatarSwapper::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    i32 character = static_cast<i32>(m_character);
    serializer->SerializeEnumBegin("character", character);
    if (serializer->IamDescriptor())
    {
        for (i32 value : DeclaredCharacters)
            serializer->SerializeEnumVar(value, "");
    }
    serializer->SerializeEnumEnd();
    m_character = static_cast<e_LKF_MainChar>(character);
    serializer->Serialize("moveSource", m_moveSource);
}

// ---- life

void LKF_AvatarSwapper::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    if (!m_eventRegistered)
    {
        m_eventRegistered = true;
        m_actor->registerEvent(LKF_EventSwapMainCharacter::GetClassCRCStatic(), this);
    }
    m_detector = m_actor->GetComponent<PhantomDetectorComponent>();
    m_link = m_actor->GetComponent<LinkComponent>();
    m_target = lastLinkedWithTag(m_link, Tag_Target);
    m_source = lastLinkedWithTag(m_link, Tag_Source);
}

void LKF_AvatarSwapper::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    if (m_eventRegistered && m_actor != nullptr)
    {
        m_eventRegistered = false;
        m_actor->unregisterEvent(LKF_EventSwapMainCharacter::GetClassCRCStatic(), this);
    }
}

void LKF_AvatarSwapper::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (!event->IsClassCRC(LKF_EventSwapMainCharacter::GetClassCRCStatic()))
        return;
    const e_LKF_MainChar asked = static_cast<const LKF_EventSwapMainCharacter*>(event)->getCharacter();
    Swap(asked == MainChar_Default ? m_character : asked);
}

// ---- swapping

void LKF_AvatarSwapper::Swap(e_LKF_MainChar character)
{
    Actor* player =
        GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    if (player == nullptr)
    {
        ZOR_LOG_WARNING("LKF_AvatarSwapper: no main player to swap");
        return;
    }
    const Vec3d playerPos = player->getPos();
    ActorRef waistItem;
    if (Actor* target = m_target.getActor())
    {
        if (LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>())
        {
            if (!tavish->m_carriedInHand)
                waistItem = tavish->getCarriedItem();
            tavish->dropCurrentItem();
        }
        const LKF_Actor_Rea* counterpart = target->GetComponent<LKF_Actor_Rea>();
        const ActorRef heldItem = counterpart != nullptr ? counterpart->getHeldItem() : ActorRef();
        m_swapPending = true;
        if (LKF_GameManager* game = LKF_GameManager::getInstance())
            game->setCurrentCharacter(character, true, target->getPos(), game->getCurrentGameScreenClassId(), true,
                                      target->isFlipped(), heldItem);
    }
    if (Actor* source = m_source.getActor())
    {
        source->setIsRunning(true);
        if (m_moveSource)
            source->setPos(playerPos);
        if (LKF_Actor_Rea* counterpart = source->GetComponent<LKF_Actor_Rea>())
            counterpart->setItemAtWaist(waistItem);
    }
}

void LKF_AvatarSwapper::Update(f32)
{
    if (m_detector != nullptr)
    {
        const u32 count = m_detector->getActorsInsideCount();
        if (count > m_detectedCount)
        {
            for (const ActorRef& ref : m_detector->getActorsInside())
            {
                const Actor* detected = ref.getActor();
                if (detected != nullptr && detected->GetComponent<LKF_Tavish>() != nullptr)
                    Swap(m_character);
            }
        }
        m_detectedCount = count;
    }
    if (!m_swapPending)
        return;
    LKF_GameManager* game = LKF_GameManager::getInstance();
    const Player* current = game != nullptr ? game->getPlayer(game->getCharactersPlayerIndex()) : nullptr;
    const Actor* actor = current != nullptr ? current->getActor() : nullptr;
    if (actor == nullptr || current->getGameMode() != PlayingMode || !actor->isPhysicalReady())
        return;
    if (Actor* target = m_target.getActor())
        target->setIsRunning(false);
    m_swapPending = false;
}
} // namespace ZOR
