#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Player/Tavish/LKF_Tavish_Template.h"

namespace ZOR
{
void LKF_Tavish::Receive(const TouchDataList& touches)
{
    LKF_MainCharacter::Receive(touches);
}

void LKF_Tavish::Receive(u32, f32, const StringID&) {}

void LKF_Tavish::padMoveX(f32) {}

void LKF_Tavish::padMoveY(f32) {}

bool LKF_Tavish::isTouchInputInNeutralZone(const Vec2d&) const
{
    return false;
}

bool LKF_Tavish::inputFastAttack() const
{
    return true;
}

bool LKF_Tavish::sendTapToInteractive(ActorRef, const Vec3d&)
{
    return false;
}

bool LKF_Tavish::startDogOrder(u32, ActorRef)
{
    return false;
}

void LKF_Tavish::setWantedTarget(ActorRef target)
{
    m_wantedTarget = target;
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
    return false;
}

f32 LKF_Tavish::getIT_TapDelay() const
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    return tpl != nullptr ? tpl->m_tapDelay : 1.0f;
}
} // namespace ZOR
