// The player controller: grabbing, giving, healing, driving, barbed wire, celebrating and the dog.

#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::enterGrab() {}
void LKF_Tavish::updateGrab(f32) {}
void LKF_Tavish::exitGrab() {}
void LKF_Tavish::enterBarbedWire() {}
void LKF_Tavish::updateBarbedWire() {}
void LKF_Tavish::exitBarbedWire(bool) {}
void LKF_Tavish::enterDrive() {}
void LKF_Tavish::updateDrive(f32) {}
void LKF_Tavish::exitDrive() {}
void LKF_Tavish::updateDogOrder(f32) {}
void LKF_Tavish::putGazMask() {}
void LKF_Tavish::removeGazMask() {}
} // namespace ZOR
