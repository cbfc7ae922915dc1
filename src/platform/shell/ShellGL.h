#pragma once

#include "core/types.h"

// The GL pieces of the shell: a GLES2 context (on the headless EGL layer of
// platform/egl) and the layer whose drawable gives a colour render buffer its
// storage. The drawable has the size of the detected device; presenting it
// finishes the GL work, counts the frame and hands it to an optional viewer
// (the desktop window).

namespace ZOR
{
class GLContext;

class ShellGLContext
{
public:
    ShellGLContext();
    ~ShellGLContext();
    ShellGLContext(const ShellGLContext&) = delete;
    ShellGLContext& operator=(const ShellGLContext&) = delete;

    // Creates the GLES2 context. False (and logged by the EGL layer) when
    // none can be had; the object then stays without context.
    bool create();
    bool isCreated() const;

    // Makes 'context' the calling thread's current context; null only forgets
    // the current one. False when the context cannot be bound.
    static bool setCurrentContext(ShellGLContext* context);
    static ShellGLContext* currentContext();

    // Why the last create() failed (a GLContext::Failure value; 0 none).
    int failure() const;

private:
    GLContext* m_context;
};

enum class ShellColourFormat : u8
{
    RGBA8,
    RGB565,
};

class ShellGLLayer
{
public:
    // Receives each presented frame: RGBA8, bottom row first.
    using Viewer = void (*)(const u8* rgba, u32 width, u32 height, void* user);

    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool isOpaque() const { return m_opaque; }

    // The drawable properties: retained backing and colour format.
    void setDrawableProperties(bool retainedBacking, ShellColourFormat format);
    bool retainedBacking() const { return m_retainedBacking; }
    ShellColourFormat colourFormat() const { return m_format; }

    // The drawable's size in pixels.
    void setDrawableSize(u32 width, u32 height);
    u32 drawableWidth() const { return m_width; }
    u32 drawableHeight() const { return m_height; }

    // Gives the bound GL_RENDERBUFFER its storage: the drawable's size, in
    // the format of the drawable properties. False when GL refuses it.
    bool renderbufferStorage();

    // Presents the bound colour render buffer: finishes the GL work, counts
    // the frame and hands it to the viewer.
    bool presentRenderbuffer();

    void setViewer(Viewer viewer, void* user);

    u64 presentCount() const { return m_presents; }
    // Frames presented by every layer since the process started.
    static u64 totalPresents();

private:
    u32 m_width = 0;
    u32 m_height = 0;
    bool m_opaque = true;
    bool m_retainedBacking = false;
    ShellColourFormat m_format = ShellColourFormat::RGBA8;
    u64 m_presents = 0;
    Viewer m_viewer = nullptr;
    void* m_viewerUser = nullptr;
};

namespace ShellGL
{
// Reads the bound frame buffer's colour buffer (RGBA8, bottom row first) into
// 'rgba', which holds 'size' bytes (at least width * height * 4).
[[nodiscard]] bool readPixels(u32 width, u32 height, u8* rgba, u64 size);

// The current context's renderer and version texts ("" without a context).
const char* rendererText();
const char* versionText();
} // namespace ShellGL
} // namespace ZOR
