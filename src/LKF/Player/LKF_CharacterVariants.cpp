#include "LKF/Player/LKF_CharacterVariants.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
namespace
{
using namespace TavishState;

constexpr u32 ItemLever = 6;
constexpr u32 ItemLadder = 9;
constexpr u32 ItemHandle = 10;
constexpr u32 ItemMine = 11;
constexpr u32 ItemWheel = 12;
constexpr u32 ItemDraggable = 14;
constexpr u32 ItemBarbedWire = 15;

void dropItemInHand(LKF_Tavish& character)
{
    if (character.m_carriedInHand && character.m_carriedItem.getActor() != nullptr)
        character.dropItem(character.m_carriedItem, LKF_InteractiveGenComponent::Status_Free, true);
}

// The use of an interactive by its item type.
void reducedUse(LKF_Tavish& character, Actor& target, const LKF_InteractiveGenComponent& interactive, bool tapped)
{
    switch (interactive.getItemType())
    {
    case ItemLever:
    {
        const LKF_Lever* lever = target.GetComponent<LKF_Lever>();
        if (lever != nullptr && !lever->isReady())
            return;
        if (!tapped)
            return;
        if (character.getCurrentItemType() != ItemHandle || !character.m_carriedInHand)
            dropItemInHand(character);
        character.changeStateWithExit(STATE_USE);
        return;
    }
    case ItemWheel:
    {
        const LKF_Wheel* wheel = target.GetComponent<LKF_Wheel>();
        if ((wheel == nullptr || wheel->isReady()) && tapped)
            character.changeStateWithExit(STATE_USE);
        return;
    }
    case ItemLadder:
    case ItemDraggable:
    case ItemBarbedWire:
        if (tapped)
            character.changeStateWithExit(STATE_USE);
        return;
    case ItemMine:
        if (tapped)
            character.changeStateWithExit(STATE_MINE_DEFUSE);
        return;
    default:
        if (character.getCurrentStateId() != STATE_USE)
            character.changeStateWithExit(STATE_USE);
        return;
    }
}
} // namespace

void applyCharacterTuning(LKF_Tavish& character, f32 moveBlendRate, f32 walkSpeedFactor, const Vec2d& aimOriginOffset)
{
    character.m_moveBlendRate = moveBlendRate;
    character.m_walkSpeedFactor = walkSpeedFactor;
    character.m_aimOriginOffset = aimOriginOffset;
}

void handleReducedInteraction(LKF_Tavish& character)
{
    if (!character.checkInteraction(false))
        return;
    character.setWantedTarget(ActorRef());
    const ActorRef current = character.m_interactionActor;
    Actor* target = current.getActor();
    if (target == nullptr)
        return;
    const bool tapped = character.m_tapTarget.isValid() && character.m_tapTarget == current;
    const LKF_InteractiveGenComponent* interactive = target->GetComponent<LKF_InteractiveGenComponent>();
    switch (character.m_pendingKind)
    {
    case DRCInteract_Grab:
    case DRCInteract_GrabAlt:
        if (!tapped || (interactive != nullptr && !interactive->isUsableByPlayer()))
            return;
        dropItemInHand(character);
        character.changeStateWithExit(STATE_GRAB);
        return;
    case DRCInteract_Use:
        if (interactive != nullptr)
            reducedUse(character, *target, *interactive, tapped);
        return;
    case DRCInteract_Dog:
        character.changeStateWithExit(STATE_DOG);
        return;
    case DRCInteract_GoDepth:
        character.setWantedTarget(current);
        character.changeStateWithExit(STATE_GODEPTH);
        return;
    default:
        return;
    }
}
} // namespace ZOR
