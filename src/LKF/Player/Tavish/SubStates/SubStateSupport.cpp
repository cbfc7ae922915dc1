#include "LKF/Player/Tavish/SubStates/SubStateSupport.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR::SubStateSupport
{
namespace
{
constexpr i32 k_touchControllerType = 10;
}

bool isPadConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

bool isMainControllerTouch()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const InputAdapter* input = InputAdapter::getptr();
    if (manager == nullptr || input == nullptr)
        return false;
    const u32 id = manager->getMainPlayerControllerId();
    if (id >= input->getControllerCount() || input->getController(id) == nullptr)
        return false;
    return input->getController(id)->padType == k_touchControllerType;
}
} // namespace ZOR::SubStateSupport
