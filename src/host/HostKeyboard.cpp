#include "host/HostKeyboard.h"

#include "core/string/String8.h"
#include "core/string/UTF8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "platform/shell/ShellKeyPad.h"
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

bool isLineSpace(u8 c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Appends the whole characters of 'typed' that the request allows, while
// the text stays within the maximum length, counted in characters as the
// input adapter cuts it. Bytes of an invalid sequence (overlong forms,
// surrogates, stray continuation bytes...) are dropped.
void appendTyped(String8& text, const char* typed, i32 maxLength, bool multiLine)
{
    u32 characters = utf8CharacterCount(text.cStr(), text.getLen());
    u32 state = Utf8Accept;
    u32 codePoint = 0;
    u32 start = 0;
    for (u32 i = 0; typed[i] != 0; ++i)
    {
        if (utf8Decode(state, codePoint, typed[i]) == Utf8Reject)
        {
            // The sequence's lead byte is dropped; decoding starts again
            // after it.
            state = Utf8Accept;
            i = start;
            start = i + 1;
            continue;
        }
        if (state != Utf8Accept)
            continue;
        const u32 length = i + 1 - start;
        const bool control = codePoint < 0x20u || codePoint == 0x7Fu;
        const bool lineSpace = codePoint < 0x80u && isLineSpace(u8(codePoint));
        const bool allowed = (!control || lineSpace) && (multiLine || !lineSpace);
        const bool fits = maxLength < 0 || characters < static_cast<u32>(maxLength);
        if (allowed && fits)
        {
            text += String8(typed + start, length);
            ++characters;
        }
        start = i + 1;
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

bool textEntryOpen()
{
    const InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && HostKeyboard::isOpen(*input);
}
} // namespace

bool HostKeyboard::isOpen(const InputAdapter& input)
{
    return input.getVirtualKeyboardState() == KeyboardOpen;
}

bool HostKeyboard::feed(InputAdapter& input, const ShellKeyInput& key)
{
    if (!isOpen(input))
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
    ShellKeyPad::setTextEntryCheck(&textEntryOpen);
}
} // namespace ZOR
