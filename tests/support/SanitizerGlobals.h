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

using SanitizerCheckRecord = void (*)(const SanitizerGlobal& record);

// Calls `runtime` once for each run of consecutive entries of the table that
// are not check records, in table order, and `record` (when given) for each
// check record; returns how many entries it passed to `runtime`.
uintptr_t forEachProgramGlobalRun(SanitizerGlobal* globals, uintptr_t count, SanitizerRegisterGlobals runtime,
                                  SanitizerCheckRecord record = nullptr);

// What the leak checker scans.
//
// At exit the leak checker scans every writable segment of every module for
// pointers to live heap blocks. In a test program most of that data is the
// check records above and the global tables that list them (67 of the 68 MB
// of a program that links the game). Neither ever holds a heap pointer, yet their
// scan was about a tenth of what starting and ending a test process costs.
//
// The registration hook notes where the records and tables lie, table by
// table. At exit, just before the check, the program's module list
// (`dl_iterate_phdr`, which the checker walks) starts showing the program's
// writable segments with the long runs of them cut out. Everything else is
// scanned as before. Leaving a range out can only make the checker report
// more, never hide a leak, and these ranges hold no pointer to the heap.

// A range of addresses [beg, end).
struct AddressRange
{
    uintptr_t beg;
    uintptr_t end;
};

// Sorts the ranges by start and joins those that overlap or touch; returns how
// many are left at the front of the array.
uintptr_t sortAndJoinRanges(AddressRange* ranges, uintptr_t count);

using ScannedPart = void (*)(AddressRange part, void* context);

// Calls `part` for each part of `segment` outside every range of `skips`
// (sorted and joined) at least `minimumSkip` bytes long, in address order;
// shorter ranges stay in the scan rather than cut the segment into more parts.
// Returns the number of parts.
uintptr_t forEachScannedPart(AddressRange segment, const AddressRange* skips, uintptr_t count, uintptr_t minimumSkip,
                             ScannedPart part, void* context);
} // namespace ZOR::Test
