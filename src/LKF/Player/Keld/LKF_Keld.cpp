#include "LKF/Player/Keld/LKF_Keld.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/DisguiseScreen.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/LKF_CharacterVariants.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>

namespace ZOR
{
namespace
{
// One patch swap of the animation (an empty replacement hides the patch).
struct PatchSwap
{
    const char* from;
    const char* to;
};

constexpr PatchSwap HatM[] = {{"T_Hat", "T_Hat_M"}};
constexpr PatchSwap BodyM[] = {{"T_Body_Stand", "T_Body_Stand_M"},
                               {"T_Arm_Frt_Stand", "T_Arm_Frt_Stand_M"},
                               {"T_Arm_Bck_Stand", "T_Arm_Bck_Stand_M"},
                               {"T_Patch_01", "T_Patch_01_M"}};
constexpr PatchSwap LegsM[] = {{"T_Leg_Frt_01", "T_Leg_Frt_01_M"}, {"T_Leg_Bck_01", "T_Leg_Bck_01_M"}};
constexpr PatchSwap HatMilitary[] = {{"T_Hat", "T_Hat_Military"}};
constexpr PatchSwap BodyMilitary[] = {{"T_Body_Stand", "T_Body_Stand_Military"},
                                      {"T_Arm_Frt_Stand", "T_Arm_Frt_Stand_Military"},
                                      {"T_Arm_Bck_Stand", "T_Arm_Bck_Stand_Military"},
                                      {"T_Patch_01", "T_Patch_01_Military"}};
constexpr PatchSwap UniformRest[] = {{"T_Leg_Frt_01", "T_Leg_Frt_01_Military"},
                                     {"T_Leg_Bck_01", "T_Leg_Bck_01_Military"},
                                     {"T_Arm_Frt_03", "T_Arm_Frt_03_M"},
                                     {"T_Arm_Bck_02", "T_Arm_Bck_02_M"},
                                     {"T_Arm_Frt_02", "T_Arm_Frt_02_M"}};
constexpr PatchSwap KitMilitary[] = {{"T_Bag_Patch", "T_Bag_Patch_Military"},
                                     {"T_Gun_Patch", "T_Gun_Patch_Military"},
                                     {"T_Knife_Patch", "T_Knife_Patch_Military"},
                                     {"T_Flask_Patch", "T_Flask_Patch_Military"}};
constexpr PatchSwap LegsMilitary[] = {{"T_Leg_Frt_01", "T_Leg_Frt_01_Military"},
                                      {"T_Leg_Bck_01", "T_Leg_Bck_01_Military"}};
constexpr PatchSwap GasMaskOn[] = {{"T_Hat", ""},        {"T_Head_With_Hat", "T_Head_With_GasMask"},
                                   {"T_Mouth_Gas", ""},  {"T_Mouth_Happy", ""},
                                   {"T_Mouth_Open", ""}, {"T_Mouth_Sad", ""}};
constexpr PatchSwap HelmetOff[] = {{"T_Head_With_Hat", "T_Head_Without_Hat"}, {"T_Hat", ""}};

StringID patchId(const char* name)
{
    return name[0] == '\0' ? StringID() : StringID(name);
}

template <size_t N>
void swapPatches(AnimatedComponent* anim, const PatchSwap (&swaps)[N])
{
    if (anim == nullptr)
        return;
    for (const PatchSwap& swap : swaps)
        anim->setPatchChange(patchId(swap.from), patchId(swap.to));
}

constexpr f32 DisguiseMinTime = 1.0f;
} // namespace

void LKF_Keld::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Tavish");
    LKF_Tavish::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Tavish");
}

i32 LKF_Keld::disguiseTypeOfCharacter(i32 character)
{
    static constexpr i32 types[] = {5, 6, 6, 6, 3, 4, 2, 1, 7};
    return character >= 6 && character <= 14 ? types[character - 6] : i32(DisguiseElement::SoldierFr);
}

i32 LKF_Keld::characterOfDisguiseType(i32 type)
{
    static constexpr i32 characters[] = {13, 12, 10, 11, 6, 7, 14};
    return type >= 1 && type <= 7 ? characters[type - 1] : 2;
}

void LKF_Keld::onBecomeActive()
{
    LKF_Tavish::onBecomeActive();
    applyCharacterTuning(*this, 3.0f, 1.0f, Vec2d(0.0f, 0.0f));
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const i32 character = manager != nullptr ? i32(manager->getCurrentCharacter()) : -1;
    m_faction = LKF_DisguiseScreen::getFaction(disguiseTypeOfCharacter(character));
    m_disguiseElements.clear();
}

void LKF_Keld::resetLookAfterLoad()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const i32 character = manager != nullptr ? i32(manager->getCurrentCharacter()) : -1;
    if (character == k_altLocomotionCharacter)
        m_optFlagMode = true;
    else if (const LKF_Tavish_Template* tpl = getTavishTemplate())
        m_curSlowSpeed = tpl->m_slowSpeed;
    if (m_animComponent != nullptr)
        m_animComponent->clearPatchChange();
}

void LKF_Keld::onCheckpointLoaded()
{
    LKF_Tavish::onCheckpointLoaded();
    resetLookAfterLoad();
    // The checkpoint's look, put on by the base's checkpoint step and wiped
    // by the reset above, comes back: the gas mask and the pieces the
    // checkpoint lists (otherwise the mask would be worn but not shown).
    if (m_gasMask)
        swapPatches(m_animComponent, GasMaskOn);
    const GameManager* manager = GameManager::s_instance;
    const Actor* checkpoint = manager != nullptr ? manager->getCurrentCheckpoint() : nullptr;
    const CheckpointComponent* component =
        checkpoint != nullptr ? checkpoint->GetComponent<CheckpointComponent>() : nullptr;
    if (component == nullptr)
        return;
    for (const CheckpointComponent::DisguiseElement& element : component->getDisguiseElements())
        swapElementPatches(static_cast<DisguiseElement::e_Type>(element.m_type));
}

void LKF_Keld::onFinalizeLoad()
{
    LKF_Tavish::onFinalizeLoad();
    resetLookAfterLoad();
}

void LKF_Keld::onCheckpointReached(Actor* checkpoint, bool fromLoad)
{
    LKF_Tavish::onCheckpointReached(checkpoint, fromLoad);
    const CheckpointComponent* component =
        checkpoint != nullptr ? checkpoint->GetComponent<CheckpointComponent>() : nullptr;
    if (component == nullptr)
        return;
    if (component->getGasMask())
        putGazMask();
    else
        removeGazMask();
    for (const CheckpointComponent::DisguiseElement& element : component->getDisguiseElements())
        addDisguiseElement(static_cast<DisguiseElement::e_Type>(element.m_type));
}

void LKF_Keld::onEvent(Event* event)
{
    LKF_Tavish::onEvent(event);
    const LKF_EventMPCFlag* flags =
        event != nullptr ? event->DynamicCast<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic()) : nullptr;
    if (flags != nullptr && flags->removeHelmet)
        removeHelmet();
}

void LKF_Keld::addDisguiseElement(DisguiseElement::e_Type element)
{
    m_disguiseElements.push_back(element);
    swapElementPatches(element);
}

void LKF_Keld::swapElementPatches(DisguiseElement::e_Type element)
{
    switch (element)
    {
    case DisguiseElement::Miller:
        swapPatches(m_animComponent, HatM);
        break;
    case DisguiseElement::Gendarme:
        swapPatches(m_animComponent, BodyM);
        break;
    case DisguiseElement::Military:
        swapPatches(m_animComponent, LegsM);
        break;
    case DisguiseElement::OfficerFr:
        swapPatches(m_animComponent, HatMilitary);
        break;
    case DisguiseElement::Prisoner:
        swapPatches(m_animComponent, BodyMilitary);
        break;
    case DisguiseElement::SoldierFr:
        swapPatches(m_animComponent, BodyMilitary);
        swapPatches(m_animComponent, UniformRest);
        break;
    case DisguiseElement::PrisonerRedScarf:
        swapPatches(m_animComponent, KitMilitary);
        break;
    case DisguiseElement::MilitaryLegs:
        swapPatches(m_animComponent, LegsMilitary);
        break;
    default:
        break;
    }
}

void LKF_Keld::putGazMask()
{
    m_gasMask = true;
    swapPatches(m_animComponent, GasMaskOn);
}

void LKF_Keld::removeGazMask()
{
    if (!m_gasMask)
        return;
    m_gasMask = false;
    if (m_animComponent == nullptr)
        return;
    for (const PatchSwap& swap : GasMaskOn)
        m_animComponent->removePatchChange(StringID(swap.from));
}

void LKF_Keld::removeHelmet()
{
    swapPatches(m_animComponent, HelmetOff);
}

void LKF_Keld::enterDisguise()
{
    Actor* target = m_interactionActor.getActor();
    if (target == nullptr)
        return;
    m_disguiseTimer = DisguiseMinTime;
    StringID anim("IDLE");
    const LKF_DisguiseElement* element = target->GetComponent<LKF_DisguiseElement>();
    if (element != nullptr && element->getDisguiseAnim().isValid() && m_animComponent != nullptr &&
        m_animComponent->isNodeValid(element->getDisguiseAnim()))
    {
        anim = element->getDisguiseAnim();
        m_actor->setIsFlipped(target->get2DPos().x < m_actor->get2DPos().x);
    }
    playAnim(anim);
    if (target->GetComponent<LKF_DisguiseScreen>() != nullptr && m_carriedItem.isValid())
    {
        m_handedItem = m_carriedItem;
        m_carriedItem = ActorRef();
        m_carriedInHand = false;
    }
    EventActivate activate;
    activate.setSender(m_actor->getRef());
    activate.setActivator(m_actor->getRef());
    target->onEvent(&activate);
}

void LKF_Keld::updateDisguise(f32 dt)
{
    const CurrentAnim anim = getCurrentAnim();
    if (!anim.finished)
    {
        m_disguiseTimer = std::max(0.0f, m_disguiseTimer - dt);
        if (m_disguiseTimer > 0.0f || !anim.looped)
            return;
    }
    Actor* target = m_interactionActor.getActor();
    const LKF_InteractiveGenComponent* interactive =
        target != nullptr ? target->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    const u32 itemType = interactive != nullptr ? interactive->getItemType() : 0u;
    if (itemType == k_itemGasMask)
    {
        putGazMask();
        // The mask is on: without leaving the state here the character
        // would stay locked in it for good.
        exitDisguise();
        return;
    }
    if (itemType == k_itemDisguiseElement)
    {
        if (LKF_DisguiseElement* element = target->GetComponent<LKF_DisguiseElement>())
        {
            addDisguiseElement(element->getElementType());
            element->sendEventToChildren();
        }
        exitDisguise();
        return;
    }
    LKF_DisguiseScreen* screen = target != nullptr ? target->GetComponent<LKF_DisguiseScreen>() : nullptr;
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (screen != nullptr && manager != nullptr)
    {
        const i32 oldCharacter = i32(manager->getCurrentCharacter());
        const i32 character = characterOfDisguiseType(screen->getEffectiveCostume());
        // The manager keeps the item put down behind the screen for the new
        // character.
        manager->setCurrentCharacter(static_cast<e_LKF_MainChar>(character), true, m_actor->getPos(),
                                     manager->getCurrentGameScreenClassId(), true, isFacingLeft(), m_handedItem);
        m_handedItem = ActorRef();
        screen->sendEventToChildren();
        screen->setDisguiseType(disguiseTypeOfCharacter(oldCharacter));
    }
    exitDisguise();
}

void LKF_Keld::exitDisguise()
{
    EventGeneric disguise;
    disguise.setSender(m_actor->getRef());
    disguise.setId(StringID("DISGUISE"));
    m_actor->onEvent(&disguise);
    m_moveMode = 0;
    m_backOnGround = true;
    changeStateWithExit(TavishState::STATE_IDLE);
}
} // namespace ZOR
