#include "LKF/Player/Tavish/SubStates/DigState.h"

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
namespace
{
constexpr u32 k_animDigSide = 0xB11AE9A8u;
constexpr u32 k_animDig = 0x5940CF32u;
constexpr u32 k_animDigFail = 0x09FB2822u;
constexpr u32 k_freeFallFlag = StickToPolylinePhysComponent::Flag_StickDisabled;
// Updates without ground a dig survives.
constexpr u32 k_maxAirFrames = 10;
constexpr f32 k_diagonal = 0.70710677f;

enum class Facing
{
    Keep,
    Right,
    Left,
};

// The dig shape's offset, the facing and the speed of one dig direction
// (speed in units of the sideways speed h and the downward speed v).
struct DigSteer
{
    u32 direction;
    Vec2d offset;
    Facing facing;
    Vec2d perSide;
    Vec2d perDown;
};

constexpr DigSteer k_steers[] = {
    {1, Vec2d(0.4f, 0.05f), Facing::Right, Vec2d(1.0f, 0.0f), Vec2d(0.0f, 0.0f)},
    {2, Vec2d(0.4f, 0.05f), Facing::Left, Vec2d(-1.0f, 0.0f), Vec2d(0.0f, 0.0f)},
    {4, Vec2d(0.0f, -0.2f), Facing::Keep, Vec2d(0.0f, 0.0f), Vec2d(0.0f, -1.0f)},
    {7, Vec2d(0.15f, -0.15f), Facing::Left, Vec2d(0.0f, 0.0f), Vec2d(-k_diagonal, -k_diagonal)},
    {8, Vec2d(0.15f, -0.15f), Facing::Right, Vec2d(0.0f, 0.0f), Vec2d(k_diagonal, -k_diagonal)},
    {9, Vec2d(0.4f, 0.35f), Facing::Left, Vec2d(-1.0f, 0.0f), Vec2d(0.0f, 0.0f)},
    {10, Vec2d(0.4f, 0.35f), Facing::Right, Vec2d(1.0f, 0.0f), Vec2d(0.0f, 0.0f)},
};

const DigSteer* findSteer(u32 direction)
{
    for (const DigSteer& steer : k_steers)
    {
        if (steer.direction == direction)
            return &steer;
    }
    return nullptr;
}

bool isSideDirection(u32 direction)
{
    return direction == 1 || direction == 2 || (direction >= 7 && direction <= 10);
}
} // namespace

DigState::DigState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void DigState::onEnterDig()
{
    LKF_Tavish& tavish = *m_owner;
    if (tavish.m_stateMachine.m_stateChanged && tavish.m_animComponent != nullptr && !tavish.m_actionLock)
    {
        tavish.m_digDirection = tavish.m_wantedDirection;
        StickToPolylinePhysComponent* phys = tavish.m_physComponent;
        if (QD2_DigRegionComponent* region = tavish.isInDigArea(1.0f))
        {
            if (phys != nullptr)
            {
                tavish.setCollisionFilter(LKF_Tavish::k_collisionFilter);
                phys->setGravityMultiplier(0.0f);
                phys->setFlag(k_freeFallFlag, true);
                phys->unstick(false);
            }
            const u32 direction = tavish.m_digDirection;
            if (isSideDirection(direction))
            {
                tavish.m_digHitMarker = false;
                tavish.playAnim(StringID(k_animDigSide));
            }
            else if (direction == 4)
            {
                tavish.m_digHitMarker = false;
                tavish.playAnim(StringID(tavish.isDiggable(region, 4) ? k_animDig : k_animDigFail));
            }
            tavish.m_animComponent->resetCurTime(false);
        }
        tavish.m_animComponent->resetCurTime(false);
        if (phys != nullptr)
            phys->setFlag(k_freeFallFlag, false);
        tavish.m_walkTarget = Vec2d(0.0f, 0.0f);
        tavish.m_wantedDirection = 0;
        tavish.m_digSwipe = false;
        tavish.m_tapFlag = false;
        tavish.m_actionLock = true;
        m_airFrames = 0;
    }
    m_exited = false;
}

void DigState::onUpdateDig(float)
{
    LKF_Tavish& tavish = *m_owner;
    const DigSteer* steer = findSteer(tavish.m_digDirection);
    if (steer != nullptr)
    {
        if (tavish.m_digShape != nullptr)
            tavish.m_digShape->setOffset(steer->offset);
        if (steer->facing != Facing::Keep && tavish.getActor() != nullptr)
            tavish.getActor()->setIsFlipped(steer->facing == Facing::Left);
    }

    if (tavish.m_digMove)
    {
        tavish.m_trancheeBlock = tavish.m_trancheeKind == 5 && !tavish.checkProximity();
        if (tavish.m_trancheeBlock)
            return;
        if (steer != nullptr && tavish.m_physComponent != nullptr)
        {
            const LKF_Tavish_Template* tpl = tavish.getTavishTemplate();
            const f32 h = tpl != nullptr ? tpl->m_digSideSpeed : 0.0f;
            const f32 v = tpl != nullptr ? tpl->m_digDownSpeed : 0.0f;
            tavish.m_physComponent->setSpeed(steer->perSide * h + steer->perDown * v);
        }
    }

    if (!tavish.m_actionLock && tavish.m_wantedDirection != 0 && tavish.m_wantedDirection != tavish.m_digDirection)
        tavish.m_digDirection = tavish.m_wantedDirection;

    if (tavish.isGroundUnder())
        m_airFrames = 0;
    else if (++m_airFrames > k_maxAirFrames)
        onExit();

    QD2_DigRegionComponent* region = tavish.isInDigArea(0.5f);
    if (region != nullptr && tavish.m_digSwipe && tavish.isAbleToDig() &&
        tavish.isDiggable(region, tavish.m_wantedDirection) && tavish.canBeInterrupted())
    {
        tavish.onExitState();
        tavish.m_stateMachine.changeState(TavishState::STATE_DIG);
    }
}

void DigState::onExit()
{
    if (m_exited)
        return;
    m_exited = true;
    LKF_Tavish& tavish = *m_owner;
    if (StickToPolylinePhysComponent* phys = tavish.m_physComponent)
    {
        phys->setDisabled(false);
        phys->recomputeOnChangingPolyline(0.1f);
        phys->restoreGravityMultiplier();
        phys->setFlag(k_freeFallFlag, false);
    }
    if (tavish.m_digShape != nullptr)
    {
        tavish.m_digShape->setOffset(Vec2d(0.0f, 0.0f));
        tavish.m_digShape->setEnabled(false);
    }
    tavish.m_digMove = false;
    tavish.m_walkTarget = Vec2d(0.0f, 0.0f);
    tavish.m_digSwipe = false;
    tavish.m_actionLock = false;
    tavish.m_pendingKind = 0;
    tavish.m_interactionActor = ActorRef();
    tavish.m_moveMode = 3;
    if (tavish.getCurrentStateId() != TavishState::STATE_IDLE)
        tavish.changeStateWithExit(TavishState::STATE_IDLE);
}
} // namespace ZOR
