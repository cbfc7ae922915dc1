// One render pass over one list: the prepared state of each pass algorithm,
// the pass filter, the minimum depth, the walk direction, the depth values
// handed to the primitives, and the begin/end of the fluid and mask passes.

#include "DrawViewFixture.h"

#include "engine/display/RenderPass.h"

#include <cmath>

namespace ZOR
{
namespace drawview_test
{
namespace
{
using RenderPassTest = DrawViewTestBase<>;

TEST_F(RenderPassTest, EveryPassAlgorithmPreparesItsState)
{
    const struct
    {
        GFX_ZLIST_PASS_TYPE pass;
        u8 colour;
        bool alphaTest;
        u8 alphaRef;
        bool depthTest;
        bool depthWrite;
        GFX_CMPFUNC depthFunc;
        f32 depthOffset;
        bool stencil;
        GFX_CMPFUNC stencilFunc;
        GFX_STENCILFUNC passOp;
        u8 stencilValue;
        u32 groups;
    } cases[] = {
        {GFX_ZLIST_PASS_ZPREPASS, 0x0, true, 255, true, true, GFX_CMP_LESS, 0.0001f, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x19},
        {GFX_ZLIST_PASS_3D, 0x7, false, 1, true, true, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER, GFX_STENCIL_KEEP, 0,
         0x19},
        {GFX_ZLIST_PASS_REGULAR, 0x7, false, 1, true, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x19},
        {GFX_ZLIST_PASS_FRONT_LIGHT, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x10},
        {GFX_ZLIST_PASS_BACK_LIGHT, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x10},
        {GFX_ZLIST_PASS_2D, 0x7, false, 1, true, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER, GFX_STENCIL_KEEP, 0,
         0x0},
        {GFX_ZLIST_PASS_REFRACTION, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x10},
        {GFX_ZLIST_PASS_REFLECTION_PREPASS, 0x0, true, 255, false, false, GFX_CMP_LESSEQUAL, 0, true, GFX_CMP_ALWAYS,
         GFX_STENCIL_REPLACE, 0x40, 0x39},
        {GFX_ZLIST_PASS_REFLECTION, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, true, GFX_CMP_EQUAL,
         GFX_STENCIL_KEEP, 0x40, 0x30},
        {GFX_ZLIST_PASS_FLUID, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x10},
        {GFX_ZLIST_PASS_SCREENSHOT, 0x7, false, 1, true, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER,
         GFX_STENCIL_KEEP, 0, 0x0},
        {GFX_ZLIST_PASS_MASK, 0x7, false, 1, false, false, GFX_CMP_LESSEQUAL, 0, false, GFX_CMP_NEVER, GFX_STENCIL_KEEP,
         0, 0x10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass);
        const RenderPassAlgo* algo = m_adapter.getRenderPassAlgo(c.pass);
        ASSERT_NE(algo, nullptr);
        const DrawCallStateCache& s = algo->getDrawCallState();
        EXPECT_EQ(s.m_colorWriteMask & 0xF, c.colour);
        EXPECT_EQ(s.m_blendMode, GFX_BLEND_ALPHA);
        EXPECT_EQ(s.m_alphaTestEnable, c.alphaTest);
        EXPECT_EQ(s.m_alphaRef, c.alphaRef);
        EXPECT_EQ(s.m_depthTestEnable, c.depthTest);
        EXPECT_EQ(s.m_depthWriteEnable, c.depthWrite);
        EXPECT_EQ(s.m_depthFunc, c.depthFunc);
        EXPECT_FLOAT_EQ(s.m_depthOffset, c.depthOffset);
        EXPECT_EQ(s.m_stencilEnable, c.stencil);
        EXPECT_EQ(s.m_stencilFunc, c.stencilFunc);
        EXPECT_EQ(s.m_stencilPassOp, c.passOp);
        EXPECT_EQ(s.m_stencilDepthFailOp, GFX_STENCIL_KEEP);
        EXPECT_EQ(s.m_stencilFailOp, GFX_STENCIL_KEEP);
        EXPECT_EQ(s.m_stencilRef, c.stencilValue);
        EXPECT_EQ(s.m_stencilReadMask, c.stencilValue);
        EXPECT_EQ(s.m_stencilWriteMask, c.stencilValue);
        EXPECT_EQ(s.m_cullMode, GFX_CULL_NONE);
        EXPECT_EQ(s.m_setGroups, c.groups);
        EXPECT_EQ(s.m_restoreGroups, 0u);
    }
    // One lighting object serves passes 3 and 4, one plain object 5 and 10.
    EXPECT_EQ(m_adapter.getRenderPassAlgo(GFX_ZLIST_PASS_FRONT_LIGHT),
              m_adapter.getRenderPassAlgo(GFX_ZLIST_PASS_BACK_LIGHT));
    EXPECT_EQ(m_adapter.getRenderPassAlgo(GFX_ZLIST_PASS_2D), m_adapter.getRenderPassAlgo(GFX_ZLIST_PASS_SCREENSHOT));
    EXPECT_EQ(m_adapter.getRenderPassAlgo(GFX_ZLIST_PASS_COUNT), nullptr);
}

TEST(DrawCallStateCache, ResetKeepsFieldsAndRestoreExcludesSetGroups)
{
    DrawCallStateCache s;
    s.m_setGroups = 0x19;
    s.m_restoreGroups = 0x3B;
    s.m_alphaRef = 77;
    EXPECT_EQ(s.neededStateRestore(), 0x22u);
    s.reset();
    EXPECT_EQ(s.m_setGroups, 0u);
    EXPECT_EQ(s.m_restoreGroups, 0u);
    EXPECT_EQ(s.m_alphaRef, 77);
    // The pass algorithms keep the upper four bits of the colour mask.
    s.m_colorWriteMask = 0xA5;
    s.setColorWriteBits(0);
    EXPECT_EQ(s.m_colorWriteMask, 0xA0);
}

TEST_F(RenderPassTest, BeginClearsAsAskedAppliesTheStateWithForceAndEndResolvesOnRequest)
{
    GFX_Zlist<GFXPrimitive> list;
    RenderPassContext ctx(&list);
    ctx.m_pass = GFX_ZLIST_PASS_REFLECTION;
    ctx.m_clearColorFlag = 1;
    ctx.m_clearDepthStencil = true;
    ctx.m_clearColor[0] = 0.25f;
    ctx.m_resolve = true;
    m_adapter.drawRenderPass(ctx);
    EXPECT_EQ(steps(), (std::vector<std::string>{"target 8", "clear 7", "state 0x30", "resolveTarget 8"}))
        << m_adapter.dump().cStr();
    const Rec::Record& clear = m_adapter.getRecord(m_adapter.find(Rec::Call_Clear));
    EXPECT_FLOAT_EQ(clear.m_f[0], 0.25f);
    EXPECT_FLOAT_EQ(clear.m_f[2], 1.0f);
    const Rec::Record& state = m_adapter.getRecord(m_adapter.find(Rec::Call_SetDrawCallState));
    EXPECT_EQ(state.m_u[0], 0xFFFFFFFFu);
    EXPECT_EQ(state.m_u[1], 1u);
    // The context now carries the algorithm's state.
    EXPECT_EQ(ctx.m_state.m_stencilFunc, GFX_CMP_EQUAL);

    m_adapter.clearRecords();
    RenderPassContext depthOnly(&list);
    depthOnly.m_clearDepthStencil = true;
    m_adapter.drawRenderPass(depthOnly);
    EXPECT_EQ(steps(), (std::vector<std::string>{"target 2", "clear 6", "state 0x19"}));

    // A default-constructed context has end index 0 and draws nothing.
    m_adapter.clearRecords();
    LogPrimitive a = prim("A", 0xFFF);
    list.push(&a, 1.0f);
    RenderPassContext empty;
    empty.m_list = &list;
    m_adapter.drawRenderPass(empty);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(RenderPassTest, PassFilterDecidesWhichPassesDrawAPrimitive)
{
    m_adapter.m_zPrepassAllowed = true;
    const struct
    {
        u32 flags;
        std::vector<std::string> draws;
    } cases[] = {
        {0x4, {"draw P p2"}},
        {0x5, {"draw P p0", "draw P p2"}},
        {0x20, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(hex(c.flags));
        m_events.clear();
        LogPrimitive p = prim("P", c.flags);
        addMain(m_main, p, 1.0f);
        m_adapter.drawPrimitives(*m_main);
        std::vector<std::string> draws;
        for (const DrawEvent& e : m_events)
            draws.push_back(describe(e));
        EXPECT_EQ(draws, c.draws);
        m_adapter.getZlistManager().getNode(*m_main)->reset();
    }
}

TEST_F(RenderPassTest, MinimumDepthIsExclusiveAndWalkDirectionFollowsThePass)
{
    // Camera at z 10 with far 100: entries at or below -90 are behind it.
    LogPrimitive atFar = prim("far", 0x6);
    LogPrimitive inFront = prim("front", 0x6);
    LogPrimitive d1 = prim("1", 0x6), d2 = prim("2", 0x6), d3 = prim("3", 0x6);
    addMain(m_main, d2, 2.0f);
    addMain(m_main, atFar, CamZ - CamFar);
    addMain(m_main, d3, 3.0f);
    addMain(m_main, inFront, std::nextafter(CamZ - CamFar, 0.0f));
    addMain(m_main, d1, 1.0f);
    add3D(m_main, d3, 3.0f);
    add3D(m_main, d1, 1.0f);
    add3D(m_main, d2, 2.0f);
    m_adapter.drawPrimitives(*m_main);

    std::vector<std::string> draws;
    for (const DrawEvent& e : m_events)
        draws.push_back(describe(e));
    EXPECT_EQ(draws, (std::vector<std::string>{"draw 3 p1", "draw 2 p1", "draw 1 p1", "draw front p2", "draw 1 p2",
                                               "draw 2 p2", "draw 3 p2"}));
    // Depth values handed on: depth - camera z and its absolute value, also
    // left in the adapter; the index is the entry's index in the list.
    const DrawEvent& last = m_events.back();
    EXPECT_FLOAT_EQ(last.m_depth, 3.0f);
    EXPECT_FLOAT_EQ(last.m_depthDelta, 3.0f - CamZ);
    EXPECT_FLOAT_EQ(last.m_absDepthDelta, CamZ - 3.0f);
    EXPECT_FLOAT_EQ(last.m_adapterDepth, 3.0f);
    EXPECT_FLOAT_EQ(last.m_adapterAbsDelta, CamZ - 3.0f);
    EXPECT_EQ(last.m_index, 4u);
    EXPECT_EQ(m_events[0].m_index, 2u);
}

TEST_F(RenderPassTest, NaNDepthsAreNeverDrawn)
{
    LogPrimitive nan = prim("nan", 0x4);
    LogPrimitive one = prim("one", 0x4);
    addMain(m_main, nan, std::nanf(""));
    addMain(m_main, one, 1.0f);
    m_adapter.drawPrimitives(*m_main);
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].m_name, "one");
}

TEST_F(RenderPassTest, MaskPassDrawsIntoTheMaskBufferWithMaskAndRegularFilter)
{
    m_adapter.createMaskBuffer();
    ASSERT_NE(m_adapter.getMaskBuffer(), nullptr);
    GFX_Zlist<GFXPrimitive> list;
    LogPrimitive regularOnly = prim("R", 0x4);
    LogPrimitive deep = prim("deep", 0x800);
    LogPrimitive limit = prim("limit", 0x800);
    LogPrimitive other = prim("other", 0x20);
    list.push(&limit, -10000.0f);
    list.push(&deep, -9999.0f);
    list.push(&regularOnly, 1.0f);
    list.push(&other, 2.0f);
    RenderPassContext ctx(&list);
    ctx.m_pass = GFX_ZLIST_PASS_MASK;
    ctx.m_passFilter = 0x800;
    ctx.m_resolve = false;
    m_adapter.drawRenderPass(ctx);

    EXPECT_EQ(steps(),
              (std::vector<std::string>{"context", "clear 1", "state 0x10", "draw deep p11", "draw R p11", "resolve"}));
    EXPECT_EQ(ctx.m_passFilter, 0x804u);
    const Rec::Record& context = m_adapter.getRecord(m_adapter.find(Rec::Call_SetRenderContext));
    EXPECT_EQ(context.m_context.m_colorTarget, m_adapter.getMaskBuffer());
    EXPECT_EQ(context.m_context.m_depthTarget, nullptr);
    const Rec::Record& clear = m_adapter.getRecord(m_adapter.find(Rec::Call_Clear));
    EXPECT_EQ(clear.m_f[0] + clear.m_f[1] + clear.m_f[2] + clear.m_f[3], 4.0f);
    EXPECT_EQ(m_adapter.getRecord(m_adapter.find(Rec::Call_Resolve)).m_ptr, m_adapter.getMaskBuffer());
    EXPECT_EQ(m_events[0].m_adapterPass, GFX_ZLIST_PASS_MASK);
}

TEST_F(RenderPassTest, FluidPassClearsAlphaThenRestoresTheCallersAlphaBitAndBlursAtTheEnd)
{
    for (const bool alphaBefore : {false, true})
    {
        SCOPED_TRACE(alphaBefore);
        m_adapter.clearRecords();
        m_adapter.setFluidEffect(true);
        GFX_Zlist<GFXPrimitive> list;
        RenderPassContext ctx(&list);
        ctx.m_pass = GFX_ZLIST_PASS_FLUID;
        ctx.m_clearColorFlag = 1;
        ctx.m_resolve = true;
        ctx.m_state.m_colorWriteMask = alphaBefore ? 0xF : 0x7;
        m_adapter.drawRenderPass(ctx);
        EXPECT_EQ(steps(), (std::vector<std::string>{"state 0x1", "target 9", "clear 1", "state 0x10", "state 0x11",
                                                     "resolveTarget 9", "init2D", "blurFluid", "end2D"}))
            << m_adapter.dump().cStr();
        const u32 first = m_adapter.find(Rec::Call_SetDrawCallState);
        EXPECT_EQ(m_adapter.getRecord(first).m_state.m_colorWriteMask & 0x8, 0x8);
        const Rec::Record& after = m_adapter.getRecord(m_adapter.find(Rec::Call_Clear) + 2);
        EXPECT_EQ(after.m_state.m_colorWriteMask, alphaBefore ? 0xF : 0x7);
        EXPECT_FALSE(after.m_state.m_depthTestEnable);
        EXPECT_FALSE(after.m_state.m_depthWriteEnable);
        EXPECT_FALSE(m_adapter.isFluidEffect());
    }
}

TEST_F(RenderPassTest, UnpauseOfRegularAndReflectionReappliesTheContextState)
{
    RenderPassContext ctx;
    ctx.m_state.m_setGroups = 0x40;
    for (GFX_ZLIST_PASS_TYPE pass : {GFX_ZLIST_PASS_REGULAR, GFX_ZLIST_PASS_REFLECTION, GFX_ZLIST_PASS_3D})
    {
        m_adapter.clearRecords();
        ctx.m_pass = pass;
        m_adapter.getRenderPassAlgo(pass)->unpause(ctx, true);
        m_adapter.getRenderPassAlgo(pass)->pause(ctx, true);
        const std::string target = "target " + std::to_string(pass);
        const std::string resolve = "resolveTarget " + std::to_string(pass);
        if (pass == GFX_ZLIST_PASS_3D)
            EXPECT_EQ(steps(), (std::vector<std::string>{target, resolve}));
        else
            EXPECT_EQ(steps(), (std::vector<std::string>{target, "state 0x40", resolve}));
    }
}
} // namespace
} // namespace drawview_test
} // namespace ZOR
