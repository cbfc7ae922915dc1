// Reads arbitrary bytes as a cooked convertible branch template (its sprite
// patterns, sprite kinds and conversion settings). Whatever is read
// completely writes back and reads again to the same bytes; the template
// then loads (nothing of its resources can be had here) and dresses a
// straight branch, whose length the last four bytes give, which converts
// over a few updates while its cursor moves (any float, lookups included)
// without fault.
#include "FuzzCooked.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_ConvertibleBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 12)
        return 0;
    auto* tpl = new QD2_ConvertibleBranchComponent_Template();
    if (!Fuzz::readCooked(data, size, *tpl))
    {
        delete tpl;
        return 0;
    }
    QD2_ConvertibleBranchComponent_Template again;
    Fuzz::checkCookedRoundTripInto(*tpl, again);

    QD2_BezierTree_Template tree;
    tree.m_sampleCount = 4;
    tree.m_componentTemplates.push_back(tpl);
    tpl->onTemplateLoaded(false);
    f32 value = 5.0f;
    if (size >= 4)
        std::memcpy(&value, data + size - 4, 4);
    const f32 length = std::isfinite(value) && std::fabs(value) < 100.0f ? std::fabs(value) : 5.0f;

    QD2_BezierBranch branch;
    QD2_BezierNode start;
    start.m_tangent = Vec2d(length / 3.0f, 0.0f);
    QD2_BezierNode end = start;
    end.m_pos = Vec3d(length, 0.0f, 0.0f);
    branch.getNodes().push_back(start);
    branch.getNodes().push_back(end);
    branch.setTemplate(&tree);
    branch.setTransform(Transform3d::Identity());
    if (!branch.onLoaded())
        return 0;
    branch.onResourceReady();
    QD2_ConvertibleBranchComponent* convertible = branch.getComponent<QD2_ConvertibleBranchComponent>();
    Fuzz::check(convertible != nullptr);
    EventConvertRoot convert;
    branch.onEvent(&convert);
    for (f32 cursor : {value, 0.5f, 0.0f, 1.0f})
    {
        branch.setLengthCursor(cursor);
        branch.update(0.5f);
        convertible->uvToDist(cursor);
        convertible->distToUV(cursor);
    }
    branch.onDestroy();
    return 0;
}
