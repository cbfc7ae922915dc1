#include "LKF/Player/Tavish/SubStates/LadderState.h"

namespace ZOR
{
LadderState::LadderState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void LadderState::onEnter() {}

void LadderState::onUpdate(float) {}

void LadderState::onExit() {}
} // namespace ZOR
