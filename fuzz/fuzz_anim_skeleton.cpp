// Reads arbitrary bytes as a 2D skeleton archive. A refused archive leaves an
// empty skeleton; an accepted one has one pose per bone, parents among its
// bones, every bone in its order once, polyline points on its bones; a pose
// and the polylines compute without leaving their arrays, and the skeleton
// writes and reads back to the same counts.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "core/file/Path.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimPolyline.h"
#include "engine/animation/AnimSkeleton.h"

#include <vector>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    AnimSkeleton skeleton;
    if (!Fuzz::readAnim(skeleton, data, size))
    {
        check(skeleton.getBoneCount() == 0 && skeleton.m_defaultPose.size() == 0 && skeleton.m_polylineBank == nullptr);
        return 0;
    }
    skeleton.postProcess(Path("fuzz.skl"), Platform(), true);
    const u32 boneCount = skeleton.getBoneCount();
    check(skeleton.m_defaultPose.size() == boneCount);
    check(skeleton.m_boneOrder.size() == boneCount);
    for (const AnimBone& bone : skeleton.m_bones)
        check(bone.m_parent == nullptr || skeleton.getParentIndex(bone) >= 0);
    std::vector<u8> seen(boneCount, 0);
    for (const AnimBone* bone : skeleton.m_boneOrder)
    {
        check(bone->m_index >= 0 && static_cast<u32>(bone->m_index) < boneCount && seen[bone->m_index] == 0);
        seen[bone->m_index] = 1;
    }
    const i32 root = skeleton.getRootIndex();
    check(boneCount == 0 ? root == -1 : root >= 0 && static_cast<u32>(root) < boneCount);

    std::vector<AnimBoneDyn> states(boneCount);
    skeleton.SetTPause(states.data(), boneCount);
    skeleton.ComputeBonesGlobalPos(states.data(), false);
    skeleton.ComputeBonesEnd(states.data(), boneCount, true, false);
    skeleton.ComputeBonesGlobalPos(states.data(), true);
    skeleton.ComputeBonesLocalPos(states.data());
    AnimGlobalData g;
    g.process();
    if (skeleton.m_polylineBank != nullptr)
    {
        for (AnimPolyline& polyline : skeleton.m_polylineBank->m_polylines)
        {
            for (const AnimPolylinePoint& point : polyline.m_points)
                check(boneCount == 0 ? point.m_bone == nullptr
                                     : AnimArchive::elementOf(skeleton.m_bones, point.m_bone) != nullptr);
            std::vector<Vec2d> points(polyline.getPointCount());
            if (boneCount != 0)
                polyline.ComputeGlobalPos(states.data(), points.data(), g);
            for (u32 i = 0; i < polyline.m_pointIndex.size(); ++i)
            {
                const i32 index = polyline.getPointIndex(StringID(static_cast<u32>(polyline.m_pointIndex.getKeyAt(i))));
                check(index == -1 || static_cast<u32>(index) < polyline.getPointCount());
            }
        }
        for (u32 i = 0; i < skeleton.m_polylineBank->m_polylineIndex.size(); ++i)
        {
            AnimPolyline* found = nullptr;
            const StringID id(static_cast<u32>(skeleton.m_polylineBank->m_polylineIndex.getKeyAt(i)));
            if (skeleton.getPolyline(id, found))
                check(found != nullptr);
        }
    }
    for (u32 i = 0; i < skeleton.m_boneNameIndex.size(); ++i)
    {
        const i32 index = skeleton.getBoneIndex(StringID(static_cast<u32>(skeleton.m_boneNameIndex.getKeyAt(i))));
        check(index == -1 || static_cast<u32>(index) < boneCount);
    }

    AnimSkeleton copy;
    check(Fuzz::rewriteAnim(skeleton, copy));
    check(copy.getBoneCount() == boneCount);
    check((copy.m_polylineBank == nullptr) == (skeleton.m_polylineBank == nullptr));
    return 0;
}
