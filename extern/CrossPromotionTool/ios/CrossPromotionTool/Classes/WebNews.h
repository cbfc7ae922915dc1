#pragma once

#include "ProxyRequestResponseHandler.h"
#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"

#include <memory>
#include <string>

// The versioned web news page: downloaded in the background with the
// resources it refers to (WebPageRequest, bounded in size and time) into the
// component's folder, and loaded from that local copy; shown in an overlay with a title bar and a close button. The
// page carries a version (the inner HTML of the element with the id
// "version"); the component remembers which version the player has read and
// which the server gave last, and reports whether there is unread news.

namespace ZOR
{
class NewsWindow;
class WebNewsViewController;
class WebPageRequest;

class WebNews final : public CrossPromotionNews::WebNewsInterface, public ProxyRequestResponseHandler::FailureListener
{
public:
    // Time limit of each fetch of a page download.
    static constexpr u32 kRequestTimeoutSeconds = 300;

    static WebNews* createInstance();
    static WebNews* getInstance() { return createInstance(); }
    // The instance, or null before the first createInstance.
    static WebNews* existingInstance();
    ~WebNews() override;

    const char* getRequestTag() const { return "webnews"; }
    void setURL(const char* url);
    void setUniversalURLs(const char* phoneURL, const char* tabletURL);
    static void setMinimumUpdateIntervalSeconds(i32 seconds) { s_updateInterval = seconds; }

    void startComponent();
    void reloadWebView();
    void showWebNews() override;
    bool isVisible() override;
    void fetchNewsFromServer() override;
    void afterReconnect();
    void notifyPageLoadedWithVersion(const std::string& version);
    void displayError();
    void clearCache();
    void readNews();
    void updateHasNews();
    bool hasNews() const { return m_hasNews; }
    static std::string getHost() { return s_host; }
    const std::string& getURL() const { return m_theURL; }
    // Where the downloaded page is kept ("" until one is).
    const std::string& pagePath() const { return m_pagePath; }

    void webPageFetchSucceeded(const std::string& downloadPath);
    void webPageFetchFailed();
    // A proxied request failed (any thread).
    void notifyFailure() override;

    WebNewsViewController* getViewController() const { return m_webNewsViewCtl.get(); }
    u32 getDownloadCount() const { return m_downloadCount; }
    // The component as first made (tests).
    void reset();

private:
    WebNews();

    std::unique_ptr<WebNewsViewController> m_webNewsViewCtl;
    std::unique_ptr<NewsWindow> m_window;
    std::string m_theURL;
    i64 m_toRotation = 0;
    bool m_hasNews = false;
    bool m_haveRemoteVersion = false;
    std::string m_lastRemoteVersion;
    std::string m_webNewsURLiPhone;
    std::string m_webNewsURLiPad;
    u64 m_requestGeneration = 0;
    std::shared_ptr<WebPageRequest> m_request; // the page download in flight
    std::string m_pagePath;
    u32 m_downloadCount = 0;

    static inline i32 s_updateInterval = 3600;
    static inline f64 s_lastReload = 0.0;
    static inline std::string s_host;
};
} // namespace ZOR
