#pragma once

#include "core/types.h"

// The input manager: turns the input adapter's devices into players' actions.
// It holds its initialised state and answers device validity from the input
// adapter's controllers; action maps come with the input subsystem.

namespace ZOR
{
class ZInputManager
{
public:
    ZInputManager() = default;
    virtual ~ZInputManager() = default;

    ZInputManager(const ZInputManager&) = delete;
    ZInputManager& operator=(const ZInputManager&) = delete;

    virtual void init();
    virtual void update();
    // Whether the player's input device is connected and usable: true when the
    // input adapter has a controller for that player.
    virtual bool isDeviceValid(u32 player) const;

    bool isInitialized() const { return m_initialized; }
    u64 getUpdateCount() const { return m_updateCount; }

private:
    bool m_initialized = false;
    u64 m_updateCount = 0;
};
} // namespace ZOR
