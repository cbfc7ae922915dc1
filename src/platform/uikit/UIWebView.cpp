#include "platform/uikit/UIWebView.h"

#include "core/log/Log.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/uri.h>
#include <libxml/xpath.h>

#include <fstream>

namespace ZOR::UIKit
{
namespace
{
constexpr int kUIWebViewParseOptions =
    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;

xmlNode* uiWebViewFirst(xmlDoc* document, const char* path)
{
    if (!document)
        return nullptr;
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    if (!context)
        return nullptr;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), context);
    xmlNode* node =
        result && result->nodesetval && result->nodesetval->nodeNr > 0 ? result->nodesetval->nodeTab[0] : nullptr;
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return node;
}
} // namespace

UIWebView::~UIWebView()
{
    setDocument(nullptr);
}

void UIWebView::setDocument(_xmlDoc* document)
{
    if (m_document)
        xmlFreeDoc(m_document);
    m_document = document;
}

void UIWebView::loadRequest(const std::string& url, i32 navigationType)
{
    if (delegate && !delegate->shouldStartLoadWithRequest(*this, url, navigationType))
        return;
    if (url == "about:blank")
    {
        m_url = url;
        setDocument(nullptr);
        if (delegate)
            delegate->webViewDidFinishLoad(*this);
        return;
    }
    std::string bytes;
    bool read = false;
    if (url.compare(0, 7, "file://") == 0)
    {
        std::ifstream in(url.substr(7), std::ios::binary);
        if (in)
        {
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            if (size >= 0 && static_cast<u64>(size) <= kMaxPageBytes)
            {
                in.seekg(0);
                bytes.resize(static_cast<size_t>(size));
                in.read(bytes.data(), size);
                read = static_cast<bool>(in);
            }
        }
    }
    if (!read)
    {
        ZOR_LOG_WARNING("[UIWebView] '%s' cannot be loaded", url.c_str());
        if (delegate)
            delegate->didFailLoadWithError(*this, "the page cannot be loaded");
        return;
    }
    loadHTMLString(bytes, url);
}

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_url = baseURL;
    setDocument(html.empty() ? nullptr
                             : htmlReadMemory(html.data(), static_cast<int>(html.size()), baseURL.c_str(), nullptr,
                                              kUIWebViewParseOptions));
    if (delegate)
        delegate->webViewDidFinishLoad(*this);
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script)
{
    if (script == "document.title")
    {
        xmlNode* title = uiWebViewFirst(m_document, "//title");
        xmlChar* text = title ? xmlNodeGetContent(title) : nullptr;
        std::string out = text ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        return out;
    }
    const std::string byId = "document.getElementById('";
    const std::string inner = "').innerHTML";
    if (script.compare(0, byId.size(), byId) == 0 && script.size() > byId.size() + inner.size() &&
        script.compare(script.size() - inner.size(), inner.size(), inner) == 0)
    {
        const std::string id = script.substr(byId.size(), script.size() - byId.size() - inner.size());
        if (id.find('\'') != std::string::npos)
            return std::string();
        xmlNode* element = uiWebViewFirst(m_document, ("//*[@id='" + id + "']").c_str());
        if (!element)
            return std::string();
        std::string out;
        xmlBufferPtr buffer = xmlBufferCreate();
        for (xmlNode* child = element->children; child; child = child->next)
            htmlNodeDump(buffer, m_document, child);
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<size_t>(xmlBufferLength(buffer)));
        xmlBufferFree(buffer);
        return out;
    }
    if (script == "document.body.innerHTML='';")
    {
        if (xmlNode* body = uiWebViewFirst(m_document, "//body"))
        {
            xmlNode* child = body->children;
            while (child)
            {
                xmlNode* next = child->next;
                xmlUnlinkNode(child);
                xmlFreeNode(child);
                child = next;
            }
        }
        return std::string();
    }
    return std::string();
}

void UIWebView::clickLink(const std::string& href)
{
    std::string target = href;
    if (xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(href.c_str()),
                                     reinterpret_cast<const xmlChar*>(m_url.c_str())))
    {
        target = reinterpret_cast<const char*>(built);
        xmlFree(built);
    }
    loadRequest(target, UIWebViewNavigationTypeLinkClicked);
}

std::string UIWebView::attributeOfElement(const std::string& id, const char* attribute)
{
    if (id.find('\'') != std::string::npos || !attribute)
        return std::string();
    xmlNode* element = uiWebViewFirst(m_document, ("//*[@id='" + id + "']").c_str());
    xmlChar* value = element ? xmlGetProp(element, reinterpret_cast<const xmlChar*>(attribute)) : nullptr;
    std::string out = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return out;
}

bool UIWebView::clickElement(const std::string& id)
{
    const std::string href = attributeOfElement(id, "href");
    if (href.empty())
        return false;
    clickLink(href);
    return true;
}
} // namespace ZOR::UIKit
