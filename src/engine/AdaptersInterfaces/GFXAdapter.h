#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter_Types.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/GFXAdapter_screenTransitionManager.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/WorldViewProj.h"

// The engine's one graphics adapter: the renderer interface that the
// framework's display step, the views, the primitives and the textures go
// through. A platform adapter derives from it and overrides what it
// supports; every other operation keeps the neutral base behaviour (nothing
// done, false, 0 or null), so the frame runs the same on every platform.
//
// This class holds the screen and resolution state, the current world, view
// and projection transforms, the generic textures and the mask buffer, the
// shader, vertex-buffer, z-list, fog, light and render-parameter managers,
// the render passes and the frame brackets the framework calls.

namespace ZOR
{
class AFXPostProcess;
class BasePlatformTexture;
class Camera;
class FontText;
class GFX_LightManager;
class GFX_MATERIAL;
class GFXAdapter_shaderBuffer;
class ObjectRef;
class Path;
class Quad3DPrim;
class QuadFrameBlendPrim;
class RenderParamManager;
struct RenderTargetInfo;
class Spline;
class String8;
class TextureDyn;
class Vec2d;
class View;
class ZOR_IndexBuffer;
class ZOR_Mesh;
class ZOR_VertexBuffer;
class ZOR_shader;
struct DrawCallContext;
struct FluidToDraw;
struct GFX_AsyncScreenShotResultData;

// Moves a triangle's three vertices outward by 'amount' (positions only):
// the first along its two edges, the other two along the opposite edge.
void extrudeTriangle(VertexPCT* triangle, f32 amount);
struct GFX_Vector4;
struct PrimitiveContext;
struct VertexPCT;

class GFXAdapter : public TemplateSingleton<GFXAdapter>
{
public:
    // A record of the occlusion statistics; nothing in the engine fills it.
    struct OccluderStat
    {
        u32 m_occluders = 0;
        u32 m_occluded = 0;
    };

    // Becomes the singleton instance; creates the light manager (ambient
    // (0.5, 0.5, 0.5, 1), second light black) and the render-parameter
    // manager, and prepares the pass algorithms.
    GFXAdapter();
    // Runs destroy() again, frees the rest and clears the instance.
    virtual ~GFXAdapter();

    GFXAdapter(const GFXAdapter&) = delete;
    GFXAdapter& operator=(const GFXAdapter&) = delete;

    // ---- Virtual operations, in slot order. --------------------------------

    // Creates the device (platform).
    [[nodiscard]] virtual bool init() = 0;
    // The base creates the generic textures.
    virtual void preInitDriver();
    // The base builds the shared patch-grid buffers.
    virtual void postInitDriver();
    // Deletes the light manager, the render-parameter manager and the two
    // patch-grid tables (what destroyResources leaves).
    virtual void destroy();
    // Loads the current view's matrices (recomputed when the view is dirty or
    // its camera moved): world identity, the view's view matrix, its
    // projection times its clamp correction; sets the viewport to the view's;
    // then extracts the camera's frustums from the combined matrix. The
    // matrices come from View::m_currentView; the camera only receives the
    // frustums. Without a current view only the camera is recorded.
    virtual void setCamera(Camera* camera);
    // Clears the bound target: 'buffers' is a set of GFX_CLEAR_* bits.
    virtual void clear(u32 buffers, f32 r, f32 g, f32 b, f32 a);
    virtual bool createDevice(bool fullScreen, void* window);
    virtual void* getRenderingDevice() { return nullptr; }
    virtual void setFullScreenMode(bool fullScreen) { (void)fullScreen; }
    virtual void DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& postProcess);
    virtual void blurFluidRenderBuffer(RenderPassContext& ctx);
    virtual void blurFrontLightRenderBuffer(RenderPassContext& ctx, u32 quality, u32 size);
    virtual void blurBackLightRenderBuffer(RenderPassContext& ctx, u32 quality, u32 size);
    virtual void restoreBackLightRenderBuffer(RenderPassContext& ctx, eLightTexBuffer buffer);
    virtual void resolve(RenderTarget* target);
    // Unprojects a screen point (fractions of the screen) for the camera set
    // with setCamera: the x and y offsets per unit of camera height, so that
    // camera position + camera z x out is the point on the plane z = 0.
    // Without a camera, out is (0, 0).
    virtual void coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool fractions);
    // The base calls compute3DTo2D.
    virtual void compute3DTo2DViewport(const Vec3d& in, Vec3d& out);
    virtual void compute3DTo2D(const Vec3d& in, Vec3d& out);
    virtual void compute2DTo3D(const Vec3d& in, Vec3d& out);
    // The platform's transforms; null in the base (getWorldViewProj is the
    // adapter's own).
    virtual WorldViewProj* getWorldViewProjMatrix() { return nullptr; }
    virtual void updateShaderScreenDimension(u32 width, u32 height);
    virtual void drawScreenQuad(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, u32 color,
                                bool noTexture);
    virtual void project(const Vec3d& in, Vec2d& out);
    virtual void drawTriangle(DrawCallContext& dc, const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 r, f32 g, f32 bl,
                              f32 alpha, f32 z);
    virtual void drawTriangle(DrawCallContext& dc, const VertexPCT& a, const VertexPCT& b, const VertexPCT& c,
                              const Texture* texture);
    virtual void drawQuad2D(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, f32 angle,
                            const Vec2d& pivot, u32 color, const Texture* texture, const Vec2d* uvStart,
                            const Vec2d* uvEnd);
    virtual void draw3DQuad(DrawCallContext& dc, Quad3DPrim* quad);
    virtual void drawFrameBlendQuad(DrawCallContext& dc, QuadFrameBlendPrim* quad);
    // Textures: reads the cooked texture file, creates the device texture and
    // the texture's platform object and sets its generic parameters from the
    // file's header; false when it cannot.
    [[nodiscard]] virtual bool loadTexture(Texture* texture, const Path& cookedPath);
    virtual void restoreGameUI2DCamera() {}
    virtual void setGameUI2DCamera(f32 left, f32 right, f32 bottom, f32 top);
    // Releases the mask buffer, the generic textures, the patch-grid and
    // sprite buffers and every shader group, then runs ten end-of-frame
    // cleanings so that every delayed buffer removal is carried out.
    virtual void destroyResources();
    virtual void init2DRender();
    virtual void end2DRender();
    virtual void initGameUI2DRender();
    // World and view identity, orthographic projection with depth 1..-1.
    virtual void setOrthoView(f32 left, f32 right, f32 bottom, f32 top);
    virtual void applyDrawCallState(DrawCallStateCache& state, DrawCallStateCache& previous, bool force);
    virtual void restoreDrawCallState(DrawCallStateCache& state, DrawCallStateCache& previous, bool force);
    virtual void SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force);
    virtual void setAlphaBlend(GFX_BLENDMODE blend, GFX_ALPHAMASK alphaMask);
    virtual void setCullMode(GFX_CULLMODE mode);
    virtual void setFillMode(GFX_FILLMODE mode);
    // depthTest(test), depthMask(write).
    virtual void depthSet(u32 test, u32 write);
    // The same, then depthBias(a, b).
    virtual void depthSet(u32 test, u32 write, f32 a, f32 b);
    // depthTest, depthMask, depthFunc(func), depthBias(a, b).
    virtual void depthSet(u32 test, u32 write, u32 func, f32 a, f32 b);
    virtual void depthMask(u32 write);
    virtual void depthFunc(u32 func);
    virtual void depthTest(u32 test);
    virtual void colorMask(u8 mask);
    virtual void depthBias(f32 a, f32 b);
    virtual void setScissorRect(GFX_RECT* rect);
    virtual void lockTexture(Texture* texture, LOCKED_TEXTURE* locked, u32 flags);
    virtual void unlockTexture(Texture* texture);
    virtual void setClipPlane(bool enable, f32 a, f32 b, f32 c, f32 d);
    // Releases the device texture.
    virtual void cleanupTexture(Texture* texture);
    virtual void DrawPrimitive(DrawCallContext& dc, PRIMITIVETYPE type, const void* vertices, u32 count);
    virtual void setMatrixTransform(const Matrix44& m);
    // Sets the device viewport (the base stores the rectangle).
    virtual void setupViewport(const GFX_RECT* rect);
    virtual void unprojectPoint(const Vec2d& in, f32 viewDistance, const Matrix44* view, const Matrix44* proj,
                                const i32* viewport, Vec2d& out);
    virtual void setLookAtMatrix(Matrix44* out, f64 midx, f64 midy, f32 viewDistance, f32 aspect);
    virtual void getViewport(GFX_Viewport& viewport);
    virtual void setGlobalLighting(View& view);
    // Binds a material or the default one; false when it does not belong to
    // the current pass (nothing is drawn then). False in the base.
    virtual bool setGfxMaterial(DrawCallContext& dc, const GFX_MATERIAL& material);
    virtual bool setGfxMatDefault(DrawCallContext& dc);
    virtual void createTexture(Texture* texture, u32 width, u32 height, u32 mipLevels, Texture::PixFormat format,
                               u32 pool, bool dynamic);
    virtual void cleanupBaseTexture(Texture* texture);
    // Stores the size in the texture; a non-zero height gives the ratio
    // width / height, and a ratio of 0 becomes 1.
    virtual void setTextureSize(Texture* texture, const Size& size);
    virtual bool grabTexture(Texture* texture);
    virtual u32 getMaxTextureSize() { return 0; }
    virtual void loadFromMemory(const void* pixels, const Size& size, Texture* texture, Texture::PixFormat format,
                                bool generateMips, u32 mipLevels);
    [[nodiscard]] virtual bool loadFromFileInMemory(Texture* texture, const void* bytes, u32 size);
    virtual void SetTexture(u32 slot, const Texture* texture, bool linear);
    virtual void saveToMemory(void* out, Texture* texture);
    virtual f32 getTexelOffset() { return 0.0f; }
    virtual void setSamplerState(u32 slot, GFX_SAMPLERSTATETYPE type, i32 value);
    virtual void fillTexture(Texture* texture, u8* pixels, u32 pitch, u32 height);
    // The platform builds a RenderTarget and its device object; null in the
    // base.
    virtual RenderTarget* createRenderTarget(RenderTargetInfo& info);
    virtual void setRenderContext(RenderContext& context);
    virtual void prepareLockableRTAccess(RenderTarget* target);
    virtual void lockRenderTarget(RenderTarget* target, LOCKED_TEXTURE* locked);
    virtual void unlockRenderTarget(RenderTarget* target);
    virtual void present() {}
    virtual bool enableTextureDyn(TextureDyn* texture);
    virtual void disableTextureDyn(TextureDyn* texture, void* surface);
    virtual void* getTextureDynSurfaceLevel(TextureDyn* texture);
    virtual void releaseTextureDynSurfaceLevel(TextureDyn* texture);
    // Frame and view brackets, in the order the framework calls them.
    virtual void beginDisplay(f32 dt);
    virtual void endDisplay();
    virtual void beginViewDisplay();
    virtual void endViewDisplay() {}
    virtual void beginViewportRendering(View& view);
    virtual void endViewportRendering(View& view);
    virtual Texture* getFrontLightTexture(eLightTexBuffer buffer);
    virtual Texture* getBackLightTexture(eLightTexBuffer buffer);
    // The per-view scene bracket (platform).
    virtual void beginSceneRendering(View& view);
    virtual void endSceneRendering(View& view);
    virtual bool waitPreviousGPUframeEnd() { return false; }
    virtual void syncGPU() {}
    virtual bool setScreenProtection(bool on);
    virtual void createDebugFonts(u32 width, u32 height);
    virtual bool isDeviceLost() { return false; }
    virtual bool resetDevice() { return true; }
    virtual u32 getRemoteScreenWidth() const { return m_screenWidth; }
    virtual u32 getRemoteScreenHeight() const { return m_screenHeight; }
    // Sizes of the pass buffers (0 in the base).
    virtual u32 getLightPassWidth() const { return 0; }
    virtual u32 getLightPassHeight() const { return 0; }
    virtual u32 getQrtLightPassWidth() const { return 0; }
    virtual u32 getQrtLightPassHeight() const { return 0; }
    virtual u32 getReflectionPassWidth() const { return 0; }
    virtual u32 getReflectionPassHeight() const { return 0; }
    virtual u32 getRefractionPassWidth() const { return 0; }
    virtual u32 getRefractionPassHeight() const { return 0; }
    virtual u32 getFluidPassWidth() const { return 0; }
    virtual u32 getFluidPassHeight() const { return 0; }
    // Screen transition: copies the current picture into the transition
    // texture; draws that copy over the screen with factor t (0..1).
    virtual void copyScene() {}
    virtual void drawScreenTransition(f32 t) { (void)t; }
    virtual void setVertexFormat(u32 format);
    // Text naming the renderer (used in the window title).
    virtual const char* getRenderName() = 0;
    // Shader groups. loadShader loads a group's programs (the base loads
    // none and reports false); releaseShader deletes the device programs of
    // both its tables. loadBinVShader / loadBinPShader turn program text into
    // a device program (null when they cannot).
    virtual void releaseShader(ZOR_shader* shader);
    [[nodiscard]] virtual bool loadShader(ZOR_shader* shader);
    virtual void beginShader(ZOR_shader* shader);
    virtual void endShader(ZOR_shader* shader);
    [[nodiscard]] virtual void* loadBinVShader(const u8* bytes, u64 size);
    [[nodiscard]] virtual void* loadBinPShader(const u8* bytes, u64 size);
    // Folder of the compiled group files: the shader path plus the
    // platform's sub-folder (empty in the base).
    virtual String8 getShaderCompiledPath();
    virtual bool supportShaderCompilation() const { return false; }
    virtual bool supportExternalShaderCompilation() const { return false; }
    virtual void invokeExternalShaderCompiler(const String8& folder, const Path& source);
    virtual void* compileVertexShader(const char* source, const char* entry, const char** defines, u32 defineCount);
    virtual void* compilePixelShader(const char* source, const char* entry, const char** defines, u32 defineCount);
    virtual void setVertexShader(void* shader);
    virtual void setPixelShader(void* shader);
    virtual void setShaderRepartition(f32 ratio);
    virtual void prepareShaderPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv, u32& vDiv);
    virtual void shaderPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer,
                                       const GFX_MATERIAL& material, u32 hDiv, u32 vDiv);
    virtual void prepareShaderBezierPatch(PrimitiveContext& pc, Matrix44* transform, f32 depth, u32& hDiv, u32& vDiv);
    virtual void shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer,
                                             const GFX_MATERIAL& material, u32 hDiv, u32 vDiv, bool swapUV,
                                             u32* counts);
    virtual void drawSpline(PrimitiveContext& pc, Matrix44* transform, Texture* texture, const Spline* spline,
                            f32 alpha);
    virtual void drawFluid(PrimitiveContext& pc, const FluidToDraw& fluid, u32 mode);
    virtual void drawFluid(PrimitiveContext& pc, const vector<FluidToDraw>& fluids, u32 mode);
    virtual void drawTrail3D(PrimitiveContext& pc, const GFX_MATERIAL* material, Color color,
                             const SafeArray<Vec3d>& vertices, f32 startAlpha, f32 endAlpha, f32 shading);
    virtual void drawMovie(PrimitiveContext& pc, Matrix44* transform, f32 alpha, ZOR_VertexBuffer* buffer,
                           Texture** textures, u32 textureCount);
    // Device buffer work (the base makes no device buffers and maps nothing).
    // Work requested off the render thread may be queued by the platform
    // (ZOR_VertexBuffer::PendingCreation).
    virtual void createVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void releaseVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32 flags);
    virtual void UnlockVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void UnlockVertexBuffer(ZOR_VertexBuffer* buffer, u32 offset, u32 size);
    virtual void setIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void createIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void releaseIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out);
    virtual void UnlockIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void setVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void DrawVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 vertexStart, u32 vertexCount);
    virtual void drawMesh(const PrimitiveContext& pc, ZOR_Mesh& mesh);
    virtual void setShaderForFont(bool outline, bool shadow, GFX_Vector4& params, const Color& color);
    virtual void setShaderBonesMatrices(vector<Matrix44>& bones);
    // How many bone matrices one skinned draw can use: a mesh naming more is
    // drawn in runs of triangles, each with its own palette of bones (the
    // bone registers 30 to 239 hold 70).
    virtual u32 getSkinningPaletteSize() const { return 70; }
    // Shader constant registers (four floats each).
    virtual void setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) = 0;
    virtual void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) = 0;
    virtual void setGammaRamp(Vec3d gamma, f32 brightness, f32 contrast);
    virtual bool isSupportingZBuffer() const { return false; }
    // Whether 2D drawing must write alpha.
    virtual bool isForceWriteAlpha() { return false; }
    virtual void seForceWriteAplha(bool on) { (void)on; }
    virtual void beginGPUEvent(const char* name, GPU_MARKER marker);
    virtual void endGPUEvent(GPU_MARKER marker);
    virtual void setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool flag);
    virtual void resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass);
    virtual void copyDebugRenderTarget(f32 scale, const Vec2d& offset);
    virtual void copyPassToDebugRenderTarget(GFX_ZLIST_PASS_TYPE pass);
    // Sets the three outputs to 0 and gives null in the base.
    virtual void* lockDebugRenderTarget(u32& width, u32& height, u32& pitch);
    virtual void unlockDebugRenderTarget() {}
    // Opaque black in the base.
    virtual Color getBufferValue(u32* buffer, u32 x, u32 y, u32 pitch);
    virtual void doScreenCapture() {}
    virtual void setAlphaRef(i32 reference);
    virtual void setAlphaTest(bool enable);
    virtual void setBlendSeparateAlpha() {}
    virtual void showOverDrawRecord(RenderPassContext& ctx);
    virtual void startScreenCapture(const Path* path);
    virtual void setThreadUsageScreenCapture(u32 mask, bool wait);
    virtual void bindTexture(u32 slot, Texture* texture, bool linear, GFX_TEXADRESSMODE u, GFX_TEXADRESSMODE v);
    virtual void bindTexture(u32 slot, BasePlatformTexture* texture, bool linear, GFX_TEXADRESSMODE u,
                             GFX_TEXADRESSMODE v);
    virtual void setGlobalColor(const Color& color);
    virtual void setFogColor(const Color& color);
    // Stores the flag.
    virtual void setUseStaticfog(bool on) { m_useStaticFog = on; }
    virtual void setDefaultGFXPrimitiveParam() {}
    virtual void acquireDeviceOwnerShip() {}
    virtual void releaseDeviceOwnerShip() {}
    virtual void minimal_present() {}
    virtual void lockDeviceLost() {}
    virtual void unlockDeviceLost() {}
    virtual void copyRenderTargetToScreenshot(RenderPassContext& ctx, u32 width, u32 height);
    virtual void copyScreenshotSurfaceToRGBABuffer(u32* buffer, u32 width, u32 height);
    virtual void releaseScreenshotSurface() {}
    virtual void startScreenshotMode() {}
    virtual void endScreenshotMode() {}
    virtual Texture* getScreenShotTexture() { return nullptr; }
    virtual bool isScreenShotTextureAvailable() { return false; }
    virtual bool isScreenShotTextureValid() { return false; }
    virtual void invalidateScreenShotTexture() {}
    // Draws the view's frame texture around it (platform).
    virtual void drawViewFrame(View& view) = 0;

    // ---- Further virtual operations of the frame and the life cycle. ------

    // Carries out the delayed buffer removals that are due (once per frame,
    // after presenting).
    virtual void cleanBufferEndOfFrame();
    // Leaving the foreground frees what the driver may lose meanwhile and
    // coming back recreates it.
    virtual void setBackground() {}
    virtual void setForeground() {}
    // Drops a queued creation of a vertex buffer.
    virtual void removePendingVertexBufferCreation(ZOR_VertexBuffer* buffer);
    // Deletes one device program (a record overwritten by a later one of the
    // same key).
    virtual void releaseBinShader(void* handle, bool pixel);

    // ---- Generic textures, mask buffer, resolution. ------------------------

    // For each of the four generic textures still missing: a new empty
    // texture filled with createTextureMonoChrome in its colour.
    void createGenericTextures();
    // cleanupTexture, then the texture is deleted; null ones are skipped.
    void releaseGenericTextures();
    // 16 x 16 pixels of the colour: each channel the component x 256, 0 when
    // negative, truncated, 255 above 255; loaded with loadFromMemory.
    void createTextureMonoChrome(Texture& texture, const Color& color);
    Texture* getWhiteOpaqueTexture() const { return m_whiteOpaqueTexture; }
    Texture* getBlackOpaqueTexture() const { return m_blackOpaqueTexture; }
    Texture* getBlackTranspTexture() const { return m_blackTranspTexture; }
    Texture* getGreyOpaqueTexture() const { return m_greyOpaqueTexture; }
    // A mask buffer of the screen size, unless one exists.
    void createMaskBuffer();
    void destroyMaskBuffer();
    RenderTarget* getMaskBuffer() const { return m_maskBuffer; }
    // Caches 1 / width and 1 / height of the texture's size.
    void updateCachedScaleValues(Texture* texture);
    // Queues the text into the views' z-lists at the depth: screen-space
    // text as a 2D primitive, other text in the main list.
    void drawFontText(const vector<View*>& views, FontText* text, f32 depth, const ObjectRef& owner);

    GFX_LightManager* getLightManager() const { return m_lightManager; }
    RenderParamManager* getRenderParamManager() const { return m_renderParamManager; }
    GFXAdapter_screenTransitionManager& getScreenTransitionManager() { return m_screenTransitionManager; }
    const GFXPrimitiveParam& getDefaultPrimitiveParam() const { return m_defaultPrimitiveParam; }
    bool isUseStaticFog() const { return m_useStaticFog; }
    vector<OccluderStat>& getOccluderStats() { return m_occluderStats; }
    // The adapter's own transforms.
    WorldViewProj& getWorldViewProj() { return m_worldViewProj; }

    // Left, right, top, bottom and near planes of the combined matrix m (the
    // near plane through the camera's position) become the camera's view
    // frustum; the update and loading frustums add the camera's margins to
    // the four side planes.
    void extractFrustumPlanes(const Matrix44& m, Camera* camera);
    const GFX_RECT& getCurrentViewportRect() const { return m_currentViewportRect; }

    // World point to viewport pixels and depth through the combined matrix m;
    // a point with w = 0 gets factor 0 (viewport centre, minimum depth).
    static void vec3dProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m);
    // Viewport pixels and depth back to a world point through the inverse
    // combined matrix m; an empty viewport uses 0 for x and y, w = 0 gives 0.
    static void vec3dUnProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m);

    GFXAdapter_shaderManager& getShaderManager() { return m_shaderManager; }
    // Looks up the core groups' entry and define ids and narrows their
    // allowed defines (called by the platform after the core groups load).
    void initShaderConstant();
    const ShaderIds& getShaderIds() const { return m_shaderIds; }
    u8 getDefaultShaderGroupKey() const { return m_shaderIds.getDefaultGroupKey(); }
    // Program of a draw that names no material shader, in "renderPCT.fx" ids.
    const ShaderVariantIds& getVertexFormatDefaultShaderDefines(u32 formatId) const
    {
        return m_shaderIds.getVertexFormatDefaultShaderDefines(formatId);
    }
    // The lighting-buffer switch, read by initShaderConstant.
    void setLightingBuffers(bool enabled) { m_useLightingBuffers = enabled; }

    // Buffer objects through the vertex-buffer manager; removals ignore null.
    ZOR_VertexBuffer* createVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic, dbEnumType type);
    ZOR_IndexBuffer* createIndexBuffer(u32 count, bool dynamic);
    void removeVertexBuffer(ZOR_VertexBuffer* buffer);
    void removeIndexBuffer(ZOR_IndexBuffer* buffer);
    void removeVertexBufferDelay(ZOR_VertexBuffer* buffer, i32 frames);
    void removeIndexBufferDelay(ZOR_IndexBuffer* buffer, i32 frames);
    GFXAdapter_VertexBufferManager& getVertexBufferManager() { return m_vertexBufferManager; }

    // Shared grids of patch cells, one index and one vertex buffer per size
    // (columns x rows) of PatchGridSizes. The vertex buffer holds
    // PatchGridVertexPatches patches; the index buffer describes 1024 patches
    // for the sizes up to 2 x 2 and 24 for the others.
    static constexpr u32 PatchGridCount = 11;
    static constexpr u32 PatchGridVertexPatches = 24;
    static const u32 PatchGridSizes[PatchGridCount][2];
    static u32 getPatchGridIndexPatches(u32 w, u32 h) { return (w < 3 && h < 3) ? 1024 : 24; }
    void createPatchGridInternalBuffers();
    void removePatchGridInternalBuffers();
    ZOR_IndexBuffer* createPatchGridInternalIB(u32 w, u32 h);
    ZOR_VertexBuffer* createPatchGridInternalVB(u32 w, u32 h);
    // The buffer of the size (w, h); an unknown size gives the 1 x 1 buffer
    // and sets w and h to 1. Null once destroy() has deleted the tables.
    ZOR_IndexBuffer* getPatchGridIndexBuffer(u32& w, u32& h);
    ZOR_VertexBuffer* getPatchGridVertexBuffer(u32& w, u32& h);
    // The number of patches of one draw with the patch-grid buffers: at most
    // the patches their vertex buffer holds (a larger request is cut, with a
    // log line).
    static u32 clampPatchGridDrawCount(u32 patches);

    // The shared index buffer of sprite quads (four vertices each), made on
    // first demand with SpriteIndexCount indices for SpriteMaxQuads quads.
    static constexpr u32 SpriteIndexCount = 32768;
    static constexpr u32 SpriteMaxQuads = 5461;
    ZOR_IndexBuffer* needSpriteIndexBuffer(u32 quads);
    static void FillSpriteIndexBuffer(ZOR_IndexBuffer* buffer, u32 quads);
    // The number of quads of one draw with the sprite index buffer: at most
    // the quads it describes (a larger request is cut, with a log line).
    static u32 clampSpriteDrawCount(u32 quads);
    ZOR_IndexBuffer* getSpriteIndexBuffer() const { return m_spriteIndexBuffer; }
    void removeSpriteIndexBuffer();

    // Stores the resolution; resets the device when it changed or when
    // forced; then the 2D viewport and the screen size follow it and the
    // resolution-changed flag is raised.
    void setResolution(u32 width, u32 height, bool force);
    // The screen rectangle from (0, 0) to (screen width, screen height), kept
    // by setResolution (2D objects are drawn where they overlap it).
    const AABB& getScreenAABB() const { return m_screenAABB; }
    // The current clear colour takes the colour's red, green and blue; its
    // alpha becomes 0.
    void setClearColor(const Color& colour);

    // Written by the system adapter: whether presenting waits for the
    // vertical blank and the shader folder (when graphics open), and the
    // frame rate it measured (each frame, for display).
    void setWaitVBL(bool wait) { m_waitVBL = wait; }
    bool getWaitVBL() const { return m_waitVBL; }
    void setShaderFolder(const String8& folder) { m_shaderFolder = folder; }
    const String8& getShaderFolder() const { return m_shaderFolder; }
    void setDisplayedFps(f32 fps) { m_displayedFps = fps; }
    f32 getDisplayedFps() const { return m_displayedFps; }

    u32 getScreenWidth() const { return m_screenWidth; }
    u32 getScreenHeight() const { return m_screenHeight; }
    u32 getResolutionWidth() const { return m_resolutionWidth; }
    u32 getResolutionHeight() const { return m_resolutionHeight; }
    bool isResolutionChanged() const { return m_resolutionChanged; }
    void clearResolutionChanged() { m_resolutionChanged = false; }
    const Color& getDefaultClearColor() const { return m_defaultClearColor; }
    const Color& getCurrentClearColor() const { return m_currentClearColor; }

    // What the view's render parameters lay over the primitives that follow
    // the global overrides: colour and fog colour (weight in alpha), fog
    // amount and front-light brightness added. Cleared after the view's scene.
    struct GlobalOverrides
    {
        Color m_color;
        Color m_fog;
        f32 m_fogAmountAdded = 0.0f;
        f32 m_frontLightAdded = 0.0f;
    };
    void setGlobalOverrides(const GlobalOverrides& overrides) { m_globalOverrides = overrides; }
    const GlobalOverrides& getGlobalOverrides() const { return m_globalOverrides; }
    void clearGlobalOverrides() { m_globalOverrides = GlobalOverrides(); }

    // ---- Primitive parameters, material fades, rotated sub-views,
    // asynchronous screenshots. ----------------------------------------------

    // Makes the parameters current and turns them into the global colour and
    // fog, blended with the global overrides when the parameters follow them.
    void setGFXPrimitiveParameters(const GFXPrimitiveParam* param, const RenderPassContext& ctx);
    // The current parameters' front-light brightness (plus the override's
    // when they follow the overrides).
    f32 getFrontLightBrightness() const;
    // Scales the current global colour's alpha by the material's distance
    // fade at the current absolute depth delta (materials of type 5).
    void prepareGfxMatAlphaFade(const GFX_MATERIAL& material);
    // The fade factor before it is limited to 1: t the fade type, s and e the
    // start and end distances, v the fade value, d the distance.
    static f32 computeAlphaFadeFactor(i32 t, f32 s, f32 e, f32 v, f32 d);
    // A rotated sub-view: its area coloured with the clear colour, and the
    // four corner triangles between it and its bounding rectangle blocked in
    // the depth buffer. Both leave the sub-view current in pass 2.
    void clearViewportColor(View& parent, View& sub);
    void renderViewportMask(View& parent, View& sub);
    const GFXPrimitiveParam* getCurrentPrimitiveParam() const { return m_currentPrimitiveParam; }
    // The last colour given to setGlobalColor (platforms store it).
    const Color& getCurrentGlobalColor() const { return m_currentGlobalColor; }

    struct AsyncScreenshotConfig
    {
        u32 m_width = 0;
        u32 m_height = 0;
        // 0 before the post effects, 1 before the 2D lists, 2 after them.
        u32 m_capturePoint = 0;
        u32 m_userValue = 0;
    };
    enum : u32
    {
        AsyncScreenshot_BeforeAfterFX = 0,
        AsyncScreenshot_Before2D = 1,
        AsyncScreenshot_After2D = 2,
    };
    // False while a request is pending (until its data has been fetched).
    bool requestAsyncScreenshot(const AsyncScreenshotConfig& config);
    // Captured, and at least two frames since.
    bool isAsyncScreenshotDataAvailable() const;
    // The pixels (a new buffer the receiver owns); false, changing nothing,
    // before they are available.
    bool askAsyncScreenshotData(GFX_AsyncScreenShotResultData& out);
    // Whether the drawing step of this capture point must capture now: a
    // request is pending, not yet captured, for this point.
    bool isAsyncScreenshotDue(u32 capturePoint) const
    {
        return m_asyncScreenshotRequested && m_asyncScreenshotFrame == 0 &&
               m_asyncScreenshotConfig.m_capturePoint == capturePoint;
    }
    // The capture: the picture copied to the screenshot surface and the
    // view's screenshot list drawn over it.
    void renderAsyncScreenshot(View& view);
    const AsyncScreenshotConfig& getAsyncScreenshotConfig() const { return m_asyncScreenshotConfig; }
    bool isAsyncScreenshotRequested() const { return m_asyncScreenshotRequested; }
    u32 getAsyncScreenshotFrame() const { return m_asyncScreenshotFrame; }
    // Set while the game is paused; the name under which the next
    // screenshot is taken (empty by default, cut to ScreenshotNameSize - 1
    // characters).
    static constexpr u32 ScreenshotNameSize = 64;
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    const char* getScreenshotName() const { return m_screenshotName; }
    void setScreenshotName(const char* name);

protected:
    void drawSubViewOverlay(View& sub, VertexPCT* vertices, u32 count, bool colour);

    Color m_currentGlobalColor{1.0f, 1.0f, 1.0f, 1.0f};
    AsyncScreenshotConfig m_asyncScreenshotConfig;
    bool m_asyncScreenshotRequested = false;
    // Frame of the capture; 0 while not captured.
    u32 m_asyncScreenshotFrame = 0;
    bool m_paused = false;
    char m_screenshotName[ScreenshotNameSize] = {};

public:
    // Ambient and second light colours, held by the light manager: written
    // by the clear-colour render parameter, reset after each view's scene.
    void setLightColors(const Color& ambient, const Color& second);
    const Color& getLightAmbientColor() const;
    const Color& getLightSecondColor() const;
    f32 getFrameTime() const { return m_frameTime; }
    Camera* getCamera() const { return m_camera; }

    // Render passes and the drawing of a view (RenderPass.h). The pass
    // algorithms are the adapter's nested kinds; their objects and the pass
    // table live in m_renderPasses.
    using ZPrepassRenderPassAlgo = ZOR::ZPrepassRenderPassAlgo;
    using RegularRenderPassAlgo = ZOR::RegularRenderPassAlgo;
    using ThreeDRenderPassAlgo = ZOR::ThreeDRenderPassAlgo;
    using LightingRenderPassAlgo = ZOR::LightingRenderPassAlgo;
    using ReflectionPrepassRenderPassAlgo = ZOR::ReflectionPrepassRenderPassAlgo;
    using ReflectionRenderPassAlgo = ZOR::ReflectionRenderPassAlgo;
    using RefractionRenderPassAlgo = ZOR::RefractionRenderPassAlgo;
    using FluidRenderPassAlgo = ZOR::FluidRenderPassAlgo;
    using MaskRenderPassAlgo = ZOR::MaskRenderPassAlgo;
    // The steps of drawing a view, in the order the framework calls them:
    // the prerender lists of the view and its active sub-views; the render
    // passes of its lists; its post effects; its 2D buckets.
    void preRenderViews(View& view);
    void drawPrimitives(View& view);
    void drawAfterFX(View& view);
    void draw2DPrimitives(View& view);
    // One pass over one list: the pass's begin, the entries that pass the
    // filter and the minimum depth drawn in order, then its end.
    void drawRenderPass(RenderPassContext& ctx);
    // The active sub-views of 'parent', each cleared and drawn with a regular
    // pass and its frame; the parent is current again afterwards.
    void drawSubViewPrimitives(View& parent);
    // The prerendering of every entry of a node's prerender list; nothing
    // for an invalid index.
    void prerenderPass(u32 zlistIndex);
    // The 32 2D buckets in order, each entry in insertion order, then the
    // screen transition.
    void drawPrimitives2d(View& view);
    // Mirrors the view matrix about the current view's reflection height
    // (pushed; drawPrimitives pops it after the reflection pass).
    void beginReflectionRendering();
    // Debug hook at the end of drawPrimitives; no effect.
    void DebugCopyZListPass() {}
    RenderPassAlgo* getRenderPassAlgo(GFX_ZLIST_PASS_TYPE pass) const { return m_renderPasses.get(pass); }
    GFX_ZLIST_PASS_TYPE getCurrentPass() const { return m_currentPass; }
    void setCurrentPass(GFX_ZLIST_PASS_TYPE pass) { m_currentPass = pass; }
    // Depth values of the primitive being drawn (set before each directDraw).
    f32 getCurrentDepth() const { return m_currentDepth; }
    f32 getCurrentDepthDelta() const { return m_currentDepthDelta; }
    f32 getCurrentAbsDepthDelta() const { return m_currentAbsDepthDelta; }
    bool isFluidEffect() const { return m_fluidEffect; }
    void setFluidEffect(bool on) { m_fluidEffect = on; }
    bool isReflectionDrawn() const { return m_reflectionDrawn; }
    bool isZPrepassActive() const { return m_zPrepassActive; }
    bool isOverrideFlag() const { return m_overrideFlag; }
    bool isMaterialBlending() const { return m_materialBlending; }
    void setMaterialBlending(bool on) { m_materialBlending = on; }

    // Drawing switches. The depth pre-pass runs only when allowed and the
    // override switch is 0; the fluid pass needs the fluid and post-effect
    // buffers; the screenshot mode may suppress the post effects.
    bool m_zPrepassAllowed = false;
    bool m_usePostEffectBuffers = true;
    bool m_useFluidBuffers = true;
    bool m_useDepthInjection = true;
    bool m_suppressPostEffects = false;
    u32 m_overrideSwitch = 0;

    GFX_ZlistManager& getZlistManager() { return m_zlistManager; }
    FogManager& getFogManager() { return m_fogManager; }

    // Viewport size of the view being applied (View::apply stores it).
    void setCurrentViewportSize(u32 width, u32 height)
    {
        m_viewportWidth = width;
        m_viewportHeight = height;
    }
    u32 getCurrentViewportWidth() const { return m_viewportWidth; }
    u32 getCurrentViewportHeight() const { return m_viewportHeight; }

    enum
    {
        GFX_CLEAR_COLOR = 1,
        GFX_CLEAR_ZBUFFER = 2,
        GFX_CLEAR_STENCIL = 4,
    };

    // Fields read and written by the framework and the command options.
    f32 m_displayRefreshRate = 60.0f;
    bool m_statisticsEnabled = true;
    bool m_shaderCompilationAllowed = false;
    bool m_suppress2DPrimitives = false;
    // Pending screenshot request; the framework clears it after the
    // screenshot frame.
    const void* m_screenshotRequest = nullptr;
    // Maps touch coordinates to the screen: four rows of four floats,
    // identity at construction.
    f32 m_screenMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

protected:
    GFX_ZlistManager m_zlistManager;
    // Pass state (drawRenderPass and the drawing of a view).
    RenderPassTable m_renderPasses{this};
    GFX_ZLIST_PASS_TYPE m_currentPass = GFX_ZLIST_PASS_REGULAR;
    f32 m_currentDepth = 0.0f;
    f32 m_currentDepthDelta = 0.0f;
    f32 m_currentAbsDepthDelta = 0.0f;
    bool m_fluidEffect = false;
    bool m_reflectionDrawn = false;
    bool m_zPrepassActive = false;
    bool m_overrideFlag = false;
    bool m_materialBlending = false;
    GFXAdapter_VertexBufferManager m_vertexBufferManager;
    ShaderIds m_shaderIds;
    bool m_useLightingBuffers = true;
    // Two owned tables of PatchGridCount pointers (null after destroy()).
    ZOR_IndexBuffer** m_patchGridIndexBuffers = nullptr;
    ZOR_VertexBuffer** m_patchGridVertexBuffers = nullptr;
    ZOR_IndexBuffer* m_spriteIndexBuffer = nullptr;
    // Generic textures: white, opaque black, transparent black, grey.
    Texture* m_whiteOpaqueTexture = nullptr;
    Texture* m_blackOpaqueTexture = nullptr;
    Texture* m_blackTranspTexture = nullptr;
    Texture* m_greyOpaqueTexture = nullptr;
    RenderTarget* m_maskBuffer = nullptr;
    // Owned managers.
    GFX_LightManager* m_lightManager = nullptr;
    RenderParamManager* m_renderParamManager = nullptr;
    GFXAdapter_screenTransitionManager m_screenTransitionManager{this};
    vector<OccluderStat> m_occluderStats;
    // A copy of GFXPrimitiveParam::ms_defaultNoFog, and the parameters of the
    // primitive being drawn (null until the first frame).
    GFXPrimitiveParam m_defaultPrimitiveParam;
    const GFXPrimitiveParam* m_currentPrimitiveParam = nullptr;
    bool m_useStaticFog = false;
    // Read by the platform's fluid blur and material set-up.
    f32 m_fluidBlurValue = 16.0f;
    GFXAdapter_shaderManager m_shaderManager;
    FogManager m_fogManager;
    Camera* m_camera = nullptr;
    WorldViewProj m_worldViewProj;
    GFX_RECT m_currentViewportRect;
    AABB m_screenAABB;
    u32 m_resolutionWidth = 0;
    u32 m_resolutionHeight = 0;
    f32 m_viewport2D[4] = {0, 0, 0, 0};
    bool m_waitVBL = false;
    String8 m_shaderFolder;
    f32 m_displayedFps = 0.0f;
    u32 m_screenWidth = 0;
    u32 m_screenHeight = 0;
    u32 m_viewportWidth = 0;
    u32 m_viewportHeight = 0;
    bool m_resolutionChanged = false;
    f32 m_frameTime = 0.0f;
    Color m_defaultClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_currentClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    GlobalOverrides m_globalOverrides;
};
} // namespace ZOR
