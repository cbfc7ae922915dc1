// Drawing a view: the fixed order of the passes with their states and
// targets, the skip rules (reflection stamp, fluid and refraction needing a
// queued primitive, mask list and mask buffer), the sub-views, the post-effect
// merge and colour weighting, the 2D buckets, and what is reset after a view.

#include "DrawViewFixture.h"

#include "core/memory/Memory.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_LightManager.h"

#include <algorithm>
#include <iterator>

namespace ZOR
{
namespace drawview_test
{
namespace
{
using DrawViewTest = DrawViewTestBase<PostEffectAdapter>;

std::vector<std::string> twoDSteps(const std::vector<std::pair<u32, std::string>>& drawsAfterBucket)
{
    std::vector<std::string> out{"begin 2D Primitives", "initUI2D"};
    for (u32 b = 0; b < 32; ++b)
    {
        out.push_back("state 0x10");
        for (const auto& d : drawsAfterBucket)
            if (d.first == b)
                out.push_back(d.second);
    }
    out.push_back("end2D");
    out.push_back("end 0");
    return out;
}

TEST_F(DrawViewTest, AFullViewRunsEveryPassInOrderWithItsTargetAndState)
{
    m_adapter.m_zPrepassAllowed = true;
    m_adapter.createMaskBuffer();
    m_main->setReflection(3.0f, 0.0f, 50);
    View* sub = makeView("sub", "main");
    sub->setSubViewClear(true);

    // A takes part in every pass; B only in the regular one.
    LogPrimitive pre = prim("pre", 0x4);
    LogPrimitive a = prim("A", 0x7FF);
    LogPrimitive b = prim("B", 0x4);
    LogPrimitive c = prim("C", 0x2);
    LogPrimitive m = prim("M", 0x800);
    LogPrimitive s = prim("S", 0x4);
    LogPrimitive d = prim("D", 0x20);
    LogPrimitive e = prim("E", 0x20);
    node(m_main).m_prerenderList.push(&pre, 0.0f);
    addMain(m_main, b, 2.0f);
    addMain(m_main, a, 1.0f);
    add3D(m_main, c, 3.0f);
    m.getCommonParam().m_maskUsage = GFXPrimitiveParam::MaskUsage_MaskOnly;
    addMain(m_main, m, 0.5f);
    addMain(sub, s, 0.0f);
    add2D(m_main, d, 3.0f);
    add2D(m_main, e, 0.0f);
    AFXPostProcess refraction;
    refraction.m_refraction.m_use = true;
    refraction.setFadeFactor(1.0f);
    addPostEffect(m_main, refraction);

    drawView(m_main);

    std::vector<std::string> expected{
        "prerender pre",
        // Reflection pre-pass and reflection.
        "begin Reflection Pass", "target 7", "clear 7", "state 0x39", "draw A p7", "dim 256x128", "target 8",
        "state 0x30", "draw A p8", "resolveTarget 8", "dim 800x600", "end 4",
        // Fluid.
        "begin Fluid Pass", "dim 256x128", "state 0x1", "target 9", "clear 1", "state 0x10", "state 0x11", "draw A p9",
        "resolveTarget 9", "init2D", "blurFluid", "end2D", "dim 800x600", "end 5",
        // Mask.
        "dim 800x600", "context", "clear 1", "state 0x10", "draw M p11", "resolve", "dim 800x600",
        // Scene: depth pre-pass (clearing what the reflection left), 3D,
        // regular, the sub-view.
        "scene", "begin ZPrePass", "target 0", "clear 6", "state 0x19", "draw A p0", "end 2", "target 1", "state 0x19",
        "draw C p1", "target 2", "state 0x19", "draw A p2", "draw B p2", "clear 7", "target 2", "state 0x19",
        "draw S p2", "frame", "/scene",
        // Post effects: refraction, then the effects.
        "target 6", "clear 1", "state 0x10", "draw A p6", "resolveTarget 6", "afx"};
    for (const std::string& step : twoDSteps({{0, "draw E p5"}, {3, "draw D p5"}}))
        expected.push_back(step);
    expected.push_back("frame");
    EXPECT_EQ(steps(), expected) << join(steps());

    EXPECT_TRUE(m_adapter.isReflectionDrawn());
    // The sub-view's clear uses the current clear colour at alpha 1.
    for (u32 i = m_adapter.find(Rec::Call_BeginSceneRendering); i < m_adapter.getRecordCount(); ++i)
    {
        const Rec::Record& r = m_adapter.getRecord(i);
        if (r.m_call == Rec::Call_Clear && r.m_u[0] == 7)
        {
            EXPECT_EQ(r.m_f[3], 1.0f);
        }
    }
    // The parent is current again after the sub-views.
    EXPECT_EQ(View::m_currentView, m_main);
    // The 2D buckets and the post-effect list are consumed.
    EXPECT_TRUE(node(m_main).m_2DLists[0].empty());
    EXPECT_TRUE(node(m_main).m_2DLists[3].empty());
    EXPECT_TRUE(node(m_main).m_afterFxList.empty());
    ASSERT_EQ(m_adapter.m_merged.size(), 1u);
    EXPECT_TRUE(m_adapter.m_merged[0].m_refraction.m_use);
}

TEST_F(DrawViewTest, SkipRulesDecideWhichOptionalPassesRun)
{
    const struct
    {
        const char* name;
        u32 stamp;
        bool fluidSwitch;
        u32 mainFlags;
        bool maskEntry;
        bool maskBuffer;
        bool reflection;
        bool fluid;
        bool mask;
        bool maskSorted;
    } cases[] = {
        {"stamp current", 50, true, 0x4, false, true, true, false, false, false},
        {"stamp later", 51, true, 0x4, false, true, true, false, false, false},
        {"stamp one frame old", 49, true, 0x4, false, true, false, false, false, false},
        {"fluid bit queued", 0, true, 0x204, false, true, false, true, false, false},
        {"fluid switch off", 0, false, 0x204, false, true, false, false, false, false},
        {"no fluid bit", 0, true, 0x53F, false, true, false, false, false, false},
        {"mask entry and buffer", 0, true, 0x4, true, true, false, false, true, true},
        {"mask entry without buffer", 0, true, 0x4, true, false, false, false, false, true},
        {"buffer without mask entry", 0, true, 0x4, false, true, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_adapter.clearRecords();
        m_events.clear();
        m_adapter.m_useFluidBuffers = c.fluidSwitch;
        if (c.maskBuffer)
            m_adapter.createMaskBuffer();
        else
            m_adapter.destroyMaskBuffer();
        m_main->setReflection(0.0f, 0.0f, c.stamp);
        LogPrimitive p = prim("P", c.mainFlags);
        addMain(m_main, p, 1.0f);
        LogPrimitive m1 = prim("m1", 0x800), m2 = prim("m2", 0x800);
        if (c.maskEntry)
        {
            node(m_main).m_maskList.push(&m1, 2.0f);
            node(m_main).m_maskList.push(&m2, 1.0f);
        }
        m_adapter.drawPrimitives(*m_main);

        auto hasTarget = [&](u32 pass)
        {
            for (const Rec::Record& r : m_adapter.getRecords())
                if (r.m_call == Rec::Call_SetRenderTargetForPass && r.m_u[0] == pass)
                    return true;
            return false;
        };
        EXPECT_EQ(hasTarget(7) && hasTarget(8), c.reflection);
        EXPECT_EQ(m_adapter.isReflectionDrawn(), c.reflection);
        EXPECT_EQ(hasTarget(9), c.fluid);
        EXPECT_EQ(m_adapter.count(Rec::Call_SetRenderContext) == 1, c.mask);
        // The 3D and regular passes always set their target and state.
        EXPECT_TRUE(hasTarget(1));
        EXPECT_TRUE(hasTarget(2));
        if (c.maskEntry)
        {
            EXPECT_EQ(node(m_main).m_maskList[0].m_element, &m2) << "mask list sorted";
            // With or without a buffer the screen size is set back.
            const u32 scene = m_adapter.find(Rec::Call_BeginSceneRendering);
            ASSERT_GT(scene, 0u);
            const Rec::Record& before = m_adapter.getRecord(scene - 1);
            EXPECT_EQ(before.m_call, Rec::Call_UpdateShaderScreenDimension);
            EXPECT_EQ(before.m_u[0], ScreenW);
            EXPECT_EQ(before.m_u[1], ScreenH);
        }
        node(m_main).reset();
    }
}

TEST_F(DrawViewTest, MaterialTypesPutPrimitivesIntoTheirPasses)
{
    m_main->setReflection(0.0f, 0.0f, 50);
    AFXPostProcess refraction;
    refraction.m_refraction.m_use = true;
    refraction.setFadeFactor(1.0f);
    addPostEffect(m_main, refraction);
    const struct
    {
        const char* name;
        u32 type;
        std::vector<GFX_ZLIST_PASS_TYPE> passes;
    } cases[] = {
        // Fluid only.
        {"fluid", 8, {GFX_ZLIST_PASS_FLUID}},
        // The default passes plus refraction.
        {"refraction", 1, {GFX_ZLIST_PASS_REGULAR, GFX_ZLIST_PASS_REFRACTION, GFX_ZLIST_PASS_REFLECTION}},
        // Reflective area: the regular pass and the stencil pre-pass.
        {"mirror", 10, {GFX_ZLIST_PASS_REGULAR, GFX_ZLIST_PASS_REFLECTION_PREPASS}},
        {"plain", 0, {GFX_ZLIST_PASS_REGULAR, GFX_ZLIST_PASS_REFLECTION}},
    };
    std::vector<LogPrimitive> prims;
    prims.reserve(std::size(cases));
    for (const auto& c : cases)
    {
        GFX_MATERIAL material;
        material.setMaterialType(c.type);
        prims.push_back(prim(c.name, GFXPrimitive::DefaultPassFilterFlags));
        prims.back().addPassFilterFlag(material, GFX_OCCLUDE_INFO_NOT_OCCLUDER);
        addMain(m_main, prims.back(), 1.0f + static_cast<f32>(prims.size()));
    }
    m_adapter.drawPrimitives(*m_main);
    m_adapter.drawAfterFX(*m_main);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<GFX_ZLIST_PASS_TYPE> passes;
        for (const DrawEvent& e : m_events)
            if (e.m_name == c.name)
                passes.push_back(e.m_ctxPass);
        std::sort(passes.begin(), passes.end());
        EXPECT_EQ(passes, c.passes);
    }
}

TEST_F(DrawViewTest, OverrideSwitchSkipsTheDepthPrepassAndRaisesTheFlagAroundTheScene)
{
    m_adapter.m_zPrepassAllowed = true;
    m_adapter.m_overrideSwitch = 1;
    LogPrimitive p = prim("P", 0x7);
    LogPrimitive q = prim("Q", 0x20);
    addMain(m_main, p, 1.0f);
    add2D(m_main, q, 0.0f);
    drawView(m_main);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(describe(m_events[0]), "draw P p2");
    EXPECT_TRUE(m_events[0].m_overrideFlag);
    EXPECT_TRUE(m_events[1].m_overrideFlag);
    EXPECT_FALSE(m_adapter.isZPrepassActive());
    EXPECT_FALSE(m_adapter.isOverrideFlag());

    m_adapter.m_overrideSwitch = 0;
    m_events.clear();
    node(m_main).reset();
    addMain(m_main, p, 1.0f);
    m_adapter.drawPrimitives(*m_main);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(describe(m_events[0]), "draw P p0");
    EXPECT_FALSE(m_events[0].m_overrideFlag);
}

TEST_F(DrawViewTest, ReflectionMirrorsTheViewMatrixAndRestoresIt)
{
    m_main->setReflection(3.0f, 0.0f, 50);
    m_main->apply();
    LogPrimitive p = prim("P", 0x100);
    LogPrimitive q = prim("Q", 0x2);
    addMain(m_main, p, 1.0f);
    add3D(m_main, q, 1.0f);
    Matrix44 before = m_adapter.getWorldViewProjMatrix()->getView();
    before.m[1][2] = 0.5f;
    before.m[3][1] = 4.0f;
    before.m[3][3] = 7.0f;
    m_adapter.getWorldViewProjMatrix()->setView(before);
    m_adapter.drawPrimitives(*m_main);

    ASSERT_EQ(m_events.size(), 2u);
    const Matrix44& mirrored = m_events[0].m_viewMatrix;
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(mirrored.m[1][i], -before.m[1][i]) << i;
    EXPECT_FLOAT_EQ(mirrored.m[3][1], 4.0f + 2.0f * 3.0f);
    EXPECT_EQ(mirrored.m[3][3], 1.0f);
    EXPECT_EQ(mirrored.m[0][0], before.m[0][0]);
    // The scene passes after the reflection see the matrix as it was.
    const Matrix44& after = m_events[1].m_viewMatrix;
    for (u32 r = 0; r < 4; ++r)
        for (u32 k = 0; k < 4; ++k)
            EXPECT_EQ(after.m[r][k], before.m[r][k]) << r << "," << k;
}

TEST_F(DrawViewTest, SubViewsAreClearedByRotationAndSkippedWhenNotDrawable)
{
    View* plain = makeView("plain", "main");
    plain->setSubViewClear(true);
    View* turned = makeView("turned", "main");
    turned->setSubViewClear(true);
    turned->setRotation(30.0f);
    View* waiting = makeView("waiting", "main");
    waiting->setWaitUntilReady(true);
    waiting->setAllVisibleReady(false);
    View* inactive = makeView("inactive", "main");
    View* empty = makeView("empty", "main");
    empty->setViewportDefinition(0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f);
    View* other = makeView("other", nullptr);
    View* turnedNoClear = makeView("turnedNoClear", "main");
    turnedNoClear->setRotation(30.0f);
    LogPrimitive p1 = prim("plain", 0x4), p2 = prim("turned", 0x4), p3 = prim("waiting", 0x4),
                 p4 = prim("inactive", 0x4), p5 = prim("empty", 0x4), p6 = prim("other", 0x4),
                 p7 = prim("turnedNoClear", 0x4);
    addMain(plain, p1, 1.0f);
    addMain(turned, p2, 1.0f);
    addMain(waiting, p3, 1.0f);
    addMain(inactive, p4, 1.0f);
    addMain(empty, p5, 1.0f);
    addMain(other, p6, 1.0f);
    addMain(turnedNoClear, p7, 1.0f);
    inactive->setActive(false);
    m_adapter.setClearColor(Color(0.25f, 0.5f, 0.75f, 1.0f));

    m_main->setCurrentView();
    m_adapter.drawSubViewPrimitives(*m_main);

    std::vector<std::string> drawn;
    std::vector<u32> clears;
    for (const DrawEvent& e : m_events)
    {
        drawn.push_back(e.m_name);
        EXPECT_EQ(e.m_adapterPass, GFX_ZLIST_PASS_REGULAR);
    }
    for (const Rec::Record& r : m_adapter.getRecords())
    {
        if (r.m_call != Rec::Call_Clear)
            continue;
        clears.push_back(r.m_u[0]);
        if (clears.size() == 1)
        {
            EXPECT_EQ(r.m_f[0], 0.25f);
            EXPECT_EQ(r.m_f[1], 0.5f);
            EXPECT_EQ(r.m_f[2], 0.75f);
            EXPECT_EQ(r.m_f[3], 1.0f);
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"plain", "turned", "turnedNoClear"}));
    ASSERT_GE(clears.size(), 3u);
    EXPECT_EQ(clears[0], 7u);
    EXPECT_EQ(clears[1], 6u);
    EXPECT_EQ(clears.back(), 6u);
    EXPECT_EQ(m_adapter.count(Rec::Call_DrawViewFrame), 3u);
    EXPECT_EQ(View::m_currentView, m_main);
}

TEST_F(DrawViewTest, PostEffectsMergeWeighTheColourStageAndSkipAnUnneededRefraction)
{
    AFXPostProcess grading;
    grading.m_colorSetting.m_use = true;
    grading.m_colorSetting.m_saturation = 0.5f;
    grading.setFadeFactor(0.5f);
    AFXPostProcess refraction;
    refraction.m_refraction.m_use = true;
    refraction.setFadeFactor(1.0f);
    addPostEffect(m_main, grading);
    addPostEffect(m_main, refraction);
    LogPrimitive p = prim("P", 0x4);
    addMain(m_main, p, 1.0f);
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_3D);
    m_adapter.drawAfterFX(*m_main);

    ASSERT_EQ(m_adapter.m_merged.size(), 1u);
    const AFXPostProcess& merged = m_adapter.m_merged[0];
    EXPECT_TRUE(merged.m_colorSetting.m_use);
    EXPECT_FLOAT_EQ(merged.m_colorSetting.m_saturation, 0.75f);
    EXPECT_EQ(merged.m_colorSetting.m_weight, 1.0f);
    EXPECT_EQ(merged.m_fadeFactor, 1.0f);
    // No queued primitive takes part in refraction: no pass, block off.
    EXPECT_FALSE(merged.m_refraction.m_use);
    EXPECT_EQ(m_adapter.count(Rec::Call_SetRenderTargetForPass), 0u);
    EXPECT_EQ(m_adapter.getCurrentPass(), GFX_ZLIST_PASS_3D);
    EXPECT_TRUE(node(m_main).m_afterFxList.empty());
    // The effects are drawn with depth off and alpha reference 1.
    ASSERT_EQ(m_adapter.m_states.size(), 1u);
    EXPECT_EQ(m_adapter.m_states[0].m_alphaRef, 1);
    EXPECT_FALSE(m_adapter.m_states[0].m_depthTestEnable);
    EXPECT_FALSE(m_adapter.m_states[0].m_depthWriteEnable);
    EXPECT_EQ(m_adapter.m_states[0].m_setGroups & 0x18u, 0x18u);

    // An empty list with nothing to grade draws nothing.
    m_adapter.clearRecords();
    m_adapter.drawAfterFX(*m_main);
    EXPECT_EQ(m_adapter.count(Rec::Call_DrawAFXPostProcess), 0u);
}

TEST_F(DrawViewTest, ColourStageTintFollowsItsWeight)
{
    const struct
    {
        f32 fade;
        Color tint;
    } cases[] = {
        {0.99f, Color(0.2f, 0.4f, 0.6f, 0.8f)}, {0.98f, Color(0.2f, 0.4f, 0.6f, 0.8f)},
        {0.5f, Color(0.6f, 0.7f, 0.8f, 0.9f)},  {0.02f, Color(1.0f, 1.0f, 1.0f, 1.0f)},
        {0.01f, Color(1.0f, 1.0f, 1.0f, 1.0f)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fade);
        m_adapter.m_merged.clear();
        AFXPostProcess fx;
        fx.m_colorSetting.m_use = true;
        fx.m_colorSetting.m_tint = Color(0.2f, 0.4f, 0.6f, 0.8f);
        fx.m_colorSetting.m_brightness = 0.4f;
        fx.m_colorSetting.m_contrast = 3.0f;
        fx.m_colorSetting.m_contrastOffset = 0.2f;
        fx.setFadeFactor(c.fade);
        addPostEffect(m_main, fx);
        m_adapter.drawAfterFX(*m_main);
        ASSERT_EQ(m_adapter.m_merged.size(), 1u);
        const AFX_ColorSettingParam& out = m_adapter.m_merged[0].m_colorSetting;
        EXPECT_NEAR(out.m_tint.m_r, c.tint.m_r, 1e-6f);
        EXPECT_NEAR(out.m_tint.m_g, c.tint.m_g, 1e-6f);
        EXPECT_NEAR(out.m_tint.m_b, c.tint.m_b, 1e-6f);
        EXPECT_NEAR(out.m_tint.m_a, c.tint.m_a, 1e-6f);
        EXPECT_NEAR(out.m_brightness, 0.4f * c.fade, 1e-6f);
        EXPECT_NEAR(out.m_contrast, 2.0f * c.fade + 1.0f, 1e-6f);
        EXPECT_NEAR(out.m_contrastOffset, 0.2f * c.fade, 1e-6f);
        EXPECT_EQ(out.m_weight, 1.0f);
    }
}

TEST_F(DrawViewTest, TwoDBucketsDrawInBucketAndInsertionOrderWithDepthOff)
{
    m_adapter.setForceWriteAlpha(true);
    LogPrimitive late = prim("late", 0x0);
    LogPrimitive first = prim("first", 0x20);
    LogPrimitive second = prim("second", 0x20);
    LogPrimitive early = prim("early", 0x20);
    add2D(m_main, late, 31.5f);
    add2D(m_main, first, 3.0f);
    add2D(m_main, second, 3.9f);
    add2D(m_main, early, 2.0f);
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_3D);
    m_adapter.draw2DPrimitives(*m_main);

    std::vector<std::string> order;
    for (const DrawEvent& e : m_events)
    {
        order.push_back(e.m_name);
        EXPECT_EQ(e.m_adapterPass, GFX_ZLIST_PASS_2D);
        EXPECT_EQ(e.m_depth, 0.0f);
        EXPECT_EQ(e.m_depthDelta, 0.0f);
    }
    // No pass filter in the 2D step: "late" has none of the 2D bit.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "first", "second", "late"}));
    EXPECT_EQ(m_adapter.count(Rec::Call_SetDrawCallState), 32u);
    for (const Rec::Record& r : m_adapter.getRecords())
    {
        if (r.m_call != Rec::Call_SetDrawCallState)
            continue;
        EXPECT_FALSE(r.m_state.m_depthTestEnable);
        EXPECT_EQ(r.m_state.m_colorWriteMask & 0x8, 0x8);
        EXPECT_EQ(r.m_state.m_setGroups, 0x11u);
    }
    EXPECT_EQ(m_adapter.count(Rec::Call_SetRenderTargetForPass), 0u);
    EXPECT_EQ(m_adapter.count(Rec::Call_Clear), 0u);
    EXPECT_EQ(m_adapter.getCurrentPass(), GFX_ZLIST_PASS_3D);
    for (const auto& bucket : node(m_main).m_2DLists)
        EXPECT_TRUE(bucket.empty());
}

TEST_F(DrawViewTest, OverridesAndLightColoursAreResetAfterEveryViewScene)
{
    GFXAdapter::GlobalOverrides overrides;
    overrides.m_color = Color(1.0f, 0.0f, 0.0f, 0.5f);
    overrides.m_fogAmountAdded = 0.3f;
    m_adapter.setGlobalOverrides(overrides);
    m_adapter.setLightColors(Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.2f, 0.2f, 0.2f, 1.0f));
    m_adapter.drawPrimitives(*m_main);
    const GFXAdapter::GlobalOverrides& after = m_adapter.getGlobalOverrides();
    EXPECT_EQ(after.m_color.m_a, 0.0f);
    EXPECT_EQ(after.m_fogAmountAdded, 0.0f);
    const GFX_LightManager* lights = m_adapter.getLightManager();
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->getAmbientColor().m_r, 0.5f);
    EXPECT_EQ(lights->getAmbientColor().m_a, 1.0f);
    EXPECT_EQ(lights->getSecondLightColor().m_r, 0.0f);
    EXPECT_EQ(lights->getSecondLightColor().m_a, 1.0f);
}

struct AllocationCounter
{
    static inline u32 s_count = 0;
    static void* malloc(u64 size)
    {
        ++s_count;
        return Memory::defaultMalloc(size);
    }
    static void* mallocCategory(u64 size, MemoryId::ZOR_ALLOCATOR_IDS category)
    {
        ++s_count;
        return Memory::defaultMallocCategory(size, category);
    }
    static void* realloc(void* block, u64 size)
    {
        ++s_count;
        return Memory::defaultRealloc(block, size);
    }
    static void* alignedMalloc(u64 size, u64 alignment)
    {
        ++s_count;
        return Memory::defaultAlignedMalloc(size, alignment);
    }
    static void* alignedMallocCategory(u64 size, u64 alignment, MemoryId::ZOR_ALLOCATOR_IDS category, u32 extra)
    {
        ++s_count;
        return Memory::defaultAlignedMallocCategory(size, alignment, category, extra);
    }
};

TEST_F(DrawViewTest, AWarmFrameAllocatesNothing)
{
    m_adapter.m_zPrepassAllowed = true;
    m_adapter.createMaskBuffer();
    m_main->setReflection(1.0f, 0.0f, 50);
    View* sub = makeView("sub", "main");
    sub->setSubViewClear(true);
    LogPrimitive a = prim("A", 0xFFF), c = prim("C", 0x2), d = prim("D", 0x20), s = prim("S", 0x4);
    AFXPostProcess fx;
    fx.m_refraction.m_use = true;
    fx.m_colorSetting.m_use = true;
    fx.m_colorSetting.m_contrast = 2.0f;
    fx.setFadeFactor(0.5f);
    auto queue = [&]
    {
        addMain(m_main, a, 1.0f);
        add3D(m_main, c, 2.0f);
        add2D(m_main, d, 4.0f);
        addMain(sub, s, 1.0f);
        addPostEffect(m_main, fx);
    };
    m_events.reserve(256);
    m_adapter.m_merged.reserve(4);
    m_adapter.m_states.reserve(4);
    queue();
    drawView(m_main);
    m_adapter.setIgnoredCalls(~u64(0));
    const size_t warmEvents = m_events.size();
    queue();

    AllocationCounter::s_count = 0;
    Memory::m_mallocFunction = &AllocationCounter::malloc;
    Memory::m_mallocCategoryFunction = &AllocationCounter::mallocCategory;
    Memory::m_reallocFunction = &AllocationCounter::realloc;
    Memory::m_alignedMallocFunction = &AllocationCounter::alignedMalloc;
    Memory::m_alignedMallocCategoryFunction = &AllocationCounter::alignedMallocCategory;
    drawView(m_main);
    Memory::m_mallocFunction = &Memory::defaultMalloc;
    Memory::m_mallocCategoryFunction = &Memory::defaultMallocCategory;
    Memory::m_reallocFunction = &Memory::defaultRealloc;
    Memory::m_alignedMallocFunction = &Memory::defaultAlignedMalloc;
    Memory::m_alignedMallocCategoryFunction = &Memory::defaultAlignedMallocCategory;

    EXPECT_EQ(AllocationCounter::s_count, 0u);
    EXPECT_GT(m_events.size(), 2 * warmEvents - 1) << "the second frame drew at least as much";
}

TEST_F(DrawViewTest, FrameBracketsSetTheFrameStateAndReleaseTheViewLists)
{
    m_adapter.setClearColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    m_adapter.beginDisplay(0.25f);
    EXPECT_EQ(m_adapter.getFrameTime(), 0.25f);
    EXPECT_EQ(m_adapter.getCurrentClearColor().m_r, 0.0f);
    EXPECT_EQ(m_adapter.getCurrentPrimitiveParam(), &m_adapter.getDefaultPrimitiveParam());

    LogPrimitive pre = prim("pre", 0x4);
    View* sub = makeView("sub", "main");
    node(sub).m_prerenderList.push(&pre, 0.0f);
    node(m_main).m_prerenderList.push(&pre, 0.0f);
    m_adapter.preRenderViews(*m_main);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[0].m_index, m_main->getZListViewID());
    EXPECT_EQ(m_events[1].m_index, sub->getZListViewID());
    EXPECT_EQ(m_events[0].m_depthDelta, 0.25f) << "frame time handed to prerendering";

    LogPrimitive p = prim("P", 0x4);
    addMain(m_main, p, 1.0f);
    m_adapter.endDisplay();
    EXPECT_FALSE(m_adapter.getZlistManager().isUsed(m_main->getZListViewID()));
    EXPECT_TRUE(m_adapter.getZlistManager().getNode(m_main->getZListViewID())->m_mainList.empty());

    // A view without a z-list node is skipped by every step.
    m_adapter.clearRecords();
    View* none = View::createView("none", View::MASK_MAIN, false, 99, nullptr);
    none->createCamera();
    none->setActive(true);
    m_adapter.drawPrimitives(*none);
    m_adapter.drawAfterFX(*none);
    m_adapter.draw2DPrimitives(*none);
    EXPECT_EQ(m_adapter.getRecordCount(), 0u) << m_adapter.dump().cStr();
}
} // namespace
} // namespace drawview_test
} // namespace ZOR
