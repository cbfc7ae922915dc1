#include "appFramework/iOS/shell/MXL_IOSEngine.h"

#include "MobileSDK.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "online/onlineServer/Module.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellGL.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <exception>

namespace ZOR
{
ShellGLContext* MXL_IOSEngine::m_context = nullptr;
ShellGLLayer* MXL_IOSEngine::m_layer = nullptr;
ShellView* MXL_IOSEngine::m_view = nullptr;
ShellView* MXL_IOSEngine::m_mainView = nullptr;
u32 MXL_IOSEngine::m_defaultFramebuffer = 0;
u32 MXL_IOSEngine::m_colorRenderbuffer = 0;
u32 MXL_IOSEngine::m_isForeground = 0;
u32 MXL_IOSEngine::m_isClosing = 0;
u32 MXL_IOSEngine::m_MXLInitComplete = 0;
i64 MXL_IOSEngine::m_targetFrameInterval = 2;
char MXL_IOSEngine::m_appHomeDirectory[1024] = {};
u32 MXL_IOSEngine::m_deviceID = 1;
f32 MXL_IOSEngine::m_retinaScaleFactor = 2.0f;
u32 MXL_IOSEngine::m_touchScreenWidth = 768;
u32 MXL_IOSEngine::m_touchScreenHeight = 1024;
u32 MXL_IOSEngine::m_deviceWidth = 768;
u32 MXL_IOSEngine::m_deviceHeight = 1024;
u32 MXL_IOSEngine::m_engineDeviceWidth = 768;
u32 MXL_IOSEngine::m_engineDeviceHeight = 1024;
u32 MXL_IOSEngine::m_moviePlayerRequested = 0;
char MXL_IOSEngine::m_nextMovie[1024] = {};

namespace
{
// Copies 'text' into a 1024-byte member, cut at 1023 bytes.
void copyBounded(char (&out)[1024], const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    const size_t kept = length < sizeof(out) ? length : sizeof(out) - 1;
    if (kept)
        std::memmove(out, text, kept);
    out[kept] = '\0';
}
} // namespace

void MXL_IOSEngine::resetState()
{
    m_context = nullptr;
    m_layer = nullptr;
    m_view = nullptr;
    m_mainView = nullptr;
    m_defaultFramebuffer = 0;
    m_colorRenderbuffer = 0;
    m_isForeground = 0;
    m_isClosing = 0;
    m_MXLInitComplete = 0;
    m_targetFrameInterval = 2;
    m_appHomeDirectory[0] = '\0';
    m_deviceID = 1;
    m_retinaScaleFactor = 2.0f;
    m_touchScreenWidth = m_deviceWidth = m_engineDeviceWidth = 768;
    m_touchScreenHeight = m_deviceHeight = m_engineDeviceHeight = 1024;
    m_moviePlayerRequested = 0;
    m_nextMovie[0] = '\0';
}

void MXL_IOSEngine::initGraphicContext(ShellView* view, bool)
{
    m_view = view;
    if (view)
        view->contentScaleFactor = m_retinaScaleFactor;
    setContext(m_context);
    setFramebuffer();
    MXL_SetDefaultFrameBuffer(int(m_defaultFramebuffer), int(m_engineDeviceWidth), int(m_engineDeviceHeight));
    try
    {
        MXL_Start(0, nullptr);
    }
    catch (const std::exception& exception)
    {
        ZOR_LOG_ERROR("\n[EXCEPTION][MXL][INIT]: %s\n", exception.what());
        return;
    }
    m_MXLInitComplete = 1;
    if (m_moviePlayerRequested)
    {
        m_moviePlayerRequested = 0;
        playMovie(m_nextMovie);
    }
}

void MXL_IOSEngine::setContext(ShellGLContext* context)
{
    if (context == ShellGLContext::currentContext() && context == m_context)
        return;
    if (context != m_context)
        deleteFramebuffer();
    m_context = context;
    ShellGLContext::setCurrentContext(context);
}

void MXL_IOSEngine::setLayer(ShellGLLayer* layer)
{
    m_layer = layer;
}

void MXL_IOSEngine::deleteFramebuffer()
{
    if (!m_context)
        return;
    ShellGLContext::setCurrentContext(m_context);
    if (m_defaultFramebuffer)
    {
        const GLuint name = m_defaultFramebuffer;
        glDeleteFramebuffers(1, &name);
        m_defaultFramebuffer = 0;
    }
    if (m_colorRenderbuffer)
    {
        const GLuint name = m_colorRenderbuffer;
        glDeleteRenderbuffers(1, &name);
        m_colorRenderbuffer = 0;
    }
}

void MXL_IOSEngine::createFramebuffer(int, int)
{
    if (!m_context || m_defaultFramebuffer)
        return;
    ShellGLContext::setCurrentContext(m_context);
    GLuint frameBuffer = 0;
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    m_defaultFramebuffer = frameBuffer;

    GLuint renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    m_colorRenderbuffer = renderBuffer;
    if (m_layer)
        m_layer->renderbufferStorage();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffer);

    GLint width = 0;
    GLint height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    ZOR_LOG_INFO("Detected frame buffer size %u by %u", u32(width), u32(height));
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ZOR_LOG_ERROR("Failed to make complete framebuffer object %x", u32(status));
}

void MXL_IOSEngine::setFramebuffer()
{
    if (!m_context)
        return;
    ShellGLContext::setCurrentContext(m_context);
    if (m_defaultFramebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_defaultFramebuffer);
        return;
    }
    createFramebuffer(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_defaultFramebuffer);
    GLint width = 0;
    GLint height = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    MXL_SetFrameBufferResolution(width, height);
}

void MXL_IOSEngine::presentFramebuffer()
{
    if (!m_context)
        return;
    ShellGLContext::setCurrentContext(m_context);
    glFlush();
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorRenderbuffer);
    if (m_layer)
        m_layer->presentRenderbuffer();
}

void MXL_IOSEngine::startFrame()
{
    ShellGLContext::setCurrentContext(m_context);
    setFramebuffer();
    MXL_BeginDrawFrame();
}

void MXL_IOSEngine::executeFrame()
{
    if (m_isClosing || !m_isForeground)
        return;
    try
    {
        startFrame();
        MXL_UpdateOnce();
        presentFramebuffer();
        MXL_EndDrawFrame();
    }
    catch (const std::exception& exception)
    {
        ZOR_LOG_ERROR("\n[EXCEPTION][MXL][UPDATE]: %s\n", exception.what());
    }
}

void MXL_IOSEngine::setForeground()
{
    m_isForeground = 1;
    if (!SystemAdapter::exists())
        return;
    // The sound-alert delegate's audio resume comes with movie playback, and
    // the social-network module's resume with the network services' module
    // manager: neither exists yet.
    SystemAdapter::getptr()->setForeground();
    online::MobileSDKModule::resume();
}

void MXL_IOSEngine::setBackground()
{
    m_isForeground = 0;
    if (!SystemAdapter::exists())
        return;
    SystemAdapter::getptr()->setBackground();
    online::MobileSDKModule::pause();
}

void MXL_IOSEngine::setResignActive()
{
    m_isForeground = 0;
    if (!SystemAdapter::exists())
        return;
    SystemAdapter::getptr()->setResignActive();
}

void MXL_IOSEngine::setClosing()
{
    m_isForeground = 0;
    m_isClosing = 1;
    ZOR_LOG_INFO("[MSDK_Adapter] call to msdk_Uninit()");
    msdk_Uninit();
    MXL_setClosing();
}

void MXL_IOSEngine::setAppHomeDirectory(const char* home)
{
    copyBounded(m_appHomeDirectory, home);
    MXL_setAppHomeDirectory(m_appHomeDirectory);
}

void MXL_IOSEngine::setOrientation(iOSDeviceOrientation orientation)
{
    if (orientation < 0 || orientation > 3)
        return;
    MXL_SetDeviceOrientation(DeviceInfo::DeviceOrientation(orientation));
}

void MXL_IOSEngine::touchesBegan(const ShellTouch* touches, u32 count, ShellView*)
{
    for (u32 i = 0; i < count; ++i)
        MXL_TouchScreenStart(int(touches[i].x), int(touches[i].y));
}

void MXL_IOSEngine::touchesMoved(const ShellTouch* touches, u32 count, ShellView*)
{
    for (u32 i = 0; i < count; ++i)
    {
        const ShellTouch& touch = touches[i];
        MXL_TouchScreenMove(int(touch.previousX), int(touch.previousY), int(touch.x), int(touch.y));
    }
}

void MXL_IOSEngine::touchesEnded(const ShellTouch* touches, u32 count, ShellView*)
{
    for (u32 i = 0; i < count; ++i)
        MXL_TouchScreenMoveEnd(int(touches[i].x), int(touches[i].y));
}

void MXL_IOSEngine::touchesCancelled(const ShellTouch* touches, u32 count, ShellView*)
{
    for (u32 i = 0; i < count; ++i)
        MXL_TouchScreenMoveCancel(int(touches[i].previousX), int(touches[i].previousY));
}

void MXL_IOSEngine::onReceiveMemoryWarning()
{
    MXL_onReceiveMemoryWarning();
}

void MXL_IOSEngine::playMovie(const char* name)
{
    if (!m_MXLInitComplete)
    {
        m_moviePlayerRequested = 1;
        copyBounded(m_nextMovie, name);
        return;
    }
    // Movies are files of type "mp4" in the package's "video" folder. This
    // host has no movie player: a found movie is reported and not played, so
    // the video handle sees it end at once.
    String8 path;
    if (MainBundle::findResource(name, "mp4", "video", path))
        ZOR_LOG_INFO("movie '%s' found; this host plays no movies", name);
}
} // namespace ZOR
