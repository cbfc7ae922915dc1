#include "core/error/Assert.h"

#include <cstdio>
#include <cstdlib>

#if defined(ZOR_ASSERTIONS) && ZOR_ASSERTIONS

namespace ZOR
{
void assertionFailed(const char* condition, const char* message, const char* file, int line)
{
    // stderr, unbuffered and without the log's locks: the program may be in
    // any state here.
    if (message != nullptr)
    {
        std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, message);
    }
    else
    {
        std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    }
    std::abort();
}
} // namespace ZOR

#endif
