#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Mine.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/Interaction/InGameInteraction.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Item types the dog reacts to.
constexpr u32 Item_Throwable = 8;
constexpr u32 Item_Activatable = 9;
constexpr u32 Item_DigSpot = 10;
constexpr u32 Item_SlaveTo = 14;
constexpr u32 Item_Petting = 15;
constexpr u32 Item_Character = 16;
constexpr u32 Item_GoDepth = 17;
constexpr u32 Item_Gas = 18;
constexpr u32 Item_SitSpot = 20;
constexpr u32 Item_SitSpotOther = 21;
constexpr u32 Item_Basket = 22;
// Sub-kind of an interactive worked like a lever.
constexpr u32 SubKind_Lever = 26;

// Option bits read by the dog.
constexpr u32 Option_Usable = 0x01u;
constexpr u32 Option_Fetch = 0x04u;
constexpr u32 Option_Dog = 0x10u;

// Do-action kind of the disturb action.
constexpr i32 DoAction_Disturb = 2;

// Distances of the perception tests.
constexpr f32 GrabDistance = 1.5f;
constexpr f32 MasterFetchDistance = 1.5f;
constexpr f32 MaxFetchHeight = 0.25f;
constexpr f32 PettingDistance = 1.2f;
constexpr f32 GrenadeKeepOff = 1.0f;
constexpr f32 GasKeepOff = 0.2f;
constexpr f64 DigPause = 1.0;
constexpr f32 DangerRange = 8.0f;
constexpr f32 DangerHeight = 1.5f;
constexpr f32 RoamEdgeMargin = 0.5f;
constexpr f32 NoTargetEpsilon = 0.01f;
constexpr f32 WaterProbeDrop = 0.29f;
constexpr f32 GoDepthExitDepth = 0.015f;

bool hasOptions(const LKF_InteractiveGenComponent& interactive, u32 bits)
{
    return (interactive.getFlags() & bits) == bits;
}

// The four corners of the box, clockwise for a y-up frame. A left-facing
// dog's box is mirrored first and then listed in the same order: mirroring
// the corners themselves would wind them the other way, and a polygon wound
// that way has no inside for the contact tests.
void setBoxPoints(PhysShapePolygon& shape, const Vec2d& min, const Vec2d& max)
{
    const Vec2d points[4] = {Vec2d(min.x, min.y), Vec2d(min.x, max.y), Vec2d(max.x, max.y), Vec2d(max.x, min.y)};
    shape.setPoints(points, 4);
}

// Puts down what the dog carries before it works a lever: the item falls
// again (its movement physics on) and is free to take.
void dropItemInMouth(DOGController& dog)
{
    if (!dog.m_hasItemInMouth)
        return;
    if (Actor* item = dog.m_itemInMouth.getActor())
    {
        if (PhysComponent* phys = item->GetComponent<PhysComponent>())
            phys->setDisabled(false);
        if (LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>())
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
    }
    dog.SetItemInMouth(false, ActorRef());
}
} // namespace

// ---------------------------------------------------------------- phantom

void DOGController::getPhantomBox(bool mirrored, bool fear, Vec2d& min, Vec2d& max) const
{
    min = m_phantomMin;
    max = m_phantomMax;
    if (fear)
    {
        min.x = std::max(min.x, -m_fearHalfWidth);
        max.x = std::min(max.x, m_fearHalfWidth);
    }
    if (mirrored)
    {
        const f32 left = -max.x;
        max.x = -min.x;
        min.x = left;
    }
}

void DOGController::createPhantom()
{
    PhysWorld* world = PhysWorld::getptr();
    if (m_phantom != nullptr || world == nullptr || m_actor == nullptr)
        return;
    Vec2d min;
    Vec2d max;
    getPhantomBox(m_actor->isFlipped(), false, min, max);
    setBoxPoints(m_phantomShape, min, max);
    PhysPhantomInitCommonInfo info;
    info.m_pos = m_actor->get2DPos();
    info.m_angle = m_actor->getAngle();
    info.m_owner = m_actor->getRef();
    info.m_shape = &m_phantomShape;
    info.m_collisionFilter = PhantomFilter;
    m_phantom = world->allocPhantom(info);
    if (m_phantom == nullptr)
        return;
    m_phantom->updateAABB();
    world->insertPhantom(m_phantom, m_actor->getDepth());
}

void DOGController::updatePhantom()
{
    if (m_phantom == nullptr || m_actor == nullptr)
        return;
    Vec2d min;
    Vec2d max;
    getPhantomBox(m_actor->isFlipped(), false, min, max);
    setBoxPoints(m_phantomShape, min, max);
    m_phantom->setShape(&m_phantomShape);
    m_phantom->setPos3D(m_actor->getPos());
    m_phantom->m_angle = m_actor->getAngle();
    m_phantom->setFlag(PhysCollidable::Flag_AabbDirty, true);
    m_phantom->updateAABB();
}

void DOGController::destroyPhantom()
{
    if (m_phantom == nullptr)
        return;
    if (PhysWorld* world = PhysWorld::getptr())
    {
        if (m_phantom->isInWorld())
            world->removePhantom(m_phantom);
        world->deallocPhantom(m_phantom);
    }
    m_phantom = nullptr;
}

// ---------------------------------------------------------------- master and target

void DOGController::UpdatTavishObservation()
{
    m_masterMotion = StringID(MasterMotionNormal);
    const Actor* master = m_master.getActor();
    if (master == nullptr)
        return;
    const LKF_Tavish* tavish = master->GetComponent<LKF_Tavish>();
    const StickToPolylinePhysComponent* phys = master->GetComponent<StickToPolylinePhysComponent>();
    if (tavish == nullptr || phys == nullptr || !tavish->isMoving())
        return;
    if (std::fabs(phys->getSpeed().x) > MasterFastSpeed)
        m_masterMotion = StringID(MasterMotionFast);
}

void DOGController::UpdateTargetPosition()
{
    m_targetBlocked = false;
    if (m_actor == nullptr)
        return;
    const Vec2d target = m_activity == DOG_Activity_Obey ? m_obeyTargetPos : m_targetPos;
    if (std::fabs(target.x) < NoTargetEpsilon && std::fabs(target.y) < NoTargetEpsilon)
    {
        m_targetReached = false;
        return;
    }
    const f32 dogX = m_actor->get2DPos().x;
    const bool facingLeft = m_actor->isFlipped();
    const f32 dx = target.x - dogX;
    const bool beyondRoam =
        facingLeft ? target.x - RoamEdgeMargin < m_roamMinX : target.x + RoamEdgeMargin > m_roamMaxX;
    const bool dogAtRoamEdge = facingLeft ? dogX - RoamEdgeMargin < m_roamMinX : dogX + RoamEdgeMargin > m_roamMaxX;
    if (m_activity == DOG_Activity_Roaming && beyondRoam)
    {
        m_targetReached = true;
        m_targetBlocked = true;
    }
    else if (std::fabs(dx) < TargetReachDistance)
        m_targetReached = true;
    else if (dogAtRoamEdge)
    {
        m_targetReached = true;
        m_targetBlocked = true;
    }
    else
        m_targetReached = false;
    if (m_targetBlocked)
        m_lastOrderTarget = ActorRef();
}

// ---------------------------------------------------------------- detectors

ActorRef DOGController::detectActors(Actor* ordered)
{
    if (m_shapeDetector == nullptr || m_jumping || m_actor == nullptr)
        return ActorRef();
    const ActorList& touched = m_shapeDetector->getActorsInside();
    const Vec2d dogPos = m_actor->get2DPos();
    const bool facingLeft = m_actor->isFlipped();
    const Actor* master = m_master.getActor();
    bool cannot = false;
    for (u32 i = 0; i < touched.size(); ++i)
    {
        Actor* actor = touched[i].isValid() ? touched[i].getActor() : nullptr;
        LKF_InteractiveGenComponent* interactive =
            actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
        if (interactive == nullptr)
            continue;
        const u32 type = interactive->getItemType();
        if (interactive->isCarriable() && type != Item_Basket)
            continue;
        const bool isOrdered = ordered != nullptr && actor == ordered;
        const Vec2d pos = actor->get2DPos();
        switch (type)
        {
        case Item_Throwable:
        {
            const LKF_Grenade* grenade = actor->GetComponent<LKF_Grenade>();
            if (grenade != nullptr && grenade->isArmed() && !grenade->isLaunched())
            {
                if (pos.x - dogPos.x < 0.0f)
                {
                    m_roamMinX = dogPos.x + GrenadeKeepOff;
                    m_roamMaxX = FLT_MAX;
                }
                else
                {
                    m_roamMinX = -FLT_MAX;
                    m_roamMaxX = dogPos.x - GrenadeKeepOff;
                }
                m_visionTarget = pos;
                SetActivity(DOG_Activity_Danger);
                m_dangerSource = actor->getRef();
                return ActorRef();
            }
            if (isOrdered)
            {
                if (interactive->isFree() && (pos - dogPos).norm() < GrabDistance)
                    return actor->getRef();
            }
            else if (ordered == nullptr && master != nullptr &&
                     (master->get2DPos() - pos).norm() > MasterFetchDistance && interactive->isFree() &&
                     (interactive->getFlags() & (Option_Fetch | Option_Dog)) == Option_Dog &&
                     pos.y - dogPos.y <= MaxFetchHeight)
                return actor->getRef();
            break;
        }
        case Item_Activatable:
        {
            if (ordered == nullptr ? !hasOptions(*interactive, Option_Usable | Option_Dog) : !isOrdered)
            {
                cannot = false;
                break;
            }
            const LKF_Mine* mine = actor->GetComponent<LKF_Mine>();
            const LKF_Receptacle* receptacle = actor->GetComponent<LKF_Receptacle>();
            if (mine != nullptr && !mine->isTriggered() && !mine->isDisabled())
            {
                // No further in the facing direction than here.
                m_roamMinX = facingLeft ? dogPos.x : -FLT_MAX;
                m_roamMaxX = facingLeft ? FLT_MAX : dogPos.x;
                m_dangerSource = actor->getRef();
                SetActivity(DOG_Activity_Danger);
            }
            else if (actor->GetComponent<LKF_DraggableObject>() != nullptr)
            {
                m_grabTarget = actor->getRef();
                SetActivity(DOG_Activity_Pulling);
            }
            else if (actor->GetComponent<LKF_Lever>() != nullptr || interactive->getSubKind() == SubKind_Lever)
            {
                dropItemInMouth(*this);
                m_grabTarget = actor->getRef();
                SetActivity(DOG_Activity_Activate);
            }
            else if (receptacle != nullptr)
            {
                if (receptacle->acceptsItems())
                {
                    m_grabTarget = actor->getRef();
                    SetActivity(DOG_Activity_Exchange);
                }
            }
            else if (isOrdered)
                cannot = true;
            break;
        }
        case Item_DigSpot:
        {
            if (!isOrdered && !(GameManagerServices::systemTime() > m_lastDigEndTime + DigPause))
                break;
            if (master != nullptr && m_masterMotion == StringID(MasterMotionFast))
            {
                const f32 side = pos.x - master->get2DPos().x;
                if ((side > 0.0f && facingLeft) || (side < 0.0f && !facingLeft))
                    return ActorRef();
            }
            m_digTarget = actor->getRef();
            SetActivity(DOG_Activity_Digging, !isOrdered);
            break;
        }
        case Item_Basket:
        case Item_SlaveTo:
            if (type == Item_Basket && !interactive->isFree())
                break;
            if (isOrdered && m_activity == DOG_Activity_Obey)
            {
                SetActivity(DOG_Activity_Slave);
                m_slaveTarget = actor->getRef();
            }
            break;
        case Item_Petting:
            if (isOrdered && m_activity == DOG_Activity_Obey && std::fabs(pos.x - dogPos.x) < PettingDistance &&
                !m_crawl && !m_crawlDanger)
                SetActivity(DOG_Activity_BeCaress);
            break;
        case Item_Character:
            if (isOrdered)
            {
                LKF_EventDisturbedMe disturbed;
                disturbed.setDisturber(m_actor->getRef());
                actor->onEvent(&disturbed);
                if (m_ldTarget == actor->getRef() && m_currentAction == &m_actionDoAction &&
                    m_doActionKind == DoAction_Disturb)
                    m_stateDoAction.setPhase(0);
                m_ldTarget = actor->getRef();
                SetActivity(DOG_Activity_Disturb);
            }
            break;
        case Item_GoDepth:
            GoDepth(actor, ordered);
            break;
        case Item_Gas:
            if (m_maskOn || !interactive->isDogEnabled())
                break;
            if (actor->isFlipped())
            {
                m_roamMinX = dogPos.x + GasKeepOff;
                m_roamMaxX = FLT_MAX;
            }
            else
            {
                m_roamMinX = -FLT_MAX;
                m_roamMaxX = dogPos.x - GasKeepOff;
            }
            SetActivity(DOG_Activity_Danger);
            break;
        case Item_SitSpot:
        case Item_SitSpotOther:
            if (isOrdered)
            {
                SetActivity(DOG_Activity_Obey_LD);
                m_ldOffscreenTime = 0.0f;
                m_ldOrderKind = 2;
                m_ldKeepOffscreen = true;
                m_ldTarget = actor->getRef();
            }
            break;
        default:
            break;
        }
        if (ordered != nullptr && cannot)
            SetActivity(DOG_Activity_ICannot);
    }
    return ActorRef();
}

bool DOGController::DetectDanger()
{
    InteractionManager* manager = InteractionManager::s_instance;
    if (manager == nullptr || m_actor == nullptr)
    {
        m_dangerDetected = false;
        return false;
    }
    manager->copyInteractionRefs(m_interactionRefs);
    const Vec3d dogPos = m_actor->getPos();
    const bool facingLeft = m_actor->isFlipped();
    for (const ActorRef& ref : m_interactionRefs)
    {
        if (ref.getActor() == nullptr)
            continue;
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
        const InGameInteraction* interaction = manager->GetInteractionFromRef(ref);
        if (interactive == nullptr || interaction == nullptr || interactive->getItemType() != Item_Character ||
            interactive->getStatus() == LKF_InteractiveGenComponent::Status_Taken)
            continue;
        const Vec3d pos = interaction->getPositionAndOffset();
        const bool inFront = facingLeft ? pos.x < dogPos.x : pos.x > dogPos.x;
        if (!((pos - dogPos).norm() < DangerRange) || !(std::fabs(pos.y - dogPos.y) < DangerHeight) || !inFront)
            continue;
        if (ref == m_confrontTarget)
            continue;
        m_confrontTarget = ref;
        m_dangerDetected = true;
        return true;
    }
    m_dangerDetected = false;
    return false;
}

bool DOGController::DetectFear()
{
    PhysWorld* world = PhysWorld::getptr();
    if (m_actor == nullptr || world == nullptr)
        return false;
    Vec2d min;
    Vec2d max;
    getPhantomBox(m_actor->isFlipped(), true, min, max);
    setBoxPoints(m_fearShape, min, max);
    updatePhantom();
    const Vec2d dogPos = m_actor->get2DPos();
    PhysContactsContainer contacts;
    world->collidePhantoms(dogPos, dogPos, 0.0f, &m_fearShape, m_actor->getDepth(), FearFilter, contacts);
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        Actor* actor = AIUtils::getActor(contacts[i].m_ownerRef);
        if (actor == nullptr || actor == m_actor)
            continue;
        const LKF_Grenade* grenade = actor->GetComponent<LKF_Grenade>();
        if ((grenade == nullptr || !grenade->isArmed()) && actor->GetComponent<LKF_Obus>() == nullptr)
            continue;
        if (m_activity == DOG_Activity_GoDepth)
            return false;
        m_dangerPos = actor->get2DPos();
        m_dangerSource = actor->getRef();
        m_moveStyle = 5;
        SetActivity(DOG_Activity_Flee);
        return true;
    }
    return false;
}

bool DOGController::DetectWater()
{
    m_waterPolyline = ObjectRef();
    if (m_actor == nullptr)
        return false;
    const Vec3d dogPos = m_actor->getPos();
    const Vec2d probe(dogPos.x, dogPos.y - WaterProbeDrop);
    AIUtils::PolylineRegions regions;
    AIUtils::getPolylineRegions(DepthRange(dogPos.z), probe, regions);
    for (u32 i = 0; i < regions.size(); ++i)
    {
        PolyLine* water = regions[i].m_polyline;
        if (regions[i].m_regionId != StringID(AIUtils::SwimRegionId) || water == nullptr)
            continue;
        m_waterPolyline = water->getRef();
        u32 surfaceEdge = AIUtils::NoEdge;
        f32 surfaceT = 0.0f;
        bool atSurface = false;
        u32 closestEdge = AIUtils::NoEdge;
        f32 closestT = 0.0f;
        bool inside = false;
        AIUtils::getSwimingPolylineData(water, Vec3d(probe.x, probe.y, dogPos.z), Vec2d(0.0f, -1.0f), 1.0f, surfaceEdge,
                                        surfaceT, atSurface, closestEdge, closestT, inside);
        if (surfaceEdge < water->getEdgeCount())
        {
            const PolyLineEdge& edge = water->getEdgeAt(surfaceEdge);
            m_waterSurfaceY = edge.m_pos.y + surfaceT * edge.m_vector.y;
        }
        else
            m_waterSurfaceY = dogPos.y;
        return true;
    }
    return false;
}

void DOGController::GoDepth(const Actor* interactive, const Actor* ordered)
{
    const LKF_InteractiveGenComponent* component =
        interactive != nullptr ? interactive->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (component == nullptr)
        return;
    if (interactive != ordered && !hasOptions(*component, Option_Usable | Option_Dog))
        return;
    if (const LinkComponent* links = interactive->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(links);
        if (Actor* exit = it.getNextActor())
        {
            const Vec2d pos = exit->get2DPos();
            m_goDepthPos = Vec3d(pos.x, pos.y, exit->getReferenceDepth() + GoDepthExitDepth);
            m_goDepthTarget = exit->getRef();
        }
    }
    SetActivity(DOG_Activity_GoDepth);
}
} // namespace ZOR
