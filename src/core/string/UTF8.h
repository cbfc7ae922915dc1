#pragma once

#include "core/types.h"

// Byte-at-a-time UTF-8 decoding for text layout: a table-driven automaton
// whose states are multiples of 12. Feed the bytes of a sequence one by one
// until the state returns to Utf8Accept (codePoint then holds a complete code
// point) or becomes Utf8Reject (the sequence is invalid: overlong forms,
// surrogates, values above U+10FFFF, stray continuation bytes, bytes C0, C1
// and F5-FF). Start every sequence from state Utf8Accept.

namespace ZOR
{
constexpr u32 Utf8Accept = 0;
constexpr u32 Utf8Reject = 12;

// One decoding step; returns the new state (also stored in state).
u32 utf8Decode(u32& state, u32& codePoint, char byte);

// Byte length of the character starting at text[0], within the length bytes
// available: a whole valid sequence, or 1 for a byte that starts none (a stray
// continuation byte, an invalid or cut-off sequence), so every byte belongs to
// exactly one character. 0 when length is 0.
u32 utf8CharacterBytes(const char* text, u32 length);

// Number of characters in the length bytes of text, as utf8CharacterBytes
// splits them.
u32 utf8CharacterCount(const char* text, u32 length);

// Byte length of the longest start of text holding at most maxCharacters
// characters: a cut there never splits a character.
u32 utf8CutLength(const char* text, u32 length, u32 maxCharacters);
} // namespace ZOR
