#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The context icons (the on-screen hints of the available actions): start-up
// initialises the manager and each game update updates it. The icons come
// with the UI; the manager counts its updates.

namespace ZOR
{
class ContextIconsManager
{
public:
    ContextIconsManager() = default;

    void init() { m_initialized = true; }
    void update() { ++m_updateCount; }

    bool isInitialized() const { return m_initialized; }
    u32 getUpdateCount() const { return m_updateCount; }

    // The button-name text of a pad type and icon type; the empty text while
    // no configuration is loaded.
    String8 getIconStr(u32 padType, i32 iconType) const
    {
        (void)padType;
        (void)iconType;
        return String8();
    }

private:
    u32 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
