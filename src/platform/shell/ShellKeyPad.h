#pragma once

#include "core/types.h"
#include "platform/shell/ShellScript.h"

// The desktop keyboard's direction keys as a game controller of the
// platform's controller framework (platform/system/GameControllers.h): a
// d-pad whose four directions follow the held keys (the buttons, and the
// d-pad axes at -1, 0 or 1). The window's arrow keys and A/D, and the
// script's "key" commands, come here.
//
// It counts as connected only while the keyboard is the control in use, so
// that touch play (the HUD, the touch menus) is left alone: a direction key
// that goes down connects it, and the first touch that begins while no
// direction key is held disconnects it at the end of the next presented
// frame (by then the application has polled the keys' release: a
// disconnected controller is no longer polled, and what was last polled
// stays).
//
// While the text-entry check answers true (a text field's keyboard is
// open), keys that go down are left to the text entry; releases always
// count, so that no direction stays held. Main thread only.

namespace ZOR
{
namespace PlatformControllers
{
struct Controller;
}

namespace ShellKeyPad
{
// Whether keys are going to a text entry; null: never.
using TextEntryCheck = bool (*)();
void setTextEntryCheck(TextEntryCheck check);

// A direction key went down (pressed) or up. Two keys of one direction
// (the arrow and the letter) count apart: the direction is held while
// either is.
enum class Source : u8
{
    Arrow,
    Letter,
};
void key(ShellDirectionKey direction, bool pressed, Source source = Source::Arrow);
// Every held key is released (the window lost the focus).
void releaseAll();

// A touch began (the mouse or the script).
void touchBegan();
// The application presented a frame: a disconnection asked for by a touch
// happens now.
void framePresented();

bool isConnected();
bool isHeld(ShellDirectionKey direction);
// The controller the framework lists while connected.
const PlatformControllers::Controller& controller();

// Disconnects, forgets the held keys and the text-entry check.
void reset();
} // namespace ShellKeyPad
} // namespace ZOR
