#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"

#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/InputAdapter_iOS/InputAdapter_iOS.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/system/SystemInfo.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "platform/system/PlatformSystem.h"

#include <pthread.h>
#include <sys/time.h>
#include <time.h>

namespace ZOR
{
namespace
{
// Pause id of the application's own absence (resign or background).
constexpr u32 kApplicationPauseId = 8;

u64 currentThreadId()
{
    return static_cast<u64>(pthread_self());
}

void onComposeSheetClosed(ComposeSheet::Result result, void* user)
{
    // Sent or cancelled, the pad cursor comes back.
    SystemAdapter_iOS* adapter = static_cast<SystemAdapter_iOS*>(user);
    adapter->setComposeResult(static_cast<int>(result));
    adapter->disablePadCursor(false);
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

SystemAdapter_iOS::~SystemAdapter_iOS() = default;

int SystemAdapter_iOS::preinitialize()
{
    // A second call keeps the input adapter already made: another one would
    // take over the instance and the first would be lost with its slot.
    if (Singletons::m_this->m_inputAdapter)
    {
        ZOR_LOG_WARNING("[SystemAdapter_iOS] the input adapter already exists");
        return 0;
    }
    const XMLConfig* config = Singletons::m_this->m_config;
    InputAdapter_iOS* input = new (MemoryId::mId_File) InputAdapter_iOS(config ? config->systemMessagesEnabled : true);
    if (!input)
    {
        ZOR_LOG_ERROR("[SystemAdapter_iOS] no memory for the input adapter");
        return 0;
    }
    Singletons::m_this->m_inputAdapter = input;
    input->initialize();
    ZOR_LOG_INFO("[SystemAdapter_iOS] country ZZ, language en");
    return 0;
}

void SystemAdapter_iOS::updateOniOSThtread()
{
    String8 title;
    String8 text;
    u32 style = 0;
    {
        ScopeLock<Mutex> guard(m_boxLock);
        if (!m_boxPending)
            return;
        title = m_boxTitle;
        text = m_boxText;
        style = m_boxStyle;
        m_boxPending = false;
    }
    PlatformMessageBox::show(title.cStr(), text.cStr(), style, ZOR_MESSAGEBOX_RESULT_OK);
}

bool SystemAdapter_iOS::initialize()
{
    return true;
}

bool SystemAdapter_iOS::openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits,
                                     bool fullScreen, bool flag, const String8& title, bool waitVBlank,
                                     const String8& shadersFolder, bool visible)
{
    (void)width, (void)height, (void)colourBits, (void)depthBits, (void)stencilBits, (void)fullScreen, (void)flag;
    (void)title, (void)waitVBlank, (void)shadersFolder, (void)visible;
    // The size is the default frame buffer of the device, not the arguments.
    m_windowWidth = static_cast<int>(gDeviceInfo.defaultFrameBufferWidth);
    m_windowHeight = static_cast<int>(gDeviceInfo.defaultFrameBufferHeight);
    GFXAdapter* gfx = GFXAdapter::getptr();
    bool created = false;
    if (gfx)
    {
        gfx->setResolution(static_cast<u32>(m_windowWidth), static_cast<u32>(m_windowHeight), false);
        created = gfx->init();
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
    getfPs();
    if (GFXAdapter* gfx = GFXAdapter::getptr())
        gfx->present();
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
    if (GFXAdapter* graphics = Singletons::m_this->m_gfxAdapter)
        graphics->setBackground();
}

void SystemAdapter_iOS::setForeground()
{
    // The frame clock restarts one thirtieth of a second in the past.
    m_currentTime = now() - 0.03333333507180214;
    if (m_soundPaused)
    {
        m_soundPaused = false;
        resumeSound();
    }
    // The cloud container may have come or gone while the application was away.
    if (auto* savegame = dynamic_cast<Adapter_Savegame_iOS*>(Singletons::m_this->m_savegameAdapter))
        savegame->CheckiCloudAvailable();
    SystemAdapter::setForeground();
    if (GFXAdapter* graphics = Singletons::m_this->m_gfxAdapter)
        graphics->setForeground();
}

void SystemAdapter_iOS::resumeSound()
{
    if (Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr())
        audio->resumeImmediate(kApplicationPauseId);
}

ZOR_MESSAGEBOX_RESULT SystemAdapter_iOS::messageBox(const String8& title, const String8& text, u32 style)
{
    if (currentThreadId() != m_mainThreadId)
    {
        // Boxes are shown on the main thread at its next frame.
        ScopeLock<Mutex> guard(m_boxLock);
        if (m_boxPending)
            ZOR_LOG_WARNING("[SystemAdapter_iOS] message box \"%s\" replaced before it was shown", m_boxTitle.cStr());
        m_boxTitle = title;
        m_boxText = text;
        m_boxStyle = style;
        m_boxPending = true;
        return ZOR_MESSAGEBOX_RESULT_OK;
    }
    return static_cast<ZOR_MESSAGEBOX_RESULT>(
        PlatformMessageBox::show(title.cStr(), text.cStr(), style, ZOR_MESSAGEBOX_RESULT_OK));
}

void SystemAdapter_iOS::displayWarningDialog(String8& title, String8& text)
{
    PlatformMessageBox::show(title.cStr(), text.cStr(), 0, ZOR_MESSAGEBOX_RESULT_OK);
}

bool SystemAdapter_iOS::isTwitterAvailable()
{
    return ComposeSheet::isAvailable();
}

void SystemAdapter_iOS::displayTwitter(const char* text, const char* url, const char* image)
{
    m_twitterState = 0;
    m_composeResult = -1;
    ComposeSheet::present(text, url, image, &onComposeSheetClosed, this);
    // Cancelled (0) gives 3, sent gives 2.
    if (m_composeResult >= 0)
        m_twitterState = m_composeResult == ComposeSheet::Cancelled ? 3 : 2;
}

void SystemAdapter_iOS::disablePadCursor(bool disable)
{
    m_padCursorDisabled = disable;
}

String8 SystemAdapter_iOS::userName() const
{
    return String8("unknown user");
}

String8 SystemAdapter_iOS::dateTime() const
{
    return SystemInfo::localDateTime();
}

void SystemAdapter_iOS::appRating_PromptForRating()
{
    ++m_ratingCallbacks[0];
}

void SystemAdapter_iOS::appRating_UserDidAttempToRateApp()
{
    ++m_ratingCallbacks[1];
}

void SystemAdapter_iOS::appRating_UserDidDeclineToRateApp()
{
    ++m_ratingCallbacks[2];
}

void SystemAdapter_iOS::appRating_UserDidRequestReminderToRateApp()
{
    ++m_ratingCallbacks[3];
}
} // namespace ZOR
