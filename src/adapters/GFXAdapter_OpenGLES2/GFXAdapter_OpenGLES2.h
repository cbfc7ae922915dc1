#pragma once

#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"

// The OpenGL ES 2 graphics adapter. The platform's GL view creates the
// context and the render buffer (a frame buffer object of the screen size)
// and hands the buffer's name over as gDefaultFrameBuffer before start-up;
// the adapter binds it whenever it renders to the screen.
//
// A frame clears the screen at beginDisplay and each drawn view's viewport
// with the current clear colour; present() finishes the GL work, counts the
// presented frames and, when a dump path is set, writes the presented frame as
// a PNG file. Until init succeeds (a GL context is current) no GL call is
// made: frames are counted and draw nothing. The render passes, shaders and buffers join it with the
// renderer.

namespace ZOR
{
// Name of the GL frame buffer object that stands for the screen (0: the
// context's own default frame buffer).
extern i32 gDefaultFrameBuffer;

class GFXAdapter_OpenGLES2 : public GFXAdapter
{
public:
    GFXAdapter_OpenGLES2();
    ~GFXAdapter_OpenGLES2() override;

    // Checks that a GL context is current and records the GL renderer; takes
    // the screen size from the bound frame buffer when no resolution was set.
    // False (with a log line) when there is no current context.
    bool init() override;
    void destroy() override;
    const char* getRenderName() override { return "OpenGL ES 2.0"; }
    WorldViewProj* getWorldViewProjMatrix() override { return &m_worldViewProj; }
    // Constant registers and view frames are drawn by the shader path, which
    // this adapter does not run yet: the calls are accepted and ignored.
    void setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    void drawViewFrame(View& view) override;

    // The six core shader groups ("renderPCT.fx", "movie.fx", "font.fx",
    // "AfterFx.fx", "Impostor.fx", "MaskMaterials.fx") in this order, then
    // initShaderConstant; true only when all six loaded.
    bool loadCoreShaders();
    // Removes the six groups, then every other one.
    void releaseCoreShaders();
    // Background: the ring buffer, the generic textures and the core shaders
    // go; foreground: the shaders, the ring buffer (same size) and the
    // generic textures come back. Each transition is done once: init leaves
    // the adapter in the foreground, a background while in the background
    // and a foreground while in the foreground do nothing.
    void setBackground() override;
    void setForeground() override;
    bool isInForeground() const { return m_inForeground; }
    static constexpr u32 DynamicRingVBSize = 0x200000;
    static constexpr u32 DynamicRingVBCount = 4;

    void clear(u32 buffers, f32 r, f32 g, f32 b, f32 a) override;
    void beginDisplay(f32 dt) override;
    void beginViewportRendering(View& view) override;
    // glFinish, one more presented frame, and the optional dump of it.
    void present() override;

    // Shader groups come from the compiled folder "compiled/ios/" below the
    // shader path; a group loads its file and counts as loaded either way.
    bool loadShader(ZOR_shader* shader) override;
    String8 getShaderCompiledPath() override;

    // Runs the graphics-buffer creations that other threads queued (none are
    // queued until the vertex buffers exist).
    static void FlushAllPendingCreateUnlock();

    // Binds gDefaultFrameBuffer with a viewport of the screen size.
    void setRenderBuffers();

    // The file each presented frame is written to (empty: no dump). Frames
    // are written over one another, so the file holds the last one.
    void setFrameDumpPath(const char* path);
    const String8& getFrameDumpPath() const { return m_frameDumpPath; }

    u32 getPresentCount() const { return m_presentCount; }
    u32 getDumpCount() const { return m_dumpCount; }
    bool isInitialized() const { return m_initialized; }

private:
    bool dumpFrame();

    String8 m_frameDumpPath;
    u32 m_presentCount = 0;
    u32 m_dumpCount = 0;
    bool m_initialized = false;
    // Whether the objects that setBackground releases exist.
    bool m_inForeground = false;
};
} // namespace ZOR
