#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The online module managers. The plain one drives a list of modules it owns
// (a module's index is its position): initialise the enabled ones, update all
// once per frame, release, delete and shut them down. The base one registers
// the network and login modules, the game's one the game's other modules.
// Those classes live in the online layer above the engine: it installs the
// registrars at start-up (tests install their own).

namespace ZOR::online
{
class Module;

// The configuration the online modules run with (start-up passes 0; no
// module reads it).
enum ConfigurationType : u32
{
    ConfigurationType_Default = 0,
};

class OLS_ModuleManager_Empty
{
public:
    using ShutdownFunction = void (*)();

    OLS_ModuleManager_Empty() = default;
    virtual ~OLS_ModuleManager_Empty();

    OLS_ModuleManager_Empty(const OLS_ModuleManager_Empty&) = delete;
    OLS_ModuleManager_Empty& operator=(const OLS_ModuleManager_Empty&) = delete;

    virtual void registerModules() = 0;

    // Takes ownership of the module; its index, or -1 (null or no memory,
    // the module is then deleted).
    i32 addModule(Module* module);
    void addShutdownModule(ShutdownFunction function);
    // init() of every enabled module, in registration order.
    void initialize();
    // update() of every module, in registration order.
    void update();
    // release() of each initialised module, then deletion, then the shutdown
    // functions, all in reverse order; the list is emptied.
    void terminate();

    u32 getModuleCount() const { return m_modules.size(); }
    Module* getModule(i32 index) const
    {
        return index >= 0 && u32(index) < m_modules.size() ? m_modules[u32(index)] : nullptr;
    }

protected:
    vector<Module*> m_modules;
    vector<ShutdownFunction> m_shutdownFunctions;
};

class OLS_ModuleManager_Base : public OLS_ModuleManager_Empty
{
public:
    // The network and login modules (through the registrar), then the custom
    // modules.
    void registerModules() override;
    virtual void registerCustomModules() = 0;

    i32 networkModuleIndex = -1;
    i32 loginModuleIndex = -1;
};

class OLS_ModuleManager_LKF : public OLS_ModuleManager_Base
{
public:
    // The game's other modules, through the registrar.
    void registerCustomModules() override;

    ConfigurationType getConfigurationType() const { return m_configurationType; }
    void setConfigurationType(ConfigurationType type) { m_configurationType = type; }

    ConfigurationType m_configurationType = ConfigurationType_Default;
    i32 trackingModuleIndex = -1;
    i32 mobileSDKModuleIndex = -1;
    i32 facebookModuleIndex = -1;
    i32 gameCenterModuleIndex = -1;
    i32 twitterModuleIndex = -1;
    i32 notificationModuleIndex = -1;
    i32 friendsModuleIndex = -1;
    i32 friendsMSDKModuleIndex = -1;
};

// The game's manager held by the engine's network services, or null.
OLS_ModuleManager_LKF* getModuleManager();
} // namespace ZOR::online
