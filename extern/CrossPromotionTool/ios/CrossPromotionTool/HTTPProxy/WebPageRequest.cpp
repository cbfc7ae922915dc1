#include "WebPageRequest.h"

#include "CSSParser.h"
#include "ContentParser.h"
#include "HTMLParser.h"
#include "core/log/Log.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ZOR
{
namespace
{
// Nodes of a page that refer to other documents.
constexpr const char* kWebPageRequestXPath =
    "//link/@href|//a/@href|//script/@src|//img/@src|//frame/@src|//iframe/@src|//style|//*/@style";

std::atomic<u32> g_webPageRequestPartCounter{0};

std::string webPageRequestLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string webPageRequestMediaType(const std::string* contentType)
{
    if (!contentType)
        return std::string();
    std::string type = webPageRequestLower(contentType->substr(0, contentType->find(';')));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
        type.pop_back();
    return type;
}

bool webPageRequestIsHTML(const std::string& mediaType)
{
    return mediaType == "text/html" || mediaType == "text/xhtml" || mediaType == "text/xhtml+xml" ||
           mediaType == "application/xhtml+xml";
}

struct WebPageRequestExtension
{
    const char* mediaType;
    const char* extension;
};
constexpr WebPageRequestExtension kWebPageRequestExtensions[] = {
    {"text/html", "html"},
    {"application/xhtml+xml", "html"},
    {"text/xhtml", "html"},
    {"text/xhtml+xml", "html"},
    {"text/css", "css"},
    {"application/javascript", "js"},
    {"text/javascript", "js"},
    {"application/x-javascript", "js"},
    {"image/png", "png"},
    {"image/jpeg", "jpg"},
    {"image/gif", "gif"},
    {"image/webp", "webp"},
    {"image/svg+xml", "svg"},
    {"image/x-icon", "ico"},
    {"image/vnd.microsoft.icon", "ico"},
    {"font/woff", "woff"},
    {"font/woff2", "woff2"},
    {"font/ttf", "ttf"},
    {"font/otf", "otf"},
};

// The table's extension of the address's own ("" when the table lacks it).
const char* webPageRequestKnownExtension(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = path.find("://");
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || (scheme != std::string::npos && slash < scheme + 3))
        return "";
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < slash)
        return "";
    const std::string extension = webPageRequestLower(path.substr(dot + 1));
    if (extension == "jpeg")
        return "jpg";
    if (extension == "htm")
        return "html";
    for (const WebPageRequestExtension& entry : kWebPageRequestExtensions)
        if (extension == entry.extension)
            return entry.extension;
    return "";
}

// The address without its fragment, which names no other document.
std::string webPageRequestWithoutFragment(const std::string& url)
{
    return url.substr(0, url.find('#'));
}

std::string webPageRequestFragment(const std::string& url)
{
    const size_t hash = url.find('#');
    return hash == std::string::npos ? std::string() : url.substr(hash);
}
} // namespace

std::string WebPageRequest::localFileName(const std::string& url, const std::string& contentType, ResourceKind kind)
{
    const std::string mediaType = webPageRequestMediaType(&contentType);
    const char* extension = "";
    for (const WebPageRequestExtension& entry : kWebPageRequestExtensions)
        if (mediaType == entry.mediaType)
            extension = entry.extension;
    if (!*extension)
        extension = webPageRequestKnownExtension(url);
    if (!*extension)
        extension = kind == ResourceKind::StyleSheet ? "css" : kind == ResourceKind::Frame ? "html" : "bin";
    return ProxyHttpRequest::md5Hex(url) + "." + extension;
}

std::string WebPageRequest::rewriteStyleSheet(const std::string& text, const std::string& sheetURL,
                                              const ResourceStore& store)
{
    return CSSParser::replaceURLsInCSSString(text,
                                             [&](const std::string& reference)
                                             {
                                                 const std::string absolute =
                                                     ContentParser::resolveURL(reference, sheetURL);
                                                 if (absolute.empty() || !ProxyHttpRequest::isWebURL(absolute))
                                                     return reference;
                                                 const std::string local = store(absolute, ResourceKind::Other);
                                                 return local.empty() ? absolute : local;
                                             });
}

bool WebPageRequest::rewritePage(const std::string& bytes, const std::string& pageURL, StringEncoding encoding,
                                 const ResourceStore& store, std::string& out, std::string& error)
{
    _xmlDoc* document = HTMLParser::readDocument(bytes, pageURL, encoding, true);
    if (!document)
    {
        out = bytes;
        return true;
    }
    // A base element of the page sets where its references lead; it goes,
    // since they all become absolute or local.
    std::string baseURL = pageURL;
    std::vector<xmlNode*> bases;
    bool walked = HTMLParser::visitNodes(
        document, "//base",
        [&](xmlNode* base)
        {
            xmlChar* href = xmlGetProp(base, reinterpret_cast<const xmlChar*>("href"));
            if (href)
            {
                const std::string resolved = ContentParser::resolveURL(reinterpret_cast<const char*>(href), pageURL);
                if (ProxyHttpRequest::isWebURL(resolved))
                    baseURL = resolved;
            }
            xmlFree(href);
            bases.push_back(base);
        },
        error);
    for (xmlNode* base : bases)
    {
        xmlUnlinkNode(base);
        xmlFreeNode(base);
    }
    walked =
        walked &&
        HTMLParser::visitNodes(
            document, kWebPageRequestXPath,
            [&](xmlNode* node)
            {
                if (HTMLParser::nameIs(node, "style"))
                {
                    HTMLParser::setNodeContent(node, rewriteStyleSheet(HTMLParser::nodeContent(node), baseURL, store));
                    return;
                }
                const std::string value = HTMLParser::nodeContent(node);
                const std::string absolute = ContentParser::resolveURL(value, baseURL);
                if (absolute.empty() || !ProxyHttpRequest::isWebURL(absolute))
                    return;
                ResourceKind kind = ResourceKind::Other;
                if (HTMLParser::nameIs(node->parent, "a"))
                {
                    HTMLParser::setNodeContent(node, absolute);
                    return;
                }
                if (HTMLParser::nameIs(node->parent, "link"))
                {
                    if (!HTMLParser::isStyleSheetLink(node->parent))
                    {
                        HTMLParser::setNodeContent(node, absolute);
                        return;
                    }
                    kind = ResourceKind::StyleSheet;
                }
                else if (HTMLParser::nameIs(node->parent, "frame") || HTMLParser::nameIs(node->parent, "iframe"))
                    kind = ResourceKind::Frame;
                const std::string local = store(absolute, kind);
                HTMLParser::setNodeContent(node, local.empty() ? absolute : local);
            },
            error);
    const bool saved = walked && HTMLParser::saveDocument(document, out);
    xmlFreeDoc(document);
    if (walked && !saved)
        error = "the page cannot be saved";
    return saved;
}

void WebPageRequest::cancel()
{
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_activeLock);
    if (m_active)
        m_active->cancel();
}

bool WebPageRequest::fetch(const std::string& address, u64 maxBytes, Fetched& out, std::string& why)
{
    std::string current = address;
    for (u32 hop = 0; hop <= kMaxRedirects; ++hop)
    {
        ProxyHttpRequest request;
        request.url = current;
        request.useCache = true;
        request.maxBytes = maxBytes;
        request.timeoutSeconds = timeoutSeconds;
        request.downloadPath =
            ProxyHttpRequest::storagePathForURL(current) + ".page" + std::to_string(++g_webPageRequestPartCounter);
        {
            std::lock_guard<std::mutex> lock(m_activeLock);
            if (m_cancelled)
            {
                why = "cancelled";
                return false;
            }
            m_active = &request;
        }
        std::error_code ignored;
        std::filesystem::create_directories(ProxyHttpRequest::getCacheFolder(), ignored);
        const bool answered = request.run(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_activeLock);
            m_active = nullptr;
        }
        const std::string partial = request.fromCache ? std::string() : request.downloadPath;
        if (!answered || m_cancelled)
        {
            std::filesystem::remove(partial, ignored);
            why = m_cancelled ? "cancelled" : request.error;
            return false;
        }
        const i32 status = request.statusCode;
        if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308)
        {
            std::filesystem::remove(partial, ignored);
            const std::string* location = ProxyHttpRequest::findHeader(request.responseHeaders, "Location");
            const std::string next = location ? ContentParser::resolveURL(*location, current) : std::string();
            if (next.empty() || !ProxyHttpRequest::isWebURL(next))
            {
                why = "a redirect to no http or https address";
                return false;
            }
            current = next;
            continue;
        }
        if (status != 200)
        {
            std::filesystem::remove(partial, ignored);
            why = "status " + std::to_string(status);
            return false;
        }
        // The body is read first (another answer of the address may be
        // stored over it); a fresh answer is then kept in the shared cache,
        // so that it can stand in when loading fails later.
        if (request.downloadPath.empty())
            out.body = std::move(request.rawData);
        else if (std::filesystem::file_size(request.downloadPath, ignored) > maxBytes)
        {
            // A stored copy is not bounded by the fetch's own limit.
            std::filesystem::remove(partial, ignored);
            why = "the answer is too large";
            return false;
        }
        else
        {
            std::ifstream in(request.downloadPath, std::ios::binary);
            out.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const bool kept = request.fromCache || request.commitToCache();
        if (!kept)
            std::filesystem::remove(partial, ignored);
        if (out.body.size() > maxBytes)
        {
            why = "the answer is too large";
            return false;
        }
        out.mediaType = webPageRequestMediaType(ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Type"));
        out.finalURL = current;
        out.encoding = request.responseEncoding;
        return true;
    }
    why = "too many redirects";
    return false;
}

bool WebPageRequest::writeLocalCopy(const std::string& name, const std::string& bytes)
{
    const std::string path = storageFolder + "/" + name;
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code failed;
    std::filesystem::rename(partial, path, failed);
    if (failed)
        std::filesystem::remove(partial, failed);
    return !failed;
}

std::string WebPageRequest::storeResource(const std::string& absoluteURL, ResourceKind kind, u32 depth)
{
    const std::string address = webPageRequestWithoutFragment(absoluteURL);
    const std::string fragment = webPageRequestFragment(absoluteURL);
    if (!ProxyHttpRequest::isWebURL(address))
        return std::string();
    auto known = m_stored.find(address);
    if (known != m_stored.end())
        return known->second.empty() ? std::string() : known->second + fragment;
    // Marked before it is fetched, so that a sheet that leads back to itself
    // is fetched once.
    m_stored[address] = std::string();
    if (m_cancelled || m_resourceCount >= kMaxResources || m_totalBytes >= kMaxTotalBytes)
        return std::string();
    Fetched fetched;
    std::string why;
    if (!fetch(address, std::min(kMaxResourceBytes, kMaxTotalBytes - m_totalBytes), fetched, why))
    {
        ZOR_LOG_WARNING("[WebPage] '%s' was not stored: %s", address.c_str(), why.c_str());
        return std::string();
    }
    m_totalBytes += fetched.body.size();
    ++m_resourceCount;
    const u32 next = depth + 1;
    auto nested = [this, next](const std::string& url, ResourceKind nestedKind)
    { return next <= kMaxDepth ? storeResource(url, nestedKind, next) : std::string(); };
    std::string content = std::move(fetched.body);
    const bool sheet =
        fetched.mediaType == "text/css" || (fetched.mediaType.empty() && kind == ResourceKind::StyleSheet);
    const bool page = webPageRequestIsHTML(fetched.mediaType) && kind == ResourceKind::Frame;
    if (sheet)
        content = rewriteStyleSheet(content, fetched.finalURL, nested);
    else if (page)
    {
        std::string rewritten;
        std::string pageError;
        if (rewritePage(content, fetched.finalURL, fetched.encoding, nested, rewritten, pageError))
            content = std::move(rewritten);
    }
    const std::string name = localFileName(address, sheet ? std::string("text/css") : fetched.mediaType, kind);
    if (!writeLocalCopy(name, content))
    {
        ZOR_LOG_WARNING("[WebPage] '%s' could not be written", address.c_str());
        return std::string();
    }
    m_stored[address] = name;
    return name + fragment;
}

bool WebPageRequest::run()
{
    downloadPath.clear();
    error.clear();
    m_stored.clear();
    m_resourceCount = 0;
    m_totalBytes = 0;
    if (!ProxyHttpRequest::isWebURL(url))
    {
        error = "only http and https pages are fetched";
        return false;
    }
    if (storageFolder.empty())
    {
        error = "no folder for the page";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(storageFolder, ignored);
    Fetched page;
    if (!fetch(url, kMaxPageBytes, page, error))
    {
        ZOR_LOG_WARNING("[WebPage] '%s' could not be loaded: %s", url.c_str(), error.c_str());
        return false;
    }
    m_totalBytes = page.body.size();
    const std::string pageAddress = webPageRequestWithoutFragment(url);
    m_stored[pageAddress] = std::string(); // a frame of the page itself stays remote
    std::string stored;
    const ResourceStore store = [this](const std::string& address, ResourceKind kind)
    { return storeResource(address, kind, 1); };
    if (!rewritePage(page.body, page.finalURL, page.encoding, store, stored, error))
    {
        ZOR_LOG_WARNING("[WebPage] '%s' could not be rewritten: %s", url.c_str(), error.c_str());
        return false;
    }
    if (m_cancelled)
    {
        error = "cancelled";
        return false;
    }
    const std::string name = localFileName(pageAddress, "text/html", ResourceKind::Frame);
    if (!writeLocalCopy(name, stored))
    {
        error = "the page could not be written";
        return false;
    }
    downloadPath = storageFolder + "/" + name;
    return true;
}
} // namespace ZOR
