#include "engine/online/ModuleManager.h"

#include "engine/online/Module.h"

namespace ZOR::online
{
OLS_ModuleManager_Empty::~OLS_ModuleManager_Empty()
{
    terminate();
}

void OLS_ModuleManager_Empty::addModule(Module* module)
{
    if (module)
        m_modules.push_back(module);
}

void OLS_ModuleManager_Empty::initialize()
{
    for (Module* module : m_modules)
        if (module->isEnable())
            module->initialize();
}

void OLS_ModuleManager_Empty::update()
{
    for (Module* module : m_modules)
        module->update();
}

void OLS_ModuleManager_Empty::terminate()
{
    for (Module* module : m_modules)
        module->terminate();
    for (Module* module : m_modules)
        delete module;
    m_modules.clear();
}

void OLS_ModuleManager_LKF::registerModules()
{
    if (s_registrar)
        s_registrar(*this);
}
} // namespace ZOR::online
