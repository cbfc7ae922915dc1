#include "HTMLParser.h"

#include "CSSParser.h"
#include "ContentParser.h"
#include "ProxyHttpRequest.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>

namespace ZOR::HTMLParser
{
namespace
{
std::string htmlParserLowerExtension(const std::string& value)
{
    std::string path = value.substr(0, value.find_first_of("?#"));
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool htmlParserIsValidUTF8(const std::string& bytes)
{
    size_t i = 0;
    while (i < bytes.size())
    {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        if (extra == 9 || (extra != 0 && i + extra >= bytes.size()))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 2)
                return false;
        i += extra + 1;
    }
    return true;
}

// What reading the bytes as text finds: a byte-order mark, or UTF-8 when the
// text holds other characters than ASCII and is valid UTF-8.
StringEncoding htmlParserDetectEncoding(const std::string& bytes, StringEncoding declared)
{
    auto starts = [&](const char* mark, size_t n)
    { return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0; };
    if (starts("\xEF\xBB\xBF", 3))
        return StringEncoding::UTF8;
    if (starts("\xFF\xFE\0\0", 4))
        return StringEncoding::UTF32LittleEndian;
    if (starts("\0\0\xFE\xFF", 4))
        return StringEncoding::UTF32BigEndian;
    if (starts("\xFF\xFE", 2))
        return StringEncoding::UTF16LittleEndian;
    if (starts("\xFE\xFF", 2))
        return StringEncoding::UTF16BigEndian;
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            ascii = false;
            break;
        }
    if (!ascii && htmlParserIsValidUTF8(bytes))
        return StringEncoding::UTF8;
    return declared;
}

void htmlParserRewriteNode(xmlNode* node, const std::string& pageURL)
{
    if (nameIs(node, "head") && node->type == XML_ELEMENT_NODE)
    {
        xmlNode* base = xmlNewChild(node, nullptr, reinterpret_cast<const xmlChar*>("base"), nullptr);
        xmlSetProp(base, reinterpret_cast<const xmlChar*>("href"), reinterpret_cast<const xmlChar*>(pageURL.c_str()));
        return;
    }
    const std::string value = nodeContent(node);
    if (nameIs(node->parent, "link"))
    {
        if (isStyleSheetLink(node->parent))
            setNodeContent(node, ContentParser::localURLForURL(value, pageURL, false));
        return;
    }
    if (nameIs(node, "style"))
    {
        setNodeContent(node, CSSParser::replaceURLsInCSSString(value, pageURL));
        return;
    }
    if (nameIs(node->parent, "source") || nameIs(node->parent, "audio"))
    {
        const std::string extension = htmlParserLowerExtension(value);
        if (extension == "ogg" || extension == "ogv" || extension == "webm")
            return;
    }
    else if (nameIs(node->parent, "a"))
        return;
    setNodeContent(node, ContentParser::localURLForURL(value, pageURL, false));
}
} // namespace

const char* encodingNameForStringEncoding(StringEncoding encoding)
{
    xmlCharEncoding value = XML_CHAR_ENCODING_ERROR;
    switch (encoding)
    {
    case StringEncoding::ASCII:
        value = XML_CHAR_ENCODING_ASCII;
        break;
    case StringEncoding::JapaneseEUC:
        value = XML_CHAR_ENCODING_EUC_JP;
        break;
    case StringEncoding::UTF8:
        value = XML_CHAR_ENCODING_UTF8;
        break;
    case StringEncoding::ISOLatin1:
        value = XML_CHAR_ENCODING_8859_1;
        break;
    case StringEncoding::ShiftJIS:
        value = XML_CHAR_ENCODING_SHIFT_JIS;
        break;
    case StringEncoding::ISOLatin2:
        value = XML_CHAR_ENCODING_8859_2;
        break;
    case StringEncoding::ISO2022JP:
        value = XML_CHAR_ENCODING_2022_JP;
        break;
    case StringEncoding::UTF16BigEndian:
        value = XML_CHAR_ENCODING_UTF16BE;
        break;
    case StringEncoding::UTF16LittleEndian:
        value = XML_CHAR_ENCODING_UTF16LE;
        break;
    case StringEncoding::UTF32BigEndian:
        value = XML_CHAR_ENCODING_UCS4BE;
        break;
    case StringEncoding::UTF32LittleEndian:
        value = XML_CHAR_ENCODING_UCS4LE;
        break;
    default:
        return nullptr;
    }
    return xmlGetCharEncodingName(value);
}

bool nameIs(const _xmlNode* node, const char* expected)
{
    return node && node->name && strcasecmp(reinterpret_cast<const char*>(node->name), expected) == 0;
}

bool isStyleSheetLink(_xmlNode* link)
{
    if (!link || link->type != XML_ELEMENT_NODE)
        return false;
    xmlChar* rel = xmlGetProp(link, reinterpret_cast<const xmlChar*>("rel"));
    const char* text = reinterpret_cast<const char*>(rel);
    const bool sheet = text && (strcasecmp(text, "stylesheet") == 0 || strcasecmp(text, "alternate stylesheet") == 0);
    xmlFree(rel);
    return sheet;
}

std::string nodeContent(_xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

void setNodeContent(_xmlNode* node, const std::string& value)
{
    if (node->type == XML_ATTRIBUTE_NODE && node->parent)
    {
        // As text: the value is not read for entity references.
        xmlSetProp(node->parent, node->name, reinterpret_cast<const xmlChar*>(value.c_str()));
        return;
    }
    xmlNode* child = node->children;
    while (child)
    {
        xmlNode* next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    xmlAddChild(node, xmlNewDocTextLen(node->doc, reinterpret_cast<const xmlChar*>(value.data()),
                                       static_cast<int>(value.size())));
}

_xmlDoc* readDocument(const std::string& bytes, const std::string& url, StringEncoding encoding, bool detect)
{
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    if (detect)
        encoding = htmlParserDetectEncoding(bytes, encoding);
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    return htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), url.c_str(),
                          encodingNameForStringEncoding(encoding), options);
}

bool visitNodes(_xmlDoc* document, const char* xpath, const std::function<void(_xmlNode* node)>& visit,
                std::string& error)
{
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    if (!context)
    {
        error = "Error: unable to create new XPath context";
        return false;
    }
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
    if (!result)
    {
        xmlXPathFreeContext(context);
        error = "Error: unable to evaluate XPath expression!";
        return false;
    }
    if (xmlNodeSetPtr nodes = result->nodesetval)
        for (int i = nodes->nodeNr; i-- > 0;)
        {
            if (nodes->nodeTab[i]->type != XML_NAMESPACE_DECL)
            {
                visit(nodes->nodeTab[i]);
                nodes->nodeTab[i] = nullptr;
            }
        }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return true;
}

bool saveDocument(_xmlDoc* document, std::string& out)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return false;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_XHTML | XML_SAVE_AS_HTML);
    bool saved = save && xmlSaveDoc(save, document) >= 0;
    if (save)
        saved = xmlSaveClose(save) >= 0 && saved;
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return saved;
}

bool parseDataForRequest(ProxyHttpRequest& request, std::string& error)
{
    std::string bytes;
    const bool fromFile = !request.downloadPath.empty();
    if (fromFile)
    {
        std::ifstream in(request.downloadPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    else
        bytes = request.rawData;

    htmlDocPtr document = readDocument(bytes, request.url, request.responseEncoding, fromFile);
    if (!document)
        return ContentParser::parseDataForRequest(request, error);
    const std::string pageURL = request.url;
    if (!visitNodes(
            document, kResourceXPath, [&](xmlNode* node) { htmlParserRewriteNode(node, pageURL); }, error))
    {
        xmlFreeDoc(document);
        return false;
    }
    std::string page;
    const bool saved = saveDocument(document, page);
    xmlFreeDoc(document);
    if (!saved)
    {
        error = "Failed to write response HTML";
        return false;
    }
    if (!request.downloadPath.empty())
    {
        std::ofstream out(request.downloadPath, std::ios::binary | std::ios::trunc);
        out.write(page.data(), static_cast<std::streamsize>(page.size()));
        if (!out)
        {
            error = "Failed to write response HTML";
            return false;
        }
    }
    else
        request.rawData = std::move(page);

    std::string mediaType = "text/html";
    if (const std::string* type = ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Type"))
    {
        std::string given = type->substr(0, type->find(';'));
        for (char& c : given)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!given.empty())
            mediaType = given;
    }
    ProxyHttpRequest::setHeader(request.responseHeaders, "Content-Type", mediaType + "; charset=utf-8");
    request.responseEncoding = StringEncoding::UTF8;
    return ContentParser::parseDataForRequest(request, error);
}
} // namespace ZOR::HTMLParser
