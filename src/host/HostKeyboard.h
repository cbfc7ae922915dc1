#pragma once

// The desktop keyboard as the engine's virtual keyboard: while a keyboard
// request is open (a text field was validated), typed text is appended to
// the keyboard's text, Backspace takes back the last character, Enter ends
// the entry with the text accepted and Escape ends it cancelled, through the
// same calls a platform keyboard makes (VKeyboardSetText, VKeyboardClose).
// The request's rules hold as the text is typed: nothing past its maximum
// length (counted in bytes, as the adapter cuts the text, and never ending
// inside a character), and spaces, tabs and line breaks only where the
// request allows them. Shift+Enter types a line break into such a request
// instead of ending it. While a keyboard request is open, the direction keys
// that walk the player (the keyboard's game controller, ShellKeyPad.h) are
// left to it: keys go to the text field only.

namespace ZOR
{
class InputAdapter;
struct ShellKeyInput;

namespace HostKeyboard
{
// Applies one key to the keyboard of 'input'. Keys while no keyboard is
// open are ignored; true when the key changed the text or ended the entry.
bool feed(InputAdapter& input, const ShellKeyInput& key);

// Whether a keyboard request of 'input' is open.
bool isOpen(const InputAdapter& input);

// Sends the desktop window's keys to the engine's input adapter, and tells
// the keyboard's game controller when a text field takes the keys.
void install();
} // namespace HostKeyboard
} // namespace ZOR
