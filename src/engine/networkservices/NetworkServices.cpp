#include "engine/networkservices/NetworkServices.h"

namespace ZOR
{
void NetworkServices::initialize(u32, u32, bool, u32, online::ConfigurationType config, bool)
{
    m_configurationType = config;
    m_initialized = true;
}

bool NetworkServices::update()
{
    if (!m_initialized)
        return false;
    ++m_updateCount;
    return true;
}

void NetworkServices::terminate()
{
    if (!m_initialized)
        return;
    // Terminated once: the flag is cleared so a later terminate (the registry's
    // after a fast exit's) does nothing.
    m_initialized = false;
    ++m_terminateCount;
}
} // namespace ZOR
