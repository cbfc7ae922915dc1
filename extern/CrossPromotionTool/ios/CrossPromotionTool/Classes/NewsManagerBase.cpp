#include "NewsManagerBase.h"

#include "core/log/Log.h"
#include "platform/shell/ShellOptions.h"
#include "platform/system/PlatformServices.h"

#include <chrono>
#include <cmath>

namespace ZOR
{
namespace
{
f64 monotonicSeconds()
{
    using namespace std::chrono;
    return duration<f64>(steady_clock::now().time_since_epoch()).count();
}

// |a - b| truncated toward zero into 32 bits, saturating.
i32 elapsedSeconds(f64 now, f64 then)
{
    const f64 elapsed = std::fabs(now - then);
    if (!(elapsed < 2147483647.0))
        return 2147483647;
    return static_cast<i32>(elapsed);
}
} // namespace

void NewsManagerBase::setURL(const char* url)
{
    setUniversalURLs(url, url);
}

void NewsManagerBase::setUniversalURLs(const char* phoneURL, const char* tabletURL)
{
    m_newsURLiPhone = String8(phoneURL ? phoneURL : "");
    m_newsURLiPad = String8(tabletURL ? tabletURL : "");
}

const String8& NewsManagerBase::getURL() const
{
    const ShellOptions& device = ShellPlatform::options();
    return device.answersIdiom && device.idiom == 1 ? m_newsURLiPad : m_newsURLiPhone;
}

void NewsManagerBase::startComponent()
{
    m_started = true;
    fetchNewsFromServer();
}

void NewsManagerBase::afterReconnect()
{
    m_lastUpdate = 0.0;
    fetchNewsFromServer();
}

void NewsManagerBase::resetFeed()
{
    m_newsURLiPhone = String8();
    m_newsURLiPad = String8();
    m_lastUpdate = 0.0;
    m_newsUpdateInterval = kDefaultUpdateInterval;
    m_started = false;
    m_requestCount = 0;
    m_lastRequestURL = String8();
}

void NewsManagerBase::fetchNewsFromServer()
{
    if (s_eventObserver)
        s_eventObserver->loadingNewsForCrossPromotion(getRequestTag());
    const f64 now = s_clock ? s_clock() : monotonicSeconds();
    if (m_lastUpdate != 0.0 && elapsedSeconds(now, m_lastUpdate) < m_newsUpdateInterval)
        return;
    m_lastUpdate = now;
    const String8& url = getURL();
    if (url.isEmpty())
    {
        ZOR_LOG_INFO("[CrossPromotion] %s: no feed URL, nothing fetched", getRequestTag());
        return;
    }
    String8 language;
    DeviceLocale::getPreferredLanguage(language);
    m_lastRequestURL = url;
    m_lastRequestURL += "?lang=";
    m_lastRequestURL += language;
    ++m_requestCount;
    if (s_feedRequester)
        s_feedRequester(*this, m_lastRequestURL);
}
} // namespace ZOR
