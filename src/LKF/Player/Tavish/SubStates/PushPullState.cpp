#include "LKF/Player/Tavish/SubStates/PushPullState.h"

namespace ZOR
{
PushPullState::PushPullState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void PushPullState::onEnter() {}

void PushPullState::onUpdate(float) {}

void PushPullState::onExit() {}
} // namespace ZOR
