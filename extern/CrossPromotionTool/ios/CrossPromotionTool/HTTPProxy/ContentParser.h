#pragma once

#include "core/types.h"

#include <atomic>
#include <string>

// What the proxy's content rewriters share: the proxy URL of a resource and
// the header fix-up each rewriter ends with.

namespace ZOR
{
class ProxyHttpRequest;

// The TCP port the proxy is bound to (0 when it is not).
inline std::atomic<i32> kHTTPServerPort{0};

namespace ContentParser
{
// Stands for the port in stored content; put in when the content is sent.
constexpr const char* kPortPlaceholder = "#PORT#";
// Characters escaped in the real URL of a proxy URL, besides those URLs
// escape anyway.
constexpr const char* kEscapedURLCharacters = "!*'();:@&=+$,/?%#[]";
// The code of the rewriters' errors.
constexpr i32 kParseErrorCode = 101;

// 'url' resolved against 'baseURL'; when the result is an http or https
// address, the proxy URL for it ("http://127.0.0.1:<port>/?url=<escaped>")
// with the bound port (withPort) or the placeholder; otherwise 'url' as given.
std::string localURLForURL(const std::string& url, const std::string& baseURL, bool withPort);
// 'url' resolved against 'baseURL' ("" when it cannot be).
std::string resolveURL(const std::string& url, const std::string& baseURL);
// The real URL's text with its escapes added.
std::string escapeURL(const std::string& url);
// Every "%XX" decoded.
std::string unescapeURL(const std::string& text);

// The header fix-up: a compressed answer loses its Content-Encoding, and
// Content-Length becomes the size of the body as now stored (when not 0).
[[nodiscard]] bool parseDataForRequest(ProxyHttpRequest& request, std::string& error);
// The size of the request's body as stored (its file, or its raw data).
u64 storedBodySize(const ProxyHttpRequest& request);
} // namespace ContentParser
} // namespace ZOR
