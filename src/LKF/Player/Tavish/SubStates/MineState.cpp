#include "LKF/Player/Tavish/SubStates/MineState.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Mine.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/SubStates/SubStateSupport.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"

namespace ZOR
{
namespace
{
const StringID k_mineEventTavishOn("TAVISH_ON");
const StringID k_mineEventTavishOff("TAVISH_OFF");
} // namespace

MineState::MineState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void MineState::onUpdate(float)
{
    LKF_Tavish& player = *m_owner;
    if (player.m_animComponent == nullptr)
        return;
    Actor* mineActor = player.getInteractionActor().getActor();
    LKF_InteractiveGenComponent* interactive =
        mineActor != nullptr ? mineActor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    Actor* interactiveActor = interactive != nullptr ? interactive->GetActor() : nullptr;
    Actor* self = player.GetActor();

    if (player.m_stateMachine.m_stateChanged)
    {
        player.m_mineDefuseStep = false;
        player.playAnim(StringID(k_animEnter));
        SubStateSupport::sendGeneric(interactiveActor, k_mineEventTavishOn, self);
    }
    else
    {
        const LKF_Tavish::CurrentAnim anim = player.getCurrentAnim();
        if (anim.finished && anim.id == StringID(k_animEnter))
        {
            player.playAnim(StringID(k_animIdle));
            player.m_mineDefuseStep = true;
        }
        else if (anim.finished && anim.id == StringID(k_animSuccess))
        {
            player.m_mineDefuseStep = false;
            player.m_tapTarget = ActorRef();
            player.m_walkTarget = Vec2d(0.0f, 0.0f);
            SubStateSupport::sendGeneric(interactiveActor, k_mineEventTavishOff, self);
            player.changeStateWithExit(TavishState::STATE_IDLE);
        }
    }

    LKF_Mine* mine = mineActor != nullptr ? mineActor->GetComponent<LKF_Mine>() : nullptr;
    if (!player.m_mineDefuseStep || mine == nullptr || !player.m_touchBegan)
        return;
    player.playAnim(StringID(k_animSuccess));
    if (mine->isDangerous())
    {
        mine->setExploded(true);
        if (self != nullptr)
            mine->setTriggeringActor(self->getRef());
        if (AnimLightComponent* mineAnim = mine->getAnimComponent())
        {
            mineAnim->setAnim(StringID(k_animExplode));
            mineAnim->resetCurTime();
        }
    }
    else
    {
        mine->setDefused(true);
    }
    SubStateSupport::sendGeneric(mineActor, k_mineEventTavishOff, self);
    // The touch is spent: the defuse step ends with the success animation.
    player.m_mineDefuseStep = false;
}
} // namespace ZOR
