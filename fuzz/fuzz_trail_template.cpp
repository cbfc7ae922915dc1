// Reads arbitrary bytes as a cooked trail template. Whatever is read
// completely is written back and read again to the same fields, and a trail
// on that template takes points, updates, fades and bounds without fault.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/display/Primitives/Trail.h"
#include "engine/display/Primitives/Trail_Template.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
bool sameBits(f32 a, f32 b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    Trail_Template tpl;
    if (!Fuzz::readCooked(data, size, tpl))
        return 0;
    Trail_Template again;
    Fuzz::rereadCooked(tpl, again);
    check(again.getNbFrames() == tpl.getNbFrames());
    check(again.getGradientLength() == tpl.getGradientLength());
    check(sameBits(again.getSplineStep(), tpl.getSplineStep()));
    check(sameBits(again.getMinDistance(), tpl.getMinDistance()));
    check(again.getUnusedId() == tpl.getUnusedId());

    // Rings up to a few thousand points are driven; larger counts only cost
    // memory.
    if (tpl.getNbFrames() > 4096)
        return 0;
    Trail trail;
    trail.setTemplate(&tpl);
    trail.setAging((size & 1) != 0);
    if (!trail.initData())
        return 0;
    // The input's bytes as a path of positions.
    for (size_t i = 0; i + 8 <= size && i < 512; i += 8)
    {
        f32 x;
        f32 y;
        std::memcpy(&x, data + i, 4);
        std::memcpy(&y, data + i + 4, 4);
        trail.addPoint(Vec3d(x, y, 0.0f), x);
        trail.update();
        check(trail.getCount() <= tpl.getNbFrames());
    }
    AABB box;
    trail.updateAABB(box);
    trail.startFade();
    (void)trail.fade(0.5f);
    return 0;
}
