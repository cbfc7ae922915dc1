#include "platform/shell/ShellKeyPad.h"

#include "core/log/Log.h"
#include "platform/system/GameControllers.h"

namespace ZOR
{
namespace
{
constexpr u32 kDirections = 4;
constexpr u32 kSources = 2;

struct KeyPad
{
    PlatformControllers::Controller controller;
    // Held keys: bit (direction * kSources + source).
    u32 held = 0;
    bool disconnectPending = false;
    ShellKeyPad::TextEntryCheck textEntry = nullptr;

    KeyPad() { controller.vendorName = "Keyboard"; }
};

KeyPad& pad()
{
    static KeyPad state;
    return state;
}

u32 bit(ShellDirectionKey direction, ShellKeyPad::Source source)
{
    return 1u << (u32(direction) * kSources + u32(source));
}

bool heldDirection(const KeyPad& keys, ShellDirectionKey direction)
{
    return (keys.held & (bit(direction, ShellKeyPad::Source::Arrow) | bit(direction, ShellKeyPad::Source::Letter))) !=
           0;
}

// The d-pad as the held keys make it; opposite directions held together
// cancel on the axis.
void updateGamepad(KeyPad& keys)
{
    PlatformControllers::Gamepad& gamepad = keys.controller.gamepad;
    gamepad.dpadLeft = heldDirection(keys, ShellDirectionKey::Left);
    gamepad.dpadRight = heldDirection(keys, ShellDirectionKey::Right);
    gamepad.dpadUp = heldDirection(keys, ShellDirectionKey::Up);
    gamepad.dpadDown = heldDirection(keys, ShellDirectionKey::Down);
    gamepad.dpadX = (gamepad.dpadRight ? 1.0f : 0.0f) - (gamepad.dpadLeft ? 1.0f : 0.0f);
    gamepad.dpadY = (gamepad.dpadUp ? 1.0f : 0.0f) - (gamepad.dpadDown ? 1.0f : 0.0f);
}

void disconnect(KeyPad& keys)
{
    keys.disconnectPending = false;
    if (!ShellKeyPad::isConnected())
        return;
    ZOR_LOG_INFO("the keyboard is no longer the game controller");
    PlatformControllers::disconnect(&keys.controller);
}
} // namespace

void ShellKeyPad::setTextEntryCheck(TextEntryCheck check)
{
    pad().textEntry = check;
}

void ShellKeyPad::key(ShellDirectionKey direction, bool pressed, Source source)
{
    KeyPad& keys = pad();
    if (u32(direction) >= kDirections || u32(source) >= kSources)
        return;
    const u32 mask = bit(direction, source);
    if (!pressed)
    {
        keys.held &= ~mask;
        updateGamepad(keys);
        return;
    }
    if (keys.textEntry && keys.textEntry())
        return;
    keys.held |= mask;
    updateGamepad(keys);
    keys.disconnectPending = false;
    if (!isConnected())
    {
        ZOR_LOG_INFO("the keyboard is the game controller");
        PlatformControllers::connect(&keys.controller);
    }
}

void ShellKeyPad::releaseAll()
{
    KeyPad& keys = pad();
    keys.held = 0;
    updateGamepad(keys);
}

void ShellKeyPad::touchBegan()
{
    KeyPad& keys = pad();
    if (keys.held == 0 && isConnected())
        keys.disconnectPending = true;
}

void ShellKeyPad::framePresented()
{
    KeyPad& keys = pad();
    if (keys.disconnectPending)
        disconnect(keys);
}

bool ShellKeyPad::isConnected()
{
    const KeyPad& keys = pad();
    for (u32 i = 0; i < PlatformControllers::getControllerCount(); ++i)
    {
        if (PlatformControllers::getController(i) == &keys.controller)
            return true;
    }
    return false;
}

bool ShellKeyPad::isHeld(ShellDirectionKey direction)
{
    return heldDirection(pad(), direction);
}

const PlatformControllers::Controller& ShellKeyPad::controller()
{
    return pad().controller;
}

void ShellKeyPad::reset()
{
    KeyPad& keys = pad();
    disconnect(keys);
    keys.held = 0;
    updateGamepad(keys);
    keys.textEntry = nullptr;
    keys.controller.playerIndex = PlatformControllers::PlayerIndexUnset;
    keys.controller.pausedHandler = nullptr;
    keys.controller.pausedUser = nullptr;
}
} // namespace ZOR
