#pragma once

#include "core/string/String8.h"
#include "engine/online/Module.h"

// The network module mirrors the device's network reachability as a module
// state; the login module, its child, stands for the platform's signed-in
// user.

namespace ZOR::online
{
class NetworkModule : public Module
{
public:
    explicit NetworkModule(Module* parent = nullptr) : Module(parent, Level_Full, false) {}

    // Connected at once when the device has a network connection.
    void init() override;
    // Follows the connection type: a lost network takes a Connected module
    // down, a returning one brings a Disconnected module up.
    void update() override;
};

class LoginModule : public Module
{
public:
    using Module::Module;

    virtual bool isFirstPartyServerOnline() { return true; }
    // The configured user name ("nimbrelName" option) when set, else the
    // platform's.
    virtual String8 getUserDebugName() const;
    virtual String8 getUserDebugNamePlatform() const { return String8(); }
};

class LoginModule_iOS : public LoginModule
{
public:
    explicit LoginModule_iOS(Module* network) : LoginModule(network, Level_Full, false) {}

    void updateConnecting() override { setState(State_Connected); }
};
} // namespace ZOR::online
