#pragma once

#include "core/types.h"
#include "engine/online/ModuleManager.h"

// The network services holder: the engine's entry to the online layer. It
// owns the game's online module manager: created and started by initialize,
// updated every frame, shut down and deleted by terminate. Every sign-in and
// connection query answers that the user is signed in and connected.

namespace ZOR
{
class User;
enum GameType : u32;

class NetworkServices
{
public:
    NetworkServices() = default;
    // The registry calls terminate before deleting; the destructor makes sure
    // the modules go with the holder all the same.
    virtual ~NetworkServices();

    NetworkServices(const NetworkServices&) = delete;
    NetworkServices& operator=(const NetworkServices&) = delete;

    // When initialised: updates the modules and answers true; otherwise false.
    virtual bool update();
    // Creates the game's module manager with the configuration, registers and
    // initialises its modules; the other arguments are not used. Does nothing
    // when already initialised.
    virtual void initialize(u32, u32, bool, u32, online::ConfigurationType config, bool);
    // When initialised: terminates the modules and deletes the manager; the
    // holder is then back to not initialised, so a second call does nothing.
    virtual void terminate();
    virtual bool isUserSignedIn(u32, bool) { return true; }
    virtual bool isUserOnline(u32, bool) { return true; }
    virtual bool isFullyConnected() const { return true; }
    virtual void onTimeOutDetected() {}
    virtual bool isUserSignInProcessRunning() const { return false; }
    virtual bool getUserFromControllerIndex(u32, User*) { return false; }
    virtual bool compareUsers(const User*, const User*) { return false; }
    virtual void askForSignIn(u32, bool, bool) {}
    virtual void setPresenceInfo_GameType(GameType, u32) {}
    virtual void setPresenceInfo_GameMode(u32, u32) {}
    virtual void setPresenceInfo_State(u32, u32) {}
    virtual void setPresenceInfo_Custom(u32, u32, u32) {}

    bool isInitialized() const { return m_initialized; }
    online::OLS_ModuleManager_LKF* getModuleManager() const { return m_moduleManager; }

    static inline u32 m_waitingTimeBeforeConnection = 0;

private:
    online::OLS_ModuleManager_LKF* m_moduleManager = nullptr;
    bool m_initialized = false;
};
} // namespace ZOR
