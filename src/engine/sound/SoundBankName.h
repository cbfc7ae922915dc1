#pragma once

#include "core/types.h"

// Bank names are handed to the audio adapter in 256-byte buffers. A path's
// full text may be longer (a cooked path keeps a directory of up to 255
// characters and a name of up to 64), so the text is taken whole first and
// refused when it does not fit.

namespace ZOR
{
class Path;

constexpr u32 SoundBankNameSize = 256;

// Writes the path's full text into out (SoundBankNameSize bytes). False,
// with out empty and a log line naming 'who', when the text has 256
// characters or more.
bool soundBankNameFromPath(const Path& path, char* out, const char* who);
} // namespace ZOR
