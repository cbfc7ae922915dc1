#pragma once

#include "core/types.h"
#include "engine/events/IEventListener.h"

// What the managers of the in-game overlay screens (encyclopaedia, diaries,
// clues) share: whether the screen is open or still closing, when it may
// open, the HUD setting copied from the game's configuration, and the
// registration with the event manager for the one event class that opens
// and closes the screen.

namespace ZOR
{
class LKF_HudScreenManager : public IEventListener
{
public:
    LKF_HudScreenManager() = default;
    // Stops listening.
    ~LKF_HudScreenManager() override;
    LKF_HudScreenManager(const LKF_HudScreenManager&) = delete;
    LKF_HudScreenManager& operator=(const LKF_HudScreenManager&) = delete;

    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    // An animated closing lasts until the next update.
    bool isClosing() const { return m_closing; }
    bool isClosingFinished() const { return !m_closing; }
    bool canBeOpenInGame() const { return m_canBeOpenInGame && !m_open; }
    void setCanBeOpenInGame(bool can) { m_canBeOpenInGame = can; }
    bool canBeOpenInPause() const { return m_canBeOpenInPause; }
    void setCanBeOpenInPause(bool can) { m_canBeOpenInPause = can; }
    f32 getHudIconSetting() const { return m_hudIconSetting; }

protected:
    // Closed, the HUD setting taken from the game's configuration, and
    // listening to the event class (once).
    void start(u32 eventClassId);
    // Opens when it may open in game (or when forced); false otherwise.
    bool open(bool force);
    // Closes; animated, the closing finishes at the next update.
    void close(bool animated);
    // The frame: a closing finishes.
    void updateClosing() { m_closing = false; }

private:
    void stopListening();

    u32 m_listenedClassId = 0;
    bool m_listening = false;
    bool m_open = false;
    bool m_closing = false;
    bool m_canBeOpenInGame = false;
    bool m_canBeOpenInPause = false;
    f32 m_hudIconSetting = 0.0f;
};
} // namespace ZOR
