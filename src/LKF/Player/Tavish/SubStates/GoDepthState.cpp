#include "LKF/Player/Tavish/SubStates/GoDepthState.h"

namespace ZOR
{
GoDepthState::GoDepthState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

GoDepthState::~GoDepthState() = default;

void GoDepthState::onEnter() {}

void GoDepthState::onUpdate(float) {}

void GoDepthState::onExit() {}

void GoDepthState::outOfStateUpdate(float) {}

bool GoDepthState::useZoomCamera() const
{
    return false;
}

void GoDepthState::endOfGoDepthUpdate() {}
} // namespace ZOR
