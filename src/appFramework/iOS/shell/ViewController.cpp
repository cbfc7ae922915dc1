#include "appFramework/iOS/shell/ViewController.h"

#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "appFramework/iOS/shell/ShellView.h"
#include "core/memory/Memory.h"
#include "platform/media/PlatformMoviePlayer.h"
#include "platform/shell/ShellGL.h"
#include "platform/system/PlatformSystem.h"

#include <new>

namespace ZOR
{
namespace
{
void composeCompletion(ComposeSheet::Result result, void* controller)
{
    ViewController::onComposeDone(i32(result), controller);
}
} // namespace

ViewController::~ViewController()
{
    if (context && ShellGLContext::currentContext() == context)
        ShellGLContext::setCurrentContext(nullptr);
    delete m_view;
}

void ViewController::loadViewIfNeeded(ShellView* window)
{
    if (!m_view)
    {
        m_view = new (MemoryId::mId_System) ShellView();
        if (!m_view)
            return;
        viewDidLoad();
    }
    if (window && m_view->superview() != window)
        window->addSubview(m_view);
}

void ViewController::viewDidLoad()
{
    m_view->opaque = false;
    for (f32& component : m_view->backgroundColor)
        component = 0.0f;
    m_view->multipleTouchEnabled = true;
    MXL_IOSEngine::initGraphicContext(m_view, false);
}

void ViewController::didReceiveMemoryWarning()
{
    if (m_view && !m_view->superview())
    {
        delete m_view;
        m_view = nullptr;
        if (context && ShellGLContext::currentContext() == context)
            ShellGLContext::setCurrentContext(nullptr);
        context = nullptr;
    }
    MXL_IOSEngine::onReceiveMemoryWarning();
}

bool ViewController::isTwitterAvailable() const
{
    return ComposeSheet::isAvailable();
}

void ViewController::displayTwitter(const char* text, const char* url, const char* imageName)
{
    twitterState = 0;
    // The sheet adds the URL and the image only when their texts are not empty.
    ComposeSheet::present(text ? text : "", url ? url : "", imageName ? imageName : "", composeCompletion, this);
}

void ViewController::onComposeDone(i32 result, void* user)
{
    ViewController* controller = static_cast<ViewController*>(user);
    if (result == 0 || result == 1)
    {
        controller->twitterState = result == 0 ? 3 : 1;
        if (SystemAdapter::exists())
            SystemAdapter::getptr()->disablePadCursor(false);
    }
    else
    {
        controller->twitterState = 2;
    }
}

void ViewController::finishMovie()
{
    PlatformMoviePlayer* player = MXL_IOSEngine::m_moviePlayer;
    if (!player)
        return;
    player->setFullscreen(false, true);
    player->stop();
    player->view().superview = nullptr;
    MXL_IOSEngine::m_moviePlayer = nullptr;
    delete player;
    MXL_IOSEngine::onMovieHasStopped();
}

void ViewController::videoPlaybackStateChanged()
{
    PlatformMoviePlayer* player = MXL_IOSEngine::m_moviePlayer;
    if (!player || player->playbackState() != PlatformMoviePlayer::PlaybackState_Paused)
        return;
    if (player->currentPlaybackTime() < player->playableDuration())
        player->play();
}
} // namespace ZOR
