#include "LKF/Player/Tavish/SubStates/MineState.h"

namespace ZOR
{
MineState::MineState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void MineState::onEnter() {}

void MineState::onUpdate(float) {}

void MineState::onExit() {}
} // namespace ZOR
