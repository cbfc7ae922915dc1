// The player controller: throwing and aiming.

#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::enterThrow() {}
void LKF_Tavish::enterAim() {}
void LKF_Tavish::updateAim(f32) {}

bool LKF_Tavish::inputLaunch()
{
    return false;
}

bool LKF_Tavish::checkThrowFreeSpace()
{
    return false;
}
} // namespace ZOR
