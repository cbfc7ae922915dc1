#include "engine/networkservices/NetworkServices.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR
{
NetworkServices::~NetworkServices()
{
    terminate();
}

void NetworkServices::initialize(u32, u32, bool, u32, online::ConfigurationType config, bool)
{
    if (m_initialized)
        return;
    m_moduleManager = new (MemoryId::mId_Online) online::OLS_ModuleManager_LKF();
    if (!m_moduleManager)
    {
        ZOR_LOG_ERROR("NetworkServices: out of memory creating the module manager");
        return;
    }
    m_moduleManager->setConfigurationType(config);
    m_moduleManager->registerModules();
    m_moduleManager->initialize();
    m_initialized = true;
}

bool NetworkServices::update()
{
    if (!m_initialized)
        return false;
    m_moduleManager->update();
    return true;
}

void NetworkServices::terminate()
{
    if (!m_initialized)
        return;
    m_moduleManager->terminate();
    delete m_moduleManager;
    // Cleared so that a later update or terminate (a fast exit followed by the
    // registry's shutdown) finds nothing to do.
    m_moduleManager = nullptr;
    m_initialized = false;
}
} // namespace ZOR
