#pragma once

// Assertions of the engine's own invariants: what the code itself guarantees
// and then relies on (a pool index it handed out, a table installed at
// start-up, a template of the class its component was built for). A broken one
// is a fault of this program, never of its data: outside data is checked and
// refused with a clear error and a log line, and never reaches an assertion.
//
// ZOR_ASSERT(condition) and ZOR_ASSERT_MSG(condition, message) stop the program
// at the fault, naming the file, the line and the condition, in the builds
// that look for faults (the sanitizer, thread-sanitizer, fuzzing and debug
// builds, which define ZOR_ASSERTIONS=1). The release build compiles them out:
// the condition is not evaluated, so it must have no effect of its own.

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS

namespace ZOR
{
// Writes the report to stderr and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);
} // namespace ZOR

#define ZOR_ASSERT(condition)                                                                                          \
    ((condition) ? static_cast<void>(0) : ::ZOR::assertionFailed(#condition, nullptr, __FILE__, __LINE__))
#define ZOR_ASSERT_MSG(condition, message)                                                                             \
    ((condition) ? static_cast<void>(0) : ::ZOR::assertionFailed(#condition, (message), __FILE__, __LINE__))

#else

#define ZOR_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#define ZOR_ASSERT_MSG(condition, message) static_cast<void>(sizeof(!(condition)))

#endif
