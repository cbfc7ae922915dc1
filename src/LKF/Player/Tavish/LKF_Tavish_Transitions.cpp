#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::StateMachine_UpdateTransition(f32) {}

void LKF_Tavish::onExitState() {}

i32 LKF_Tavish::checkGround(bool, f32)
{
    return 5;
}

u64 LKF_Tavish::checkWalls(ActorRef& wallActor, f32& wallDistance, f32)
{
    wallActor = ActorRef();
    wallDistance = 0.0f;
    return 0;
}

u32 LKF_Tavish::checkTranchee(f32&)
{
    return 0;
}

bool LKF_Tavish::checkBackWalls()
{
    return false;
}

bool LKF_Tavish::checkCrush()
{
    return false;
}

void LKF_Tavish::isUTurnNeeded() {}

bool LKF_Tavish::isMoveNeeded()
{
    return false;
}

bool LKF_Tavish::canBeInterrupted()
{
    return true;
}
} // namespace ZOR
