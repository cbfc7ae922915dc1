#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "engine/display/AsyncScreenshot.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
using R = GFXAdapter_Recording;

class PrimitiveDrawRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_adapter.setResolution(640, 480, false);
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->createCamera();
        m_view->setViewportDefinition(0, 0, 1, 1, 0, 1);
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
        m_view->setCurrentView();
    }
    void TearDown() override
    {
        View::deleteAll();
        Singletons::get().m_frameNumber = 0;
    }

    ZListViewNode& node() { return *m_adapter.getZlistManager().getNode(*m_view); }

    // The records of one kind, in order.
    std::vector<const R::Record*> records(R::Call call) const
    {
        std::vector<const R::Record*> out;
        for (const R::Record& r : m_adapter.getRecords())
        {
            if (r.m_call == call)
                out.push_back(&r);
        }
        return out;
    }

    GFXAdapter_Recording m_adapter;
    View* m_view = nullptr;
    ObjectRef m_owner;
};
} // namespace

// The regular and mask passes over queued world quads: each quad's colour is
// blended with the view's override before it binds its material, the mask
// pass draws black with the quad's alpha, and a material that does not bind
// draws nothing.
TEST_F(PrimitiveDrawRecordingTest, WorldQuadsInTheRegularAndMaskPasses)
{
    GFX_MATERIAL material;
    Quad3DPrim bound;
    bound.m_material = &material;
    bound.getCommonParam().m_colorFactor = Color(0, 0, 1, 0.8f);
    bound.setPassFilterFlag(0x804);
    GFXAdapter::GlobalOverrides overrides;
    overrides.m_color = Color(1, 0, 0, 0.5f);
    m_adapter.setGlobalOverrides(overrides);
    node().m_mainList.push(&bound, 1.0f);
    node().m_maskList.push(&bound, 1.0f);

    RenderPassContext regular(&node().m_mainList);
    m_adapter.clearRecords();
    m_adapter.drawRenderPass(regular);
    const u32 color = m_adapter.find(R::Call_SetGlobalColor);
    const u32 bind = m_adapter.find(R::Call_SetGfxMaterial);
    const u32 draw = m_adapter.find(R::Call_Draw3DQuad);
    ASSERT_LT(draw, m_adapter.getRecordCount()) << m_adapter.dump().cStr();
    EXPECT_LT(color, bind);
    EXPECT_LT(bind, draw);
    const R::Record& c = m_adapter.getRecord(color);
    EXPECT_FLOAT_EQ(c.m_f[0], 0.5f);
    EXPECT_FLOAT_EQ(c.m_f[1], 0.0f);
    EXPECT_FLOAT_EQ(c.m_f[2], 0.5f);
    EXPECT_FLOAT_EQ(c.m_f[3], 0.8f);

    RenderPassContext mask(&node().m_maskList);
    mask.m_pass = GFX_ZLIST_PASS_MASK;
    m_adapter.clearRecords();
    m_adapter.drawRenderPass(mask);
    const std::vector<const R::Record*> maskColors = records(R::Call_SetGlobalColor);
    ASSERT_EQ(maskColors.size(), 1u) << m_adapter.dump().cStr();
    EXPECT_EQ(maskColors[0]->m_pass, GFX_ZLIST_PASS_MASK);
    EXPECT_FLOAT_EQ(maskColors[0]->m_f[0], 0.0f);
    EXPECT_FLOAT_EQ(maskColors[0]->m_f[2], 0.0f);
    EXPECT_FLOAT_EQ(maskColors[0]->m_f[3], 0.8f);
    EXPECT_EQ(m_adapter.count(R::Call_Draw3DQuad), 1u);

    m_adapter.setMaterialBinds(false);
    m_adapter.setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    RenderPassContext again(&node().m_mainList);
    m_adapter.clearRecords();
    m_adapter.drawRenderPass(again);
    EXPECT_EQ(m_adapter.count(R::Call_SetGfxMaterial), 1u);
    EXPECT_EQ(m_adapter.count(R::Call_Draw3DQuad), 0u);
}

// A screenshot asked for after the 2D lists is captured at the end of the
// next 2D drawing, over the 2D primitives, and read two frames later.
TEST_F(PrimitiveDrawRecordingTest, ScreenshotAfterThe2DLists)
{
    Singletons::get().m_frameNumber = 40;
    Quad2DPrim quad;
    quad.m_width = 8;
    m_adapter.getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(*m_view, &quad, 3.0f, m_owner);

    GFXAdapter::AsyncScreenshotConfig config;
    config.m_width = 3;
    config.m_height = 5;
    config.m_capturePoint = GFXAdapter::AsyncScreenshot_After2D;
    ASSERT_TRUE(m_adapter.requestAsyncScreenshot(config));

    m_adapter.clearRecords();
    m_adapter.draw2DPrimitives(*m_view);
    const u32 quadAt = m_adapter.find(R::Call_DrawQuad2D);
    const u32 copyAt = m_adapter.find(R::Call_CopyRenderTargetToScreenshot);
    ASSERT_LT(quadAt, m_adapter.getRecordCount()) << m_adapter.dump().cStr();
    ASSERT_LT(copyAt, m_adapter.getRecordCount()) << m_adapter.dump().cStr();
    EXPECT_LT(quadAt, copyAt);
    EXPECT_EQ(m_adapter.getAsyncScreenshotFrame(), 40u);

    // Not captured twice.
    m_adapter.clearRecords();
    m_adapter.draw2DPrimitives(*m_view);
    EXPECT_EQ(m_adapter.count(R::Call_CopyRenderTargetToScreenshot), 0u);

    GFX_AsyncScreenShotResultData out;
    Singletons::get().m_frameNumber = 41;
    EXPECT_FALSE(m_adapter.askAsyncScreenshotData(out));
    Singletons::get().m_frameNumber = 42;
    m_adapter.clearRecords();
    ASSERT_TRUE(m_adapter.askAsyncScreenshotData(out));
    EXPECT_EQ(m_adapter.count(R::Call_CopyScreenshotSurfaceToRGBABuffer), 1u);
    EXPECT_EQ(m_adapter.count(R::Call_ReleaseScreenshotSurface), 1u);
    EXPECT_EQ(out.m_size, 3u * 5u * 4u);
    ASSERT_NE(out.m_pixels, nullptr);
    Memory::free(out.m_pixels);
}

namespace
{
// A primitive whose draw sets nothing.
class SilentPrimitive : public GFXPrimitive
{
public:
    void directDraw(const RenderPassContext&, GFXAdapter*, f32, f32, f32) override {}
};

// One quad of a walk: its material (a letter of the case's set), its
// colour factor and its lighting factor; '-' is the silent primitive.
struct WalkEntry
{
    char m_material;
    f32 m_red;
    f32 m_lighting;
};

struct WalkCase
{
    const char* m_name;
    std::vector<WalkEntry> m_entries;
    u32 m_binds;
    u32 m_defaultBinds;
};
} // namespace

// Within one walk every quad sets its colour, then binds its own material
// (the default one when it has none), then draws, whatever the quad before
// it set: the same material twice, a changed colour or lighting, materials
// whose binding differs from draw to draw, a primitive in between. A second
// walk of the same list does the same.
TEST_F(PrimitiveDrawRecordingTest, EveryQuadOfAWalkBindsItsMaterial)
{
    GFX_MATERIAL plainA;
    GFX_MATERIAL plainB;
    plainB.setBlendMode(GFX_BLEND_COPY);
    GFX_MATERIAL uvAnimated;
    uvAnimated.getUVAnim(0).m_flags = GFX_UVANIM::UVANIM_F_TRANS;
    GFX_MATERIAL selfOverlap;
    selfOverlap.setNoSelfOverlap(true);
    GFX_MATERIAL alphaFade;
    alphaFade.setMaterialType(GFX_MATERIAL::MatType_AlphaFade);
    const auto materialOf = [&](char letter) -> GFX_MATERIAL*
    {
        switch (letter)
        {
        case 'A':
            return &plainA;
        case 'B':
            return &plainB;
        case 'U':
            return &uvAnimated;
        case 'S':
            return &selfOverlap;
        case 'F':
            return &alphaFade;
        default:
            return nullptr;
        }
    };

    const std::vector<WalkCase> cases = {
        {"one material and colour", {{'A', 1, 1}, {'A', 1, 1}, {'A', 1, 1}}, 3, 0},
        {"the material changes and comes back", {{'A', 1, 1}, {'A', 1, 1}, {'B', 1, 1}, {'A', 1, 1}}, 4, 0},
        {"the colour changes", {{'A', 1, 1}, {'A', 0.5f, 1}, {'A', 0.5f, 1}}, 3, 0},
        {"other lighting", {{'A', 1, 1}, {'A', 1, 2}}, 2, 0},
        {"UV-animated", {{'U', 1, 1}, {'U', 1, 1}}, 2, 0},
        {"no self-overlap", {{'S', 1, 1}, {'S', 1, 1}}, 2, 0},
        {"alpha fade", {{'F', 1, 1}, {'F', 1, 1}}, 2, 0},
        {"a primitive in between", {{'A', 1, 1}, {'-', 1, 1}, {'A', 1, 1}}, 2, 0},
        {"no material", {{'0', 1, 1}, {'0', 1, 1}}, 0, 2},
    };
    for (const WalkCase& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        std::vector<Quad3DPrim> quads(c.m_entries.size());
        SilentPrimitive silent;
        GFX_Zlist<GFXPrimitive>& list = node().m_mainList;
        list.reset();
        std::vector<Quad3DPrim*> listed;
        for (u32 i = 0; i < c.m_entries.size(); ++i)
        {
            const WalkEntry& entry = c.m_entries[i];
            if (entry.m_material == '-')
            {
                list.push(&silent, static_cast<f32>(i));
                continue;
            }
            Quad3DPrim& quad = quads[i];
            quad.m_material = materialOf(entry.m_material);
            quad.getCommonParam().m_colorFactor = Color(entry.m_red, 1, 1, 1);
            quad.getCommonParam().m_lightingFactor = entry.m_lighting;
            list.push(&quad, static_cast<f32>(i));
            listed.push_back(&quad);
        }

        for (u32 walk = 0; walk < 2; ++walk)
        {
            SCOPED_TRACE(walk == 0 ? "first walk" : "second walk");
            RenderPassContext regular(&list);
            m_adapter.clearRecords();
            m_adapter.drawRenderPass(regular);
            EXPECT_EQ(m_adapter.count(R::Call_SetGfxMaterial), c.m_binds) << m_adapter.dump().cStr();
            EXPECT_EQ(m_adapter.count(R::Call_SetGfxMatDefault), c.m_defaultBinds);
            EXPECT_EQ(m_adapter.count(R::Call_SetGlobalColor), listed.size());
            EXPECT_EQ(m_adapter.count(R::Call_SetFogColor), listed.size());
            EXPECT_EQ(m_adapter.count(R::Call_Draw3DQuad), listed.size());

            // Colour, binding, draw: quad by quad, each with its own material.
            std::vector<const R::Record*> steps;
            for (const R::Record& r : m_adapter.getRecords())
            {
                if (r.m_call == R::Call_SetGlobalColor || r.m_call == R::Call_SetGfxMaterial ||
                    r.m_call == R::Call_SetGfxMatDefault || r.m_call == R::Call_Draw3DQuad)
                    steps.push_back(&r);
            }
            ASSERT_EQ(steps.size(), 3 * listed.size()) << m_adapter.dump().cStr();
            for (u32 q = 0; q < listed.size(); ++q)
            {
                const Quad3DPrim* quad = listed[q];
                EXPECT_EQ(steps[3 * q]->m_call, R::Call_SetGlobalColor) << "quad " << q;
                EXPECT_EQ(steps[3 * q]->m_f[0], quad->getCommonParam().m_colorFactor.m_r) << "quad " << q;
                if (quad->m_material != nullptr)
                {
                    EXPECT_EQ(steps[3 * q + 1]->m_call, R::Call_SetGfxMaterial) << "quad " << q;
                    EXPECT_EQ(steps[3 * q + 1]->m_ptr, quad->m_material) << "quad " << q;
                }
                else
                {
                    EXPECT_EQ(steps[3 * q + 1]->m_call, R::Call_SetGfxMatDefault) << "quad " << q;
                }
                EXPECT_EQ(steps[3 * q + 2]->m_call, R::Call_Draw3DQuad) << "quad " << q;
                EXPECT_EQ(steps[3 * q + 2]->m_ptr, quad) << "quad " << q;
            }
        }

        // Drawn one by one outside a walk, every quad sets everything too.
        m_adapter.clearRecords();
        RenderPassContext direct(&list);
        for (Quad3DPrim* quad : listed)
            quad->directDraw(direct, &m_adapter, 0.0f, 0.0f, 0.0f);
        const u32 drawn = m_adapter.count(R::Call_Draw3DQuad);
        EXPECT_EQ(drawn, listed.size());
        EXPECT_EQ(m_adapter.count(R::Call_SetGlobalColor), drawn);
        EXPECT_EQ(m_adapter.count(R::Call_SetFogColor), drawn);
        EXPECT_EQ(m_adapter.count(R::Call_SetGfxMaterial) + m_adapter.count(R::Call_SetGfxMatDefault), drawn);
        list.reset();
    }
}
