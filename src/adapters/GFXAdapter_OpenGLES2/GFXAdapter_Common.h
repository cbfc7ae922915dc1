#pragma once

#include <algorithm>

#include "core/math/Transform2d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXMaterial.h"

// The drawing layer shared by the platform adapters: it turns materials and
// render passes into draw-call states, texture bindings, shader variants and
// shader constants once, on top of the few operations a platform adapter
// provides. Instantiated once, with the OpenGL ES 2 adapter as Platform.
//
// Shader constants live in two CPU-side register files (256 registers of four
// floats for each stage); the platform uploads a stage's file at the start of
// a draw when the stage is marked changed in the state-dirty word.

namespace ZOR
{
struct GFX_UVANIM;

// A texture-coordinate transform: u' = x axis.x u + y axis.x v + origin.x,
// v' likewise with the second components; plus the animation's two extra
// values, handed to the shaders as they stand.
struct UVTransform
{
    Transform2d m_transform;
    f32 m_extra[2] = {0.0f, 0.0f};
};

template <class Platform>
class GFXAdapter_Common : public GFXAdapter
{
public:
    static constexpr u32 ShaderRegisterCount = 256;
    // Bits of the state-dirty word: texture units 0 to 15 need binding,
    // vertex constants, pixel constants and vertex attributes changed.
    static constexpr u32 DirtyTextureUnits = 0xFFFFu;
    static constexpr u32 DirtyVertexConstants = 1u << 16;
    static constexpr u32 DirtyPixelConstants = 1u << 17;
    static constexpr u32 DirtyVertexAttributes = 1u << 18;
    static constexpr u8 NoShaderEntry = 255;

    GFXAdapter_Common();
    ~GFXAdapter_Common() override;

    // Registers written since the stage was last sent, [first, end): only
    // the uniforms overlapping them are sent again.
    struct DirtyRegisterRange
    {
        u16 first = 0;
        u16 end = ShaderRegisterCount;

        void add(u32 from, u32 to)
        {
            first = static_cast<u16>(std::min<u32>(first, from));
            end = static_cast<u16>(std::max<u32>(end, to));
        }
        void all() { add(0, ShaderRegisterCount); }
        void clear()
        {
            first = ShaderRegisterCount;
            end = 0;
        }
        bool overlaps(u32 from, u32 count) const { return from < end && from + count > first; }
    };

    // Copy registerCount four-float registers from firstRegister on and mark
    // the stage changed where a value differs (an unchanged register is not
    // sent again). Registers past the last one are dropped with a log line
    // (counts may come from data).
    void setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    const f32* getVertexRegister(u32 index) const { return m_vertexRegisters[index]; }
    const f32* getPixelRegister(u32 index) const { return m_pixelRegisters[index]; }

    u32 getStateDirty() const { return m_stateDirty; }
    void markStateDirty(u32 bits)
    {
        m_stateDirty |= bits;
        if ((bits & DirtyVertexConstants) != 0)
            m_vertexDirtyRange.all();
        if ((bits & DirtyPixelConstants) != 0)
            m_pixelDirtyRange.all();
    }

    // Draw-call shader selection, reset before every direct draw: the default
    // group, no explicit entries (the vertex format decides), no defines.
    void resetShaderSelection();
    u8 getShaderGroup() const { return m_shaderGroup; }
    u8 getVertexShaderEntry() const { return m_vsEntry; }
    u64 getVertexShaderDefines() const { return m_vsDefines; }
    u8 getPixelShaderEntry() const { return m_psEntry; }
    u64 getPixelShaderDefines() const { return m_psDefines; }
    void* getCurrentVertexShader() const { return m_currentVertexShader; }
    void* getCurrentPixelShader() const { return m_currentPixelShader; }
    void setVertexShader(void* shader) override { m_currentVertexShader = shader; }
    void setPixelShader(void* shader) override { m_currentPixelShader = shader; }
    // Explicit selection for the next draw (entry 255: the vertex format
    // decides, and the defines join the format's).
    void setShaderGroup(u8 group) { m_shaderGroup = group; }
    void setVertexShaderEntry(u8 entry, u64 defines)
    {
        m_vsEntry = entry;
        m_vsDefines = defines;
    }
    void setPixelShaderEntry(u8 entry, u64 defines)
    {
        m_psEntry = entry;
        m_psDefines = defines;
    }
    // Remembers the vertex selection and makes the group's two variants the
    // current shaders (null where the group has no such variant).
    void setShadersForDrawCall(u8 group, u8 vsEntry, u64 vsDefines, u8 psEntry, u64 psDefines);

    // Start and end of every draw: the draw-call state, the matrices, the
    // shader variant and the constant registers. beginDrawCall declines
    // draws that would be invisible (false: the caller draws nothing and
    // restores nothing). The platform's override adds its program flush.
    bool beginDrawCall(DrawCallContext& dc);
    void endDrawCall(DrawCallContext& dc);

    // ---- Materials, shader variants and shader constants ----

    // Number of vertex registers kept as one block and copied to registers
    // 0 to 20 at every beginDrawCall (matrices, UV transforms, global colour,
    // depth inject, fluid and fog parameters).
    static constexpr u32 VertexBlockRegisters = 21;
    static constexpr u32 PixelBlockRegisters = 14;
    static constexpr u32 BoneFirstRegister = 30;
    static constexpr u32 MaxBones = 70;
    // Blend indices are bytes: a mesh names at most 256 matrices.
    static constexpr u32 MaxSkinMatrices = 256;
    // Vertex registers.
    static constexpr u32 VReg_WorldViewProj = 0;
    static constexpr u32 VReg_UVTransform0 = 4;
    static constexpr u32 VReg_World = 6;
    static constexpr u32 VReg_UVTransform1 = 10;
    static constexpr u32 VReg_GlobalColor = 12;
    static constexpr u32 VReg_ZInject = 13;
    static constexpr u32 VReg_Fluid = 14;
    static constexpr u32 VReg_Fog0 = 15;
    static constexpr u32 VReg_Fog1 = 18;
    static constexpr u32 VReg_MaterialVectors = 22;
    // Pixel registers.
    static constexpr u32 PReg_Outline = 0;
    static constexpr u32 PReg_OutlineParams = 1;
    static constexpr u32 PReg_ColorMask = 2;
    static constexpr u32 PReg_AlphaTestSaturation = 5;
    static constexpr u32 PReg_StaticFog = 6;
    static constexpr u32 PReg_ScreenSize = 7;
    static constexpr u32 PReg_Fog0 = 8;
    static constexpr u32 PReg_Fog1 = 10;
    static constexpr u32 PReg_Zero = 12;
    static constexpr u32 PReg_Reflection = 13;
    static constexpr u32 PReg_Fluid = 26;
    // The depth-inject value is kept two single-precision steps below 1.
    static constexpr f32 MaxInjectedDepth = 0.99999988f;

    // The material becomes the draw's states, texture bindings and
    // constants; false (nothing to draw) when it takes no part in the
    // current pass.
    bool setGfxMaterial(DrawCallContext& dc, const GFX_MATERIAL& material) override;
    bool setGfxMatDefault(DrawCallContext& dc) override;
    bool isCurrentPassMaterial(const GFX_MATERIAL& material) const;
    void prepareGfxMatRefraction(const GFX_MATERIAL& material);
    void prepareGfxMatMaskedTex(const GFX_MATERIAL& material);
    void prepareGfxMatFluid(const GFX_MATERIAL& material);
    // Advances the animation to the current frame (it keeps its offsets and
    // angle between calls) and evaluates its transform.
    void computeUVAnim(const GFX_UVANIM& anim, UVTransform& out);
    // Registers (two, four floats each) of a UV transform.
    static void writeUVTransformRegisters(const UVTransform& transform, f32 (*registers)[4]);

    // Shader variant of a draw of the default, masked and font groups.
    void commitDefaultShaderVariant(DrawCallContext& dc);
    void commitMaskedShaderVariant(DrawCallContext& dc);
    // Writes the depth-inject register and adds defineBit to defines when
    // the pass and the switches ask for depth injection.
    void adjustZInjectShaderVariant(DrawCallContext& dc, u64& defines, u64 defineBit);
    using GFXAdapter::getVertexFormatDefaultShaderDefines;
    void getVertexFormatDefaultShaderDefines(i32 format, u8& vsEntry, u64& vsDefines, u8& psEntry, u64& psDefines);

    void setGlobalColor(const Color& color) override;
    void setFogColor(const Color& color) override;
    void setDefaultGFXPrimitiveParam() override;
    const Color& getGlobalColor() const { return m_globalColor; }
    const Color& getFogColor() const { return m_fogColor; }
    bool isFogColorActive() const { return m_fogColorActive; }
    // The matrices of a skinned draw. The first getSkinningPaletteSize()
    // (at most MaxBones) go to three registers each (columns 0 to 2) from
    // register BoneFirstRegister on; all of them (up to MaxSkinMatrices) are
    // kept for meshes drawn palette by palette (drawMesh).
    void setShaderBonesMatrices(vector<Matrix44>& bones) override;
    u32 getSkinningPaletteSize() const override { return m_skinningPaletteSize; }
    // Writes the kept matrices that a palette names to the bone registers;
    // an entry past the kept ones gets the identity.
    void setShaderBonePalette(const u32* palette, u32 count);
    void setMatrixTransform(const Matrix44& m) override;
    WorldViewProj* getWorldViewProjMatrix() override { return &m_worldViewProj; }
    void updateShaderScreenDimension(u32 width, u32 height) override;

    // 2D drawing: an orthographic projection over the 2D render size, or
    // over the game-UI camera.
    void init2DRender() override;
    void end2DRender() override;
    void initGameUI2DRender() override;
    void setGameUI2DCamera(f32 left, f32 right, f32 top, f32 bottom) override;
    void restoreGameUI2DCamera() override;
    void requestGameUI2DCameraRestore() { m_restoreGameUI2DCamera = true; }
    const f32* getGameUI2DCamera() const { return m_gameUI2DCamera; }
    const Matrix44& getGameUI2DView() const { return m_gameUI2DView; }

    // Projections through the current viewport and view-projection matrix.
    void compute3DTo2D(const Vec3d& in, Vec3d& out) override;
    void compute3DTo2DViewport(const Vec3d& in, Vec3d& out) override;
    void compute2DTo3D(const Vec3d& in, Vec3d& out) override;
    void coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool noTranslation) override;

    void setShaderForFont(bool outline, bool gradient, GFX_Vector4& params, const Color& color) override;

    // The six core groups; true only when all six loaded.
    [[nodiscard]] bool loadCoreShaders();
    void releaseCoreShaders();
    // Drops the shader-parameter descriptions of both stages.
    void cleanShaderParameterDB();

    const GFX_MATERIAL& getDefaultMaterial() const { return m_defaultMaterial; }
    u32 getCurrentMaterialKind() const { return m_materialKind; }
    bool isMaterialSkipped() const { return m_materialSkipped; }
    u8 getStencilLayerCounter() const { return m_stencilLayer; }
    // A new view has seen no refraction material yet.
    void beginViewDisplay() override;
    bool isRefractionSeen() const { return m_refractionSeen; }
    void resetRefractionSeen() { m_refractionSeen = false; }
    f32 getDepthInjectOffset() const { return m_depthInjectOffset; }
    const f32* getVertexBlockRegister(u32 index) const { return m_vertexBlock[index]; }
    // The depth values of the primitive being drawn (the pass walk sets them
    // before each primitive): depth, depth relative to the camera, and its
    // absolute value.
    void setDrawDepths(f32 depth, f32 depthDelta, f32 absDepthDelta)
    {
        m_currentDepth = depth;
        m_currentDepthDelta = depthDelta;
        m_currentAbsDepthDelta = absDepthDelta;
    }
    bool isFluidGlow() const { return m_fluidGlow; }
    bool isFluidEmboss() const { return m_fluidEmboss; }

    // Switches the drawing reads: the overdraw display, UV animations
    // paused, the screenshot mode (null: none) and which of the two mask
    // textures masked-texture materials use.
    bool m_overDrawDisplay = false;
    bool m_uvAnimPaused = false;
    const char* m_screenshotModeName = nullptr;
    bool m_useSecondMaskTexture = false;

protected:
    void writeScreenSizeRegister(f32* reg);
    // The vertex format of the bound vertex data (the platform keeps it).
    u32 vertexFormat() const;
    // The pass's default draw-call state (the neutral state without a pass).
    DrawCallStateCache passDefaultState(const DrawCallContext& dc) const;
    // The draw's primitive parameters: its context's, else the current ones.
    const GFXPrimitiveParam& drawParam(const DrawCallContext& dc) const;
    // In the mask pass, the one colour channel the draw writes, sent at once.
    void applyMaskPassColorWrite(DrawCallContext& dc, const GFXPrimitiveParam& param);

    // Binds the texture of one of the platform's render-buffer slots on a
    // unit (nothing while the slot has no buffer).
    void bindRenderBufferSlot(u32 unit, u32 slot, bool linear);

public:
    // ---- Primitive drawing helpers (GFXAdapter_Common_primitives.inl) ----

    // Vertex registers of the shader-driven primitives: per-primitive lists
    // from 30 and from 158, parameters in 22 and 23 (24 and 25 for fluids).
    static constexpr u32 PrimitiveParamRegister = 22;
    static constexpr u32 PrimitiveFirstListRegister = 30;
    static constexpr u32 PrimitiveSecondListRegister = 158;
    static constexpr u32 PrimitiveFirstListMax = PrimitiveSecondListRegister - PrimitiveFirstListRegister;
    static constexpr u32 PrimitiveSecondListMax = ShaderRegisterCount - PrimitiveSecondListRegister;
    // Registers a patch takes in the two lists (8 control points and 1
    // alpha register; 5 geometry and 2 colour registers for a Bezier patch),
    // and the most a buffer holds.
    static constexpr u32 PatchRegisters = 9;
    static constexpr u32 PatchesPerBuffer = 16;
    static constexpr u32 BezierPatchRegisters = 7;
    static constexpr u32 BezierPatchesPerBuffer = 25;
    u32 getPatchesPerDraw() const { return m_patchesPerDraw; }
    u32 getBezierPatchesPerDraw() const { return m_bezierPatchesPerDraw; }
    // Points of one spline batch, points of a trail.
    static constexpr u32 SplineBatchPoints = 18;
    static constexpr u32 TrailMaxPoints = 128;

    // The block of four registers a mesh may carry goes to 30 to 33, where
    // a skinned mesh keeps its bones: a skinned mesh's block is not sent.
    static constexpr u32 MeshExtraFirstRegister = 30;
    static constexpr u32 MeshExtraRegisterCount = 4;

    // Per mesh element: its material, the mesh's extra registers when it
    // carries them and is not skinned (a skinned one's are refused with a
    // log line), then an indexed or plain draw.
    void drawMesh(const PrimitiveContext& pc, ZOR_Mesh& mesh) override;
    // Screen-space quads as triangle strips (format 7, or 3 without texture);
    // the caller sets the projection and the textures.
    void drawScreenQuad(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, u32 color,
                        bool noTexture) override;
    void drawScreenQuadC(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, u32 color, f32 offset,
                         bool noTexture);
    // A quad of the 2D render space turned by angle about pivot, y flipped to
    // the screen.
    void drawQuad2D(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, f32 angle, const Vec2d& pivot,
                    u32 color, const Texture* texture, const Vec2d* uvStart, const Vec2d* uvEnd) override;
    void draw3DQuad(DrawCallContext& dc, Quad3DPrim* quad) override;
    // Inner rectangle filled, band to the outer rectangle blended (a strip of
    // 14 vertices).
    void drawFrameBlendQuad(DrawCallContext& dc, QuadFrameBlendPrim* quad) override;
    void drawTriangle(DrawCallContext& dc, const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 r, f32 g, f32 bl,
                      f32 alpha, f32 z) override;
    void drawTriangle(DrawCallContext& dc, const VertexPCT& a, const VertexPCT& b, const VertexPCT& c,
                      const Texture* texture) override;
    // The view's frame texture laid around its area (margins and borders
    // are whole percentages of the edges).
    void drawViewFrame(View& view) override;

    // Patch grids: world matrix, the grid buffers of (hDiv, vDiv) (which the
    // grid table may change), the vertex entry and "default_PS" with TEXTURE,
    // and the patch depth.
    void prepareShaderPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv, u32& vDiv) override;
    void prepareShaderBezierPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv, u32& vDiv) override;
    void prepareShaderPatchTech(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv, u32& vDiv,
                                u8 vertexEntry);
    // One draw of the buffer's patches (8 first-list registers each).
    void shaderPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer, const GFX_MATERIAL& material,
                               u32 hDiv, u32 vDiv) override;
    // Bezier ribbons (2 second-list registers each): one draw, or one draw
    // per patch of perPatchDivisions[i] grid rows.
    void shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer, const GFX_MATERIAL& material,
                                     u32 hDiv, u32 vDiv, bool closed, u32* perPatchDivisions) override;
    // A ribbon through every point of the spline, in batches of at most
    // SplineBatchPoints registers that overlap by three points.
    void drawSpline(PrimitiveContext& pc, Matrix44* transform, Texture* texture, const Spline* spline,
                    f32 width) override;
    void drawFluid(PrimitiveContext& pc, const FluidToDraw& fluid, u32 variant) override;
    void drawFluid(PrimitiveContext& pc, const vector<FluidToDraw>& fluids, u32 variant) override;
    // Point pairs are the trail's cross-sections; at most TrailMaxPoints
    // points, an odd last point left out.
    void drawTrail3D(PrimitiveContext& pc, const GFX_MATERIAL* material, Color color, const SafeArray<Vec3d>& points,
                     f32 startAlpha, f32 endAlpha, f32 shading) override;

    // The spline batches drawSpline sends, without drawing: each batch is a
    // run of registers of 'out' (at most SplineBatchPoints); batchSizes gets
    // each batch's size. Returns the number of batches.
    static u32 buildSplineBatches(const Spline& spline, vector<f32>& out, vector<u32>& batchSizes);

protected:
    // Ids of "renderPCT.fx" for the helpers' explicit selections.
    u8 renderPCTVertexEntry(u32 entry) const;
    u8 renderPCTPixelEntry(u32 entry) const;
    u64 renderPCTDefine(u32 define) const;
    // Binds the patch grid (w, h) (the table may change the size).
    void bindPatchGrid(u32& w, u32& h);
    // restoreDrawCallState against the pass's default state.
    void restorePassState(DrawCallContext& dc);
    // Depth of the patches of the last prepareShaderPatchTech, (z, z, z, z).
    f32 m_patchDepth[4] = {0.0f, 0.0f, 0.0f, 0.0f};

public:
    // ---- Post-effect passes (GFXAdapter_Common_afterFx.inl) ----

    // Opens the full-screen passes: saves the world-view-projection, sets an
    // orthographic view of the screen (0..width, 0..height) and selects the
    // default copy shader (default group, no entries, no defines). The flag
    // is not used.
    void BeginAFXPostProcess(bool flag);
    // Restores the world-view-projection saved by BeginAFXPostProcess; both
    // arguments are not used.
    void EndAFXPostProcess(bool flag, GFX_BLENDMODE blend);
    // Switches off the effects that cannot be drawn together with an
    // earlier one (tile, then mirror, mosaic, negative, fish-eye, old TV or
    // noise, radial); a switched-off effect gets a new record's values.
    static void AFXPostProcessProcessAllowCombinatory(AFXPostProcess& postProcess);
    // Whether blur, glow, colour setting, negative, fish-eye, noise or
    // radial is on with a fade strictly between 0 and 1.
    static bool isBlendingValue(AFXPostProcess& postProcess);

protected:
    alignas(16) f32 m_vertexRegisters[ShaderRegisterCount][4] = {};
    alignas(16) f32 m_pixelRegisters[ShaderRegisterCount][4] = {};
    u32 m_stateDirty = 0xFFFFFFFFu;
    DirtyRegisterRange m_vertexDirtyRange;
    DirtyRegisterRange m_pixelDirtyRange;

    // Index of the default group ("renderPCT.fx") once the core shaders loaded.
    u8 m_defaultShaderGroup = 0;
    u8 m_shaderGroup = 0;
    u8 m_vsEntry = NoShaderEntry;
    u8 m_psEntry = NoShaderEntry;
    u64 m_vsDefines = 0;
    u64 m_psDefines = 0;
    void* m_currentVertexShader = nullptr;
    void* m_currentPixelShader = nullptr;

    // Bones one skinned draw can use (the platform may lower it to what its
    // shaders can hold), and the matrices of the skinned mesh being drawn.
    u32 m_skinningPaletteSize = MaxBones;
    // Patches a patch draw holds (the patch programs' ZOR_PATCHES and
    // ZOR_BEZIER_PATCHES): a buffer of more is drawn in several draws.
    u32 m_patchesPerDraw = PatchesPerBuffer;
    u32 m_bezierPatchesPerDraw = BezierPatchesPerBuffer;
    // A skinned mesh's extra registers were refused (logged once).
    bool m_skinnedExtraRegistersLogged = false;
    vector<Matrix44> m_skinMatrices;

    // Materials, variants and constants.
    GFX_MATERIAL m_defaultMaterial;
    alignas(16) f32 m_vertexBlock[VertexBlockRegisters][4] = {};
    alignas(16) f32 m_pixelBlock[PixelBlockRegisters][4] = {};
    u32 m_materialKind = 0;
    bool m_separateAlphaTexture = false;
    bool m_blendTexture = false;
    bool m_colorMaskTexture = false;
    bool m_materialSkipped = false;
    bool m_refractionSeen = false;
    bool m_fluidGlow = false;
    bool m_fluidEmboss = false;
    u8 m_stencilLayer = 1;
    f32 m_depthInjectOffset = 0.0f;
    f32 m_refractionParams[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_reflectionParams[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_fluidParams[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Color m_globalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_fogColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_fogColorActive = false;
    f32 m_screenSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Left, right, top, bottom.
    f32 m_gameUI2DCamera[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Matrix44 m_gameUI2DView = Matrix44::Identity();
    bool m_restoreGameUI2DCamera = true;
    // Fog constants of up to two volumes (vertex, pixel, volume indices).
    vector<ShaderFogParamVS> m_fogVertexParams;
    vector<ShaderFogParamPS> m_fogPixelParams;
    vector<u32> m_fogIndices;
    // Descriptions of the shader parameters of both stages (emptied once the
    // core shaders loaded).
    vector<String8> m_vertexShaderParameterDB;
    vector<String8> m_pixelShaderParameterDB;
};
} // namespace ZOR
