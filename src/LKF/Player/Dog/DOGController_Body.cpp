#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/View.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>

namespace ZOR
{
namespace
{
constexpr u32 k_optionDogTarget = 0x01u;
constexpr u32 k_optionsClearedWhileCarried = 0x11u;
// Pixels around the dog's projected position that still count as on screen.
constexpr f32 k_onScreenMargin = 75.0f;
constexpr f32 k_groundRayLength = 3.0f;
constexpr f32 k_groundRaySideOffset = 0.1f;
constexpr f32 k_onScreenEpsilon = 0.00001f;
constexpr f32 k_swimSurfaceDepth = 0.4f;
constexpr f32 k_swimReferenceFrame = 1.0f / 60.0f;

// An item in the master's hands that the dog must not compete for: an armed
// grenade, or an interactive that the dog may not be sent to.
bool masterItemKeepsDogAway(const Actor* item)
{
    if (item == nullptr)
        return false;
    if (const LKF_Grenade* grenade = item->GetComponent<LKF_Grenade>(); grenade != nullptr && grenade->isArmed())
        return true;
    const LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>();
    return interactive != nullptr && !interactive->hasFlag(k_optionDogTarget);
}

// Sets or clears option bits on the interactive and on its interaction
// record alike.
void setOptionBits(LKF_InteractiveGenComponent& interactive, u32 bits, bool on)
{
    const u32 flags = interactive.getFlags();
    interactive.setFlags(on ? (flags | bits) : (flags & ~bits));
    u32& mask = interactive.getInteraction().m_mask;
    mask = on ? (mask | bits) : (mask & ~bits);
}

bool hasPendingAnim(const AnimLightComponent& anim)
{
    if (anim.getPendingAnim().isValid())
        return true;
    return anim.IsClassCRC(AnimatedComponent::GetClassCRCStatic()) &&
           static_cast<const AnimatedComponent&>(anim).getAnimToSet().isValid();
}

bool isSittingAnim(const StringID& anim)
{
    static const StringID sitting[] = {StringID("SIT_IDLE"), StringID("TOSIT_IDLE"), StringID("WAITORDERTOSIT_IDLE")};
    return std::find(std::begin(sitting), std::end(sitting), anim) != std::end(sitting);
}

f32 towards(f32 from, f32 goal, f32 blend)
{
    return from + (goal - from) * blend;
}
} // namespace

AnimLightComponent* DOGController::getDogAnim() const
{
    if (m_animComponent != nullptr)
        return m_animComponent;
    return m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

StickToPolylinePhysComponent* DOGController::getDogPhys() const
{
    if (m_physComponent != nullptr)
        return m_physComponent;
    return m_actor != nullptr ? m_actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
}

bool DOGController::isBoxOnScreen(const Vec2d& center, f32 halfSize, f32 depth, f32 marginPixels)
{
    View* view = View::m_currentView;
    const View* main = View::m_mainView;
    // Nothing to measure against: a world without a view keeps the dog as
    // if it were seen.
    if (view == nullptr || main == nullptr)
        return true;
    Vec2d lo(FLT_MAX, FLT_MAX);
    Vec2d hi(-FLT_MAX, -FLT_MAX);
    for (const Vec2d corner : {Vec2d(-halfSize, -halfSize), Vec2d(halfSize, halfSize)})
    {
        Vec3d screen;
        view->compute3DTo2D(Vec3d(center.x + corner.x, center.y + corner.y, depth), screen);
        lo = Vec2d(std::min(lo.x, screen.x), std::min(lo.y, screen.y));
        hi = Vec2d(std::max(hi.x, screen.x), std::max(hi.y, screen.y));
    }
    return hi.x + marginPixels >= 0.0f && lo.x - marginPixels <= main->getScreenWidth() &&
           hi.y + marginPixels >= 0.0f && lo.y - marginPixels <= main->getScreenHeight();
}

void DOGController::UpdateItemInMouth()
{
    LKF_Tavish* master = getMasterCharacter();
    LKF_InteractiveGenComponent* own =
        m_actor != nullptr ? m_actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (own == nullptr)
        return;
    const Actor* masterItem = master != nullptr ? master->getCarriedItem().getActor() : nullptr;

    if (m_hasItemInMouth && m_itemInMouth.getActor() == nullptr)
        SetItemInMouth(false, ActorRef());

    if (Actor* item = m_hasItemInMouth ? m_itemInMouth.getActor() : nullptr)
    {
        LKF_InteractiveGenComponent* carried = item->GetComponent<LKF_InteractiveGenComponent>();
        if (AnimLightComponent* anim = getDogAnim())
        {
            m_mouthBone = static_cast<u32>(anim->getBoneIndex(StringID(MouthBoneId)));
            Vec2d bonePos;
            if (anim->getBonePos(m_mouthBone, bonePos))
                item->setPos(Vec3d(bonePos.x, bonePos.y, m_actor->getDepth()));
            f32 boneAngle = 0.0f;
            if (anim->getBoneAngle(m_mouthBone, boneAngle))
                item->setAngle(boneAngle +
                               (carried != nullptr ? carried->getHandCarryAdjustAngle(m_actor->isFlipped()) : 0.0f));
        }
        item->setIsFlipped(m_actor->isFlipped());
        own->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        if (carried != nullptr)
        {
            if (m_crawl || m_crawlDanger)
                carried->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            else
            {
                carried->setStatus(LKF_InteractiveGenComponent::Status_Free);
                carried->setEntryOffset(Vec2d(-0.75f * own->getEntryOffset().x, carried->getEntryOffset().y));
                carried->setShapeSize(Vec2d(0.5f, 0.5f));
            }
            if (masterItemKeepsDogAway(masterItem))
            {
                carried->setStatus(LKF_InteractiveGenComponent::Status_Taken);
                own->setStatus(LKF_InteractiveGenComponent::Status_Free);
            }
        }
    }
    else if (master != nullptr && master->m_heavyItem.getActor() != nullptr)
        own->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    else
    {
        bool busy = false;
        if (master != nullptr)
        {
            if (masterItem != nullptr)
                busy = masterItemKeepsDogAway(masterItem) || m_currentAction == &m_actionGoto;
            else if (GameManagerServices::padConnected() &&
                     (m_activity == DOG_Activity_Roaming || m_activity == DOG_Activity_BeCaress ||
                      m_activity == DOG_Activity_PlayWithMaster))
                busy = m_currentAction == &m_actionJump || m_currentAction == &m_actionUturn;
            else
                busy = true;
        }
        own->setStatus(busy ? LKF_InteractiveGenComponent::Status_Taken : LKF_InteractiveGenComponent::Status_Free);
    }

    if (own->isFree() && masterItem != nullptr)
        own->setSide(m_actor->isFlipped() ? 1u : 2u);
}

void DOGController::SetItemInMouth(bool has, const ActorRef& item)
{
    if (Actor* released = m_hasItemInMouth ? m_itemInMouth.getActor() : nullptr)
    {
        AIUtils::setAlpha(released, 1.0f);
        AIUtils::setAlwaysActive(released, false);
        if (LKF_InteractiveGenComponent* interactive = released->GetComponent<LKF_InteractiveGenComponent>())
        {
            interactive->setEntryOffset(Vec2d(m_itemSavedEntryOffset, interactive->getEntryOffset().y));
            interactive->onRelease();
            setOptionBits(*interactive, k_optionDogTarget, true);
        }
        if (LKF_ThrowableAndBreakable* breakable = released->GetComponent<LKF_ThrowableAndBreakable>())
            breakable->setBreakable(true);
    }

    m_hasItemInMouth = has;
    m_itemInMouth = item;

    if (Actor* taken = item.getActor())
    {
        taken->unbindFromParent();
        LKF_InteractiveGenComponent* interactive = taken->GetComponent<LKF_InteractiveGenComponent>();
        if (interactive != nullptr)
            interactive->onGrab();
        EventInteractionQuery query;
        query.setInteraction(4);
        query.setInteractor(m_actor);
        if (m_actor != nullptr)
            query.setSender(m_actor->getRef());
        taken->onEvent(&query);
        if (interactive != nullptr && (interactive->isCarriable() || interactive->canBeKeptAtWaist()))
        {
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
            AIUtils::setAlwaysActive(taken, true);
            m_itemSavedEntryOffset = interactive->getEntryOffset().x;
            if (PhysComponent* phys = taken->GetComponent<PhysComponent>())
            {
                phys->setDisabled(true);
                phys->resetForces();
                if (phys->IsClassCRC(StickToPolylinePhysComponent::GetClassCRCStatic()))
                {
                    static_cast<StickToPolylinePhysComponent*>(phys)->resetTorque();
                    static_cast<StickToPolylinePhysComponent*>(phys)->resetWorldSpeed();
                }
            }
            setOptionBits(*interactive, k_optionsClearedWhileCarried, false);
            if (LKF_ThrowableAndBreakable* breakable = taken->GetComponent<LKF_ThrowableAndBreakable>())
                breakable->setBreakable(false);
        }
        else
        {
            m_hasItemInMouth = false;
            m_itemInMouth = ActorRef();
            sendCelebration();
        }
    }

    if (LKF_InteractiveGenComponent* own =
            m_actor != nullptr ? m_actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr)
        own->setStatus(m_hasItemInMouth ? LKF_InteractiveGenComponent::Status_Taken
                                        : LKF_InteractiveGenComponent::Status_Free);
}

void DOGController::PutMask(bool on)
{
    m_maskOn = on;
    AnimLightComponent* anim = getDogAnim();
    if (anim == nullptr)
        return;
    if (!on)
    {
        anim->clearPatchChange();
        return;
    }
    static const char* const heads[] = {"T_Dog_Head_01", "T_Dog_Head_02", "T_Dog_Head_03", "T_Dog_Head_04",
                                        "T_Dog_Head_05", "T_Dog_Head_06", "T_Dog_Neckless"};
    for (const char* head : heads)
        anim->setPatchChange(StringID(head), StringID("T_Dog_Head_GasMask"));
}

void DOGController::UpdateShadow(f32 dt)
{
    stepShadow(dt);
    stepShadow(dt);
}

void DOGController::stepShadow(f32 dt)
{
    AnimLightComponent* anim = getDogAnim();
    if (anim == nullptr || m_actor == nullptr)
        return;
    const bool sitting =
        !hasPendingAnim(*anim) && anim->getNumAnims() > 0 && isSittingAnim(anim->getAnimsPlayingName(0));
    if (!sitting)
    {
        m_shadowBlend = std::max(0.0f, m_shadowBlend - dt);
        m_shadowOffset = m_shadowOffset * m_shadowBlend;
    }
    else
    {
        m_shadowBlend = std::min(1.0f, m_shadowBlend + dt);
        AIUtils::SRayCastContactInfo contact;
        f32 goalY = 0.0f;
        if (AIUtils::RayCast_GetClosestCollision(m_actor->get2DPos(), Vec2d(0.0f, -1.0f), m_actor->getDepth(), contact,
                                                 AIUtils::NoEdge, 0u, GroundRayFilter))
        {
            const bool facingLeft = m_actor->isFlipped();
            const bool slopeAway =
                (contact.m_normal.x < 0.0f && facingLeft) || (contact.m_normal.x > 0.0f && !facingLeft);
            goalY = contact.m_normal.y * (slopeAway ? -0.1f : 0.105f);
        }
        m_shadowOffset =
            Vec3d(towards(m_shadowOffset.x, -0.25f, m_shadowBlend), towards(m_shadowOffset.y, goalY, m_shadowBlend),
                  towards(m_shadowOffset.z, 0.0f, m_shadowBlend));
    }
    anim->m_shadowOffset = m_shadowOffset;
}

void DOGController::UpdatePhysActivation(f32 dt)
{
    if (m_actor == nullptr)
        return;
    if (isBoxOnScreen(m_actor->get2DPos(), 0.0f, m_actor->getDepth(), k_onScreenMargin))
        m_offscreenTime = 0.0f;
    else
        m_offscreenTime += dt;

    const Vec2d pos = m_actor->get2DPos();
    const Vec2d down(0.0f, -k_groundRayLength);
    AIUtils::SRayCastContactInfo contact;
    const bool ground =
        AIUtils::RayCast_GetClosestCollision(pos + Vec2d(k_groundRaySideOffset, 0.0f), down, m_actor->getDepth(),
                                             contact, AIUtils::NoEdge, 0u, GroundRayFilter) ||
        AIUtils::RayCast_GetClosestCollision(pos - Vec2d(k_groundRaySideOffset, 0.0f), down, m_actor->getDepth(),
                                             contact, AIUtils::NoEdge, 0u, GroundRayFilter);
    StickToPolylinePhysComponent* phys = getDogPhys();
    if (m_activity == DOG_Activity_Slave || phys == nullptr)
        return;
    if (ground)
    {
        if (m_physDisabledOffscreen && m_offscreenTime < k_onScreenEpsilon)
        {
            phys->setDisabled(false);
            m_physDisabledOffscreen = false;
        }
    }
    else if (!m_physDisabledOffscreen && !phys->getDisabled())
    {
        phys->setSpeed(Vec2d(0.0f, 0.0f));
        phys->setDisabled(true);
        m_physDisabledOffscreen = true;
    }
}

void DOGController::UpdateSwim(f32 dt)
{
    StickToPolylinePhysComponent* phys = getDogPhys();
    if (phys == nullptr || m_actor == nullptr)
        return;
    if (!m_inWater)
    {
        phys->m_swimFactor = 0.0f;
        return;
    }
    if (phys->getSpeed().y < 0.0f)
        phys->setSpeed(Vec2d(phys->getSpeed().x, 0.0f));
    phys->m_swimFactor = 1.0f;
    phys->m_swimValue = 3.0f;
    phys->addForce(phys->getCurrentGravity() * -2.0f);
    const f32 rise = (m_waterSurfaceY - k_swimSurfaceDepth - m_actor->get2DPos().y) * 2.0f * dt / k_swimReferenceFrame;
    phys->addImpulse(Vec2d(0.0f, rise));
}
} // namespace ZOR
