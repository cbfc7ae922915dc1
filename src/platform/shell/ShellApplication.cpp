#include "platform/shell/ShellApplication.h"

#include "core/log/Log.h"
#include "platform/media/AudioSession.h"
#include "platform/media/PlatformMoviePlayer.h"
#include "platform/shell/ShellGL.h"
#include "platform/shell/ShellKeyPad.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/shell/ShellWindow.h"

#include <csignal>
#include <cstdio>
#include <signal.h>
#include <unistd.h>

namespace ZOR
{
namespace
{
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_signal = 0;

void onSignal(int)
{
    g_signal = 1;
    g_terminate = 1;
}

struct SignalGuard
{
    struct sigaction previousInt = {};
    struct sigaction previousTerm = {};

    SignalGuard()
    {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt);
        sigaction(SIGTERM, &action, &previousTerm);
    }
    ~SignalGuard()
    {
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
    }
};

class Loop
{
public:
    Loop(ShellApplicationDelegate& delegate, const ShellRunSettings& settings)
        : m_delegate(delegate), m_settings(settings)
    {
    }

    // One refresh of the run loop; false once the application must terminate.
    bool refresh()
    {
        if (g_terminate)
            return false;
        const u64 presents = ShellGLLayer::totalPresents();
        ShellRunLoop::main().runRefresh();
        if (ShellGLLayer::totalPresents() != presents)
            ShellKeyPad::framePresented();
        if (m_settings.window && !m_settings.window->poll(m_delegate))
        {
            ZOR_LOG_INFO("the window was closed");
            return false;
        }
        return !g_terminate;
    }

    // Runs refreshes until 'count' more frames were presented. False when
    // the application must terminate; 'starved' tells that frames stopped
    // coming.
    bool awaitFrames(u64 count, bool& starved)
    {
        const u64 target = ShellGLLayer::totalPresents() + count;
        u64 idle = 0;
        u64 seen = ShellGLLayer::totalPresents();
        while (ShellGLLayer::totalPresents() < target)
        {
            if (!refresh())
                return false;
            const u64 now = ShellGLLayer::totalPresents();
            idle = now == seen ? idle + 1 : 0;
            seen = now;
            if (idle >= m_settings.idleRefreshLimit)
            {
                ZOR_LOG_ERROR("no frame was presented for %u refreshes: the application terminates", u32(idle));
                starved = true;
                return false;
            }
        }
        return true;
    }

    // Runs one script command; false when the application must terminate.
    bool execute(const ShellScriptCommand& command, bool& starved)
    {
        using Kind = ShellScriptCommand::Kind;
        switch (command.kind)
        {
        case Kind::Refreshes:
            for (u64 i = 0; i < command.count; ++i)
            {
                if (!refresh())
                    return false;
            }
            return true;
        case Kind::Frames:
            return awaitFrames(command.count, starved);
        case Kind::Resign:
            m_delegate.willResignActive();
            return true;
        case Kind::Background:
            m_delegate.didEnterBackground();
            return true;
        case Kind::Foreground:
            m_delegate.willEnterForeground();
            return true;
        case Kind::Active:
            m_delegate.didBecomeActive();
            return true;
        case Kind::Terminate:
            return false;
        case Kind::Kill:
            ZOR_LOG_INFO("the script kills the process");
            std::fflush(nullptr);
            ::kill(::getpid(), SIGKILL);
            return false;
        case Kind::Touch:
            if (command.phase == ShellTouchPhase::Began)
                ShellKeyPad::touchBegan();
            m_delegate.touches(command.phase, command.touches, command.touchCount);
            return true;
        case Kind::Key:
            ShellKeyPad::key(command.key, command.value != 0);
            return true;
        case Kind::Layout:
            m_delegate.layoutSubviews();
            return true;
        case Kind::MemoryWarning:
            m_delegate.didReceiveMemoryWarning();
            return true;
        case Kind::MessageBox:
            if (m_settings.messageBoxAnswer)
                m_settings.messageBoxAnswer(command.value);
            else
                ZOR_LOG_WARNING("script line %u: no message box takes scripted answers", command.line);
            return true;
        case Kind::Remote:
            m_delegate.remoteControlReceived(2, command.value);
            return true;
        case Kind::OpenURL:
            m_delegate.openURL(command.text);
            return true;
        case Kind::Interruption:
            AudioSession::postInterruption(command.value != 0);
            return true;
        case Kind::Route:
            AudioSession::postRouteChange(command.value, command.headphones);
            return true;
        case Kind::MovieSeconds:
            PlatformMoviePlayer::setPlaybackDuration(command.seconds);
            return true;
        }
        return true;
    }

private:
    ShellApplicationDelegate& m_delegate;
    const ShellRunSettings& m_settings;
};
} // namespace

int ShellApplication::run(ShellApplicationDelegate& delegate, const ShellRunSettings& settings)
{
    g_terminate = 0;
    g_signal = 0;
    SignalGuard signals;
    Loop loop(delegate, settings);

    delegate.didFinishLaunching(settings.launch);
    delegate.didBecomeActive();

    bool starved = false;
    if (settings.script)
    {
        bool running = true;
        for (u32 i = 0; running && i < settings.script->count(); ++i)
            running = !g_terminate && loop.execute(settings.script->command(i), starved);
    }
    else if (settings.frames > 0)
    {
        loop.awaitFrames(settings.frames, starved);
    }
    else
    {
        while (loop.refresh())
        {
        }
    }
    if (g_signal)
        ZOR_LOG_INFO("termination signal received");

    delegate.willTerminate();
    return starved ? 1 : 0;
}

void ShellApplication::holdWindow(ShellWindow& window)
{
    g_terminate = 0;
    g_signal = 0;
    SignalGuard signals;
    while (!g_terminate && window.wait(50))
    {
    }
}

void ShellApplication::requestTerminate()
{
    g_terminate = 1;
}

bool ShellApplication::signalReceived()
{
    return g_signal != 0;
}
} // namespace ZOR
