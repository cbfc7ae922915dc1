#pragma once

#include "engine/AdaptersInterfaces/InputAdapter.h"

// Input adapter of the iOS build: the touch screen as the first controller
// (one player for the input manager), and the game controllers of the
// platform's controller framework, followed through a proxy that keeps for up
// to four of them a polled snapshot of buttons and axes in the engine's pad
// layout. The pad queries answer from those snapshots. A connection or
// disconnection is announced with the game's pad-activation event (through
// the hook the game installs) and, on connection, EventControllerPlugin with
// the controller's vendor name ("Unknown" when it has none).

namespace ZOR
{
class GameControllerProxy;

class InputAdapter_iOS : public InputAdapter
{
public:
    explicit InputAdapter_iOS(bool systemMessagesEnabled = true);
    // Stops observing the controller notifications, then the base's work.
    ~InputAdapter_iOS() override;

    bool isGamePadConnected() override { return m_gamePadConnected; }
    // The first min(count, 6) axes of the pad's slot; count zeros for a slot
    // without a record.
    void getGamePadPos(u32 environment, u32 pad, float* out, u32 count) const override;
    // The first min(count, 32) statuses of the pad's slot (the rest of out is
    // left as it was); count zeros for a slot without a record.
    void getGamePadButtons(u32 environment, u32 pad, PressStatus* out, u32 count) const override;
    // The base's initialize, then the touch-screen controller, then the game
    // controllers' configuration.
    void initialize() override;
    // Creates the touch-screen device, registers its controller (index 0 for
    // the first) and initialises the device with that index. Done once.
    void initTouchScreenController() override;
    // The base's opening, then the keyboard text starts as the request's
    // initial text.
    void VKeyboardOpen(const VKeyboardOpenParams& params) override;

    // Stores the flag; with an event manager, announces it.
    void setGamePadConnected(bool connected, const char* name);
    // Polls the pad slots while a game pad is connected; called by the system
    // adapter every frame.
    void updateAllInputState();
    void configureGameControllers();
    void configureConnectedGameControllers();
    void releaseProxy();

    GameControllerProxy& getProxy() { return *m_proxy; }

private:
    bool m_gamePadConnected = false;
    GameControllerProxy* m_proxy = nullptr;
};
} // namespace ZOR
