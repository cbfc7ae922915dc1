#pragma once

#include <functional>
#include <string>

// Rewrites a style sheet's url( ) references into proxy URLs that keep the
// port placeholder, so the stored sheet can be served again at any port.

namespace ZOR
{
class ProxyHttpRequest;

namespace CSSParser
{
// Every url( ) reference of the text (found without regard to case), trimmed
// of white space and quotes, replaced by its proxy URL against baseURL.
std::string replaceURLsInCSSString(const std::string& text, const std::string& baseURL);
// The same scan, each trimmed reference replaced by what 'replace' gives.
std::string replaceURLsInCSSString(const std::string& text,
                                   const std::function<std::string(const std::string& reference)>& replace);
// Rewrites the request's body (its file, in the answer's encoding, or its raw
// data), then fixes up the headers. False, with the error text, when the
// file cannot be read as text in that encoding or written back.
[[nodiscard]] bool parseDataForRequest(ProxyHttpRequest& request, std::string& error);
} // namespace CSSParser
} // namespace ZOR
