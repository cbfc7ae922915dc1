#include "host/HostKeyboard.h"

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "platform/shell/ShellWindow.h"

namespace ZOR
{
namespace
{
constexpr u32 KeyboardOpen = 0;

bool isContinuationByte(u8 c)
{
    return (c & 0xC0u) == 0x80u;
}

// Bytes of the UTF-8 character whose lead byte is c; 0 for a byte that
// cannot start one.
u32 characterLength(u8 c)
{
    if (c < 0x80u)
        return 1;
    if ((c & 0xE0u) == 0xC0u)
        return 2;
    if ((c & 0xF0u) == 0xE0u)
        return 3;
    if ((c & 0xF8u) == 0xF0u)
        return 4;
    return 0;
}

bool isLineSpace(u8 c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Appends the whole characters of 'typed' that the request allows, while
// the text stays within the maximum length.
void appendTyped(String8& text, const char* typed, i32 maxLength, bool multiLine)
{
    const u8* bytes = reinterpret_cast<const u8*>(typed);
    u32 i = 0;
    while (bytes[i] != 0)
    {
        const u32 length = characterLength(bytes[i]);
        u32 whole = length;
        for (u32 k = 1; k < length && whole == length; ++k)
            if (!isContinuationByte(bytes[i + k]))
                whole = 0;
        if (whole == 0)
        {
            // Not a character: the byte is dropped.
            ++i;
            continue;
        }
        const u8 first = bytes[i];
        const bool control = length == 1 && (first < 0x20u || first == 0x7Fu) && !isLineSpace(first);
        const bool allowed = !control && (multiLine || !isLineSpace(first));
        const bool fits = maxLength < 0 || text.getLen() + length <= static_cast<u32>(maxLength);
        if (allowed && fits)
            text += String8(typed + i, length);
        i += length;
    }
}

// The text without its last character.
void removeLastCharacter(String8& text)
{
    u32 length = text.getLen();
    if (length == 0)
        return;
    const u8* bytes = reinterpret_cast<const u8*>(text.cStr());
    --length;
    while (length > 0 && isContinuationByte(bytes[length]))
        --length;
    text.truncate(length);
}

void deliver(const ShellKeyInput& key, void*)
{
    if (InputAdapter* input = InputAdapter::getptr())
        HostKeyboard::feed(*input, key);
}
} // namespace

bool HostKeyboard::feed(InputAdapter& input, const ShellKeyInput& key)
{
    if (input.getVirtualKeyboardState() != KeyboardOpen)
        return false;
    const bool multiLine = input.getVirtualKeyboardMultiLine();
    switch (key.kind)
    {
    case ShellKeyInput::Kind::Escape:
        input.VKeyboardClose(true);
        return true;
    case ShellKeyInput::Kind::Enter:
        if (!(key.shift && multiLine))
        {
            input.VKeyboardClose(false);
            return true;
        }
        return feed(input, ShellKeyInput{ShellKeyInput::Kind::Text, false, "\n"});
    case ShellKeyInput::Kind::Backspace:
    case ShellKeyInput::Kind::Text:
        break;
    }
    String8 text = input.VKeyboardGetText();
    const u32 before = text.getLen();
    if (key.kind == ShellKeyInput::Kind::Backspace)
        removeLastCharacter(text);
    else if (key.text != nullptr)
        appendTyped(text, key.text, input.getVirtualKeyboardMaxLength(), multiLine);
    if (text.getLen() == before)
        return false;
    input.VKeyboardSetText(text);
    return true;
}

void HostKeyboard::install()
{
    ShellWindow::setKeyboardHandler(&deliver, nullptr);
}
} // namespace ZOR
