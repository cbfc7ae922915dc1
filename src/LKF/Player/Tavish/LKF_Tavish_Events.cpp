#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/LadderState.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The death marker of the dying animation.
constexpr u32 k_markerDeathFade = 0xB5E73F21u;

// Generic event ids the character reacts to.
constexpr u32 k_genericIgnoreActivator = 0x8BDA9977u;
constexpr u32 k_genericCancelInput = 0x2FF804B3u;
// Sent by the game manager at a reached checkpoint: the dog is absent or
// present there.
constexpr u32 k_genericDogOrdersOff = LKF_GameManager::DogAbsentEventId;
constexpr u32 k_genericDogOrdersOn = LKF_GameManager::DogPresentEventId;
constexpr u32 k_genericDigAllowed = 0x537E9C6Du;

constexpr f32 k_ignoredActorTime = 2.0f;
// The dog's place beside the character when a teleport gives no position.
constexpr f32 k_dogBesideOffsetX = 1.5f;
constexpr f32 k_nearZero = 0.1f;

// The sound states of the stealth and walk-only modes.
constexpr const char* k_soundStealthOn = "CDA15A1B-41FA-4CA0-A9D4-1BA460BDBB60";
constexpr const char* k_soundStealthOff = LKF_Tavish::k_soundDefaultState;
constexpr const char* k_soundWalkOnlyOn = "93842A6E-BEE5-4314-BCB6-638BC0CE7FBC";
constexpr const char* k_soundWalkOnlyOff = "A01804D4-75F3-40EB-9682-5A6975040A05";

// The character that takes the flag mode of LKF_EventMPCFlag.
constexpr u32 k_flagModeCharacter = 3;

template <typename T>
T* as(Event* event)
{
    return event->DynamicCast<T>(T::GetClassCRCStatic());
}
} // namespace

u32 LKF_Tavish::deathKindOfHit(u32 hitKind, bool fromBehind)
{
    switch (hitKind)
    {
    case 33:
        return 6;
    case 64:
        return 3;
    case 256:
        return 7;
    case 512:
        return 8;
    default:
        return fromBehind ? 4u : 1u;
    }
}

bool LKF_Tavish::isHeavyItemCarried() const
{
    return m_heavyItem.getActor() != nullptr;
}

void LKF_Tavish::setStealthMode(bool on)
{
    if (on != m_stealth)
        playSoundEvent(on ? k_soundStealthOn : k_soundStealthOff);
    m_stealth = on;
}

void LKF_Tavish::setWalkOnlyMode(bool on)
{
    if (on != m_optWalkOnly)
        playSoundEvent(on ? k_soundWalkOnlyOn : k_soundWalkOnlyOff);
    m_optWalkOnly = on;
}

void LKF_Tavish::addHiddenFade()
{
    if (hasColorFadeRequest(k_fadeHidden))
        return;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    colorFade_AddRequest(k_fadeHidden, tpl != nullptr ? tpl->m_hiddenColor : Color(0.5f, 0.5f, 0.5f, 1.0f),
                         k_fadeDuration);
}

bool LKF_Tavish::slowModeStopsMove() const
{
    return (m_stealth || m_optNoMove || m_optNoRun) && !isHeavyItemCarried() && !isDragging();
}

void LKF_Tavish::dieWith(u32 deathKind)
{
    m_deathKind = deathKind;
    changeStateWithExit(TavishState::STATE_DEAD);
}

void LKF_Tavish::onEvent(Event* event)
{
    using namespace TavishState;
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;

    if (auto* gameOver = as<LKF_EventGameOver>(event))
        onGameOver(static_cast<u32>(gameOver->getDeathKind()));
    if (auto* flare = as<LKF_EventFlare_EffectLightStatus>(event))
    {
        m_flareActive = flare->getInLight();
        m_flareTime = 0.0f;
        m_flareLimit = flare->getDetectionDelay();
    }
    if (as<LKF_EventDestroyBindedActorOnPlayer>(event) != nullptr)
    {
        Actor* accessory = m_checkpointActor.getActor();
        if (accessory != nullptr && !accessory->hasStatus(Pickable::Status_DestructionRequested))
            accessory->requestDestruction();
    }
    if (auto* drop = as<LKF_EventDropItem>(event))
        onDropItem(drop->getDropInPlace(), drop->getDeactivateItem(), drop->getDestroyItem());
    if (auto* lock = as<LKF_EventLockPlayers>(event))
        onLockPlayers(lock->getLock(), lock->getHide(), static_cast<u32>(lock->getFacing()),
                      lock->getAllowMenusWhileLocked());

    u32 state = getCurrentStateId();
    if (state == STATE_DEAD)
    {
        if (auto* marker = as<AnimGameplayEvent>(event))
        {
            if (marker->m_name.getId() == k_markerDeathFade)
                m_deathMarker = true;
        }
        return;
    }

    if (auto* flags = as<LKF_EventMPCFlag>(event))
        onMPCFlag(*flags);

    state = getCurrentStateId();
    if (state == STATE_LOCKED)
        return;
    if (auto* lockAndPlay = as<LKF_EventLockAndPlayAnimPlayer>(event))
    {
        if (state != STATE_DRIVE && state != STATE_DEAD)
            enterLockAndPlayAnim(lockAndPlay->getAnimToPlay());
    }

    state = getCurrentStateId();
    if (state == STATE_LOCK_AND_PLAY_ANIM || state == STATE_LOCKED)
        return;

    if (auto* marker = as<AnimGameplayEvent>(event))
        processAnimGameplayEvent(marker);
    if (as<LKF_ActivateDigColision>(event) != nullptr && m_physComponent != nullptr)
        m_physComponent->recomputeOnChangingPolyline(0.1f);
    if (auto* teleportDog = as<LKF_EventTeleportDog>(event))
        onTeleportDog(teleportDog->getDogActive(), teleportDog->getPosition());
    if (auto* teleport = as<EventTeleport>(event))
    {
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_climbableActor = ActorRef();
        if (teleport->getFlipped() && m_actor != nullptr)
            m_actor->setIsFlipped(true);
        m_feedbackEnabled = true;
    }
    if (auto* exotic = as<LKF_EventLaunchExotic>(event))
        onLaunchExotic(static_cast<u32>(exotic->getExoticKind()));
    if (auto* noHit = as<EventNoHit>(event))
        m_noHit = noHit->getNoHit();
    if (auto* hidePlayers = as<EventHidePlayers>(event))
        onHidePlayers(hidePlayers->getHide());
    else if (auto* hidePlayer = as<LKF_EventHidePlayer>(event))
        onHidePlayer(hidePlayer->getHide(), hidePlayer->getSneakMode());
    if (auto* highlight = as<LKF_EventHighlightPlayer>(event))
    {
        if (!highlight->getHighlight())
            colorFade_RemoveRequest(k_fadeHighlight);
        else if (!hasColorFadeRequest(k_fadeHighlight))
        {
            const LKF_Tavish_Template* tpl = getTavishTemplate();
            colorFade_AddRequest(k_fadeHighlight,
                                 tpl != nullptr ? tpl->m_highlightColor : Color(1.0f, 1.0f, 1.0f, 1.0f), k_fadeDuration,
                                 1.0f);
        }
    }
    if (auto* hit = as<LKF_EventHit>(event))
        onHit(static_cast<u32>(hit->getHitType()), hit->getAvoidable(), hit->getSender());
    if (as<PunchStim>(event) != nullptr && !m_punchImmune)
        dieWith(3);
    if (auto* generic = as<EventGeneric>(event))
        onGeneric(generic->getId().getId(), generic->getValue(), generic->getActivator());
    if (as<LKF_EventWikiTouch>(event) != nullptr || as<LKF_EventClueTouch>(event) != nullptr)
        onMenuTouch();
    if (auto* celebration = as<LKF_EventLaunchCelebration>(event))
        onLaunchCelebration(celebration->getPlayLinkedSequence());
    if (as<LKF_EventActivateGamePad>(event) != nullptr || as<LKF_EventPauseSequence>(event) != nullptr)
        clearFeedbacks(true);
}

void LKF_Tavish::onGameOver(u32 kind)
{
    const u32 state = getCurrentStateId();
    if (state == TavishState::STATE_GODEPTH || state == TavishState::STATE_DEAD)
        return;
    displayHUDBalistic(false);
    if (kind == 0)
    {
        if (LKF_GameManager* manager = LKF_GameManager::getInstance(); manager != nullptr && m_actor != nullptr)
            manager->triggerRestoreDeath(m_actor->getRef());
        return;
    }
    if (isHeavyItemCarried())
        dropCurrentItem();
    dieWith(kind);
}

void LKF_Tavish::onDropItem(bool noImpulse, bool deactivate, bool destroy)
{
    if (m_carriedItem.getActor() == nullptr)
        return;
    ActorRef item = m_carriedItem;
    dropItem(m_carriedItem, 0, noImpulse);
    if (deactivate)
    {
        if (LKF_InteractiveGenComponent* interactive = interactiveOf(item))
            interactive->unactivate();
    }
    if (destroy)
    {
        if (Actor* actor = item.getActor())
            actor->requestDestruction();
    }
}

void LKF_Tavish::onLockPlayers(bool lock, bool hide, u32 facing, bool allowMenus)
{
    using namespace TavishState;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setCameraZoomTarget(1.0f);
    if (getCurrentStateId() == STATE_DEAD)
        return;

    m_lockAllowsMenus = allowMenus;
    const f32 alpha = hide ? 0.0f : 1.0f;
    if (m_actor != nullptr)
        AIUtils::setAlpha(m_actor, alpha);
    ChangeItemAlpha(alpha);
    if (hide)
        m_climbableActor = ActorRef();
    if (getCurrentStateId() == STATE_DRIVE)
        return;

    if (LKF_InteractiveGenComponent* used = interactiveOf(m_interactionActor))
    {
        used->setStatus(LKF_InteractiveGenComponent::Status_Free);
        if (!(used->isSingleUse() && used->isActivated()))
            used->onReset();
        // A character caught on a ladder leaves it first (exit depth,
        // physics back, the ladder no longer in use).
        if (isOnLadder() && m_ladderState != nullptr)
            m_ladderState->onExit();
    }
    setWantedTarget(ActorRef());

    LKF_InteractiveGenComponent* own =
        m_actor != nullptr ? m_actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (lock)
    {
        m_climbableActor = ActorRef();
        if (own != nullptr)
            own->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        m_feedbackEnabled = false;
        clearFeedbacks(true);
        changeStateWithExit(STATE_LOCKED);
        if (m_ikComponent != nullptr)
            m_ikComponent->getTargets().clear();
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
    }
    else
    {
        if (own != nullptr)
            own->setStatus(LKF_InteractiveGenComponent::Status_Free);
        m_wantedDirection = TavishDirection::None;
        m_feedbackEnabled = true;
        m_moveMode = 3;
        m_walkTarget = Vec2d(0.0f, 0.0f);
        if (m_actor != nullptr && facing != LKF_EventLockPlayers::keep)
            m_actor->setIsFlipped(facing == LKF_EventLockPlayers::faceLeft);
        restoreSavedDepth();
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(false);
        if (getCurrentStateId() != STATE_HEAL)
            changeStateWithExit(STATE_IDLE);
    }
    displayHUDBalistic(false);
    m_heavyItemUse = false;
}

void LKF_Tavish::restoreSavedDepth()
{
    if (m_savedDepth == k_noSavedDepth)
        return;
    if (m_actor != nullptr)
        m_actor->setDepth(m_savedDepth);
    m_savedDepth = k_noSavedDepth;
}

void LKF_Tavish::onMPCFlag(const LKF_EventMPCFlag& flags)
{
    using namespace TavishState;
    m_optNoMove = flags.noWalk;
    m_optNoPunch = flags.noWallBump;
    m_optKeepThrowRadius = flags.keepThrowRadius;
    m_optNoRun = flags.slowWalk;
    m_optDogOrdersOff = flags.noDogCall;
    setStealthMode(flags.sneakMode);
    setWalkOnlyMode(flags.tired);
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    if (manager != nullptr && static_cast<u32>(manager->getCurrentCharacter()) == k_flagModeCharacter)
        m_optFlagMode = flags.characterAnimSet;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    if (flags.altWalkSpeed != 0.0f)
        m_curSlowSpeed = flags.altWalkSpeed;
    else if (tpl != nullptr)
        m_curSlowSpeed = tpl->m_slowSpeed;
    m_optAnimVariant = flags.altIdle;
    m_optSad = flags.sad;
    m_optTired = flags.altAnimSet;
    m_optNoMoveLeft = flags.noPadMoveLeft;

    if (flags.startInVehicle)
        reenterCheckpointVehicle();

    const u32 state = getCurrentStateId();
    if (slowModeStopsMove() && state != STATE_GODEPTH && state != STATE_HIT && state != STATE_GRAB)
    {
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
    }

    if (flags.defaultAim.x != 0.0f || flags.defaultAim.y != 0.0f)
        m_throwLimits = flags.defaultAim;
    else if (tpl != nullptr)
        m_throwLimits = tpl->m_throwRange;
}

void LKF_Tavish::reenterCheckpointVehicle()
{
    if (getCurrentStateId() == TavishState::STATE_DRIVE)
        return;
    const GameManager* manager = GameManager::s_instance;
    const Actor* checkpoint = manager != nullptr ? manager->getCurrentCheckpoint() : nullptr;
    const LinkComponent* links = checkpoint != nullptr ? checkpoint->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return;
    // Only a vehicle can be driven: other linked actors are passed over.
    AIUtils::LinkIterator it(links);
    const Actor* vehicle = it.getNextActor();
    while (vehicle != nullptr && vehicle->GetComponent<LKF_Vehicle>() == nullptr)
        vehicle = it.getNextActor();
    if (vehicle == nullptr || ActorRef(vehicle->getRef()) == m_interactionActor)
        return;
    m_interactionActor = vehicle->getRef();
    enterDrive();
}

void LKF_Tavish::onTeleportDog(bool follow, const Vec3d& position)
{
    m_climbableActor = ActorRef();
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    if (dog != nullptr && m_actor != nullptr)
    {
        if (follow)
        {
            dog->setIsRunning(true);
            Vec3d place = position;
            if (std::fabs(position.x) < k_nearZero && std::fabs(position.y) < k_nearZero &&
                std::fabs(position.z) < k_nearZero)
            {
                const DOGController* controller = dog->GetComponent<DOGController>();
                place = m_actor->getPos();
                place.x += k_dogBesideOffsetX;
                place.z = m_actor->getDepth() + (controller != nullptr ? controller->getDogDepth() : 0.0f);
            }
            const f32 angle = m_actor->getAngle();
            dog->forceMoveSkipComponent(place, angle, nullptr);
            EventTeleport teleport;
            teleport.setSender(m_actor->getRef());
            teleport.setPosition(place);
            teleport.setAngle(angle);
            dog->onEvent(&teleport);
        }
        else
        {
            dog->setIsRunning(false);
        }
    }
    m_walkTarget = Vec2d(0.0f, 0.0f);
}

void LKF_Tavish::onLaunchExotic(u32 kind)
{
    using namespace TavishState;
    const u32 state = getCurrentStateId();
    if (kind == LKF_EventLaunchExotic::stop)
        changeStateWithExit(STATE_IDLE);
    else if (kind == LKF_EventLaunchExotic::exoticB && state != STATE_STRIKE_RUN)
        changeStateWithExit(STATE_STRIKE_RUN);
    else if (kind == LKF_EventLaunchExotic::exoticA && state != STATE_SCRIPTED_WALK)
        changeStateWithExit(STATE_SCRIPTED_WALK);
}

void LKF_Tavish::broadcastNPCCollision(bool disable)
{
    LKF_EventDisableNPCCollision collision;
    collision.setDisable(disable);
    if (m_actor != nullptr)
        collision.setSender(m_actor->getRef());
    if (EventManager* events = GameManagerServices::eventManager())
        events->broadcastEvent(&collision);
}

void LKF_Tavish::onHidePlayers(bool hide)
{
    broadcastNPCCollision(hide);
    setHidden(hide);
    if (hide)
        addHiddenFade();
    else
        colorFade_RemoveRequest(k_fadeHidden);
}

void LKF_Tavish::onHidePlayer(bool hide, bool stealth)
{
    using namespace TavishState;
    broadcastNPCCollision(hide);

    // The counters never fall below 0: a show request without its hide (a
    // zone left after a checkpoint reset the counters) must not make the
    // next hide request permanent.
    if (hide)
    {
        ++m_hideCount;
        setHidden(true);
        addHiddenFade();
    }
    else if (m_hideCount <= 1)
    {
        m_hideCount = 0;
        setHidden(false);
        colorFade_RemoveRequest(k_fadeHidden);
    }
    else
    {
        --m_hideCount;
    }

    if (stealth)
    {
        ++m_stealthCount;
        setStealthMode(true);
    }
    else if (m_stealthCount <= 1)
    {
        m_stealthCount = 0;
        setStealthMode(false);
    }
    else
    {
        --m_stealthCount;
    }

    const u32 state = getCurrentStateId();
    if (slowModeStopsMove() && state != STATE_GODEPTH && state != STATE_HIT)
        m_moveMode = 3;
}

void LKF_Tavish::onHit(u32 hitKind, bool avoidable, const ObjectRef& sender)
{
    using namespace TavishState;
    if (avoidable && getHidden())
        return;
    const u32 state = getCurrentStateId();
    if (state == STATE_DRIVE)
    {
        if (hitKind != 2 && hitKind != 128)
            dieWith(1);
        return;
    }
    if (state == STATE_GODEPTH || hitKind == 32 || hitKind == 128)
        return;
    bool fromBehind = false;
    if (const Actor* hitter = ActorRef(sender).getActor(); hitter != nullptr && m_actor != nullptr)
    {
        const f32 dx = hitter->getPos().x - m_actor->getPos().x;
        fromBehind = m_actor->isFlipped() ? dx > 0.0f : dx < 0.0f;
    }
    displayHUDBalistic(false);
    dieWith(deathKindOfHit(hitKind, fromBehind));
}

void LKF_Tavish::onGeneric(u32 id, bool value, const ObjectRef& activator)
{
    switch (id)
    {
    case k_genericIgnoreActivator:
        m_ignoreActivatorOnce = true;
        m_ignoredActor = ActorRef(activator);
        m_ignoredTime = k_ignoredActorTime;
        break;
    case k_genericCancelInput:
        if (m_dogOrderMode != 0)
        {
            const LKF_GameManager* manager = LKF_GameManager::getInstance();
            const Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
            const DOGController* controller = dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
            if (controller != nullptr && controller->IsInWaitingOrder())
                sendTapToInteractive(ActorRef(), m_actor != nullptr ? m_actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f));
            startDogOrder(2, ActorRef());
        }
        m_useButtonHeld = false;
        m_padStick = Vec2d(0.0f, 0.0f);
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_touchHeld = false;
        m_launchPressCount = 0;
        m_touchOnCharacter = false;
        m_touchHoldTime = -1.0f;
        m_moveMode = 0;
        break;
    case k_genericDogOrdersOff:
        m_optDogOrdersOff = true;
        break;
    case k_genericDogOrdersOn:
        m_optDogOrdersOff = false;
        break;
    case k_genericDigAllowed:
        m_digAllowed = value;
        break;
    default:
        break;
    }
}

void LKF_Tavish::onMenuTouch()
{
    using namespace TavishState;
    if (m_actor == nullptr || !m_actor->hasStatus(Pickable::Status_Active))
        return;
    const u32 state = getCurrentStateId();
    if (state != STATE_IDLE && state != STATE_MOVE)
        return;
    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_moveMode = 0;
    if (state == STATE_MOVE)
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::onLaunchCelebration(bool withDog)
{
    if (isOnLadder())
        return;
    restoreSavedDepth();
    m_celebrateWithDog = withDog;
    changeStateWithExit(TavishState::STATE_CELEBRATE);
}
} // namespace ZOR
