// Reads arbitrary bytes as a cooked trajectory. Whatever is read completely is
// written back and read again to the same bytes, and every kind of value
// (valid or not) is evaluated at times and keys taken from the input without
// fault.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/animation/Trajectory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    Trajectory_Template tpl;
    if (!Fuzz::readCookedRoundTrip(data, size, tpl))
        return 0;

    for (i32 type = -1; type <= TrajectoryData_Count; ++type)
    {
        const TrajectoryDataType kind = static_cast<TrajectoryDataType>(type);
        for (size_t i = 0; i + 4 <= size && i < 256; i += 4)
        {
            f32 t;
            std::memcpy(&t, data + i, 4);
            Vec3d out(0.0f, 0.0f, 0.0f);
            const bool evaluated = tpl.computeDataAtTime(kind, nullptr, t, out);
            check(!evaluated || Trajectory_Template::typeIsValid(kind));
            u32 key;
            std::memcpy(&key, data + i, 4);
            (void)tpl.getDataAt(kind, nullptr, key % 16);
        }
    }
    return 0;
}
