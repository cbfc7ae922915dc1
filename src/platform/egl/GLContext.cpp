#include "platform/egl/GLContext.h"

#include "core/log/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace ZOR
{
namespace
{
struct ConfigRequest
{
    const EGLint* attributes;
    bool depthStencil;
};

// Preferred first: RGBA8 with depth 24 and stencil 8, then RGBA8 alone, then
// any GLES2 pbuffer configuration.
const EGLint kConfigFull[] = {EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_ES2_BIT,
                              EGL_SURFACE_TYPE,
                              EGL_PBUFFER_BIT,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_ALPHA_SIZE,
                              8,
                              EGL_DEPTH_SIZE,
                              24,
                              EGL_STENCIL_SIZE,
                              8,
                              EGL_NONE};
const EGLint kConfigColour[] = {EGL_RENDERABLE_TYPE,
                                EGL_OPENGL_ES2_BIT,
                                EGL_SURFACE_TYPE,
                                EGL_PBUFFER_BIT,
                                EGL_RED_SIZE,
                                8,
                                EGL_GREEN_SIZE,
                                8,
                                EGL_BLUE_SIZE,
                                8,
                                EGL_ALPHA_SIZE,
                                8,
                                EGL_NONE};
const EGLint kConfigAny[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
const ConfigRequest kConfigRequests[] = {{kConfigFull, true}, {kConfigColour, false}, {kConfigAny, false}};

// Mesa loads its driver (and the JIT compiler it links) at eglInitialize and
// unloads it at eglTerminate. Once a context has worked, the driver is pinned
// for the life of the process: a later context then costs no reload, and the
// driver's own static caches stay mapped instead of turning into blocks from
// an unloaded module that a leak checker can neither attribute nor suppress.
std::atomic<bool> g_driverPinned{false};

int pinDriverObject(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
    {
        // RTLD_NOLOAD only raises the flags of an object already loaded.
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

void pinDriver()
{
    if (g_driverPinned.exchange(true))
        return;
    dl_iterate_phdr(&pinDriverObject, nullptr);
}
} // namespace

GLContext::~GLContext()
{
    destroy();
}

const char* GLContext::errorName(i32 code)
{
    switch (code)
    {
    case EGL_SUCCESS:
        return "EGL_SUCCESS";
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ACCESS:
        return "EGL_BAD_ACCESS";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT:
        return "EGL_BAD_CONTEXT";
    case EGL_BAD_CURRENT_SURFACE:
        return "EGL_BAD_CURRENT_SURFACE";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_NATIVE_PIXMAP:
        return "EGL_BAD_NATIVE_PIXMAP";
    case EGL_BAD_NATIVE_WINDOW:
        return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
        return "EGL_CONTEXT_LOST";
    default:
        return "EGL_UNKNOWN_ERROR";
    }
}

bool GLContext::namesExtension(const char* extensions, const char* extension)
{
    if (!extensions)
        return false;
    const size_t length = std::strlen(extension);
    const char* at = extensions;
    while ((at = std::strstr(at, extension)) != nullptr)
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
        at += length;
    }
    return false;
}

bool GLContext::fail(Failure failure)
{
    destroy();
    m_failure = failure;
    return false;
}

bool GLContext::create()
{
    destroy();
    m_failure = Failure::None;

    // Mesa would otherwise hand out the highest GLES version it has; the
    // renderer targets GLES 2.0 exactly. A value set by the user is kept.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions)
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: no client extensions (%s 0x%04X): EGL is unavailable", errorName(error), unsigned(error));
        return fail(Failure::NoDisplay);
    }
    if (!GLContext::namesExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !GLContext::namesExtension(clientExtensions, "EGL_EXT_platform_base"))
    {
        ZOR_LOG_ERROR("EGL: EGL_MESA_platform_surfaceless is not supported (%s 0x%04X)", errorName(EGL_BAD_DISPLAY),
                      unsigned(EGL_BAD_DISPLAY));
        return fail(Failure::NoDisplay);
    }

    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: eglGetPlatformDisplayEXT is missing (%s 0x%04X)", errorName(error), unsigned(error));
        return fail(Failure::NoDisplay);
    }

    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: no surfaceless display (%s 0x%04X)", errorName(error), unsigned(error));
        return fail(Failure::NoDisplay);
    }
    m_display = display;

    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: eglInitialize failed (%s 0x%04X)", errorName(error), unsigned(error));
        return fail(Failure::NoDisplay);
    }
    m_initialized = true;

    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: eglBindAPI(EGL_OPENGL_ES_API) failed (%s 0x%04X)", errorName(error), unsigned(error));
        return fail(Failure::NoContext);
    }

    EGLConfig config = nullptr;
    for (const ConfigRequest& request : kConfigRequests)
    {
        EGLint count = 0;
        if (!eglChooseConfig(display, request.attributes, &config, 1, &count))
        {
            const EGLint error = eglGetError();
            ZOR_LOG_ERROR("EGL: eglChooseConfig failed (%s 0x%04X)", errorName(error), unsigned(error));
            return fail(Failure::NoConfig);
        }
        if (count > 0 && config)
        {
            m_depthStencilConfig = request.depthStencil;
            break;
        }
        config = nullptr;
    }
    if (!config)
    {
        ZOR_LOG_ERROR("EGL: no GLES2 pbuffer configuration (%s 0x%04X)", errorName(EGL_BAD_CONFIG),
                      unsigned(EGL_BAD_CONFIG));
        return fail(Failure::NoConfig);
    }
    m_config = config;

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: eglCreateContext for GLES 2 failed (%s 0x%04X)", errorName(error), unsigned(error));
        return fail(Failure::NoContext);
    }
    m_context = context;

    if (!GLContext::namesExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        ZOR_LOG_ERROR("EGL: EGL_KHR_surfaceless_context is not supported (%s 0x%04X)", errorName(EGL_BAD_MATCH),
                      unsigned(EGL_BAD_MATCH));
        return fail(Failure::NoMakeCurrent);
    }
    if (!makeCurrent())
        return fail(Failure::NoMakeCurrent);
    pinDriver();
    return true;
}

bool GLContext::makeCurrent()
{
    if (!m_context)
    {
        ZOR_LOG_ERROR("EGL: makeCurrent without a context (%s 0x%04X)", errorName(EGL_BAD_CONTEXT),
                      unsigned(EGL_BAD_CONTEXT));
        return false;
    }
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context))
    {
        const EGLint error = eglGetError();
        ZOR_LOG_ERROR("EGL: eglMakeCurrent without a surface failed (%s 0x%04X)", errorName(error), unsigned(error));
        return false;
    }
    return true;
}

void GLContext::destroy()
{
    if (m_display && m_initialized)
    {
        if (m_context)
        {
            if (eglGetCurrentContext() == m_context)
                eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_display, m_context);
        }
        eglTerminate(m_display);
        eglReleaseThread();
    }
    m_context = nullptr;
    m_config = nullptr;
    m_display = nullptr;
    m_initialized = false;
    m_depthStencilConfig = false;
}
} // namespace ZOR
