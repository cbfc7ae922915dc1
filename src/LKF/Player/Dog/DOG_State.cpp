#include "LKF/Player/Dog/DOG_State.h"

#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "gameplay/Managers/GameManager.h"

#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace
{
// The master's petting animations that make the dog sit for a caress.
constexpr u32 k_animCaressSit = 0xE1FC0F72u;
constexpr u32 k_animCaressSitLoop = 0xF84BA230u;
// The observation's id of a master moving fast.
constexpr u32 k_masterMovingFast = 0xC4435BDBu;
// Half size of the box around the head bone tested against the view.
constexpr f32 k_headBoxHalf = 0.05f;

// The do-action kind of a level-design order kind, -1 for an order kind
// that selects no state.
i32 doActionOfLDOrder(i32 orderKind)
{
    switch (orderKind)
    {
    case 2:
        return DOG_DoAction_GoSit;
    case 5:
        return DOG_DoAction_BarkUp;
    case 6:
        return DOG_DoAction_Scent;
    case 7:
        return DOG_DoAction_Stay;
    case 8:
        return DOG_DoAction_Bark;
    case 9:
        return DOG_DoAction_LDAnim;
    default:
        return -1;
    }
}
} // namespace

void DOG_State::init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                     StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController)
{
    StateWithPhases::init(controller, actor, animComponent, physComponent, fxController);
    m_controller = static_cast<DOGController*>(controller);
}

void DOG_State::refreshMaster()
{
    m_masterActor = nullptr;
    if (GameManager::s_instance != nullptr)
        m_masterActor = GameManager::s_instance->getMainActivePlayer().getActor();
}

void DOG_State::onEnter()
{
    refreshMaster();
    StateWithPhases::onEnter();
}

void DOG_State::update(f32 dt)
{
    refreshMaster();
    if (m_masterActor != nullptr)
        updateState(dt);
}

void DOG_State::onPhaseEnter()
{
    StateWithPhases::onPhaseEnter();
    refreshMaster();
    if (m_masterActor != nullptr)
        onPhaseEnterState();
}

DOG_State* DOG_State::stateForActivity(DOGController& dog)
{
    switch (dog.m_activity)
    {
    case DOG_Activity_Waiting:
    case DOG_Activity_WaitingInitMap:
    case DOG_Activity_Locked:
        return &dog.m_stateWait;
    case DOG_Activity_Roaming:
        return &dog.m_stateRoaming;
    case DOG_Activity_Playing:
        return &dog.m_statePlaying;
    case DOG_Activity_Digging:
        dog.m_doActionKind = DOG_DoAction_Dig;
        return &dog.m_stateScent;
    case DOG_Activity_BeCaress:
        dog.m_doActionKind = DOG_DoAction_Bark;
        return &dog.m_stateDoAction;
    case DOG_Activity_Slave:
        return &dog.m_stateSlave;
    case DOG_Activity_Obey:
        return &dog.m_stateWaitOrder;
    case DOG_Activity_Grabbing:
        return &dog.m_stateGrab;
    case DOG_Activity_Follow:
        return &dog.m_stateFollow;
    case DOG_Activity_Disturb:
        dog.m_doActionKind = DOG_DoAction_Disturb;
        return &dog.m_stateDoAction;
    case DOG_Activity_Obey_LD:
    {
        const i32 kind = doActionOfLDOrder(dog.m_ldOrderKind);
        if (kind < 0)
            return nullptr;
        dog.m_doActionKind = kind;
        return &dog.m_stateDoAction;
    }
    case DOG_Activity_Flee:
        return &dog.m_stateFlee;
    case DOG_Activity_Refuse:
        dog.m_doActionKind = DOG_DoAction_Refuse;
        return &dog.m_stateDoAction;
    case DOG_Activity_ConfrontGuard:
        return &dog.m_stateConfront;
    case DOG_Activity_Danger:
        dog.m_doActionKind = DOG_DoAction_BackAndBark;
        return &dog.m_stateDoAction;
    case DOG_Activity_PlayWithMaster:
    {
        const Actor* masterActor = dog.m_master.getActor();
        const LKF_Tavish* master = masterActor != nullptr ? masterActor->GetComponent<LKF_Tavish>() : nullptr;
        const u32 anim = master != nullptr ? master->m_stateAnim.getId() : StringID::InvalidId;
        dog.m_doActionKind =
            anim == k_animCaressSit || anim == k_animCaressSitLoop ? DOG_DoAction_SitCaress : DOG_DoAction_OnTheBack;
        return &dog.m_stateDoAction;
    }
    case DOG_Activity_GoThere:
        dog.m_doActionKind = DOG_DoAction_GoSit;
        return &dog.m_stateDoAction;
    case DOG_Activity_ICannot:
        dog.m_doActionKind = DOG_DoAction_ICannot;
        return &dog.m_stateDoAction;
    case DOG_Activity_ICannotWait:
        dog.m_doActionKind = DOG_DoAction_BarkUpDown;
        return &dog.m_stateDoAction;
    case DOG_Activity_GoDepth:
        return &dog.m_stateGoDepth;
    case DOG_Activity_Pulling:
        return &dog.m_statePull;
    case DOG_Activity_Activate:
        return &dog.m_stateActivate;
    case DOG_Activity_Exchange:
        return &dog.m_stateExchange;
    default:
        return nullptr;
    }
}

bool DOG_State::checkStateChange(f32)
{
    if (m_controller == nullptr)
        return false;
    DOG_State* next = stateForActivity(*m_controller);
    // An activity without a state keeps the current one: answering true
    // there would only spin the controller's transition loop.
    if (next == nullptr)
        return false;
    m_controller->changeState(next);
    return true;
}

void DOG_State::aimAt(const Vec2d& p)
{
    m_controller->m_targetReached = false;
    m_controller->m_targetPos = p;
    m_controller->m_visionTarget = p;
    m_controller->m_roamMinX = -FLT_MAX;
    m_controller->m_roamMaxX = FLT_MAX;
}

void DOG_State::lookAt(const Vec2d& p)
{
    m_controller->m_visionTarget = p;
}

bool DOG_State::isActionFinished() const
{
    State* action = m_controller->m_currentAction;
    return action != nullptr && action->checkStateChange(0.0f);
}

bool DOG_State::startAction(State* action)
{
    return m_controller->changeAction(action);
}

void DOG_State::setActivity(u32 activity)
{
    m_controller->SetActivity(activity, true);
}

Vec2d DOG_State::dogPos() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

bool DOG_State::dogFacesLeft() const
{
    return m_actor != nullptr && m_actor->isFlipped();
}

LKF_Tavish* DOG_State::masterCharacter() const
{
    return m_masterActor != nullptr ? static_cast<Actor*>(m_masterActor)->GetComponent<LKF_Tavish>() : nullptr;
}

bool DOG_State::masterMoving() const
{
    return m_controller->m_masterMotion.getId() == k_masterMovingFast;
}

bool DOG_State::masterLocked() const
{
    const LKF_Tavish* master = masterCharacter();
    return master != nullptr && master->isLockedState();
}

bool DOG_State::isHeadInView() const
{
    View* view = View::m_currentView != nullptr ? View::m_currentView : View::m_mainView;
    if (view == nullptr || view->getCamera() == nullptr || m_actor == nullptr)
        return false;
    Vec2d head = m_actor->get2DPos();
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID("B_Head"));
        Vec2d bonePos;
        if (bone >= 0 && m_animComponent->getBonePos(static_cast<u32>(bone), bonePos))
            head = bonePos;
    }
    const f32 depth = m_actor->getDepth();
    return view->getCamera()->getViewFrustum().isBoxInside(
        Vec3d(head.x - k_headBoxHalf, head.y - k_headBoxHalf, depth),
        Vec3d(head.x + k_headBoxHalf, head.y + k_headBoxHalf, depth));
}
} // namespace ZOR
