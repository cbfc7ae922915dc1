#pragma once

// Shared set-up of the fuzz targets. Most fuzz inputs are damaged, and every
// rejected input logs an error line: writing those lines would make each run
// many times slower, so a target calls Fuzz::quietLog() first in
// LLVMFuzzerTestOneInput and the lines are dropped for the whole program.

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace ZOR::Fuzz
{
inline void dropLogLine(LogLevel, const char*, void*) {}

// A broken invariant stops the run where libFuzzer reports it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Two writes of one object: the same bytes.
inline void checkSameBytes(const ArchiveMemory& first, const ArchiveMemory& second)
{
    check(first.getLength() == second.getLength());
    check(std::memcmp(first.getData(), second.getData(), static_cast<size_t>(first.getLength())) == 0);
}

// Installs the silent log sink once; later calls cost one test.
inline void quietLog()
{
    static const bool installed = (Log::setSink(&dropLogLine, nullptr), true);
    (void)installed;
}
} // namespace ZOR::Fuzz
