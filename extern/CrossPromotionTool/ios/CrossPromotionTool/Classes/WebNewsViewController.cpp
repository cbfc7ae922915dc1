#include "WebNewsViewController.h"

#include "NewsManagerBase.h"
#include "NewsWindow.h"
#include "WebNews.h"
#include "platform/system/PlatformServices.h"

#include <algorithm>

namespace ZOR
{
WebNewsViewController::WebNewsViewController(WebNews& owner, i64 orientation) : m_owner(owner)
{
    setOrientations(orientation, orientation);
    const UIKit::CGRect frame = UIKit::UIApplication::applicationFrame();
    m_view = std::make_unique<UIKit::UIView>(frame);
    const f64 w = frame.size.width;
    const f64 h = frame.size.height;
    UIKit::CGRect webFrame = UIKit::CGRectMake(0, 32, w, h - 20);
    f64 bar = w;
    if (orientation == 3 || orientation == 4)
    {
        if (DeviceLocale::getSystemVersionNumber() < 7.0)
        {
            webFrame = UIKit::CGRectMake(0, 32, h, w - 20);
            bar = h;
        }
        else
        {
            webFrame = UIKit::CGRectMake(0, 32, std::max(w, h), std::min(w, h) - 20);
            bar = std::max(w, h);
        }
    }
    s_barWidth = static_cast<i32>(bar);
    m_webView = std::make_unique<UIKit::UIWebView>(webFrame);
    m_webView->delegate = this;
    m_view->addSubview(m_webView.get());
    m_navigationBar = std::make_unique<UIKit::UIView>(UIKit::CGRectMake(0, 0, s_barWidth, 32));
    m_view->addSubview(m_navigationBar.get());
    m_webTitle = std::make_unique<UIKit::UILabel>(UIKit::CGRectMake(0, 0, 120, 30));
    m_webTitle->text = "\xE2\x80\xA6";
    m_webTitle->setCenter({s_barWidth / 2.0, 16});
    m_navigationBar->addSubview(m_webTitle.get());
    m_closeButton = std::make_unique<UIKit::UIButton>(UIKit::CGRectMake(s_barWidth - 44, 0, 44, 32));
    m_closeButton->action = [this](UIKit::UIButton&) { done(); };
    m_navigationBar->addSubview(m_closeButton.get());
}

WebNewsViewController::~WebNewsViewController()
{
    if (m_retryTimer)
        UIKit::UITimer::cancel(m_retryTimer);
    m_webView->stringByEvaluatingJavaScriptFromString("document.body.innerHTML='';");
    m_webView->delegate = nullptr;
}

void WebNewsViewController::show()
{
    applyPresentationTransform();
    animateViewIsAppearing(true);
}

void WebNewsViewController::animateViewIsAppearing(bool appearing)
{
    UIKit::CALayer& layer = m_view->layer();
    if (layer.hasAnimations())
        return;
    const UIKit::CGRect frame = m_view->frame();
    const UIKit::CGPoint centre{frame.size.width / 2, frame.size.height / 2};
    s_slideStart = s_slideEnd = centre;
    s_slideAppearing = appearing;
    const f64 d = m_view->bounds().size.width;
    const bool modern = DeviceLocale::getSystemVersionNumber() >= 8.0;
    switch (m_currentOrientation)
    {
    case 1:
        s_slideEnd.y += d;
        break;
    case 2:
        s_slideEnd.y += modern ? d : -d;
        break;
    case 3:
        modern ? s_slideEnd.y += d : s_slideEnd.x -= d;
        break;
    case 4:
        modern ? s_slideEnd.y += d : s_slideEnd.x += d;
        break;
    default:
        break;
    }
    if (appearing)
        std::swap(s_slideStart, s_slideEnd);
    auto animation = std::make_unique<UIKit::CAAnimation>();
    animation->keyPath = "position";
    animation->fromValue = {s_slideStart.x, s_slideStart.y};
    animation->toValue = {s_slideEnd.x, s_slideEnd.y};
    animation->duration = kSlideSeconds;
    animation->fillBoth = true;
    animation->timing = UIKit::CAMediaTiming::EaseInEaseOut;
    animation->delegate = this;
    layer.addAnimation(std::move(animation), "position");
    layer.position = s_slideEnd;
}

void WebNewsViewController::animationDidStop(UIKit::CAAnimation&, bool)
{
    m_view->layer().position = s_slideEnd;
    if (!s_slideAppearing)
        viewDidDisappear();
}

void WebNewsViewController::viewDidDisappear()
{
    m_view->layer().position = {0, 0};
    m_view->removeFromSuperview();
    // The overlay stays, without controller: it lets every touch through.
    if (m_window)
        m_window->setNewsViewController(nullptr);
}

bool WebNewsViewController::isVisible() const
{
    return m_viewLoaded && m_view->window() != nullptr;
}

bool WebNewsViewController::shouldAutorotateToInterfaceOrientation(i64 orientation) const
{
    if (m_toRotation == 1 || m_toRotation == 2)
        return orientation == 1 || orientation == 2;
    if (m_toRotation == 3 || m_toRotation == 4)
        return orientation == 3 || orientation == 4;
    return false;
}

void WebNewsViewController::tryCleaning()
{
    if (m_viewLoaded)
    {
        m_webView->stringByEvaluatingJavaScriptFromString("document.body.innerHTML='';");
        m_webView->loadHTMLString("about:blank", "about:blank");
        m_webView->loadRequest("about:blank");
    }
    m_view->removeFromSuperview();
    if (m_window)
        m_window->hide();
    m_window = nullptr;
    m_viewLoaded = false;
    m_hasNews = false;
}

bool WebNewsViewController::shouldStartLoadWithRequest(UIKit::UIWebView&, const std::string& url, i32 navigationType)
{
    if (navigationType != UIKit::UIWebViewNavigationTypeLinkClicked)
        return true;
    if (CrossPromotionNews::ObserverInterface* observer = NewsManagerBase::getEventObserver())
        observer->webNewsOpenURL(url.c_str());
    // The system opens what it can (a store link in its app); a scheme no
    // app handles opens nothing.
    URLOpener::openURL(url.c_str());
    return false;
}

void WebNewsViewController::webViewDidFinishLoad(UIKit::UIWebView& webView)
{
    if (m_loadFailed)
    {
        didFailLoadWithError(webView, std::string());
        return;
    }
    const std::string version =
        webView.stringByEvaluatingJavaScriptFromString("document.getElementById('version').innerHTML");
    m_owner.notifyPageLoadedWithVersion(version);
    m_webTitle->text = webView.stringByEvaluatingJavaScriptFromString("document.title");
}

void WebNewsViewController::didFailLoadWithError(UIKit::UIWebView&, const std::string&)
{
    if (s_retryCount >= kMaxRetries)
    {
        UIKit::UIApplication::setNetworkActivityIndicatorVisible(false);
        if (isVisible())
            m_owner.displayError();
        m_viewLoaded = false;
        m_owner.updateHasNews();
        return;
    }
    ++s_retryCount;
    if (m_retryTimer)
        UIKit::UITimer::cancel(m_retryTimer);
    m_retryTimer = UIKit::UITimer::after(kRetrySeconds,
                                         [this]
                                         {
                                             m_retryTimer = 0;
                                             m_owner.afterReconnect();
                                         });
}
} // namespace ZOR
