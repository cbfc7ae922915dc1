// The player controller: state updates and movement.

#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::StateMachine_UpdateStates(f32 dt)
{
    m_stateMachine.update(dt);
}

void LKF_Tavish::updateMove(f32) {}

void LKF_Tavish::chooseAnimIdle() {}
} // namespace ZOR
