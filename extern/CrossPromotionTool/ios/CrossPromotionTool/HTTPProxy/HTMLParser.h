#pragma once

#include "ProxyHttpRequest.h"

#include <functional>
#include <string>

struct _xmlDoc;
struct _xmlNode;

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
[[nodiscard]] bool parseDataForRequest(ProxyHttpRequest& request, std::string& error);

// What the rewriters of pages share (the web-page download rewrites with
// them too).
// The page's bytes as a document, read in the encoding (its byte-order mark
// or valid UTF-8 text taking precedence when detect is set); null when
// libxml2 cannot read them at all. The caller frees it (xmlFreeDoc).
[[nodiscard]] _xmlDoc* readDocument(const std::string& bytes, const std::string& url, StringEncoding encoding,
                                    bool detect);
// Calls visit for every node the expression selects, from the last to the
// first. False, with the error text, when the expression cannot be run.
bool visitNodes(_xmlDoc* document, const char* xpath, const std::function<void(_xmlNode* node)>& visit,
                std::string& error);
// A node's text, and a new one (an attribute's value or an element's text).
std::string nodeContent(_xmlNode* node);
void setNodeContent(_xmlNode* node, const std::string& value);
// Whether a name (of a node or of its parent) is the expected one, without
// regard to case; null names are none.
bool nameIs(const _xmlNode* node, const char* expected);
// Whether the link element is a style sheet ("stylesheet" or "alternate
// stylesheet").
bool isStyleSheetLink(_xmlNode* link);
// The document as UTF-8 HTML, without XML declaration or XHTML rules.
[[nodiscard]] bool saveDocument(_xmlDoc* document, std::string& out);
} // namespace HTMLParser
} // namespace ZOR
