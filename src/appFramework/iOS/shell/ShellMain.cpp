#include "appFramework/iOS/shell/ShellMain.h"

#include "appFramework/iOS/shell/AppDelegate.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "core/file/DeviceFolders.h"
#include "core/log/Log.h"
#include "core/thread/LoadingLockstep.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "platform/files/HomeFolders.h"
#include "platform/files/MainBundle.h"
#include "platform/image/PngWriter.h"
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

// Sees every presented frame: writes every nth one as a numbered PNG into a
// folder (the frame's number is its count of presents, from 1), and hands
// each to the window when one is open.
struct FrameTap
{
    const char* folder = nullptr;
    u64 every = 1;
    u64 presented = 0;
    bool failed = false;
    ShellWindow* window = nullptr;

    static void see(const u8* rgba, u32 width, u32 height, void* user)
    {
        FrameTap& tap = *static_cast<FrameTap*>(user);
        ++tap.presented;
        if (tap.folder && !tap.failed && tap.presented % tap.every == 0)
        {
            char path[1200];
            std::snprintf(path, sizeof(path), "%s/frame_%06llu.png", tap.folder,
                          static_cast<unsigned long long>(tap.presented));
            // One failure is reported; the run goes on without the frames.
            tap.failed = !PngWriter::writeRGB(path, rgba, width, height);
            if (tap.failed)
                ZOR_LOG_ERROR("cannot write frame %s: no further frames are written", path);
        }
        if (tap.window)
            ShellWindow::showFrame(rgba, width, height, tap.window);
    }
};

// Formats into a 1024-byte root, cut at 1023 bytes.
void setRoot(char (&root)[1024], const char* folder, const char* suffix)
{
    std::snprintf(root, sizeof(root), "%s%s", folder, suffix);
}
} // namespace

int iOSMain(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    const ShellOptions& options = ShellPlatform::options();

    // The package and the home of this host.
    MainBundle::setResourceFolder(ShellProcess::resourcePath());
    MainBundle::setFallbackFolder(options.fallbackDataFolder);
    DeviceFolders::setResourceLookup(&MainBundle::findResource);
    HomeFolders::create(ShellProcess::homeDirectory());

    // 1. to 3. The sound engine's roots, then the engine's folders.
    setRoot(WWISE_dataRoot, ShellProcess::resourcePath(), "/");
    setRoot(WWISE_documentRoot, ShellProcess::homeDirectory(), "/Documents");
    SoundEngine::setRoots(WWISE_dataRoot, WWISE_documentRoot);
    MXL_IOSEngine::setAppHomeDirectory(ShellProcess::homeDirectory());

    // The display clock drives the engine's clock. Off the real-time clock
    // a run repeats frame for frame, so the loading threads keep in step with
    // the frames too.
    ShellClock::reset(options.realTime);
    LoadingLockstep::setEnabled(!options.realTime);
    SystemAdapter::setPerformanceClock(&shellCounter, ShellClock::kFrequency, nullptr);

    ShellScript script;
    if (options.script && !script.load(options.script))
        return 1;

    // 4. The application loop with the delegate.
    AppDelegate delegate;
    if (!delegate.loadInterface())
        return 1;

    ShellWindow window;
    FrameTap tap;
    tap.folder = options.framesOut;
    tap.every = options.framesEvery > 0 ? options.framesEvery : 1;
    if (options.window && window.open("ZOR", MXL_IOSEngine::m_deviceWidth, MXL_IOSEngine::m_deviceHeight,
                                      MXL_IOSEngine::m_retinaScaleFactor))
        tap.window = &window;
    if (tap.window || tap.folder)
        delegate.glView->layer().setViewer(&FrameTap::see, &tap);

    ShellRunSettings settings;
    settings.frames = options.frames;
    settings.script = options.script ? &script : nullptr;
    settings.launch.remoteNotification = options.launchRemoteNotification;
    settings.launch.localNotification = options.launchLocalNotification;
    settings.launch.dictionary = options.launchOptions;
    settings.messageBoxAnswer = &PlatformMessageBox::pushScriptedAnswer;
    settings.window = window.isOpen() ? &window : nullptr;
    const int result = ShellApplication::run(delegate, settings);

    // The host's look at the last frame (none for a plain run).
    const ShellMainHooks& hooks = shellMainHooks();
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
    LoadingLockstep::setEnabled(false);
    return result;
}
} // namespace ZOR
