#pragma once

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "core/types.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/Module.h"
#include "engine/online/ModuleManager.h"
#include "engine/online/TrackingTags.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
// A tracking module that takes the tags and drops them.
class SilentTrackingModule : public online::Module, public online::TrackingTagSink
{
public:
    void sendTrackingTag(const online::TrackingTagRequest&) override {}
};

// The network services with a tracking module, for as long as it lives: the
// checkpoint bookkeeping serves the analytics and runs only with one.
class TrackingModuleOn
{
public:
    TrackingModuleOn()
    {
        m_savedServices = Singletons::m_this->m_networkServices;
        ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerBaseModules, nullptr);
        ZOR::Test::setEngineHookEntry(&OnlineModuleHooks::registerGameModules,
                                      [](online::OLS_ModuleManager_LKF& manager)
                                      { manager.trackingModuleIndex = manager.addModule(new SilentTrackingModule()); });
        m_services.initialize(0, 0, false, 0, online::ConfigurationType_Default, false);
        Singletons::m_this->m_networkServices = &m_services;
    }
    ~TrackingModuleOn()
    {
        m_services.terminate();
        Singletons::m_this->m_networkServices = m_savedServices;
    }

private:
    // The registrar goes with the scope.
    ZOR::Test::GameplayHooksScope m_hooks;
    NetworkServices m_services;
    NetworkServices* m_savedServices = nullptr;
};
} // namespace ZOR
