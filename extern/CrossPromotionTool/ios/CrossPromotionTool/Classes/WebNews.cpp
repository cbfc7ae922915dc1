#include "WebNews.h"

#include "LocalWebCache.h"
#include "NewsManagerBase.h"
#include "NewsWindow.h"
#include "ProxyHttpRequest.h"
#include "WebNewsViewController.h"
#include "WebPageRequest.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "platform/files/MainBundle.h"
#include "platform/shell/ShellOptions.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/PlatformServices.h"

#include <cmath>
#include <filesystem>

namespace ZOR
{
namespace
{
WebNews* g_webNewsInstance = nullptr;

i32 webNewsElapsedSeconds(f64 now, f64 then)
{
    const f64 elapsed = std::fabs(now - then);
    return elapsed < 2147483647.0 ? static_cast<i32>(elapsed) : 2147483647;
}
} // namespace

WebNews* WebNews::createInstance()
{
    if (!g_webNewsInstance)
        g_webNewsInstance = new WebNews();
    return g_webNewsInstance;
}

WebNews* WebNews::existingInstance()
{
    return g_webNewsInstance;
}

WebNews::WebNews()
{
    m_toRotation = UIKit::UIApplication::statusBarOrientation();
    m_webNewsViewCtl = std::make_unique<WebNewsViewController>(*this, m_toRotation);
    ProxyRequestResponseHandler::setHTTPConnectionFailureListener(this);
}

WebNews::~WebNews()
{
    if (m_request)
        m_request->cancel();
    ProxyRequestResponseHandler::setHTTPConnectionFailureListener(nullptr);
}

void WebNews::reset()
{
    ++m_requestGeneration;
    if (m_request)
        m_request->cancel();
    m_request.reset();
    m_pagePath.clear();
    m_window.reset();
    m_toRotation = UIKit::UIApplication::statusBarOrientation();
    m_webNewsViewCtl = std::make_unique<WebNewsViewController>(*this, m_toRotation);
    m_webNewsViewCtl->resetRetryCount();
    m_theURL.clear();
    m_hasNews = false;
    m_haveRemoteVersion = false;
    m_lastRemoteVersion.clear();
    m_webNewsURLiPhone.clear();
    m_webNewsURLiPad.clear();
    m_downloadCount = 0;
    s_updateInterval = 3600;
    s_lastReload = 0.0;
    s_host.clear();
}

void WebNews::setURL(const char* url)
{
    setUniversalURLs(url, url);
}

void WebNews::setUniversalURLs(const char* phoneURL, const char* tabletURL)
{
    m_webNewsURLiPhone = phoneURL ? phoneURL : "";
    m_webNewsURLiPad = tabletURL ? tabletURL : "";
}

void WebNews::startComponent()
{
    const ShellOptions& device = ShellPlatform::options();
    const std::string& url = device.answersIdiom && device.idiom == 1 ? m_webNewsURLiPad : m_webNewsURLiPhone;
    String8 language;
    DeviceLocale::getPreferredLanguage(language);
    m_theURL = url + "?lang=" + language.cStr();
    s_host = ProxyHttpRequest::hostOf(m_theURL);
    m_webNewsViewCtl->setTitle("\xE2\x80\xA6");
    std::error_code ignored;
    std::filesystem::create_directories(LocalWebCache::getCachePathForNewsTag(getRequestTag(), nullptr), ignored);
    reloadWebView();
}

void WebNews::reloadWebView()
{
    if (m_webNewsViewCtl->webView()->isLoading())
        return;
    const f64 now = NewsManagerBase::mediaTime();
    if (s_lastReload != 0.0 && webNewsElapsedSeconds(now, s_lastReload) < s_updateInterval)
        return;
    s_lastReload = now;
    m_webNewsViewCtl->clearFailure();
    m_webNewsViewCtl->setViewLoaded(false);
    // A download still in flight is stopped and its outcome ignored.
    const u64 generation = ++m_requestGeneration;
    if (m_request)
        m_request->cancel();
    ++m_downloadCount;
    auto request = std::make_shared<WebPageRequest>();
    request->url = m_theURL;
    request->storageFolder = LocalWebCache::getCachePathForNewsTag(getRequestTag(), nullptr);
    request->timeoutSeconds = kRequestTimeoutSeconds;
    m_request = request;
    ProxyHttpRequest::initialize();
    NewsManagerBase::runInBackground(
        [this, request, generation]
        {
            const bool stored = request->run();
            ShellRunLoop::main().post(
                [this, request, stored, generation]
                {
                    if (generation != m_requestGeneration)
                        return;
                    m_request.reset();
                    if (stored)
                        webPageFetchSucceeded(request->downloadPath);
                    else
                        webPageFetchFailed();
                });
        });
}

void WebNews::webPageFetchSucceeded(const std::string& downloadPath)
{
    m_request.reset();
    m_pagePath = downloadPath;
    // The local copy: its resources are files beside it, its links absolute.
    m_webNewsViewCtl->webView()->loadRequest("file://" + downloadPath);
}

void WebNews::webPageFetchFailed()
{
    m_request.reset();
    m_webNewsViewCtl->notifyFailure();
    m_webNewsViewCtl->didFailLoadWithError(*m_webNewsViewCtl->webView(), std::string());
}

void WebNews::notifyFailure()
{
    ShellRunLoop::main().post([this] { m_webNewsViewCtl->notifyFailure(); });
}

void WebNews::fetchNewsFromServer()
{
    m_webNewsViewCtl->resetRetryCount();
    reloadWebView();
}

void WebNews::afterReconnect()
{
    s_lastReload = 0.0;
    reloadWebView();
}

void WebNews::notifyPageLoadedWithVersion(const std::string& version)
{
    m_lastRemoteVersion = version;
    m_haveRemoteVersion = true;
    if (isVisible())
        readNews();
    m_webNewsViewCtl->setViewLoaded(true);
    updateHasNews();
    const bool stored = UserDefaults::hasKey("crosspromotion.version.remote");
    String8 storedVersion;
    UserDefaults::getText("crosspromotion.version.remote", storedVersion);
    if (stored && version != storedVersion.cStr())
    {
        clearCache();
        reloadWebView();
    }
    if (stored && version == storedVersion.cStr())
        return;
    UserDefaults::setText("crosspromotion.version.remote", version.c_str());
    UserDefaults::synchronize();
}

void WebNews::showWebNews()
{
    if (!m_webNewsViewCtl->viewLoaded())
    {
        reloadWebView();
        displayError();
        return;
    }
    const i64 orientation = UIKit::UIApplication::statusBarOrientation();
    m_webNewsViewCtl->setOrientations(orientation, orientation);
    if (!m_webNewsViewCtl->window())
    {
        m_window = NewsWindow::initForNews();
        m_webNewsViewCtl->attachToWindow(m_window.get());
    }
    else
    {
        NewsWindow* window = m_webNewsViewCtl->window();
        window->setNewsViewController(m_webNewsViewCtl.get());
        if (!m_webNewsViewCtl->view()->superview())
            window->root()->addSubview(m_webNewsViewCtl->view());
    }
    m_webNewsViewCtl->window()->setNewsView(m_webNewsViewCtl->view());
    m_webNewsViewCtl->window()->makeKeyAndVisible();
    m_webNewsViewCtl->show();
    readNews();
    updateHasNews();
    if (CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver())
        observer->webNewsShown();
}

bool WebNews::isVisible()
{
    return m_webNewsViewCtl->isVisible();
}

void WebNews::displayError()
{
    const bool reachable = NewsManagerBase::isNetReachable();
    // The application's texts (a key without translation shows as it is).
    String8 title;
    String8 message;
    MainBundle::localizedStringForKey(reachable ? "WebNewsErrorTitle" : "WebNewsNoNetTitle", title);
    MainBundle::localizedStringForKey(reachable ? "WebNewsErrorString" : "WebNewsNoNetString", message);
    AlertView::show(title.cStr(), message.cStr(), "OK", nullptr, nullptr);
}

void WebNews::clearCache()
{
    LocalWebCache::clearCacheForTag(getRequestTag(), nullptr, true);
}

void WebNews::readNews()
{
    if (m_haveRemoteVersion)
        UserDefaults::setText("crosspromotion.version.lastread", m_lastRemoteVersion.c_str());
    else
        UserDefaults::remove("crosspromotion.version.lastread");
    UserDefaults::synchronize();
}

void WebNews::updateHasNews()
{
    String8 lastRead;
    UserDefaults::getText("crosspromotion.version.lastread", lastRead);
    m_hasNews = m_haveRemoteVersion &&
                (!UserDefaults::hasKey("crosspromotion.version.lastread") || m_lastRemoteVersion != lastRead.cStr());
}
} // namespace ZOR
