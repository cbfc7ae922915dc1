#include "LKF/Player/Dog/DOG_StatesInteraction.h"

#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Ids of the generic events the states send.
constexpr u32 k_dogPullStart = 0xED0629CAu;     // "DOG_PULL_START"
constexpr u32 k_dogActivateStart = 0x420A278Fu; // "DOG_ACTIVATE_START"
constexpr u32 k_dragBlock = 0xC36C2B39u;        // "DRAG_BLOCK"
// Animations the states play on other actors.
constexpr u32 k_animIdleOut = 0x9356F8E4u; // "IDLE_OUT"
constexpr u32 k_animDig = 0x5940CF32u;     // "DIG"

void sendGeneric(Actor* receiver, u32 id, const ObjectRef& sender)
{
    if (receiver == nullptr)
        return;
    EventGeneric event;
    event.setId(StringID(id));
    event.setSender(sender);
    receiver->onEvent(&event);
}

// Draws the actor 4 dt of the remaining way to the point (both axes), as a
// forced move.
void pullTowards(Actor* actor, const Vec2d& point, f32 dt)
{
    if (actor == nullptr)
        return;
    const Vec2d pos = actor->get2DPos();
    const f32 t = 4.0f * dt;
    actor->set2DPos(Vec2d(pos.x + (point.x - pos.x) * t, pos.y + (point.y - pos.y) * t));
    actor->onForceMove();
}

ObjectRef refOf(const Actor* actor)
{
    return actor != nullptr ? actor->getRef() : ObjectRef();
}

// The activity-to-state switch of the base, unless the activity is the
// state's own one.
bool switchUnlessOwn(DOG_State& state, const DOGController& dog, u32 ownActivity, f32 dt)
{
    return dog.m_activity != ownActivity && state.DOG_State::checkStateChange(dt);
}

// Entering a state that works a mechanism (a draggable, a lever, a
// receptacle): the dog's actor hears of the start first, then the state
// enters as every state does.
void enterAnnouncing(DOG_State& state, Actor* actor, u32 startEvent)
{
    sendGeneric(actor, startEvent, refOf(actor));
    state.DOG_State::onEnter();
}

f32 facingSign(const Pickable& pickable)
{
    return pickable.isFlipped() ? -1.0f : 1.0f;
}
} // namespace

// ---------------------------------------------------------------------------
// DOG_State_DoAction
// ---------------------------------------------------------------------------
bool DOG_State_DoAction::isTargetedKind(i32 kind)
{
    return kind == DOG_DoAction_GoSit || kind == DOG_DoAction_BarkUp || kind == DOG_DoAction_Scent ||
           kind == DOG_DoAction_Stay || kind == DOG_DoAction_LDAnim;
}

i32 DOG_State_DoAction::kindForOrder(i32 orderKind, i32 currentKind)
{
    switch (orderKind)
    {
    case 2:
        return DOG_DoAction_GoSit;
    case 5:
        return DOG_DoAction_BarkUp;
    case 6:
        return DOG_DoAction_Scent;
    case 9:
        return DOG_DoAction_LDAnim;
    default:
        return currentKind;
    }
}

void DOG_State_DoAction::onEnter()
{
    m_entryActivity = m_controller->m_activity;
    m_entryKind = m_controller->m_doActionKind;
    m_entryTarget = m_controller->m_ldTarget;
    DOG_State::onEnter();
}

void DOG_State_DoAction::onExit()
{
    // The disturbed character goes back to roaming.
    if (m_entryKind == DOG_DoAction_Disturb)
    {
        if (Actor* character = m_entryTarget.getActor())
        {
            LKF_EventNPCRoaming event;
            event.setSender(refOf(m_actor));
            event.setRoam(true);
            event.setForce(false);
            character->onEvent(&event);
        }
    }
    DOG_State::onExit();
}

bool DOG_State_DoAction::checkStateChange(f32 dt)
{
    if (m_controller->m_activity != m_entryActivity)
        return DOG_State::checkStateChange(dt);
    const i32 kind = m_controller->m_doActionKind;
    return (kind == DOG_DoAction_ICannot || kind == DOG_DoAction_BarkUpDown) && m_phase != 0;
}

void DOG_State_DoAction::onPhaseEnterState()
{
    m_phaseOrderKind = m_controller->m_ldOrderKind;
    const i32 kind = m_controller->m_doActionKind;
    if (isTargetedKind(kind))
        enterTargeted();
    else if (kind == DOG_DoAction_Disturb)
        enterDisturb();
    else
        enterInPlace();
}

void DOG_State_DoAction::updateState(f32)
{
    DOGController& dog = *m_controller;
    if (dog.m_ldOrderKind != m_phaseOrderKind)
    {
        dog.m_doActionKind = kindForOrder(dog.m_ldOrderKind, dog.m_doActionKind);
        setPhase(0);
        return;
    }
    const i32 kind = dog.m_doActionKind;
    if (isTargetedKind(kind))
        updateTargeted();
    else if (kind == DOG_DoAction_Disturb)
        updateDisturb();
    else
        updateInPlace();
}

void DOG_State_DoAction::startDoAction()
{
    startAction(&m_controller->m_actionDoAction);
    m_controller->rebootActionDoAction();
}

void DOG_State_DoAction::enterTargeted()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
    {
        // A turn under way ends first.
        if (dog.m_currentAction == &dog.m_actionUturn)
        {
            setPhase(5);
            return;
        }
        if (Actor* target = dog.m_ldTarget.getActor())
        {
            m_targetActor = dog.m_ldTarget;
            aimAt(target->get2DPos());
            if (target != m_actor)
            {
                startAction(&dog.m_actionGoto);
                return;
            }
        }
        else
        {
            lookAt(dog.m_targetPos);
            m_targetActor = ActorRef();
        }
        setPhase(1);
        return;
    }
    case 1:
    {
        const i32 kind = dog.m_doActionKind;
        Actor* target = dog.m_ldTarget.getActor();
        if ((kind == DOG_DoAction_GoSit || kind == DOG_DoAction_LDAnim) && target != nullptr)
        {
            // The first actor linked from the target is offered to the
            // detection; what it finds takes the dog over.
            if (const LinkComponent* links = target->GetComponent<LinkComponent>())
            {
                AIUtils::LinkIterator children(links);
                if (Actor* child = children.getNextActor())
                {
                    const ActorRef found = dog.detectActors(child);
                    if (found.getActor() != nullptr)
                    {
                        dog.m_grabTarget = found;
                        setActivity(DOG_Activity_Grabbing);
                        return;
                    }
                }
            }
        }
        if (kind == DOG_DoAction_BarkUp)
        {
            if (m_masterActor != nullptr)
                lookAt(m_masterActor->get2DPos());
            m_targetActor = target != nullptr ? dog.m_ldTarget : ActorRef();
        }
        else if (target != nullptr)
        {
            lookAt(dog.m_ldOrderFlag ? dogPos() + Vec2d(facingSign(*target), 0.0f) : target->get2DPos());
        }
        else
        {
            lookAt(dog.m_targetPos);
        }
        startDoAction();
        return;
    }
    case 2:
        startAction(&dog.m_actionWait);
        return;
    default:
        return;
    }
}

void DOG_State_DoAction::updateTargeted()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        if (isTargetReached())
            setPhase(dog.m_targetBlocked ? 2 : 1);
        return;
    case 1:
    {
        const i32 kind = dog.m_doActionKind;
        if (kind == DOG_DoAction_Stay)
            return;
        if (dog.m_ldTarget.isValid() && !(dog.m_ldTarget == m_targetActor))
        {
            setPhase(0);
            return;
        }
        if ((kind == DOG_DoAction_BarkUp || kind == DOG_DoAction_LDAnim) &&
            dog.m_currentAction == &dog.m_actionDoAction && isActionFinished())
            setActivity(DOG_Activity_Roaming);
        return;
    }
    case 5:
        if (dog.m_currentAction != &dog.m_actionUturn)
            setPhase(0);
        return;
    default:
        return;
    }
}

void DOG_State_DoAction::aimAtDisturbPoint(const Pickable& character)
{
    const Vec2d pos = character.get2DPos();
    const f32 masterX = m_masterActor != nullptr ? m_masterActor->get2DPos().x : pos.x;
    const f32 side = pos.x - masterX < 0.0f ? -1.0f : 1.0f;
    aimAt(Vec2d(pos.x + 1.5f * side, pos.y));
}

void DOG_State_DoAction::enterDisturb()
{
    DOGController& dog = *m_controller;
    Actor* character = dog.m_ldTarget.getActor();
    switch (m_phase)
    {
    case 0:
        if (character == nullptr)
            return;
        aimAtDisturbPoint(*character);
        startAction(&dog.m_actionGoto);
        return;
    case 1:
        if (character != nullptr)
            lookAt(character->get2DPos());
        startAction(&dog.m_actionDoAction);
        return;
    case 2:
        startAction(&dog.m_actionWait);
        return;
    default:
        return;
    }
}

void DOG_State_DoAction::updateDisturb()
{
    DOGController& dog = *m_controller;
    Actor* character = dog.m_ldTarget.getActor();
    if (m_phase == 0)
    {
        if (isTargetReached())
            setPhase(dog.m_targetBlocked ? 2 : 1);
        else if (character != nullptr)
            aimAtDisturbPoint(*character);
        return;
    }
    if ((m_phase == 1 || m_phase == 2) && character != nullptr)
        lookAt(character->get2DPos());
}

void DOG_State_DoAction::enterInPlace()
{
    switch (m_phase)
    {
    case 0:
        startDoAction();
        return;
    case 1:
        startAction(&m_controller->m_actionWait);
        return;
    // Phase 2 (stopped short by a roaming limit) starts nothing: the action
    // goes on acting where the dog stands.
    case 3:
        setActivity(DOG_Activity_Waiting);
        return;
    default:
        return;
    }
}

void DOG_State_DoAction::updateInPlace()
{
    if (m_phase != 0)
        return;
    DOGController& dog = *m_controller;
    switch (dog.m_doActionKind)
    {
    case DOG_DoAction_Bark:
    case DOG_DoAction_OnTheBack:
    case DOG_DoAction_SitCaress:
        // Their action repeats on its own.
        return;
    case DOG_DoAction_BackAndBark:
        if (isActionFinished())
            setPhase(3);
        return;
    case DOG_DoAction_BarkUpDown:
        if (m_timeInState > 2.0f)
            setPhase(1);
        return;
    default:
        if (isTargetReached())
            setPhase(dog.m_targetBlocked ? 2 : 1);
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Confront
// ---------------------------------------------------------------------------
bool DOG_State_Confront::checkStateChange(f32 dt)
{
    if (m_controller->m_activity != DOG_Activity_ConfrontGuard || m_phase == 3)
        return DOG_State::checkStateChange(dt);
    return false;
}

void DOG_State_Confront::onPhaseEnterState()
{
    if (m_phase != 0)
        return;
    m_controller->m_doActionKind = DOG_DoAction_Bark;
    startAction(&m_controller->m_actionDoAction);
}

void DOG_State_Confront::updateState(f32)
{
    if (m_phase == 0 && m_timeInState > 1.0f)
        setPhase(3);
}

// ---------------------------------------------------------------------------
// DOG_State_Scent
// ---------------------------------------------------------------------------
void DOG_State_Scent::onEnter()
{
    DOG_State::onEnter();
    m_firstArrival = true;
}

void DOG_State_Scent::onExit()
{
    DOGController& dog = *m_controller;
    if (dog.m_obeyTarget.isValid() && dog.m_obeyTarget == dog.m_digTarget)
        dog.m_obeyTarget = ActorRef();
    DOG_State::onExit();
}

bool DOG_State_Scent::checkStateChange(f32 dt)
{
    return switchUnlessOwn(*this, *m_controller, DOG_Activity_Digging, dt);
}

void DOG_State_Scent::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    Actor* spot = dog.m_digTarget.getActor();
    switch (m_phase)
    {
    case 0:
    {
        if (spot == nullptr)
        {
            startAction(&dog.m_actionWait);
            return;
        }
        // The dig point: the spot's last linked child tagged "tag", else a
        // random x across the spot at the dog's height.
        Vec2d point(0.0f, 0.0f);
        if (const LinkComponent* links = spot->GetComponent<LinkComponent>())
        {
            const StringID digPointTag("tag");
            AIUtils::LinkIterator children(links);
            while (Actor* child = children.getNextActorWithTag(digPointTag))
                point = child->get2DPos();
        }
        if (std::fabs(point.x) < 0.001f && std::fabs(point.y) < 0.001f)
        {
            const AABB& box = spot->getAABB();
            point = Vec2d(Seeder::getSharedSeeder().getFloat(box.getMin().x, box.getMax().x), dogPos().y);
        }
        aimAt(point);
        startAction(&dog.m_actionGoto);
        return;
    }
    case 1:
        dog.m_doActionKind = DOG_DoAction_Bark;
        startAction(&dog.m_actionDoAction);
        return;
    case 2:
    {
        dog.m_doActionKind = DOG_DoAction_Scent;
        startAction(&dog.m_actionDoAction);
        LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_digTarget);
        if (spot != nullptr && dog.m_obeyTarget == dog.m_digTarget && interactive != nullptr &&
            !interactive->isRewardGiven())
            interactive->playOwnAnim(StringID(k_animDig));
        return;
    }
    default:
        return;
    }
}

void DOG_State_Scent::updateState(f32)
{
    DOGController& dog = *m_controller;
    Actor* spot = dog.m_digTarget.getActor();
    switch (m_phase)
    {
    case 0:
        if (spot == nullptr || !isTargetReached())
            return;
        if (m_firstArrival)
        {
            m_firstArrival = false;
            setPhase(2);
        }
        else
        {
            setPhase(1);
        }
        return;
    case 1:
        if (m_timeInPhase > 1.5f)
            setPhase(2);
        return;
    case 2:
    {
        LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_digTarget);
        if (m_timeInPhase > 1.9f && spot != nullptr && dog.m_obeyTarget == dog.m_digTarget && interactive != nullptr)
        {
            const ActorRef reward = interactive->isRewardGiven() ? ActorRef() : interactive->GiveReward();
            spot->setIsRunning(false);
            if (reward.getActor() != nullptr)
            {
                dog.m_grabTarget = reward;
                setActivity(DOG_Activity_Grabbing);
            }
            else
            {
                setActivity(DOG_Activity_Roaming);
            }
        }
        if (isActionFinished())
            setPhase(0);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Grab
// ---------------------------------------------------------------------------
bool DOG_State_Grab::checkStateChange(f32 dt)
{
    return switchUnlessOwn(*this, *m_controller, DOG_Activity_Grabbing, dt);
}

void DOG_State_Grab::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    Actor* item = dog.m_grabTarget.getActor();
    switch (m_phase)
    {
    case 0:
        // A vanished item ends the walk: the dog waits.
        if (item == nullptr)
        {
            setPhase(2);
            return;
        }
        // An item still loading (a container's fresh spawn) is waited for.
        if (item->hasStatus(Pickable::Status_Loading))
        {
            setPhase(3);
            return;
        }
        aimAt(item->get2DPos());
        startAction(&dog.m_actionGoto);
        return;
    case 1:
        if (item != nullptr)
            startAction(&dog.m_actionGrab);
        return;
    case 2:
    case 3:
        startAction(&dog.m_actionWait);
        return;
    default:
        return;
    }
}

void DOG_State_Grab::updateState(f32)
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        if (isTargetReached())
            setPhase(1);
        return;
    case 1:
        if (dog.m_currentAction == &dog.m_actionGrab && isActionFinished())
            setPhase(2);
        return;
    case 3:
    {
        Actor* item = dog.m_grabTarget.getActor();
        if (item == nullptr || !item->hasStatus(Pickable::Status_Loading))
            setPhase(0);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Playing
// ---------------------------------------------------------------------------
f32 DOG_State_Playing::besideMasterX(f32 distance) const
{
    const f32 masterX = m_masterActor->get2DPos().x;
    return masterX > dogPos().x ? masterX - distance : masterX + distance;
}

bool DOG_State_Playing::facesMaster() const
{
    const f32 dx = m_masterActor->get2DPos().x - dogPos().x;
    return dogFacesLeft() ? dx < 0.0f : dx > 0.0f;
}

void DOG_State_Playing::onExit()
{
    m_controller->m_moveStyle = 0;
    DOG_State::onExit();
}

bool DOG_State_Playing::checkStateChange(f32 dt)
{
    return switchUnlessOwn(*this, *m_controller, DOG_Activity_Playing, dt);
}

void DOG_State_Playing::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    m_wasCrawling = false;
    const Vec2d master = m_masterActor->get2DPos();
    switch (m_phase)
    {
    case 0:
        if (dog.m_hasItemInMouth)
        {
            const bool sameDepth =
                m_actor != nullptr && std::fabs(m_masterActor->getDepth() - m_actor->getDepth()) <= 1.0f;
            setPhase(sameDepth ? 5 : 7);
            return;
        }
        aimAt(Vec2d(besideMasterX(1.0f + 2.0f * Seeder::getSharedSeeder().getFloat()), master.y));
        startAction(&dog.m_actionGoto);
        return;
    case 1:
        setPhase(2);
        return;
    case 2:
        dog.m_moveStyle = 1;
        startAction(&dog.m_actionWait);
        lookAt(master);
        return;
    case 5:
        aimAt(Vec2d(besideMasterX(1.2f), master.y));
        startAction(&dog.m_actionGoto);
        return;
    case 6:
        if (dog.m_hasItemInMouth)
            setPhase(7);
        else
            startAction(&dog.m_actionGrab);
        return;
    case 7:
        startAction(&dog.m_actionWait);
        return;
    case 8:
        setActivity(DOG_Activity_Roaming);
        return;
    case 11:
        lookAt(master);
        dog.m_doActionKind = DOG_DoAction_WantToPlay;
        startAction(&dog.m_actionDoAction);
        return;
    default:
        return;
    }
}

void DOG_State_Playing::updateState(f32)
{
    DOGController& dog = *m_controller;
    const Vec2d master = m_masterActor->get2DPos();
    switch (m_phase)
    {
    case 0:
        if (isTargetReached())
            setPhase(1);
        else
            aimAt(Vec2d(besideMasterX(1.0f + 2.0f * Seeder::getSharedSeeder().getFloat()), master.y));
        return;
    case 2:
        if (dog.m_hasItemInMouth)
            setPhase(5);
        else if (dog.m_playKind == 1)
            setPhase(11);
        return;
    case 5:
        if (isTargetReached())
        {
            m_wasCrawling = false;
            setPhase(dog.m_targetBlocked ? 7 : 6);
        }
        else if (dog.m_crawl || dog.m_crawlDanger)
        {
            // The crawl goes on forward.
            m_wasCrawling = true;
            const Vec2d pos = dogPos();
            aimAt(Vec2d(pos.x + (dogFacesLeft() ? -1.2f : 1.2f), pos.y));
        }
        else if (!m_wasCrawling || facesMaster())
        {
            aimAt(Vec2d(besideMasterX(1.2f), master.y));
        }
        return;
    case 6:
        if (isActionFinished() && !dog.m_hasItemInMouth)
            setPhase(2);
        return;
    case 7:
        if (m_timeInPhase > 10.0f)
            setPhase(8);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Pull
// ---------------------------------------------------------------------------
void DOG_State_Pull::onEnter()
{
    enterAnnouncing(*this, m_actor, k_dogPullStart);
}

bool DOG_State_Pull::checkStateChange(f32 dt)
{
    if (m_controller->m_activity == DOG_Activity_Pulling)
        return m_phase == 2;
    return DOG_State::checkStateChange(dt);
}

void DOG_State_Pull::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
    {
        // The carried item is put down where the dog stands.
        if (dog.m_hasItemInMouth)
        {
            if (Actor* item = dog.m_itemInMouth.getActor())
            {
                if (StickToPolylinePhysComponent* physics = item->GetComponent<StickToPolylinePhysComponent>())
                    physics->setDisabled(false);
            }
            if (LKF_InteractiveGenComponent* carried = LKF_InteractiveGenComponent::of(dog.m_itemInMouth))
                carried->setStatus(LKF_InteractiveGenComponent::Status_Free);
            dog.SetItemInMouth(false, ActorRef());
        }
        Actor* draggable = dog.m_grabTarget.getActor();
        if (draggable == nullptr)
        {
            setPhase(2);
            return;
        }
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_grabTarget);
        const f32 size = interactive != nullptr ? interactive->getDogPlaceSize() : 0.0f;
        const bool faceLeft = dogFacesLeft();
        const f32 factor = draggable->isFlipped() ? (faceLeft ? 0.75f : 0.55f) : (faceLeft ? -0.55f : -0.75f);
        const Vec2d pos = draggable->get2DPos();
        aimAt(Vec2d(pos.x + size * factor, pos.y));
        startAction(&dog.m_actionGoto);
        return;
    }
    case 1:
        startAction(&dog.m_actionPull);
        return;
    case 2:
        startAction(&dog.m_actionWait);
        return;
    default:
        return;
    }
}

void DOG_State_Pull::updateState(f32)
{
    DOGController& dog = *m_controller;
    Actor* actor = dog.m_grabTarget.getActor();
    LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_grabTarget);
    switch (m_phase)
    {
    case 0:
        if (actor == nullptr)
        {
            setPhase(2);
            return;
        }
        if (!isTargetReached())
            return;
        if (actor->isFlipped() == dogFacesLeft())
            lookAt(actor->get2DPos()); // the look turns the dog round
        else if (interactive != nullptr && interactive->getStatus() != LKF_InteractiveGenComponent::Status_Free)
            setPhase(2);
        else
        {
            if (interactive != nullptr)
                interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            setPhase(1);
        }
        return;
    case 1:
    {
        if (actor == nullptr)
        {
            setPhase(2);
            return;
        }
        LKF_DraggableObject* draggable = actor->GetComponent<LKF_DraggableObject>();
        if (draggable != nullptr && !draggable->isBlocked() && draggable->isActive())
        {
            if (draggable->canMoveLeft() || draggable->canMoveRight())
                return;
            sendGeneric(actor, k_dragBlock, refOf(m_actor));
            draggable->setStatus(LKF_InteractiveGenComponent::Status_Free);
            if (draggable->hasEndAnim())
                draggable->playOwnAnim(StringID(k_animIdleOut));
            setPhase(2);
            return;
        }
        if (interactive != nullptr)
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
        setPhase(2);
        return;
    }
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Activate
// ---------------------------------------------------------------------------
void DOG_State_Activate::onEnter()
{
    enterAnnouncing(*this, m_actor, k_dogActivateStart);
}

bool DOG_State_Activate::checkStateChange(f32 dt)
{
    return switchUnlessOwn(*this, *m_controller, DOG_Activity_Activate, dt);
}

void DOG_State_Activate::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    Actor* target = dog.m_grabTarget.getActor();
    const LKF_Lever* lever = target != nullptr ? target->GetComponent<LKF_Lever>() : nullptr;
    switch (m_phase)
    {
    case 0:
    {
        // A vanished lever ends the activity.
        if (target == nullptr)
        {
            setPhase(4);
            return;
        }
        const Vec2d pos = target->get2DPos();
        const Vec2d dogAt = dogPos();
        f32 x;
        if (lever != nullptr)
            x = (!lever->getDogSideFlag(0) || lever->getDogSideFlag(1)) ? pos.x + 1.1f : pos.x - 0.75f;
        else
            x = pos.x > dogAt.x ? pos.x - 0.5f : pos.x + 0.5f;
        m_standPoint = Vec2d(x, pos.y);
        aimAt(Vec2d(x > dogAt.x ? x + 0.05f : x - 0.05f, pos.y));
        startAction(&dog.m_actionGoto);
        return;
    }
    case 1:
        if (lever != nullptr && lever->getDogSkipPush())
            setPhase(3);
        return;
    case 2:
    {
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_grabTarget);
        if (interactive != nullptr && interactive->getStatus() != LKF_InteractiveGenComponent::Status_Free)
            setPhase(3);
        else
            startAction(&dog.m_actionActivate);
        return;
    }
    case 3:
        startAction(&dog.m_actionWait);
        return;
    case 4:
        setActivity(DOG_Activity_Waiting);
        return;
    default:
        return;
    }
}

void DOG_State_Activate::updateState(f32 dt)
{
    DOGController& dog = *m_controller;
    Actor* target = dog.m_grabTarget.getActor();
    const LKF_Lever* lever = target != nullptr ? target->GetComponent<LKF_Lever>() : nullptr;
    switch (m_phase)
    {
    case 0:
        approachStandPoint(m_standPoint);
        return;
    case 1:
    {
        if (lever == nullptr)
        {
            setPhase(2);
            return;
        }
        lookAt(target->get2DPos());
        const bool faceLeft = dogFacesLeft();
        const bool first = lever->getDogSideFlag(0);
        const bool second = lever->getDogSideFlag(1);
        if ((first && (!faceLeft || second)) || (faceLeft && !first))
            setPhase(2);
        return;
    }
    case 2:
        pullTowards(m_actor, m_standPoint, dt);
        if (dog.m_currentAction == &dog.m_actionActivate && isActionFinished())
            setPhase(3);
        return;
    case 3:
        if ((lever != nullptr ? lever->getDogDelay() : 0.0f) < m_timeInPhase)
            setPhase(4);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// DOG_State_Exchange
// ---------------------------------------------------------------------------
void DOG_State_Exchange::onEnter()
{
    enterAnnouncing(*this, m_actor, k_dogActivateStart);
}

bool DOG_State_Exchange::checkStateChange(f32 dt)
{
    return switchUnlessOwn(*this, *m_controller, DOG_Activity_Exchange, dt);
}

void DOG_State_Exchange::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    Actor* target = dog.m_grabTarget.getActor();
    switch (m_phase)
    {
    case 0:
    {
        if (target == nullptr)
        {
            setPhase(2);
            return;
        }
        m_standPoint = target->get2DPos();
        const f32 back = m_standPoint.x > dogPos().x ? -0.1f : 0.1f;
        aimAt(Vec2d(m_standPoint.x + back, m_standPoint.y));
        startAction(&dog.m_actionGoto);
        return;
    }
    case 1:
    {
        const LKF_Receptacle* receptacle = target != nullptr ? target->GetComponent<LKF_Receptacle>() : nullptr;
        if (receptacle != nullptr && receptacle->isReady())
            startAction(&dog.m_actionExchange);
        else
            setPhase(2);
        return;
    }
    case 2:
        startAction(&dog.m_actionWait);
        setActivity(DOG_Activity_Waiting);
        return;
    default:
        return;
    }
}

void DOG_State_Exchange::updateState(f32 dt)
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        approachStandPoint(m_standPoint);
        return;
    case 1:
    {
        pullTowards(m_actor, m_standPoint, dt);
        if (dog.m_currentAction != &dog.m_actionExchange || !isActionFinished())
            return;
        Actor* target = dog.m_grabTarget.getActor();
        if (LKF_Receptacle* receptacle = target != nullptr ? target->GetComponent<LKF_Receptacle>() : nullptr)
        {
            // The receptacle hands back what it held before.
            ActorRef previous;
            receptacle->setItemInPlace(dog.m_itemInMouth, previous);
            if (previous.getActor() != nullptr)
            {
                dog.SetItemInMouth(true, previous);
                if (LKF_InteractiveGenComponent* taken = LKF_InteractiveGenComponent::of(previous))
                    taken->setStatus(LKF_InteractiveGenComponent::Status_Free);
            }
            else
            {
                dog.SetItemInMouth(false, ActorRef());
            }
        }
        setPhase(2);
        return;
    }
    default:
        return;
    }
}
} // namespace ZOR
