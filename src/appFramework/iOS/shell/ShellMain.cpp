#include "appFramework/iOS/shell/ShellMain.h"

#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/file/DeviceFolders.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellApplication.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellProcess.h"
#include "platform/shell/ShellScript.h"
#include "platform/shell/ShellWindow.h"
#include "platform/soundengine/SoundEngine.h"
#include "platform/system/PlatformSystem.h"

#include <cstdio>

namespace ZOR
{
namespace
{
i64 shellCounter(void*)
{
    return ShellClock::counter();
}

// Formats into a 1024-byte root, cut at 1023 bytes.
void setRoot(char (&root)[1024], const char* folder, const char* suffix)
{
    std::snprintf(root, sizeof(root), "%s%s", folder, suffix);
}
} // namespace

int iOSMain(int argc, char** argv, const ShellMainHooks& hooks)
{
    (void)argc;
    (void)argv;
    const ShellOptions& options = ShellPlatform::options();

    // The package and the home of this host.
    MainBundle::setResourceFolder(ShellProcess::resourcePath());
    DeviceFolders::setResourceLookup(&MainBundle::findResource);
    HomeFolders::create(ShellProcess::homeDirectory());

    // 1. to 3. The sound engine's roots, then the engine's folders.
    setRoot(WWISE_dataRoot, ShellProcess::resourcePath(), "/");
    setRoot(WWISE_documentRoot, ShellProcess::homeDirectory(), "/Documents");
    SoundEngine::setRoots(WWISE_dataRoot, WWISE_documentRoot);
    MXL_IOSEngine::setAppHomeDirectory(ShellProcess::homeDirectory());

    // The display clock drives the engine's clock.
    ShellClock::reset(options.realTime);
    SystemAdapter::setPerformanceClock(&shellCounter, ShellClock::kFrequency, nullptr);

    ShellScript script;
    if (options.script && !script.load(options.script))
        return 1;

    // 4. The application loop with the delegate.
    AppDelegate delegate;
    if (!delegate.loadInterface())
        return 1;

    ShellWindow window;
    if (options.window)
    {
        if (window.open("ZOR", MXL_IOSEngine::m_deviceWidth, MXL_IOSEngine::m_deviceHeight,
                        MXL_IOSEngine::m_retinaScaleFactor))
            delegate.glView->layer().setViewer(&ShellWindow::showFrame, &window);
    }

    ShellRunSettings settings;
    settings.frames = options.frames;
    settings.script = options.script ? &script : nullptr;
    settings.launch.remoteNotification = options.launchRemoteNotification;
    settings.launch.localNotification = options.launchLocalNotification;
    settings.messageBoxAnswer = &PlatformMessageBox::pushScriptedAnswer;
    settings.window = window.isOpen() ? &window : nullptr;
    const int result = ShellApplication::run(delegate, settings);

    if (hooks.afterRun)
        hooks.afterRun(delegate, hooks.user);
    delegate.glView->layer().setViewer(nullptr, nullptr);
    // A run that ended as asked (not closed by the user, no signal) may keep
    // its window showing the last frame.
    if (options.holdWindow && window.isOpen() && !window.wasClosed() && !ShellApplication::signalReceived())
    {
        ZOR_LOG_INFO("the window keeps the last frame until it is closed");
        ShellApplication::holdWindow(window);
    }
    SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
    return result;
}
} // namespace ZOR
