#pragma once

// The game's network services in a headless test: a system adapter whose
// connection type and compose sheet the test scripts, the mobile SDK
// module's SDK calls scripted (its automatic sign-in and the sessions it
// reports), and the services with the game's module registrars in place of
// the registry's for the harness's install()..uninstall().

#include "EngineHooksScope.h"
#include "InstalledHooksScope.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/online/ModuleManager.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Module.h"
#include "online/onlineServer/ModuleRegistration.h"
#include "online/onlineServer/OnlineEngineHooks.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ZOR::OnlineTest
{
class NetworkSystemAdapter : public SystemAdapter
{
public:
    int getCurrentNetworkConnectionType() override { return connectionType; }
    String8 userName() const override { return String8("tester"); }
    String8 dateTime() const override { return String8("now"); }
    void displayWarningDialog(String8&, String8&) override {}
    // The compose sheet: shown by displayTwitter, answered by the test.
    bool isTwitterAvailable() override { return twitterAvailable; }
    int getTwitterState() override { return twitterState; }
    void displayTwitter(const char* text, const char* url, const char* image) override
    {
        sheets.push_back(std::string(text) + "|" + url + "|" + image);
        twitterState = 0;
    }
    int connectionType = 1;
    bool twitterAvailable = false;
    int twitterState = 4;
    std::vector<std::string> sheets;
};

// The SDK as the module sees it: a scripted automatic sign-in.
struct ScriptedSdk
{
    static inline std::vector<std::string> calls;
    static inline int statusPolls = 0; // polls answering "in progress"
    static inline bool facebookSession = false;
    static inline bool gameCenterSession = false;

    static void reset()
    {
        calls.clear();
        statusPolls = 2;
        facebookSession = false;
        gameCenterSession = false;
    }
    static void init(const char* key) { calls.push_back(std::string("init ") + key); }
    static void uninit() { calls.push_back("uninit"); }
    static void callAutoConnect() { calls.push_back("autoconnect"); }
    static i32 status() { return statusPolls-- > 0 ? 1 : 2; }
    static void release() { calls.push_back("release"); }
    static bool isConnected(i32 network) { return network == 1 ? facebookSession : network == 2 && gameCenterSession; }
    static void pause() { calls.push_back("pause"); }
    static void resume() { calls.push_back("resume"); }
};

inline const online::MobileSDKModule::SdkFunctions s_scriptedSdk{
    &ScriptedSdk::init,    &ScriptedSdk::uninit,      &ScriptedSdk::callAutoConnect, &ScriptedSdk::status,
    &ScriptedSdk::release, &ScriptedSdk::isConnected, &ScriptedSdk::pause,           &ScriptedSdk::resume};

inline const char* const s_onlineTestKey = "0123456789abcdef0123456789abcdef";

// Sets an environment variable for the object's life.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Waits for what the services' workers deliver (generous: CI is loaded).
inline bool onlineWaitFor(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The network services and the scripted system adapter in the registry, the
// game's registrars installed and the mobile SDK module on the scripted SDK.
// A fixture mixes it in and calls install() in its SetUp and uninstall() in
// its TearDown.
class OnlineServicesHarness
{
public:
    using M = online::OLS_ModuleManager_LKF;

    void install()
    {
        ScriptedSdk::reset();
        online::MobileSDKModule::s_sdk = &s_scriptedSdk;
        m_hooks.emplace();
        m_savedServices = Singletons::m_this->m_networkServices;
        m_savedSystem = Singletons::m_this->m_systemAdapter;
        Singletons::m_this->m_networkServices = &services;
        Singletons::m_this->m_systemAdapter = &system;
    }
    void uninstall()
    {
        if (!m_hooks)
            return;
        services.terminate();
        Singletons::m_this->m_networkServices = m_savedServices;
        Singletons::m_this->m_systemAdapter = m_savedSystem;
        m_hooks.reset();
        online::MobileSDKModule::s_sdk = nullptr;
    }

    void start() { services.initialize(1, 4, false, 4, online::ConfigurationType_Default, false); }
    M& manager() { return *services.getModuleManager(); }
    online::Module* module(i32 M::*index) { return manager().getModule(manager().*index); }
    online::Module::State state(i32 M::*index) { return module(index)->getState(); }

    NetworkSystemAdapter system;
    NetworkServices services;

private:
    NetworkServices* m_savedServices = nullptr;
    SystemAdapter* m_savedSystem = nullptr;
    // The online layer's table while installed.
    std::optional<ZOR::Test::InstalledHooksScope<ZOR::Test::EngineHooksScope, &online::installEngineHooks>> m_hooks;
};
} // namespace ZOR::OnlineTest
