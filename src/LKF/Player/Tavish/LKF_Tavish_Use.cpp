// The player controller: using objects. Entering STATE_USE dispatches by the
// used object's item type; each frame updateUse and the STATE_USE rules of
// the transition step drive the object's own sequence (lever, wheel,
// generic interactive, button, receptacle, rack), and onExitUse ends it.
// The animation-marker table all states read lives here too.

#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/GPE/Heal.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Rack.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/ScopeFireOrder.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Player/Tavish/SubStates/LadderState.h"
#include "LKF/Player/Tavish/SubStates/PushPullState.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/World.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
using namespace TavishState;

namespace
{
// Item types of the used objects.
constexpr u32 k_typeLever = 6;
constexpr u32 k_typeLadder = 9;
constexpr u32 k_typeLeverHandle = 10;
constexpr u32 k_typeWheel = 12;
constexpr u32 k_typePushPull = 14;
constexpr u32 k_typeBarbedWire = 15;
constexpr u32 k_typePushPullLow = 20;
constexpr u32 k_typeWheelHandle = 23;
constexpr u32 k_typePushPullHeavy = 24;
constexpr u32 k_typeGeneric = 26;
constexpr u32 k_typeButton = 27;
constexpr u32 k_typeReceptacle = 34;
constexpr u32 k_typeScopeFireOrder = 50;
constexpr u32 k_typeHeal = 51;
constexpr u32 k_typeDisguise = 53;
constexpr u32 k_typeVehicle = 54;
constexpr u32 k_typeRack = 55;
constexpr u32 k_typeDisguiseAlt = 57;

// The interactive refuses while it carries this flag.
constexpr u32 k_flagUseBlocked = 0x40u;
// The missing-handle cue sent to a lever or a wheel.
const StringID k_eventMissingHandle(0xAC458A40u);
const StringID k_eventTavishOn("TAVISH_ON");
const StringID k_eventTavishOff("TAVISH_OFF");
const StringID k_eventOn("ON");

const StringID k_animIdle("IDLE");
using TavishAnim::k_animCannotUse;
using TavishAnim::k_animCannotUseHeavy;
const StringID k_animLeverPullEnter("LEVER_PULL_ENTER");
const StringID k_animLeverPushEnter("LEVER_PUSH_ENTER");
const StringID k_animLeverPullIdle("LEVER_PULL_IDLE");
const StringID k_animLeverPushIdle("LEVER_PUSH_IDLE");
const StringID k_animLeverPull("LEVER_PULL");
const StringID k_animLeverPush("LEVER_PUSH");
const StringID k_animLeverPullExit("LEVER_PULL_EXIT");
const StringID k_animLeverPushExit("LEVER_PUSH_EXIT");
const StringID k_animLeverAuto("LEVER_AUTO");
const StringID k_animLeverPlug("LEVER_PLUG");
const StringID k_animWheelEnter("WHEEL_ENTER");
const StringID k_animWheelIdle("WHEEL_IDLE");
const StringID k_animWheelTurnUp("WHEEL_TURN_UP");
const StringID k_animWheelTurnDown("WHEEL_TURN_DOWN");
const StringID k_animWheelExit("WHEEL_EXIT");
const StringID k_animCarryPut("CARRY_PUT");
const StringID k_animItemGive("ITEM_GIVE");
const StringID k_animTriggerDo("TRIGGER_DO");
const StringID k_animTriggerExit("TRIGGER_EXIT");
const StringID k_animPushPullExit("PUSH_PULL_EXIT");
const StringID k_animPushPullExitAlt(0xD80C2A3Bu);
// The button's enter, wait, press, pressed and leave animations.
const StringID k_animButtonEnter(0xAF868073u);
const StringID k_animButtonWait(0x4224014Cu);
const StringID k_animButtonPress(0xEB4AA40Au);
const StringID k_animButtonPressed(0x788850EBu);
const StringID k_animButtonLeave(0xA9892E8Fu);
// The rack's give animation after its lock opened.
const StringID k_animRackUnlockGive(0x7BEEA3A9u);
// The wheel animation input of the turn.
const StringID k_inputWheelRotation(0x2E6F1DE9u);
// The lever's automatic move is halfway past this frame.
constexpr f32 k_leverAutoHalfFrame = 50.0f;
// The handle reaches the hand past this frame of the plug animation.
constexpr f32 k_leverPlugHandFrame = 30.0f;
constexpr f32 k_framesPerSecond = 60.0f;

// Animation marker ids.
constexpr u32 k_markerHit = 0xD72B73E9u;
constexpr u32 k_markerLadder = 0x066CCB3Au;
constexpr u32 k_markerStop = 0x3EADABFDu;
constexpr u32 k_markerGo = 0xC0A0E2BAu;
constexpr u32 k_markerDigMoveOn = 0x139F7B15u;
constexpr u32 k_markerDigMoveOff = 0x6BCB596Du;
constexpr u32 k_markerDigHit = 0x5B8E7316u;
constexpr u32 k_markerBarbedWire1 = 0x310DB4F5u;
constexpr u32 k_markerBarbedWire2 = 0x48C42899u;
constexpr u32 k_markerRackGive = 0xCE37E00Eu;
constexpr u32 k_markerGenericActivate = 0x0B0D2F19u;
constexpr u32 k_markerHandle = 0x6C12AB8Fu;
constexpr u32 k_markerThrow = 0x503BBAFFu;
constexpr u32 k_markerPut = 0x6D773128u;
constexpr u32 k_markerReceptacleDone = 0x9FAF0AACu;
constexpr u32 k_markerDrop = 0x97F76CEBu;
constexpr u32 k_markerButtonOn = 0xA25CC804u;
constexpr u32 k_markerMoveSuspendOn = 0xA603DE2Fu;
constexpr u32 k_markerMoveSuspendOff = 0x5142BEB3u;
constexpr u32 k_markerActionLock = 0x62B78C54u;

template <typename T>
T* componentOf(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<T>() : nullptr;
}

u32 itemTypeOfRef(const ActorRef& ref)
{
    const LKF_InteractiveGenComponent* interactive = componentOf<LKF_InteractiveGenComponent>(ref);
    return interactive != nullptr ? interactive->getItemType() : 0u;
}

bool isInside(const Actor& actor, const Vec3d& point)
{
    const AABB& box = actor.getAABB();
    return LKF_Tavish::isInRectangle(Vec2d(point.x, point.y), box.getMin(), box.getMax());
}
} // namespace

// ---- small helpers

void LKF_Tavish::sendGenericTo(const ActorRef& target, const StringID& id)
{
    Actor* actor = target.getActor();
    if (actor == nullptr || m_actor == nullptr)
        return;
    EventGeneric event;
    event.setSender(m_actor->getRef());
    event.setActivator(m_actor->getRef());
    event.setId(id);
    actor->onEvent(&event);
}

void LKF_Tavish::sendActivateTo(const ActorRef& target)
{
    Actor* actor = target.getActor();
    if (actor == nullptr || m_actor == nullptr)
        return;
    EventActivate event;
    event.setSender(m_actor->getRef());
    actor->onEvent(&event);
}

bool LKF_Tavish::isPlaying(const StringID& anim) const
{
    return getCurrentAnim().id == anim;
}

bool LKF_Tavish::hasFinished(const StringID& anim) const
{
    const CurrentAnim current = getCurrentAnim();
    return current.id == anim && current.finished;
}

void LKF_Tavish::playAnimRestart(const StringID& anim)
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim, 0xFFFFFFFFu, true);
}

void LKF_Tavish::takeInteractiveDepth()
{
    Actor* interactive = m_interactionActor.getActor();
    if (interactive == nullptr || m_actor == nullptr)
        return;
    m_savedDepth = m_actor->getDepth();
    m_actor->setDepth(interactive->getDepth());
}

void LKF_Tavish::placeAtInteractive(Actor& interactive, bool nearSide)
{
    const Vec2d offset = getInteractionOffset(interactive.getRef(), nearSide);
    const bool wasDisabled = m_physComponent != nullptr && m_physComponent->getDisabled();
    if (m_physComponent != nullptr)
    {
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
        m_physComponent->setDisabled(true);
    }
    Vec3d pos = m_actor->getPos();
    pos.x = interactive.getPos().x + offset.x;
    m_actor->setPos(pos);
    if (m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(wasDisabled);
        m_physComponent->recomputeOnChangingPolyline(0.1f);
    }
}

void LKF_Tavish::teleportOnEntryPos()
{
    if (Actor* interactive = m_interactionActor.getActor())
        placeAtInteractive(*interactive, false);
}

void LKF_Tavish::setCameraIgnoreZ(bool ignore)
{
    CameraControllerManager* manager = CameraControllerManager::getManagerFromId(1);
    if (manager == nullptr)
        return;
    auto* camera = dynamic_cast<InGameCameraComponent*>(manager->getInGameCamera());
    if (camera == nullptr)
        return;
    if (InGameCameraComponent::Controller* controller = camera->getMainController())
        controller->setIgnoreZ(ignore);
}

void LKF_Tavish::endUseToIdle()
{
    restoreSavedDepth();
    m_interactionRepick = true;
    m_useEnded = false;
    changeStateWithExit(STATE_IDLE);
}

// ---- entering, updating and leaving the use

void LKF_Tavish::enterUse()
{
    Actor* target = m_interactionActor.getActor();
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (target == nullptr || interactive == nullptr || m_actor == nullptr)
        return;
    m_lastBumpedActor = ActorRef();
    m_useEnded = false;
    sendGenericTo(m_interactionActor, k_eventTavishOn);
    if (!GameManagerServices::padConnected())
    {
        m_useButtonHeld = true;
        m_useDone = false;
    }
    setCameraIgnoreZ(true);
    clearFeedbacks(true);

    bool nearSide = false;
    switch (interactive->getItemType())
    {
    case k_typeLever:
        takeInteractiveDepth();
        enterLever();
        break;
    case k_typeLadder:
        m_ladderMarker = false;
        if (m_ladderState != nullptr)
            m_ladderState->onEnter();
        break;
    case k_typeWheel:
        takeInteractiveDepth();
        enterWheel();
        break;
    case k_typePushPull:
    case k_typePushPullLow:
    case k_typePushPullHeavy:
        takeInteractiveDepth();
        if (m_pushPullState != nullptr)
            m_pushPullState->onEnter();
        interactive->onGrab();
        break;
    case k_typeBarbedWire:
        enterBarbedWire();
        break;
    case k_typeGeneric:
        takeInteractiveDepth();
        enterGenericInter();
        break;
    case k_typeButton:
    {
        takeInteractiveDepth();
        bool faceLeft = m_approachFromLeft ? false : true;
        if (interactive->getSide() == 1)
            faceLeft = false;
        else if (interactive->getSide() == 2)
            faceLeft = true;
        m_actor->setIsFlipped(faceLeft);
        m_stateAnim = k_animButtonEnter;
        playAnim(m_stateAnim);
        m_useEnded = false;
        m_wantedDirection = 0;
        m_buttonOnSent = false;
        nearSide = true;
        break;
    }
    case k_typeReceptacle:
    {
        const LKF_Receptacle* receptacle = target->GetComponent<LKF_Receptacle>();
        if (receptacle != nullptr && receptacle->takesUserDepth())
            takeInteractiveDepth();
        enterReceptacle();
        break;
    }
    case k_typeScopeFireOrder:
        takeInteractiveDepth();
        sendActivateTo(m_interactionActor);
        if (LKF_ScopeFireOrder* scope = target->GetComponent<LKF_ScopeFireOrder>())
        {
            EventActivate activate;
            activate.setSender(m_actor->getRef());
            scope->onEvent(&activate);
        }
        playAnim(k_animIdle);
        break;
    case k_typeHeal:
    {
        LKF_Heal* heal = target->GetComponent<LKF_Heal>();
        if (heal == nullptr || heal->isHealed())
            break;
        if (heal->getNeededItemType() == 0 || heal->getNeededItemType() == getCurrentItemType())
        {
            playAnim(k_animIdle);
            if (heal->getHealerSide() == 1)
                m_actor->setIsFlipped(false);
            else if (heal->getHealerSide() == 2)
                m_actor->setIsFlipped(true);
            heal->changeState(LKF_Heal::Healing);
            changeStateWithExit(STATE_HEAL);
            enterHeal();
        }
        else
            playAnim(k_animCannotUse);
        break;
    }
    case k_typeDisguise:
    case k_typeDisguiseAlt:
        takeInteractiveDepth();
        enterDisguise();
        break;
    case k_typeVehicle:
        takeInteractiveDepth();
        enterDrive();
        break;
    default:
        break;
    }

    if (interactive->isTeleportToEntry() && m_interactionActor.getActor() != nullptr)
        placeAtInteractive(*target, nearSide);
}

void LKF_Tavish::updateUse(f32 dt)
{
    if (!GameManagerServices::padConnected())
        m_useButtonHeld = !m_useDone;
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (interactive == nullptr)
        return;
    const bool entering = m_stateMachine.m_stateChanged;
    if ((interactive->isActive() && !interactive->hasFlag(k_flagUseBlocked)) || m_useEnded)
    {
        switch (interactive->getItemType())
        {
        case k_typeLever:
            if (!entering)
                updateLever();
            if (isPlaying(k_animLeverAuto))
                m_wantedDirection = 0;
            if ((m_useReady && m_tapFlag) || (!m_useButtonHeld && m_useReady && !m_actionLock))
            {
                Actor* leverActor = m_interactionActor.getActor();
                const StringID current = getCurrentAnim().id;
                const bool outside = leverActor == nullptr || !isInside(*leverActor, m_touchStartWorldPos);
                if ((outside || !m_useButtonHeld) && m_stateAnim != k_animLeverPullEnter &&
                    m_stateAnim != k_animLeverPushEnter && current != k_animCannotUse &&
                    current != k_animLeverPushExit && current != k_animLeverPullExit)
                {
                    m_actionLock = true;
                    const LKF_Lever* lever = componentOf<LKF_Lever>(m_interactionActor);
                    if (lever != nullptr && lever->isBroken())
                    {
                        if (getCurrentItemType() != k_typeLeverHandle)
                            playAnim(k_animCannotUse);
                        restoreSavedDepth();
                    }
                    else if (lever != nullptr && lever->isAuto())
                    {
                        const CurrentAnim anim = getCurrentAnim();
                        const bool firstHalf = m_stateAnim == k_animLeverAuto && anim.id == k_animLeverAuto &&
                                               anim.time * k_framesPerSecond < k_leverAutoHalfFrame;
                        playAnim(firstHalf ? k_animLeverPushExit : k_animLeverPullExit);
                    }
                    else
                        playAnim(lever != nullptr && lever->isOn() ? k_animLeverPushExit : k_animLeverPullExit);
                    exitUseLever();
                }
            }
            break;
        case k_typeLadder:
            if (!entering && m_ladderState != nullptr)
                m_ladderState->onUpdate(dt);
            break;
        case k_typeWheel:
            if (!entering)
                updateWheel(dt);
            break;
        case k_typeBarbedWire:
            if (!entering)
                updateBarbedWire();
            break;
        case k_typeGeneric:
            if (!entering)
            {
                updateGenericInter();
                m_wantedDirection = 0;
            }
            break;
        case k_typeDisguise:
        case k_typeDisguiseAlt:
            updateDisguise(dt);
            break;
        case k_typeButton:
            if (!entering && !m_useEnded)
                updateButton();
            break;
        case k_typeHeal:
            if (!entering && (!isPlaying(k_animCannotUse) || hasFinished(k_animCannotUse)))
            {
                m_moveMode = 3;
                changeStateWithExit(STATE_IDLE);
            }
            break;
        case k_typeRack:
            updateRack();
            break;
        default:
            break;
        }
        return;
    }

    if (hasFinished(k_animCannotUse) || canBeInterrupted())
        changeStateWithExit(STATE_IDLE);
    else if (!isPlaying(k_animCannotUse) && !(m_animComponent != nullptr && m_animComponent->isInTransition()))
        playAnim(m_heavyItem.isValid() ? k_animCannotUseHeavy : k_animCannotUse);
    interactive->setStatus(0);
    restoreSavedDepth();
    m_interactionRepick = true;
}

void LKF_Tavish::onExitUse()
{
    clearFeedbacks(true);
    setCameraIgnoreZ(false);
    const u32 itemType = itemTypeOfRef(m_interactionActor);
    if (itemType == k_typeGeneric)
        sendGenericTo(m_interactionActor, k_eventTavishOff);
    else if (itemType == k_typePushPullLow)
    {
        if (LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor))
            interactive->onRelease();
    }
}

void LKF_Tavish::transitionUse(f32 dt)
{
    Actor* target = m_interactionActor.getActor();
    if (target == nullptr)
    {
        m_interactionRepick = true;
        resetTarget();
        changeStateWithExit(STATE_IDLE);
        return;
    }
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    const u32 itemType = interactive != nullptr ? interactive->getItemType() : 0u;
    const CurrentAnim anim = getCurrentAnim();
    switch (itemType)
    {
    case k_typeLever:
        if ((anim.id == k_animLeverPullExit || anim.id == k_animLeverPushExit) && (anim.finished || !m_actionLock))
        {
            sendGenericTo(m_interactionActor, k_eventTavishOff);
            m_wantedDirection = 0;
            exitUseLever();
            resetTarget();
            endUseToIdle();
        }
        else if (anim.id == k_animCannotUse && (anim.finished || canBeInterrupted()))
        {
            sendGenericTo(m_interactionActor, k_eventTavishOff);
            m_wantedDirection = 0;
            exitUseLever();
            endUseToIdle();
        }
        break;
    case k_typeWheel:
        if (m_carriedItem.isValid() && m_handleMarker)
            ChangeItemAlpha(0.0f);
        if (anim.id == k_animLeverPlug && anim.finished)
        {
            // The handle stays on the wheel: the wheel is used again, now
            // with its handle.
            m_carriedItem = ActorRef();
            m_carriedInHand = false;
            if (LKF_Wheel* wheel = target->GetComponent<LKF_Wheel>())
                wheel->setNeedsHandle(false);
            m_useReady = true;
            sendGenericTo(m_interactionActor, k_eventTavishOff);
            clearFeedbacks(true);
            changeStateWithExit(STATE_USE);
        }
        else if (anim.id == k_animCannotUse && anim.finished)
        {
            sendGenericTo(m_interactionActor, k_eventTavishOff);
            restoreSavedDepth();
            m_interactionRepick = true;
            changeStateWithExit(STATE_IDLE);
        }
        break;
    case k_typePushPull:
    case k_typePushPullLow:
    case k_typePushPullHeavy:
        if (anim.id != k_animPushPullExit && anim.id != k_animPushPullExitAlt)
        {
            const bool stepAhead = (m_wallKind == k_wallStepRight || m_wallKind == k_wallStepLeft) && !m_wallClear;
            if (interactive->isClimbable() && m_wallActor == m_interactionActor && stepAhead &&
                !m_heavyItem.isValid() && (m_wantedDirection == TavishDirection::Up || m_padUpRequest) &&
                m_lastClimbedActor != m_interactionActor)
            {
                m_padAction = m_padUpRequest ? 1u : 0u;
                m_padUpRequest = false;
                if (m_pushPullState != nullptr)
                    m_pushPullState->onExit();
                changeStateWithExit(STATE_CLIMB);
            }
            else if (m_pushPullState != nullptr)
                m_pushPullState->onUpdate(dt);
        }
        else if (anim.finished || canBeInterrupted())
        {
            if (m_pushPullState != nullptr)
                m_pushPullState->onUseEnded();
            sendGenericTo(m_interactionActor, k_eventTavishOff);
            m_walkTarget = Vec2d(0.0f, 0.0f);
            m_interactionRepick = true;
            m_useEnded = false;
            changeStateWithExit(STATE_IDLE);
        }
        break;
    case k_typeBarbedWire:
        if (anim.id == k_animCannotUse && (anim.finished || canBeInterrupted()))
        {
            m_interactionRepick = true;
            changeStateWithExit(STATE_IDLE);
        }
        else if (anim.id == StringID(0x074D55A1u) && (anim.finished || canBeInterrupted()))
            exitBarbedWire(false);
        else if (anim.id == StringID(0x7AF86B10u) && (anim.finished || canBeInterrupted()))
            exitBarbedWire(true);
        break;
    case k_typeGeneric:
    {
        const StringID action = interactive->getActionAnim();
        const StringID exit = interactive->getExitAnim();
        if (m_genericActivateMarker)
        {
            m_genericActivateMarker = false;
            m_activated = false;
            m_useReady = true;
            sendActivateTo(m_interactionActor);
            sendGenericTo(m_interactionActor, k_eventOn);
        }
        if (!action.isValid() || (anim.id == action && anim.finished))
        {
            m_useDone = true;
            if (!exit.isValid())
            {
                if (!m_activated)
                {
                    sendActivateTo(m_interactionActor);
                    sendGenericTo(m_interactionActor, k_eventOn);
                }
                endUseToIdle();
                break;
            }
        }
        if (exit.isValid() && ((anim.id == exit && anim.finished) || canBeInterrupted()))
        {
            endUseToIdle();
            break;
        }
        if ((m_tapFlag && m_useReady) || !m_useButtonHeld)
        {
            if (exit.isValid())
            {
                if (!m_useButtonHeld && anim.id != exit && !m_useEnded)
                {
                    playAnim(exit);
                    restoreSavedDepth();
                    m_useEnded = true;
                }
            }
            else if (!(isInside(*target, m_touchStartWorldPos) && m_useButtonHeld) && !m_actionLock)
            {
                m_interactionRepick = true;
                resetTarget();
                restoreSavedDepth();
                changeStateWithExit(STATE_IDLE);
            }
        }
        break;
    }
    case k_typeButton:
        if (m_useEnded && anim.id == m_stateAnim && anim.finished)
        {
            m_interactionRepick = true;
            m_useEnded = false;
            changeStateWithExit(STATE_IDLE);
        }
        break;
    case k_typeReceptacle:
        exitReceptacle();
        break;
    case k_typeRack:
        m_interactionRepick = true;
        break;
    default:
        break;
    }
}

// ---- lever

void LKF_Tavish::exitUseLever()
{
    setInteractiveStatus(m_interactionActor, 0);
}

void LKF_Tavish::enterLever()
{
    m_actor->setIsFlipped(false);
    teleportOnEntryPos();
    m_moveMode = 0;
    if (!m_goDepthPadFlag)
        m_wantedDirection = 0;
    LKF_Lever* lever = componentOf<LKF_Lever>(m_interactionActor);
    if (lever == nullptr)
        return;
    if (lever->isBroken())
    {
        const u32 carried = getCurrentItemType();
        if (carried != k_typeLeverHandle && !lever->acceptsItem(carried))
            sendGenericTo(m_interactionActor, k_eventMissingHandle);
        else
        {
            m_stateAnim = k_animLeverPlug;
            m_useReady = false;
        }
    }
    else
        m_stateAnim = !lever->isOn() || lever->isAuto() ? k_animLeverPullEnter : k_animLeverPushEnter;
    playAnimRestart(m_stateAnim);
    lever->setStatus(1);
    m_useReady = false;
    m_actionLock = false;
}

void LKF_Tavish::updateLever()
{
    LKF_Lever* lever = componentOf<LKF_Lever>(m_interactionActor);
    if (m_useEnded || lever == nullptr)
        return;
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id == k_animLeverPullIdle || anim.id == k_animLeverPushIdle)
        m_useReady = true;
    if (anim.id == k_animLeverAuto)
    {
        if (!anim.finished && m_actionLock)
        {
            m_useReady = false;
            return;
        }
        m_useReady = true;
    }
    if (anim.id == k_animLeverPlug && (anim.time * k_framesPerSecond > k_leverPlugHandFrame || m_putMarker))
        m_carriedInHand = true;

    if ((m_stateAnim == k_animLeverPullEnter || m_stateAnim == k_animLeverPush || m_stateAnim == k_animLeverPlug) &&
        hasFinished(m_stateAnim))
    {
        m_stateAnim = k_animLeverPullIdle;
        playAnim(m_stateAnim);
        m_useReady = true;
        return;
    }
    if (lever->isBroken())
        return;
    if ((m_stateAnim == k_animLeverPushEnter || m_stateAnim == k_animLeverPull) && hasFinished(m_stateAnim))
    {
        m_stateAnim = k_animLeverPushIdle;
        playAnim(m_stateAnim);
        m_useReady = true;
    }

    const bool on = lever->isOn();
    const StringID current = getCurrentAnim().id;
    const bool pushFinished = anim.id == k_animLeverPush && anim.finished;
    const bool pullFinished = anim.id == k_animLeverPull && anim.finished;
    StringID follow;
    if ((current == k_animLeverPullIdle || pushFinished) && on)
        follow = k_animLeverPull;
    else if ((current == k_animLeverPushIdle || pullFinished) && !on)
        follow = k_animLeverPush;
    if (follow.isValid())
    {
        m_stateAnim = follow;
        playAnimRestart(follow);
        m_actionLock = true;
        m_useReady = false;
        m_wantedDirection = 0;
        m_useDone = true;
        return;
    }

    const bool coolingDown = lever->getRetriggerLeft() > 0.0f;
    if (lever->isAuto())
    {
        const bool request = (m_useSwipe && m_wantedDirection == TavishDirection::Left) || m_goDepthPadFlag;
        const bool autoRunning = current == k_animLeverAuto && !anim.finished;
        if (request && current != k_animLeverPushExit && !autoRunning)
        {
            if (coolingDown)
                m_useSwipe = false;
            else
            {
                m_stateAnim = k_animLeverAuto;
                playAnimRestart(k_animLeverAuto);
                m_actionLock = true;
                sendActivateTo(m_interactionActor);
                m_wantedDirection = 0;
                m_sideSwipe = false;
            }
        }
        return;
    }
    const bool pull = (m_useSwipe && m_wantedDirection == TavishDirection::Left && !on) || (m_sideSwipe && !on);
    const bool push =
        (m_useSwipe && m_wantedDirection == TavishDirection::Right && on && !lever->isHeld()) || (m_sideSwipe && !on);
    const bool moving = current == k_animLeverPull || current == k_animLeverPush;
    if ((pull || push) && !moving)
    {
        if (coolingDown)
            m_useSwipe = false;
        else if (pull)
        {
            m_stateAnim = k_animLeverPull;
            playAnimRestart(k_animLeverPull);
            sendActivateTo(m_interactionActor);
            lever->setActionAnim("OFF_TO_ON");
            m_actionLock = true;
        }
        else
        {
            m_stateAnim = k_animLeverPush;
            playAnimRestart(k_animLeverPush);
            lever->setActionAnim("ON_TO_OFF");
            sendActivateTo(m_interactionActor);
            m_actionLock = true;
        }
    }
    else if (!pull && !push)
        m_useSwipe = false;
}

// ---- wheel

void LKF_Tavish::enterWheel()
{
    LKF_Wheel* wheel = componentOf<LKF_Wheel>(m_interactionActor);
    if (wheel == nullptr)
        return;
    wheel->setStatus(1);
    teleportOnEntryPos();
    const Actor* wheelActor = m_interactionActor.getActor();
    m_actor->setIsFlipped(wheelActor->getPos().x < m_actor->getPos().x);
    m_padStick = Vec2d(0.0f, 0.0f);
    m_padDirection = 0;
    if (wheel->needsHandle())
    {
        if (getCurrentItemType() == k_typeWheelHandle)
        {
            m_stateAnim = k_animLeverPlug;
            playAnim(k_animLeverPlug);
            m_carriedInHand = true;
            m_useReady = false;
        }
        else
            sendGenericTo(m_interactionActor, k_eventMissingHandle);
        return;
    }
    m_stateAnim = k_animWheelEnter;
    playAnim(k_animWheelEnter);
    m_moveMode = 0;
}

void LKF_Tavish::updateWheel(f32 dt)
{
    if (!GameManagerServices::padConnected())
        m_useButtonHeld = !m_useDone;
    LKF_Wheel* wheel = componentOf<LKF_Wheel>(m_interactionActor);
    Actor* wheelActor = m_interactionActor.getActor();
    if (wheel == nullptr || wheelActor == nullptr)
        return;
    if (hasFinished(k_animWheelEnter))
    {
        playAnim(k_animWheelIdle);
        m_useReady = true;
    }
    auto stopTurning = [&](bool tellOff)
    {
        playAnim(k_animWheelExit);
        if (tellOff)
        {
            m_interactionRepick = true;
            sendGenericTo(m_interactionActor, k_eventTavishOff);
        }
        restoreSavedDepth();
        wheel->setStatus(0);
    };
    if (!isPlaying(k_animWheelExit) && !isPlaying(k_animCannotUse))
    {
        const bool rotating = wheel->isRotating(dt);
        if (!rotating && (isPlaying(k_animWheelTurnUp) || isPlaying(k_animWheelTurnDown)))
        {
            sendActivateTo(m_interactionActor);
            stopTurning(false);
        }
        else if (rotating && wheel->isRotatingSucceed())
        {
            m_useDone = true;
            if (wheel->activatesOnSuccess() && !m_wheelActivated)
            {
                m_wheelActivated = true;
                sendActivateTo(m_interactionActor);
            }
        }
        else if (rotating)
        {
            m_wheelActivated = false;
            m_useReady = true;
            if (!isPlaying(k_animWheelTurnUp))
                playAnim(k_animWheelTurnUp);
            if (m_animComponent != nullptr)
                m_animComponent->setInput(k_inputWheelRotation, wheel->getRotationForAnim());
        }
    }
    if ((m_tapFlag && m_useReady) || !wheel->isActive() || !m_useButtonHeld)
    {
        if (!isInside(*wheelActor, m_touchStartWorldPos) || !wheel->isActive() || !m_useButtonHeld)
            stopTurning(true);
    }
    const CurrentAnim anim = getCurrentAnim();
    if ((anim.id == k_animWheelExit || anim.id == k_animCannotUse) && (anim.finished || canBeInterrupted()))
    {
        changeStateWithExit(STATE_IDLE);
        resetTarget();
        m_wantedDirection = 0;
        m_interactionRepick = true;
        m_useEnded = false;
    }
}

// ---- generic interactive

void LKF_Tavish::enterGenericInter()
{
    const LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (interactive == nullptr)
        return;
    if (!m_goDepthPadFlag)
        m_wantedDirection = 0;
    if (interactive->getEnterAnim().isValid())
    {
        playAnim(interactive->getEnterAnim());
        m_useReady = false;
        const Actor* target = m_interactionActor.getActor();
        m_actor->setIsFlipped(target->getPos().x < m_actor->getPos().x);
    }
    m_activated = false;
    m_canAct = true;
    m_actionLock = true;
    if (interactive->isTeleportToEntry())
        teleportOnEntryPos();
}

void LKF_Tavish::updateGenericInter()
{
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (interactive == nullptr)
        return;
    const StringID enter = interactive->getEnterAnim();
    const StringID action = interactive->getActionAnim();
    const StringID exit = interactive->getExitAnim();
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id == action && anim.finished && m_wantedDirection == 0 && !interactive->isInSetPosition())
        m_canAct = true;

    if (!action.isValid())
        return;
    const bool asked =
        !enter.isValid() || (m_useSwipe && m_wantedDirection == interactive->getActionDirection()) || m_goDepthPadFlag;
    if (!asked || (anim.id == action && !anim.finished))
        return;
    const bool afterEnter = anim.id == enter && anim.finished && enter != exit;
    const bool elsewhere = anim.id != enter && anim.id != exit;
    const f32 coolDown = interactive->getCoolDownLeft();
    if (!m_canAct || m_useEnded || !(afterEnter || elsewhere) || !(coolDown == -1.0f || coolDown <= 0.0f))
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->padRumble(interactive->getRumbleId());
    playAnimRestart(action);
    m_wantedDirection = 0;
    if (interactive->getOwnActionAnim().isValid())
        interactive->playOwnAnim(interactive->getOwnActionAnim());
    if (!enter.isValid() && !exit.isValid())
        m_actionLock = true;
    if (!m_activated)
    {
        sendActivateTo(m_interactionActor);
        sendGenericTo(m_interactionActor, k_eventOn);
    }
    m_canAct = false;
}

// ---- button

void LKF_Tavish::updateButton()
{
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id == k_animButtonEnter && anim.finished)
    {
        m_stateAnim = k_animButtonWait;
        playAnim(m_stateAnim);
        return;
    }
    if (anim.id == k_animButtonWait &&
        ((m_useSwipe && m_wantedDirection == TavishDirection::Down) || m_touchBegan || m_goDepthPadFlag))
    {
        m_stateAnim = k_animButtonPress;
        playAnim(m_stateAnim);
        interactive->playOwnAnim(k_animTriggerDo);
        m_useReady = false;
        m_buttonOnSent = false;
        return;
    }
    if (anim.id == k_animButtonPress)
    {
        if (m_buttonOnMarker && !m_buttonOnSent)
        {
            m_buttonOnSent = true;
            sendGenericTo(m_interactionActor, k_eventOn);
        }
        if (anim.finished)
        {
            m_stateAnim = k_animButtonPressed;
            playAnim(m_stateAnim);
            if (interactive->isSingleUse())
                interactive->setActive(false);
            else
                interactive->playOwnAnim(k_animTriggerExit);
            m_useEnded = true;
            m_useReady = true;
        }
        return;
    }
    if ((m_useReady && m_tapFlag) || (!m_useButtonHeld && m_useReady))
    {
        m_stateAnim = k_animButtonLeave;
        playAnim(m_stateAnim);
        m_useEnded = true;
        sendGenericTo(m_interactionActor, k_eventTavishOff);
    }
}

// ---- rack

void LKF_Tavish::updateRack()
{
    LKF_Rack* rack = componentOf<LKF_Rack>(m_interactionActor);
    Actor* rackActor = m_interactionActor.getActor();
    if (rack == nullptr || rackActor == nullptr)
        return;
    const CurrentAnim anim = getCurrentAnim();
    const bool giving = anim.id == k_animItemGive || anim.id == k_animRackUnlockGive;
    bool refusedEnd = false;
    if (rack->getRackState() == 0 && !giving)
    {
        m_actor->setIsFlipped(rackActor->getPos().x < m_actor->getPos().x);
        if (rack->isStillLocked())
        {
            const ActorRef item = m_carriedItem;
            if (rack->Lock_TryToUnlockWith(getCurrentItemType()))
            {
                ActorRef dropped = m_carriedItem;
                dropItem(dropped, 0, true);
                m_carriedItem = ActorRef();
                m_carriedInHand = false;
                if (Actor* itemActor = item.getActor())
                {
                    EventShow hide(0.0f, 0.0f);
                    itemActor->onEvent(&hide);
                }
                playAnim(k_animRackUnlockGive);
                m_rackGiveMarker = false;
            }
            else if (anim.id == k_animCannotUse && anim.finished)
                refusedEnd = true;
            else if (anim.id != k_animCannotUse)
            {
                m_stateAnim = k_animCannotUse;
                playAnim(k_animCannotUse);
            }
        }
        else
        {
            playAnim(k_animItemGive);
            m_rackGiveMarker = false;
        }
    }
    else if (giving && m_rackGiveMarker)
    {
        if (rack->getRackState() == 0)
            rack->setState(LKF_Rack::RackState_Opening);
        m_rackGiveMarker = false;
    }
    if (rack->getRackState() == 2)
    {
        rack->setActive(false);
        refusedEnd = true;
    }
    if (refusedEnd)
    {
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
    }
}

// ---- receptacle

void LKF_Tavish::enterReceptacle()
{
    Actor* target = m_interactionActor.getActor();
    LKF_Receptacle* receptacle = componentOf<LKF_Receptacle>(m_interactionActor);
    if (target == nullptr || receptacle == nullptr)
        return;
    if (receptacle->getInteractKind() != LKF_InteractiveGenComponent::Kind_Receptacle)
    {
        placeAtInteractive(*target, false);
        const f32 dx = target->getPos().x - m_actor->getPos().x;
        if (dx != 0.0f)
            m_actor->setIsFlipped(dx < 0.0f);
    }
    m_moveMode = 0;
    if (!m_goDepthPadFlag)
        m_wantedDirection = 0;
    const bool heavy = m_heavyItem.isValid();
    const ActorRef& item = heavy ? m_heavyItem : m_carriedItem;
    const u32 itemType = itemTypeOfRef(item);
    const StringID take = receptacle->getTakeAnim().isValid() ? receptacle->getTakeAnim() : receptacle->getPutAnim();
    if (!item.isValid())
    {
        if (receptacle->isThereItemInPlace())
        {
            receptacle->onGoodItem();
            m_stateAnim = take;
        }
    }
    else if (receptacle->isGoodType(itemType) || receptacle->isBadAuthorizeType(itemType))
    {
        receptacle->onGoodItem();
        m_stateAnim = heavy ? k_animCarryPut : receptacle->getPutAnim();
    }
    else
    {
        playAnimRestart(m_stateAnim);
        return;
    }
    m_carriedInHand = false;
    m_useReady = false;
    m_actionLock = true;
    m_putMarker = false;
    m_dropMarker = false;
    m_receptacleDoneMarker = false;
    m_receptacleUseDone = false;
    playAnim(m_stateAnim);
}

void LKF_Tavish::exitReceptacle()
{
    if (m_putMarker)
        m_carriedInHand = true;
    if (m_dropMarker)
        m_carriedInHand = false;
    LKF_Receptacle* receptacle = componentOf<LKF_Receptacle>(m_interactionActor);
    if (receptacle != nullptr)
    {
        if (m_animComponent != nullptr && m_animComponent->isInTransition())
            return;
        const CurrentAnim anim = getCurrentAnim();
        const bool emptyHanded = !m_heavyItem.isValid() && !m_carriedItem.isValid();
        const bool exchanging =
            (anim.id.isValid() && (anim.id == receptacle->getPutAnim() || anim.id == receptacle->getTakeAnim())) ||
            anim.id == k_animCarryPut;
        if (exchanging)
        {
            if (!m_receptacleUseDone && (m_dropMarker || m_receptacleDoneMarker || anim.finished ||
                                         canBeInterrupted() || (emptyHanded && m_putMarker)))
            {
                m_receptacleUseDone = true;
                ActorRef& given = m_heavyItem.isValid() ? m_heavyItem : m_carriedItem;
                ActorRef handedBack;
                const bool taken = receptacle->setItemInPlace(given, handedBack);
                if (taken && given.isValid())
                {
                    ActorRef dropped = given;
                    dropItem(dropped, 1, true);
                    given = ActorRef();
                }
                if (Actor* returned = taken ? handedBack.getActor() : nullptr)
                {
                    LKF_InteractiveGenComponent* item = returned->GetComponent<LKF_InteractiveGenComponent>();
                    if (item != nullptr && item->isHeavy())
                    {
                        m_heavyItem = handedBack;
                        m_heavyItemBox = item->getSpawnerRef();
                    }
                    else if (item != nullptr && item->canBeKeptAtWaist())
                    {
                        if (m_carriedItem.isValid())
                            dropItem(m_carriedItem, 0, true);
                        m_carriedItem = handedBack;
                    }
                    else
                    {
                        EventInteractionQuery query;
                        query.setInteraction(4);
                        query.setInteractor(m_actor);
                        returned->onEvent(&query);
                    }
                    if (item != nullptr)
                    {
                        item->setStatus(1);
                        item->onGrab();
                    }
                    if (PhysComponent* phys = returned->GetComponent<PhysComponent>())
                        phys->setDisabled(true);
                    World::setPickableAlwaysActive(returned, true);
                }
            }
            if (!anim.finished && !canBeInterrupted())
                return;
        }
        else if (anim.id == k_animCannotUse && !anim.finished && !canBeInterrupted())
            return;
        if (!receptacle->isBubbleOpen())
            receptacle->setStatus(0);
    }
    restoreSavedDepth();
    m_interactionRepick = true;
    m_carriedInHand = false;
    resetTarget();
    m_useReady = true;
    changeStateWithExit(STATE_IDLE);
}

// ---- animation markers

void LKF_Tavish::processAnimGameplayEvent(AnimGameplayEvent* event)
{
    m_barbedWireMarker1 = false;
    m_barbedWireMarker2 = false;
    m_genericActivateMarker = false;
    m_handleMarker = false;
    m_dropMarker = false;
    m_deathMarker = false;
    m_buttonOnMarker = false;
    m_releaseMarker = 0;
    m_putMarker = false;
    m_receptacleDoneMarker = false;
    m_repairMarker = 0;
    if (event == nullptr)
        return;
    switch (event->m_name.getId())
    {
    case k_markerHit:
        m_hitMarker = true;
        break;
    case k_markerLadder:
        // The ladder's marker also opens or closes the ladder's trap door.
        m_ladderMarker = true;
        m_trapDoorMarker = true;
        break;
    case k_markerStop:
        m_stopMarker = true;
        break;
    case k_markerGo:
    {
        m_goMarker = true;
        if (Actor* item = (m_heavyItem.isValid() ? m_heavyItem : m_carriedItem).getActor())
            item->setIsFlipped(!item->isFlipped());
        break;
    }
    case k_markerDigMoveOn:
        m_digMove = true;
        break;
    case k_markerDigMoveOff:
        m_digMove = false;
        break;
    case k_markerDigHit:
        m_digHitMarker = true;
        break;
    case k_markerBarbedWire1:
        m_barbedWireMarker1 = true;
        break;
    case k_markerBarbedWire2:
        m_barbedWireMarker2 = true;
        break;
    case k_markerRackGive:
        m_rackGiveMarker = true;
        break;
    case k_markerGenericActivate:
        m_genericActivateMarker = true;
        break;
    case k_markerHandle:
        m_handleMarker = true;
        m_leverRepairRequest = true;
        break;
    case k_markerThrow:
        m_throwReleaseMarker = true;
        break;
    case k_markerPut:
        m_putMarker = true;
        break;
    case k_markerReceptacleDone:
        m_receptacleDoneMarker = true;
        break;
    case k_markerDrop:
        m_dropMarker = true;
        break;
    case k_markerButtonOn:
        m_buttonOnMarker = true;
        break;
    case k_markerMoveSuspendOn:
        m_moveSuspend = true;
        break;
    case k_markerMoveSuspendOff:
        m_moveSuspend = false;
        break;
    case k_markerActionLock:
        m_actionLock = !m_actionLock;
        break;
    default:
        break;
    }
}

// ---- disguise

void LKF_Tavish::enterDisguise() {}
void LKF_Tavish::updateDisguise(f32) {}
void LKF_Tavish::exitDisguise() {}
} // namespace ZOR
