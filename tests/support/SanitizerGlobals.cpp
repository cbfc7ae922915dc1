#include "SanitizerGlobals.h"

#include <dlfcn.h>

// Compiled without sanitizers: it runs inside the runtime's registration, from
// every module's constructors, and reads the tables the runtime does.
namespace ZOR::Test
{
bool isCheckRecord(const SanitizerGlobal& global)
{
    // Compared a character at a time, stopping at the first difference: the
    // table has hundreds of thousands of entries, and a library call per name
    // (through the runtime's own interceptor) cost a tenth of a test's start.
    static constexpr char prefix[] = "*.Lubsan_";
    const char* name = global.name;
    if (name == nullptr)
        return false;
    for (const char* expected = prefix; *expected != '\0'; ++expected, ++name)
        if (*name != *expected)
            return false;
    return true;
}

uintptr_t forEachProgramGlobalRun(SanitizerGlobal* globals, uintptr_t count, SanitizerRegisterGlobals runtime)
{
    uintptr_t passed = 0;
    uintptr_t start = 0;
    for (uintptr_t i = 0; i <= count; ++i)
    {
        if (i < count && !isCheckRecord(globals[i]))
            continue;
        if (i > start)
        {
            runtime(globals + start, i - start);
            passed += i - start;
        }
        start = i + 1;
    }
    return passed;
}

namespace
{
SanitizerRegisterGlobals runtimeEntry(const char* name)
{
    return reinterpret_cast<SanitizerRegisterGlobals>(dlsym(RTLD_NEXT, name));
}
} // namespace
} // namespace ZOR::Test

extern "C" void __asan_register_globals(ZOR::Test::SanitizerGlobal* globals, uintptr_t count)
{
    static const auto runtime = ZOR::Test::runtimeEntry("__asan_register_globals");
    ZOR::Test::forEachProgramGlobalRun(globals, count, runtime);
}

extern "C" void __asan_unregister_globals(ZOR::Test::SanitizerGlobal* globals, uintptr_t count)
{
    static const auto runtime = ZOR::Test::runtimeEntry("__asan_unregister_globals");
    ZOR::Test::forEachProgramGlobalRun(globals, count, runtime);
}
