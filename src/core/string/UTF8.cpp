#include "core/string/UTF8.h"

namespace ZOR
{
namespace
{
// Bjoern Hoehrmann's UTF-8 automaton. The first 256 entries map each byte to
// its class; the following 108 entries give, for a state (a multiple of 12)
// plus a class, the next state.
// clang-format off
const u8 utf8d[256 + 108] = {
    // 00..7F
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,
    // 80..BF continuation bytes
    1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1, 9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,
    7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7, 7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,
    // C0..DF two-byte leads (C0, C1 overlong)
    8,8,2,2,2,2,2,2,2,2,2,2,2,2,2,2, 2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,
    // E0..EF three-byte leads, F0..FF four-byte leads and invalid bytes
    10,3,3,3,3,3,3,3,3,3,3,3,3,4,3,3, 11,6,6,6,5,8,8,8,8,8,8,8,8,8,8,8,

    // transitions
     0,12,24,36,60,96,84,12,12,12,48,72, 12,12,12,12,12,12,12,12,12,12,12,12,
    12, 0,12,12,12,12,12, 0,12, 0,12,12, 12,24,12,12,12,12,12,24,12,24,12,12,
    12,12,12,12,12,12,12,24,12,12,12,12, 12,24,12,12,12,12,12,12,12,24,12,12,
    12,12,12,12,12,12,12,36,12,36,12,12, 12,36,12,12,12,12,12,36,12,36,12,12,
    12,36,12,12,12,12,12,12,12,12,12,12,
};
// clang-format on
} // namespace

u32 utf8Decode(u32& state, u32& codePoint, char byte)
{
    const u32 value = static_cast<u8>(byte);
    const u32 type = utf8d[value];
    codePoint = (state != Utf8Accept) ? (codePoint << 6) | (value & 0x3Fu) : (0xFFu >> type) & value;
    state = utf8d[256 + state + type];
    return state;
}

u32 utf8CharacterBytes(const char* text, u32 length)
{
    if (length == 0)
        return 0;
    u32 state = Utf8Accept;
    u32 codePoint = 0;
    for (u32 i = 0; i < length; ++i)
    {
        utf8Decode(state, codePoint, text[i]);
        if (state == Utf8Accept)
            return i + 1;
        if (state == Utf8Reject)
            break;
    }
    return 1;
}

u32 utf8CharacterCount(const char* text, u32 length)
{
    u32 count = 0;
    for (u32 at = 0; at < length; ++count)
        at += utf8CharacterBytes(text + at, length - at);
    return count;
}

u32 utf8CutLength(const char* text, u32 length, u32 maxCharacters)
{
    u32 at = 0;
    for (u32 count = 0; count < maxCharacters && at < length; ++count)
        at += utf8CharacterBytes(text + at, length - at);
    return at;
}
} // namespace ZOR
