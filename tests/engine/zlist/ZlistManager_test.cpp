// Per-view z-lists: where each kind of addition lands, the view-mask filters,
// the 2D buckets, the depth-and-address ordering (NaN depths included), the
// node life cycle across frames, and that a warmed-up frame allocates nothing.

#include "../../support/AllocationCounter.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/RenderParam.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 NaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 Inf = std::numeric_limits<f32>::infinity();

class TestPrimitive final : public GFXPrimitive
{
public:
    TestPrimitive() = default;
    TestPrimitive(u32 passFlags, GFXPrimitiveParam::MaskUsage usage = GFXPrimitiveParam::MaskUsage_None,
                  u32 viewMask = GFXPrimitiveParam::DefaultViewMask)
    {
        setPassFilterFlag(passFlags);
        getCommonParam().m_maskUsage = usage;
        getCommonParam().m_viewMask = viewMask;
    }
    void directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) override {}
};

// A post effect as the lists see it: its first 32-bit word is its view mask.
std::vector<const GFXPrimitive*> elements(const GFX_Zlist<GFXPrimitive>& list)
{
    std::vector<const GFXPrimitive*> out;
    for (const ZList_Node<GFXPrimitive>& node : list)
        out.push_back(node.m_element);
    return out;
}

class ZlistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->setZListViewID(m_manager.getUnusedZListView());
    }
    void TearDown() override { View::deleteAll(); }

    ZListViewNode& node() { return *m_manager.getNode(*m_view); }

    GFX_ZlistManager m_manager;
    View* m_view = nullptr;
    ObjectRef m_owner;
};

TEST(ZList2DBucket, DepthIsClampedBeforeConversion)
{
    const struct
    {
        f32 depth;
        u32 bucket;
    } cases[] = {
        {-3.5f, 0},  {-0.0f, 0},  {0.0f, 0},   {0.99f, 0},    {1.0f, 1},  {7.99f, 7},  {30.999f, 30},
        {31.0f, 31}, {31.9f, 31}, {40.0f, 31}, {1000.0f, 31}, {3e9f, 31}, {1e30f, 31}, {Inf, 31},
        {-3e9f, 0},  {-1e30f, 0}, {-Inf, 0},   {NaN, 0},      {-NaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GFX_ZlistManager::get2DBucket(c.depth), c.bucket) << c.depth;
}

TEST_F(ZlistTest, TwoDBucketsKeepInsertionOrderAndStoreDepthZero)
{
    TestPrimitive a(0x20), b(0x1), c(0x4), d(0x20);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &c, 5.5f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &a, 5.0f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &b, 5.9f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &d, NaN, m_owner);

    const GFX_Zlist<GFXPrimitive>& bucket5 = node().m_2DLists[5];
    EXPECT_EQ(elements(bucket5), (std::vector<const GFXPrimitive*>{&c, &a, &b}));
    for (const ZList_Node<GFXPrimitive>& entry : bucket5)
        EXPECT_EQ(entry.m_depth, 0.0f);
    EXPECT_EQ(bucket5.getPassFlags(), 0x25u);
    EXPECT_EQ(elements(node().m_2DLists[0]), (std::vector<const GFXPrimitive*>{&d}));
    EXPECT_TRUE(node().m_mainList.empty());
}

TEST_F(ZlistTest, MainAdditionsAreRoutedByMaskUsageAndPassFlags)
{
    using U = GFXPrimitiveParam;
    const struct
    {
        U::MaskUsage usage;
        u32 flags;
        bool inMask;
        bool inMain;
    } cases[] = {
        {U::MaskUsage_MaskOnly, 0x53F, true, false},    {U::MaskUsage_MaskAndScene, 0x53F, true, true},
        {U::MaskUsage_MaskAndScene, 0x20, true, false}, {U::MaskUsage_MaskAndScene, 0x1, true, true},
        {U::MaskUsage_None, 0x800, true, false},        {U::MaskUsage_None, 0x804, true, true},
        {U::MaskUsage_None, 0x53F, false, true},        {U::MaskUsage_None, 0x20, false, true},
    };
    for (const auto& c : cases)
    {
        TestPrimitive prim(c.flags, c.usage);
        m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &prim, 2.5f, m_owner);
        SCOPED_TRACE(testing::Message() << "usage " << c.usage << " flags 0x" << std::hex << c.flags);
        ASSERT_EQ(node().m_maskList.getCount(), c.inMask ? 1u : 0u);
        ASSERT_EQ(node().m_mainList.getCount(), c.inMain ? 1u : 0u);
        if (c.inMask)
        {
            EXPECT_EQ(node().m_maskList[0].m_element, &prim);
            EXPECT_EQ(node().m_maskList[0].m_depth, 2.5f);
            EXPECT_EQ(node().m_maskList.getPassFlags(), c.flags);
        }
        if (c.inMain)
        {
            EXPECT_EQ(node().m_mainList[0].m_element, &prim);
            EXPECT_EQ(node().m_mainList.getPassFlags(), c.flags);
        }
        m_manager.reset(m_view->getZListViewID());
        m_view->setZListViewID(m_manager.getUnusedZListView());
    }
}

TEST_F(ZlistTest, EachTypeFillsItsListAndOnlyPrimitiveListsGatherPassFlags)
{
    TestPrimitive p3D(0x10), pShot(0x40);
    AFXPostProcess effect;
    GFX_RenderParam param;
    m_manager.AddPrimitiveInZList<GFX_ZLIST_3D>(*m_view, &p3D, 4.0f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_SCREENSHOT>(*m_view, &pShot, 6.0f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(*m_view, &effect, 1.0f, m_owner);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(*m_view, &param, 3.0f, m_owner);

    ASSERT_EQ(node().m_3DList.getCount(), 1u);
    EXPECT_EQ(node().m_3DList[0].m_depth, 4.0f);
    EXPECT_EQ(node().m_3DList.getPassFlags(), 0x10u);
    ASSERT_EQ(node().m_screenshotList.getCount(), 1u);
    EXPECT_EQ(node().m_screenshotList.getPassFlags(), 0x40u);
    ASSERT_EQ(node().m_afterFxList.getCount(), 1u);
    EXPECT_EQ(node().m_afterFxList[0].m_element, &effect);
    EXPECT_EQ(node().m_afterFxList.getPassFlags(), 0u);
    ASSERT_EQ(node().m_renderParamList.getCount(), 1u);
    EXPECT_EQ(node().m_renderParamList[0].m_element, &param);
    EXPECT_EQ(node().m_renderParamList.getPassFlags(), 0u);
    EXPECT_TRUE(node().m_mainList.empty());
    EXPECT_TRUE(node().m_maskList.empty());
}

TEST_F(ZlistTest, ViewMasksFilterEveryKindOfElement)
{
    const struct
    {
        u32 elementMask;
        u32 required;
        u32 exclusion;
        bool received;
    } cases[] = {
        {0xFFFF, 0, 0, true}, {0xFFFF, 0xFFFF, 0, true}, {0xFFFF, 0x10000, 0, false},
        {0x4, 0x4, 0, true},  {0x3, 0x4, 0, false},      {0x4, 0, 0x4, false},
        {0x3, 0, 0x4, true},  {0x6, 0x2, 0x8, true},     {0x0, 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << "mask " << c.elementMask << " required " << c.required
                                        << " exclusion " << c.exclusion);
        m_view->setRequiredMask(c.required);
        m_view->setExclusionMask(c.exclusion);
        TestPrimitive prim(0x53F, GFXPrimitiveParam::MaskUsage_None, c.elementMask);
        AFXPostProcess effect;
        effect.m_mask = c.elementMask;
        GFX_RenderParam param;
        param.m_viewMask = c.elementMask;
        m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &prim, 0.0f, m_owner);
        m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &prim, 0.0f, m_owner);
        m_manager.AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(*m_view, &effect, 0.0f, m_owner);
        m_manager.AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(*m_view, &param, 0.0f, m_owner);
        const u32 expected = c.received ? 1u : 0u;
        EXPECT_EQ(node().m_mainList.getCount(), expected);
        EXPECT_EQ(node().m_2DLists[0].getCount(), expected);
        EXPECT_EQ(node().m_afterFxList.getCount(), expected);
        EXPECT_EQ(node().m_renderParamList.getCount(), expected);
        node().reset();
    }
}

// Expected order computed independently: numbers by (depth, address), then
// NaN depths by address.
std::vector<const GFXPrimitive*> expectedOrder(std::vector<ZList_Node<GFXPrimitive>> nodes)
{
    const auto byAddress = [](const ZList_Node<GFXPrimitive>& a, const ZList_Node<GFXPrimitive>& b)
    { return std::less<const GFXPrimitive*>()(a.m_element, b.m_element); };
    const auto split = std::stable_partition(nodes.begin(), nodes.end(),
                                             [](const ZList_Node<GFXPrimitive>& n) { return !std::isnan(n.m_depth); });
    std::sort(nodes.begin(), split,
              [&](const ZList_Node<GFXPrimitive>& a, const ZList_Node<GFXPrimitive>& b)
              { return a.m_depth < b.m_depth || (a.m_depth == b.m_depth && byAddress(a, b)); });
    std::sort(split, nodes.end(), byAddress);
    std::vector<const GFXPrimitive*> out;
    for (const ZList_Node<GFXPrimitive>& n : nodes)
        out.push_back(n.m_element);
    return out;
}

TEST_F(ZlistTest, SortOrdersByDepthThenAddressWithNaNLast)
{
    // Equal depths (including -0 and 0), infinities and NaNs, added in a
    // seeded shuffled order several times over: equal depths come out in
    // the order of their addresses, whatever order they were queued in.
    const f32 depths[] = {3.0f, 1.0f, 3.0f, NaN, -Inf, 0.0f, -0.0f, Inf, NaN, 3.0f, -2.5f, 1.0f, NaN, 0.0f};
    constexpr u32 Count = sizeof(depths) / sizeof(depths[0]);
    TestPrimitive prims[Count];
    std::mt19937 random(1234);
    for (u32 round = 0; round < 20; ++round)
    {
        std::vector<ZList_Node<GFXPrimitive>> queued;
        for (u32 i = 0; i < Count; ++i)
            queued.push_back({&prims[i], depths[i]});
        std::shuffle(queued.begin(), queued.end(), random);
        for (const ZList_Node<GFXPrimitive>& n : queued)
            m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, n.m_element, n.m_depth, m_owner);
        node().m_mainList.sort();
        ASSERT_EQ(elements(node().m_mainList), expectedOrder(queued)) << "round " << round;
        node().reset();
    }
}

TEST_F(ZlistTest, LargeListsWithManyNaNDepthsSortValidly)
{
    // With NaN compared as an ordinary float the ordering is not strict and
    // the sort may run past the list's ends; the sanitizers catch that.
    constexpr u32 Count = 3000;
    std::vector<TestPrimitive> prims(Count);
    std::mt19937 random(99);
    std::uniform_int_distribution<int> pick(0, 9);
    std::vector<ZList_Node<GFXPrimitive>> queued;
    for (u32 i = 0; i < Count; ++i)
    {
        const int r = pick(random);
        const f32 depth = r < 4 ? NaN : static_cast<f32>(r % 3);
        queued.push_back({&prims[i], depth});
        m_manager.AddPrimitiveInZList<GFX_ZLIST_3D>(*m_view, &prims[i], depth, m_owner);
    }
    node().m_3DList.sort();
    EXPECT_EQ(elements(node().m_3DList), expectedOrder(queued));
}

// Long lists take another sorting method than short ones; the order is the
// same: lengths around the change of method, depths of every sign and kind
// (both zeros, infinities, denormals, NaNs with and without sign), all one
// depth, and a NaN-only list.
TEST_F(ZlistTest, LongListsSortInTheSameOrderWhateverTheDepths)
{
    const f32 special[] = {0.0f, -0.0f, Inf, -Inf, NaN, -NaN, 1e-45f, -1e-45f, 3.4e38f, -3.4e38f};
    struct Case
    {
        const char* name;
        u32 count;
        int kind; // 0 mixed, 1 one depth, 2 NaN only, 3 few depths
    };
    const Case cases[] = {
        {"mixed, short", 255, 0}, {"mixed, long", 256, 0}, {"mixed, longer", 5000, 0},
        {"one depth", 2000, 1},   {"NaN only", 700, 2},    {"few depths", 4000, 3},
    };
    std::mt19937 random(4321);
    std::uniform_real_distribution<f32> anyDepth(-1000.0f, 1000.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<TestPrimitive> prims(c.count);
        std::vector<ZList_Node<GFXPrimitive>> queued;
        for (u32 i = 0; i < c.count; ++i)
        {
            f32 depth = 2.5f;
            if (c.kind == 0)
                depth = i % 4 == 0 ? special[(i / 4) % 10] : anyDepth(random);
            else if (c.kind == 2)
                depth = NaN;
            else if (c.kind == 3)
                depth = static_cast<f32>(static_cast<int>(random() % 7) - 3);
            queued.push_back({&prims[i], depth});
        }
        std::shuffle(queued.begin(), queued.end(), random);
        for (const ZList_Node<GFXPrimitive>& n : queued)
            m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, n.m_element, n.m_depth, m_owner);
        node().m_mainList.sort();
        EXPECT_EQ(elements(node().m_mainList), expectedOrder(queued));
        node().reset();
    }
}

TEST_F(ZlistTest, AdditionsFollowTheNodeLifeCycle)
{
    View* second = View::createView("second", View::MASK_MAIN, false, 1, nullptr);
    View* inactive = View::createView("inactive", View::MASK_MAIN, false, 2, nullptr);
    second->setZListViewID(m_manager.getUnusedZListView());
    TestPrimitive prim;

    // The vector form queues for each view that holds a node.
    vector<View*> views;
    views.push_back(m_view);
    views.push_back(inactive);
    views.push_back(second);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &prim, 1.0f, m_owner);
    EXPECT_EQ(m_manager.getNode(*m_view)->m_mainList.getCount(), 1u);
    EXPECT_EQ(m_manager.getNode(*second)->m_mainList.getCount(), 1u);
    EXPECT_EQ(m_manager.getNode(*inactive), nullptr);

    // A node reset during the frame is emptied and freed; later additions
    // still land in it until the end-of-frame release.
    m_manager.reset(second->getZListViewID());
    EXPECT_FALSE(m_manager.isUsed(second->getZListViewID()));
    EXPECT_TRUE(m_manager.getNode(*second)->m_mainList.empty());
    m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*second, &prim, 1.0f, m_owner);
    EXPECT_EQ(m_manager.getNode(*second)->m_mainList.getCount(), 1u);

    // Out-of-range indices are ignored.
    m_manager.reset(m_manager.getNodeCount());
    m_manager.reset(GFX_ZlistManager::InvalidIndex);
    EXPECT_EQ(m_manager.getNode(*m_view)->m_mainList.getCount(), 1u);

    // End of frame: everything empty, indices back to -1, additions dropped.
    m_manager.resetAll();
    for (View* view : View::m_views)
        view->setZListViewID(View::INVALID_ZLIST);
    m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &prim, 1.0f, m_owner);
    for (u32 i = 0; i < m_manager.getNodeCount(); ++i)
    {
        EXPECT_FALSE(m_manager.isUsed(i));
        EXPECT_TRUE(m_manager.getNode(i)->m_mainList.empty());
    }

    // Next frame: the same nodes are handed out again, lowest index first.
    EXPECT_EQ(m_manager.getUnusedZListView(), 0u);
    EXPECT_EQ(m_manager.getUnusedZListView(), 1u);
    EXPECT_EQ(m_manager.getUnusedZListView(), 2u);
    EXPECT_EQ(m_manager.getNodeCount(), 3u);
}

TEST_F(ZlistTest, AWarmedUpFrameAllocatesNothing)
{
    std::vector<TestPrimitive> prims(500);
    for (u32 i = 0; i < prims.size(); ++i)
    {
        prims[i].setPassFilterFlag(i % 3 == 0 ? 0x805u : 0x53Fu);
        prims[i].getCommonParam().m_maskUsage = static_cast<GFXPrimitiveParam::MaskUsage>(i % 3);
    }
    m_manager.resetAll(); // frames start with every node free
    const auto frame = [&]
    {
        m_view->setZListViewID(m_manager.getUnusedZListView());
        for (u32 i = 0; i < prims.size(); ++i)
        {
            m_manager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(*m_view, &prims[i], f32(i % 17), m_owner);
            m_manager.AddPrimitiveInZList<GFX_ZLIST_3D>(*m_view, &prims[i], f32(i % 5), m_owner);
            m_manager.AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &prims[i], f32(i % 40), m_owner);
        }
        node().m_mainList.sort();
        node().m_3DList.sort();
        node().m_maskList.sort();
        m_manager.resetAll();
        m_view->setZListViewID(View::INVALID_ZLIST);
    };
    frame();
    {
        ZOR::Test::ScopedAllocationCount allocations;
        for (u32 i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(allocations.count(), 0u);
    }
    EXPECT_GE(m_manager.getNode(0)->m_mainList.getCapacity(), 1u);

    m_manager.destroyAll();
    EXPECT_EQ(m_manager.getNodeCount(), 0u);
}
} // namespace
} // namespace ZOR
