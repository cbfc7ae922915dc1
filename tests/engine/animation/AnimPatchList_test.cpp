#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimPatchList.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimSkeletonResource.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/AnimTrackResource.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 BoneCount = 4;

// Finds templates by template id; counts its calls.
struct TestLookup : AnimTemplateLookup
{
    std::map<u32, const AnimTemplate*> templates;
    const GFX_MATERIAL* material = nullptr;
    mutable u32 calls = 0;

    bool findTemplate(const SubAnimSet&, const TemplateRef& ref, const AnimTemplate*& outTemplate,
                      const GFX_MATERIAL*& outMaterial) const override
    {
        ++calls;
        const auto it = templates.find(ref.m_templateId.getId());
        if (it == templates.end())
            return false;
        outTemplate = it->second;
        outMaterial = material;
        return material != nullptr;
    }
};

// A skeleton of bones b0..b3 and a bank whose templates put point i on a
// template bone matched to main bone i. Template "pair" holds a 2-point
// patch (points 0, 1) and a 4-point patch; template "singles" a 1-point
// patch per point. The frame's bones have no length, so each point takes
// its bone's depth.
struct Character
{
    AnimSkeletonResource skeletonResource{Path("anim/patch.skl")};
    SubAnimSet set;
    AnimInfo info;
    AnimPatchBank bank;
    GFXMaterialSerializable material;
    TestLookup lookup;
    AnimTrackBML bml;
    AnimPatches patches;

    Character()
    {
        AnimSkeleton* s = new (MemoryId::mId_Animation) AnimSkeleton();
        s->m_bones.resize(BoneCount);
        s->m_defaultPose.resize(BoneCount);
        for (u32 i = 0; i < BoneCount; ++i)
        {
            s->m_bones[i].m_name = boneName(i);
            s->m_boneNameIndex.set(boneName(i).getId(), static_cast<i32>(i));
        }
        skeletonResource.setSkeleton(s);
        set.m_localPackage.m_skeletonResource = ResourceID(&skeletonResource);
        info.m_subAnimSet = &set;

        addTemplate("pair", {{0, 1}, {0, 1, 2, 3}});
        addTemplate("singles", {{0}, {1}, {2}, {3}});
        lookup.material = &material;
        patches.templateLookup = &lookup;
        bml.m_templates.push_back(TemplateRef{StringID("bank"), StringID("pair")});
        bml.m_templates.push_back(TemplateRef{StringID("bank"), StringID("singles")});

        AnimFrameData& frame = info.getWorkingFrame();
        frame.m_bones.resize(BoneCount);
        for (AnimBoneDyn& b : frame.m_bones)
            b.m_length = 0.0f;
        setInfos({{}});
    }

    static StringID boneName(u32 i)
    {
        static const char* names[BoneCount] = {"b0", "b1", "b2", "b3"};
        return StringID(names[i]);
    }

    void addTemplate(const char* name, std::initializer_list<std::initializer_list<u32>> patchPoints)
    {
        AnimTemplate* t = new AnimTemplate();
        t->m_bones.resize(BoneCount);
        t->m_points.resize(BoneCount);
        for (u32 i = 0; i < BoneCount; ++i)
        {
            t->m_bones[i].m_name = boneName(i);
            t->m_bones[i].m_mainSkeletonIndex = static_cast<i32>(i);
            t->m_points[i].m_index = i;
            t->m_points[i].m_local.m_bone = &t->m_bones[i];
        }
        t->m_patches.resize(patchPoints.size());
        u32 p = 0;
        for (const auto& points : patchPoints)
        {
            AnimPatch& patch = t->m_patches[p++];
            patch.m_bank = &bank;
            patch.m_templateIndex = bank.m_templates.size();
            for (u32 index : points)
                patch.m_points[patch.m_pointCount++] = &t->m_points[index];
        }
        t->m_bonesResolved = true;
        bank.m_templates.push_back(t);
        lookup.templates[StringID(name).getId()] = t;
    }

    // One AnimBMLInfo per computeTab, all on bml.
    void setInfos(std::initializer_list<std::vector<u8>> tabs)
    {
        AnimFrameData& frame = info.getWorkingFrame();
        frame.m_bmlInfos.clear();
        for (const std::vector<u8>& tab : tabs)
        {
            AnimBMLInfo* entry = frame.m_bmlInfos.emplace_back();
            entry->m_bml = &bml;
            for (u8 b : tab)
                entry->m_computeTab.push_back(b);
        }
    }

    void setDepths(std::initializer_list<f32> depths)
    {
        u32 i = 0;
        for (f32 z : depths)
            info.getWorkingFrame().m_bones[i++].m_zLayer = z;
    }

    const AnimTemplate& pair() const { return *bank.m_templates[0]; }
    const AnimTemplate& singles() const { return *bank.m_templates[1]; }

    std::vector<f32> depths() const
    {
        std::vector<f32> out;
        for (const AnimPatchZTexture& e : patches.patches)
            out.push_back(e.z);
        return out;
    }
};

// Counts the allocations made through the engine's hooks while installed.
struct AllocationCount
{
    static inline u64 s_count = 0;
    AllocationCount()
    {
        s_count = 0;
        Memory::m_mallocCategoryFunction = [](u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
        { return ++s_count, Memory::defaultMallocCategory(size, category); };
        Memory::m_mallocFunction = [](u64 size) { return ++s_count, Memory::defaultMalloc(size); };
        Memory::m_reallocFunction = [](void* block, u64 size)
        { return ++s_count, Memory::defaultRealloc(block, size); };
    }
    ~AllocationCount()
    {
        Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
        Memory::m_mallocFunction = &Memory::defaultMalloc;
        Memory::m_reallocFunction = &Memory::defaultRealloc;
    }
};
} // namespace

TEST(AnimPatches, RebuildsOnlyWhenTheInputsChange)
{
    Character c;
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 1u);
    ASSERT_EQ(c.patches.patches.size(), 6u) << "2 patches of pair, 4 of singles";
    for (const AnimPatchZTexture& e : c.patches.patches)
        EXPECT_EQ(e.material, &c.material);
    const u32 lookups = c.lookup.calls;

    // Same list again (a copy with equal bytes counts as the same).
    c.setInfos({{}});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 1u);
    EXPECT_EQ(c.patches.patches.size(), 6u);
    EXPECT_EQ(c.lookup.calls - lookups, 2u) << "only the bone-driven placement looks templates up";

    c.patches.dirty = true;
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 2u) << "dirty forces a rebuild";
    EXPECT_FALSE(c.patches.dirty);

    c.set.m_appliedBankChanges.push_back(3);
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 3u) << "a bank change was applied";
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 3u);
    c.set.m_appliedBankChanges[0] = 4;
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 4u) << "another bank change";

    c.setInfos({{1, 0}});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 5u) << "the computeTab changed";
    EXPECT_EQ(c.patches.patches.size(), 2u);
    c.setInfos({{1, 0}, {}});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.rebuildCount, 6u) << "one more played animation";
    EXPECT_EQ(c.patches.patches.size(), 8u);

    AnimPatches::BMLInfoList none;
    EXPECT_TRUE(c.patches.setPatchs(none, &c.set));
    EXPECT_TRUE(c.patches.patches.empty());
    EXPECT_TRUE(c.patches.lastInfos.empty());
    EXPECT_FALSE(c.patches.setPatchs(none, &c.set));
}

TEST(AnimPatches, ComputeTabSelectsTemplates)
{
    struct Case
    {
        std::vector<u8> tab;
        u32 pairPatches;
        u32 singlePatches;
    };
    const Case cases[] = {
        {{}, 2, 4},     // empty: every template
        {{0, 1}, 0, 4}, //
        {{1, 0}, 2, 0}, //
        {{0, 0}, 0, 0}, //
        {{1}, 2, 0},    // a short table leaves the rest undrawn
    };
    for (const Case& k : cases)
    {
        Character c;
        c.setInfos({k.tab});
        c.patches.processPatchs(c.info, true);
        u32 pair = 0, singles = 0;
        for (const AnimPatchZTexture& e : c.patches.patches)
            (e.patch->m_templateIndex == 0 ? pair : singles)++;
        EXPECT_EQ(pair, k.pairPatches) << "table size " << k.tab.size();
        EXPECT_EQ(singles, k.singlePatches) << "table size " << k.tab.size();
    }
}

TEST(AnimPatches, UnresolvedTemplatesAndMaterialsAreLeftOut)
{
    Character c;
    c.bml.m_templates.push_back(TemplateRef{StringID("bank"), StringID("missing")});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.patches.size(), 6u);

    Character noMaterial;
    noMaterial.lookup.material = nullptr;
    noMaterial.patches.processPatchs(noMaterial.info, true);
    EXPECT_TRUE(noMaterial.patches.patches.empty());

    Character noLookup;
    noLookup.patches.templateLookup = nullptr;
    noLookup.patches.processPatchs(noLookup.info, true);
    EXPECT_TRUE(noLookup.patches.patches.empty());
}

TEST(AnimPatches, DepthIsTheSumOfThePointDepthsDoubledForTwoPoints)
{
    Character c;
    c.setInfos({{1, 0}});
    c.setDepths({1.0f, 2.0f, 5.0f, 7.0f});
    c.patches.processPatchs(c.info, true);
    ASSERT_EQ(c.patches.patches.size(), 2u);
    EXPECT_EQ(c.patches.patches[0].z, 6.0f) << "2-point patch: (1 + 2) * 2";
    EXPECT_EQ(c.patches.patches[0].patch->m_pointCount, 2u);
    EXPECT_EQ(c.patches.patches[1].z, 15.0f);

    c.setDepths({1.0f, 1.0f, 1.0f, 1.0f});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.depths(), (std::vector<f32>{4.0f, 4.0f}));
    EXPECT_EQ(c.patches.rebuildCount, 1u) << "only the depths are recomputed";

    // A 4-point patch in front of the 2-point one swaps places.
    c.setDepths({5.0f, 5.0f, -6.0f, -6.0f});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.depths(), (std::vector<f32>{-2.0f, 20.0f}));
    EXPECT_EQ(c.patches.patches[0].patch->m_pointCount, 4u);
}

TEST(AnimPatches, SortsBackToFrontAndCountsBackPatches)
{
    Character c;
    c.setInfos({{0, 1}});
    c.setDepths({-2.0f, 3.0f, -1.0f, 0.5f});
    c.info.m_splitIndex = 7;
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.depths(), (std::vector<f32>{-2.0f, -1.0f, 0.5f, 3.0f}));
    EXPECT_EQ(c.info.m_splitIndex, 2);
    EXPECT_EQ(c.patches.patches[1].patch, &c.singles().m_patches[2]);

    c.setDepths({1.0f, 3.0f, 2.0f, 0.0f});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.depths(), (std::vector<f32>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(c.info.m_splitIndex, 0) << "depth 0 is not behind";

    c.info.m_splitIndex = -1;
    c.setDepths({-2.0f, 3.0f, -1.0f, 0.5f});
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.info.m_splitIndex, -1);

    // Without bones nothing is placed: the count is reset, depths are kept.
    c.info.m_splitIndex = 5;
    c.info.getWorkingFrame().m_bones.clear();
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.info.m_splitIndex, 0);
    EXPECT_EQ(c.depths(), (std::vector<f32>{-2.0f, -1.0f, 0.5f, 3.0f}));
}

TEST(AnimPatches, ZSortOrdersByDepth)
{
    const AnimPatchZTexture back{nullptr, nullptr, -1.0f};
    const AnimPatchZTexture front{nullptr, nullptr, 2.0f};
    EXPECT_EQ(zsort(back, front), -1);
    EXPECT_EQ(zsort(front, back), 1);
    EXPECT_EQ(zsort(front, front), 0);
}

TEST(AnimTrackBML, SetComputeTabMarksTemplatesOnEnabledBones)
{
    Character c;
    // "pair" and "singles" both carry every bone; drop bones b0..b2 from
    // "singles" so that only b3 selects it.
    AnimTemplate& singles = *c.bank.m_templates[1];
    for (u32 i = 0; i < 3; ++i)
        singles.m_bones[i].m_name = StringID("elsewhere");

    vector<u8, MemoryId::mId_Animation> mask;
    vector<u8, MemoryId::mId_Animation> tab;
    tab.push_back(9);
    c.bml.setComputeTab(c.set, c.lookup, mask, tab);
    ASSERT_EQ(tab.size(), 1u) << "an empty mask leaves the table";

    mask.resize(BoneCount);
    mask[1] = 1;
    c.bml.setComputeTab(c.set, c.lookup, mask, tab);
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab[0], 1);
    EXPECT_EQ(tab[1], 0);

    mask[1] = 0;
    mask[3] = 1;
    c.bml.m_templates.push_back(TemplateRef{StringID("bank"), StringID("missing")});
    c.bml.setComputeTab(c.set, c.lookup, mask, tab);
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_EQ(tab[0], 1);
    EXPECT_EQ(tab[1], 1);
    EXPECT_EQ(tab[2], 0) << "a template not found";
}

// A frame entry with a bone mask draws only the templates that carry one
// of the mask's bones; without a mask every template is drawn.
TEST(AnimInfo, BoneMaskSelectsTheFrameTemplates)
{
    Character c;
    AnimTemplate& singles = *c.bank.m_templates[1];
    for (u32 i = 0; i < 3; ++i)
        singles.m_bones[i].m_name = StringID("elsewhere");

    AnimTrackResource trackResource{Path("anim/masked.anm")};
    AnimTrack* track = new (MemoryId::mId_Animation) AnimTrack();
    for (u32 i = 0; i < BoneCount; ++i)
        track->m_bonesLists.emplace_back();
    *track->m_templateKeys.emplace_back() = c.bml;
    trackResource.setTrack(track);
    c.set.addSubAnimByPath(Path("anim/masked.anm"), StringID("masked"), -1, -1);
    const i32 index = static_cast<i32>(c.set.getSubAnimCount()) - 1;
    c.set.getSubAnimAt(index)->getTemplate()->m_trackResource = ResourceID(&trackResource);

    AnimInfo::FrameInfoList infos;
    AnimFrameInfo* entry = infos.emplace_back();
    entry->m_subAnimIndex = index;
    c.info.m_frameInfos = &infos;
    c.info.m_templateLookup = &c.lookup;

    struct Case
    {
        std::vector<u8> mask;
        std::vector<u8> tab;
        u32 patchCount;
    };
    const Case cases[] = {
        {{}, {}, 6},
        {{0, 1, 0, 0}, {1, 0}, 2},
        {{0, 0, 0, 1}, {1, 1}, 6},
    };
    for (const Case& k : cases)
    {
        entry->m_computeTab.clear();
        for (u8 b : k.mask)
            entry->m_computeTab.push_back(b);
        c.info.updateCurFrameData();
        const AnimFrameData& frame = c.info.getWorkingFrame();
        ASSERT_EQ(frame.m_bmlInfos.size(), 1u);
        ASSERT_NE(frame.m_bmlInfos[0].m_bml, nullptr);
        const vector<u8, MemoryId::mId_Animation>& tab = frame.m_bmlInfos[0].m_computeTab;
        EXPECT_EQ(std::vector<u8>(tab.begin(), tab.end()), k.tab) << k.mask.size();
        c.patches.setPatchs(frame.m_bmlInfos, &c.set);
        EXPECT_EQ(c.patches.patches.size(), k.patchCount) << k.mask.size();
    }
    c.info.m_frameInfos = nullptr;
}

TEST(AnimPatches, UnchangedFramesAllocateNothing)
{
    Character c;
    c.setDepths({-2.0f, 3.0f, -1.0f, 0.5f});
    c.patches.processPatchs(c.info, true);
    u64 allocations = 0;
    {
        AllocationCount count;
        for (int i = 0; i < 4; ++i)
        {
            c.setDepths({static_cast<f32>(i), -1.0f, 2.0f, -static_cast<f32>(i)});
            c.patches.processPatchs(c.info, true);
        }
        allocations = AllocationCount::s_count;
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(c.patches.rebuildCount, 1u);
}

// With alternating frame buffers the working buffer is the one the pose
// update writes; without useWorking the current one is read.
TEST(AnimPatches, UseWorkingSelectsTheBufferThePoseUpdateWrites)
{
    Character c;
    c.setInfos({{}}); // on buffer 0
    c.info.m_doubleBuffered = true;
    c.info.m_current = 1; // buffer 0 is now the working one
    c.info.getCurrentFrame().m_bmlInfos.clear();
    c.patches.processPatchs(c.info, false);
    EXPECT_TRUE(c.patches.patches.empty()) << "the current buffer shows nothing";
    c.patches.processPatchs(c.info, true);
    EXPECT_EQ(c.patches.patches.size(), 6u) << "both templates of the working buffer";
}
