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
} // namespace ZOR
