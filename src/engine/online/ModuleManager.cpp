#include "engine/online/ModuleManager.h"

#include "core/log/Log.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/Module.h"
#include "engine/singleton/Singletons.h"

namespace ZOR::online
{
OLS_ModuleManager_Empty::~OLS_ModuleManager_Empty()
{
    terminate();
}

i32 OLS_ModuleManager_Empty::addModule(Module* module)
{
    if (!module)
        return -1;
    if (!m_modules.push_back(module))
    {
        ZOR_LOG_ERROR("[OLS_ModuleManager] out of memory registering a module");
        delete module;
        return -1;
    }
    return i32(m_modules.size() - 1);
}

void OLS_ModuleManager_Empty::addShutdownModule(ShutdownFunction function)
{
    if (function && !m_shutdownFunctions.push_back(function))
        ZOR_LOG_ERROR("[OLS_ModuleManager] out of memory registering a shutdown function");
}

void OLS_ModuleManager_Empty::initialize()
{
    for (Module* module : m_modules)
        if (module->isEnable())
            module->init();
}

void OLS_ModuleManager_Empty::update()
{
    for (Module* module : m_modules)
        module->update();
}

void OLS_ModuleManager_Empty::terminate()
{
    for (u32 i = m_modules.size(); i-- > 0;)
        if (m_modules[i]->isInitialized())
            m_modules[i]->release();
    for (u32 i = m_modules.size(); i-- > 0;)
        delete m_modules[i];
    m_modules.clear();
    for (u32 i = m_shutdownFunctions.size(); i-- > 0;)
        m_shutdownFunctions[i]();
    m_shutdownFunctions.clear();
}

void OLS_ModuleManager_Base::registerModules()
{
    // The modules come from the online layer; a program without it (or a
    // test) runs its managers empty.
    if (auto registerBase = onlineModuleHooks().registerBaseModules)
        registerBase(*this);
    registerCustomModules();
}

void OLS_ModuleManager_LKF::registerCustomModules()
{
    if (auto registerGame = onlineModuleHooks().registerGameModules)
        registerGame(*this);
}

OLS_ModuleManager_LKF* getModuleManager()
{
    Singletons* registry = Singletons::m_this;
    return registry && registry->m_networkServices ? registry->m_networkServices->getModuleManager() : nullptr;
}
} // namespace ZOR::online
