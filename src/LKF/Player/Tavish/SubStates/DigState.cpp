#include "LKF/Player/Tavish/SubStates/DigState.h"

namespace ZOR
{
DigState::DigState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void DigState::onExit() {}

void DigState::onEnterDig() {}

void DigState::onUpdateDig(float) {}
} // namespace ZOR
