#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/object/ObjectRef.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/FontText.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/RenderParamManager.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
using Rec = GFXAdapter_Recording;

std::string dump(const Rec& adapter)
{
    return adapter.dump().cStr();
}

// Packs a pixel's four bytes, red first.
u32 pixelAt(const Texture& texture, u32 i)
{
    const u8* p = texture.getPixelCopy() + 4 * i;
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}
} // namespace

TEST(GFXAdapterLifeCycle, ConstructionSetsTheOwnedManagersAndDefaults)
{
    Rec adapter;
    EXPECT_EQ(GFXAdapter::getptr(), &adapter);
    ASSERT_NE(adapter.getLightManager(), nullptr);
    EXPECT_EQ(adapter.getLightManager()->getAmbientColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(adapter.getLightManager()->getSecondLightColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(adapter.getRenderParamManager(), nullptr);
    EXPECT_EQ(adapter.getCurrentPass(), GFX_ZLIST_PASS_REGULAR);
    EXPECT_TRUE(adapter.getDefaultPrimitiveParam() == GFXPrimitiveParam::ms_defaultNoFog);
    EXPECT_EQ(adapter.getCurrentClearColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(adapter.getDefaultClearColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(adapter.isUseStaticFog());
    EXPECT_EQ(adapter.getWhiteOpaqueTexture(), nullptr);
    EXPECT_EQ(adapter.getMaskBuffer(), nullptr);
}

TEST(GFXAdapterLifeCycle, TheDestructorClearsTheInstanceOnlyWhenItIsStillItself)
{
    auto* first = new Rec();
    {
        Rec second;
        EXPECT_EQ(GFXAdapter::getptr(), &second);
        delete first; // no longer the instance: leaves it alone
        EXPECT_EQ(GFXAdapter::getptr(), &second);
    }
    EXPECT_EQ(GFXAdapter::getptr(), nullptr);
}

TEST(GFXAdapterLifeCycle, InitMakesGenericTexturesAndPatchGridsThenShutdownReleasesEverything)
{
    Rec adapter;
    adapter.setResolution(64, 32, false);
    ASSERT_TRUE(adapter.init());
    u32 w = 4;
    u32 h = 4;
    ASSERT_NE(adapter.getPatchGridIndexBuffer(w, h), nullptr);
    ASSERT_NE(adapter.getPatchGridVertexBuffer(w, h), nullptr);
    ASSERT_NE(adapter.needSpriteIndexBuffer(1), nullptr);
    adapter.createMaskBuffer();
    ASSERT_NE(adapter.getMaskBuffer(), nullptr);
    ASSERT_TRUE(adapter.getShaderManager().loadShaderGroup(String8("renderPCT.fx")));

    // A removal delayed by nine frames is still carried out.
    ZOR_VertexBuffer* delayed = adapter.createVertexBuffer(4, 0, 16, false, VB_T_NONE);
    ASSERT_NE(delayed, nullptr);
    adapter.removeVertexBufferDelay(delayed, 9);

    adapter.clearRecords();
    adapter.destroyResources();
    EXPECT_EQ(adapter.getMaskBuffer(), nullptr);
    EXPECT_EQ(adapter.getWhiteOpaqueTexture(), nullptr);
    EXPECT_EQ(adapter.getGreyOpaqueTexture(), nullptr);
    EXPECT_EQ(adapter.getSpriteIndexBuffer(), nullptr);
    EXPECT_EQ(adapter.getShaderManager().getGroupCount(), 0u);
    EXPECT_EQ(adapter.count(Rec::Call_CleanupTexture), 4u) << dump(adapter);
    // 11 patch-grid vertex buffers and the delayed one.
    EXPECT_EQ(adapter.count(Rec::Call_ReleaseVertexBuffer), GFXAdapter::PatchGridCount + 1) << dump(adapter);
    // 11 patch-grid index buffers and the sprite buffer.
    EXPECT_EQ(adapter.count(Rec::Call_ReleaseIndexBuffer), GFXAdapter::PatchGridCount + 1) << dump(adapter);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingVertexRemovals(), 0u);
    EXPECT_EQ(adapter.getVertexBufferManager().getPendingIndexRemovals(), 0u);

    adapter.destroy();
    EXPECT_EQ(adapter.getLightManager(), nullptr);
    EXPECT_EQ(adapter.getRenderParamManager(), nullptr);
    w = 1;
    h = 1;
    EXPECT_EQ(adapter.getPatchGridIndexBuffer(w, h), nullptr);
    // Both steps again find nothing left to release.
    adapter.destroyResources();
    adapter.destroy();
}

TEST(GFXAdapterLifeCycle, DestroyWithoutDestroyResourcesLosesNoPatchGridBuffer)
{
    // Runs under the leak checker: the buffers the tables named must go.
    Rec adapter;
    ASSERT_TRUE(adapter.init());
    adapter.clearRecords();
    adapter.destroy();
    EXPECT_EQ(adapter.count(Rec::Call_ReleaseVertexBuffer), GFXAdapter::PatchGridCount);
    EXPECT_EQ(adapter.count(Rec::Call_ReleaseIndexBuffer), GFXAdapter::PatchGridCount);
}

TEST(GFXAdapterTextures, GenericTexturesAreCreatedOnceInTheirColours)
{
    Rec adapter;
    adapter.createGenericTextures();
    Texture* white = adapter.getWhiteOpaqueTexture();
    adapter.createGenericTextures();
    EXPECT_EQ(adapter.getWhiteOpaqueTexture(), white);
    EXPECT_EQ(adapter.count(Rec::Call_LoadFromMemory), 4u) << dump(adapter);

    const struct
    {
        Texture* texture;
        u32 pixel;
    } cases[] = {
        {adapter.getWhiteOpaqueTexture(), 0xFFFFFFFFu},
        {adapter.getBlackOpaqueTexture(), 0x000000FFu},
        {adapter.getBlackTranspTexture(), 0x00000000u},
        {adapter.getGreyOpaqueTexture(), 0x808080FFu},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.texture, nullptr);
        ASSERT_NE(c.texture->getPixelCopy(), nullptr);
        EXPECT_EQ(c.texture->getWidth(), 16u);
        EXPECT_EQ(c.texture->getHeight(), 16u);
        EXPECT_EQ(pixelAt(*c.texture, 0), c.pixel);
        EXPECT_EQ(pixelAt(*c.texture, 255), c.pixel);
    }

    adapter.releaseGenericTextures();
    EXPECT_EQ(adapter.count(Rec::Call_CleanupTexture), 4u);
    EXPECT_EQ(adapter.getWhiteOpaqueTexture(), nullptr);
    adapter.releaseGenericTextures(); // nothing left
    EXPECT_EQ(adapter.count(Rec::Call_CleanupTexture), 4u);
}

TEST(GFXAdapterTextures, MonochromeChannelsAreScaledBy256AndLimited)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const struct
    {
        Color color;
        u32 pixel;
    } cases[] = {
        // 2 x 256 exceeds 255, -1 is raised to 0, 0.5 gives 128, 1 gives 255.
        {Color(2.0f, -1.0f, 0.5f, 1.0f), 0xFF0080FFu},
        {Color(0.99f, 0.0f, 0.25f, 0.001f), 0xFD004000u},
        {Color(nan, 1.0f, nan, 0.0f), 0x00FF0000u},
    };
    for (const auto& c : cases)
    {
        Rec adapter;
        Texture texture{Path()};
        adapter.createTextureMonoChrome(texture, c.color);
        const u32 load = adapter.find(Rec::Call_LoadFromMemory);
        ASSERT_LT(load, adapter.getRecordCount());
        const Rec::Record& rec = adapter.getRecord(load);
        EXPECT_EQ(rec.m_ptr, &texture);
        EXPECT_EQ(rec.m_u[0], static_cast<u32>(Texture::PF_RGBA));
        EXPECT_EQ(rec.m_u[1], 0u); // no mip generation
        EXPECT_EQ(rec.m_u[2], 1u);
        EXPECT_EQ(rec.m_f[0], 16.0f);
        EXPECT_EQ(rec.m_f[1], 16.0f);
        ASSERT_NE(texture.getPixelCopy(), nullptr);
        for (u32 i = 0; i < 256; ++i)
            ASSERT_EQ(pixelAt(texture, i), c.pixel) << "pixel " << i;
        EXPECT_EQ(texture.getRatio(), 1.0f);
    }
}

TEST(GFXAdapterTextures, TextureSizeGivesTheRatioAndTheCachedScales)
{
    const struct
    {
        f32 w, h;
        f32 ratioBefore;
        f32 ratio;
    } cases[] = {
        {32.0f, 16.0f, 1.0f, 2.0f}, {16.0f, 64.0f, 1.0f, 0.25f}, {0.0f, 8.0f, 3.0f, 1.0f}, // ratio 0 becomes 1
        {8.0f, 0.0f, 3.0f, 3.0f},                                                          // height 0 keeps the ratio
        {8.0f, 0.0f, 0.0f, 1.0f},                                                          // ... unless it is 0
    };
    for (const auto& c : cases)
    {
        Rec adapter;
        Texture texture{Path()};
        texture.setRatio(c.ratioBefore);
        adapter.setTextureSize(&texture, Size(c.w, c.h));
        EXPECT_EQ(texture.getWidth(), static_cast<u32>(c.w));
        EXPECT_EQ(texture.getHeight(), static_cast<u32>(c.h));
        EXPECT_FLOAT_EQ(texture.getRatio(), c.ratio) << c.w << " x " << c.h;
    }

    Rec adapter;
    Texture texture{Path()};
    adapter.setTextureSize(&texture, Size(32.0f, 8.0f));
    adapter.updateCachedScaleValues(&texture);
    EXPECT_FLOAT_EQ(texture.getScaleU(), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(texture.getScaleV(), 1.0f / 8.0f);
    adapter.setTextureSize(&texture, Size(0.0f, 4.0f));
    adapter.updateCachedScaleValues(&texture);
    EXPECT_EQ(texture.getScaleU(), 0.0f); // never infinite
    EXPECT_FLOAT_EQ(texture.getScaleV(), 0.25f);
    adapter.setTextureSize(nullptr, Size(1.0f, 1.0f));
    adapter.updateCachedScaleValues(nullptr);
}

TEST(GFXAdapterTextures, MaskBufferIsMadeOnceAtScreenSizeAndReleased)
{
    Rec adapter;
    adapter.setResolution(320, 200, false);
    adapter.createMaskBuffer();
    RenderTarget* mask = adapter.getMaskBuffer();
    ASSERT_NE(mask, nullptr);
    adapter.createMaskBuffer();
    EXPECT_EQ(adapter.getMaskBuffer(), mask);
    ASSERT_EQ(adapter.count(Rec::Call_CreateRenderTarget), 1u);
    const Rec::Record& rec = adapter.getRecord(adapter.find(Rec::Call_CreateRenderTarget));
    EXPECT_EQ(rec.m_u[0], 320u);
    EXPECT_EQ(rec.m_u[1], 200u);
    EXPECT_EQ(rec.m_u[2], 1u);
    EXPECT_EQ(rec.m_u[3], 1u);
    EXPECT_EQ(mask->getWidth(), 320u);
    EXPECT_EQ(mask->getHeight(), 200u);
    adapter.destroyMaskBuffer();
    EXPECT_EQ(adapter.getMaskBuffer(), nullptr);
    adapter.destroyMaskBuffer();

    // A platform that cannot make targets leaves it null.
    adapter.setCreatesRenderTargets(false);
    adapter.createMaskBuffer();
    EXPECT_EQ(adapter.getMaskBuffer(), nullptr);
}

TEST(GFXAdapterScreen, SetResolutionResetsTheDeviceOnlyOnAChangeOrWhenForced)
{
    const struct
    {
        u32 w, h;
        bool force;
        u32 resets;
    } steps[] = {
        {640, 480, false, 1}, {640, 480, false, 0}, {640, 480, true, 1}, {640, 400, false, 1}, {600, 400, false, 1},
    };
    Rec adapter;
    for (const auto& s : steps)
    {
        adapter.clearRecords();
        adapter.clearResolutionChanged();
        adapter.setResolution(s.w, s.h, s.force);
        EXPECT_EQ(adapter.count(Rec::Call_ResetDevice), s.resets) << s.w << " x " << s.h << " force " << s.force;
        // Every call raises the flag and rewrites the screen and 2D rectangle.
        EXPECT_TRUE(adapter.isResolutionChanged());
        EXPECT_EQ(adapter.getScreenWidth(), s.w);
        EXPECT_EQ(adapter.getScreenHeight(), s.h);
        EXPECT_EQ(adapter.getRemoteScreenWidth(), s.w);
        EXPECT_EQ(adapter.getScreenAABB().getSize().x, static_cast<f32>(s.w));
    }
    // The platform's game-UI 2D set-up reads and clears the flag.
    adapter.initGameUI2DRender();
    EXPECT_FALSE(adapter.isResolutionChanged());
}

TEST(GFXAdapterScreen, SetClearColorKeepsTheColourWithAlphaZero)
{
    Rec adapter;
    adapter.setClearColor(Color(1.0f, 0.25f, 0.5f, 1.0f));
    EXPECT_EQ(adapter.getCurrentClearColor(), Color(1.0f, 0.25f, 0.5f, 0.0f));
    EXPECT_EQ(adapter.getDefaultClearColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
}

namespace
{
// Only what the base leaves to a platform; records the depth calls the
// base's depthSet forms make.
class BareAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "bare"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    void depthTest(u32 v) override { m_calls += "test" + std::to_string(v) + " "; }
    void depthMask(u32 v) override { m_calls += "mask" + std::to_string(v) + " "; }
    void depthFunc(u32 v) override { m_calls += "func" + std::to_string(v) + " "; }
    void depthBias(f32 a, f32 b) override
    {
        m_calls += "bias" + std::to_string(static_cast<int>(a)) + "," + std::to_string(static_cast<int>(b)) + " ";
    }
    void compute3DTo2D(const Vec3d& in, Vec3d& out) override { out = in + Vec3d(1.0f, 2.0f, 3.0f); }
    std::string m_calls;
};
} // namespace

TEST(GFXAdapterBase, DepthSetFormsCallTheSingleOperationsInOrder)
{
    BareAdapter adapter;
    adapter.depthSet(1, 0);
    EXPECT_EQ(adapter.m_calls, "test1 mask0 ");
    adapter.m_calls.clear();
    adapter.depthSet(0, 1, 2.0f, 3.0f);
    EXPECT_EQ(adapter.m_calls, "test0 mask1 bias2,3 ");
    adapter.m_calls.clear();
    adapter.depthSet(1, 1, 0x203u, 4.0f, 5.0f);
    EXPECT_EQ(adapter.m_calls, "test1 mask1 func515 bias4,5 ");

    Vec3d out;
    adapter.compute3DTo2DViewport(Vec3d(1.0f, 1.0f, 1.0f), out);
    EXPECT_EQ(out, Vec3d(2.0f, 3.0f, 4.0f));
}

TEST(GFXAdapterBase, NeutralAnswersOfTheBase)
{
    BareAdapter adapter;
    adapter.setResolution(100, 50, false);
    EXPECT_EQ(adapter.getWorldViewProjMatrix(), nullptr);
    EXPECT_TRUE(adapter.setScreenProtection(true));
    EXPECT_TRUE(adapter.resetDevice());
    EXPECT_FALSE(adapter.isDeviceLost());
    EXPECT_FALSE(adapter.isForceWriteAlpha());
    EXPECT_EQ(adapter.getTexelOffset(), 0.0f);
    EXPECT_EQ(adapter.getMaxTextureSize(), 0u);
    EXPECT_EQ(adapter.getFluidPassWidth(), 0u);
    EXPECT_EQ(adapter.getReflectionPassHeight(), 0u);
    EXPECT_EQ(adapter.getRemoteScreenWidth(), 100u);
    EXPECT_EQ(adapter.getRemoteScreenHeight(), 50u);
    EXPECT_EQ(adapter.getBufferValue(nullptr, 0, 0, 0), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(adapter.getShaderCompiledPath().isEmpty());
    RenderTargetInfo info;
    EXPECT_EQ(adapter.createRenderTarget(info), nullptr);
    EXPECT_EQ(adapter.getScreenShotTexture(), nullptr);
    u32 w = 7;
    u32 h = 7;
    u32 pitch = 7;
    EXPECT_EQ(adapter.lockDebugRenderTarget(w, h, pitch), nullptr);
    EXPECT_EQ(w + h + pitch, 0u);
    adapter.setUseStaticfog(true);
    EXPECT_TRUE(adapter.isUseStaticFog());
    // Generic textures without a platform loader still exist (empty).
    adapter.preInitDriver();
    EXPECT_NE(adapter.getGreyOpaqueTexture(), nullptr);
    EXPECT_EQ(adapter.getGreyOpaqueTexture()->getPixelCopy(), nullptr);
    // A base that cannot make targets has no mask buffer.
    adapter.createMaskBuffer();
    EXPECT_EQ(adapter.getMaskBuffer(), nullptr);
}

TEST(RenderContext, ConstructorAndViewport)
{
    RenderTarget colour{RenderTargetInfo()};
    RenderTarget depth{RenderTargetInfo()};
    RenderContext none;
    EXPECT_FALSE(none.m_hasColorTarget);
    RenderContext ctx(&colour, &depth);
    EXPECT_EQ(ctx.m_colorTarget, &colour);
    EXPECT_EQ(ctx.m_depthTarget, &depth);
    EXPECT_TRUE(ctx.m_hasColorTarget);
    EXPECT_FALSE(ctx.m_viewportSet);
    RenderContext depthOnly(nullptr, &depth);
    EXPECT_FALSE(depthOnly.m_hasColorTarget);
    ctx.setViewport(1, 2, 30, 40, 0.25f, 0.75f);
    EXPECT_TRUE(ctx.m_viewportSet);
    EXPECT_EQ(ctx.m_viewportX + ctx.m_viewportY + ctx.m_viewportWidth + ctx.m_viewportHeight, 73u);
    EXPECT_EQ(ctx.m_minDepth, 0.25f);
    EXPECT_EQ(ctx.m_maxDepth, 0.75f);
}

TEST(RecordingAdapter, LocksHandOutMemoryThatReadsBack)
{
    Rec adapter;
    ZOR_IndexBuffer* sprites = adapter.needSpriteIndexBuffer(2);
    ASSERT_NE(sprites, nullptr);
    void* mapped = nullptr;
    adapter.LockIndexBuffer(sprites, &mapped);
    ASSERT_NE(mapped, nullptr);
    const u16* indices = static_cast<const u16*>(mapped);
    const u16 expected[] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(indices[i], expected[i]) << i;
    // The last quad the buffer describes, and nothing written past it.
    EXPECT_EQ(indices[6 * (GFXAdapter::SpriteMaxQuads - 1)], 4 * (GFXAdapter::SpriteMaxQuads - 1));
    EXPECT_EQ(indices[6 * GFXAdapter::SpriteMaxQuads], 0u);

    ZOR_VertexBuffer* vb = adapter.createVertexBuffer(8, 0, 16, true, VB_T_NONE);
    ASSERT_NE(vb, nullptr);
    void* first = nullptr;
    adapter.LockVertexBuffer(vb, &first, 0, 128, 0);
    ASSERT_NE(first, nullptr);
    static_cast<u8*>(first)[16] = 0xAB;
    void* second = nullptr;
    adapter.LockVertexBuffer(vb, &second, 16, 16, 0);
    EXPECT_EQ(static_cast<u8*>(second)[0], 0xAB);
    adapter.removeVertexBuffer(vb);
}

TEST(RecordingAdapter, RecordsCallsWithTheirStateAndAReadableForm)
{
    Rec adapter;
    DrawCallStateCache state;
    state.m_blendMode = GFX_BLEND_COPY;
    state.m_setGroups = 0x19;
    adapter.setRenderTargetForPass(GFX_ZLIST_PASS_3D, true);
    adapter.SetDrawCallState(state, 0xFFFFFFFFu, true);
    adapter.beginGPUEvent("a name longer than the record keeps it", GPU_MARKER_ReflectionPass);
    adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 1.0f, 0.5f);
    RenderContext ctx;
    ctx.setViewport(0, 0, 8, 8, 0.0f, 1.0f);
    adapter.setRenderContext(ctx);

    ASSERT_EQ(adapter.getRecordCount(), 5u);
    EXPECT_EQ(adapter.getCurrentPass(), GFX_ZLIST_PASS_3D);
    const Rec::Record& pass = adapter.getRecord(0);
    EXPECT_EQ(pass.m_call, Rec::Call_SetRenderTargetForPass);
    EXPECT_EQ(pass.m_u[0], 1u);
    EXPECT_EQ(pass.m_u[1], 1u);
    const Rec::Record& set = adapter.getRecord(1);
    ASSERT_TRUE(set.m_hasState);
    EXPECT_EQ(set.m_state.m_blendMode, GFX_BLEND_COPY);
    EXPECT_EQ(set.m_state.m_setGroups, 0x19u);
    EXPECT_EQ(set.m_pass, GFX_ZLIST_PASS_3D);
    EXPECT_EQ(std::string(adapter.getRecord(2).m_name).size(), Rec::Record::NameSize - 1);
    EXPECT_EQ(adapter.getRecord(3).m_f[3], 0.5f);
    EXPECT_TRUE(adapter.getRecord(4).m_hasContext);
    EXPECT_EQ(adapter.getRecord(4).m_context.m_viewportWidth, 8u);

    const std::string text = dump(adapter);
    EXPECT_NE(text.find("SetRenderTargetForPass(u 1 1"), std::string::npos) << text;
    EXPECT_NE(text.find("set 0x19"), std::string::npos) << text;
    EXPECT_NE(text.find("BeginGPUEvent"), std::string::npos) << text;

    adapter.setIgnoredCalls(u64(1) << Rec::Call_Clear);
    adapter.clear(1, 0, 0, 0, 0);
    EXPECT_EQ(adapter.count(Rec::Call_Clear), 1u);
    EXPECT_EQ(adapter.find(Rec::Call_Present), adapter.getRecordCount());
}

// Calls are counted whether they are stored or not: without records the
// adapter only counts, its answers and state stay the same, ignored calls are
// neither stored nor counted, and clearing the log clears the counts.
TEST(RecordingAdapter, CountsCallsWithOrWithoutKeepingRecords)
{
    Rec adapter;
    const auto calls = [&]
    {
        adapter.setGlobalColor(Color(0.25f, 0.5f, 0.75f, 1.0f));
        adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 1.0f);
        adapter.clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 1.0f);
        adapter.setRenderTargetForPass(GFX_ZLIST_PASS_3D, true);
    };
    calls();
    ASSERT_EQ(adapter.getRecordCount(), 4u);
    EXPECT_EQ(adapter.getCallCount(), 4u);
    EXPECT_EQ(adapter.getCallCount(Rec::Call_Clear), adapter.count(Rec::Call_Clear));

    adapter.clearRecords();
    EXPECT_EQ(adapter.getCallCount(), 0u);
    adapter.setKeepsRecords(false);
    adapter.setIgnoredCalls(u64(1) << Rec::Call_SetRenderTargetForPass);
    adapter.setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, true);
    calls();
    EXPECT_EQ(adapter.getRecordCount(), 0u);
    EXPECT_EQ(adapter.getCallCount(Rec::Call_Clear), 2u);
    EXPECT_EQ(adapter.getCallCount(Rec::Call_SetGlobalColor), 1u);
    EXPECT_EQ(adapter.getCallCount(Rec::Call_SetRenderTargetForPass), 0u);
    EXPECT_EQ(adapter.getCallCount(), 3u);
    EXPECT_EQ(adapter.getCurrentGlobalColor().m_g, 0.5f);
    EXPECT_EQ(adapter.getCurrentPass(), GFX_ZLIST_PASS_3D);
}

// Records outlive what the calls name: the merged post effect is copied (the
// drawing of a view passes one from its stack), and a 2D quad's values keep
// the order the primitive passes them in (z before angle).
TEST(RecordingAdapter, KeepsThePostEffectAndTheQuadValuesOfACall)
{
    Rec adapter;
    {
        AFXPostProcess merged;
        merged.m_glow.m_use = true;
        merged.m_glow.m_size = 12;
        merged.setFadeFactor(0.25f);
        RenderPassContext ctx;
        ctx.m_state.m_depthTestEnable = false;
        adapter.DrawAFXPostProcess(ctx, merged);
        merged.m_glow.m_size = 3;
    }
    Quad2DPrim quad;
    quad.m_posX = 1.0f;
    quad.m_posY = 2.0f;
    quad.m_width = 3.0f;
    quad.m_height = 4.0f;
    quad.m_z = 5.0f;
    quad.m_angle = 6.0f;
    quad.directDraw(RenderPassContext(), &adapter, 0.0f, 0.0f, 0.0f);

    const Rec::Record& afx = adapter.getRecord(adapter.find(Rec::Call_DrawAFXPostProcess));
    ASSERT_TRUE(afx.m_hasPostProcess);
    EXPECT_TRUE(afx.m_postProcess.m_glow.m_use);
    EXPECT_EQ(afx.m_postProcess.m_glow.m_size, 12u);
    EXPECT_EQ(afx.m_postProcess.getFadeFactor(), 0.25f);
    ASSERT_TRUE(afx.m_hasState);
    EXPECT_FALSE(afx.m_state.m_depthTestEnable);

    const u32 at = adapter.find(Rec::Call_DrawQuad2D);
    ASSERT_LT(at, adapter.getRecordCount()) << adapter.dump().cStr();
    const f32* f = adapter.getRecord(at).m_f;
    EXPECT_EQ((std::vector<f32>{f[0], f[1], f[2], f[3], f[4], f[5]}),
              (std::vector<f32>{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
}

namespace
{
class FontTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
        m_views.push_back(m_view);
    }
    void TearDown() override { View::deleteAll(); }
    ZListViewNode& node() { return *m_adapter.getZlistManager().getNode(*m_view); }

    Rec m_adapter;
    View* m_view = nullptr;
    vector<View*> m_views;
};
} // namespace

TEST_F(FontTextTest, ScreenSpaceTextIsQueuedAsTwoDWorldTextInTheMainList)
{
    FontText flat;
    FontText world;
    world.m_screenSpace = false;
    m_adapter.drawFontText(m_views, &flat, 5.0f, ObjectRef());
    m_adapter.drawFontText(m_views, &world, 2.5f, ObjectRef());
    m_adapter.drawFontText(m_views, nullptr, 4.0f, ObjectRef());

    ASSERT_EQ(node().m_2DLists[5].getCount(), 1u);
    EXPECT_EQ(node().m_2DLists[5][0].m_element, &flat);
    ASSERT_EQ(node().m_mainList.getCount(), 1u);
    EXPECT_EQ(node().m_mainList[0].m_element, &world);
    EXPECT_FLOAT_EQ(node().m_mainList[0].m_depth, 2.5f);
}
