#pragma once

// The fuzz targets of the seed-corpus program, by name. Each fuzz_<name>.cpp
// is compiled for that program with its entry point renamed to
// zorFuzzEntry_<name>; the table that lists them is written by CMake into the
// build folder (fuzz/CMakeLists.txt).

#include <cstddef>
#include <cstdint>
#include <span>

namespace ZOR::Fuzz
{
struct CorpusTarget
{
    const char* name;
    int (*entry)(const std::uint8_t* data, std::size_t size);
};

// Every target of the program.
std::span<const CorpusTarget> corpusTargets();
} // namespace ZOR::Fuzz
