#pragma once

#include "ProxyHttpRequest.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// The HTTP client's web-page download: a page and every external resource it
// refers to (style sheets with the sheets and pictures they refer to,
// scripts, pictures, frames and inline frames, and the url( ) references of
// its styles) are fetched through the shared download cache (revalidated
// with the server, and used when loading fails), then kept as local copies
// in one folder. The stored page refers to its resources by their file names
// there, that is by paths relative to itself, and its hyperlinks become
// absolute addresses.
//
// Only http and https addresses are fetched (others stay as written); the
// page, each resource, their total, their count and the depth of nested
// sheets and frames are bounded. A local copy is named by the 32 upper-case
// hexadecimal digits of the MD5 of its address and an extension from a fixed
// table, never by text taken from the page. A resource that cannot be had
// keeps its absolute address in the stored page.

namespace ZOR
{
class WebPageRequest
{
public:
    static constexpr u64 kMaxPageBytes = 4ull * 1024 * 1024;
    static constexpr u64 kMaxResourceBytes = 8ull * 1024 * 1024;
    static constexpr u64 kMaxTotalBytes = 32ull * 1024 * 1024;
    static constexpr u32 kMaxResources = 128;
    // Nesting below the page: a frame's page or a sheet, then what those
    // refer to, and so on.
    static constexpr u32 kMaxDepth = 3;
    static constexpr u32 kMaxRedirects = 5;

    // What a reference is to, where the page does not say it by a type.
    enum class ResourceKind
    {
        Other,
        StyleSheet,
        Frame,
    };
    // Stores the resource at an absolute address; gives the reference the
    // stored content uses for it ("" : the address stays).
    using ResourceStore = std::function<std::string(const std::string& absoluteURL, ResourceKind kind)>;

    // The request.
    std::string url;
    std::string storageFolder; // where the local copies go (created when missing)
    u32 timeoutSeconds = 300;  // for each fetch

    // The outcome.
    std::string downloadPath; // the stored page
    std::string error;        // why the page could not be had

    // Fetches and stores (blocking). False when the page itself could not be
    // had or stored.
    bool run();
    // Stops a running download from another thread; run then fails.
    void cancel();
    bool isCancelled() const { return m_cancelled; }
    // Resources stored by the last run, and the bytes fetched in all.
    u32 getResourceCount() const { return m_resourceCount; }
    u64 getTotalBytes() const { return m_totalBytes; }

    // The local copy's file name: MD5 of the address, and the extension of
    // the media type (else of the address's own, when the table knows it,
    // else of the kind).
    static std::string localFileName(const std::string& url, const std::string& contentType, ResourceKind kind);
    // A page rewritten for its local copy: resources through 'store',
    // hyperlinks made absolute, base elements dropped; saved as UTF-8. A page
    // libxml2 cannot read at all is kept as it is. False with the error text
    // when the page cannot be walked or saved.
    [[nodiscard]] static bool rewritePage(const std::string& bytes, const std::string& pageURL, StringEncoding encoding,
                                          const ResourceStore& store, std::string& out, std::string& error);
    // A style sheet whose url( ) references go through 'store'.
    static std::string rewriteStyleSheet(const std::string& text, const std::string& sheetURL,
                                         const ResourceStore& store);

private:
    struct Fetched
    {
        std::string body;
        std::string mediaType; // lower-case, without parameters
        std::string finalURL;  // after redirects
        StringEncoding encoding = StringEncoding::Unknown;
    };
    [[nodiscard]] bool fetch(const std::string& address, u64 maxBytes, Fetched& out, std::string& why);
    std::string storeResource(const std::string& absoluteURL, ResourceKind kind, u32 depth);
    [[nodiscard]] bool writeLocalCopy(const std::string& name, const std::string& bytes);

    std::atomic<bool> m_cancelled{false};
    std::mutex m_activeLock;
    ProxyHttpRequest* m_active = nullptr;
    std::map<std::string, std::string> m_stored; // address -> local reference ("" : failed)
    u32 m_resourceCount = 0;
    u64 m_totalBytes = 0;
};
} // namespace ZOR
