#include "ContentParser.h"

#include "ProxyHttpRequest.h"

#include <curl/curl.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <filesystem>

namespace ZOR::ContentParser
{
std::string resolveURL(const std::string& url, const std::string& baseURL)
{
    xmlChar* built =
        xmlBuildURI(reinterpret_cast<const xmlChar*>(url.c_str()), reinterpret_cast<const xmlChar*>(baseURL.c_str()));
    if (!built)
        return std::string();
    std::string resolved(reinterpret_cast<const char*>(built));
    xmlFree(built);
    return resolved;
}

std::string escapeURL(const std::string& url)
{
    // libcurl leaves only letters, digits and "-._~" as they are, which
    // escapes the listed characters along with the ones URLs escape anyway.
    char* escaped = curl_easy_escape(nullptr, url.data(), static_cast<int>(url.size()));
    if (!escaped)
        return std::string();
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::string unescapeURL(const std::string& text)
{
    char* decoded = xmlURIUnescapeString(text.c_str(), static_cast<int>(text.size()), nullptr);
    if (!decoded)
        return std::string();
    std::string out(decoded);
    xmlFree(decoded);
    return out;
}

std::string localURLForURL(const std::string& url, const std::string& baseURL, bool withPort)
{
    const std::string resolved = resolveURL(url, baseURL);
    if (resolved.empty() || !ProxyHttpRequest::isWebURL(resolved))
        return url;
    const std::string port = withPort ? std::to_string(kHTTPServerPort.load()) : std::string(kPortPlaceholder);
    return "http://127.0.0.1:" + port + "/?url=" + escapeURL(resolved);
}

u64 storedBodySize(const ProxyHttpRequest& request)
{
    if (request.downloadPath.empty())
        return request.rawData.size();
    std::error_code failed;
    const u64 size = std::filesystem::file_size(request.downloadPath, failed);
    return failed ? 0 : size;
}

bool parseDataForRequest(ProxyHttpRequest& request, std::string&)
{
    const u64 size = storedBodySize(request);
    HTTPHeaderList headers = request.responseHeaders;
    if (request.compressed)
        ProxyHttpRequest::removeHeader(headers, "Content-Encoding");
    if (size != 0)
        ProxyHttpRequest::setHeader(headers, "Content-Length", std::to_string(size));
    request.responseHeaders = std::move(headers);
    return true;
}
} // namespace ZOR::ContentParser
