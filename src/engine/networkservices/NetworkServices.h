#pragma once

#include "core/types.h"

// The network services holder: owns the online module manager, initialised at
// start-up, updated every frame and terminated at shutdown. It keeps its
// initialised state and the configuration it was given; the module manager
// comes with the online modules.

namespace ZOR
{
namespace online
{
// The configuration the online modules run with (start-up passes 0).
enum ConfigurationType : u32
{
    ConfigurationType_Default = 0,
};
} // namespace online

class NetworkServices
{
public:
    NetworkServices() = default;
    virtual ~NetworkServices() = default;

    NetworkServices(const NetworkServices&) = delete;
    NetworkServices& operator=(const NetworkServices&) = delete;

    // Sets the configuration type and initialised; the other arguments are
    // not used.
    virtual void initialize(u32, u32, bool, u32, online::ConfigurationType config, bool);
    // When initialised: one update, true; otherwise false.
    virtual bool update();
    // When initialised: shuts the modules down; afterwards nothing is updated
    // or terminated again.
    virtual void terminate();

    virtual bool isUserSignedIn(u32, bool) { return true; }
    virtual bool isUserOnline(u32, bool) { return true; }
    virtual bool isFullyConnected() const { return true; }
    virtual bool isUserSignInProcessRunning() const { return false; }

    bool isInitialized() const { return m_initialized; }
    online::ConfigurationType getConfigurationType() const { return m_configurationType; }
    u64 getUpdateCount() const { return m_updateCount; }
    u32 getTerminateCount() const { return m_terminateCount; }

    static inline u32 m_waitingTimeBeforeConnection = 0;

private:
    online::ConfigurationType m_configurationType = online::ConfigurationType_Default;
    u64 m_updateCount = 0;
    u32 m_terminateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
