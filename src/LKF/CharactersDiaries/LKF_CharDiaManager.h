#pragma once

#include "LKF/Components/LKF_HudScreenManager.h"

// The characters' diaries screen's manager: whether the screen is open,
// whether it may close now and how many of its pages are open.
// One instance, made by create (memory category 10) in s_instance; the
// game interface deletes it at shutdown. It listens to LKF_EventCharDiarOpen
// from init until it is destroyed.

namespace ZOR
{
class LKF_CharDiaManager : public LKF_HudScreenManager
{
public:
    static LKF_CharDiaManager* s_instance;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void create();

    LKF_CharDiaManager() = default;
    // Forgets s_instance when it is this manager.
    ~LKF_CharDiaManager() override;

    // Closed, no open page, listening.
    void init();
    // Finishes a closing.
    void Update(f32 dt);
    // Closed at once, no open page.
    void reset();
    // The screen's pages are gone.
    void onUnloadRessources() { m_openPageCount = 0; }
    // LKF_EventCharDiarOpen: open asks to open (when it may open in game);
    // closed asks to close (at once when asked, else when it may close).
    void onEvent(Event* event) override;

    // Pages of the diary screen open now (the game manager keeps whether
    // one was open when it pauses).
    u32 getOpenPageCount() const { return m_openPageCount; }
    void setOpenPageCount(u32 count) { m_openPageCount = count; }
    bool hasOpenPage() const { return m_openPageCount != 0; }
    bool mayClose() const { return m_mayClose; }
    void setMayClose(bool mayClose) { m_mayClose = mayClose; }

private:
    u32 m_openPageCount = 0;
    bool m_mayClose = true;
};
} // namespace ZOR
