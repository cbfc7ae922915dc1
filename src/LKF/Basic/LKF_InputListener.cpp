#include "LKF/Basic/LKF_InputListener.h"

#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
bool LKF_InputListener::canReceive(u32 controller) const
{
    const GameManager* manager = GameManager::s_instance;
    if (manager == nullptr)
        return false;
    const u32 main = manager->getMainPlayerControllerId();
    return main == 0xFFFFFFFFu || main == controller;
}
} // namespace ZOR
