#include "appFramework/iOS/shell/AppDelegate.h"

#include "MobileSDK.h"
#include "adapters/Adapter_WWISE/AudioInterrupt.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "appFramework/iOS/MXL_Entry.h"
#include "appFramework/iOS/shell/EAGLView.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "appFramework/iOS/shell/ShellView.h"
#include "appFramework/iOS/shell/ViewController.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/shell/ShellOptions.h"
#include "platform/soundengine/SoundEngine.h"
#include "platform/system/ApplicationInfo.h"
#include "platform/system/NotificationCenter.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/PlatformSystem.h"

#include <new>

namespace ZOR
{
namespace
{
AppDelegate* g_shared = nullptr;

// The notification centre's answer to a push registration.
void appDelegateRegistrationAnswer(const u8* token, u32 length, const char* error, void* user)
{
    AppDelegate* delegate = static_cast<AppDelegate*>(user);
    if (token != nullptr)
        delegate->didRegisterForRemoteNotifications(token, length);
    else
        delegate->didFailToRegisterForRemoteNotifications(error);
}

// Sound-engine results as the delegate names them.
constexpr i32 kAkSuccess = 1;
constexpr i32 kAkFail = 2;
constexpr i32 kAkCancelled = 53;

// Notification types: alert only.
constexpr u32 kNotificationTypeAlert = 4;

// Wakes the sound engine and answers its result.
i32 wakeUpSoundEngine()
{
    return SoundEngine::WakeupFromSuspend();
}

SystemAdapter_iOS* systemAdapter()
{
    // The init factory creates the iOS system adapter on this platform.
    return SystemAdapter::exists() ? static_cast<SystemAdapter_iOS*>(SystemAdapter::getptr()) : nullptr;
}
} // namespace

bool AppDelegate::takeBackgroundSessionCompletionHandler(CompletionHandler& handler, void*& user)
{
    AppDelegate* delegate = AppDelegate::sharedDelegate();
    if (!delegate || !delegate->backgroundSessionCompletionHandler)
        return false;
    handler = delegate->backgroundSessionCompletionHandler;
    user = delegate->backgroundSessionCompletionUser;
    delegate->backgroundSessionCompletionHandler = nullptr;
    delegate->backgroundSessionCompletionUser = nullptr;
    return true;
}

AppDelegate::AppDelegate()
{
    if (!g_shared)
        g_shared = this;
}

AppDelegate::~AppDelegate()
{
    if (MXL_IOSEngine::m_soundAlertDelegate == soundAlertDelegate)
        MXL_IOSEngine::m_soundAlertDelegate = nullptr;
    delete soundAlertDelegate;
    delete viewController;
    delete glView;
    delete window;
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate* AppDelegate::sharedDelegate()
{
    return g_shared;
}

bool AppDelegate::loadInterface()
{
    window = new (MemoryId::mId_System) ShellAppWindow();
    glView = new (MemoryId::mId_System) EAGLView();
    viewController = new (MemoryId::mId_System) ViewController();
    if (!window || !glView || !viewController)
    {
        ZOR_LOG_ERROR("out of memory creating the application's interface");
        return false;
    }
    return glView->initWithCoder();
}

bool AppDelegate::didFinishLaunching(const ShellLaunchOptions& options)
{
    // 1. Notifications: alert only, no categories, then remote notifications
    // (the platform here has the newer notification interface).
    ZOR_LOG_INFO("registering for notifications (types %u)", kNotificationTypeAlert);
    NotificationCenter::setRegistrationHandler(&appDelegateRegistrationAnswer, this);
    NotificationCenter::registerUserNotificationSettings(kNotificationTypeAlert);
    NotificationCenter::registerForRemoteNotifications();

    // 2. The sound-alert delegate: it observes the audio session's
    // interruptions and resumes the audio after them.
    MXL_IOSEngine::installPlatformHooks();
    if (!soundAlertDelegate)
        soundAlertDelegate = new (MemoryId::mId_System) AudioInterrupt();
    if (soundAlertDelegate)
        soundAlertDelegate->init();
    MXL_IOSEngine::m_soundAlertDelegate = soundAlertDelegate;

    // 3. The root view controller: loading its view starts the engine.
    window->setRootViewController(viewController);
    window->makeKeyAndVisible();

    // 4. Launch from a notification (the local one wins).
    if (SystemAdapter_iOS* adapter = systemAdapter())
    {
        if (options.remoteNotification)
            adapter->launchNotificationKind = 1;
        if (options.localNotification)
            adapter->launchNotificationKind = 2;
    }

    // 5. to 7.
    glView->startAnimation();
    MXL_IOSEngine::setMainView(viewController->view());
    if (SystemAdapter_iOS* adapter = systemAdapter())
        adapter->setViewController(viewController);

    // 8. The rating prompt: the application's own identifier, no prompt for
    // the latest version only, none at launch, one event until the prompt.
    RatingPrompt::Settings rating;
    rating.appIdentifier = ApplicationInfo::get().bundleIdentifier;
    rating.onlyPromptLatestVersion = false;
    rating.promptAtLaunch = false;
    rating.eventsUntilPrompt = 1;
    RatingPrompt::configure(rating);

    // 9. to 11.
    Notification_OnLaunch(options.dictionary);
    const ShellOptions& settings = ShellPlatform::options();
    InstallTracker::setUp(settings.trackerAdvertiserId, settings.trackerConversionKey);
    InstallTracker::setAdvertisingIdentifier(AdvertisingIdentifier::identifier(),
                                             AdvertisingIdentifier::isTrackingEnabled());
    Facebook_DidFinishLaunchingWithOptions(nullptr, options.dictionary);
    return true;
}

bool AppDelegate::openURL(const char* url)
{
    // The URL text stands for the platform's URL object.
    NSURL* object = reinterpret_cast<NSURL*>(const_cast<char*>(url));
    return msdk_HandleOpenURL(nullptr, object, nullptr, nullptr) == 1;
}

void AppDelegate::willResignActive()
{
    glView->stopAnimation();
    MXL_IOSEngine::setResignActive();
}

void AppDelegate::didEnterBackground()
{
    MXL_IOSEngine::setBackground();
    SoundEngine::Suspend(true);
}

void AppDelegate::willEnterForeground()
{
    logWakeUpResult(wakeUpSoundEngine());
    glView->startAnimation();
}

void AppDelegate::didBecomeActive()
{
    wakeUpSoundEngine();
    MXL_IOSEngine::setForeground();
    glView->startAnimation();
    InstallTracker::trackLaunch();
}

void AppDelegate::willTerminate()
{
    MXL_IOSEngine::setClosing();
    MXL_Stop();
}

void AppDelegate::logWakeUpResult(i32 result)
{
    switch (result)
    {
    case kAkSuccess:
        ZOR_LOG_INFO("AK::SoundEngine::iOS::WakeupFromSuspend == AK_Success\n");
        break;
    case kAkFail:
        ZOR_LOG_INFO("AK::SoundEngine::iOS::WakeupFromSuspend == AK_Fail\n");
        break;
    case kAkCancelled:
        ZOR_LOG_INFO("AK::SoundEngine::iOS::WakeupFromSuspend == AK_Cancelled\n");
        break;
    default:
        ZOR_LOG_INFO("AK::SoundEngine::iOS::WakeupFromSuspend == %d\n", result);
        break;
    }
}

void AppDelegate::remoteControlReceived(i32 type, i32 subtype)
{
    constexpr i32 kRemoteControlType = 2;
    if (type != kRemoteControlType)
        return;
    switch (subtype)
    {
    case 103:
        ZOR_LOG_INFO("Received: UIEventSubtypeRemoteControlTogglePlayPause\n");
        break;
    case 104:
        ZOR_LOG_INFO("Received: UIEventSubtypeRemoteControlNextTrack\n");
        break;
    case 105:
        ZOR_LOG_INFO("Received: UIEventSubtypeRemoteControlPreviousTrack\n");
        break;
    default:
        ZOR_LOG_INFO("Received: Some remove control events\n");
        break;
    }
}

void AppDelegate::didReceiveMemoryWarning()
{
    viewController->didReceiveMemoryWarning();
}

void AppDelegate::touches(ShellTouchPhase phase, const ShellTouch* touches, u32 count)
{
    switch (phase)
    {
    case ShellTouchPhase::Began:
        glView->touchesBegan(touches, count);
        break;
    case ShellTouchPhase::Moved:
        glView->touchesMoved(touches, count);
        break;
    case ShellTouchPhase::Ended:
        glView->touchesEnded(touches, count);
        break;
    case ShellTouchPhase::Cancelled:
        glView->touchesCancelled(touches, count);
        break;
    }
}

void AppDelegate::layoutSubviews()
{
    glView->layoutSubviews();
}

void AppDelegate::didRegisterForRemoteNotifications(const u8* token, u32 size)
{
    // The token identifies the device to the push service: it is never logged.
    ZOR_LOG_INFO("didRegisterForRemoteNotificationsWithDeviceToken called with token: (%u bytes, not shown)\n", size);
    NSData data;
    data.bytes = token;
    data.length = size;
    Notification_OnRegisterSuccess(&data);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const char* error)
{
    ZOR_LOG_INFO("didFailToRegisterForRemoteNotificationsWithError called with error: %s\n", error ? error : "");
    NSError failure;
    failure.localizedDescription = error;
    Notification_OnRegisterFail(&failure);
}

void AppDelegate::didRegisterUserNotificationSettings()
{
    Notification_RegisterForPush();
}

void AppDelegate::handleActionForRemoteNotification(NSDictionary* userInfo, CompletionHandler handler, void* user)
{
    Notification_OnRemote(userInfo);
    if (handler)
        handler(user);
}

void AppDelegate::handleActionForLocalNotification(UILocalNotification* notification, CompletionHandler handler,
                                                   void* user)
{
    Notification_OnLocal(notification);
    if (handler)
        handler(user);
}

void AppDelegate::handleEventsForBackgroundURLSession(CompletionHandler handler, void* user)
{
    backgroundSessionCompletionHandler = handler;
    backgroundSessionCompletionUser = user;
}

void AppDelegate::ratingDidRequestReminder()
{
    if (SystemAdapter_iOS* adapter = systemAdapter())
        adapter->appRating_UserDidRequestReminderToRateApp();
}

void AppDelegate::ratingDidPromptForRating()
{
    if (SystemAdapter_iOS* adapter = systemAdapter())
        adapter->appRating_PromptForRating();
}

void AppDelegate::ratingDidOptToRate()
{
    if (SystemAdapter_iOS* adapter = systemAdapter())
        adapter->appRating_UserDidAttempToRateApp();
}

void AppDelegate::ratingDidDecline()
{
    if (SystemAdapter_iOS* adapter = systemAdapter())
        adapter->appRating_UserDidDeclineToRateApp();
}

void AppDelegate::setSubviewsBackground(const f32 (&colour)[4])
{
    ShellView* view = viewController->view();
    if (!view)
        return;
    for (u32 i = 0; i < view->subviewCount(); ++i)
    {
        for (u32 c = 0; c < 4; ++c)
            view->subview(i)->backgroundColor[c] = colour[c];
    }
    for (u32 c = 0; c < 4; ++c)
        view->backgroundColor[c] = colour[c];
}

void AppDelegate::startMovieView()
{
    window->setRootViewController(viewController);
    window->addSubview(glView);
    glView->opaque = false;
    static const f32 kClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    setSubviewsBackground(kClear);
    window->makeKeyAndVisible();
}

void AppDelegate::stopMovieView()
{
    window->setRootViewController(viewController);
    glView->opaque = true;
    if (viewController->view())
        viewController->view()->opaque = true;
    static const f32 kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setSubviewsBackground(kBlack);
    window->makeKeyAndVisible();
}
} // namespace ZOR
