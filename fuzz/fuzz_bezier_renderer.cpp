// Reads arbitrary bytes as a cooked bezier curve renderer template. Whatever
// is read completely is written back and read again to the same bytes, and a
// renderer on that template draws curves made from the input's bytes (any
// float, lengths and distances included) without fault.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/math/Transform3d.h"
#include "core/string/String8.h"
#include "gameplay/Tools/BezierCurveRenderer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
f32 floatAt(const uint8_t* data, size_t size, size_t offset)
{
    f32 value = 0.0f;
    if (offset + 4 <= size)
        std::memcpy(&value, data + offset, 4);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    BezierCurveRenderer_Template tpl;
    if (!Fuzz::readCookedRoundTrip(data, size, tpl))
        return 0;

    BezierCurveRenderer renderer;
    renderer.onLoaded(tpl);
    // Up to eight edges whose control points are the input's bytes, sampled
    // as the owners sample them; then the whole curve and a part of it.
    BezierCurve4<Vec3d> curve;
    size_t offset = 0;
    for (u32 e = 0; e < 8 && offset + 24 <= size; ++e, offset += 24)
    {
        BezierEdge4<Vec3d> edge;
        edge.m_p0 = Vec3d(floatAt(data, size, offset), floatAt(data, size, offset + 4), 0.0f);
        edge.m_p1 = Vec3d(floatAt(data, size, offset + 8), floatAt(data, size, offset + 12), 0.0f);
        edge.m_p2 = Vec3d(floatAt(data, size, offset + 16), floatAt(data, size, offset + 20), 0.0f);
        edge.m_p3 = Vec3d(floatAt(data, size, offset + 24), floatAt(data, size, offset + 28), 0.0f);
        curve.m_edges.push_back(edge);
    }
    curve.buildEdges(8);
    Transform3d transform;
    transform.setIdentity();
    transform.m_pos = Vec3d(floatAt(data, size, 4), floatAt(data, size, 8), 0.0f);
    renderer.prepareDraw();
    renderer.addCurve(curve, &transform, (size & 1) != 0, 0.0f, 0.0f, 1.0f);
    renderer.addCurve(curve, nullptr, floatAt(data, size, 12), floatAt(data, size, 16), Vec2d(0.0f, 0.0f),
                      Vec2d(1.0f, 1.0f), false, &BezierCurveRenderer::getDefaultScale);
    // Every patch lies between two consecutive points of a curve.
    check(renderer.getPatches().getPatchCount() <= 2 * (2 * curve.getNumEdges() + 3));
    for (u32 i = 0; i < renderer.getPatches().getPatchCount(); ++i)
        check(renderer.getPatches().getSegmentCounts()[i] != 0);
    return 0;
}
