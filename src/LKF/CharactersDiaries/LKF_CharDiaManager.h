#pragma once

// The characters' diaries screen's manager.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown.

#include "core/types.h"

namespace ZOR
{
class LKF_CharDiaManager
{
public:
    static LKF_CharDiaManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_CharDiaManager() = default;
    // Forgets s_instance when it is this manager.
    virtual ~LKF_CharDiaManager();
    LKF_CharDiaManager(const LKF_CharDiaManager&) = delete;
    LKF_CharDiaManager& operator=(const LKF_CharDiaManager&) = delete;

    // Pages of the diary screen open now (the game manager keeps whether
    // one was open when it pauses).
    u32 getOpenPageCount() const { return m_openPageCount; }
    void setOpenPageCount(u32 count) { m_openPageCount = count; }
    bool hasOpenPage() const { return m_openPageCount != 0; }
    // The screen is open; it may be closed now; it may open during play.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    bool mayClose() const { return m_mayClose; }
    void setMayClose(bool mayClose) { m_mayClose = mayClose; }
    bool canBeOpenInGame() const { return m_canBeOpenInGame; }
    void setCanBeOpenInGame(bool can) { m_canBeOpenInGame = can; }

private:
    u32 m_openPageCount = 0;
    bool m_open = false;
    bool m_mayClose = true;
    bool m_canBeOpenInGame = false;
};
} // namespace ZOR
