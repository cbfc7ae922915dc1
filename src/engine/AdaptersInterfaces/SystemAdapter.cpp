#include "engine/AdaptersInterfaces/SystemAdapter.h"

#include "core/log/Log.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/singleton/Singletons.h"

#include <cstring>
#include <strings.h>
#include <time.h>

namespace ZOR
{
namespace
{
struct ProcessClock
{
    SystemAdapter::PerformanceCounterFunction counter = nullptr;
    i64 frequency = 1000000000;
    void* user = nullptr;
};

ProcessClock g_clock;

i64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<i64>(now.tv_sec) * 1000000000 + static_cast<i64>(now.tv_nsec);
}

struct LanguageNames
{
    const char* fullName;
    const char* bareName;
    const char* localeCode;
    const char* isoCode;
};

constexpr LanguageNames kLanguages[ZOR_LANGUAGE_UNKNOWN] = {
    {"ZOR_LANGUAGE_ENGLISH", "ENGLISH", "en-US", "en"},
    {"ZOR_LANGUAGE_FRENCH", "FRENCH", "fr-FR", "fr"},
    {"ZOR_LANGUAGE_JAPANESE", "JAPANESE", "ja-JP", "ja"},
    {"ZOR_LANGUAGE_GERMAN", "GERMAN", "de-DE", "de"},
    {"ZOR_LANGUAGE_SPANISH", "SPANISH", "es-ES", "es"},
    {"ZOR_LANGUAGE_ITALIAN", "ITALIAN", "it-IT", "it"},
    {"ZOR_LANGUAGE_KOREAN", "KOREAN", "ko-KO", "ko"},
    {"ZOR_LANGUAGE_TRADITIONALCHINESE", "TRADITIONALCHINESE", "zh-TW", "zh"},
    {"ZOR_LANGUAGE_PORTUGUESE", "PORTUGUESE", "pt-PT", "pt"},
    {"ZOR_LANGUAGE_SIMPLIFIEDCHINESE", "SIMPLIFIEDCHINESE", "zh-CN", "zh"},
    {"ZOR_LANGUAGE_POLISH", "POLISH", "pl-PL", "pl"},
    {"ZOR_LANGUAGE_RUSSIAN", "RUSSIAN", "ru-RU", "ru"},
    {"ZOR_LANGUAGE_DUTCH", "DUTCH", "nl-NL", "nl"},
    {"ZOR_LANGUAGE_DANISH", "DANISH", "da-DK", "da"},
    {"ZOR_LANGUAGE_NORWEGIAN", "NORWEGIAN", "nb-NO", "no"},
    {"ZOR_LANGUAGE_SWEDISH", "SWEDISH", "sv-SE", "sv"},
    {"ZOR_LANGUAGE_FINISH", "FINISH", "fi-FI", "fi"},
    {"ZOR_LANGUAGE_BRAZILIAN", "BRAZILIAN", "pt-BR", "pt"},
};

bool isKnownLanguage(ZOR_LANGUAGE language)
{
    return static_cast<u32>(language) < static_cast<u32>(ZOR_LANGUAGE_UNKNOWN);
}
} // namespace

String8 SystemAdapter::m_szModuleName;

SystemAdapter::SystemAdapter()
{
    _instance = this;
    SystemInfo::setProvider(this);
}

SystemAdapter::~SystemAdapter()
{
    SystemInfo::removeProvider(this);
}

void SystemAdapter::setPerformanceClock(PerformanceCounterFunction counter, i64 frequency, void* user)
{
    if (!counter || frequency < 1)
    {
        g_clock = ProcessClock();
        return;
    }
    g_clock.counter = counter;
    g_clock.frequency = frequency;
    g_clock.user = user;
}

bool SystemAdapter::hasCustomPerformanceClock()
{
    return g_clock.counter != nullptr;
}

i64 SystemAdapter::readClockCounter()
{
    return g_clock.counter ? g_clock.counter(g_clock.user) : monotonicNanoseconds();
}

i64 SystemAdapter::readClockFrequency()
{
    return g_clock.frequency;
}

f64 SystemAdapter::readClockSeconds()
{
    const i64 counter = readClockCounter();
    const i64 frequency = readClockFrequency();
    return static_cast<f64>(counter / frequency) + static_cast<f64>(counter % frequency) / static_cast<f64>(frequency);
}

ZOR_LANGUAGE SystemAdapter::stringToLanguage(const String8& text)
{
    if (text.isEmpty())
        return ZOR_LANGUAGE_UNKNOWN;
    // The whole text is compared, its length included: a text that holds a
    // terminator ("en-US" and more bytes) is not that name.
    const auto sameName = [&text](const char* name)
    { return text.getLen() == std::strlen(name) && strncasecmp(text.cStr(), name, text.getLen()) == 0; };
    for (i32 i = 0; i < ZOR_LANGUAGE_UNKNOWN; ++i)
    {
        const LanguageNames& names = kLanguages[i];
        if (sameName(names.fullName) || sameName(names.bareName) || sameName(names.localeCode))
            return static_cast<ZOR_LANGUAGE>(i);
    }
    return ZOR_LANGUAGE_UNKNOWN;
}

void SystemAdapter::languageToString(ZOR_LANGUAGE language, String8& out)
{
    out = isKnownLanguage(language) ? kLanguages[language].fullName : "ZOR_LANGUAGE_UNKNOWN";
}

void SystemAdapter::getLanguageToCodeStr(ZOR_LANGUAGE language, String8& out)
{
    out = isKnownLanguage(language) ? kLanguages[language].localeCode : "en_US";
}

const char* SystemAdapter::getLanguageISOCode(ZOR_LANGUAGE language)
{
    return isKnownLanguage(language) ? kLanguages[language].isoCode : "en";
}

ZOR_LANGUAGE SystemAdapter::filterSupportedLanguages(ZOR_LANGUAGE wanted, const ZOR_LANGUAGE* supported, u32 count,
                                                     ZOR_LANGUAGE fallback)
{
    if (!supported)
        return wanted;
    for (u32 i = 0; i < count; ++i)
    {
        if (supported[i] == wanted)
            return wanted;
    }
    return fallback;
}

ZOR_MESSAGEBOX_RESULT SystemAdapter::messageBox(const String8& title, const String8& text, u32 style,
                                                ZOR_MESSAGEBOX_RESULT defaultResult, bool force)
{
    if (!force && m_silent)
        return defaultResult;
    return messageBox(title, text, style);
}

ZOR_MESSAGEBOX_RESULT SystemAdapter::messageBox(const String8& title, const String8& text, u32 buttons, u32 icon,
                                                u32 flags)
{
    (void)icon;
    (void)flags;
    return messageBox(title, text, buttons, ZOR_MESSAGEBOX_RESULT_OK, false);
}

ZOR_MESSAGEBOX_RESULT SystemAdapter::messageBox(const String8& title, const String8& text, u32 style)
{
    ZOR_LOG_INFO("[SystemAdapter] message box \"%s\": %s (style %u)", title.cStr(), text.cStr(), style);
    return ZOR_MESSAGEBOX_RESULT_OK;
}

void SystemAdapter::broadcastEventResize(u32 width, u32 height)
{
    for (u32 i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->onResize(width, height);
}

void SystemAdapter::addResizeListener(SystemAdapter_Listener* listener)
{
    if (listener && m_listeners.find(listener) >= m_listeners.size())
        m_listeners.push_back(listener);
}

void SystemAdapter::removeResizeListener(SystemAdapter_Listener* listener)
{
    const u32 index = m_listeners.find(listener);
    if (index < m_listeners.size())
        m_listeners.erase(m_listeners.begin() + index);
}

bool SystemAdapter::openGraphics(int width, int height, int colourBits, int depthBits, int stencilBits, bool fullScreen,
                                 bool flag, const String8& title, bool waitVBlank, const String8& shadersFolder,
                                 bool visible)
{
    (void)width, (void)height, (void)colourBits, (void)depthBits, (void)stencilBits, (void)fullScreen, (void)flag;
    (void)title, (void)waitVBlank, (void)shadersFolder, (void)visible;
    return false;
}

bool SystemAdapter::getWindowSize(int& w, int& h)
{
    (void)w, (void)h;
    return false;
}

bool SystemAdapter::getWindowPos(int& x, int& y)
{
    x = 0;
    y = 0;
    return false;
}

bool SystemAdapter::getFullScreenSize(int& w, int& h)
{
    (void)w, (void)h;
    return false;
}

void* SystemAdapter::registerWindow(u32 width, u32 height, const String8& title)
{
    (void)width, (void)height, (void)title;
    return nullptr;
}

void SystemAdapter::changeDisplayMode(bool fullScreen, int width, int height)
{
    (void)fullScreen, (void)width, (void)height;
}

void SystemAdapter::launchExe(const char* path, const char* arguments, bool wait, bool hidden, const char* folder)
{
    (void)path, (void)arguments, (void)wait, (void)hidden, (void)folder;
}

void SystemAdapter::launchExe(const char* path, const char* arguments, bool wait, bool hidden)
{
    (void)path, (void)arguments, (void)wait, (void)hidden;
}

void SystemAdapter::setSize(int w, int h)
{
    (void)w, (void)h;
}

void SystemAdapter::setPositionAndSize(int x, int y, int w, int h)
{
    (void)x, (void)y, (void)w, (void)h;
}

namespace
{
void broadcastMobileCallback(i32 kind)
{
    EventManager* events = Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
    if (!events)
        return;
    EventMobileCallbacks event;
    event.setCallback(kind);
    events->broadcastEvent(&event);
}
} // namespace

void SystemAdapter::setBackground()
{
    broadcastMobileCallback(EventMobileCallbacks::Callback_Background);
}

void SystemAdapter::setForeground()
{
    broadcastMobileCallback(EventMobileCallbacks::Callback_Foreground);
}

ZOR_LANGUAGE SystemAdapter::getSystemLanguage(const ZOR_LANGUAGE* supported, u32 count, ZOR_LANGUAGE fallback) const
{
    (void)supported, (void)count, (void)fallback;
    return ZOR_LANGUAGE_ENGLISH;
}

String8 SystemAdapter::getUserSystemName(u32 index) const
{
    (void)index;
    return String8();
}

void* SystemAdapter::allocatePhysicalMemory(u32 alignment, u32 size)
{
    (void)alignment, (void)size;
    return nullptr;
}

void SystemAdapter::queryPerformanceCounter(i64* out)
{
    if (out)
        *out = readClockCounter();
}

void SystemAdapter::queryPerformanceFrequency(i64* out)
{
    if (out)
        *out = readClockFrequency();
}

void SystemAdapter::displayWarningDialog(String8& title, String8& text)
{
    ZOR_LOG_INFO("[SystemAdapter] warning \"%s\": %s", title.cStr(), text.cStr());
}

void SystemAdapter::displayTwitter(const char* text, const char* url, const char* image)
{
    (void)text, (void)url, (void)image;
}
} // namespace ZOR
