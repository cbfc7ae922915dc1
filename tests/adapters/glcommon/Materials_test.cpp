// The drawing layer: materials to draw-call state, the pass filter, the
// shader variant chosen for a draw and the constant registers it fills.

#include "MaterialFixture.h"

#include "core/math/Matrix44.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/ZOR_shader.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/singleton/Singletons.h"

#include <cmath>

namespace ZOR
{
namespace
{
class MaterialsTest : public Test::MaterialTest
{
};

TEST_F(MaterialsTest, PassFilterFollowsThePassKindAndTemplate)
{
    struct Case
    {
        GFX_ZLIST_PASS_TYPE pass;
        u32 kind;
        u32 blend;
        bool regular;
        bool expected;
    };
    const Case cases[] = {
        // The depth pre-pass takes only opaque-like blends of regular materials.
        {GFX_ZLIST_PASS_ZPREPASS, 0, 6, true, false},
        {GFX_ZLIST_PASS_ZPREPASS, 0, 12, true, true},
        {GFX_ZLIST_PASS_ZPREPASS, 0, 12, false, false},
        {GFX_ZLIST_PASS_ZPREPASS, 1, 2, true, false},
        {GFX_ZLIST_PASS_REGULAR, 0, 6, true, true},
        {GFX_ZLIST_PASS_REGULAR, 0, 2, false, false},
        {GFX_ZLIST_PASS_2D, 0, 2, true, true},
        {GFX_ZLIST_PASS_FRONT_LIGHT, 0, 2, true, false},
        {GFX_ZLIST_PASS_REFRACTION, 1, 2, false, true},
        {GFX_ZLIST_PASS_REFRACTION, 0, 2, true, false},
        // Reflection is not drawn here, so neither reflection pass takes anything.
        {GFX_ZLIST_PASS_REFLECTION_PREPASS, 7, 2, true, false},
        {GFX_ZLIST_PASS_REFLECTION, 0, 2, true, false},
        {GFX_ZLIST_PASS_FLUID, 8, 2, false, true},
        {GFX_ZLIST_PASS_FLUID, 9, 2, true, false},
        {GFX_ZLIST_PASS_MASK, 3, 2, false, true},
        {GFX_ZLIST_PASS_COUNT, 0, 2, true, false},
    };
    for (const Case& c : cases)
    {
        m_template.m_standardPasses = c.regular;
        m_material.setMaterialType(c.kind);
        m_material.setBlendMode(c.blend);
        m_adapter->setCurrentPass(c.pass);
        EXPECT_EQ(m_adapter->isCurrentPassMaterial(m_material), c.expected)
            << "pass " << c.pass << " kind " << c.kind << " blend " << c.blend;
        DrawCallContext dc(&m_primitive);
        EXPECT_EQ(m_adapter->setGfxMaterial(dc, m_material), c.expected);
        EXPECT_EQ(m_adapter->isMaterialSkipped(), !c.expected);
        // Culling is decided before the filter.
        EXPECT_NE(dc.m_stateCache.m_setGroups & DrawCallStateCache::Group_Cull, 0u);
    }
}

TEST_F(MaterialsTest, AlphaReferenceComesFromTheOverrideOrTheTemplate)
{
    m_template.m_alphaTest = true;
    m_template.m_alphaRef = 128;
    const struct
    {
        u32 override;
        u8 expected;
    } cases[] = {{GFX_MATERIAL::Override_FromTemplate, 128}, {0, 0}, {200, 200}};
    for (const auto& c : cases)
    {
        m_material.setAlphaRefOverride(c.override);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        EXPECT_EQ(dc.m_stateCache.m_alphaRef, c.expected);
        EXPECT_TRUE(dc.m_stateCache.m_alphaTestEnable);
        ASSERT_TRUE(m_adapter->beginDrawCall(dc));
        EXPECT_FLOAT_EQ(m_adapter->getAlphaRefValue(), c.expected / 255.0f);
        m_adapter->endDrawCall(dc);
    }
    // The depth pre-pass leaves the alpha test to the pass's state.
    m_template.m_standardPasses = true;
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_ZPREPASS);
    m_material.setBlendMode(1);
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
    EXPECT_EQ(dc.m_stateCache.m_setGroups & DrawCallStateCache::Group_AlphaTest, 0u);
}

TEST_F(MaterialsTest, StencilLayersCycleFromOneToFifteen)
{
    m_material.setNoSelfOverlap(true);
    EXPECT_EQ(m_adapter->getStencilLayerCounter(), 1);
    for (u32 i = 0; i < 31; ++i)
    {
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        const DrawCallStateCache& st = dc.m_stateCache;
        EXPECT_EQ(st.m_stencilRef, i % 15 + 1) << "draw " << i;
        EXPECT_TRUE(st.m_stencilEnable);
        EXPECT_EQ(st.m_stencilFunc, GFX_CMP_NOTEQUAL);
        EXPECT_EQ(st.m_stencilPassOp, GFX_STENCIL_REPLACE);
        EXPECT_EQ(st.m_stencilFailOp, GFX_STENCIL_KEEP);
        EXPECT_EQ(st.m_stencilReadMask, 15);
        EXPECT_EQ(st.m_stencilWriteMask, 15);
    }
}

TEST_F(MaterialsTest, StencilModesAndDepthOnlyMaterialsSetTheirStates)
{
    {
        m_material.setStencilMode(GFX_MATERIAL::StencilMode_Write);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        const DrawCallStateCache& st = dc.m_stateCache;
        EXPECT_EQ(st.m_stencilFunc, GFX_CMP_ALWAYS);
        EXPECT_EQ(st.m_stencilPassOp, GFX_STENCIL_REPLACE);
        EXPECT_EQ(st.m_stencilRef, 0x10);
        EXPECT_EQ(st.m_colorWriteMask & 0xF, 0);
        EXPECT_FALSE(st.m_depthTestEnable);
        EXPECT_FALSE(st.m_depthWriteEnable);
    }
    {
        m_material.setStencilMode(GFX_MATERIAL::StencilMode_Test);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        EXPECT_EQ(dc.m_stateCache.m_stencilFunc, GFX_CMP_NOTEQUAL);
        EXPECT_EQ(dc.m_stateCache.m_stencilPassOp, GFX_STENCIL_ZERO);
    }
    {
        // Stencil mode 1 hands the first two vectors to registers 22-23.
        m_material.setStencilMode(GFX_MATERIAL::StencilMode_Vectors);
        m_material.getMatParams().m_vectors[0] = GFX_Vector4{1, 2, 3, 4};
        m_material.getMatParams().m_vectors[1] = GFX_Vector4{5, 6, 7, 8};
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(22)[0], 1.0f);
        EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(23)[3], 8.0f);
    }
    {
        m_material.setStencilMode(GFX_MATERIAL::StencilMode_None);
        m_material.setMaterialType(GFX_MATERIAL::MatType_10);
        m_material.getMatParams().m_floats[0] = 2.0f;
        m_material.getParamBlock().m_values[0] = 3.0f;
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        EXPECT_EQ(dc.m_stateCache.m_colorWriteMask & 0xF, 0);
        EXPECT_TRUE(dc.m_stateCache.m_depthWriteEnable);
        EXPECT_FALSE(dc.m_stateCache.m_alphaTestEnable);
        EXPECT_FLOAT_EQ(m_adapter->getDepthInjectOffset(), 5.0f);
    }
}

TEST_F(MaterialsTest, FluidMaterialsFillTheirPixelRegisters)
{
    m_material.setMaterialType(GFX_MATERIAL::MatType_Fluid);
    GFX_MaterialParamsValues& params = m_material.getMatParams();
    params.m_floats[0] = 4.0f;
    params.m_floats[1] = 2.0f;
    params.m_floats[2] = 0.5f;
    params.m_floats[3] = 1.0f;
    params.m_ints[1] = 1;
    params.m_vectors[4] = GFX_Vector4{9, 8, 7, 6};
    m_adapter->setShaderGroup(m_adapter->getShaderIds().getGroup(ShaderGroup_Font).m_key);
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
    // The selection went back to the default group.
    EXPECT_EQ(m_adapter->getShaderGroup(), m_adapter->getDefaultShaderGroupKey());
    const f32* r26 = m_adapter->getPixelRegister(26);
    const f32* r27 = m_adapter->getPixelRegister(27);
    EXPECT_FLOAT_EQ(r26[0], 4.0f);
    EXPECT_FLOAT_EQ(r26[3], 1.0f);
    // 1 / (A - B), B / (A - B), 2 / C, 1 / (A - B) - B / (A - B).
    EXPECT_FLOAT_EQ(r27[0], 0.5f);
    EXPECT_FLOAT_EQ(r27[1], 1.0f);
    EXPECT_FLOAT_EQ(r27[2], 4.0f);
    EXPECT_FLOAT_EQ(r27[3], -0.5f);
    EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(32)[0], 9.0f);
    EXPECT_TRUE(m_adapter->isFluidEmboss());
}

TEST_F(MaterialsTest, RefractionMaterialsWriteAlphaAndMarkTheView)
{
    m_material.setMaterialType(GFX_MATERIAL::MatType_Refraction);
    m_material.getMatParams().m_floats[0] = 0.5f;
    m_material.getMatParams().m_floats[1] = 2.0f;
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REFRACTION);
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
    EXPECT_TRUE(m_adapter->isRefractionSeen());
    EXPECT_EQ(dc.m_stateCache.m_alphaMaskMode, GFX_ALPHAMASK_ADDALPHA);
    // In the refraction pass the colour is written as well.
    EXPECT_EQ(dc.m_stateCache.m_setGroups & DrawCallStateCache::Group_ColorWrite, 0u);

    // Later draws of the view subtract alpha.
    m_material.setMaterialType(0);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    DrawCallContext next(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(next, m_material));
    EXPECT_EQ(next.m_stateCache.m_alphaMaskMode, GFX_ALPHAMASK_SUBALPHA);
    EXPECT_NE(next.m_stateCache.m_colorWriteMask & DrawCallStateCache::ColorWrite_Alpha, 0);

    // The next view starts without.
    m_adapter->beginViewDisplay();
    EXPECT_FALSE(m_adapter->isRefractionSeen());
}

TEST_F(MaterialsTest, InvisibleAlphaBlendedDrawsAreDeclined)
{
    const struct
    {
        f32 alpha;
        GFX_BLENDMODE blend;
        bool drawn;
    } cases[] = {{0.0f, static_cast<GFX_BLENDMODE>(7), false},
                 {0.0f, GFX_BLEND_ALPHA, false},
                 {0.0f, static_cast<GFX_BLENDMODE>(6), true},
                 {0.5f, static_cast<GFX_BLENDMODE>(7), true}};
    for (const auto& c : cases)
    {
        m_adapter->setGlobalColor(Color(1.0f, 1.0f, 1.0f, c.alpha));
        for (CoreShaderGroup g : {ShaderGroup_RenderPCT, ShaderGroup_MaskMaterials})
        {
            m_adapter->resetShaderSelection();
            m_adapter->setShaderGroup(m_adapter->getShaderIds().getGroup(g).m_key);
            DrawCallContext dc(&m_primitive);
            dc.m_stateCache.m_blendMode = c.blend;
            const bool drawn = m_adapter->beginDrawCall(dc);
            EXPECT_EQ(drawn, c.drawn) << "group " << g << " alpha " << c.alpha << " blend " << c.blend;
            if (drawn)
                m_adapter->endDrawCall(dc);
        }
    }
    // Other groups draw whatever the colour.
    m_adapter->setGlobalColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    m_adapter->resetShaderSelection();
    m_adapter->setShaderGroup(m_adapter->getShaderIds().getGroup(ShaderGroup_Movie).m_key);
    m_adapter->setVertexShaderEntry(0, 0);
    m_adapter->setPixelShaderEntry(0, 0);
    DrawCallContext dc(&m_primitive);
    dc.m_stateCache.m_blendMode = static_cast<GFX_BLENDMODE>(7);
    EXPECT_TRUE(m_adapter->beginDrawCall(dc));
    m_adapter->endDrawCall(dc);
}

TEST_F(MaterialsTest, DefaultVariantFollowsTheFormatAndTheDrawsOptions)
{
    ZOR_shader* pct = group(ShaderGroup_RenderPCT);
    ASSERT_NE(pct, nullptr);
    const u64 texture = pctDefine(RenderPCT_TEXTURE);
    const u64 zinject = pctDefine(RenderPCT_ZINJECT);
    const u64 skinning = pctDefine(RenderPCT_SKINNING);
    const u64 vertexNormal = pctDefine(RenderPCT_VERTEX_NORMAL);
    const u64 outline = pctDefine(RenderPCT_OUTLINE);
    const u64 saturation = pctDefine(RenderPCT_SATURATION);
    const u8 defaultVS = pctVertexEntry(RenderPCT_VS_default);
    const u8 defaultPS = pctPixelEntry(RenderPCT_PS_default);

    struct Case
    {
        const char* name;
        u32 format;
        GFX_ZLIST_PASS_TYPE pass;
        f32 outlineSize;
        f32 saturation;
        u64 vsDefines;
        u64 psDefines;
    };
    const Case cases[] = {
        // Depth injection is on in every pass but 3D, 2D and screenshots.
        {"textured, regular", 7, GFX_ZLIST_PASS_REGULAR, 0.0f, 0.0f, texture | zinject, texture},
        {"textured, 2D", 7, GFX_ZLIST_PASS_2D, 0.0f, 0.0f, texture, texture},
        {"colour only", 3, GFX_ZLIST_PASS_2D, 0.0f, 0.0f, 0, 0},
        {"skinned", 0x30007, GFX_ZLIST_PASS_2D, 0.0f, 0.0f, texture | skinning, texture},
        // Normals select no variant of their own (masked out), and leave the
        // pixel side without 3D lighting.
        {"skinned with normals", 0x3000f, GFX_ZLIST_PASS_2D, 0.0f, 0.0f, texture | skinning | vertexNormal, texture},
        {"outlined", 7, GFX_ZLIST_PASS_2D, 2.0f, 0.0f, texture, texture | outline},
        {"desaturated", 7, GFX_ZLIST_PASS_2D, 0.0f, 0.5f, texture, texture | saturation},
    };
    for (const Case& c : cases)
    {
        m_param.m_effectColor = Color(0.25f, 0.5f, 0.75f, c.outlineSize);
        m_param.m_effectValue = 3.0f;
        m_param.m_effectAlphaScale = 4.0f;
        m_param.m_defaultShaderValue = c.saturation;
        m_adapter->setCurrentPass(c.pass);
        m_adapter->resetShaderSelection();
        m_adapter->setVertexFormat(c.format);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        ASSERT_TRUE(m_adapter->beginDrawCall(dc)) << c.name;
        EXPECT_EQ(m_adapter->getVertexShaderEntry(), defaultVS) << c.name;
        EXPECT_EQ(m_adapter->getVertexShaderDefines(), c.vsDefines) << c.name;
        void* vs = pct->getVertexShaderBinary(defaultVS, c.vsDefines);
        void* ps = pct->getPixelShaderBinary(defaultPS, c.psDefines);
        EXPECT_NE(vs, nullptr) << c.name << ": variant not packed";
        EXPECT_NE(ps, nullptr) << c.name << ": variant not packed";
        EXPECT_EQ(m_adapter->getCurrentVertexShader(), vs) << c.name;
        EXPECT_EQ(m_adapter->getCurrentPixelShader(), ps) << c.name;
        if (c.outlineSize > 0.0f)
        {
            const f32* r0 = m_adapter->getPixelRegister(0);
            const f32* r1 = m_adapter->getPixelRegister(1);
            EXPECT_FLOAT_EQ(r0[2], 0.75f);
            EXPECT_FLOAT_EQ(r0[3], 2.0f);
            EXPECT_FLOAT_EQ(r1[0], 3.0f);
            EXPECT_FLOAT_EQ(r1[1], 2.0f * 0.5f * 4.0f);
        }
        EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(5)[2], c.saturation);
        m_adapter->endDrawCall(dc);
    }
}

TEST_F(MaterialsTest, MaskedGroupPicksTheFriezeEntryAndTheMaskedTexturePixelEntry)
{
    const ShaderGroupIds& ids = m_adapter->getShaderIds().getGroup(ShaderGroup_MaskMaterials);
    ZOR_shader* masks = group(ShaderGroup_MaskMaterials);
    ASSERT_NE(masks, nullptr);
    const struct
    {
        u32 format;
        u32 kind;
        u8 vsEntry;
        u8 psEntry;
    } cases[] = {{0x8187, GFX_MATERIAL::MatType_MaskedTexture, ids.m_vertexEntries[1], ids.m_pixelEntries[0]},
                 {7, GFX_MATERIAL::MatType_Mask, ids.m_vertexEntries[0], ids.m_pixelEntries[1]}};
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_2D);
    for (const auto& c : cases)
    {
        m_material.setMaterialType(c.kind);
        m_adapter->resetShaderSelection();
        m_adapter->setShaderGroup(ids.m_key);
        m_adapter->setVertexFormat(c.format);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        ASSERT_TRUE(m_adapter->beginDrawCall(dc));
        EXPECT_EQ(m_adapter->getVertexShaderEntry(), c.vsEntry);
        void* ps = masks->getPixelShaderBinary(c.psEntry, 0);
        EXPECT_NE(ps, nullptr);
        EXPECT_EQ(m_adapter->getCurrentPixelShader(), ps);
        m_adapter->endDrawCall(dc);
    }
}

TEST_F(MaterialsTest, MaskPassWritesOneChannelByMaskUsage)
{
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_MASK);
    const struct
    {
        GFXPrimitiveParam::MaskUsage usage;
        u8 channel;
    } cases[] = {{GFXPrimitiveParam::MaskUsage_MaskAndScene, DrawCallStateCache::ColorWrite_Green},
                 {GFXPrimitiveParam::MaskUsage_MaskOnly, DrawCallStateCache::ColorWrite_Red}};
    for (const auto& c : cases)
    {
        m_param.m_maskUsage = c.usage;
        m_adapter->resetShaderSelection();
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
        ASSERT_TRUE(m_adapter->beginDrawCall(dc));
        EXPECT_EQ(m_adapter->getColorMaskCache() & 0xF, c.channel);
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_EQ(mask[0] == GL_TRUE, c.channel == DrawCallStateCache::ColorWrite_Red);
        EXPECT_EQ(mask[1] == GL_TRUE, c.channel == DrawCallStateCache::ColorWrite_Green);
        m_adapter->endDrawCall(dc);
    }
}

TEST_F(MaterialsTest, BeginDrawCallFillsTheMatrixAndColourRegisters)
{
    Matrix44 world;
    world.setRow(3, 10.0f, 20.0f, 30.0f, 1.0f);
    m_adapter->setMatrixTransform(world);
    m_adapter->setGlobalColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(dc, m_material));
    ASSERT_TRUE(m_adapter->beginDrawCall(dc));
    const Matrix44& wvp = m_adapter->getWorldViewProj().getWorldViewProj();
    // Register c holds column c: a shader gets (p x M)[c] as dot(register c, p).
    for (u32 c = 0; c < 4; ++c)
    {
        for (u32 r = 0; r < 4; ++r)
        {
            EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(c)[r], wvp.m[r][c]);
            EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(6 + c)[r], world.m[r][c]);
        }
    }
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(12)[3], 0.4f);
    // Identity UV transform without an animation.
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(4)[0], 1.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(4)[1], 0.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(5)[1], 1.0f);

    // A scrolled animation: u' = u + offset, v' = v - offset (texture v is
    // flipped against the animation's).
    GFX_UVANIM& anim = m_material.getUVAnim(0);
    anim.m_flags = GFX_UVANIM::UVANIM_F_TRANS | GFX_UVANIM::UVANIM_F_FREEZE;
    anim.m_scrollU = 0.25f;
    anim.m_scrollV = 0.5f;
    anim.m_tilingU = 2.0f;
    DrawCallContext scrolled(&m_primitive);
    ASSERT_TRUE(m_adapter->setGfxMaterial(scrolled, m_material));
    ASSERT_TRUE(m_adapter->beginDrawCall(scrolled));
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(4)[0], 0.5f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(4)[2], 0.5f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(5)[1], 1.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(5)[2], -0.5f);
    m_adapter->endDrawCall(scrolled);
    // The screen size defaults to the 2D render size.
    const f32* screen = m_adapter->getPixelRegister(7);
    EXPECT_FLOAT_EQ(screen[0], 64.0f);
    EXPECT_FLOAT_EQ(screen[1], 32.0f);
    EXPECT_FLOAT_EQ(screen[2], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(screen[3], 1.0f / 32.0f);
    m_adapter->endDrawCall(dc);
}

TEST_F(MaterialsTest, InjectedDepthIsClampedBelowOne)
{
    Matrix44 proj;
    proj.m[2][2] = -1.0f;
    proj.m[3][2] = -2.0f;
    m_adapter->getWorldViewProj().setProj(proj);
    const struct
    {
        f32 depthDelta;
        f32 expected;
    } cases[] = {
        {-10.0f, 0.8f},          // (-2 + 10) / 10
        {-1.0f, 0.0f},           // negative: 0
        {0.0f, 0.99999988f},     // on the camera plane: clamped
        {-1.0e-4f, 0.99999988f}, // far above 1: clamped
    };
    for (const auto& c : cases)
    {
        m_adapter->setDrawDepths(0.0f, c.depthDelta, std::fabs(c.depthDelta));
        proj.m[3][2] = c.depthDelta == -1.0e-4f ? 2.0f : -2.0f;
        m_adapter->getWorldViewProj().setProj(proj);
        DrawCallContext dc(&m_primitive);
        u64 defines = 0;
        m_adapter->adjustZInjectShaderVariant(dc, defines, 0x40);
        EXPECT_EQ(defines, 0x40u);
        EXPECT_FLOAT_EQ(m_adapter->getVertexBlockRegister(13)[0], c.expected) << c.depthDelta;
        EXPECT_FLOAT_EQ(m_adapter->getVertexBlockRegister(13)[3], 1.0f);
    }
    // Neither in the 2D pass, nor with the switch off and no request.
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_2D);
    DrawCallContext dc(&m_primitive);
    u64 defines = 0;
    m_adapter->adjustZInjectShaderVariant(dc, defines, 0x40);
    EXPECT_EQ(defines, 0u);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_REGULAR);
    m_adapter->m_useDepthInjection = false;
    m_adapter->adjustZInjectShaderVariant(dc, defines, 0x40);
    EXPECT_EQ(defines, 0u);
    m_param.m_depthInjection = true;
    m_adapter->adjustZInjectShaderVariant(dc, defines, 0x40);
    EXPECT_EQ(defines, 0x40u);
}

TEST_F(MaterialsTest, SeventyOneBonesUploadTheFirstSeventy)
{
    const f32 sentinel = 1234.0f;
    const f32 fill[4] = {sentinel, sentinel, sentinel, sentinel};
    m_adapter->setVertexShaderConstantF(240, fill, 1);
    vector<Matrix44> bones;
    for (u32 i = 0; i < 71; ++i)
    {
        Matrix44 m;
        m.setRow(3, static_cast<f32>(i), 0.0f, 0.0f, 1.0f);
        bones.push_back(m);
    }
    m_adapter->setShaderBonesMatrices(bones);
    // Bone 69: registers 237-239, column 0 = (1, 0, 0, translation x).
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(30 + 3 * 69)[0], 1.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(30 + 3 * 69)[3], 69.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(30 + 3 * 69 + 1)[1], 1.0f);
    EXPECT_FLOAT_EQ(m_adapter->getVertexRegister(240)[0], sentinel);
}

TEST_F(MaterialsTest, UVScrollWrapsIntoPlusMinusEight)
{
    Singletons& singletons = Singletons::get();
    const u32 savedFrame = singletons.m_frameNumber;
    const f32 savedDt = singletons.m_logicDT;
    singletons.m_logicDT = 1.0f / 60.0f;
    for (const f32 speed : {10.0f, -10.0f})
    {
        GFX_UVANIM anim;
        anim.m_flags = GFX_UVANIM::UVANIM_F_TRANS;
        anim.m_speedU = speed;
        anim.m_lastFrame = singletons.m_frameNumber;
        UVTransform out;
        for (u32 frame = 0; frame < 60; ++frame)
        {
            ++singletons.m_frameNumber;
            m_adapter->computeUVAnim(anim, out);
            EXPECT_LT(std::fabs(anim.m_scrollU), 8.0f);
        }
        EXPECT_NEAR(anim.m_scrollU, speed > 0.0f ? 2.0f : -2.0f, 1e-3f);
        EXPECT_NEAR(out.m_transform.m_pos.x, anim.m_scrollU, 1e-6f);
        // A frozen animation stays where it is.
        anim.m_flags |= GFX_UVANIM::UVANIM_F_FREEZE;
        const f32 before = anim.m_scrollU;
        ++singletons.m_frameNumber;
        m_adapter->computeUVAnim(anim, out);
        EXPECT_EQ(anim.m_scrollU, before);
    }
    singletons.m_frameNumber = savedFrame;
    singletons.m_logicDT = savedDt;
}

TEST_F(MaterialsTest, UVRotationTurnsAboutThePivot)
{
    GFX_UVANIM anim;
    anim.m_flags = GFX_UVANIM::UVANIM_F_ROTATE | GFX_UVANIM::UVANIM_F_FREEZE;
    anim.m_rotation = -1.5707964f;
    anim.m_pivotU = 0.5f;
    anim.m_pivotV = -0.5f;
    UVTransform out;
    m_adapter->computeUVAnim(anim, out);
    // The pivot (0.5, 0.5) maps to itself; (1, 0.5) turns a quarter.
    const Vec2d pivot = out.m_transform.transformPos(Vec2d(0.5f, 0.5f));
    EXPECT_NEAR(pivot.x, 0.5f, 1e-6f);
    EXPECT_NEAR(pivot.y, 0.5f, 1e-6f);
    const Vec2d turned = out.m_transform.transformPos(Vec2d(1.0f, 0.5f));
    EXPECT_NEAR(turned.x, 0.5f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
}

TEST_F(MaterialsTest, FontSelectionCarriesItsDefinesAndGradientRegisters)
{
    const ShaderGroupIds& font = m_adapter->getShaderIds().getGroup(ShaderGroup_Font);
    ZOR_shader* fonts = group(ShaderGroup_Font);
    ASSERT_NE(fonts, nullptr);
    GFX_Vector4 gradient{0.25f, 2.0f, 0.0f, 0.0f};
    m_adapter->setShaderForFont(true, true, gradient, Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_adapter->getShaderGroup(), font.m_key);
    EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(0)[1], 2.0f);
    EXPECT_FLOAT_EQ(m_adapter->getPixelRegister(1)[0], 1.0f);
    DrawCallContext dc(&m_primitive);
    ASSERT_TRUE(m_adapter->beginDrawCall(dc));
    // The regular pass injects depth.
    EXPECT_EQ(m_adapter->getVertexShaderDefines(), font.m_defines[2]);
    void* vs = fonts->getVertexShaderBinary(font.m_vertexEntries[0], font.m_defines[2]);
    void* ps = fonts->getPixelShaderBinary(font.m_pixelEntries[0], font.m_defines[0] | font.m_defines[1]);
    EXPECT_NE(vs, nullptr);
    EXPECT_NE(ps, nullptr);
    EXPECT_EQ(m_adapter->getCurrentVertexShader(), vs);
    EXPECT_EQ(m_adapter->getCurrentPixelShader(), ps);
    m_adapter->endDrawCall(dc);

    // The overdraw display draws text with the default group's overdraw program.
    m_adapter->m_overDrawDisplay = true;
    m_adapter->setShaderForFont(false, false, gradient, Color());
    EXPECT_EQ(m_adapter->getShaderGroup(), m_adapter->getDefaultShaderGroupKey());
    EXPECT_EQ(m_adapter->getVertexShaderEntry(), pctVertexEntry(RenderPCT_VS_default));
}

TEST_F(MaterialsTest, CoreShadersReleaseAndReload)
{
    GFXAdapter_shaderManager& shaders = m_adapter->getShaderManager();
    for (const CoreShaderGroupNames& names : CoreShaderGroups)
        EXPECT_NE(shaders.getShaderKey(names.m_group), GFXAdapter_shaderManager::InvalidKey) << names.m_group;
    m_adapter->releaseCoreShaders();
    for (const CoreShaderGroupNames& names : CoreShaderGroups)
        EXPECT_EQ(shaders.getShaderKey(names.m_group), GFXAdapter_shaderManager::InvalidKey) << names.m_group;
    EXPECT_TRUE(m_adapter->loadCoreShaders());
    EXPECT_EQ(m_adapter->getShaderGroup(), shaders.getShaderKey("renderPCT.fx"));
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
class MaterialDrawTest : public Test::GLAdapterTest
{
};

// Position and packed colour (red first in memory): vertex format 3.
struct ColoredVertex
{
    f32 x, y, z;
    u8 rgba[4];
};

TEST_F(MaterialDrawTest, A2DQuadDrawsWithTheVertexColourTimesTheGlobalColour)
{
    m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 0.0f, 0.0f, 1.0f, 1.0f);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_2D);
    m_adapter->init2DRender();
    m_adapter->setDefaultGFXPrimitiveParam();
    m_adapter->setGlobalColor(Color(1.0f, 0.5f, 1.0f, 1.0f));
    m_adapter->resetShaderSelection();
    m_adapter->setVertexFormat(3);

    // The left half of the 64 x 32 screen, as two triangles.
    const ColoredVertex quad[6] = {
        {0, 0, 0, {255, 255, 0, 255}}, {32, 0, 0, {255, 255, 0, 255}},  {32, 32, 0, {255, 255, 0, 255}},
        {0, 0, 0, {255, 255, 0, 255}}, {32, 32, 0, {255, 255, 0, 255}}, {0, 32, 0, {255, 255, 0, 255}},
    };
    RenderPassContext pass;
    PrimitiveContext primitive(&pass, &m_adapter->getDefaultPrimitiveParam());
    DrawCallContext dc(&primitive);
    ASSERT_TRUE(m_adapter->setGfxMatDefault(dc));
    m_adapter->DrawPrimitive(dc, GFX_TRIANGLE_LIST, quad, 6);
    m_adapter->end2DRender();

    const std::vector<u8> pixels = readBack();
    const u32 inside = ZOR::Test::pixelAt(pixels, m_width, 16, 16);
    EXPECT_EQ(inside >> 24, 255u);
    EXPECT_NEAR(static_cast<i32>((inside >> 16) & 0xFF), 128, 1);
    EXPECT_EQ((inside >> 8) & 0xFF, 0u);
    EXPECT_EQ(ZOR::Test::pixelAt(pixels, m_width, 48, 16) >> 8, 0x0000FFu);
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
class FontDrawTest : public Test::GLAdapterTest
{
};

// Position, packed colour and texture coordinate: vertex format 7.
struct TexturedVertex
{
    f32 x, y, z;
    u8 rgba[4];
    f32 u, v;
};

TEST_F(FontDrawTest, GradientTextBlendsTheVertexColourIntoTheGradientColour)
{
    m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR | GFXAdapter::GFX_CLEAR_ZBUFFER, 0.0f, 0.0f, 0.0f, 1.0f);
    m_adapter->setCurrentPass(GFX_ZLIST_PASS_2D);
    m_adapter->init2DRender();
    m_adapter->setDefaultGFXPrimitiveParam();
    m_adapter->resetShaderSelection();
    m_adapter->setVertexFormat(7);
    ASSERT_NE(m_adapter->getWhiteOpaqueTexture(), nullptr);
    m_adapter->SetTexture(0, m_adapter->getWhiteOpaqueTexture(), false);
    // The gradient runs over the texture v from 0 to 1, into red.
    GFX_Vector4 gradient{0.0f, 1.0f, 0.0f, 0.0f};
    m_adapter->setShaderForFont(false, true, gradient, Color(1.0f, 0.0f, 0.0f, 1.0f));

    const u8 green[4] = {0, 255, 0, 255};
    const TexturedVertex quad[6] = {
        {0, 0, 0, {green[0], green[1], green[2], green[3]}, 0, 0},
        {64, 0, 0, {green[0], green[1], green[2], green[3]}, 1, 0},
        {64, 32, 0, {green[0], green[1], green[2], green[3]}, 1, 1},
        {0, 0, 0, {green[0], green[1], green[2], green[3]}, 0, 0},
        {64, 32, 0, {green[0], green[1], green[2], green[3]}, 1, 1},
        {0, 32, 0, {green[0], green[1], green[2], green[3]}, 0, 1},
    };
    RenderPassContext pass;
    PrimitiveContext primitive(&pass, &m_adapter->getDefaultPrimitiveParam());
    DrawCallContext dc(&primitive);
    m_adapter->DrawPrimitive(dc, GFX_TRIANGLE_LIST, quad, 6);
    m_adapter->end2DRender();

    const std::vector<u8> pixels = readBack();
    // Row r has v = (r + 0.5) / 32 between its two ends.
    for (const u32 row : {0u, 16u, 31u})
    {
        const u32 p = ZOR::Test::pixelAt(pixels, m_width, 32, row);
        const f32 t = (static_cast<f32>(row) + 0.5f) / 32.0f;
        EXPECT_NEAR(static_cast<f32>(p >> 24), 255.0f * t, 2.0f) << "row " << row;
        EXPECT_NEAR(static_cast<f32>((p >> 16) & 0xFF), 255.0f * (1.0f - t), 2.0f) << "row " << row;
    }
}
} // namespace
} // namespace ZOR
