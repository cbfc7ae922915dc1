#include "appFramework/iOS/shell/MXL_IOSEngine.h"

#include "CrossPromotionNewsLibrary.h"
#include "MobileSDK.h"
#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/ViewController.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/videoHandle.h"
#include "engine/hooks/EngineDriverHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/online/ModuleManager.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/Module.h"
#include "platform/files/MainBundle.h"
#include "platform/media/PlatformMoviePlayer.h"
#include "platform/shell/ShellGL.h"
#include "platform/system/PlatformException.h"

#include <GLES2/gl2.h>

#include <cstring>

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
PlatformMoviePlayer* MXL_IOSEngine::m_moviePlayer = nullptr;
SoundAlertView* MXL_IOSEngine::m_soundAlertView = nullptr;
AudioInterrupt* MXL_IOSEngine::m_soundAlertDelegate = nullptr;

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
    delete m_moviePlayer;
    m_moviePlayer = nullptr;
    delete m_soundAlertView;
    m_soundAlertView = nullptr;
    m_soundAlertDelegate = nullptr;
}

void MXL_IOSEngine::initGraphicContext(ShellView* view, bool)
{
    installPlatformHooks();
    m_view = view;
    if (view)
        view->contentScaleFactor = m_retinaScaleFactor;
    setContext(m_context);
    setFramebuffer();
    MXL_SetDefaultFrameBuffer(int(m_defaultFramebuffer), int(m_engineDeviceWidth), int(m_engineDeviceHeight));
    if (!runGuarded("INIT", [] { MXL_Start(0, nullptr); }))
        return;
    m_MXLInitComplete = 1;
    if (m_moviePlayerRequested)
    {
        m_moviePlayerRequested = 0;
        playMovie(m_nextMovie);
    }
}

void MXL_IOSEngine::setContext(ShellGLContext* context)
{
    if (context == m_context)
        return;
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
    runGuarded("UPDATE",
               []
               {
                   startFrame();
                   MXL_UpdateOnce();
                   presentFramebuffer();
                   MXL_EndDrawFrame();
               });
}

bool MXL_IOSEngine::runGuarded(const char* stage, void (*step)())
{
    // Only the platform's exception is caught; any other kind passes on.
    try
    {
        step();
    }
    catch (const PlatformException& exception)
    {
        ZOR_LOG_ERROR("\n[EXCEPTION][MXL][%s]: %s\n", stage, exception.what());
        return false;
    }
    return true;
}

void MXL_IOSEngine::setForeground()
{
    m_isForeground = 1;
    if (!SystemAdapter::exists())
        return;
    if (m_soundAlertDelegate)
        m_soundAlertDelegate->resumeAudio();
    SystemAdapter::getptr()->setForeground();
    online::MobileSDKModule::resume();
    // The social-network module of the network services, when it runs.
    if (online::OLS_ModuleManager_LKF* modules = online::getModuleManager())
    {
        if (auto* facebook = dynamic_cast<online::FacebookModule*>(modules->getModule(modules->facebookModuleIndex)))
            facebook->resume();
    }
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

namespace
{
// The three chapter teasers loop in a reduced window.
bool isTeaser(const char* name)
{
    return std::strcmp(name, "comingnext_chapter2") == 0 || std::strcmp(name, "comingnext_chapter3") == 0 ||
           std::strcmp(name, "comingnext_chapter4") == 0;
}

void copyText(char* out, size_t capacity, const String8& text)
{
    const size_t length = std::strlen(text.cStr());
    const size_t kept = length < capacity ? length : capacity - 1;
    std::memcpy(out, text.cStr(), kept);
    out[kept] = '\0';
}

String8 localisedText(u32 id)
{
    LocalisationManager* localisation = Singletons::m_this ? Singletons::m_this->m_localisationManager : nullptr;
    return localisation ? localisation->getText(LocalisationId(id)) : String8();
}

void clearSoundAlert()
{
    delete MXL_IOSEngine::m_soundAlertView;
    MXL_IOSEngine::m_soundAlertView = nullptr;
}

void onAudioInterruption(bool interrupted, void* data)
{
    MXL_IOSEngine::AudioCallback(interrupted, data);
}

void onMovieDidFinish(void*, PlatformMoviePlayer* player)
{
    if (player != MXL_IOSEngine::m_moviePlayer)
        return;
    if (AppDelegate* delegate = AppDelegate::sharedDelegate())
    {
        if (delegate->viewController)
        {
            delegate->viewController->movieDidFinish();
            return;
        }
    }
    ViewController::finishMovie();
}

void onPlaybackStateChanged(void*, PlatformMoviePlayer* player)
{
    if (player == MXL_IOSEngine::m_moviePlayer)
        ViewController::videoPlaybackStateChanged();
}
} // namespace

void MXL_IOSEngine::installPlatformHooks()
{
    // The engine's and the adapters' table onto this driver.
    EngineDriverHooks driver;
    driver.playMovie = &MXL_IOSEngine::playMovie;
    driver.stopMovie = &MXL_IOSEngine::stopMovie;
    driver.isMoviePlaying = &MXL_IOSEngine::isMoviePlaying;
    driver.audioInterruption = &onAudioInterruption;
    driver.clearSoundAlert = &clearSoundAlert;
    driver.takeBackgroundSessionCompletionHandler = &AppDelegate::takeBackgroundSessionCompletionHandler;
    setEngineDriverHooks(driver);
    ZOR_ASSERT_HOOKS_WHOLE(engineDriverHooks());
    CrossPromotionNewsLibrary::install();
}

f32 MXL_IOSEngine::teaserScaleFactor(u32 deviceWidth, u32 deviceHeight)
{
    const f32 ratio = deviceHeight ? f32(deviceWidth) / f32(deviceHeight) : 0.0f;
    if (ratio >= 1.49f && ratio <= 1.50001f)
        return 0.4f;
    return 0.55f;
}

void MXL_IOSEngine::playMovie(const char* name)
{
    if (!m_MXLInitComplete)
    {
        // Kept for the engine start; a longer name is cut at 1023 bytes.
        m_moviePlayerRequested = 1;
        copyBounded(m_nextMovie, name);
        return;
    }
    if (m_moviePlayer || !name)
        return;
    // Movies are files of type "mp4" in the package's "video" folder.
    String8 path;
    if (!MainBundle::findResource(name, "mp4", "video", path))
    {
        ZOR_LOG_WARNING("movie '%s' not found: nothing plays", name);
        return;
    }
    AppDelegate* delegate = AppDelegate::sharedDelegate();
    if (delegate)
        delegate->startMovieView();
    m_moviePlayer = new (MemoryId::mId_System) PlatformMoviePlayer(path.cStr());
    if (!m_moviePlayer)
    {
        ZOR_LOG_ERROR("out of memory creating the movie player for '%s'", name);
        return;
    }
    PlatformMoviePlayer& player = *m_moviePlayer;
    player.addObserver(PlatformMoviePlayer::Notification_PlaybackDidFinish, &onMovieDidFinish, nullptr);
    player.addObserver(PlatformMoviePlayer::Notification_PlaybackStateDidChange, &onPlaybackStateChanged, nullptr);

    PlatformMoviePlayer::View& view = player.view();
    player.setControlsVisible(false);
    if (!isTeaser(name))
    {
        player.setRepeatMode(PlatformMoviePlayer::RepeatMode_None);
        player.setScalingMode(2); // aspect fill
        view.frame[0] = 0.0f;
        view.frame[1] = 0.0f;
        view.frame[2] = f32(m_touchScreenWidth);
        view.frame[3] = f32(m_touchScreenHeight);
        view.center[0] = f32(m_touchScreenWidth / 2);
        view.center[1] = f32(m_touchScreenHeight / 2);
    }
    else
    {
        // A 16:9 window slightly above the middle of the screen.
        player.setRepeatMode(PlatformMoviePlayer::RepeatMode_One);
        const f32 k = teaserScaleFactor(m_deviceWidth, m_deviceHeight);
        const f32 width = m_deviceWidth ? (f32(m_deviceHeight) * 1.778f / f32(m_deviceWidth)) : 0.0f;
        view.frame[0] = 0.0f;
        view.frame[1] = 0.0f;
        view.frame[2] = k * (width * f32(m_touchScreenWidth));
        view.frame[3] = k * f32(m_touchScreenHeight);
        view.center[0] = f32(m_touchScreenWidth / 2);
        view.center[1] = f32(m_touchScreenHeight) * 0.9f * 0.5f;
    }
    static const f32 kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 c = 0; c < 4; ++c)
    {
        view.backgroundColor[c] = kBlack[c];
        view.backgroundViewColor[c] = kBlack[c];
    }
    view.superview = m_mainView;
    player.setFullscreen(false, true);
    player.play();
}

void MXL_IOSEngine::stopMovie()
{
    if (!m_moviePlayer)
        return;
    PlatformMoviePlayer* player = m_moviePlayer;
    m_moviePlayer = nullptr;
    player->stop();
    player->view().superview = nullptr;
    delete player;
    // The platform's player sends its did-finish notification on a stop,
    // which puts the opaque GL view back.
    onMovieHasStopped();
}

void MXL_IOSEngine::onMovieHasStopped()
{
    if (AppDelegate* delegate = AppDelegate::sharedDelegate())
        delegate->stopMovieView();
}

void MXL_IOSEngine::AudioCallback(bool interrupted, void*)
{
    if (interrupted)
    {
        SoundAlertView* alert = new (MemoryId::mId_System) SoundAlertView();
        if (!alert)
        {
            ZOR_LOG_ERROR("out of memory creating the sound alert");
            return;
        }
        copyText(alert->title, sizeof(alert->title), localisedText(2428));
        copyText(alert->message, sizeof(alert->message), localisedText(2429));
        copyText(alert->cancelButton, sizeof(alert->cancelButton), localisedText(2430));
        if (m_soundAlertDelegate)
            m_soundAlertDelegate->setIsInterrupted(true);
        alert->delegate = m_soundAlertDelegate;
        alert->visible = true;
        delete m_soundAlertView;
        m_soundAlertView = alert;
        ZOR_LOG_INFO("sound alert shown: \"%s\"", alert->title);
        return;
    }
    SoundAlertView* alert = m_soundAlertView;
    if (!alert)
        return;
    // Dismissed as if its button was pressed.
    alert->visible = false;
    if (m_soundAlertDelegate)
        m_soundAlertDelegate->resumeAudio();
    if (m_soundAlertView == alert)
    {
        delete alert;
        m_soundAlertView = nullptr;
    }
}
} // namespace ZOR
