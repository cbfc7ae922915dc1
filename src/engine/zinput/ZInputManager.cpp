#include "engine/zinput/ZInputManager.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"

namespace ZOR
{
void ZInputManager::init()
{
    m_initialized = true;
}

void ZInputManager::update()
{
    ++m_updateCount;
}

bool ZInputManager::isDeviceValid(u32 player) const
{
    InputAdapter* input = InputAdapter::getptr();
    if (!input || player >= input->getControllerCount())
        return false;
    return input->getController(player)->padCount != 0;
}
} // namespace ZOR
