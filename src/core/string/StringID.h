#pragma once

#include "core/types.h"

#include <iosfwd>

// StringID: the 32-bit id of a name. Cooked data stores only ids, so the hash
// is a fixed external format: the 1996 lookup2 hash of Bob Jenkins over the
// text, with the letters a-z folded to upper case (ids ignore case) and every
// byte taken as a signed character.

namespace ZOR
{
class ArchiveMemory;
class String8;

namespace StringIDDetail
{
__extension__ typedef unsigned __int128 Word96; // holds the last 12 bytes of a text

// Four and eight bytes as little-endian words (single loads on common targets).
constexpr u32 loadWord(const char* p)
{
    return static_cast<u32>(static_cast<u8>(p[0])) | (static_cast<u32>(static_cast<u8>(p[1])) << 8) |
           (static_cast<u32>(static_cast<u8>(p[2])) << 16) | (static_cast<u32>(static_cast<u8>(p[3])) << 24);
}
constexpr u64 loadPair(const char* p)
{
    return static_cast<u64>(loadWord(p)) | (static_cast<u64>(loadWord(p + 4)) << 32);
}

// The contribution of a four-byte group: every byte folded (a-z to A-Z) and
// sign-extended, byte i shifted left by 8 x i. Done on the whole word: the
// lower-case bytes are found by adding to the 7-bit parts (no carry crosses a
// byte), and the sign extension of a byte with its top bit set subtracts
// 1 << (8 x i + 8), which falls outside the word for byte 3.
constexpr u32 foldedWord(u32 w)
{
    const u32 low7 = w & 0x7F7F7F7Fu;
    // Top bit set where the byte is >= 0x61, but not where it is >= 0x7B.
    const u32 lowerCase = ((low7 + 0x1F1F1F1Fu) ^ (low7 + 0x05050505u)) & ~w & 0x80808080u;
    w -= lowerCase >> 2; // - 0x20 in each lower-case byte
    return w - ((w & 0x00808080u) << 1);
}

// The same for bytes below 0x80 only (nothing to sign-extend), eight at once.
constexpr u64 foldedAscii(u64 w)
{
    const u64 lowerCase = ((w + 0x1F1F1F1F1F1F1F1Full) ^ (w + 0x0505050505050505ull)) & 0x8080808080808080ull;
    return w - (lowerCase >> 2);
}

// Adds a group of 12 bytes (two words in ab, the third in cw) to a, b and c;
// the third word is shifted left by cShift.
constexpr void addGroup(u32& a, u32& b, u32& c, u64 ab, u32 cw, unsigned cShift)
{
    if (((ab | cw) & 0x8080808080808080ull) == 0)
    {
        const u64 folded = foldedAscii(ab);
        a += static_cast<u32>(folded);
        b += static_cast<u32>(folded >> 32);
        c += static_cast<u32>(foldedAscii(cw)) << cShift;
    }
    else
    {
        a += foldedWord(static_cast<u32>(ab));
        b += foldedWord(static_cast<u32>(ab >> 32));
        c += foldedWord(cw) << cShift;
    }
}

// clang-format off
constexpr void mix(u32& a, u32& b, u32& c)
{
    a -= b; a -= c; a ^= (c >> 13);
    b -= c; b -= a; b ^= (a << 8);
    c -= a; c -= b; c ^= (b >> 13);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 16);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 3);
    b -= c; b -= a; b ^= (a << 10);
    c -= a; c -= b; c ^= (b >> 15);
}
// clang-format on

// Called with every text hashed at run time when set (never by the engine
// itself: a benchmark counts with it that no per-frame path hashes a name).
using HashObserver = void (*)(const char* text, unsigned length);
extern HashObserver g_hashObserver;
} // namespace StringIDDetail

// The name hash of length bytes of text. Usable at compile time, so ids of
// names known in advance are compiled in as constants. Reads no byte outside
// the text.
template <unsigned Variant>
constexpr u32 StrToCRC_Template(const char* text, unsigned length)
{
    static_assert(Variant == 1u, "only the engine's name hash exists");
    using namespace StringIDDetail;
    if (!__builtin_is_constant_evaluated() && g_hashObserver != nullptr)
        g_hashObserver(text, length);
    u32 a = 0x9E3779B9u;
    u32 b = 0x9E3779B9u;
    u32 c = 0;
    const char* p = text;
    unsigned left = length;
    while (left >= 12)
    {
        addGroup(a, b, c, loadPair(p), loadWord(p + 8), 0);
        mix(a, b, c);
        p += 12;
        left -= 12;
    }
    // Tail of 0 to 11 bytes, zero-padded (a zero byte adds nothing): bytes
    // 0-7 to a and b, 8-10 to c above its low byte, which holds the length.
    u64 tailAB = 0;
    u32 tailC = 0;
    if (length >= 12)
    {
        // Without a branch per tail length: the last 12 bytes of the text,
        // shifted down so that only the tail remains.
        const char* last = text + length - 12;
        const Word96 tail = (static_cast<Word96>(loadPair(last)) | (static_cast<Word96>(loadWord(last + 8)) << 64)) >>
                            ((12 - left) * 8);
        tailAB = static_cast<u64>(tail);
        tailC = static_cast<u32>(tail >> 64);
    }
    else if (left >= 8) // overlapping loads inside the text
    {
        tailAB = loadPair(p);
        tailC = static_cast<u32>(static_cast<u64>(loadWord(p + left - 4)) >> ((12 - left) * 8));
    }
    else if (left >= 4)
    {
        tailAB = loadWord(p) | ((static_cast<u64>(loadWord(p + left - 4)) >> ((8 - left) * 8)) << 32);
    }
    else if (left > 0) // the first, middle and last byte (some may coincide)
    {
        tailAB = static_cast<u64>(static_cast<u8>(p[0])) |
                 (static_cast<u64>(static_cast<u8>(p[left / 2])) << (left / 2 * 8)) |
                 (static_cast<u64>(static_cast<u8>(p[left - 1])) << ((left - 1) * 8));
    }
    c += length;
    addGroup(a, b, c, tailAB, tailC, 8);
    mix(a, b, c);
    return c;
}

class StringID
{
public:
    static constexpr u32 InvalidId = 0xFFFFFFFFu;
    static const StringID Invalid;

    constexpr StringID() = default;
    explicit constexpr StringID(u32 id) : m_id(id) {}
    StringID(const char* text);
    StringID(const String8& text);
    StringID(const std::string& text);

    // The hash of a C string (a null pointer hashes zero bytes).
    static constexpr u32 StrToCRC(const char* text)
    {
        unsigned length = 0;
        if (text)
            while (text[length])
                ++length;
        return StrToCRC_Template<1u>(text, length);
    }
    static constexpr u32 StrToCRC(const char* text, unsigned length) { return StrToCRC_Template<1u>(text, length); }

    constexpr u32 getId() const { return m_id; }
    constexpr void setId(u32 id) { m_id = id; }
    constexpr bool isValid() const { return m_id != InvalidId; }
    constexpr void invalidate() { m_id = InvalidId; }

    // Ids keep no text.
    const char* getDebugString() const { return ""; }

    // Archive form: the id as u32, big-endian.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

    constexpr bool operator==(const StringID& other) const { return m_id == other.m_id; }
    constexpr bool operator!=(const StringID& other) const { return m_id != other.m_id; }
    constexpr bool operator<(const StringID& other) const { return m_id < other.m_id; }

private:
    u32 m_id = InvalidId;
};
} // namespace ZOR
