#pragma once

#include "core/types.h"
#include "platform/files/FileClaim.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The caching proxy's HTTP client: one request to a real URL over libcurl,
// run on the calling thread, with the proxy's download cache. URLs are
// fetched under the platform transport's rule (https, or plain http to this
// device only); TLS peers are verified; redirects are not followed and no
// compressed answer is asked for. An answer whose head has a malformed line
// (a bare CR, a control character, a field without a name, a folded line,
// a status outside 100-599) fails the request.
//
// GET requests use the cache: a stored copy is revalidated with the server
// (its ETag and Last-Modified), and served when the server says it has not
// changed or when loading fails. Answers are written to a partial file while
// they arrive; commitToCache() keeps them once the proxy has rewritten them.
// A partial file goes with its request (or with the process: the next start
// removes what a stopped process left). A request claims its partial file
// (FileClaim) from its making to its storing or removal, so that the start of
// another proxy on the same folder leaves it alone; a name that another
// process already holds is traded for one with another number.
//
// A stored entry is a body file and a header file whose first line is
// "status length digest" of the body; a body that does not match its header
// file is no copy. Commits and reads of one entry take turns (within the
// process), and a commit goes in an order that leaves a whole copy, the old
// or the new, wherever the process stops: the new header file is written
// and synced aside, the new body is put beside the stored one (".next"), the
// header file is renamed into place (the commit point), and the body follows
// it. A reader whose body does not match the header file takes the body
// beside it; the next commit or start puts that one into place.

namespace ZOR
{
// The platform's text encodings a response may be declared in (the values
// the platform gives them).
enum class StringEncoding : u64
{
    Unknown = 0,
    ASCII = 1,
    JapaneseEUC = 3,
    UTF8 = 4,
    ISOLatin1 = 5,
    ShiftJIS = 8,
    ISOLatin2 = 9,
    WindowsCP1252 = 12,
    ISO2022JP = 21,
    UTF16BigEndian = 0x90000100,
    UTF16LittleEndian = 0x94000100,
    UTF32BigEndian = 0x98000100,
    UTF32LittleEndian = 0x9c000100,
};

using HTTPHeaderList = std::vector<std::pair<std::string, std::string>>;

class ProxyHttpRequest
{
public:
    // Events of a running request, on the thread that runs it, in order.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Status and headers of a fresh answer are known.
        virtual void requestReceivedHeaders(ProxyHttpRequest& request) = 0;
        // A piece of a fresh answer's body.
        virtual void requestReceivedData(ProxyHttpRequest& request, const u8* bytes, size_t length) = 0;
    };

    // The largest answer body fetched by default and the largest stored
    // copy read whole into memory (readCacheEntry); a caller that streams the
    // body through its download file may lift maxBytes.
    static constexpr u64 kMaxResponseBytes = 32ull * 1024 * 1024;

    // Where the download cache keeps its files ("" : the user's caches
    // directory, "ProxyCache").
    static void setCacheFolder(const char* folder);
    static std::string getCacheFolder();
    // Paths of a URL's stored body and headers in the cache.
    static std::string storagePathForURL(const std::string& url);
    static std::string headerPathForURL(const std::string& url);
    // The 32 upper-case hexadecimal digits of the MD5 of the text.
    static std::string md5Hex(const std::string& text);
    // Whether the URL's scheme is http or https (any case).
    static bool isWebURL(const std::string& url);
    // The host of a URL, with a port other than its scheme's ("" when it
    // has no host).
    static std::string hostOf(const std::string& url);
    // A header's value by name (any case), or null.
    static const std::string* findHeader(const HTTPHeaderList& headers, const char* name);
    static void setHeader(HTTPHeaderList& headers, const char* name, const std::string& value);
    static void removeHeader(HTTPHeaderList& headers, const char* name);
    // The encoding a Content-Type's charset names (Unknown when none).
    static StringEncoding encodingForContentType(const std::string& contentType);

    // One line of an answer's head as the client library hands it over
    // (ending with LF, with or without a CR before it).
    enum class HeadLine
    {
        Status,    // "HTTP/x[.y] nnn reason": status set
        Field,     // "name: value": name and value set (value trimmed)
        End,       // the empty line
        Malformed, // anything else
    };
    static HeadLine readHeadLine(const char* data, size_t length, i32& status, std::string& name, std::string& value);

    // The request.
    std::string url;
    std::string method = "GET";
    HTTPHeaderList requestHeaders;
    std::string body;
    bool useCache = false;    // GET: the download cache with revalidation and fallback
    std::string downloadPath; // where the body is written ("" : kept in rawData)
    u32 timeoutSeconds = 300;
    u64 maxBytes = kMaxResponseBytes; // a longer body fails the request

    // The answer.
    i32 statusCode = 0;
    HTTPHeaderList responseHeaders;
    StringEncoding responseEncoding = StringEncoding::Unknown;
    bool fromCache = false;
    bool compressed = false; // the answer was sent with a Content-Encoding
    std::string rawData;     // the body when there is no download path
    std::string error;       // why it failed

    ProxyHttpRequest() = default;
    // Removes the download file unless it was stored.
    ~ProxyHttpRequest();
    ProxyHttpRequest(const ProxyHttpRequest&) = delete;
    ProxyHttpRequest& operator=(const ProxyHttpRequest&) = delete;

    // Sets up libcurl (and the TLS library under it) once, on the calling
    // thread: call it from the main thread before requests run elsewhere.
    static void initialize();
    // Fetches (blocking). False when it failed and no cached copy served.
    // The listener hears of a fresh answer as it arrives; an answer served
    // from the cache is reported only by the result (fromCache, with the
    // stored body copied to downloadPath, or in rawData when there is none).
    bool run(Listener* listener);
    // Stops a running request from another thread; it then fails. One
    // cancelled before it runs fails at once, without asking anyone.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    // Whether the download file holds every byte of the answer that arrived
    // (or of the stored copy taken): it may have been cut or removed by
    // someone else meanwhile. True when there is no download file.
    bool downloadFileIsWhole() const;

    // Keeps a finished fresh answer in the cache: the body file becomes the
    // stored body and the headers are written beside it. False when it
    // could not be stored.
    [[nodiscard]] bool commitToCache();

    // The stored copy of the URL when its body matches its header file (and
    // is at most kMaxResponseBytes long: it is read whole).
    [[nodiscard]] static bool readCacheEntry(const std::string& url, i32& status, HTTPHeaderList& headers,
                                             std::string& body);
    // Puts the cache folder in order after a stopped process: partial files
    // that no request claims (of this process or another) are removed, and a body that a
    // stopped commit left beside its entry goes into place when it matches
    // the header file (and away when not). Run once per folder before the
    // first request, and by the proxy's start.
    static void recoverCacheFolder();
    // Removes from a folder the partial files a stopped run left: names of
    // 32 hexadecimal digits, one of the kinds and a number ("<digest>.part7"
    // for the kind ".part") that no request claims. Gives the number
    // removed.
    static u32 removePartialFiles(const std::string& folder, std::initializer_list<const char*> kinds);
    // Makes commits stop after the given step (1: header file written aside,
    // 2: body put beside the stored one, 3: header file in place; 0: never),
    // leaving the files as a process killed there would (tests).
    static void setCommitStopsAfterStep(int step);

private:
    [[nodiscard]] bool loadFromCache();
    // The download file is made and claimed by this request until it is
    // stored or removed; false when it cannot be made.
    [[nodiscard]] bool claimDownloadFile();
    void releaseDownloadFile(bool remove);

    std::atomic<bool> m_cancelled{false};
    std::string m_statusLine;
    bool m_headersDone = false;
    bool m_notModified = false;
    bool m_haveCachedCopy = false;
    bool m_tooLarge = false;
    bool m_badHead = false;
    u64 m_received = 0;
    u64 m_downloadBytes = 0; // what the download file must hold
    Listener* m_listener = nullptr;
    void* m_file = nullptr;
    FileClaim m_claim;
    std::string m_claimedPath;

    friend struct ProxyHttpRequestCallbacks;
};
} // namespace ZOR
