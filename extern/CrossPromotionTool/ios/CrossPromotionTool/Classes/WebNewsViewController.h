#pragma once

#include "NewsViewController.h"
#include "platform/uikit/UIWebView.h"

#include <memory>
#include <string>

// The web news page's controller: a title bar with a close button over a web
// view. The page rises from below into the screen and falls out of it when
// closed; links open in the system browser.

namespace ZOR
{
class WebNews;

class WebNewsViewController final : public NewsViewController,
                                    public UIKit::UIWebViewDelegate,
                                    private UIKit::CAAnimationDelegate
{
public:
    static constexpr f64 kSlideSeconds = 0.5;
    static constexpr f64 kRetrySeconds = 1.0;
    // Retries of a failed page before the error shows.
    static constexpr i32 kMaxRetries = 3;

    WebNewsViewController(WebNews& owner, i64 orientation);
    ~WebNewsViewController() override;

    UIKit::UIWebView* webView() const { return m_webView.get(); }
    const std::string& title() const { return m_webTitle->text; }
    void setTitle(const std::string& text) { m_webTitle->text = text; }
    UIKit::UIButton* closeButton() const { return m_closeButton.get(); }
    bool viewLoaded() const { return m_viewLoaded; }
    void setViewLoaded(bool loaded) { m_viewLoaded = loaded; }
    bool hasNews() const { return m_hasNews; }
    bool loadFailed() const { return m_loadFailed; }
    i32 barWidth() const { return s_barWidth; }

    void show();
    void done() { animateViewIsAppearing(false); }
    void animateViewIsAppearing(bool appearing);
    void viewDidDisappear();
    bool isVisible() const;
    bool shouldAutorotateToInterfaceOrientation(i64 orientation) const override;

    void resetRetryCount() { s_retryCount = 0; }
    static i32 retryCount() { return s_retryCount; }
    void notifyFailure() { m_loadFailed = true; }
    void clearFailure() { m_loadFailed = false; }
    void tryCleaning();

    bool shouldStartLoadWithRequest(UIKit::UIWebView& webView, const std::string& url, i32 navigationType) override;
    void webViewDidFinishLoad(UIKit::UIWebView& webView) override;
    void didFailLoadWithError(UIKit::UIWebView& webView, const std::string& error) override;

private:
    void animationDidStop(UIKit::CAAnimation& animation, bool finished) override;

    WebNews& m_owner;
    std::unique_ptr<UIKit::UIWebView> m_webView;
    std::unique_ptr<UIKit::UIView> m_navigationBar;
    std::unique_ptr<UIKit::UILabel> m_webTitle;
    std::unique_ptr<UIKit::UIButton> m_closeButton;
    bool m_viewLoaded = false;
    bool m_hasNews = false;
    bool m_loadFailed = false;
    u64 m_retryTimer = 0;

    static inline i32 s_retryCount = 0;
    static inline i32 s_barWidth = 0;
    static inline UIKit::CGPoint s_slideStart;
    static inline UIKit::CGPoint s_slideEnd;
    static inline bool s_slideAppearing = false;
};
} // namespace ZOR
