// Reads arbitrary bytes as a cooked 3D mesh component: after a first byte
// that chooses, the instance's fields (even) or its template's (odd).
// Whatever is read completely writes, reads and writes again to the same
// bytes.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size == 0 || size > 1 << 16)
        return 0;
    if ((data[0] & 1) != 0)
    {
        Mesh3DComponent_Template componentTemplate;
        Fuzz::readCookedRoundTrip(data + 1, size - 1, componentTemplate);
    }
    else
    {
        Mesh3DComponent component;
        Fuzz::readCookedRoundTrip(data + 1, size - 1, component);
    }
    return 0;
}
