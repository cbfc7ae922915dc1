#include "NewsManagerBase.h"

#include "InfoBadgeManager.h"
#include "LocalWebCache.h"
#include "ProxyHttpRequest.h"
#include "UrgentNewsManager.h"
#include "WebNews.h"
#include "core/log/Log.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/PlatformServices.h"
#include "platform/system/Reachability.h"
#include "platform/transfer/CurlTransferTransport.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIKit.h"

#include <cJSON.h>
#include <curl/curl.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace ZOR
{
namespace
{
f64 newsManagerMonotonicSeconds()
{
    using namespace std::chrono;
    return duration<f64>(steady_clock::now().time_since_epoch()).count();
}

// |a - b| truncated toward zero into 32 bits, saturating.
i32 newsManagerElapsedSeconds(f64 now, f64 then)
{
    const f64 elapsed = std::fabs(now - then);
    if (!(elapsed < 2147483647.0))
        return 2147483647;
    return static_cast<i32>(elapsed);
}

bool newsManagerIsWebURL(const std::string& url)
{
    const size_t colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

// The last path component of a URL's path.
std::string newsManagerLastPathComponent(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = path.find("://");
    if (scheme != std::string::npos)
    {
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t last = path.rfind('/');
    return last == std::string::npos ? path : path.substr(last + 1);
}

// The news worker: one thread, jobs in order.
class NewsManagerWorker
{
public:
    ~NewsManagerWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void post(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back(std::move(work));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        m_wake.notify_all();
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            std::function<void()> work = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_busy = true;
            lock.unlock();
            work();
            lock.lock();
            m_busy = false;
            if (m_jobs.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

NewsManagerWorker& newsManagerWorker()
{
    static NewsManagerWorker worker;
    return worker;
}

struct NewsManagerDownload
{
    std::string* body;
    u64 maxBytes;
    bool tooLarge = false;
};

size_t newsManagerWrite(char* data, size_t size, size_t count, void* user)
{
    auto& download = *static_cast<NewsManagerDownload*>(user);
    const size_t length = size * count;
    if (download.body->size() + length > download.maxBytes)
    {
        download.tooLarge = true;
        return 0;
    }
    download.body->append(data, length);
    return length;
}
} // namespace

namespace NewsFeed
{
bool has(const cJSON* item, const char* key)
{
    return item && cJSON_IsObject(item) && cJSON_GetObjectItemCaseSensitive(item, key) != nullptr;
}

i32 integer(const cJSON* item, const char* key)
{
    const cJSON* value = item ? cJSON_GetObjectItemCaseSensitive(item, key) : nullptr;
    if (cJSON_IsNumber(value))
    {
        const f64 number = value->valuedouble;
        if (!(number > INT_MIN && number < INT_MAX))
            return number > 0 ? INT_MAX : (number < 0 ? INT_MIN : 0);
        return static_cast<i32>(number);
    }
    if (cJSON_IsString(value) && value->valuestring)
    {
        const long long parsed = std::strtoll(value->valuestring, nullptr, 10);
        return static_cast<i32>(parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : parsed);
    }
    return 0;
}

bool text(const cJSON* item, const char* key, std::string& out)
{
    const cJSON* value = item ? cJSON_GetObjectItemCaseSensitive(item, key) : nullptr;
    if (!cJSON_IsString(value) || !value->valuestring)
    {
        out.clear();
        return false;
    }
    out = value->valuestring;
    return true;
}

void forEachButton(const cJSON* item, const char* urlKey,
                   const std::function<void(const UIKit::CGRect& rect, const char* url)>& add)
{
    const i32 buttons = integer(item, "buttons");
    for (i32 i = 1; i <= buttons && i <= 64; ++i)
    {
        const std::string n = std::to_string(i);
        const UIKit::CGRect rect =
            UIKit::CGRectMake(integer(item, ("x" + n).c_str()), integer(item, ("y" + n).c_str()),
                              integer(item, ("width" + n).c_str()), integer(item, ("height" + n).c_str()));
        std::string url;
        const bool hasURL = text(item, (urlKey + n).c_str(), url);
        add(rect, hasURL ? url.c_str() : nullptr);
    }
}

std::string idText(const cJSON* item)
{
    const cJSON* value = item ? cJSON_GetObjectItemCaseSensitive(item, "id") : nullptr;
    if (cJSON_IsNumber(value))
    {
        const f64 number = value->valuedouble;
        if (number != std::floor(number) || !(number > INT_MIN && number < INT_MAX))
            return std::string();
        return std::to_string(static_cast<i32>(number));
    }
    if (cJSON_IsString(value) && value->valuestring)
    {
        const std::string id = value->valuestring;
        if (LocalWebCache::getCachePathForNewsTag("", id.c_str()).empty())
            return std::string();
        return id;
    }
    return std::string();
}

const cJSON* itemAt(const NewsList& list, u32 index)
{
    return list ? cJSON_GetArrayItem(list.get(), static_cast<int>(index)) : nullptr;
}

u32 count(const NewsList& list)
{
    return list ? static_cast<u32>(cJSON_GetArraySize(list.get())) : 0u;
}

std::string archive(const NewsList& list)
{
    if (!list)
        return std::string();
    char* printed = cJSON_PrintUnformatted(list.get());
    std::string out = printed ? printed : "";
    cJSON_free(printed);
    return out;
}

NewsList unarchive(const std::string& text)
{
    cJSON* parsed = cJSON_ParseWithLength(text.data(), text.size());
    if (!cJSON_IsArray(parsed))
    {
        cJSON_Delete(parsed);
        return nullptr;
    }
    return NewsList(parsed, cJSON_Delete);
}
} // namespace NewsFeed

f64 NewsManagerBase::mediaTime()
{
    return s_clock ? s_clock() : newsManagerMonotonicSeconds();
}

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
    m_promotionsArray.reset();
    m_currentList.reset();
    m_currentNewsItem = nullptr;
    m_delegate = nullptr;
}

void NewsManagerBase::fetchNewsFromServer()
{
    if (s_eventObserver)
        s_eventObserver->loadingNewsForCrossPromotion(getRequestTag());
    const f64 now = mediaTime();
    if (m_lastUpdate != 0.0 && newsManagerElapsedSeconds(now, m_lastUpdate) < m_newsUpdateInterval)
        return;
    m_lastUpdate = now;
    const String8& url = getURL();
    if (url.isEmpty())
    {
        ZOR_LOG_INFO("[CrossPromotion] %s: no feed URL, nothing fetched", getRequestTag());
        return;
    }
    if (!newsManagerIsWebURL(url.cStr()))
    {
        ZOR_LOG_WARNING("[CrossPromotion] %s: the feed URL is not an http or https address", getRequestTag());
        return;
    }
    String8 language;
    DeviceLocale::getPreferredLanguage(language);
    m_lastRequestURL = url;
    m_lastRequestURL += "?lang=";
    m_lastRequestURL += language;
    ++m_requestCount;
    const std::string requestURL = m_lastRequestURL.cStr();
    ProxyHttpRequest::initialize();
    runInBackground(
        [this, requestURL]
        {
            auto body = std::make_shared<std::string>();
            if (!httpGet(requestURL, kMaxFeedBytes, *body))
                return;
            ShellRunLoop::main().post([this, body] { parseFeed(*body); });
        });
}

void NewsManagerBase::parseFeed(const std::string& body)
{
    // Several documents may follow one another; each top-level array and
    // object goes to its hook.
    const char* at = body.data();
    const char* end = body.data() + body.size();
    for (;;)
    {
        while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
        if (at >= end)
            return;
        const char* parsedEnd = nullptr;
        cJSON* document = cJSON_ParseWithLengthOpts(at, static_cast<size_t>(end - at), &parsedEnd, false);
        if (!document || !parsedEnd || parsedEnd <= at)
        {
            cJSON_Delete(document);
            ZOR_LOG_WARNING("[CrossPromotion] %s: the feed is not JSON", getRequestTag());
            return;
        }
        at = parsedEnd;
        if (cJSON_IsArray(document))
        {
            // Only objects are news items.
            for (int i = cJSON_GetArraySize(document); i-- > 0;)
                if (!cJSON_IsObject(cJSON_GetArrayItem(document, i)))
                    cJSON_DeleteItemFromArray(document, i);
            parserFoundArray(NewsList(document, cJSON_Delete));
        }
        else
        {
            if (cJSON_IsObject(document))
                parserFoundObject(document);
            cJSON_Delete(document);
        }
    }
}

void NewsManagerBase::loadPreviousNewsForKey(const char* key)
{
    if (!UserDefaults::hasKey(key))
        return;
    String8 stored;
    UserDefaults::getText(key, stored);
    if (NewsList list = NewsFeed::unarchive(stored.cStr()))
        m_promotionsArray = std::move(list);
    else
        ZOR_LOG_WARNING("[CrossPromotion] %s: the stored feed cannot be read", getRequestTag());
}

void NewsManagerBase::storeNewsForKey(const char* key) const
{
    UserDefaults::setText(key, NewsFeed::archive(m_promotionsArray).c_str());
}

void NewsManagerBase::cachePromoImages()
{
    NewsList list = m_promotionsArray;
    if (!list)
        return;
    ProxyHttpRequest::initialize();
    runInBackground(
        [this, list]
        {
            for (u32 i = 0; i < NewsFeed::count(list); ++i)
            {
                const cJSON* item = NewsFeed::itemAt(list, i);
                std::string url;
                if (!NewsFeed::text(item, getImageTag(), url))
                    continue;
                cachePromoImageURL(url, NewsFeed::idText(item));
            }
        });
}

void NewsManagerBase::cachePromoImageURL(const std::string& url, const std::string& newsId) const
{
    const std::string fileName = newsManagerLastPathComponent(url);
    const std::string folder = LocalWebCache::getCachePathForNewsTag(getRequestTag(), newsId.c_str());
    if (folder.empty() || !LocalWebCache::isPlainFileName(fileName) || !newsManagerIsWebURL(url))
    {
        ZOR_LOG_WARNING("[CrossPromotion] %s: picture '%s' of news '%s' cannot be stored", getRequestTag(), url.c_str(),
                        newsId.c_str());
        return;
    }
    const std::string path = folder + "/" + fileName;
    std::error_code failed;
    if (std::filesystem::exists(path, failed))
        return;
    std::string body;
    std::unique_ptr<UIKit::UIImage> image;
    if (httpGet(url, kMaxImageBytes, body))
        image = UIKit::UIImage::imageWithData(body);
    std::filesystem::create_directories(folder, failed);
    if (!image)
        return;
    const bool jpeg = url.find(".jpg") != std::string::npos || url.find(".jpeg") != std::string::npos;
    const std::string encoded = jpeg ? image->jpegRepresentation(1.0) : image->pngRepresentation();
    if (encoded.empty())
        return;
    // Written beside the final name, then renamed into place.
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
        if (!out)
            return;
    }
    std::filesystem::rename(partial, path, failed);
}

std::string NewsManagerBase::cachedImagePathForItem(const cJSON* item, const char* key) const
{
    std::string url;
    if (!NewsFeed::text(item, key, url))
        return std::string();
    const std::string fileName = newsManagerLastPathComponent(url);
    const std::string folder = LocalWebCache::getCachePathForNewsTag(getRequestTag(), NewsFeed::idText(item).c_str());
    if (folder.empty() || !LocalWebCache::isPlainFileName(fileName))
        return std::string();
    return folder + "/" + fileName;
}

bool NewsManagerBase::isCachedDialogImageAvailableForItem(const cJSON* item, const char* key) const
{
    const std::string path = cachedImagePathForItem(item, key);
    std::error_code failed;
    return !path.empty() && std::filesystem::is_regular_file(path, failed);
}

std::unique_ptr<UIKit::UIImage> NewsManagerBase::getCachedDialogImageForKey(const char* key) const
{
    const std::string path = cachedImagePathForItem(m_currentNewsItem, key);
    if (path.empty())
        return nullptr;
    return UIKit::UIImage::imageWithContentsOfFile(path);
}

void NewsManagerBase::newsItemClickedWithURL(const std::string& url)
{
    // The system decides what it can open (a store link opens the store app,
    // a scheme without an app is refused and logged there).
    URLOpener::openURL(url.c_str());
}

void NewsManagerBase::newsDismissed()
{
    if (m_delegate)
        m_delegate->onCloseDialog();
}

bool NewsManagerBase::isNetReachable()
{
    const Reachability::Status status = Reachability::getStatus();
    return status == Reachability::ReachableViaWiFi || status == Reachability::ReachableViaWWAN;
}

void NewsManagerBase::setupReachability()
{
    if (s_reachabilitySetUp)
        return;
    s_reachabilitySetUp = Reachability::addObserver(&NewsManagerBase::reachabilityCallback, nullptr);
}

void NewsManagerBase::resetReachability()
{
    Reachability::removeObserver(&NewsManagerBase::reachabilityCallback, nullptr);
    s_reachabilitySetUp = false;
    s_lastReachable = false;
}

void NewsManagerBase::reachabilityCallback(void*)
{
    const bool reachable = isNetReachable();
    if (reachable && !s_lastReachable)
    {
        if (WebNews* web = WebNews::existingInstance())
            web->afterReconnect();
        if (UrgentNewsManager* urgent = UrgentNewsManager::getInstance())
            urgent->afterReconnect();
        if (InfoBadgeManager* badge = InfoBadgeManager::getInstance())
            badge->afterReconnect();
    }
    s_lastReachable = reachable;
}

bool NewsManagerBase::httpGet(const std::string& url, u64 maxBytes, std::string& body)
{
    body.clear();
    if (!newsManagerIsWebURL(url))
    {
        ZOR_LOG_WARNING("[CrossPromotion] '%s' is not an http or https address: not fetched", url.c_str());
        return false;
    }
    ProxyHttpRequest::initialize();
    // Redirects are followed here, one hop at a time, so that every address
    // asked for passes the transport's rule, not only the first one.
    std::string current = url;
    for (long hop = 0;; ++hop)
    {
        if (!CurlTransferTransport::isURLAllowed(current.c_str(), true))
        {
            ZOR_LOG_WARNING("[CrossPromotion] '%s' is neither https nor on this device: not fetched", current.c_str());
            body.clear();
            return false;
        }
        CURL* curl = curl_easy_init();
        if (!curl)
            return false;
        body.clear();
        NewsManagerDownload download{&body, maxBytes};
        curl_easy_setopt(curl, CURLOPT_URL, current.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(kDownloadTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &newsManagerWrite);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        char* location = nullptr;
        std::string next;
        if (code == CURLE_OK)
        {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            if (status >= 300 && status < 400 &&
                curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                next = location;
        }
        curl_easy_cleanup(curl);
        if (code != CURLE_OK)
        {
            ZOR_LOG_WARNING("[CrossPromotion] '%s' was not fetched: %s", current.c_str(),
                            download.tooLarge ? "too large" : curl_easy_strerror(code));
            body.clear();
            return false;
        }
        if (next.empty())
            return true;
        if (hop + 1 > static_cast<long>(kMaxRedirects))
        {
            ZOR_LOG_WARNING("[CrossPromotion] '%s' was not fetched: too many redirects", url.c_str());
            body.clear();
            return false;
        }
        current = next;
    }
}

void NewsManagerBase::runInBackground(std::function<void()> work)
{
    newsManagerWorker().post(std::move(work));
}

void NewsManagerBase::waitForBackgroundWork()
{
    newsManagerWorker().waitIdle();
}
} // namespace ZOR
