#include "LKF/Player/Dog/DOG_Action.h"

#include "LKF/Player/Dog/DOGController.h"
#include "core/container/FixedArray.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace
{
// A step the dog can jump: an edge 1.15 long, within 0.2.
bool isJumpableStep(f32 length)
{
    return std::fabs(length - 1.15f) <= 0.2f;
}

f32 lengthOf(const Vec2d& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The edge after (facing right) or before (facing left) the contact's edge;
// null at the end of the edges.
const PolyLineEdge* edgeAhead(PolyLine* polyline, u32 edgeIndex, bool facingLeft)
{
    PolyLine* adjacent = nullptr;
    u32 adjacentIndex = AIUtils::NoEdge;
    AIUtils::getAdjacentEdge(polyline, edgeIndex, !facingLeft, adjacent, adjacentIndex);
    if (adjacent == nullptr || adjacentIndex == AIUtils::NoEdge || adjacentIndex >= adjacent->getEdgeCount())
        return nullptr;
    return &adjacent->getEdgeAt(adjacentIndex);
}

// A polyline edge crossed by a probe ray and the edge ahead of it (null at
// the end of the edges).
struct ProbeEdge
{
    const PolyLineEdge* edge = nullptr;
    const PolyLineEdge* ahead = nullptr;
};
using ProbeEdges = FixedArray<ProbeEdge, RayCastContactMax>;

// Casts a probe ray against the environment at that depth; the polyline
// edges crossed, in contact order. False when nothing is crossed.
bool castProbe(const Vec2d& from, const Vec2d& to, f32 depth, bool facingLeft, ProbeEdges& out)
{
    const PhysWorld* world = PhysWorld::getptr();
    RayCastContacts contacts;
    if (world == nullptr || !world->rayCastEnvironment(from, to, DOG_Action::ProbeFilter, depth, contacts))
        return false;
    for (const SRayCastContact& contact : contacts)
    {
        if (contact.m_enterEdge == SRayCastContact::NoEdge)
            continue;
        PolyLine* polyline = nullptr;
        ProbeEdge hit;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_enterEdge, polyline, hit.edge);
        if (hit.edge == nullptr)
            continue;
        hit.ahead = edgeAhead(polyline, contact.m_enterEdge, facingLeft);
        out.push_back(hit);
    }
    return true;
}

bool isTurnAnim(const StringID& id)
{
    const u32 v = id.getId();
    return v == DogAnim::Uturn || v == DogAnim::SitUturn || v == DogAnim::TiredUturn;
}
} // namespace

// ---------------------------------------------------------------------------
// DOG_Action: binding, helpers and the obstacle probe
// ---------------------------------------------------------------------------

void DOG_Action::init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                      StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController)
{
    AnimStateWithPhases::init(controller, actor, animComponent, physComponent, fxController);
    m_controller = static_cast<DOGController*>(controller);
}

void DOG_Action::resetAction()
{
    m_timeInPhase = 0.0f;
}

bool DOG_Action::isFacingLeft() const
{
    return m_actor != nullptr && m_actor->isFlipped();
}

Vec2d DOG_Action::getDogPos() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

Actor* DOG_Action::getMasterActor() const
{
    return m_controller != nullptr ? m_controller->m_master.getActor() : nullptr;
}

StringID DOG_Action::getCurrentAnim() const
{
    if (m_animComponent == nullptr || m_animComponent->getNumAnimsPlaying() == 0)
        return StringID();
    return m_animComponent->getAnimsPlayingName(0);
}

StringID DOG_Action::getRequestedAnim() const
{
    if (m_animComponent == nullptr)
        return StringID();
    const StringID& toSet = m_animComponent->getAnimToSet();
    return toSet.isValid() ? toSet : m_animComponent->getPendingAnim();
}

bool DOG_Action::isAnimFinished() const
{
    return m_animId.isValid() && getCurrentAnim() == m_animId && m_animComponent->isAnimToPlayFinished();
}

void DOG_Action::playAnim(u32 id, const char* name)
{
    chooseAnim(id, name);
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, false, 0);
}

void DOG_Action::resumeInterruptedAction()
{
    if (m_controller == nullptr)
        return;
    State* next = m_controller->m_nextAction != nullptr ? m_controller->m_nextAction : m_controller->m_previousAction;
    if (next == nullptr || next == this)
        next = &m_controller->m_actionWait;
    m_controller->changeAction(next);
}

bool DOG_Action::detectUturn() const
{
    if (m_controller == nullptr || m_actor == nullptr)
        return false;
    const u32 activity = m_controller->m_activity;
    if (activity == DOG_Activity_GoDepth || activity == DOG_Activity_Locked)
        return false;
    const Vec2d& target = m_controller->m_visionTarget;
    if (std::fabs(target.x) < 0.01f && std::fabs(target.y) < 0.01f)
        return false;
    const f32 d = target.x - getDogPos().x;
    if (std::fabs(d) <= 0.3f)
        return false;
    return isFacingLeft() ? d > 0.0f : d < 0.0f;
}

i32 DOG_Action::detectWall(f32& minX, f32& maxX) const
{
    if (m_actor == nullptr || m_controller == nullptr)
        return ProbeNothing;
    const bool left = isFacingLeft();
    const Vec2d pos = getDogPos();
    const f32 radius = m_physComponent != nullptr ? m_physComponent->getRadius() : 0.0f;
    const f32 depth = m_actor->getDepth();
    const Vec2d origin(pos.x, pos.y - 0.74f * radius);
    const Vec2d ray(left ? -0.8f : 0.8f, 0.0f);

    ProbeEdges hits;
    if (!castProbe(origin, origin + ray, depth, left, hits))
        return ProbeNothing;
    for (const ProbeEdge& hit : hits)
    {
        bool wall = hit.ahead == nullptr;
        if (!wall)
        {
            const f32 v = std::fabs(hit.edge->m_direction.y);
            if (v > 0.995f && isJumpableStep(hit.edge->m_length))
            {
                if (std::fabs(pos.x - hit.edge->m_pos.x) >= 0.8f)
                    return ProbeNothing;
                m_controller->m_jumpTarget = ActorRef();
                AIUtils::SRayCastContactInfo target;
                if (AIUtils::RayCast_GetClosestCollision(origin, ray, depth - m_controller->m_dogDepth, target,
                                                         AIUtils::NoEdge, 0, ProbeFilter))
                {
                    if (Actor* owner = AIUtils::getActorFromContact(target.m_ownerRef))
                        m_controller->m_jumpTarget = owner->getRef();
                }
                return ProbeJumpUp;
            }
            wall = v > 0.8660254f;
        }
        if (wall)
        {
            if (left)
                minX = pos.x - 0.25f;
            else
                maxX = pos.x + 0.25f;
            return ProbeWall;
        }
    }
    return ProbeNothing;
}

i32 DOG_Action::detectTranchee(f32& minX, f32& maxX) const
{
    if (m_actor == nullptr || m_controller == nullptr)
        return ProbeNothing;
    const bool left = isFacingLeft();
    const Vec2d pos = getDogPos();
    const f32 radius = m_physComponent != nullptr ? m_physComponent->getRadius() : 0.0f;
    const f32 depth = m_actor->getDepth();
    const f32 rayDepth = depth - m_controller->m_dogDepth;
    const f32 ahead = left ? -1.0f : 1.0f;

    ProbeEdges hits;
    if (!castProbe(pos, pos + Vec2d(0.0f, -1.0f), depth, left, hits))
        return ProbeNothing;
    for (const ProbeEdge& hit : hits)
    {
        const PolyLineEdge* edge = hit.edge;
        const PolyLineEdge* next = hit.ahead;
        if (next == nullptr)
            return ProbeNothing;
        const f32 edgeX = left ? edge->m_pos.x : next->m_pos.x;
        // Edges going down (up) in the walking direction.
        const bool goesDown = left ? next->m_direction.y > 0.995f : next->m_direction.y < -0.995f;
        const bool goesUp = left ? next->m_direction.y < -0.995f : next->m_direction.y > 0.995f;
        if (std::fabs(pos.x - edgeX) < 1.0f && goesDown)
        {
            AIUtils::SRayCastContactInfo floor;
            const Vec2d across(edgeX - 0.25f * ahead, pos.y - radius + 0.05f);
            if (AIUtils::RayCast_GetClosestCollision(across, Vec2d(0.75f * ahead, 0.0f), rayDepth, floor,
                                                     AIUtils::NoEdge, 0, ProbeFilter))
                return ProbeNothing;
            const Vec2d down(edgeX + 0.5f * ahead, pos.y + 0.5f - radius);
            if (!AIUtils::RayCast_GetClosestCollision(down, Vec2d(0.0f, -1.85f), rayDepth, floor, AIUtils::NoEdge, 0,
                                                      ProbeFilter))
            {
                if (left)
                    minX = edgeX + 1.0f;
                else
                    maxX = edgeX - 1.0f;
                return ProbeDrop;
            }
            if (floor.m_pos.y >= pos.y - radius - 1.0f)
                return ProbeNothing;
        }
        if (isJumpableStep(next->m_length))
        {
            const f32 l = std::fabs(pos.x - next->m_pos.x);
            if (goesUp && l < 0.8f)
                return ProbeJumpUp;
            if (goesDown && l < 0.5f)
                return ProbeJumpDown;
        }
    }
    return ProbeNothing;
}

bool DOG_Action::checkStateChange(f32)
{
    if (m_controller == nullptr || m_actor == nullptr)
        return false;
    DOGController& dog = *m_controller;
    if (detectUturn())
    {
        dog.changeAction(&dog.m_actionUturn);
        return true;
    }
    i32 wall = ProbeNothing;
    if (dog.m_currentAction == &dog.m_actionGoto)
    {
        dog.m_dropSide = 0;
        f32 minX = -FLT_MAX;
        f32 maxX = FLT_MAX;
        wall = detectWall(minX, maxX);
        if (wall == ProbeJumpUp)
        {
            dog.m_jumpKind = ProbeJumpUp;
            dog.changeAction(&dog.m_actionJump);
        }
        else if (wall == ProbeWall)
        {
            dog.SetRoamingLimit(minX, maxX);
        }
        else
        {
            const i32 drop = detectTranchee(minX, maxX);
            if (drop == ProbeDrop)
            {
                dog.m_dropSide = isFacingLeft() ? -1 : 1;
                dog.SetRoamingLimit(minX, maxX);
            }
            else if (drop == ProbeJumpDown)
            {
                dog.m_jumpKind = ProbeJumpDown;
                dog.changeAction(&dog.m_actionJump);
            }
        }
    }
    dog.m_lastWallProbe = wall;
    return false;
}

// ---------------------------------------------------------------------------
// DOG_Action_Wait
// ---------------------------------------------------------------------------

u32 DOG_Action_Wait::choosePose(const char*& name) const
{
    const DOGController& dog = *m_controller;
    const bool crawling = dog.m_crawl || dog.m_crawlDanger;
    const auto tiredOr = [&](u32 id, const char* label)
    {
        name = crawling ? "TIRED" : label;
        return crawling ? DogAnim::Tired : id;
    };
    if (dog.m_hasItemInMouth)
        return tiredOr(DogAnim::SitIdle, "SIT_IDLE");
    switch (dog.m_moveStyle)
    {
    case 0:
        return tiredOr(DogAnim::Idle, "IDLE");
    case 1:
        return tiredOr(DogAnim::SitIdle, "SIT_IDLE");
    case 2:
        if (m_phase == 0)
            return tiredOr(DogAnim::SitIdle, "SIT_IDLE");
        if (m_phase == 1)
        {
            name = "TIRED";
            return DogAnim::Tired;
        }
        name = m_animName;
        return m_animId.getId();
    case 3:
        name = "IDLE";
        return DogAnim::Idle;
    case 5:
        name = "BARK_ANGRY";
        return DogAnim::BarkAngry;
    default:
        name = "BARK_EXITED";
        return DogAnim::BarkExited;
    }
}

StringID DOG_Action_Wait::getAnimAction()
{
    if (m_controller == nullptr)
        return m_animId;
    const char* name = m_animName;
    m_animId = StringID(choosePose(name));
    m_animName = name;
    return m_animId;
}

void DOG_Action_Wait::onPhaseEnter()
{
    DOG_Action::onPhaseEnter();
    if (m_controller == nullptr)
        return;
    if (m_phase == 2)
    {
        static constexpr u32 fidgets[4] = {DogAnim::Smell, DogAnim::BarkNoLoop, DogAnim::EarWhitle,
                                           DogAnim::WantToPlay2};
        static constexpr const char* fidgetNames[4] = {"SMELL", "BARKNOLOOP", "EARWHITLE", "WANT_TO_PLAY2"};
        Seeder& seeder = Seeder::getSharedSeeder();
        const u32 pick = seeder.getU32() % 4u;
        playAnim(fidgets[pick], fidgetNames[pick]);
        m_fidgetDelay = 8.0f + 12.0f * seeder.getFloat();
        return;
    }
    const char* name = m_animName;
    const u32 pose = choosePose(name);
    m_animId = StringID(pose);
    m_animName = name;
    if (m_animComponent == nullptr || m_animComponent->getNumAnimsPlaying() == 0)
        return;
    const StringID current = m_animComponent->getAnimsPlayingName(0);
    if (!current.isValid() || current != m_animId)
        playAnim(pose, name);
}

void DOG_Action_Wait::update(f32 dt)
{
    if (m_controller == nullptr)
        return;
    DOGController& dog = *m_controller;
    if (m_physComponent != nullptr)
    {
        const Vec2d speed = m_physComponent->getSpeed();
        Vec2d v(speed.x, std::min(speed.y, 0.0f));
        if (m_animId.getId() == DogAnim::Idle && getCurrentAnim() != m_animId)
        {
            if (lengthOf(dog.m_moveVelocity) < lengthOf(v))
                v = dog.m_moveVelocity;
            v = v - v * (3.0f * dt);
        }
        dog.m_moveVelocity = v;
        m_physComponent->setSpeed(v);
    }
    switch (m_phase)
    {
    case 0:
        if (m_timeInPhase >= (dog.m_moveStyle == 2 ? 3.0f : 2.0f))
            setPhase(1);
        break;
    case 1:
        if (dog.m_moveStyle != 2)
        {
            if (m_timeInPhase >= 2.0f)
                setPhase(0);
        }
        else if (m_timeInPhase >= m_fidgetDelay)
            setPhase(2);
        break;
    case 2:
        if (isAnimFinished())
            setPhase(0);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// DOG_Action_Goto
// ---------------------------------------------------------------------------

StringID DOG_Action_Goto::getAnimAction()
{
    const i32 style = m_controller != nullptr ? m_controller->m_moveStyle : 0;
    if (style == 5)
        chooseAnim(DogAnim::TrotWounded, "TROTWOUNDED");
    else if (style >= 2)
        chooseAnim(DogAnim::Walk, "WALK");
    else
        chooseAnim(DogAnim::WalkTong, "WALK_TONG");
    return m_animId;
}

void DOG_Action_Goto::onEnter()
{
    m_trotTime = 1.0f;
    m_walkTime = 1.0f;
    DOG_Action::onEnter();
}

f32 DOG_Action_Goto::wantedSpeed(f32 dx) const
{
    const DOGController& dog = *m_controller;
    f32 s;
    if (dog.m_inWater || dog.m_crawlDanger || dog.m_crawl)
        s = 2.0f;
    else if (m_timeInPhase < 0.25f)
        s = 2.2f;
    else if (std::fabs(dx) > 1.6f)
        s = (m_walkTime > 1.0f || m_trotTime > 0.0f) ? 5.5f : 2.2f;
    else
        s = (m_trotTime > 1.0f || m_walkTime > 0.0f) ? 2.2f : 5.5f;

    const Actor* master = getMasterActor();
    const PhysComponent* masterPhys = master != nullptr ? master->GetComponent<PhysComponent>() : nullptr;
    const f32 masterSpeed = masterPhys != nullptr ? lengthOf(masterPhys->getSpeed()) : 0.0f;
    if (dog.m_keepMasterPace)
    {
        if (master == nullptr)
            s = 0.0f;
        else
            s = std::max(s, masterSpeed > 1.5f ? 3.0f : 1.5f);
    }
    if (dog.m_capToMasterSpeed && master != nullptr)
        s = std::min(s, masterSpeed);
    return s;
}

void DOG_Action_Goto::update(f32 dt)
{
    if (m_controller == nullptr || m_actor == nullptr)
        return;
    DOGController& dog = *m_controller;
    const f32 dx = dog.m_targetPos.x - getDogPos().x;

    m_speed += 5.0f * dt * (wantedSpeed(dx) - m_speed);
    if (dog.m_activity == DOG_Activity_Obey_LD)
    {
        if (dog.m_ldOrderOption == 2)
            m_speed = 5.5f;
        else if (dog.m_ldOrderOption == 1)
            m_speed = 2.2f;
    }

    const Vec2d physSpeed = m_physComponent != nullptr ? m_physComponent->getSpeed() : Vec2d(0.0f, 0.0f);
    const f32 sign = std::fabs(dx) <= 1e-5f ? 0.0f : (dx > 0.0f ? 1.0f : -1.0f);
    const Vec2d wanted(sign * m_speed, std::min(physSpeed.y, 0.0f));

    const u32 previous = m_animId.getId();
    if (dog.m_crawlDanger || dog.m_crawl || dog.m_inWater)
    {
        if (dog.m_crawlDanger)
            chooseAnim(DogAnim::CrawlDanger, "CRAWLDANGER");
        else if (dog.m_crawl)
            chooseAnim(DogAnim::Crawl, "CRAWL");
        else
            chooseAnim(DogAnim::Swim, "SWIM");
        m_trotTime += dt;
        m_walkTime += dt;
    }
    else if (dog.m_moveStyle >= 2)
    {
        if (dog.m_moveStyle == 5)
            chooseAnim(DogAnim::TrotWounded, "TROTWOUNDED");
        else if (m_speed > 2.2f)
            chooseAnim(DogAnim::Trot, "TROT");
        else
            chooseAnim(DogAnim::Walk, "WALK");
    }
    else
    {
        if (previous == DogAnim::Crawl || previous == DogAnim::CrawlDanger || previous == DogAnim::Swim)
        {
            if (m_speed > 2.2f)
                m_walkTime = 1.1f;
            else
                m_trotTime = 1.1f;
        }
        if (m_speed > 2.2f && m_walkTime > 1.0f)
        {
            chooseAnim(DogAnim::Trot, "TROT");
            m_walkTime = 0.0f;
            m_trotTime += dt;
        }
        else if (m_speed <= 2.2f && m_trotTime > 1.0f)
        {
            chooseAnim(DogAnim::WalkTong, "WALK_TONG");
            m_trotTime = 0.0f;
            m_walkTime += dt;
        }
        else if (previous == DogAnim::Trot)
            m_trotTime += dt;
        else if (previous == DogAnim::WalkTong)
            m_walkTime += dt;
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, false, 0);

    if (m_physComponent == nullptr)
        return;
    const u32 playing = getCurrentAnim().getId();
    if (getCurrentAnim() == m_animId)
        dog.m_moveVelocity = wanted;
    else if (playing == DogAnim::SitToMove)
        dog.m_moveVelocity = dog.m_moveVelocity + (wanted - dog.m_moveVelocity) * (5.0f * dt);
    else if (playing == DogAnim::ToWalk || playing == DogAnim::ToWalkBone || playing == DogAnim::ToWalkTong ||
             playing == DogAnim::ToMoveStart || playing == DogAnim::ToTrot)
        dog.m_moveVelocity = dog.m_moveVelocity + (wanted - dog.m_moveVelocity) * (8.0f * dt);
    else
        return;
    m_physComponent->setSpeed(dog.m_moveVelocity);
}

// ---------------------------------------------------------------------------
// DOG_Action_Jump
// ---------------------------------------------------------------------------

StringID DOG_Action_Jump::getAnimAction()
{
    const i32 kind = m_controller != nullptr ? m_controller->m_jumpKind : 0;
    if (kind == ProbeJumpUp)
        chooseAnim(DogAnim::JumpUpGpe, "JUMPUPGPE");
    else if (kind == ProbeJumpDown)
        chooseAnim(DogAnim::JumpDownGpe, "JUMPDOWNGPE");
    return m_animId;
}

void DOG_Action_Jump::onEnter()
{
    DOG_Action::onEnter();
    m_finished = false;
    m_landed = false;
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, false, 0);
    m_startPos = getDogPos();
    if (m_controller == nullptr)
        return;
    m_controller->m_jumping = true;
    const Actor* target = m_controller->m_jumpTarget.getActor();
    m_platformStartPos = target != nullptr ? target->get2DPos() : Vec2d(0.0f, 0.0f);
}

void DOG_Action_Jump::onExit()
{
    if (m_controller != nullptr)
        m_controller->m_jumping = false;
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
    DOG_Action::onExit();
}

void DOG_Action_Jump::onEvent(Event* event)
{
    const AnimGameplayEvent* marker =
        IRTTIObject::SafeDynamicCast<const AnimGameplayEvent>(event, AnimGameplayEvent::GetClassCRCStatic());
    if (marker != nullptr && marker->m_name.getId() == DogAnim::MarkerOnGround)
        m_landed = true;
}

void DOG_Action_Jump::update(f32)
{
    if (m_controller == nullptr || m_actor == nullptr)
        return;
    Vec2d platformDelta(0.0f, 0.0f);
    const Actor* target = m_controller->m_jumpTarget.getActor();
    if (target != nullptr && m_landed)
    {
        platformDelta = target->get2DPos() - m_platformStartPos;
        const bool against = isFacingLeft() ? platformDelta.x > 0.0f : platformDelta.x < 0.0f;
        if (m_controller->m_jumpKind == ProbeJumpDown && against)
            platformDelta = Vec2d(0.0f, 0.0f);
    }
    if (m_animComponent != nullptr && m_animComponent->canGetRootDelta(0))
    {
        const Vec2d root = m_animComponent->getRootDeltaCumulated(true, false, 0, nullptr, nullptr, nullptr);
        m_actor->set2DPos(m_startPos + platformDelta + root);
    }
    if ((isAnimFinished() || m_landed) && m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(false);
        m_physComponent->recomputeOnChangingPolyline(0.1f);
    }
}

bool DOG_Action_Jump::checkStateChange(f32)
{
    // The jump animation asked at entry is played from the next frame.
    const bool starting = getRequestedAnim() == m_animId;
    if (starting || (getCurrentAnim() == m_animId && !isAnimFinished()))
        return false;
    m_finished = true;
    resumeInterruptedAction();
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
    if (m_controller != nullptr)
        m_controller->SetTargetVision(m_controller->m_targetPos);
    return true;
}

// ---------------------------------------------------------------------------
// DOG_Action_Uturn
// ---------------------------------------------------------------------------

StringID DOG_Action_Uturn::getAnimAction()
{
    const bool pending = getRequestedAnim().isValid();
    const u32 current = getCurrentAnim().getId();
    if (!pending && current == DogAnim::SitIdle)
        chooseAnim(DogAnim::SitUturn, "SITUTURN");
    else if (!pending && current == DogAnim::Tired)
        chooseAnim(DogAnim::TiredUturn, "TIREDUTURN");
    else
        chooseAnim(DogAnim::Uturn, "UTURN");
    return m_animId;
}

void DOG_Action_Uturn::onEnter()
{
    DOG_Action::onEnter();
    m_finished = false;
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    if (m_controller != nullptr)
        m_controller->m_jumping = true;
}

void DOG_Action_Uturn::onExit()
{
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    if (m_controller != nullptr)
    {
        m_controller->m_moveVelocity = Vec2d(0.0f, 0.0f);
        m_controller->m_jumping = false;
    }
    DOG_Action::onExit();
}

void DOG_Action_Uturn::update(f32 dt)
{
    DOG_Action::update(dt);
    m_animId = StringID(DogAnim::Uturn);
}

bool DOG_Action_Uturn::checkStateChange(f32)
{
    if (m_actor == nullptr || m_animComponent == nullptr)
        return false;
    // The turn asked at entry is played from the next frame.
    if (isTurnAnim(getRequestedAnim()))
        return false;
    const StringID playing = getCurrentAnim();
    bool turning = false;
    if (playing.isValid())
    {
        const SubAnim* sub = m_animComponent->getCurSubAnim(0);
        const SubAnim_Template* t = sub != nullptr ? sub->getTemplate() : nullptr;
        turning = isTurnAnim(playing) || (t != nullptr && !t->m_loop);
    }
    if (!turning)
    {
        m_finished = true;
        resumeInterruptedAction();
        return false;
    }
    if (!m_animComponent->isAnimToPlayFinished())
        return false;
    m_actor->setIsFlipped(!m_actor->isFlipped());
    if (detectUturn())
    {
        m_animComponent->setAnim(playing, 0xFFFFFFFFu, true, 0);
        return false;
    }
    m_finished = true;
    resumeInterruptedAction();
    return true;
}

// ---------------------------------------------------------------------------
// DOG_Action_WaitOrder
// ---------------------------------------------------------------------------

StringID DOG_Action_WaitOrder::getAnimAction()
{
    const i32 style = m_controller != nullptr ? m_controller->m_moveStyle : 0;
    const bool crawling = m_controller != nullptr && (m_controller->m_crawl || m_controller->m_crawlDanger);
    if (style == 4)
        chooseAnim(DogAnim::SitSqueak, "SIT_SQUEAK");
    else if (style <= 2)
        chooseAnim(crawling ? DogAnim::Tired : DogAnim::EarWhitle, crawling ? "TIRED" : "EARWHITLE");
    else
        chooseAnim(DogAnim::BarkAngry, "BARK_ANGRY");
    return m_animId;
}

void DOG_Action_WaitOrder::update(f32)
{
    if (m_animComponent == nullptr)
        return;
    if (!m_animComponent->isInTransition() && m_animComponent->isAnimToPlayFinished() && !getRequestedAnim().isValid())
        playAnim(DogAnim::WaitOrder, "WAITORDER");
}
} // namespace ZOR
