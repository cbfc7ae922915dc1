#pragma once

#include "core/types.h"

// Headless OpenGL ES 2 context on Mesa's surfaceless EGL platform. There is no
// window: the context is made current without a surface and the renderer draws
// into an OffscreenFrameBuffer that stands for the default frame buffer.
//
// Nothing here throws. Every failing step returns false and logs one line that
// names the EGL error code; failure() tells which step failed, so a caller can
// tell "no display on this machine" from a broken driver.

namespace ZOR
{
class GLContext
{
public:
    enum class Failure
    {
        None,
        NoDisplay,     // no surfaceless platform, or the display did not initialise
        NoConfig,      // no GLES2 pbuffer configuration
        NoContext,     // the GLES2 context was refused
        NoMakeCurrent, // surfaceless binding unsupported or refused
    };

    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Opens the display, creates a GLES2 context and makes it current on the
    // calling thread. Returns false (and leaves nothing behind) on failure.
    bool create();

    // Releases the context and the display, in reverse order of creation.
    // Safe to call more than once and on a context that was never created.
    void destroy();

    // Binds the context to the calling thread again.
    bool makeCurrent();

    bool isCreated() const { return m_context != nullptr; }
    Failure failure() const { return m_failure; }

    // Whether the chosen configuration carries 24-bit depth and 8-bit stencil.
    bool hasDepthStencilConfig() const { return m_depthStencilConfig; }

    // Name of an EGL error code ("EGL_BAD_DISPLAY"), or "EGL_UNKNOWN_ERROR".
    static const char* errorName(i32 code);

    // Whether a space-separated extension list (EGL's or GL's; null: none)
    // names 'extension' as a whole word.
    static bool namesExtension(const char* extensions, const char* extension);

private:
    bool fail(Failure failure);

    void* m_display = nullptr; // EGLDisplay
    void* m_config = nullptr;  // EGLConfig
    void* m_context = nullptr; // EGLContext
    bool m_initialized = false;
    bool m_depthStencilConfig = false;
    Failure m_failure = Failure::None;
};
} // namespace ZOR
