#pragma once

#include "core/types.h"

// Savegame adapter: the platform's storage of saves. This form has the
// start-up and per-frame entries and the state the system messages read
// (busy and asynchronous error values); no operation is ever started yet,
// so it is never busy.

namespace ZOR
{
class Adapter_Savegame
{
public:
    Adapter_Savegame() = default;
    virtual ~Adapter_Savegame() = default;

    Adapter_Savegame(const Adapter_Savegame&) = delete;
    Adapter_Savegame& operator=(const Adapter_Savegame&) = delete;

    virtual void init() {}
    virtual void update() {}
    virtual void preLoad(u32 player, u32 slot, bool flag)
    {
        (void)player;
        (void)slot;
        (void)flag;
    }
    // 0 when the enumeration started.
    virtual u32 startSavegameEnumerationUpdateOnEveryDevice(u32 player)
    {
        (void)player;
        return 0;
    }
    virtual bool IsSaveProcessEnable() const { return true; }
    virtual void cancelAllOperations() {}
    virtual bool canUseSaveSystem() const { return m_initialized && m_busy == 0; }

    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }
    u32 getBusy() const { return m_busy; }
    u32 getAsyncError() const { return m_asyncError; }

protected:
    bool m_initialized = false;
    u32 m_busy = 0;
    u32 m_asyncError = 0;
};
} // namespace ZOR
