#pragma once

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"
#include "core/string/String8.h"
#include "core/types.h"

#include <functional>
#include <memory>
#include <string>

// What the urgent news and the info badge share: the feed URL per device
// kind, the feed fetch with the player's language and a minimum refresh
// interval, the last feed kept in the user defaults, the download of each
// news item's promo picture into its cache folder, and the reachability
// watch that refreshes everything when the network comes back.
//
// Feeds are JSON arrays of objects. Downloads run on one background worker
// (feeds and pictures, bounded in size and time, https or plain http to
// this device only); a
// fetched feed is handed over on the main thread.

struct cJSON;

namespace ZOR
{
namespace UIKit
{
class UIImage;
struct CGRect;
}

// A feed: a JSON array of news items (objects). Items stay valid as long as
// a reference to their feed does.
using NewsList = std::shared_ptr<cJSON>;

// Reading the feed's values: integers come as numbers or numeric strings.
namespace NewsFeed
{
bool has(const cJSON* item, const char* key);
i32 integer(const cJSON* item, const char* key);
// A string value ("" and false when it is not a string).
bool text(const cJSON* item, const char* key, std::string& out);
// The item's "id" as it names a folder ("" when it is no integer).
std::string idText(const cJSON* item);
// The item's link buttons, at most 64 of its "buttons": button n (from 1)
// covers x<n>, y<n>, width<n>, height<n> and leads to the text <urlKey><n>,
// handed over as null when the item has none.
void forEachButton(const cJSON* item, const char* urlKey,
                   const std::function<void(const UIKit::CGRect& rect, const char* url)>& add);
// The item at an index (null when out of range).
const cJSON* itemAt(const NewsList& list, u32 index);
u32 count(const NewsList& list);
// The list as text, and back (null for anything but an array of objects).
std::string archive(const NewsList& list);
NewsList unarchive(const std::string& text);
} // namespace NewsFeed

class NewsManagerBase : public virtual CrossPromotionNews::FeedComponentInterface
{
public:
    // Told when a news view is dismissed.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void onCloseDialog() = 0;
    };
    // The media clock, in seconds.
    using Clock = f64 (*)();

    static constexpr i32 kDefaultUpdateInterval = 3600;
    // Limits of a download.
    static constexpr u64 kMaxFeedBytes = 1024 * 1024;
    static constexpr u64 kMaxImageBytes = 8 * 1024 * 1024;
    static constexpr u32 kDownloadTimeoutSeconds = 30;
    static constexpr u32 kMaxRedirects = 5;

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
    // The component as first made: no URLs, no feed, the default interval,
    // not started, nothing fetched or requested.
    void resetFeed();

    // The tablet URL on a tablet, else the phone URL.
    const String8& getURL() const;
    const String8& getNewsURLiPhone() const { return m_newsURLiPhone; }
    const String8& getNewsURLiPad() const { return m_newsURLiPad; }
    i32 getNewsUpdateInterval() const { return m_newsUpdateInterval; }
    f64 getLastUpdate() const { return m_lastUpdate; }
    bool isStarted() const { return m_started; }
    // Feed requests started, and the last one's URL.
    u32 getRequestCount() const { return m_requestCount; }
    const String8& getLastRequestURL() const { return m_lastRequestURL; }

    // The feed (null until one is known) and the item chosen last.
    bool isNewsLoaded() const { return m_promotionsArray != nullptr; }
    const NewsList& getPromotions() const { return m_promotionsArray; }
    const cJSON* getCurrentNewsItem() const { return m_currentNewsItem; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

    // The component's tag (cache folders, observer reports) and the item key
    // of its promo picture.
    virtual const char* getRequestTag() const { return ""; }
    virtual const char* getImageTag() const { return ""; }

    // A fetched feed's top-level arrays and objects.
    virtual void parserFoundArray(const NewsList&) {}
    virtual void parserFoundObject(const cJSON*) {}
    // Hands every top-level JSON document of a feed body to the hooks.
    void parseFeed(const std::string& body);

    // The feed stored under a user-defaults key replaces the current one.
    void loadPreviousNewsForKey(const char* key);
    void storeNewsForKey(const char* key) const;

    // Downloads the missing promo pictures of the current feed, in the
    // background.
    void cachePromoImages();
    // One picture into its news folder (blocking; any thread).
    void cachePromoImageURL(const std::string& url, const std::string& newsId) const;
    // Where an item's picture is kept ("" when the URL or id cannot name a
    // file).
    std::string cachedImagePathForItem(const cJSON* item, const char* key) const;
    bool isCachedDialogImageAvailableForItem(const cJSON* item, const char* key) const;
    std::unique_ptr<UIKit::UIImage> getCachedDialogImageForKey(const char* key) const;

    // Hands a news link to the system, which opens what it can.
    virtual void newsItemClickedWithURL(const std::string& url);
    virtual void newsDismissed();

    static bool isNetReachable();
    static void setupReachability();
    static void resetReachability();
    static bool isReachabilitySetUp() { return s_reachabilitySetUp; }
    static void setEventObserver(CrossPromotionNews::ObserverInterface* observer) { s_eventObserver = observer; }
    static CrossPromotionNews::ObserverInterface* getEventObserver() { return s_eventObserver; }
    // Null restores the process's monotonic clock.
    static void setClock(Clock clock) { s_clock = clock; }
    static f64 mediaTime();

    // A GET over libcurl under the platform transport's rule (https, or
    // plain http to this device only), for the address and every redirect,
    // at most kMaxRedirects of them; bounded in size and time. False with a
    // log line on failure.
    static bool httpGet(const std::string& url, u64 maxBytes, std::string& body);
    // Runs work on the news worker thread.
    static void runInBackground(std::function<void()> work);
    // Waits until the worker has nothing left to do (tests, shutdown).
    static void waitForBackgroundWork();

protected:
    void setPromotions(NewsList list) { m_promotionsArray = std::move(list); }
    void setCurrentNewsItem(const cJSON* item)
    {
        m_currentNewsItem = item;
        m_currentList = m_promotionsArray;
    }
    Delegate* getDelegate() const { return m_delegate; }

private:
    static void reachabilityCallback(void* user);

    NewsList m_promotionsArray;
    NewsList m_currentList; // keeps the current item's feed alive
    const cJSON* m_currentNewsItem = nullptr;
    String8 m_newsURLiPhone;
    String8 m_newsURLiPad;
    f64 m_lastUpdate = 0.0;
    i32 m_newsUpdateInterval = kDefaultUpdateInterval;
    Delegate* m_delegate = nullptr;
    bool m_started = false;
    u32 m_requestCount = 0;
    String8 m_lastRequestURL;

    static inline bool s_reachabilitySetUp = false;
    static inline bool s_lastReachable = false;
    static inline CrossPromotionNews::ObserverInterface* s_eventObserver = nullptr;
    static inline Clock s_clock = nullptr;
};
} // namespace ZOR
