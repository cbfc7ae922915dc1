#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The game's own modules over the online server's modules: a small front
// that starts one kind of request at a time on the module it was given.

namespace ZOR::online
{
class Module;

class LKF_Module
{
public:
    // The request kinds the game's modules start.
    enum RequestType : u32
    {
        RequestType_RequestFriends = 24,
        RequestType_SendInvitation = 25,
    };

    explicit LKF_Module(Module* module) : module(module) {}
    virtual ~LKF_Module() = default;

    LKF_Module(const LKF_Module&) = delete;
    LKF_Module& operator=(const LKF_Module&) = delete;

    virtual void init() = 0;
    virtual void startRequest(RequestType type) = 0;
    virtual bool isReadyForTesting() { return true; }

    bool isBusy() const { return busy; }
    Module* getModule() const { return module; }

protected:
    // A request is running.
    bool busy = false;
    Module* module;
    // Requests waiting their turn (nothing queues them yet).
    vector<RequestType> requests;
};
} // namespace ZOR::online
