#pragma once

#include "ProxyHttpRequest.h"

#include <string>

// Rewrites an HTML page (over libxml2's HTML parser) so that its resources
// (scripts, images, frames, style sheets and the url( ) references of its
// styles) are fetched through the proxy, adds a base element with the page's
// real URL, and stores the page as UTF-8. Hyperlinks keep their address.

namespace ZOR
{
namespace HTMLParser
{
// The XPath expression whose nodes are rewritten.
constexpr const char* kResourceXPath =
    "//head|//link/@href|//a/@href|//script/@src|//img/@src|//frame/@src|//iframe/@src|//style|//*/@style";

// libxml2's name of the encoding, or null where libxml2 is left to detect it.
const char* encodingNameForStringEncoding(StringEncoding encoding);
// Rewrites the request's page in place (its file or its raw data) and fixes
// up its headers. A page libxml2 cannot read at all goes out unchanged.
bool parseDataForRequest(ProxyHttpRequest& request, std::string& error);
} // namespace HTMLParser
} // namespace ZOR
