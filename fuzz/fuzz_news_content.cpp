// Reads arbitrary bytes as what the cross-promotion news take from servers:
// a news feed, a promo picture, a style sheet and an HTML page going through
// the proxy's rewriting, the web news page's rewriting for its local copy,
// and the package's string table of the news alerts. Nothing may read or
// write out of bounds; an accepted feed holds only objects, an accepted
// picture stays within the size limits, a rewritten page announces its own
// length, and the local copy refers to its resources only by the names the
// download gave them.
#include "CSSParser.h"
#include "FuzzSupport.h"
#include "HTMLParser.h"
#include "NewsManagerBase.h"
#include "ProxyHttpRequest.h"
#include "WebPageRequest.h"
#include "core/string/String8.h"
#include "platform/files/MainBundle.h"
#include "platform/uikit/UIImage.h"

#include <cJSON.h>

#include <cstddef>
#include <cstdint>
#include <string>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (NewsList feed = NewsFeed::unarchive(bytes))
        for (u32 i = 0; i < NewsFeed::count(feed); ++i)
        {
            const cJSON* item = NewsFeed::itemAt(feed, i);
            NewsFeed::integer(item, "id");
            const std::string id = NewsFeed::idText(item);
            check(id.find('/') == std::string::npos && id.find('.') == std::string::npos);
        }

    if (auto image = UIKit::UIImage::imageWithData(bytes))
    {
        check(image->width() >= 1 && image->width() <= UIKit::UIImage::kMaxDimension);
        check(image->height() >= 1 && image->height() <= UIKit::UIImage::kMaxDimension);
        check(image->rgba().size() == static_cast<size_t>(image->width()) * image->height() * 4);
    }

    CSSParser::replaceURLsInCSSString(bytes, "http://o.test/css/site.css");

    ProxyHttpRequest page;
    page.url = "http://o.test/news/index.html";
    page.rawData = bytes;
    page.responseHeaders = {{"Content-Type", "text/html"}};
    std::string error;
    if (HTMLParser::parseDataForRequest(page, error) && !page.rawData.empty())
    {
        const std::string* length = ProxyHttpRequest::findHeader(page.responseHeaders, "Content-Length");
        check(length && *length == std::to_string(page.rawData.size()));
    }

    // The local copy of a page: every web address of a resource is stored
    // under a name of the download's own making.
    const WebPageRequest::ResourceStore store = [](const std::string& url, WebPageRequest::ResourceKind kind)
    {
        check(ProxyHttpRequest::isWebURL(url));
        return WebPageRequest::localFileName(url, "", kind);
    };
    std::string local;
    if (WebPageRequest::rewritePage(bytes, "http://o.test/news/index.html", StringEncoding::Unknown, store, local,
                                    error))
        check(!local.empty() || bytes.empty());
    WebPageRequest::rewriteStyleSheet(bytes, "http://o.test/css/site.css", store);

    String8 text;
    if (MainBundle::readStringTable(bytes.data(), static_cast<u32>(bytes.size()), "WebNewsErrorTitle", text))
        check(text.getLen() <= bytes.size());
    return 0;
}
