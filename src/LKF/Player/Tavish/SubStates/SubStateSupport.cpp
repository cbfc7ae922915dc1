#include "LKF/Player/Tavish/SubStates/SubStateSupport.h"

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR::SubStateSupport
{
bool isPadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

bool isMainControllerTouch()
{
    return LKF_Tavish::mainControllerPadType() == InputAdapter::TouchScreenPadType;
}
} // namespace ZOR::SubStateSupport
