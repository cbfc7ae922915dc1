// Reads arbitrary bytes as the social page lookup's JSON answer. An id is
// answered only when it is one or more digits and nothing else.
#include "FuzzSupport.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    String8 id;
    const bool found =
        SystemAdapter_iOS::pageIdOfRecord(reinterpret_cast<const char*>(data), static_cast<u32>(size), id);
    check(found == !id.isEmpty());
    for (u32 i = 0; i < id.getLen(); ++i)
        check(id[i] >= '0' && id[i] <= '9');
    return 0;
}
