// Reads arbitrary bytes as a cooked bezier branch (nodes with their tweens,
// nested sub-branches, per-branch component data, the tween start flag).
// Whatever is read completely writes back and reads again to the same bytes;
// the branch then loads on a bare tree template and runs a few updates and
// queries (any float, distances and cursors included) without fault. The
// per-branch component data is read through the game's branch component
// factory.
#include "FuzzCooked.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/string/String8.h"
#include "engine/singleton/Singletons.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    static const bool installed = []
    {
        String8::createThreadsData();
        auto* game = new LKF_GameInterface();
        game->initFactories();
        Singletons::m_this->m_gameInterface = game;
        return true;
    }();
    (void)installed;
    QD2_BezierBranch branch;
    if (!Fuzz::readCooked(data, size, branch))
        return 0;
    QD2_BezierBranch again;
    Fuzz::checkCookedRoundTripInto(branch, again);

    QD2_BezierTree_Template tree;
    tree.m_sampleCount = 4;
    branch.setTemplate(&tree);
    branch.setTransform(Transform3d::Identity());
    branch.onLoaded();
    f32 cursor = 0.5f;
    if (size >= 4)
        std::memcpy(&cursor, data + size - 4, 4);
    for (f32 value : {cursor, 0.0f, 1.0f})
    {
        branch.setLengthCursor(value);
        branch.update(1.0f / 60.0f);
        Vec3d pos;
        Vec2d dir;
        branch.getPosDirExtruded(value, 1.0f, pos, dir);
        u32 edge = 0;
        u32 sample = 0;
        branch.getPosExtrapolated(edge, sample, value);
        branch.getScale(value);
        branch.getAABB();
        branch.getInitialAABB();
        branch.resetDirtyFlags();
    }
    return 0;
}
