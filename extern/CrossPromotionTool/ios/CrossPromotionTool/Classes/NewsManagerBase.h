#pragma once

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"
#include "core/string/String8.h"
#include "core/types.h"

// What the urgent news and the info badge share: the feed URL per device kind,
// the feed fetch with the player's language and a minimum refresh interval,
// and the class-wide observer the components report to. The HTTP request of a
// fetch goes to the class-wide feed requester; none is installed by default,
// so nothing leaves the machine until one is.

namespace ZOR
{
class NewsManagerBase : public virtual CrossPromotionNews::FeedComponentInterface
{
public:
    // Starts the request of 'url' for 'component'.
    using FeedRequester = void (*)(NewsManagerBase& component, const String8& url);
    // The media clock, in seconds.
    using Clock = f64 (*)();

    static constexpr i32 kDefaultUpdateInterval = 3600;

    NewsManagerBase() = default;
    ~NewsManagerBase() override = default;

    NewsManagerBase(const NewsManagerBase&) = delete;
    NewsManagerBase& operator=(const NewsManagerBase&) = delete;

    void setURL(const char* url);
    void setUniversalURLs(const char* phoneURL, const char* tabletURL) override;
    void setMinimumUpdateIntervalSeconds(i32 seconds) override { m_newsUpdateInterval = seconds; }
    void startComponent() override;
    void fetchNewsFromServer() override;
    // Lets the next fetch through whatever the interval.
    void afterReconnect();
    // The component as first made: no URLs, the default interval, not
    // started, nothing fetched or requested.
    void resetFeed();

    // The tablet URL on a tablet, else the phone URL.
    const String8& getURL() const;
    const String8& getNewsURLiPhone() const { return m_newsURLiPhone; }
    const String8& getNewsURLiPad() const { return m_newsURLiPad; }
    i32 getNewsUpdateInterval() const { return m_newsUpdateInterval; }
    f64 getLastUpdate() const { return m_lastUpdate; }
    bool isStarted() const { return m_started; }
    // Requests handed to the feed requester (or that would have been).
    u32 getRequestCount() const { return m_requestCount; }
    const String8& getLastRequestURL() const { return m_lastRequestURL; }

    // The component's tag (cache folders, observer reports) and the item key
    // of its promo image.
    virtual const char* getRequestTag() const { return ""; }
    virtual const char* getImageTag() const { return ""; }

    static void setupReachability() { s_reachabilitySetUp = true; }
    static void resetReachability() { s_reachabilitySetUp = false; }
    static bool isReachabilitySetUp() { return s_reachabilitySetUp; }
    static void setEventObserver(CrossPromotionNews::ObserverInterface* observer) { s_eventObserver = observer; }
    static CrossPromotionNews::ObserverInterface* getEventObserver() { return s_eventObserver; }
    static void setFeedRequester(FeedRequester requester) { s_feedRequester = requester; }
    // Null restores the process's monotonic clock.
    static void setClock(Clock clock) { s_clock = clock; }

private:
    String8 m_newsURLiPhone;
    String8 m_newsURLiPad;
    f64 m_lastUpdate = 0.0;
    i32 m_newsUpdateInterval = kDefaultUpdateInterval;
    bool m_started = false;
    u32 m_requestCount = 0;
    String8 m_lastRequestURL;

    static inline bool s_reachabilitySetUp = false;
    static inline CrossPromotionNews::ObserverInterface* s_eventObserver = nullptr;
    static inline FeedRequester s_feedRequester = nullptr;
    static inline Clock s_clock = nullptr;
};
} // namespace ZOR
