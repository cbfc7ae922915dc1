// Reads arbitrary bytes as a patch bank archive. A refused archive leaves no
// template; an accepted one has one pose per bone, points numbered by their
// position on bones of their template, patches of at most four points of the
// template they name and of this bank; the points place without leaving
// their arrays, and the bank writes and reads back to the same counts.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "core/file/Path.h"
#include "core/system/Platform.h"
#include "engine/animation/AnimArchive.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimSkeleton.h"

#include <vector>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    AnimPatchBank bank;
    if (!Fuzz::readAnim(bank, data, size))
    {
        check(bank.m_templates.empty() && bank.m_linker == nullptr);
        return 0;
    }
    check(bank.m_linker == nullptr);
    bank.postProcess(Path("fuzz.pbk"), Platform(), true);
    for (u32 i = 0; i < bank.m_templateIndexByName.size(); ++i)
    {
        const StringID id(static_cast<u32>(bank.m_templateIndexByName.getKeyAt(i)));
        if (AnimTemplate* t = bank.getTemplate(id))
            check(bank.m_templates.find(t) != vector<AnimTemplate*, MemoryId::mId_Animation>::InvalidIndex);
    }
    // A main skeleton of one bone that every template bone maps to.
    AnimSkeleton main;
    for (AnimTemplate* t : bank.m_templates)
    {
        check(t->m_bonePoses.size() == t->m_bones.size());
        for (const AnimBone& bone : t->m_bones)
            for (const AnimPatchPoint* point : bone.m_patchPoints)
                check(point == nullptr || AnimArchive::elementOf(t->m_points, point) != nullptr);
        for (u32 i = 0; i < t->m_points.size(); ++i)
        {
            check(t->m_points[i].m_index == i);
            check(AnimArchive::elementOf(t->m_bones, t->m_points[i].m_local.m_bone) != nullptr);
        }
        for (const AnimPatch& patch : t->m_patches)
        {
            check(patch.m_bank == &bank && patch.m_pointCount <= AnimPatch::MaxPoints);
            check(patch.m_templateIndex < bank.m_templates.size());
            for (u32 k = 0; k < patch.m_pointCount; ++k)
                check(AnimArchive::elementOf(bank.m_templates[patch.m_templateIndex]->m_points, patch.m_points[k]) !=
                      nullptr);
        }
        t->ComputeBoneInMainSkeleton(main);
        check(t->m_bonesResolved == t->m_bones.empty());
        for (AnimBone& bone : t->m_bones)
            bone.m_mainSkeletonIndex = 0;
        AnimBoneDyn bones[1];
        std::vector<AnimPatchPointDyn> out(t->getPointCount());
        AnimGlobalData g;
        g.m_yAxis = Vec2d(0.0f, 2.0f);
        g.process();
        check(t->ComputePatchPointGlobalPos(bones, 1, out.data(), g));
        check(t->ComputePatchPointGlobalPosRatio(bones, 1, out.data(), g));
    }

    AnimPatchBank copy;
    check(Fuzz::rewriteAnim(bank, copy));
    check(copy.m_templates.size() == bank.m_templates.size());
    return 0;
}
