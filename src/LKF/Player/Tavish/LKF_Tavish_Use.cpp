// The player controller: using objects.

#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::enterUse() {}
void LKF_Tavish::updateUse(f32) {}
void LKF_Tavish::exitUseLever() {}
void LKF_Tavish::enterDisguise() {}
void LKF_Tavish::updateDisguise(f32) {}
void LKF_Tavish::exitDisguise() {}
void LKF_Tavish::processAnimGameplayEvent(AnimGameplayEvent*) {}
} // namespace ZOR
