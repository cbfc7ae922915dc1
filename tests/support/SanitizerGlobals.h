#pragma once

#include <cstdint>

// What a sanitizer test program registers with AddressSanitizer as its globals.
//
// GCC's undefined-behaviour checks keep one small record per check (its source
// location and types) that only the sanitizer runtime reads, and GCC
// instruments those records as globals of the program as well: a test program
// of the game's libraries registers over half a million of them before main
// (each one a redzone to poison), and unregisters them at exit. That was about
// a third of the CPU a plain test case costs, and every case is a process.
//
// SanitizerGlobals.cpp, linked into every sanitizer test program, stands in
// front of the runtime's `__asan_register_globals` and
// `__asan_unregister_globals` and hands the runtime every run of the table that
// holds no such record. Every global of the project's code and of the tests
// keeps its redzones, and an overflow of one is reported as before.
namespace ZOR::Test
{
// One entry of a module's global table, as the compiler lays it out.
struct SanitizerGlobal
{
    uintptr_t beg;
    uintptr_t size;
    uintptr_t sizeWithRedzone;
    const char* name;
    const char* moduleName;
    uintptr_t hasDynamicInit;
    const void* location;
    uintptr_t odrIndicator;
};

using SanitizerRegisterGlobals = void (*)(SanitizerGlobal* globals, uintptr_t count);

// True for the compiler's own records of undefined-behaviour checks.
bool isCheckRecord(const SanitizerGlobal& global);

// Calls `runtime` once for each run of consecutive entries of the table that
// are not check records, in table order; returns how many entries it passed.
uintptr_t forEachProgramGlobalRun(SanitizerGlobal* globals, uintptr_t count, SanitizerRegisterGlobals runtime);
} // namespace ZOR::Test
