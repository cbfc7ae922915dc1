#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Clue/LKF_ClueManager.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/GameActions.h"

#include <cmath>

// Touch and pad input of the player controller: the frame's touch list and
// the named pad actions become the walk target, the wanted direction, the
// swipe, tap and hold flags, taps on interactives and dog orders.

namespace ZOR
{
using namespace TavishState;

namespace
{
constexpr f32 k_degToRad = 0.017453292f;
// The order sounds, in stealth mode and otherwise.
constexpr u32 k_orderSoundStealth = 0x63B681FEu;
constexpr u32 k_orderSound = 0x2E84AD1Du;
// The HUD's dog button.
constexpr u32 k_hudDogButton = 0xDAF7DDA3u;
// Controller types: touch-screen controllers that take the touches
// themselves, and the type whose player leaves dog-order mode after a tap.
constexpr i32 k_selfTouchPadTypeA = 3;
constexpr i32 k_selfTouchPadTypeB = 7;
constexpr i32 k_dogModeEndPadType = 10;
// The dog activity in which taps near it count as play, and the one in
// which it takes no order view.
constexpr u32 k_dogStatePlay = DOG_Activity_PlayWithMaster;
constexpr u32 k_dogStateNoView = DOG_Activity_Locked;
// User masks of the interaction manager.
constexpr u32 k_userDog = 1;
constexpr u32 k_userPlayer = 2;
// Item types the input tests.
constexpr u32 k_itemLadder = 9;

Actor* actorOf(const ActorRef& ref)
{
    return ref.getActor();
}

bool isInteractiveOfItemType(const ActorRef& ref, u32 a, u32 b, u32 c)
{
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
    if (interactive == nullptr)
        return false;
    const u32 type = interactive->getItemType();
    return type == a || type == b || type == c;
}

LKF_GameManager* gameManager()
{
    return LKF_GameManager::getInstance();
}

// The type word of the controller in the input adapter's table, -1 when
// there is no such controller.
i32 controllerType(u32 controllerId)
{
    const InputAdapter* input = InputAdapter::getptr();
    return input != nullptr ? input->getPadType(controllerId) : -1;
}

bool isPadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

// A value of the character's template, the fallback without one.
template <typename T>
T setting(const LKF_Tavish_Template* tpl, T LKF_Tavish_Template::*field, T fallback)
{
    return tpl != nullptr ? tpl->*field : fallback;
}

// Half of a cone of the template (full opening in degrees), in radians.
f32 halfCone(const LKF_Tavish_Template* tpl, f32 LKF_Tavish_Template::*cone)
{
    return setting(tpl, cone, 0.0f) * 0.5f * k_degToRad;
}

// The direction of a stick push along one axis: beyond the threshold and
// inside the cone of half-angle halfCone round that axis (along: the
// normalized stick's component on the axis, across: the other one).
u32 stickConeDirection(f32 value, f32 along, f32 across, f32 threshold, f32 halfConeAngle, u32 positive, u32 negative)
{
    if (std::fabs(across) >= std::sin(halfConeAngle))
        return TavishDirection::None;
    if (value > threshold && along > std::cos(halfConeAngle))
        return positive;
    if (value < -threshold && along < -std::cos(halfConeAngle))
        return negative;
    return TavishDirection::None;
}

// Whether a go-depth interactive's vertical swipe setting takes that
// direction: setting 0 refuses down, setting 1 refuses up.
bool acceptsVerticalSwipe(u32 setting, u32 direction)
{
    return !((setting == 0 && direction == TavishDirection::Down) ||
             (setting == 1 && direction == TavishDirection::Up));
}

bool isWikiOrClueOpen()
{
    return (LKF_WikiManager::s_instance != nullptr && LKF_WikiManager::s_instance->isOpen()) ||
           (LKF_ClueManager::s_instance != nullptr && LKF_ClueManager::s_instance->isOpen());
}

Vec2d normalizedOrZero(const Vec2d& v)
{
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= 0.00001f)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(v.x / length, v.y / length);
}

bool isZero(const Vec2d& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

// Whether the world point projects outside the middle 90 % of the main
// view's width (false without a main view).
bool isOutsideScreenMiddle(const Vec3d& world)
{
    View* view = View::m_mainView;
    if (view == nullptr || view->getScreenWidth() <= 0.0f)
        return false;
    Vec3d screen;
    view->compute3DTo2D(world, screen);
    const f32 ratio = screen.x / view->getScreenWidth();
    return ratio < 0.05f || ratio > 0.95f;
}
} // namespace

u32 LKF_Tavish::getSwipeDirection(const Vec2d& delta)
{
    if (std::fabs(delta.x) > std::fabs(delta.y))
        return delta.x > 0.0f ? TavishDirection::Right : TavishDirection::Left;
    // Screen y grows downwards.
    return delta.y > 0.0f ? TavishDirection::Down : TavishDirection::Up;
}

bool LKF_Tavish::isSwipe(const Vec2d& delta, f32 holdTime)
{
    if (!(holdTime > 0.0f && holdTime < 1.0f))
        return false;
    const f32 length = delta.norm();
    return length / holdTime > k_touchSwipeSpeedThreshold && length > k_touchSwipeNormMin;
}

bool LKF_Tavish::isInDigAreaForInput()
{
    return isInDigArea(0.5f) != nullptr;
}

Vec2d LKF_Tavish::getCharacterPos() const
{
    const Actor* actor = getActor();
    return actor != nullptr ? actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

bool LKF_Tavish::isFacingLeft() const
{
    const Actor* actor = getActor();
    return actor != nullptr && actor->isFlipped();
}

// ---- touch list

void LKF_Tavish::Receive(const TouchDataList& touches)
{
    LKF_GameManager* manager = gameManager();
    if (manager != nullptr && manager->areFadeInProgress())
    {
        m_touchHoldTime = -1.0f;
        return;
    }
    const u32 state = getCurrentStateId();
    if (manager != nullptr && (manager->isPaused() || manager->isTouchConsumed()) && state != STATE_AIM)
        return;
    LKF_MainCharacter::Receive(touches);
    const InputAdapter* input = InputAdapter::getptr();
    if ((input != nullptr && !input->isInputEnabled()) || state == STATE_DEAD || state == STATE_HEAL)
        return;

    // At most the first k_maxTouches touches: a longer list is cut, never
    // wrapped round.
    const u32 count = touches.size() < k_maxTouches ? touches.size() : k_maxTouches;
    const TouchData* last = nullptr;
    for (u32 i = 0; i < count; ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.state == TouchData::State_None)
            continue;
        last = &touch;
        if (!receiveTouch(touch))
            return;
    }

    DOGController* dog = LKF_Tavish::getDogController();
    if (last != nullptr && dog != nullptr && getActor() != nullptr && dog->getActivity() == k_dogStatePlay)
    {
        const Vec3d world = TouchData::getWorldPos(last->screenPos, getActor()->getDepth());
        const Vec2d dogPos = LKF_Tavish::getDogActor()->get2DPos();
        const Vec2d gap(world.x - dogPos.x, world.y - dogPos.y);
        if (gap.norm() < 1.0f)
        {
            m_playWithDogTaps += 0.5f;
            m_playWithDogTapFlag = true;
            m_walkTarget = Vec2d(0.0f, 0.0f);
            m_digSwipe = false;
            m_sideSwipe = false;
        }
    }
}

bool LKF_Tavish::receiveTouch(const TouchData& touch)
{
    Actor* actor = getActor();
    const Vec3d world = TouchData::getWorldPos(touch.screenPos, actor != nullptr ? actor->getDepth() : 0.0f);
    m_touchScreenPos = touch.screenPos;
    m_swipeDelta = Vec2d(m_swipeDelta.x + touch.screenDelta.x, m_swipeDelta.y + touch.screenDelta.y);

    const i32 touchScreen = AIUtils::getConnectedTouchScreenControllerId();
    if (touchScreen >= 0)
    {
        const i32 type = controllerType(static_cast<u32>(touchScreen));
        if (type == k_selfTouchPadTypeA || type == k_selfTouchPadTypeB)
            return true;
    }

    const Vec2d world2d(world.x, world.y);
    if (isTouchInputInNeutralZone(world2d))
        m_walkTarget = Vec2d(0.0f, 0.0f);

    const Vec2d pos = getCharacterPos();
    if (isWikiOrClueOpen())
        m_padDirection = 0;
    else if (world.x > pos.x + 0.5f)
        m_padDirection = 1;
    else if (world.x < pos.x - 0.5f)
        m_padDirection = 2;
    else
        m_padDirection = 0;

    switch (touch.state)
    {
    case TouchData::State_Began:
        touchBegan(world);
        return true;
    case TouchData::State_Moved:
        touchMoved(world);
        return true;
    case TouchData::State_Ended:
        return touchEnded(world);
    default:
        return true;
    }
}

void LKF_Tavish::touchBegan(const Vec3d& world)
{
    m_touchStartWorldPos = world;
    m_padAction = 0;
    m_touchMoved = false;
    m_touchHeld = false;
    m_touchHoldTime = 0.0f;
    m_tapFlag = false;
    m_touchBegan = true;
    m_swipeDelta = Vec2d(0.0f, 0.0f);
    m_touchedInteractive = ActorRef();
    m_digSwipe = false;
    m_sideSwipe = false;
    m_useSwipe = false;
    m_wantedDirection = TavishDirection::None;
    m_padUpRequest = false;

    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 radius = setting(tpl, &LKF_Tavish_Template::m_touchSelfRadius, 1.0f);
    const Vec2d offset = setting(tpl, &LKF_Tavish_Template::m_touchSelfOffset, Vec2d(0.0f, 0.6f));
    const Vec2d pos = getCharacterPos();
    const Vec2d gap(world.x - (pos.x + offset.x), world.y - (pos.y + offset.y));
    if (gap.norm() > radius)
    {
        m_touchOnCharacter = false;
        return;
    }
    m_touchOnCharacter = true;
    const u32 state = getCurrentStateId();
    if (m_heavyItem.isValid() && (state == STATE_IDLE || state == STATE_MOVE || (state == STATE_USE && m_heavyItemUse)))
        handleBestInteractionFromInput();
}

void LKF_Tavish::handleBestInteractionFromInput()
{
    ActorRef padBest;
    bool dropAllowed = true;
    const ActorRef best = findBestInteraction(false, padBest, dropAllowed, true);
    handleThisInteraction(best, m_dogOrderMode == 0 && dropAllowed, false);
}

void LKF_Tavish::touchMoved(const Vec3d& world)
{
    m_touchMoved = true;
    const u32 state = getCurrentStateId();
    const Vec2d& delta = m_swipeDelta;
    const f32 length = delta.norm();
    const bool vertical = std::fabs(delta.y) >= std::fabs(delta.x);
    if (state == STATE_USE && length > k_touchSwipeNormMin * 0.5f &&
        isInteractiveOfItemType(m_interactionActor, 6, 26, 27))
    {
        m_useSwipe = true;
        m_swipeFlag = true;
        if (vertical)
            m_wantedDirection = delta.y < 0.0f ? TavishDirection::Up : TavishDirection::Down;
        else
            m_wantedDirection = delta.x < 0.0f ? TavishDirection::Left : TavishDirection::Right;
    }
    if (vertical)
    {
        const Vec2d n = normalizedOrZero(delta);
        const bool towardsFacing = isFacingLeft() ? delta.x < 0.0f : delta.x > 0.0f;
        m_padUpRequest = -delta.y > k_touchSwipeNormMin && (towardsFacing || -n.y > 0.8660254f);
    }
    else if (inputFastAttack() && std::fabs(delta.x) > k_touchSwipeNormMin * 2.5f &&
             (state == STATE_IDLE || state == STATE_MOVE))
    {
        m_padAction = delta.x > 0.0f ? 6u : 5u;
    }
    if (m_touchHoldTime < 0.0f)
        m_touchHoldTime = 0.0f;
    if (m_touchHoldTime > getIT_TapDelay())
        m_walkTarget = Vec2d(world.x, world.y);
}

bool LKF_Tavish::touchEnded(const Vec3d& world)
{
    m_walkTarget = Vec2d(0.0f, 0.0f);
    if (m_padAction == 5 || m_padAction == 6)
        m_padAction = 0;
    m_padUpRequest = false;

    bool endList = false;
    if (isSwipe(m_swipeDelta, m_touchHoldTime))
    {
        const u32 direction = getSwipeDirection(m_swipeDelta);
        const bool horizontal = direction == TavishDirection::Right || direction == TavishDirection::Left;
        m_sideSwipe = horizontal && !isInDigAreaForInput();
        m_useSwipe = horizontal || direction == TavishDirection::Down;
        m_swipeFlag = true;
        m_wantedDirection = getSwipeDirection(normalizedOrZero(m_swipeDelta));
        m_digSwipe = m_wantedDirection != TavishDirection::Up;
    }
    else
    {
        m_wantedDirection = TavishDirection::None;
        if (m_touchHoldTime <= getIT_TapDelay())
            endList = !touchTapped(world);
    }
    m_touchOnCharacter = false;
    m_touchHeld = false;
    m_touchHoldTime = -1.0f;
    return !endList;
}

bool LKF_Tavish::touchTapped(const Vec3d& world)
{
    m_tapFlag = true;
    bool toInteractive = foundFeedbackTarget();
    if (!toInteractive)
    {
        toInteractive = sendTapToInteractive(ActorRef(), world);
        if (!toInteractive)
        {
            if (isInteractiveOfItemType(m_interactionActor, k_itemLadder, k_itemLadder, k_itemLadder) &&
                m_dogOrderMode == 0)
            {
                m_walkTarget = Vec2d(world.x, world.y);
                return false;
            }
            if (DOGController* dog = LKF_Tavish::getDogController())
                dog->CancelObeyOrder(m_touchScreenPos);
            if (const Actor* interaction = actorOf(m_interactionActor))
            {
                const Vec2d offset = getInteractionOffset(m_interactionActor, false);
                const Vec2d at = interaction->get2DPos();
                m_walkTarget = Vec2d(at.x + offset.x, at.y + offset.y);
            }
            else if (isZero(m_walkTarget))
            {
                m_walkTarget = Vec2d(world.x, world.y);
            }
        }
    }

    startDogOrder(2, ActorRef());
    if (const Actor* interaction = actorOf(m_interactionActor))
    {
        if (toInteractive)
        {
            m_tapFlag = false;
        }
        else
        {
            const AABB& box = interaction->getAABB();
            if (!isInRectangle(Vec2d(m_touchStartWorldPos.x, m_touchStartWorldPos.y), box.getMin(), box.getMax()))
            {
                m_useButtonHeld = false;
                m_touchStartWorldPos = Vec3d(0.0f, 0.0f, 0.0f);
            }
        }
        return true;
    }
    const f32 dx = world.x - getCharacterPos().x;
    const bool behind = isFacingLeft() ? dx > 0.1f : dx < -0.1f;
    if (behind && getCurrentStateId() == STATE_IDLE && !m_touchOnCharacter)
        changeStateWithExit(STATE_UTURN);
    return true;
}

// ---- taps on interactives and dog orders

void LKF_Tavish::playOrderSound()
{
    if (m_soundComponent != nullptr)
        m_soundComponent->playSound(StringID(m_stealth ? k_orderSoundStealth : k_orderSound));
}

bool LKF_Tavish::sendTapToInteractive(ActorRef target, const Vec3d& worldPos)
{
    // The tap target before this tap (the reset below forgets it).
    const ActorRef previousTap = m_tapTarget;
    m_pendingKind = 0;
    if (LKF_InteractiveGenComponent* current = LKF_InteractiveGenComponent::of(m_interactionActor))
    {
        if (m_interactionActor != m_carriedItem && !isDragging())
            current->setStatus(0);
    }
    setWantedTarget(ActorRef());
    const u32 state = getCurrentStateId();
    if (state != STATE_USE && state != STATE_GODEPTH && state != STATE_GRAB && state != STATE_DRIVE)
        resetTarget();

    const bool orderMode = m_dogOrderMode != 0;
    const bool touchMode = !isPadConnected();
    if (!target.isValid())
    {
        InteractionManager* interactions = InteractionManager::s_instance;
        if (interactions != nullptr)
        {
            Actor* self = orderMode ? LKF_Tavish::getDogActor() : getActor();
            target =
                interactions->getClosestFreeOverlapInteractive(worldPos, orderMode ? k_userDog : k_userPlayer, self);
        }
        if (!target.isValid() && orderMode && touchMode)
        {
            if (DOGController* dog = LKF_Tavish::getDogController())
                target = dog->BoutonDetectAtPos(m_touchScreenPos);
        }
    }

    bool answer = false;
    if (Actor* targetActor = actorOf(target))
    {
        if (InteractionManager::s_instance != nullptr)
            InteractionManager::s_instance->ActivateSelectedInteraction(target);
        if (LKF_InteractiveGenComponent* interactive = targetActor->GetComponent<LKF_InteractiveGenComponent>())
        {
            m_pendingKind = interactive->getInteractKind();
            if (orderMode)
                answer = tapOrderTarget(target);
            else
                answer = tapInteractive(target, target != previousTap);
        }
    }

    m_tapTarget = target;
    if (target.isValid() && target == previousTap)
        m_touchedInteractive = target;
    if (touchMode && orderMode)
    {
        const LKF_GameManager* manager = gameManager();
        if (manager != nullptr && controllerType(manager->getMainPlayerControllerId()) == k_dogModeEndPadType)
            m_dogOrderMode = 0;
    }
    return answer;
}

bool LKF_Tavish::tapOrderTarget(const ActorRef& target)
{
    if (!startDogOrder(1, target))
        return false;
    m_dogOrderTarget = target;
    const Actor* dog = LKF_Tavish::getDogActor();
    if (dog != nullptr && target == dog->getRef())
        m_dogOrderTargetKind = 1;
    else if (getActor() != nullptr && target == getActor()->getRef())
        m_dogOrderTargetKind = 2;
    else
        m_dogOrderTargetKind = 3;
    playOrderSound();
    return true;
}

void LKF_Tavish::walkToInteractive(const ActorRef& target)
{
    m_pendingKind = 0;
    const Vec2d offset = getInteractionOffset(target, false);
    const Vec2d at = actorOf(target)->get2DPos();
    m_walkTarget = Vec2d(at.x + offset.x, at.y + offset.y);
}

void LKF_Tavish::showDisplay(const ActorRef& target)
{
    Actor* actor = actorOf(target);
    if (actor == nullptr)
        return;
    LKF_InteractiveDisplayEvent display;
    display.setSender(getActor() != nullptr ? getActor()->getRef() : ObjectRef());
    display.setDisplay(true);
    actor->onEvent(&display);
}

void LKF_Tavish::approachOnFirstTap(const ActorRef& target, bool firstTap)
{
    if (!firstTap)
    {
        setWantedTarget(target);
        return;
    }
    showDisplay(target);
    walkToInteractive(target);
}

bool LKF_Tavish::tapInteractive(const ActorRef& target, bool firstTap)
{
    const LKF_InteractiveGenComponent& interactive = *LKF_InteractiveGenComponent::of(target);
    switch (interactive.getInteractKind())
    {
    case DRCInteract_Use:
        if (getCurrentStateId() == STATE_USE)
            return false;
        setWantedTarget(target);
        if (firstTap)
            showDisplay(target);
        walkToInteractive(target);
        return false;
    case DRCInteract_Dog:
        if (startDogOrder(1, ActorRef()) && !m_optDogOrdersOff)
        {
            playOrderSound();
            return true;
        }
        return false;
    case DRCInteract_GoDepth:
        if (firstTap)
            showDisplay(target);
        return false;
    case DRCInteract_Receptacle:
        approachOnFirstTap(target, firstTap);
        return false;
    case DRCInteract_GrabAlt:
        if (!interactive.getKindOptionPlayer())
        {
            m_pendingKind = 0;
            return false;
        }
        [[fallthrough]];
    case DRCInteract_Grab:
        if (target == m_heavyItem)
        {
            changeStateWithExit(STATE_DROP);
            playOrderSound();
            return true;
        }
        if (!m_heavyItem.isValid() && !isContainerOfCarriedType(target))
            approachOnFirstTap(target, firstTap);
        return false;
    case k_interactSide:
    {
        setWantedTarget(target);
        if (!firstTap)
            return false;
        showDisplay(target);
        m_pendingKind = 0;
        const Vec2d at = actorOf(target)->get2DPos();
        const f32 side = getCharacterPos().x < at.x ? -1.5f : 1.5f;
        m_walkTarget = Vec2d(at.x + side, at.y);
        return false;
    }
    default:
        m_pendingKind = 0;
        return false;
    }
}

bool LKF_Tavish::isContainerOfCarriedType(const ActorRef& target) const
{
    const Actor* actor = actorOf(target);
    const LKF_InteractiveContainer* container =
        actor != nullptr ? actor->GetComponent<LKF_InteractiveContainer>() : nullptr;
    return container != nullptr && m_carriedItem.isValid() && container->getSpawnedItemType() == getCurrentItemType();
}

bool LKF_Tavish::startDogOrder(u32 kind, ActorRef target)
{
    Actor* dog = LKF_Tavish::getDogActor();
    DOGController* controller = LKF_Tavish::getDogController();
    if (dog == nullptr || controller == nullptr)
        return false;
    Actor* self = getActor();
    if (kind == 1 && self != nullptr && target == self->getRef() && !controller->CanAcceptOrder())
        return false;

    LKF_EventObey obey;
    obey.setSender(self != nullptr ? self->getRef() : ObjectRef());
    obey.setActivator(target);
    obey.setOrderKind(kind);
    dog->onEvent(&obey);

    if (kind == 0)
    {
        m_pendingKind = DRCInteract_Dog;
        clearFeedbacks(true);
        if (self != nullptr)
        {
            EventGeneric start;
            start.setSender(self->getRef());
            start.setId(StringID("STARTDOGORDER"));
            self->onEvent(&start);
        }
    }
    else if (kind == 2)
    {
        releaseHudDogButton();
        m_dogOrderMode = 0;
    }
    return true;
}

void LKF_Tavish::releaseHudDogButton()
{
    const LKF_GameManager* manager = gameManager();
    UIMenuInterface* hud = manager != nullptr ? manager->getHudMenu() : nullptr;
    if (hud == nullptr)
        return;
    UIItemInterface* child = hud->getChildComponent(StringID(k_hudDogButton), true);
    if (child == nullptr || !child->getIsDisplay())
        return;
    if (auto* item = dynamic_cast<UIItemBasic*>(child))
        item->setAnim(item->getAnimUnselected());
    child->setIsLocked(false, UIItemInterface::UIState_LockedByGame);
}

// ---- targets

void LKF_Tavish::setWantedTarget(ActorRef target)
{
    if (m_wantedTarget != m_carriedItem && m_wantedTarget != m_heavyItem)
    {
        if (LKF_InteractiveGenComponent* previous = LKF_InteractiveGenComponent::of(m_wantedTarget))
            previous->setStatus(0);
    }
    m_wantedTarget = target;
    if (getCurrentStateId() == STATE_LOCKED)
        return;
    if (LKF_InteractiveGenComponent* next = LKF_InteractiveGenComponent::of(target))
        next->setStatus(1);
}

void LKF_Tavish::resetTarget()
{
    setWantedTarget(ActorRef());
    m_interactionActor = ActorRef();
    m_touchedInteractive = ActorRef();
    m_tapTarget = ActorRef();
}

bool LKF_Tavish::targetReached()
{
    const Vec2d pos = getCharacterPos();
    const f32 dx = m_walkTarget.x - pos.x;
    const f32 dy = m_walkTarget.y - pos.y;
    if (dx * dx + dy * dy >= 0.010000001f)
        return false;
    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_autoReach = false;
    return true;
}

f32 LKF_Tavish::getIT_TapDelay() const
{
    return setting(getTavishTemplate(), &LKF_Tavish_Template::m_tapDelay, 1.0f);
}

bool LKF_Tavish::isTouchInputInNeutralZone(const Vec2d& worldPos) const
{
    const Vec2d pos = getCharacterPos();
    return std::fabs(worldPos.x - pos.x) <= 0.5f && std::fabs(worldPos.y - (pos.y + 1.5f)) <= 1.0f;
}

bool LKF_Tavish::inputFastAttack() const
{
    const Actor* item = actorOf(m_carriedItem);
    const bool throwable = item != nullptr && item->GetComponent<LKF_ThrowableObject>() != nullptr;
    return !(throwable && m_touchOnCharacter);
}

// ---- pad actions

void LKF_Tavish::Receive(u32, f32 value, const StringID& action)
{
    const u32 state = getCurrentStateId();
    if (state == STATE_LOCK_AND_PLAY_ANIM)
        return;
    const u32 id = action.getId();
    if (id == StringID::StrToCRC("RELEASE_BUTTON_A"))
        m_useButtonHeld = false;
    if (m_autoReach)
        return;

    if (state == STATE_SCRIPTED_WALK || state == STATE_STRIKE_RUN)
    {
        receiveScriptedAction(value, id);
        return;
    }
    if (state == STATE_HEAL || state == STATE_TRANCHEE || state == STATE_CLIMB)
        return;

    switch (id)
    {
    case StringID::StrToCRC("LAUNCH_PRESSED"):
        if (m_launchPressCount == 0)
        {
            m_autoReach = false;
            m_touchHeld = true;
            m_touchOnCharacter = true;
            m_launchRelease = false;
        }
        ++m_launchPressCount;
        break;
    case StringID::StrToCRC("LAUNCH_RELEASED"):
        if (m_launchPressCount > 0)
            --m_launchPressCount;
        if (m_launchPressCount == 0)
        {
            m_touchHeld = false;
            m_touchOnCharacter = false;
            m_launchRelease = true;
        }
        break;
    case StringID::StrToCRC("PRESS_BUTTON_A"):
        pressButtonA(action);
        break;
    case StringID::StrToCRC("PRESS_BUTTON_B"):
    case StringID::StrToCRC("PRESS_BUTTON_Y"):
        tapButtonInteractive(action);
        break;
    case StringID::StrToCRC("PRESS_BUTTON_X"):
        tapButtonInteractive(action);
        if (!isInDigAreaForInput())
        {
            m_sideSwipe = true;
            if (m_padStick.x < -0.1f)
                m_wantedDirection = TavishDirection::Left;
            else if (m_padStick.x > 0.1f)
                m_wantedDirection = TavishDirection::Right;
            else
                m_wantedDirection = isFacingLeft() ? TavishDirection::Left : TavishDirection::Right;
        }
        if (state == STATE_AIM)
            releaseAimTouch();
        break;
    case StringID::StrToCRC("DIG_MODE"):
        if (m_wantedDirection != TavishDirection::None && isAbleToDig())
            m_digSwipe = true;
        break;
    case StringID::StrToCRC("DOG_VIEW"):
        pressDogView();
        break;
    case StringID::StrToCRC("DOG_VIEW_RELEASED"):
        if (state == STATE_GODEPTH || state == STATE_DRIVE || isOnLadder())
            break;
        if (m_dogOrderMode != 0)
            startDogOrder(2, ActorRef());
        m_sideSwipe = false;
        m_tapFlag = false;
        m_touchBegan = false;
        break;
    case GameActions::MoveX:
        m_padStickUsed = true;
        padMoveX(value);
        break;
    case GameActions::MoveY:
        m_padStickUsed = true;
        padMoveY(value);
        break;
    case GameActions::Left:
    case GameActions::Right:
        if (!m_padStickUsed)
            padMoveX(id == GameActions::Left ? -1.0f : 1.0f);
        break;
    case GameActions::Up:
    case GameActions::Down:
        if (!m_padStickUsed)
        {
            if (m_padStick.y == 0.0f && !m_padNeutral)
                m_padNeutral = true;
            padMoveY(id == GameActions::Up ? 1.0f : -1.0f);
        }
        break;
    case GameActions::CamX:
        m_padCameraStick.x = value;
        break;
    case GameActions::CamY:
        m_padCameraStick.y = value;
        break;
    case GameActions::StopX:
    case GameActions::StopXAlt:
    case GameActions::StopYAlt:
    case GameActions::StopY:
        m_walkTarget = Vec2d(0.0f, 0.0f);
        if (m_physComponent != nullptr)
            m_physSpeedMemory = m_physComponent->getSpeed();
        m_padStick = Vec2d(0.0f, 0.0f);
        break;
    default:
        break;
    }
}

Vec2d LKF_Tavish::physSpeed() const
{
    const PhysComponent* phys = m_physComponent;
    if (phys == nullptr || phys->getDisabled())
        return Vec2d(0.0f, 0.0f);
    return phys->getSpeed();
}

void LKF_Tavish::receiveScriptedAction(f32 value, u32 id)
{
    const Vec2d pos = getCharacterPos();
    const f32 depth = getActor() != nullptr ? getActor()->getDepth() : 0.0f;
    if (id == GameActions::Left || id == GameActions::Right)
    {
        m_walkTarget.y = pos.y;
        const f32 side = id == GameActions::Left ? -1.0f : 1.0f;
        if (isOutsideScreenMiddle(Vec3d(pos.x + side, pos.y, depth)))
            m_screenEdge = true;
    }
    else if (id == StringID::StrToCRC("PRESS_BUTTON_X"))
    {
        m_sideSwipe = true;
    }
    else if (id == GameActions::MoveX)
    {
        m_walkTarget = pos;
        if (std::fabs(value) > 0.1f)
        {
            if (isOutsideScreenMiddle(Vec3d(pos.x + value, pos.y, depth)))
                m_screenEdge = true;
        }
        else
        {
            m_walkTarget = Vec2d(0.0f, 0.0f);
        }
    }
}

void LKF_Tavish::releaseAimTouch()
{
    m_touchHeld = false;
    m_touchOnCharacter = false;
    m_launchRelease = false;
}

void LKF_Tavish::tapButtonInteractive(const StringID& action)
{
    if (m_dogOrderMode == 0)
        return;
    InteractionManager* interactions = InteractionManager::s_instance;
    if (interactions != nullptr)
        sendTapToInteractive(interactions->getButtonInteractive(action), Vec3d(0.0f, 0.0f, 0.0f));
    m_dogButtonUsed = true;
}

void LKF_Tavish::pressButtonA(const StringID& action)
{
    m_useButtonHeld = true;
    const u32 state = getCurrentStateId();
    if (m_dogOrderMode != 0)
    {
        tapButtonInteractive(action);
    }
    else if (state == STATE_USE && !m_heavyItemUse)
    {
        m_tapFlag = true;
        m_touchBegan = true;
        if (const Actor* used = actorOf(m_interactionActor))
        {
            const Vec2d centre = used->getAABB().getCenter();
            m_touchStartWorldPos = Vec3d(centre.x, centre.y, used->getDepth());
        }
    }
    else if (state == STATE_IDLE || state == STATE_MOVE || state == STATE_USE)
    {
        handleBestInteractionFromInput();
    }
    if (state == STATE_AIM)
        releaseAimTouch();
    else if (state == STATE_PLAY_WITH_DOG)
        m_playWithDogTapFlag = true;
}

bool LKF_Tavish::canEnterDogOrderMode() const
{
    const u32 state = getCurrentStateId();
    if (state == STATE_AIM || state == STATE_AIM_PREPARE || isOnLadder() || state == STATE_GODEPTH ||
        state == STATE_DRIVE)
        return false;
    const DOGController* controller = LKF_Tavish::getDogController();
    if (controller != nullptr && controller->getActivity() == k_dogStateNoView)
        return false;
    const Actor* dog = LKF_Tavish::getDogActor();
    if (m_dogOrderMode != 0 || dog == nullptr || !dog->hasStatus(Pickable::Status_Active) || m_optDogOrdersOff)
        return false;
    const GraphicComponent* graphic = dog->GetComponent<GraphicComponent>();
    return graphic == nullptr || graphic->getAlpha() > 0.0f;
}

void LKF_Tavish::pressDogView()
{
    if (!canEnterDogOrderMode())
    {
        // The HUD's dog button, held down by the press that brought this
        // action, shows the order mode: without one it is let go again.
        if (m_dogOrderMode == 0)
            releaseHudDogButton();
        return;
    }
    m_dogOrderMode = 1;
    startDogOrder(0, ActorRef());
    m_dogOrderTime = 0.0f;
    m_dogButtonUsed = false;
}

// ---- pad stick

void LKF_Tavish::padMoveX(f32 x)
{
    if (m_dogOrderMode != 0 || (x < 0.0f && m_optNoMoveLeft))
        x = 0.0f;
    m_padStick.x = x;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const Vec2d n = normalizedOrZero(m_padStick);
    const f32 c = setting(tpl, &LKF_Tavish_Template::m_padDirThreshold, 0.0f);
    const f32 h = halfCone(tpl, &LKF_Tavish_Template::m_padHorizontalCone);
    if (getCurrentStateId() == STATE_USE && isInteractiveOfItemType(m_interactionActor, 6, 14, 20))
        useSwipeFromStick(stickConeDirection(x, n.x, n.y, c, h, TavishDirection::Right, TavishDirection::Left));
    else
        padWalk(x, n, c, h);
    updatePadNeutral();
}

void LKF_Tavish::useSwipeFromStick(u32 direction)
{
    m_useSwipe = true;
    m_swipeFlag = true;
    if (direction != TavishDirection::None)
        m_wantedDirection = direction;
}

void LKF_Tavish::padWalk(f32 x, const Vec2d& n, f32 c, f32 h)
{
    m_tapFlag = true;
    if (isInDigAreaForInput() && std::fabs(x) > c)
        m_wantedDirection = x > 0.0f ? TavishDirection::Right : TavishDirection::Left;
    if (!(std::fabs(x) > c && std::fabs(n.y) < std::sin(h)))
    {
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_padMoveCount = 0;
        m_digSwipe = false;
        m_physSpeedMemory = physSpeed();
        m_padDirection = 0;
        return;
    }
    m_padNeutral = false;
    ++m_padMoveCount;
    const Vec2d pos = getCharacterPos();
    const f32 length = m_padStick.norm();
    const f32 stepStick = setting(getTavishTemplate(), &LKF_Tavish_Template::m_padStepStick, 0.0f);
    const f32 ahead = length < stepStick ? 1.0f : 1.0f + 1.5f * length;
    const Vec2d raw(pos.x + (x > 0.0f ? ahead : -ahead), pos.y);
    if (isZero(m_walkTarget))
        m_walkTarget = raw;
    else
        m_walkTarget =
            Vec2d(m_walkTarget.x + (raw.x - m_walkTarget.x) * 0.25f, m_walkTarget.y + (raw.y - m_walkTarget.y) * 0.25f);
    m_touchStartWorldPos = Vec3d(m_walkTarget.x, m_walkTarget.y, getActor() != nullptr ? getActor()->getDepth() : 0.0f);
    const u32 direction = x >= 0.0f ? 1u : (x < -0.01f ? 2u : m_padDirection);
    if (direction != m_padDirection)
        m_padDirectionHoldTime = 0.0f;
    m_padDirection = direction;
}

void LKF_Tavish::updatePadNeutral()
{
    const f32 deadZone = setting(getTavishTemplate(), &LKF_Tavish_Template::m_padDeadZone, 0.0f);
    if (!m_padNeutral && m_padStick.norm() < deadZone)
        m_padNeutral = true;
}

void LKF_Tavish::padMoveY(f32 y)
{
    if (m_dogOrderMode != 0)
        y = 0.0f;
    m_padStick.y = y;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const Vec2d n = normalizedOrZero(m_padStick);
    const f32 c = setting(tpl, &LKF_Tavish_Template::m_padDirThreshold, 0.0f);
    const f32 v = halfCone(tpl, &LKF_Tavish_Template::m_padVerticalCone);
    const u32 state = getCurrentStateId();
    if (state == STATE_USE && isInteractiveOfItemType(m_interactionActor, 9, 26, 27))
    {
        useSwipeFromStick(stickConeDirection(y, n.y, n.x, c, v, TavishDirection::Up, TavishDirection::Down));
    }
    else if (isInDigAreaForInput())
    {
        padDigDirection(n, c);
    }
    else if ((state == STATE_IDLE || state == STATE_MOVE) && m_padNeutral)
    {
        const u32 before = m_wantedDirection;
        padVerticalInteraction(y, n, c, v);
        // A vertical action waits for the stick's return to its dead zone.
        if (m_wantedDirection != before)
            m_padNeutral = false;
    }
    updatePadNeutral();
}

void LKF_Tavish::padVerticalInteraction(f32 y, const Vec2d& n, f32 c, f32 v)
{
    ActorRef padBest;
    bool dropAllowed = true;
    const ActorRef best = findBestInteraction(false, padBest, dropAllowed, false);
    LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(best);
    if (interactive == nullptr)
    {
        const u32 direction = stickConeDirection(y, n.y, n.x, c, v, TavishDirection::Up, TavishDirection::Down);
        if (direction != TavishDirection::None)
            m_wantedDirection = direction;
        return;
    }
    if (interactive->getStatus() != 0)
        return;
    const Actor* target = actorOf(best);
    const Vec2d pos = getCharacterPos();
    const Vec2d at = target->get2DPos();
    const u32 kind = interactive->getInteractKind();
    if (kind == DRCInteract_Use)
    {
        const u32 direction = stickConeDirection(y, n.y, n.x, c, v, TavishDirection::Up, TavishDirection::Down);
        if (direction != TavishDirection::None)
            m_wantedDirection = direction;
        computeInteraction(best, DRCInteract_Use, true, false);
        const bool pointsAtIt = direction == (pos.y < at.y ? TavishDirection::Up : TavishDirection::Down);
        if (interactive->getItemType() == k_itemLadder && direction != TavishDirection::None && pointsAtIt)
        {
            reachFromPad(best);
            m_autoReach = true;
            m_autoReachTimer = setting(getTavishTemplate(), &LKF_Tavish_Template::m_autoReachTime, 3.0f);
            clearFeedbacks(true);
        }
    }
    else if (kind == DRCInteract_GoDepth && getCurrentStateId() != STATE_GODEPTH && isGoDepthReady())
    {
        const f32 d = halfCone(getTavishTemplate(), &LKF_Tavish_Template::m_padDepthCone);
        u32 direction = TavishDirection::None;
        if (n.y > std::cos(d) && y >= c && std::fabs(n.x) < std::sin(d))
            direction = TavishDirection::Up;
        else if (n.y < -std::cos(d) && y < -c && std::fabs(n.x) < std::sin(d))
            direction = TavishDirection::Down;
        if (direction != TavishDirection::None)
            m_wantedDirection = direction;
        if (direction != TavishDirection::None && acceptsVerticalSwipe(interactive->getVerticalSwipe(), direction))
        {
            reachFromPad(best);
            const LKF_GameManager* manager = gameManager();
            const bool padOrOther =
                isPadConnected() ||
                (manager != nullptr && controllerType(manager->getMainPlayerControllerId()) != k_dogModeEndPadType);
            if (padOrOther)
                m_goDepthPadFlag = true;
            computeInteraction(best, DRCInteract_GoDepth, true, false);
        }
    }
}

void LKF_Tavish::reachFromPad(const ActorRef& target)
{
    setWantedTarget(target);
    m_touchedInteractive = target;
    m_interactionActor = target;
    const Vec2d offset = getInteractionOffset(target, false);
    const Vec2d at = actorOf(target)->get2DPos();
    m_walkTarget = Vec2d(at.x + offset.x, at.y + offset.y);
}

void LKF_Tavish::padDigDirection(const Vec2d& n, f32 c)
{
    if (m_padStick.norm() <= c)
        return;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 a = halfCone(tpl, &LKF_Tavish_Template::m_swipeVerticalCone);
    const f32 b = halfCone(tpl, &LKF_Tavish_Template::m_swipeDownCone);
    if (n.y > std::cos(a))
    {
        m_wantedDirection = n.x > 0.0f ? TavishDirection::UpRight : (n.x < 0.0f ? TavishDirection::UpLeft : 0u);
    }
    else if (n.y < -std::cos(a))
    {
        if (n.x > 0.01f)
            m_wantedDirection = TavishDirection::DownRight;
        else if (n.x < -0.01f)
            m_wantedDirection = TavishDirection::DownLeft;
        if (n.y < -std::cos(b))
            m_wantedDirection = TavishDirection::Down;
    }
}
} // namespace ZOR
