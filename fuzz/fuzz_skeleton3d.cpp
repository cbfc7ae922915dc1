// Reads arbitrary bytes as a 3D skeleton archive. A rejected archive leaves
// an empty skeleton; an accepted one has parents in range without loops,
// computes its global bind pose, and written back reads again to the same
// bytes.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "engine/animation3D/Skeleton3D.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 22))
        return 0;
    Skeleton3D skeleton;
    if (!skeleton.readFromBytes(data, static_cast<u32>(size)))
    {
        check(skeleton.getBoneCount() == 0 && skeleton.getPlineCount() == 0 && skeleton.getBlock() == nullptr);
        return 0;
    }
    check(skeleton.hasValidHierarchy());
    check(skeleton.getMaxBones() >= static_cast<i32>(skeleton.getBoneCount()));
    Skeleton3D::MatrixList global;
    check(skeleton.ComputeGlobal(global));
    check(global.size() == skeleton.getBoneCount());

    Fuzz::checkBytesRoundTrip(skeleton);
    return 0;
}
