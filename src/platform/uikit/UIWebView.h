#pragma once

#include "platform/uikit/UIKit.h"

#include <string>

// The web view of the headless UI kit: it loads pages from local files (or
// HTML text) with libxml2's HTML parser, reports the load to its delegate,
// answers the few scripts the news page is asked (the inner HTML of an
// element by id, the document title, emptying the body) and lets a test
// click a link. Pages are read up to kMaxPageBytes.

struct _xmlDoc;

namespace ZOR::UIKit
{
class UIWebView;

enum UIWebViewNavigationType : i32
{
    UIWebViewNavigationTypeLinkClicked = 0,
    UIWebViewNavigationTypeOther = 5,
};

class UIWebViewDelegate
{
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(UIWebView&, const std::string& /*url*/, i32 /*navigationType*/)
    {
        return true;
    }
    virtual void webViewDidFinishLoad(UIWebView&) {}
    virtual void didFailLoadWithError(UIWebView&, const std::string& /*error*/) {}
};

class UIWebView final : public UIView
{
public:
    static constexpr u64 kMaxPageBytes = 4 * 1024 * 1024;

    using UIView::UIView;
    ~UIWebView() override;

    UIWebViewDelegate* delegate = nullptr;

    // Loads a "file://" URL or "about:blank"; anything else fails.
    void loadRequest(const std::string& url, i32 navigationType = UIWebViewNavigationTypeOther);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    bool isLoading() const { return false; }
    void stopLoading() {}
    const std::string& currentURL() const { return m_url; }

    // The scripts the news page is asked; "" for any other.
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // The user clicks a link of the page (resolved against the page's URL).
    void clickLink(const std::string& href);
    // The user clicks the page's element with that id (its "href"); false
    // when the page has no such element.
    bool clickElement(const std::string& id);
    // An attribute of the page's element with that id ("" when none).
    std::string attributeOfElement(const std::string& id, const char* attribute);

private:
    void setDocument(_xmlDoc* document);
    _xmlDoc* m_document = nullptr;
    std::string m_url;
};
} // namespace ZOR::UIKit
