#pragma once

#include "core/TemplateSingleton.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/types.h"
#include "engine/display/FogManager.h"
#include "engine/display/GFXAdapter_VertexBufferManager.h"
#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/WorldViewProj.h"

// The engine's one graphics adapter: the renderer interface that the
// framework's display step, the views and, later, the primitives and textures
// go through. A platform adapter derives from it and overrides what it
// supports; every other operation keeps the neutral base behaviour (nothing
// done, false, 0 or null), so the frame runs the same on every platform.
//
// This class holds the screen and resolution state, the current world, view
// and projection transforms (loaded from the current view when a camera is
// applied, with the camera's frustums extracted from them), the per-view list
// manager, the fog manager and the frame brackets the framework calls. The
// render passes, shaders, buffers and textures join it with the renderer.

namespace ZOR
{
class Camera;
class Path;
class String8;
class Texture;
class ZOR_shader;
class Vec2d;
class View;
class ZOR_IndexBuffer;
class ZOR_VertexBuffer;

// A pixel rectangle: left, top, right, bottom.
struct GFX_RECT
{
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
};

class GFXAdapter : public TemplateSingleton<GFXAdapter>
{
public:
    // Becomes the singleton instance.
    GFXAdapter();
    virtual ~GFXAdapter();

    GFXAdapter(const GFXAdapter&) = delete;
    GFXAdapter& operator=(const GFXAdapter&) = delete;

    // Life cycle. init creates the device (platform); destroy and
    // destroyResources release what init made.
    virtual bool init() = 0;
    virtual void preInitDriver() {}
    // The base builds the shared patch-grid buffers.
    virtual void postInitDriver();
    virtual void destroy() {}
    virtual void destroyResources() {}

    // Text naming the renderer (used in the window title).
    virtual const char* getRenderName() = 0;

    // Clears the bound target: 'buffers' is a set of GFX_CLEAR_* bits.
    virtual void clear(u32 buffers, f32 r, f32 g, f32 b, f32 a);

    // Loads the current view's matrices (recomputed when the view is dirty or
    // its camera moved): world identity, the view's view matrix, its
    // projection times its clamp correction; sets the viewport to the view's;
    // then extracts the camera's frustums from the combined matrix. The
    // matrices come from View::m_currentView; the camera only receives the
    // frustums. Without a current view only the camera is recorded.
    virtual void setCamera(Camera* camera);
    // Left, right, top, bottom and near planes of the combined matrix m (the
    // near plane through the camera's position) become the camera's view
    // frustum; the update and loading frustums add the camera's margins to
    // the four side planes.
    void extractFrustumPlanes(const Matrix44& m, Camera* camera);
    // World and view identity, orthographic projection with depth 1..-1.
    void setOrthoView(f32 left, f32 right, f32 bottom, f32 top);
    // Unprojects a screen point (fractions of the screen) for the camera set
    // with setCamera: the x and y offsets per unit of camera height, so that
    // camera position + camera z x out is the point on the plane z = 0.
    // Without a camera, out is (0, 0).
    virtual void coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool fractions);
    // Sets the device viewport (the base stores the rectangle).
    virtual void setupViewport(const GFX_RECT* rect);
    const GFX_RECT& getCurrentViewportRect() const { return m_currentViewportRect; }

    WorldViewProj& getWorldViewProjMatrix() { return m_worldViewProj; }

    // World point to viewport pixels and depth through the combined matrix m;
    // a point with w = 0 gets factor 0 (viewport centre, minimum depth).
    static void vec3dProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m);
    // Viewport pixels and depth back to a world point through the inverse
    // combined matrix m; an empty viewport uses 0 for x and y, w = 0 gives 0.
    static void vec3dUnProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m);

    // Frame and view brackets, in the order the framework calls them.
    virtual void beginDisplay(f32 dt);
    virtual void endDisplay();
    virtual void beginViewDisplay() {}
    virtual void endViewDisplay() {}
    virtual void preRenderViews(View& view);
    virtual void beginViewportRendering(View& view);
    virtual void endViewportRendering(View& view);
    virtual void drawPrimitives(View& view);
    virtual void drawAfterFX(View& view);
    virtual void draw2DPrimitives(View& view);
    // Carries out the delayed buffer removals that are due (once per frame,
    // after presenting).
    virtual void cleanBufferEndOfFrame();
    virtual void present() {}
    // Leaving the foreground frees what the driver may lose meanwhile and
    // coming back recreates it; this adapter holds nothing of the kind yet.
    virtual void setBackground() {}
    virtual void setForeground() {}

    // Textures: reads the cooked texture file, creates the device texture and
    // the texture's platform object and sets its generic parameters from the
    // file's header; false when it cannot. cleanupTexture releases the device
    // texture.
    virtual bool loadTexture(Texture* texture, const Path& cookedPath);
    virtual void cleanupTexture(Texture* texture);

    // Shader groups. loadShader loads a group's programs (the base loads
    // none and reports false); releaseShader deletes the device programs of
    // both its tables. loadBinVShader / loadBinPShader turn program text into
    // a device program (null when they cannot); releaseBinShader deletes one
    // such program (a record overwritten by a later one of the same key).
    virtual bool loadShader(ZOR_shader* shader);
    virtual void releaseShader(ZOR_shader* shader);
    virtual void* loadBinVShader(const u8* bytes, u64 size);
    virtual void* loadBinPShader(const u8* bytes, u64 size);
    virtual void releaseBinShader(void* handle, bool pixel);
    // Folder of the compiled group files: the shader path plus the
    // platform's sub-folder (none in the base).
    virtual String8 getShaderCompiledPath();
    virtual bool supportShaderCompilation() const { return false; }
    virtual bool supportExternalShaderCompilation() const { return false; }
    virtual void invokeExternalShaderCompiler(const String8& folder, const Path& source);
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
    // The lighting-buffer switch and the light manager's disabled renderPCT
    // defines, read by initShaderConstant.
    void setLightingBuffers(bool enabled) { m_useLightingBuffers = enabled; }
    void setLightDisabledDefines(u64 mask) { m_lightDisabledDefines = mask; }

    // Device buffer work (the base makes no device buffers and maps nothing).
    // Work requested off the render thread may be queued by the platform
    // (ZOR_VertexBuffer::PendingCreation); removePendingVertexBufferCreation
    // drops such a queued creation.
    virtual void createVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void releaseVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32 flags);
    virtual void UnlockVertexBuffer(ZOR_VertexBuffer* buffer);
    virtual void removePendingVertexBufferCreation(ZOR_VertexBuffer* buffer);
    virtual void createIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void releaseIndexBuffer(ZOR_IndexBuffer* buffer);
    virtual void LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out);
    virtual void UnlockIndexBuffer(ZOR_IndexBuffer* buffer);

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
    // and sets w and h to 1.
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

    virtual bool isDeviceLost() { return false; }
    virtual bool resetDevice() { return true; }
    virtual void restoreGameUI2DCamera() {}
    virtual void doScreenCapture() {}
    virtual void startScreenshotMode() {}
    virtual void endScreenshotMode() {}
    virtual u32 getRemoteScreenWidth() const { return m_screenWidth; }
    virtual u32 getRemoteScreenHeight() const { return m_screenHeight; }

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
    // Ambient and second light colours set by the render parameters, for the
    // light manager.
    void setLightColors(const Color& ambient, const Color& second)
    {
        m_lightAmbientColor = ambient;
        m_lightSecondColor = second;
    }
    const Color& getLightAmbientColor() const { return m_lightAmbientColor; }
    const Color& getLightSecondColor() const { return m_lightSecondColor; }
    f32 getFrameTime() const { return m_frameTime; }
    Camera* getCamera() const { return m_camera; }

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
    GFXAdapter_VertexBufferManager m_vertexBufferManager;
    ShaderIds m_shaderIds;
    bool m_useLightingBuffers = false;
    u64 m_lightDisabledDefines = 0;
    ZOR_IndexBuffer* m_patchGridIndexBuffers[PatchGridCount] = {};
    ZOR_VertexBuffer* m_patchGridVertexBuffers[PatchGridCount] = {};
    ZOR_IndexBuffer* m_spriteIndexBuffer = nullptr;
    GFXAdapter_shaderManager m_shaderManager;
    FogManager m_fogManager;
    Camera* m_camera = nullptr;
    WorldViewProj m_worldViewProj;
    GFX_RECT m_currentViewportRect;
    AABB m_screenAABB;
    u32 m_resolutionWidth = 0;
    u32 m_resolutionHeight = 0;
    f32 m_viewport2D[4] = {0, 0, 0, 0};
    u32 m_screenWidth = 0;
    u32 m_screenHeight = 0;
    u32 m_viewportWidth = 0;
    u32 m_viewportHeight = 0;
    bool m_resolutionChanged = false;
    f32 m_frameTime = 0.0f;
    Color m_defaultClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_currentClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    GlobalOverrides m_globalOverrides;
    Color m_lightAmbientColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color m_lightSecondColor{0.0f, 0.0f, 0.0f, 1.0f};
};
} // namespace ZOR
