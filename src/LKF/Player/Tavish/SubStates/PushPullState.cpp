#include "LKF/Player/Tavish/SubStates/PushPullState.h"

#include "LKF/GPE/DraggableObject.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/SubStateSupport.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_itemTypeLow = 20;
constexpr u32 k_itemTypeNoRight = 24;
const Vec2d k_groundRay(0.0f, -4.0f);

// The ground normal under pos at that depth, (0, 1) on a miss.
Vec2d groundNormal(const Vec2d& pos, f32 depth, AIUtils::SRayCastContactInfo* hitOut = nullptr)
{
    AIUtils::SRayCastContactInfo hit;
    if (!AIUtils::RayCast_GetClosestCollision(pos, k_groundRay, depth, hit, 0xFFFFFFFFu, 0, 2))
        return Vec2d(0.0f, 1.0f);
    if (hitOut != nullptr)
        *hitOut = hit;
    return hit.m_normal;
}

// The x of whichever normal has the larger magnitude (the first on a tie).
f32 slopeOf(const Vec2d& first, const Vec2d& second)
{
    return std::fabs(second.x) > std::fabs(first.x) ? second.x : first.x;
}

bool isEnterAnim(u32 id)
{
    return id == PushPullState::k_animEnter || id == PushPullState::k_animEnterUp ||
           id == PushPullState::k_animEnterDown || id == PushPullState::k_animEnterLow;
}
} // namespace

PushPullState::PushPullState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

Actor* PushPullState::itemActor() const
{
    return m_draggable != nullptr ? m_draggable->GetActor() : nullptr;
}

bool PushPullState::itemIsRight() const
{
    const Actor* item = itemActor();
    const Actor* self = m_owner->GetActor();
    return item != nullptr && self != nullptr && item->get2DPos().x > self->get2DPos().x;
}

bool PushPullState::playsEnterAnim() const
{
    return isEnterAnim(m_owner->getCurrentAnim().id.getId());
}

bool PushPullState::getIsDown() const
{
    if (m_draggable != nullptr && m_draggable->getItemType() == k_itemTypeLow)
        return true;
    const Actor* item = itemActor();
    const Actor* self = m_owner->GetActor();
    return item != nullptr && self != nullptr && self->get2DPos().y > item->get2DPos().y + 0.6f;
}

f32 PushPullState::computePlayerAngle()
{
    const Actor* self = m_owner->GetActor();
    m_playerNormal = self != nullptr ? groundNormal(self->get2DPos(), self->getDepth()) : Vec2d(0.0f, 1.0f);
    return m_playerNormal.x;
}

f32 PushPullState::computeItemAngle()
{
    const Actor* item = itemActor();
    m_itemNormal = item != nullptr ? groundNormal(item->get2DPos(), item->getDepth()) : Vec2d(0.0f, 1.0f);
    return m_itemNormal.x;
}

void PushPullState::playTavishAnim(const StringID& id, bool force)
{
    if (!id.isValid() || id == m_lastAnim)
        return;
    if (!force && !m_owner->getCurrentAnim().finished)
        return;
    m_owner->playAnim(id);
    m_lastAnim = id;
}

void PushPullState::playItemAnim(u32 anim, bool onlyWhenOther)
{
    if (m_itemAnim == nullptr)
        return;
    if (onlyWhenOther && m_itemAnim->getLastAnimSet().getId() == anim)
        return;
    m_itemAnim->setAnim(StringID(anim));
}

f32 PushPullState::pushSpeed(f32 pushTime) const
{
    const LKF_Tavish_Template* tpl = m_owner->getTavishTemplate();
    if (tpl == nullptr)
        return 0.0f;
    const f32 ratio = std::clamp(pushTime, 0.0f, 1.0f);
    return tpl->m_pushSpeedCurve.getValue(ratio) * k_speedScale;
}

void PushPullState::onEnter()
{
    LKF_Tavish& player = *m_owner;
    Actor* item = player.getInteractionActor().getActor();
    Actor* self = player.GetActor();
    m_itemAnim = item != nullptr ? item->GetComponent<AnimLightComponent>() : nullptr;
    m_itemPhys = item != nullptr ? item->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    m_draggable = item != nullptr ? item->GetComponent<LKF_DraggableObject>() : nullptr;
    if (m_draggable == nullptr || self == nullptr ||
        (m_draggable->getOptions() & LKF_DraggableObject::Option_NoUse) != 0)
        return;

    m_draggable->setStatus(1);
    if (m_itemPhys != nullptr)
        m_itemPhys->m_groundFrictionMultiplier = 1.0f;
    const bool right = itemIsRight();
    self->setIsFlipped(!right);
    player.m_actionLock = false;
    m_draggable->setInUse(true);
    player.m_wantedDirection = TavishDirection::None;

    m_itemNormal = Vec2d(0.0f, 1.0f);
    m_moveDir = Move_None;
    m_lastAnim = StringID();
    m_targetSnap = m_draggable->getCurrentSnapId();
    m_lowItem = m_draggable->getItemType() == k_itemTypeLow;
    m_itemOffset = item->get2DPos().x - self->get2DPos().x;
    m_grabOffset = right ? -m_draggable->getOffsetX() : m_draggable->getOffsetX();

    (void)player.getInteractionOffset(player.getInteractionActor(), false);
    if (player.m_physComponent != nullptr)
    {
        player.m_physComponent->setDisabled(true);
        player.m_physComponent->setDisabled(false);
    }

    const f32 s = slopeOf(Vec2d(computePlayerAngle(), 0.0f), Vec2d(computeItemAngle(), 0.0f));
    if (m_lowItem)
        playTavishAnim(StringID(k_animEnterLow), true);
    else if (s > 0.1f)
        playTavishAnim(StringID(right ? k_animEnterDown : k_animEnterUp), true);
    else if (s < -0.1f)
        playTavishAnim(StringID(right ? k_animEnterUp : k_animEnterDown), true);
    else
        playTavishAnim(StringID(k_animEnter), true);

    playItemAnim(m_lowItem && getIsDown() ? k_itemIdleIn : k_itemIdle, false);
    if (m_itemAnim != nullptr)
        for (AnimLightFrameInfo& entry : m_itemAnim->getSubAnimsToPlay())
            entry.m_subAnimFrameInfo.m_playRate = 1.0f;
    if (m_lowItem)
        player.m_actionLock = true;
}

u32 PushPullState::readInput() const
{
    const LKF_Tavish& player = *m_owner;
    if (SubStateSupport::isPadConnected())
        return player.m_wantedDirection;
    if (!SubStateSupport::isMainControllerTouch())
        return TavishDirection::None;
    // A touch asks while it is down, or in the update where its swipe ends;
    // the place of a touch that has ended asks for no further step (the
    // camera keeps moving under that stale place, which would otherwise push
    // the object on, snap after snap, with no finger on the screen).
    if (player.m_touchHoldTime < 0.0f && !player.m_swipeFlag)
        return TavishDirection::None;
    const f32 selfX = player.GetActor()->get2DPos().x;
    if (player.m_touchWorldPos.x < selfX - 0.1f)
        return TavishDirection::Left;
    if (player.m_touchWorldPos.x > selfX + 0.1f)
        return TavishDirection::Right;
    return TavishDirection::None;
}

void PushPullState::onUpdate(float dt)
{
    LKF_Tavish& player = *m_owner;
    Actor* self = player.GetActor();
    Actor* item = itemActor();
    if (m_draggable == nullptr || item == nullptr || self == nullptr)
    {
        onExit();
        return;
    }
    if ((m_draggable->getOptions() & LKF_DraggableObject::Option_NoUse) != 0)
        return;

    const bool pad = SubStateSupport::isPadConnected();
    const bool touchDriven = !pad;
    const f32 playerSlope = computePlayerAngle();
    const f32 itemSlope = computeItemAngle();
    const f32 s = std::fabs(playerSlope) > std::fabs(itemSlope) ? playerSlope : itemSlope;
    m_slopeChanged = std::fabs(std::fabs(s) - std::fabs(m_lastSlope)) > 0.15f;
    const bool right = itemIsRight();

    bool stopped = false;
    bool blockedEnd = false;
    if (m_moveDir == Move_None && m_draggable->isOnSnap())
    {
        const LKF_Tavish::CurrentAnim anim = player.getCurrentAnim();
        if (isEnterAnim(anim.id.getId()) && !anim.finished)
            return;
        player.m_actionLock = false;
        updateIK();
        const bool force = !(isEnterAnim(m_lastAnim.getId()) || m_lastAnim.getId() == k_animExit);
        if (m_lowItem && getIsDown())
        {
            playTavishAnim(StringID(k_animIdleLow), force);
            playItemAnim(k_itemIdleLow, true);
            if (force)
                player.m_actionLock = false;
        }
        else
        {
            u32 idle;
            if (s > 0.1f)
                idle = m_pulling ? (right ? k_animPullIdleDown : k_animPullIdleUp)
                                 : (right ? k_animPushIdleDown : k_animPushIdleUp);
            else if (s < -0.1f)
                idle = m_pulling ? (right ? k_animPullIdleUp : k_animPullIdleDown)
                                 : (right ? k_animPushIdleUp : k_animPushIdleDown);
            else
                idle = m_pulling ? k_animPullIdle : k_animPushIdle;
            playTavishAnim(StringID(idle), force);
            if (force && std::fabs(s) <= 0.1f)
                playItemAnim(k_itemIdle, false);
        }
    }
    else
    {
        player.m_pushTimer += dt;
        const f32 speed = pushSpeed(player.m_pushTimer);
        Vec2d velocity(0.0f, 0.0f);
        const bool onTarget = m_draggable->isOnSnap(m_targetSnap);
        const bool leftAllowed = m_draggable->canMoveLeft();
        const bool rightAllowed = m_draggable->canMoveRight() && m_draggable->getItemType() != k_itemTypeNoRight;
        if (m_moveDir == Move_Left && leftAllowed && !onTarget)
            velocity = Vec2d(-speed, 0.0f);
        else if (m_moveDir == Move_Right && rightAllowed && !onTarget)
            velocity = Vec2d(speed, 0.0f);
        else if (m_moveDir != Move_None)
        {
            stopped = true;
            player.m_pushTimer = 0.0f;
            const bool allowed = m_moveDir == Move_Left ? leftAllowed : rightAllowed;
            if (!allowed)
            {
                SubStateSupport::sendGeneric(item, StringID(k_eventDragBlock), self);
                blockedEnd = !pad;
            }
        }
        if (!m_draggable->isSelfMoving() && player.m_physComponent != nullptr)
        {
            const i32 ground = player.checkGround(false, 0.0f);
            const bool groundAhead =
                (ground == 1 && m_moveDir == Move_Right) || (ground == 2 && m_moveDir == Move_Left);
            if (!groundAhead)
                player.m_physComponent->setSpeed(velocity);
        }
        const LKF_Tavish::CurrentAnim anim = player.getCurrentAnim();
        if (isEnterAnim(anim.id.getId()) && !anim.finished)
            return;
        updateIK();
        const bool moving = m_moveDir != Move_None && !stopped;
        if (moving)
            updateItemPosition(dt);
        m_pulling = (m_moveDir == Move_Left && right) || (m_moveDir == Move_Right && !right);

        const bool itemBusy =
            anim.id.getId() == k_animEnter && m_itemAnim != nullptr && !m_itemAnim->isAnimToPlayFinished();
        if (!itemBusy)
        {
            if (speed > 0.5f && moving)
            {
                if (m_lowItem && getIsDown())
                    playItemAnim(k_itemMoveRight, true);
                else
                    playItemAnim(m_moveDir == Move_Right ? k_itemMoveRight : k_itemMoveLeft, true);
            }
            else if (m_itemAnim != nullptr && m_itemAnim->getLastAnimSet().getId() != k_itemIdle &&
                     m_itemAnim->getLastAnimSet().getId() != k_itemIdleLow)
            {
                if (anim.id.getId() != k_animEnterLow || anim.finished)
                    playItemAnim(m_lowItem ? k_itemIdleLow : k_itemIdle, false);
            }
        }
        if (isEnterAnim(anim.id.getId()) && anim.finished)
            player.m_actionLock = false;
    }

    // Input step.
    bool inputRuns = false;
    if (!m_slopeChanged)
    {
        if (stopped || !((touchDriven && !player.m_swipeFlag) || player.m_actionLock))
            inputRuns = true;
        else
            inputRuns = SubStateSupport::isMainControllerTouch() && player.m_touchMoved && !player.m_actionLock;
    }
    if (inputRuns && (m_moveDir == Move_None || stopped))
    {
        const u32 wanted = readInput();
        const u32 mode = m_draggable->getMoveMode();
        auto modeAllows = [mode](bool pull)
        {
            return mode == LKF_DraggableObject::Move_Both || (mode == LKF_DraggableObject::Move_PushOnly && !pull) ||
                   (mode == LKF_DraggableObject::Move_PullOnly && pull);
        };
        const u32 current = m_draggable->getCurrentSnapId();
        if (wanted == TavishDirection::Left && m_draggable->canMoveLeft() && modeAllows(right))
        {
            m_moveDir = Move_Left;
            m_targetSnap = current > 0 ? current - 1 : 0;
            stopped = false;
        }
        // An object that never moves right still takes the request: the
        // move is refused at the next update, which tells the object it is
        // blocked (and lets go under touch control).
        else if (wanted == TavishDirection::Right && m_draggable->canMoveRight() && modeAllows(!right))
        {
            m_moveDir = Move_Right;
            m_targetSnap = m_draggable->getNextSnapId();
            stopped = false;
        }
        player.m_wantedDirection = TavishDirection::None;
    }
    if (inputRuns || m_slopeChanged)
        m_lastSlope = s;
    if (m_moveDir != Move_None && !stopped)
    {
        u32 moveAnim;
        const bool pull = (m_moveDir == Move_Left) == right;
        if (m_lowItem)
            moveAnim = k_animMoveLow;
        else if (s > 0.2f)
            moveAnim = pull ? (m_moveDir == Move_Right ? k_animPullUp : k_animPullDown)
                            : (m_moveDir == Move_Right ? k_animPushDown : k_animPushUp);
        else if (s < -0.2f)
            moveAnim = pull ? (m_moveDir == Move_Right ? k_animPullDown : k_animPullUp)
                            : (m_moveDir == Move_Right ? k_animPushUp : k_animPushDown);
        else
            moveAnim = pull ? k_animPull : k_animPush;
        playTavishAnim(StringID(moveAnim), true);
        if (!m_slopeChanged && touchDriven)
        {
            player.m_pushTimer = 0.0f;
            player.m_actionLock = true;
        }
    }

    m_draggable->setLastPosition(item->get2DPos());

    // A pad player lets go by releasing the use button: with the action lock
    // clear alone (as at every rest) the use would end as soon as it began.
    const bool end = blockedEnd || std::fabs(self->get2DPos().y - item->get2DPos().y) > 1.0f ||
                     (player.m_touchHeld && !player.m_actionLock) || player.m_forcedRelease ||
                     m_draggable->isFinished() || checkContacts(!m_pulling, m_itemNormal) || !m_draggable->isActive() ||
                     (pad && !player.m_useButtonHeld && !player.m_actionLock);
    if (end)
    {
        onExit();
        return;
    }
    if (stopped)
    {
        m_moveDir = Move_None;
        playItemAnim(m_lowItem ? k_itemIdleLow : k_itemIdle, false);
    }
}

void PushPullState::updateIK()
{
    LKF_Tavish& player = *m_owner;
    BasicIKComponent* ik = player.m_ikComponent;
    const Actor* item = itemActor();
    if (ik == nullptr || item == nullptr)
        return;
    const AnimLightComponent* itemAnim = m_itemAnim;
    if (itemAnim == nullptr || !itemAnim->isLoaded())
        return;
    const bool right = itemIsRight();
    const i32 bone = itemAnim->getBoneIndex(StringID(right ? k_boneGripRight : k_boneGripLeft));
    Vec2d grip;
    if (bone < 0 || !itemAnim->getBonePos(static_cast<u32>(bone), grip))
        return;
    if (!right)
        grip.x -= 0.05f;
    for (BasicIKComponent::TargetIK& target : ik->getTargets())
    {
        target.target = grip;
        target.enabled = true;
        target.bendFlags = 1;
    }
    ik->setBoneAngle(StringID(k_boneIkA), 0.0f);
    ik->setBoneAngle(StringID(k_boneIkB), 0.0f);
}

void PushPullState::updateItemPosition(f32 dt)
{
    LKF_Tavish& player = *m_owner;
    Actor* item = itemActor();
    const Actor* self = player.GetActor();
    if (item == nullptr || self == nullptr)
        return;
    f32 y = item->get2DPos().y;
    AIUtils::SRayCastContactInfo hit;
    if (AIUtils::RayCast_GetClosestCollision(item->get2DPos(), k_groundRay, item->getDepth(), hit, 0xFFFFFFFFu, 0, 2))
    {
        y = hit.m_pos.y + (m_itemPhys != nullptr ? m_itemPhys->getRadius() : 0.0f);
        m_itemNormal = hit.m_normal;
    }
    else
    {
        m_itemNormal = Vec2d(0.0f, 1.0f);
    }
    if (m_itemPhys != nullptr)
        m_itemPhys->setDisabled(true);

    const f32 k = self->get2DPos().y <= item->get2DPos().y
                      ? 1.0f
                      : 1.0f - 1.6f * (1.0f - std::min(std::fabs(m_itemNormal.y), std::fabs(m_playerNormal.y)));
    const f32 side = (m_pulling ? 0.1f : 0.0f) * (self->isFlipped() ? 1.0f : -1.0f);
    const f32 target = k * m_grabOffset + side;
    m_itemOffset += 3.0f * dt * (target - m_itemOffset);
    const f32 slopeAngle = std::atan2(-m_itemNormal.x, m_itemNormal.y);
    item->setAngle(item->getAngle() + 0.1f * (slopeAngle - item->getAngle()));
    item->set2DPos(Vec2d(self->get2DPos().x + m_itemOffset, y));
}

bool PushPullState::checkContacts(bool fromItem, const Vec2d& normal) const
{
    const LKF_Tavish& player = *m_owner;
    if (player.m_physComponent == nullptr ||
        (player.m_physComponent->getSpeed().x == 0.0f && player.m_physComponent->getSpeed().y == 0.0f))
        return false;
    const Actor* self = player.GetActor();
    const Actor* from = fromItem ? itemActor() : self;
    if (from == nullptr || self == nullptr)
        return false;
    Vec2d ray;
    if (fromItem)
        ray = self->isFlipped() ? Vec2d(-normal.y, normal.x) * 0.8f : Vec2d(normal.y, -normal.x) * 0.8f;
    else
        ray = self->isFlipped() ? Vec2d(1.0f, 0.0f) : Vec2d(-1.0f, 0.0f);
    AIUtils::SRayCastContactInfo hit;
    if (!AIUtils::RayCast_GetClosestCollision(from->get2DPos() + Vec2d(0.0f, 0.5f), ray, from->getDepth(), hit,
                                              0xFFFFFFFFu, 0, 2))
        return false;
    return hit.m_collidableRef.isValid();
}

void PushPullState::onExit()
{
    LKF_Tavish& player = *m_owner;
    player.m_useReleased = true;
    player.m_forcedRelease = false;
    const bool down = getIsDown();
    const bool finished = m_draggable != nullptr && m_draggable->isFinished();
    if (m_draggable != nullptr)
    {
        m_draggable->setInUse(false);
        if (down)
            playItemAnim(finished ? k_itemIdleOut : k_itemIdle, false);
    }
    player.m_actionLock = true;
    playTavishAnim(StringID(down ? k_animExitLow : k_animExit), true);
    if (!((down && finished) || m_lowItem))
        playItemAnim(k_itemIdle, false);
    player.restoreSavedDepth();
    if (m_itemPhys != nullptr)
    {
        m_itemPhys->recomputeOnChangingPolyline(0.1f);
        m_itemPhys->setDisabled(false);
    }
    if (BasicIKComponent* ik = player.m_ikComponent)
    {
        for (BasicIKComponent::TargetIK& target : ik->getTargets())
            target.enabled = false;
        // The arm bones the grip held straight follow the animation again.
        ik->clearBoneAngles();
    }
    player.m_tapFlag = false;
    if (m_draggable != nullptr)
        m_draggable->setStatus(0);
}

void PushPullState::onUseEnded()
{
    // Looked up again: the object may have gone since the use began.
    const Actor* item = m_owner->getInteractionActor().getActor();
    if (StickToPolylinePhysComponent* phys =
            item != nullptr ? item->GetComponent<StickToPolylinePhysComponent>() : nullptr)
        phys->restoreFrictionFromTemplate();
}

void PushPullState::getInteractionOffsetUsingCurAngle(Vec2d& offset, const Actor* item)
{
    if (item == nullptr)
        item = itemActor();
    m_itemNormal = item != nullptr ? groundNormal(item->get2DPos(), item->getDepth()) : Vec2d(0.0f, 1.0f);
    offset *= m_itemNormal.y;
}
} // namespace ZOR
