#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"

#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "adapters/SystemAdapter_iOS/JpegWrite.h"
#include "adapters/SystemAdapter_iOS/NetworkListener.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/system/SystemInfo.h"
#include "core/thread/Synchronize.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/hooks/GameSocialHooks.h"
#include "engine/online/JsonReader.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "platform/files/CloudContainer.h"
#include "platform/files/SafeFileWrite.h"
#include "platform/system/PlatformException.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/PlatformSystem.h"
#include "platform/system/WebFetch.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <time.h>

namespace ZOR
{
namespace
{
// Pause id of the application's own absence (resign or background).
constexpr u32 kApplicationPauseId = 8;
// One thirtieth of a second, in single precision.
constexpr f64 kOneFrame = 0.03333333507180214;

constexpr char kTwitterWebPrefix[] = "https://twitter.com/";
constexpr char kGraphPageURL[] = "https://graph.facebook.com/";

u32 currentThreadId()
{
    return static_cast<u32>(Synchronize::getCurrentThreadId());
}

EventManager* eventManager()
{
    return Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
}

void onComposeSheetClosed(ComposeSheet::Result result, void* user)
{
    // Sent or cancelled, the pad cursor comes back.
    SystemAdapter_iOS* adapter = static_cast<SystemAdapter_iOS*>(user);
    adapter->setComposeResult(static_cast<int>(result));
    adapter->disablePadCursor(false);
}

void onWarningButton(u32 buttonIndex, void* user)
{
    if (buttonIndex != 0)
        return;
    static_cast<SystemAdapter_iOS*>(user)->disablePadCursor(false);
    ZOR_LOG_INFO("Return to game");
}

bool allDigits(const char* text, u32 length)
{
    if (length == 0)
        return false;
    for (u32 i = 0; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}
} // namespace

f64 SystemAdapter_iOS::getSystemTime()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<f64>(tv.tv_sec) + static_cast<f64>(tv.tv_usec) / 1000000.0;
}

f64 SystemAdapter_iOS::now()
{
    return hasCustomPerformanceClock() ? readClockSeconds() : getSystemTime();
}

SystemAdapter_iOS::SystemAdapter_iOS()
{
    const f64 start = now();
    m_startSecond = static_cast<i64>(start);
    m_startTime = start;
    m_currentTime = start;
    m_mainThreadId = currentThreadId();
}

SystemAdapter_iOS::~SystemAdapter_iOS()
{
    delete m_networkListener;
}

int SystemAdapter_iOS::preinitialize()
{
    // A second call keeps the input adapter already made: another one would
    // take over the instance and the first would be lost with its slot.
    if (Singletons::m_this->m_inputAdapter)
    {
        ZOR_LOG_WARNING("[SystemAdapter_iOS] the input adapter already exists");
    }
    else
    {
        const XMLConfig* config = Singletons::m_this->m_config;
        InputAdapter_iOS* input =
            new (MemoryId::mId_File) InputAdapter_iOS(config ? config->systemMessagesEnabled : true);
        if (!input)
        {
            ZOR_LOG_ERROR("[SystemAdapter_iOS] no memory for the input adapter");
            return 0;
        }
        Singletons::m_this->m_inputAdapter = input;
        input->initialize();
    }
    isCloudAvailable(nullptr);
    (void)getSystemCountryISO();
    (void)getSystemLanguage(nullptr, 0, ZOR_LANGUAGE_ENGLISH);
    return 0;
}

void SystemAdapter_iOS::updateOniOSThtread()
{
    String8 title;
    String8 text;
    {
        ScopeLock<Mutex> guard(m_boxLock);
        if (!m_boxPending)
            return;
        title = m_boxTitle;
        text = m_boxText;
        m_boxPending = false;
    }
    iOSDisplayAssertBox(title.cStr(), text.cStr());
}

void SystemAdapter_iOS::iOSDisplayAssertBox(const char* title, const char* text)
{
    AlertView::show(title ? title : "", text ? text : "", "Ok", nullptr, nullptr);
}

void SystemAdapter_iOS::iOSExceptionCall()
{
    throw PlatformException();
}

bool SystemAdapter_iOS::initialize()
{
    delete m_networkListener;
    m_networkListener = new NetworkListener();
    return true;
}

bool SystemAdapter_iOS::openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits,
                                     bool fullScreen, bool flag, const String8& title, bool waitVBlank,
                                     const String8& shadersFolder, bool visible)
{
    (void)width, (void)height, (void)colourBits, (void)depthBits, (void)stencilBits, (void)flag;
    (void)title, (void)visible;
    // The size is the default frame buffer of the device, not the arguments.
    m_windowWidth = static_cast<int>(gDeviceInfo.defaultFrameBufferWidth);
    m_windowHeight = static_cast<int>(gDeviceInfo.defaultFrameBufferHeight);
    GFXAdapter* gfx = GFXAdapter::getptr();
    bool created = false;
    if (gfx)
    {
        gfx->setResolution(static_cast<u32>(m_windowWidth), static_cast<u32>(m_windowHeight), false);
        gfx->setWaitVBL(waitVBlank);
        gfx->setShaderFolder(shadersFolder);
        if (gfx->createDevice(fullScreen, m_windowHandle))
        {
            gfx->createDebugFonts(static_cast<u32>(m_windowWidth), static_cast<u32>(m_windowHeight));
            // A renderer that cannot start (no graphics context) fails the
            // start-up like a device that cannot be made: drawing without it
            // would crash later instead.
            created = gfx->init();
        }
    }
    if (!created)
    {
        messageBox(String8("Failed to create OpenGL ES2"), String8("Your drivers may be outdated"), 3,
                   ZOR_MESSAGEBOX_RESULT_OK, false);
        return false;
    }
    return true;
}

void SystemAdapter_iOS::present()
{
    ++m_frameCount;
    ++m_presentCount;
    const f32 fps = getfPs();
    if (GFXAdapter* gfx = GFXAdapter::getptr())
    {
        gfx->setDisplayedFps(fps);
        gfx->present();
    }
    m_lastPresentTime = getTime();
    m_currentTime = now();
}

void SystemAdapter_iOS::update(bool skipInput)
{
    if (skipInput)
        return;
    if (InputAdapter* input = InputAdapter::getptr())
        static_cast<InputAdapter_iOS*>(input)->updateAllInputState();
}

bool SystemAdapter_iOS::gameUpdateAllowed()
{
    GFXAdapter* gfx = GFXAdapter::getptr();
    return !(gfx && gfx->isDeviceLost());
}

void SystemAdapter_iOS::setSize(int w, int h)
{
    m_windowWidth = w;
    m_windowHeight = h;
}

bool SystemAdapter_iOS::getWindowSize(int& w, int& h)
{
    w = m_windowWidth;
    h = m_windowHeight;
    return false;
}

bool SystemAdapter_iOS::getWindowPos(int& x, int& y)
{
    x = 0;
    y = 0;
    return true;
}

f64 SystemAdapter_iOS::getElapsedTime()
{
    const f64 elapsed = getTime() - m_lastPresentTime;
    return elapsed > 0.0 ? elapsed : 0.0;
}

f32 SystemAdapter_iOS::getfPs()
{
    const f64 t = now();
    const f64 interval = t - m_lastFpsTime;
    if (interval > 1.0)
    {
        m_fps = static_cast<f64>(m_frameCount) / interval;
        m_lastFpsTime = t;
        m_frameCount = 0;
    }
    return static_cast<f32>(m_fps);
}

f64 SystemAdapter_iOS::getEllaspedFromStart()
{
    return now() - m_startTime;
}

void SystemAdapter_iOS::queryPerformanceCounter(i64* out)
{
    if (!out)
        return;
    if (hasCustomPerformanceClock())
    {
        *out = readClockCounter();
        return;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    *out = (static_cast<i64>(tv.tv_sec) - m_startSecond) * 1000000 + static_cast<i64>(tv.tv_usec);
}

void SystemAdapter_iOS::queryPerformanceFrequency(i64* out)
{
    if (out)
        *out = hasCustomPerformanceClock() ? readClockFrequency() : 1000000;
}

void SystemAdapter_iOS::getTime(Time& time) const
{
    const time_t seconds = ::time(nullptr);
    tm local{};
    localtime_r(&seconds, &local);
    u32 date = time.date & 0x80000000u;
    date |= static_cast<u32>(local.tm_year + 1900) & 0x7FFu;
    date |= (static_cast<u32>(local.tm_mon + 1) & 0xFu) << 11;
    date |= (static_cast<u32>(local.tm_mday) & 0x1Fu) << 15;
    date |= (static_cast<u32>(local.tm_hour) & 0x1Fu) << 20;
    date |= (static_cast<u32>(local.tm_min) & 0x3Fu) << 25;
    time.date = date;
    time.seconds = static_cast<u8>((time.seconds & 0xC0u) | (static_cast<u32>(local.tm_sec) & 0x3Fu));
}

void* SystemAdapter_iOS::allocatePhysicalMemory(u32 alignment, u32 size)
{
    // posix_memalign wants a power of two that is a multiple of a pointer.
    size_t align = sizeof(void*);
    while (align < alignment)
        align <<= 1;
    void* block = nullptr;
    if (posix_memalign(&block, align, size) != 0)
        return nullptr;
    return block;
}

void SystemAdapter_iOS::freePhysicalMemory(void* block)
{
    std::free(block);
}

// ------------------------------------------------------------ life cycle

void SystemAdapter_iOS::pauseSoundOnce()
{
    if (m_soundPaused)
        return;
    m_soundPaused = true;
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->pauseImmediate(kApplicationPauseId);
}

void SystemAdapter_iOS::setResignActive()
{
    pauseSoundOnce();
}

void SystemAdapter_iOS::setBackground()
{
    SystemAdapter::setBackground();
    pauseSoundOnce();
    // The game's local notifications wait while the application is away
    // (the adapter also runs without the game: then there are none).
    if (auto addHistoricalFacts = gameSocialHooks().addHistoricalFacts)
        addHistoricalFacts();
    if (GFXAdapter* graphics = Singletons::m_this->m_gfxAdapter)
        graphics->setBackground();
}

void SystemAdapter_iOS::setForeground()
{
    // The frame clock restarts one thirtieth of a second in the past.
    m_currentTime = now() - kOneFrame;
    if (m_soundPaused)
    {
        m_soundPaused = false;
        resumeSound();
    }
    if (auto cancelAll = gameSocialHooks().cancelAllLocalNotifications)
        cancelAll();
    // The cloud container may have come or gone while the application was away.
    if (auto* savegame = dynamic_cast<Adapter_Savegame_iOS*>(Singletons::m_this->m_savegameAdapter))
        savegame->CheckiCloudAvailable();
    if (EventManager* events = eventManager())
    {
        EventSetForeground event;
        events->broadcastEvent(&event);
    }
    SystemAdapter::setForeground();
    if (GFXAdapter* graphics = Singletons::m_this->m_gfxAdapter)
        graphics->setForeground();
}

void SystemAdapter_iOS::resumeSound()
{
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->resumeImmediate(kApplicationPauseId);
}

// ------------------------------------------------------------ boxes and dialogs

ZOR_MESSAGEBOX_RESULT SystemAdapter_iOS::messageBox(const String8& title, const String8& text, u32 style)
{
    {
        ScopeLock<Mutex> guard(m_boxLock);
        if (m_boxPending)
            ZOR_LOG_WARNING("[SystemAdapter_iOS] message box \"%s\" replaced before it was shown", m_boxTitle.cStr());
        m_boxTitle = title;
        m_boxText = text;
        m_boxStyle = style;
        m_boxPending = true;
    }
    if (currentThreadId() == m_mainThreadId)
    {
        // The box cannot answer: it is shown and the frame ends here.
        ZOR_LOG_ERROR("[SystemAdapter_iOS] message box \"%s\": %s", title.cStr(), text.cStr());
        updateOniOSThtread();
        iOSExceptionCall();
    }
    // Boxes of other threads are shown on the main thread at its next frame.
    if (ZOR_THREAD_EVENT* wake = getFrameworkEvent())
        Synchronize::setEvent(wake);
    return ZOR_MESSAGEBOX_RESULT_OK;
}

void SystemAdapter_iOS::displayWarningDialog(String8& title, String8& text)
{
    disablePadCursor(true);
    AlertView::show(title.cStr(), text.cStr(), "OK", &onWarningButton, this);
}

void SystemAdapter_iOS::disablePadCursor(bool disable)
{
    m_padCursorDisabled = disable;
    if (EventManager* events = eventManager())
    {
        EventDisablePadCursor event;
        event.setDisable(disable);
        events->broadcastEvent(&event);
    }
}

bool SystemAdapter_iOS::isTwitterAvailable()
{
    return ComposeSheet::isAvailable();
}

void SystemAdapter_iOS::displayTwitter(const char* text, const char* url, const char* image)
{
    m_twitterState = 0;
    m_composeResult = -1;
    ComposeSheet::present(text ? text : "", url ? url : "", image ? image : "", &onComposeSheetClosed, this);
    if (m_composeResult == ComposeSheet::Done)
        m_twitterState = 1;
    else if (m_composeResult == ComposeSheet::Cancelled)
        m_twitterState = 3;
    else if (m_composeResult >= 0)
        m_twitterState = 2;
}

// ------------------------------------------------------------ cloud documents

bool SystemAdapter_iOS::isCloudAvailable(String8* path) const
{
    String8 folder;
    if (!CloudContainer::locate(path ? &folder : nullptr))
    {
        if (path)
            path->clear();
        ZOR_LOG_INFO("[SystemAdapter_iOS] No iCloud access");
        return false;
    }
    if (path)
        *path = folder;
    ZOR_LOG_INFO("[SystemAdapter_iOS] iCloud access at %s", folder.cStr());
    return true;
}

void SystemAdapter_iOS::retrieveiCloudExistingDocument()
{
    String8 token;
    CloudContainer::getIdentityToken(token);
    if (token.isEmpty())
        UserDefaults::remove("ubiquityIdentityToken");
    else
        UserDefaults::setText("ubiquityIdentityToken", token.cStr());
    if (!CloudContainer::locate(nullptr))
        return;
    ++m_cloudQueries;
    vector<String8> documents;
    if (!CloudContainer::listSaveDocuments(documents))
        return;
    if (getCurrentNetworkConnectionType() == 0 || DeviceLocale::getSystemVersionNumber() < 7.0)
        return;
    for (u32 i = 0; i < documents.size(); ++i)
    {
        ZOR_LOG_INFO("[SystemAdapter_iOS] iCloud Starting download for URL %s ", documents[i].cStr());
        // A copy already on the device is left as it is.
        if (CloudContainer::isDownloaded(documents[i].cStr()))
            continue;
        if (!CloudContainer::startDownloading(documents[i].cStr()))
            ZOR_LOG_WARNING("[SystemAdapter_iOS] Starting download for URL %s failed", documents[i].cStr());
    }
}

// ------------------------------------------------------------ locale and device

String8 SystemAdapter_iOS::getSystemCountryISO() const
{
    String8 country;
    DeviceLocale::getCountryCode(country);
    ZOR_LOG_INFO("[SystemAdapter_iOS] Detected country code : %s", country.cStr());
    return country;
}

String8 SystemAdapter_iOS::getOSVersion()
{
    String8 version;
    DeviceLocale::getSystemVersion(version);
    ZOR_LOG_INFO("[SystemAdapter_iOS] Detected getOSVersion : %s", version.cStr());
    return String8("iOS ") + version;
}

ZOR_LANGUAGE SystemAdapter_iOS::languageOfPreferredLanguage(const char* preferred)
{
    static const struct
    {
        const char* text;
        ZOR_LANGUAGE language;
    } kMarks[] = {
        {"fr", ZOR_LANGUAGE_FRENCH},
        {"ja", ZOR_LANGUAGE_JAPANESE},
        {"de", ZOR_LANGUAGE_GERMAN},
        {"es", ZOR_LANGUAGE_SPANISH},
        {"it", ZOR_LANGUAGE_ITALIAN},
        {"pt", ZOR_LANGUAGE_BRAZILIAN},
        {"br", ZOR_LANGUAGE_BRAZILIAN},
        {"pl", ZOR_LANGUAGE_POLISH},
        {"ru", ZOR_LANGUAGE_RUSSIAN},
        {"nl", ZOR_LANGUAGE_DUTCH},
        {"zh-Hans", ZOR_LANGUAGE_SIMPLIFIEDCHINESE},
    };
    if (!preferred)
        return ZOR_LANGUAGE_ENGLISH;
    for (const auto& mark : kMarks)
    {
        if (std::strstr(preferred, mark.text))
            return mark.language;
    }
    return ZOR_LANGUAGE_ENGLISH;
}

ZOR_LANGUAGE SystemAdapter_iOS::getSystemLanguage(const ZOR_LANGUAGE* supported, u32 count, ZOR_LANGUAGE fallback) const
{
    (void)supported, (void)count, (void)fallback;
    String8 preferred;
    DeviceLocale::getPreferredLanguage(preferred);
    ZOR_LOG_INFO("[SystemAdapter_iOS] Preferred language : %s", preferred.cStr());
    return languageOfPreferredLanguage(preferred.cStr());
}

int SystemAdapter_iOS::getCurrentNetworkConnectionType()
{
    return m_networkListener ? m_networkListener->getNetworkConnectionType() : 0;
}

int SystemAdapter_iOS::getCurrentRadioAccessTechnology()
{
    return m_networkListener ? m_networkListener->getRadioAccessTechnology() : 0;
}

// ------------------------------------------------------------ links

void SystemAdapter_iOS::openURL(const String8& url) const
{
    if (!URLOpener::openURL(url.cStr()))
        ZOR_LOG_WARNING("[SystemAdapter_iOS] Failed to open url:%s", url.cStr());
}

String8 SystemAdapter_iOS::twitterAccountOf(const String8& url)
{
    const u32 prefixLength = sizeof(kTwitterWebPrefix) - 1;
    if (url.getLen() < prefixLength || std::strncmp(url.cStr(), kTwitterWebPrefix, prefixLength) != 0)
        return url;
    return url.substr(prefixLength, url.getLen() - prefixLength);
}

String8 SystemAdapter_iOS::facebookPageOf(const String8& url)
{
    const char* slash = std::strrchr(url.cStr(), '/');
    return String8(slash ? slash + 1 : url.cStr());
}

bool SystemAdapter_iOS::pageIdOfRecord(const char* json, u32 length, String8& id)
{
    id.clear();
    if (!json)
        return false;
    const online::JsonReader record(String8(json, length));
    if (!record.isValid() || !record.isTypeObject())
        return false;
    const String8 value = record.getMember("id").getValueString();
    if (!allDigits(value.cStr(), value.getLen()))
        return false;
    id = value;
    return true;
}

void SystemAdapter_iOS::openURLInAppTwitter(const String8& url) const
{
    String8 account;
    if (!WebFetch::escapeComponent(twitterAccountOf(url).cStr(), account))
    {
        openURL(url);
        return;
    }
    const String8 appLink = String8("twitter://user?screen_name=") + account;
    ZOR_LOG_INFO("\n openURLInAppTwitter1 = %s \n", appLink.cStr());
    if (URLOpener::canOpenURL(appLink.cStr()))
        URLOpener::openURL(appLink.cStr());
    else
        openURL(url);
}

void SystemAdapter_iOS::openURLInAppFB(const String8& url) const
{
    if (!URLOpener::canOpenURL("fb://"))
    {
        openURL(url);
        return;
    }
    String8 page;
    if (!WebFetch::escapeComponent(facebookPageOf(url).cStr(), page) || page.isEmpty())
    {
        openURL(url);
        return;
    }
    const String8 lookup = String8(kGraphPageURL) + page;
    std::string reply;
    String8 id;
    if (!WebFetch::fetch(lookup.cStr(), reply) || !pageIdOfRecord(reply.data(), static_cast<u32>(reply.size()), id))
    {
        ZOR_LOG_WARNING("[SystemAdapter_iOS] no usable page id for %s", page.cStr());
        openURL(url);
        return;
    }
    URLOpener::openURL((String8("fb://profile/") + id).cStr());
}

bool SystemAdapter_iOS::openingAppFB()
{
    if (!URLOpener::canOpenURL("fb://"))
        return false;
    URLOpener::openURL("fb://");
    return true;
}

bool SystemAdapter_iOS::isAppFBInstalled()
{
    return URLOpener::canOpenURL("fb://");
}

// ------------------------------------------------------------ rating prompt

void SystemAdapter_iOS::broadcastRatingCallback(i32 kind)
{
    ++m_ratingCallbacks[kind];
    if (EventManager* events = eventManager())
    {
        EventAppRatingCallbacks event;
        event.setCallback(kind);
        events->broadcastEvent(&event);
    }
}

void SystemAdapter_iOS::appRating_PromptForRating()
{
    broadcastRatingCallback(EventAppRatingCallbacks::Callback_Shown);
}

void SystemAdapter_iOS::appRating_UserDidAttempToRateApp()
{
    broadcastRatingCallback(EventAppRatingCallbacks::Callback_Rate);
}

void SystemAdapter_iOS::appRating_UserDidDeclineToRateApp()
{
    broadcastRatingCallback(EventAppRatingCallbacks::Callback_Declined);
}

void SystemAdapter_iOS::appRating_UserDidRequestReminderToRateApp()
{
    broadcastRatingCallback(EventAppRatingCallbacks::Callback_RemindLater);
}

void SystemAdapter_iOS::appRating_TryLanching()
{
    RatingPrompt::userDidSignificantEvent(true);
}

bool SystemAdapter_iOS::appRating_canLaunchAppRating()
{
    return RatingPrompt::canPromptForRating();
}

void SystemAdapter_iOS::appRating_stopLaunchAppRating()
{
    RatingPrompt::stopPrompting();
}

// ------------------------------------------------------------ user settings

unsigned SystemAdapter_iOS::getSaveForGameHeadPhones()
{
    return static_cast<unsigned>(UserDefaults::getInteger("iheadPhonesLaunch"));
}

void SystemAdapter_iOS::setSaveForGameHeadPhones(unsigned value)
{
    UserDefaults::setInteger("iheadPhonesLaunch", value);
    UserDefaults::synchronize();
}

bool SystemAdapter_iOS::getSaveForGameBdWasSeen()
{
    return UserDefaults::getBool("bBdWasSeen");
}

void SystemAdapter_iOS::setSaveForGameBdWasSeen(bool value)
{
    UserDefaults::setBool("bBdWasSeen", value);
    UserDefaults::synchronize();
}

// ------------------------------------------------------------ screenshot

void SystemAdapter_iOS::sendScreenShot()
{
    auto* graphics = dynamic_cast<GFXAdapter_OpenGLES2*>(GFXAdapter::getptr());
    u8* capture = graphics ? graphics->getCaptureBuffer() : nullptr;
    if (!capture)
    {
        ZOR_LOG_WARNING("[SystemAdapter_iOS] no screenshot capture to send");
        return;
    }
    // Every refusal is logged by the writer, which keeps the last good file.
    static_cast<void>(writeScreenShot(capture, graphics->getCaptureWidth(), graphics->getCaptureHeight()));
}

bool SystemAdapter_iOS::writeScreenShot(u8* capture, u32 width, u32 height)
{
    // The pixels are copied out as RGB, then the stream is written over the
    // capture, bounded by its size (4 bytes a pixel), which then holds the
    // stream. A failed encoding writes no file, since a stream cut short
    // would replace the last good screenshot with a broken picture. The
    // stream's length is a 32-bit count, which bounds the capture's size.
    const u64 capacity = static_cast<u64>(width) * height * 4;
    if (!capture || width == 0 || height == 0 || capacity > 0xFFFFFFFFull)
    {
        ZOR_LOG_ERROR("[SystemAdapter_iOS] screenshot of %u x %u refused", width, height);
        return false;
    }
    char path[ScreenshotPathSize];
    const int pathLength =
        std::snprintf(path, sizeof(path), "%s%s", m_deviceInfo.applicationSupportDirectory.cStr(), ScreenshotFileName);
    if (pathLength < 0 || static_cast<u32>(pathLength) >= sizeof(path))
    {
        ZOR_LOG_ERROR("[SystemAdapter_iOS] screenshot path too long: nothing written");
        return false;
    }

    const size_t pixels = static_cast<size_t>(width) * height;
    u8* rgb = static_cast<u8*>(std::malloc(pixels * 3));
    bool written = false;
    if (!rgb)
    {
        ZOR_LOG_ERROR("[SystemAdapter_iOS] no memory for the screenshot");
    }
    else
    {
        for (size_t i = 0; i < pixels; ++i)
        {
            rgb[i * 3 + 0] = capture[i * 4 + 0];
            rgb[i * 3 + 1] = capture[i * 4 + 1];
            rgb[i * 3 + 2] = capture[i * 4 + 2];
        }
        _jpegdata job;
        job.pixels = rgb;
        job.width = static_cast<int>(width);
        job.height = static_cast<int>(height);
        job.output = capture;
        job.outputCapacity = static_cast<u32>(capacity);
        job.arithmeticCoding = 0;
        job.ccir601Sampling = 0;
        job.smoothingFactor = 0;
        job.quality = 100;
        lJPEG_INPOUT_FILE_LENGHT = 0;
        JpegWrite(&job);
        if (job.result != 0)
        {
            ZOR_LOG_ERROR("[SystemAdapter_iOS] screenshot encoding failed: nothing written");
        }
        else
        {
            const SafeFileWrite::Piece piece{capture, lJPEG_INPOUT_FILE_LENGHT};
            written = SafeFileWrite::write(path, &piece, 1);
        }
    }
    std::free(rgb);
    return written;
}

// ------------------------------------------------------------ texts

int SystemAdapter_iOS::iOSLogFinal(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format ? format : "", args);
    va_end(args);
    ZOR_LOG_INFO("%s", line);
    return 1;
}

String8 SystemAdapter_iOS::userName() const
{
    return String8("unknown user");
}

String8 SystemAdapter_iOS::dateTime() const
{
    return SystemInfo::localDateTime();
}
} // namespace ZOR
