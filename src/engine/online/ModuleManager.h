#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The online module managers: the plain one drives a list of modules it owns
// (initialise the enabled ones, update all, terminate and delete them); the
// game's adds the registration of the game's modules.

namespace ZOR::online
{
class Module;

// The configuration the online modules run with (start-up passes 0).
enum ConfigurationType : u32
{
    ConfigurationType_Default = 0,
};

class OLS_ModuleManager_Empty
{
public:
    OLS_ModuleManager_Empty() = default;
    virtual ~OLS_ModuleManager_Empty();

    OLS_ModuleManager_Empty(const OLS_ModuleManager_Empty&) = delete;
    OLS_ModuleManager_Empty& operator=(const OLS_ModuleManager_Empty&) = delete;

    // Takes ownership of the module (null is ignored).
    void addModule(Module* module);
    // Initialises every enabled module, in registration order.
    void initialize();
    // Updates every module, in registration order.
    void update();
    // Terminates every module, then deletes them all.
    void terminate();

    u32 getModuleCount() const { return m_modules.size(); }
    Module* getModule(u32 index) const { return index < m_modules.size() ? m_modules[index] : nullptr; }
    ConfigurationType getConfigurationType() const { return m_configurationType; }
    void setConfigurationType(ConfigurationType type) { m_configurationType = type; }

protected:
    vector<Module*> m_modules;
    ConfigurationType m_configurationType = ConfigurationType_Default;
};

class OLS_ModuleManager_LKF : public OLS_ModuleManager_Empty
{
public:
    // Creates and registers the game's modules through the registrar.
    void registerModules();

    // The game's modules live in the online layer above the engine: it
    // installs this registrar at start-up (tests install their own).
    using Registrar = void (*)(OLS_ModuleManager_LKF& manager);
    static inline Registrar s_registrar = nullptr;
};
} // namespace ZOR::online
