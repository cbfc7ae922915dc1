#pragma once

#include "engine/AdaptersInterfaces/InputAdapter.h"

// Input adapter of the iOS build: the touch screen as a controller with one
// pad, and the state of an external game controller. A Linux host has no
// game controller; the host may report one as connected to exercise the
// paths that test for it.

namespace ZOR
{
class InputAdapter_iOS : public InputAdapter
{
public:
    explicit InputAdapter_iOS(bool systemMessagesEnabled = true);
    ~InputAdapter_iOS() override;

    bool isGamePadConnected() override { return m_gamePadConnected; }
    void getGamePadPos(u32 pad, u32 stick, float* out, u32 count) const override;
    void getGamePadButtons(u32 pad, u32 part, PressStatus* out, u32 count) const override;
    // The base's initialize, then the touch-screen controller, then the game
    // controllers' configuration.
    void initialize() override;
    // Creates the touch-screen device, registers its controller (one pad)
    // and initialises the device with the controller's index. Done once.
    void initTouchScreenController() override;

    // A game controller was connected (with its name, "Unknown" when none)
    // or disconnected. The game hears of it through the controller event
    // once the engine's events exist.
    void setGamePadConnected(bool connected, const char* name);
    // Polls the game controllers; called by the system adapter every frame.
    void updateAllInputState();

    const String8& getGamePadName() const { return m_gamePadName; }
    u64 getInputStateUpdateCount() const { return m_inputStateUpdates; }

private:
    bool m_gamePadConnected = false;
    String8 m_gamePadName;
    u64 m_inputStateUpdates = 0;
};
} // namespace ZOR
