// The player controller: throwing and aiming.

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
using namespace TavishState;

constexpr u32 k_maskThrow = 2;
constexpr f32 k_pi = 3.14159265f;
constexpr u32 k_fxAim = 0x4D287529u;
constexpr u32 k_fxAimCancel = 0x282EA9A7u;
// Item types whose carried flag is raised while aimed (2, 28), and the
// grenade (1) that loses flag 1.
constexpr u32 k_itemGrenade = 1;
constexpr f32 k_dotStep = 1.0f / 12.0f;
constexpr f32 k_dotCycleStep = 0.2f;

f32 facingSign(bool left)
{
    return left ? -1.0f : 1.0f;
}

bool phoneDevice()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr && system->getDeviceInfo().deviceFamily == 1;
}

void showAimHud(bool show)
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const UIMenuInterface* hud = manager != nullptr ? manager->getHudMenu() : nullptr;
    if (hud == nullptr)
        return;
    for (u32 id : {LKF_Tavish::k_hudAimElementA, LKF_Tavish::k_hudAimElementB})
        if (UIItemInterface* child = hud->getChildComponent(StringID(id), true))
            child->setIsDisplay(show);
}

void setZoomTarget(f32 zoom)
{
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setCameraZoomTarget(zoom);
}

void showDot(Actor* dot, bool show)
{
    if (TextureGraphicComponent* texture = dot->GetComponent<TextureGraphicComponent>())
        texture->setAlpha(show ? 1.0f : 0.0f);
}
} // namespace

// ---- when a throw may start

bool LKF_Tavish::inputLaunch()
{
    Actor* item = m_carriedItem.getActor();
    if (item == nullptr)
        return false;
    const LKF_ThrowableObject* throwable = item->GetComponent<LKF_ThrowableObject>();
    if (throwable == nullptr)
        return false;
    if (!GameManagerServices::padConnected() && !playsWithAnotherDevice())
    {
        const LKF_Tavish_Template* tpl = getTavishTemplate();
        if (tpl != nullptr && m_touchHoldTime < tpl->m_launchDelay)
            return false;
    }
    if (!throwable->isThrowable() || !m_touchOnCharacter || !m_touchHeld || isHeavyItemCarried() || m_aimCancel)
        return false;
    return m_actor != nullptr && (checkGround(false, 0.0f) != 0 || m_onClimbable);
}

bool LKF_Tavish::checkThrowFreeSpace()
{
    if (m_actor == nullptr)
        return false;
    const f32 s = facingSign(isFacingLeft());
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d from(pos.x, pos.y + 1.5f);
    const f32 depth = m_actor->getDepth();
    AIUtils::SRayCastContactInfo hit;
    const auto pushAway = [&](const Vec2d& point, const char* anim)
    {
        if (m_physComponent != nullptr)
            m_physComponent->setSpeed((point - pos) * -2.0f);
        if (getCurrentAnim().id != StringID(anim))
            playAnim(StringID(anim));
    };
    if (AIUtils::RayCast_GetClosestCollision(from, Vec2d(-1.6f * s, 0.0f), depth, hit, AIUtils::NoEdge, 0,
                                             k_maskThrow) &&
        std::fabs(hit.m_pos.x - pos.x) < 1.1f)
    {
        pushAway(hit.m_pos, "WALK");
        return false;
    }
    if (!AIUtils::RayCast_GetClosestCollision(from, Vec2d(1.6f * s, 0.0f), depth, hit, AIUtils::NoEdge, 0,
                                              k_maskThrow) ||
        std::fabs(hit.m_pos.x - pos.x) >= 1.1f)
        return true;
    pushAway(hit.m_pos, "WALK_STEP_BACK");
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const Vec2d aimOffset = tpl != nullptr ? tpl->m_touchSelfOffset : Vec2d(0.0f, 0.6f);
    // Face away from the touch.
    m_actor->setIsFlipped(m_touchWorldPos.x > pos.x + aimOffset.x);
    return false;
}

// ---- aiming

Vec2d LKF_Tavish::computeAimOrigin() const
{
    Vec2d origin = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    (void)getBoneTransform(m_snapBone, origin, nullptr);
    if (const LKF_InteractiveGenComponent* item = interactiveOf(m_carriedItem))
        origin += item->getOffset();
    return origin;
}

void LKF_Tavish::enterAim()
{
    playAnim(StringID("THROW_WAIT"));
    const bool pad = GameManagerServices::padConnected();
    m_dotCount = pad ? 6 : 3;
    if (!pad)
        showAimHud(true);
    m_dotTimer = 0.0f;
    m_dragStarted = false;
    m_aimCancel = true;
    m_carriedInHand = true;
    m_thrownItem = m_carriedItem;
    m_autoReach = false;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    m_aimStrength = tpl != nullptr ? tpl->m_aimMinStrength : 0.0f;
    m_padStick = Vec2d(0.0f, 0.0f);
    m_padCameraStick = Vec2d(0.0f, 0.0f);
    m_aimOrigin = computeAimOrigin();
    const f32 s = facingSign(isFacingLeft());
    m_launchVector = Vec2d(m_throwLimits.x * s, m_throwLimits.y);
    m_padAimVector = m_launchVector;
    if (m_fxController != nullptr)
        m_fxController->playFX(StringID(k_fxAim));
    if (LKF_InteractiveGenComponent* item = interactiveOf(m_carriedItem))
    {
        u32 flags = item->getFlags();
        if (item->getItemType() == 2 || item->getItemType() == 28)
            flags |= LKF_InteractiveGenComponent::Flag_Carried;
        if (item->getItemType() == k_itemGrenade)
            flags &= ~1u;
        item->setFlags(flags);
        item->getInteraction().m_options = flags;
        Actor* dog = getDogActor();
        if (item->hasFlag(LKF_InteractiveGenComponent::Flag_DogFetchable) && dog != nullptr && m_actor != nullptr)
        {
            LKF_EventItemInHand event;
            event.setSender(m_actor->getRef());
            event.setItem(m_carriedItem);
            dog->onEvent(&event);
        }
    }
    displayHUDBalistic(true);
}

void LKF_Tavish::updateAimStrength(f32 dt, bool pad)
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    if (tpl == nullptr)
        return;
    const f32 lo = tpl->m_aimMinStrength;
    const f32 hi = std::max(tpl->m_aimMaxStrength, lo);
    const f32 scale = tpl->m_aimScale;
    const f32 k = 15.0f * dt;
    f32 target = 0.0f;
    Vec2d direction;
    if (pad)
    {
        // Without a launch scale the strength keeps its value.
        if (scale != 0.0f)
            m_aimStrength = std::clamp(m_launchVector.norm() / scale, lo, hi);
        const f32 length = std::clamp(m_padAimVector.norm(), lo, hi);
        if (m_padAimVector.sqrnorm() > 0.0f)
            m_padAimVector = m_padAimVector.normalized() * length;
        target = length;
        direction = m_padAimVector;
    }
    else
    {
        m_aimStrength = std::clamp(m_aimStrength, lo, hi);
        target = std::clamp(lo + m_launchVector.norm(), lo, hi);
        direction = m_launchVector;
    }
    // A zero drag or pad vector keeps the last direction.
    if (direction.sqrnorm() > 0.0f)
        m_aimDirection = direction.normalized();
    m_aimStrength += k * (target - m_aimStrength);
    const f32 f = pad ? scale : (phoneDevice() ? -1.155f * scale : -scale);
    m_launchVector = m_aimDirection * (m_aimStrength * f);
}

void LKF_Tavish::updateAimDots()
{
    Actor* item = m_thrownItem.getActor();
    const StickToPolylinePhysComponent* phys =
        item != nullptr ? item->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    if (phys == nullptr || m_actor == nullptr)
        return;
    const f32 depth = m_actor->getDepth();
    const bool phone = phoneDevice();
    Vec2d previous = m_aimOrigin;
    bool blocked = false;
    for (u32 i = 0; i < m_aimDots.size() && i < k_aimDotCount; ++i)
    {
        Actor* dot = m_aimDots[i].getActor();
        if (dot == nullptr)
            continue;
        if (i >= m_dotCount || blocked)
        {
            showDot(dot, false);
            continue;
        }
        Vec2d p =
            getAerialTrajectoryPositionEstimation(0.1f * static_cast<f32>(i + 1), m_aimOrigin, m_launchVector, phys);
        AIUtils::SRayCastContactInfo hit;
        if (AIUtils::RayCast_GetClosestCollision(previous, p - previous, depth, hit, AIUtils::NoEdge, 0, k_maskThrow))
        {
            dot->setPos(Vec3d(hit.m_pos.x, hit.m_pos.y, depth));
            showDot(dot, true);
            blocked = true;
            continue;
        }
        dot->setPos(Vec3d(p.x, p.y, depth));
        if (phone)
            dot->setScale(Vec2d(1.18f, 1.18f));
        showDot(dot, true);
        previous = p;
    }
}

void LKF_Tavish::updateAim(f32 dt)
{
    if (m_actor == nullptr)
        return;
    m_aimOrigin = computeAimOrigin();
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    setZoomTarget(1.1f);
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const bool pad = GameManagerServices::padConnected();
    if (m_touchHeld)
    {
        const f32 s = facingSign(isFacingLeft());
        const Vec2d aimOffset = tpl != nullptr ? tpl->m_touchSelfOffset : Vec2d(0.0f, 0.6f);
        const f32 radius = tpl != nullptr ? tpl->m_touchSelfRadius : 1.0f;
        const Vec2d touch(m_touchWorldPos.x, m_touchWorldPos.y);
        if (pad)
        {
            Vec2d stick = m_padStick.sqrnorm() > 0.0f ? m_padStick : m_padCameraStick;
            const f32 deadZone = tpl != nullptr ? tpl->m_padDeadZone : 0.0f;
            if (stick.norm() > deadZone && stick.sqrnorm() > 0.0f)
            {
                stick = stick.normalized();
                const f32 cosX = std::cos(0.5f * (tpl != nullptr ? tpl->m_aimPadConeX : 0.0f) * k_pi / 180.0f);
                const f32 cosY = std::cos(0.5f * (tpl != nullptr ? tpl->m_aimPadConeY : 0.0f) * k_pi / 180.0f);
                if (stick.x > cosX)
                    m_padAimVector.x += 2.0f * dt;
                else if (stick.x < -cosX)
                    m_padAimVector.x -= 2.0f * dt;
                if (stick.y > cosY)
                    m_padAimVector.y += 2.0f * dt;
                else if (stick.y < -cosY)
                    m_padAimVector.y -= 2.0f * dt;
            }
            if (isFacingLeft() && m_launchVector.x > 0.5f)
                m_actor->setIsFlipped(false);
            else if (!isFacingLeft() && m_launchVector.x < -0.5f)
                m_actor->setIsFlipped(true);
        }
        else if (m_dragStarted)
        {
            m_launchVector = touch - (m_actor->get2DPos() + aimOffset);
            m_dotTimer += dt;
            const bool inside = m_launchVector.norm() <= radius;
            m_aimCancel = inside;
            while (m_dotTimer >= k_dotStep)
            {
                m_dotTimer -= k_dotStep;
                if (inside && m_dotCount > 0)
                    --m_dotCount;
                else if (!inside && m_dotCount < k_aimDotCount)
                    ++m_dotCount;
            }
            if (m_launchVector.x != 0.0f)
                m_actor->setIsFlipped(m_launchVector.x > 0.0f);
        }
        else
        {
            m_launchVector = Vec2d(-s, -0.75f).normalized() * 1.25f;
            m_padAimVector = m_launchVector;
            m_dotTimer += dt;
            while (m_dotTimer >= k_dotCycleStep)
            {
                m_dotTimer -= k_dotCycleStep;
                m_dotCount = static_cast<u8>((m_dotCount + 1) % 4);
            }
            const Vec2d start(m_touchStartWorldPos.x, m_touchStartWorldPos.y);
            if ((touch - start).norm() > radius)
            {
                m_dragStarted = true;
                m_dotTimer = 0.0f;
            }
        }
        updateAimStrength(dt, pad);
        const LKF_InteractiveGenComponent* item = interactiveOf(m_carriedItem);
        if (m_carriedInHand && item != nullptr && item->getItemType() == k_itemGrenade)
        {
            EventGeneric aim;
            aim.setSender(m_actor->getRef());
            aim.setId(StringID("AIM"));
            m_actor->onEvent(&aim);
        }
        updateAimDots();
        return;
    }
    if (m_aimCancel)
    {
        m_digSwipe = false;
        m_sideSwipe = false;
        m_useSwipe = false;
        m_aimCancel = false;
        m_thrownItem = ActorRef();
        m_walkTarget = m_actor->get2DPos();
        m_moveMode = 3;
        displayHUDBalistic(false);
        if (m_fxController != nullptr)
            m_fxController->playFX(StringID(k_fxAimCancel));
        setZoomTarget(1.0f);
        changeStateWithExit(STATE_IDLE);
    }
    else
    {
        m_throwStart = true;
        changeStateWithExit(STATE_THROW);
    }
    showAimHud(false);
}

Vec2d LKF_Tavish::getAerialTrajectoryPositionEstimation(f32 t, const Vec2d& start, const Vec2d& velocity,
                                                        const StickToPolylinePhysComponent* phys)
{
    Vec2d acceleration(0.0f, 0.0f);
    Vec2d w = velocity;
    f32 drag = 0.0f;
    if (phys != nullptr)
    {
        const f32 friction = phys->m_airFrictionCoef * phys->m_airFrictionMultiplier;
        const Vec2d gravity = phys->getCurrentGravityDir() * phys->getCurrentGravity().norm();
        // normalized() of a zero vector is zero: no gravity, no force, no
        // speed give no term rather than a division by zero.
        acceleration = gravity.normalized() * std::max(gravity.norm() - friction, 0.0f);
        const Vec2d forces = phys->getForce() + phys->getImpulse();
        drag = forces.sqrnorm() > 0.0f ? friction : 0.0f;
        w = forces + velocity + phys->getSpeed();
    }
    const f32 speed = std::max(w.norm() - drag * t, 0.0f);
    return start + w.normalized() * (speed * t) + acceleration * (0.5f * t * t);
}

// ---- the throw

void LKF_Tavish::enterThrow()
{
    playAnim(StringID("THROW"));
    m_throwStart = false;
    m_carriedItem = ActorRef();
    m_carriedItemBox = ActorRef();
    displayHUDBalistic(false);
    const f32 x = std::fabs(m_launchVector.x);
    m_launchVector.x = isFacingLeft() ? -x : x;
    setAnimSpeed(2.5f);
}

void LKF_Tavish::updateThrow()
{
    Actor* item = m_thrownItem.getActor();
    if (item == nullptr || !m_throwReleaseMarker)
        return;
    m_throwReleaseMarker = false;
    m_carriedItem = ActorRef();
    m_carriedInHand = false;
    m_carriedItemPending = false;
    LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>();
    if (interactive != nullptr)
    {
        interactive->onRelease();
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
    }
    if (LKF_ThrowableObject* throwable = item->GetComponent<LKF_ThrowableObject>())
    {
        throwable->startThrow();
        if (m_actor != nullptr)
            throwable->setThrower(m_actor->getRef());
    }
    if (StickToPolylinePhysComponent* phys = item->GetComponent<StickToPolylinePhysComponent>())
    {
        phys->setDisabled(true);
        item->set2DPos(m_aimOrigin);
        phys->setDisabled(false);
        phys->addImpulse(m_launchVector);
        m_launchVector = Vec2d(0.0f, 0.0f);
    }
    // The zoom is back at once, not eased.
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setCameraZoom(1.0f);
    setZoomTarget(1.0f);
    m_digSwipe = false;
    m_sideSwipe = false;
    m_useSwipe = false;
    Actor* dog = getDogActor();
    if (interactive != nullptr && interactive->hasFlag(LKF_InteractiveGenComponent::Flag_DogFetchable) &&
        dog != nullptr && m_actor != nullptr)
    {
        LKF_EventVaCherche fetch;
        fetch.setSender(m_actor->getRef());
        fetch.setActivator(m_thrownItem);
        fetch.setItemType(interactive->getItemType());
        dog->onEvent(&fetch);
    }
}
} // namespace ZOR
