#include "CSSParser.h"
#include "ContentParser.h"
#include "HTMLParser.h"
#include "HTTPServer.h"
#include "LocalWebCache.h"
#include "LogLineCapture.h"
#include "LoopbackHttpServer.h"
#include "ProxyHttpRequest.h"
#include "ProxyRequestResponseHandler.h"
#include "TempFilePath.h"
#include "platform/shell/ShellOptions.h"
#include "platform/system/NotificationCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace ZOR;

namespace
{
std::string proxyTestReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

// Sends raw bytes to the proxy from 'source' and reads until it closes
// ("" when nothing came before the time limit).
std::string proxyTestExchange(const std::string& bytes, const char* source = "127.0.0.1", int waitMs = 5000)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    bind(s, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u16>(kHTTPServerPort.load()));
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char buffer[65536];
        for (;;)
        {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, waitMs) <= 0)
                break;
            const ssize_t got = recv(s, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            answer.append(buffer, static_cast<size_t>(got));
        }
    }
    close(s);
    return answer;
}

std::string proxyTestGet(const std::string& realURL, const char* method = "GET")
{
    const std::string target = "/?url=" + ContentParser::escapeURL(realURL);
    return proxyTestExchange(std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

std::string proxyTestBody(const std::string& answer)
{
    const size_t at = answer.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : answer.substr(at + 4);
}

std::string proxyTestHeader(const std::string& answer, const char* name)
{
    const std::string key = std::string("\r\n") + name + ": ";
    const size_t at = answer.find(key);
    if (at == std::string::npos)
        return "<none>";
    const size_t begin = at + key.size();
    return answer.substr(begin, answer.find("\r\n", begin) - begin);
}

// The shared proxy on a cache folder of its own.
class HTTPProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShellPlatform::copyText(ShellPlatform::options().homeFolder, ShellOptions::kPathCapacity,
                                m_home.path().c_str());
        ProxyHttpRequest::setCacheFolder((m_home.path() + "cache").c_str());
        ASSERT_TRUE(HTTPServer::sharedHTTPServer().start());
        ASSERT_NE(kHTTPServerPort.load(), 0);
    }
    void TearDown() override
    {
        HTTPServer::sharedHTTPServer().stop();
        HTTPServer::setIdleTimeoutMilliseconds(HTTPServer::kDefaultIdleTimeoutMilliseconds);
        HTTPServer::setHeadDeadlineMilliseconds(HTTPServer::kDefaultHeadDeadlineMilliseconds);
        HTTPServer::setMaxConnections(0);
        HTTPServer::setMaxIncomingConnections(0);
        HTTPServer::setThreadCreationFails(false);
        ProxyHttpRequest::setCacheFolder("");
        ShellPlatform::copyText(ShellPlatform::options().homeFolder, ShellOptions::kPathCapacity, "home");
    }

    ::ZOR::Test::TempFolder m_home{"proxy"};
};
} // namespace

TEST(ProxyContentRewriting, LocalURLsAndStyleSheetReferences)
{
    kHTTPServerPort = 4321;
    struct Case
    {
        const char* url;
        const char* base;
        bool withPort;
        const char* expected;
    };
    const Case cases[] = {
        {"img/a.png", "http://o.test/css/s.css", false,
         "http://127.0.0.1:#PORT#/?url=http%3A%2F%2Fo.test%2Fcss%2Fimg%2Fa.png"},
        {"../b.gif?x=1&y=2", "https://o.test/css/s.css", true,
         "http://127.0.0.1:4321/?url=https%3A%2F%2Fo.test%2Fb.gif%3Fx%3D1%26y%3D2"},
        {"HTTP://other.test/c(1).png", "http://o.test/", false,
         "http://127.0.0.1:#PORT#/?url=HTTP%3A%2F%2Fother.test%2Fc%281%29.png"},
        {"data:image/png;base64,AAAA", "http://o.test/", false, "data:image/png;base64,AAAA"},
        {"mailto:x@o.test", "http://o.test/", false, "mailto:x@o.test"},
        {"file:///etc/passwd", "http://o.test/", false, "file:///etc/passwd"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ContentParser::localURLForURL(c.url, c.base, c.withPort), c.expected);
    }
    kHTTPServerPort = 0;

    const std::string sheet = "a{background:URL( 'img/a.png' )}\nb{src:url(\"data:x\")} c{x:url(/d.png)} e{url(";
    EXPECT_EQ(CSSParser::replaceURLsInCSSString(sheet, "http://o.test/s/"),
              "a{background:URL(http://127.0.0.1:#PORT#/?url=http%3A%2F%2Fo.test%2Fs%2Fimg%2Fa.png)}\n"
              "b{src:url(data:x)} c{x:url(http://127.0.0.1:#PORT#/?url=http%3A%2F%2Fo.test%2Fd.png)} e{url(");
}

// A stored style sheet is read as text in the answer's encoding and written
// back in it; bytes that are not text in that encoding fail the sheet.
TEST(ProxyContentRewriting, StyleSheetFilesAreReadAsTextInTheirEncoding)
{
    const std::string proxied =
        "http://127.0.0.1:#PORT#/?url=" + ContentParser::escapeURL(std::string("http://o.test/s/i.png"));
    auto utf16le = [](const std::string& ascii)
    {
        std::string wide;
        for (char c : ascii)
            wide += std::string(1, c) + '\0';
        return wide;
    };
    struct Case
    {
        const char* name;
        StringEncoding encoding;
        std::string sheet;
        std::string expected; // empty: the sheet fails and stays as it came
    };
    const Case cases[] = {
        {"utf-8", StringEncoding::UTF8, "a{x:url('i.png')} /* \xC3\xA9 */", "a{x:url(" + proxied + ")} /* \xC3\xA9 */"},
        {"utf-16", StringEncoding::UTF16LittleEndian, utf16le("b{x:url(i.png)}"), utf16le("b{x:url(" + proxied + ")}")},
        {"no character set", StringEncoding::Unknown, "c{x:url(i.png)} \xE9", "c{x:url(" + proxied + ")} \xE9"},
        {"not utf-8", StringEncoding::UTF8, "d{x:url(i.png)} \xE9", ""},
        {"not ascii", StringEncoding::ASCII, "e{x:url(i.png)} \x80", ""},
    };
    ::ZOR::Test::TempFolder folder{"sheets"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProxyHttpRequest request;
        request.url = "http://o.test/s/s.css";
        request.responseEncoding = c.encoding;
        request.downloadPath = folder.path() + "s.css";
        std::ofstream(request.downloadPath, std::ios::binary) << c.sheet;
        std::string error;
        EXPECT_EQ(CSSParser::parseDataForRequest(request, error), !c.expected.empty());
        if (c.expected.empty())
        {
            EXPECT_EQ(error, "Failed to write response CSS");
            EXPECT_EQ(proxyTestReadFile(request.downloadPath), c.sheet);
            continue;
        }
        EXPECT_EQ(proxyTestReadFile(request.downloadPath), c.expected);
        EXPECT_EQ(*ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Length"),
                  std::to_string(c.expected.size()));
    }
}

TEST(ProxyContentRewriting, HTMLPageRewritesResourcesAndKeepsHyperlinks)
{
    ProxyHttpRequest request;
    request.url = "http://o.test/news/page.html";
    request.responseHeaders = {{"Content-Type", "Text/HTML; charset=iso-8859-1"}, {"Content-Encoding", "gzip"}};
    request.responseEncoding = StringEncoding::ISOLatin1;
    request.compressed = true;
    request.rawData = "<html><head><title>T\xE9</title><link rel=\"stylesheet\" href=\"s.css\">"
                      "<link rel=\"icon\" href=\"i.ico\"><style>p{background:url(bg.png)}</style></head>"
                      "<body><a href=\"/other.html\">x</a><img src=\"p.png\"><script src=\"j.js\"></script>"
                      "<iframe src=\"f.html\"></iframe><audio src=\"m.ogg\"></audio><video><source src=\"v.mp4\">"
                      "<source src=\"v.WEBM\"></video><div style=\"background:url('d.png')\"></div></body></html>";
    std::string error;
    ASSERT_TRUE(HTMLParser::parseDataForRequest(request, error)) << error;
    const std::string& page = request.rawData;
    auto proxied = [](const char* path)
    { return "http://127.0.0.1:#PORT#/?url=" + ContentParser::escapeURL(std::string("http://o.test/news/") + path); };
    for (const char* path : {"s.css", "bg.png", "p.png", "j.js", "f.html", "d.png"})
        EXPECT_NE(page.find(proxied(path)), std::string::npos) << path << "\n" << page;
    for (const char* kept : {"href=\"i.ico\"", "href=\"/other.html\"", "src=\"m.ogg\"", "src=\"v.WEBM\"",
                             "src=\"v.mp4\"", "<base href=\"http://o.test/news/page.html\">", "T\xC3\xA9"})
        EXPECT_NE(page.find(kept), std::string::npos) << kept << "\n" << page;
    EXPECT_EQ(*ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Encoding"), nullptr);
    EXPECT_EQ(*ProxyHttpRequest::findHeader(request.responseHeaders, "Content-Length"), std::to_string(page.size()));
    EXPECT_EQ(request.responseEncoding, StringEncoding::UTF8);

    // A page in an encoding outside the table is read in the one libxml2
    // finds in it.
    ProxyHttpRequest other;
    other.url = "http://o.test/p.html";
    other.rawData = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                    "</head><body>\x80</body></html>";
    other.responseEncoding = StringEncoding::WindowsCP1252;
    ASSERT_TRUE(HTMLParser::parseDataForRequest(other, error));
    EXPECT_NE(other.rawData.find("\xE2\x82\xAC"), std::string::npos) << other.rawData;
    EXPECT_EQ(*ProxyHttpRequest::findHeader(other.responseHeaders, "Content-Type"), "text/html; charset=utf-8");
    // The server's media type is kept as it came, up to its ";".
    other.responseHeaders = {{"Content-Type", "Application/XHTML+xml ; charset=latin1"}};
    ASSERT_TRUE(HTMLParser::parseDataForRequest(other, error));
    EXPECT_EQ(*ProxyHttpRequest::findHeader(other.responseHeaders, "Content-Type"),
              "application/xhtml+xml ; charset=utf-8");

    EXPECT_EQ(HTMLParser::encodingNameForStringEncoding(StringEncoding::WindowsCP1252), nullptr);
    EXPECT_STREQ(HTMLParser::encodingNameForStringEncoding(StringEncoding::UTF8), "UTF-8");
    EXPECT_STREQ(HTMLParser::encodingNameForStringEncoding(StringEncoding::ShiftJIS), "Shift-JIS");
}

TEST_F(HTTPProxyTest, StyleSheetIsStoredWithThePlaceholderAndServedFromTheCacheWhenTheOriginIsGone)
{
    auto origin = std::make_unique<LoopbackHttpServer>();
    // A sheet longer than one write, with references on both sides of it.
    std::string sheet = "a{background:url('img/a.png')}\n" + std::string(40000, ' ') + "b{x:url(b.png)}\n";
    origin->route("/s/style.css", 200, sheet);
    origin->setHeaders("/s/style.css", "Content-Type: text/css\r\n");
    const std::string url = origin->url("/s/style.css");

    const std::string first = proxyTestGet(url);
    ASSERT_EQ(first.compare(0, 12, "HTTP/1.1 200"), 0) << first;
    const std::string body = proxyTestBody(first);
    const std::string port = std::to_string(kHTTPServerPort.load());
    EXPECT_NE(body.find("http://127.0.0.1:" + port + "/?url=" + ContentParser::escapeURL(origin->url("/s/img/a.png"))),
              std::string::npos);
    EXPECT_NE(body.find("http://127.0.0.1:" + port + "/?url=" + ContentParser::escapeURL(origin->url("/s/b.png"))),
              std::string::npos);
    EXPECT_EQ(body.find("#PORT#"), std::string::npos);
    EXPECT_EQ(proxyTestHeader(first, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(proxyTestHeader(first, "Content-Base"), url);
    EXPECT_EQ(proxyTestHeader(first, "Connection"), "close");
    // The request reached the origin with its own host, uncompressed and
    // not from a cache.
    const std::string asked = origin->lastReceived();
    EXPECT_NE(asked.find("Host: 127.0.0.1:" + std::to_string(origin->port())), std::string::npos) << asked;
    EXPECT_NE(asked.find("Cache-Control: max-age=0"), std::string::npos);

    const std::string stored = proxyTestReadFile(ProxyHttpRequest::storagePathForURL(url));
    EXPECT_NE(stored.find("http://127.0.0.1:#PORT#/?url="), std::string::npos);
    EXPECT_EQ(stored.find("127.0.0.1:" + port + "/"), std::string::npos);

    origin.reset();
    const std::string second = proxyTestGet(url);
    EXPECT_EQ(second.compare(0, 12, "HTTP/1.1 200"), 0) << second;
    EXPECT_EQ(proxyTestBody(second), body);
    EXPECT_EQ(proxyTestHeader(second, "Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(proxyTestHeader(second, "Content-Type"), "text/css");
}

TEST_F(HTTPProxyTest, PagesRedirectsAndFailuresPassThroughAsTheyShould)
{
    LoopbackHttpServer origin;
    origin.route("/p.html", 200, "<html><head></head><body><img src=\"a.png\"><a href=\"b.html\">b</a></body></html>");
    origin.setHeaders("/p.html", "Content-Type: text/html\r\n");
    origin.route("/missing.png", 404, "no such picture");
    origin.setHeaders("/missing.png", "Content-Type: image/png\r\n");
    origin.route("/q?url=inner", 200, "inner");
    origin.setHeaders("/q?url=inner", "Content-Type: application/octet-stream\r\n");

    const std::string page = proxyTestGet(origin.url("/p.html"));
    const std::string body = proxyTestBody(page);
    EXPECT_EQ(proxyTestHeader(page, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(proxyTestHeader(page, "Content-Length"), std::to_string(body.size()));
    EXPECT_NE(body.find("<base href=\"" + origin.url("/p.html") + "\">"), std::string::npos) << body;
    EXPECT_NE(body.find("http://127.0.0.1:" + std::to_string(kHTTPServerPort.load()) + "/?url="), std::string::npos);
    EXPECT_NE(body.find("href=\"b.html\""), std::string::npos);

    // The media type is all that comes before ";": "text/html " is no page
    // type, so that answer streams through as it came.
    const std::string spacedPage = "<html><head></head><body><img src=\"a.png\"></body></html>";
    origin.route("/spaced.html", 200, spacedPage);
    origin.setHeaders("/spaced.html", "Content-Type: text/html ; charset=utf-8\r\n");
    EXPECT_EQ(proxyTestBody(proxyTestGet(origin.url("/spaced.html"))), spacedPage);

    // A 404 passes with its body and is not stored.
    const std::string missing = proxyTestGet(origin.url("/missing.png"));
    EXPECT_EQ(missing.compare(0, 12, "HTTP/1.1 404"), 0) << missing;
    EXPECT_EQ(proxyTestBody(missing), "no such picture");
    std::error_code ignored;
    EXPECT_FALSE(std::filesystem::exists(ProxyHttpRequest::storagePathForURL(origin.url("/missing.png")), ignored));
    EXPECT_FALSE(std::filesystem::exists(ProxyHttpRequest::headerPathForURL(origin.url("/missing.png")), ignored));

    // A redirect points back at the proxy with the absolute target as it is,
    // only its "%" written "%25"; followed, it fetches that very target.
    struct Redirect
    {
        const char* from;
        const char* location;
        std::string expected; // after "?url="
        const char* body;
    };
    const Redirect redirects[] = {
        {"/moved", "/there?url=x&y=1", origin.url("/there?url=x&y=1"), "there"},
        {"/moved-escaped", "/a%20b", origin.url("/a%2520b"), "escaped"},
    };
    for (const Redirect& r : redirects)
    {
        SCOPED_TRACE(r.from);
        origin.route(r.from, 302, "");
        origin.setHeaders(r.from, std::string("Location: ") + r.location + "\r\n");
        origin.route(r.location, 200, r.body);
        origin.setHeaders(r.location, "Content-Type: application/octet-stream\r\n");
        const std::string moved = proxyTestGet(origin.url(r.from));
        const std::string prefix = "http://127.0.0.1:" + std::to_string(kHTTPServerPort.load()) + "?url=";
        const std::string location = proxyTestHeader(moved, "Location");
        EXPECT_EQ(location, prefix + r.expected);
        if (location.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string followed =
            proxyTestExchange("GET /?url=" + location.substr(prefix.size()) + " HTTP/1.1\r\n\r\n");
        EXPECT_EQ(proxyTestBody(followed), r.body) << followed;
    }

    // A target that holds "?url=" itself is kept whole.
    const std::string inner = proxyTestExchange("GET /?url=" + origin.url("/q?url=inner") + " HTTP/1.1\r\n\r\n");
    EXPECT_EQ(proxyTestBody(inner), "inner") << inner;

    // Requests that cannot be forwarded, a path that names no target among
    // them: 504 and the failure text.
    struct Case
    {
        const char* request;
        const char* statusLine;
    };
    const Case cases[] = {
        {"GET /no-target HTTP/1.1\r\n\r\n", "HTTP/1.1 504"},
        {"GET /?url=file%3A%2F%2F%2Fetc%2Fpasswd HTTP/1.1\r\n\r\n", "HTTP/1.1 504"},
        {"GET /?url=http%3A%2F%2F127.0.0.1%3A1%2Fx HTTP/1.1\r\n\r\n", "HTTP/1.1 504"},
        {"POST /?url=http%3A%2F%2F127.0.0.1%3A1%2Fx HTTP/1.1\r\nContent-Length: 2147483647\r\n\r\n", "HTTP/1.1 413"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        const std::string answer = proxyTestExchange(c.request);
        EXPECT_EQ(answer.compare(0, 12, c.statusLine), 0) << answer;
        if (std::string(c.statusLine) == "HTTP/1.1 504")
        {
            EXPECT_EQ(proxyTestBody(answer), "The request failed.");
        }
    }
}

// A page is rewritten whole in memory, so an answer past the largest one
// fetched fails with the failure text and a log line, and nothing is stored;
// an answer of exactly that size still passes whole.
TEST_F(HTTPProxyTest, AnAnswerPastTheLargestSizeFailsAndIsNotStored)
{
    LoopbackHttpServer origin;
    struct Case
    {
        const char* path;
        const char* type;
        u64 size;
        const char* statusLine;
    };
    const Case cases[] = {
        {"/big.html", "text/html", ProxyHttpRequest::kMaxResponseBytes + 1, "HTTP/1.1 504"},
        {"/whole.bin", "application/octet-stream", ProxyHttpRequest::kMaxResponseBytes, "HTTP/1.1 200"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        origin.route(c.path, 200, std::string(c.size, 'z'), true, false,
                     std::string("Content-Type: ") + c.type + "\r\n");
        ZOR::Test::LogLineCapture log;
        const std::string answer = proxyTestGet(origin.url(c.path));
        EXPECT_EQ(answer.compare(0, 12, c.statusLine), 0) << answer.substr(0, 200);
        std::error_code ignored;
        const bool stored = std::filesystem::exists(ProxyHttpRequest::storagePathForURL(origin.url(c.path)), ignored);
        if (c.size > ProxyHttpRequest::kMaxResponseBytes)
        {
            EXPECT_EQ(proxyTestBody(answer), "The request failed.");
            EXPECT_TRUE(log.contains("failed to load because 'the answer is too large'", LogLevel::Warning));
            EXPECT_FALSE(stored);
        }
        else
        {
            EXPECT_EQ(proxyTestBody(answer).size(), c.size);
            EXPECT_TRUE(stored);
        }
    }
}

// Answers that are not rewritten stream through and may be of any size:
// one past the largest page passes whole, is stored, and comes whole from
// the cache once the origin is gone.
TEST_F(HTTPProxyTest, StreamedAnswersPastTheLargestSizePassWholeAndAreStored)
{
    auto origin = std::make_unique<LoopbackHttpServer>();
    struct Case
    {
        const char* path;
        const char* type;
        bool sendLength;
    };
    const Case cases[] = {
        {"/film.mp4", "video/mp4", true},
        {"/data.bin", "application/octet-stream", false},
    };
    // Bytes that differ along the body, so that a piece lost, doubled or
    // moved shows.
    std::string body(ProxyHttpRequest::kMaxResponseBytes + 1, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>((i * 7 + i / 65521) & 0xff);
    for (const Case& c : cases)
        origin->route(c.path, 200, body, c.sendLength, false, std::string("Content-Type: ") + c.type + "\r\n");
    const std::string base = origin->url("");
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
            origin.reset();
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.path) + (pass == 0 ? " from the origin" : " from the cache"));
            const std::string url = base + c.path;
            const std::string answer = proxyTestGet(url);
            ASSERT_EQ(answer.compare(0, 12, "HTTP/1.1 200"), 0) << answer.substr(0, 200);
            EXPECT_EQ(proxyTestHeader(answer, "Content-Type"), c.type);
            EXPECT_TRUE(proxyTestBody(answer) == body) << proxyTestBody(answer).size();
            EXPECT_TRUE(proxyTestReadFile(ProxyHttpRequest::storagePathForURL(url)) == body);
            if (pass == 1)
            {
                EXPECT_EQ(proxyTestHeader(answer, "Content-Length"), std::to_string(body.size()));
            }
        }
    }
}

TEST_F(HTTPProxyTest, ForeignPeersGetNoAnswerAndQuietClientsAreLetGo)
{
    HTTPServer::setIdleTimeoutMilliseconds(200);
    // Another address than 127.0.0.1 (the loopback net allows binding one).
    EXPECT_EQ(proxyTestExchange("GET /?url=http%3A%2F%2F127.0.0.1%3A1%2F HTTP/1.1\r\n\r\n", "127.0.0.2"), "");
    // A client that announces a body and goes quiet is let go.
    const std::string quiet =
        proxyTestExchange("POST /?url=http%3A%2F%2F127.0.0.1%3A1%2F HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    EXPECT_EQ(quiet.compare(0, 12, "HTTP/1.1 408"), 0) << quiet;
    // So is one whose head stops coming.
    const std::string stalled = proxyTestExchange("GET /?url=x HTTP/1.1\r\nHost: a");
    EXPECT_EQ(stalled.compare(0, 12, "HTTP/1.1 408"), 0) << stalled;
    EXPECT_EQ(HTTPServer::sharedHTTPServer().getState(), HTTPServer::HTTPServerStateRunning);
}

// Each change of the server's state is posted as a named notification with
// the server as object, on the thread that changed it; an observer of
// another object hears nothing, and a removed one nothing more.
TEST_F(HTTPProxyTest, StateChangesArePostedAsNotifications)
{
    struct Heard
    {
        std::vector<i32> states;
        int other = 0;
    } heard;
    auto record = [](const char* name, void* object, void* user)
    {
        EXPECT_STREQ(name, HTTPServer::kStateChangedNotification);
        static_cast<Heard*>(user)->states.push_back(static_cast<HTTPServer*>(object)->getState());
    };
    auto count = [](const char*, void*, void* user) { ++static_cast<Heard*>(user)->other; };
    HTTPServer& server = HTTPServer::sharedHTTPServer();
    const u64 id = NotificationCenter::addObserver(HTTPServer::kStateChangedNotification, &server, record, &heard);
    const u64 other = NotificationCenter::addObserver(HTTPServer::kStateChangedNotification, &heard, count, &heard);
    ASSERT_NE(id, 0u);
    server.stop();
    ASSERT_TRUE(server.start());
    EXPECT_EQ(heard.states,
              (std::vector<i32>{HTTPServer::HTTPServerStateStopping, HTTPServer::HTTPServerStateIdle,
                                HTTPServer::HTTPServerStateStarting, HTTPServer::HTTPServerStateRunning}));
    EXPECT_EQ(heard.other, 0);
    NotificationCenter::removeObserver(id);
    NotificationCenter::removeObserver(other);
    server.stop();
    ASSERT_TRUE(server.start());
    EXPECT_EQ(heard.states.size(), 4u);
}

namespace
{
// A connection to the proxy that sends nothing yet (-1 when none).
int proxyTestConnect()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u16>(kHTTPServerPort.load()));
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(s);
        return -1;
    }
    return s;
}

// Reads until the proxy closes (or nothing comes for two seconds).
std::string proxyTestReadAll(int s)
{
    std::string answer;
    char buffer[4096];
    for (;;)
    {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            break;
        const ssize_t got = recv(s, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(got));
    }
    return answer;
}

// Waits (up to two seconds) until the server's count is the one given.
bool proxyTestWaitFor(size_t (HTTPServer::*count)() const, size_t expected)
{
    for (int i = 0; i < 400; ++i)
    {
        if ((HTTPServer::sharedHTTPServer().*count)() == expected)
            return true;
        usleep(5000);
    }
    return false;
}

// Waits until the proxy reads as many heads.
bool proxyTestWaitForIncoming(size_t count)
{
    return proxyTestWaitFor(&HTTPServer::getIncomingCount, count);
}

std::string proxyTestStatus(const std::string& answer)
{
    return answer.compare(0, 9, "HTTP/1.1 ") == 0 ? answer.substr(9, 3) : "<" + answer.substr(0, 40) + ">";
}
} // namespace

// Each hostile request gets its answer, and the origin (which records what
// reaches it) sees only what was declared: no smuggled header line, no second
// request as a body, no request the proxy sends to itself, no body longer or
// other than its decimal Content-Length. The proxy serves a good request
// afterwards.
TEST_F(HTTPProxyTest, HostileRequestsAreAnsweredAndTheOriginSeesOnlyWhatWasDeclared)
{
    HTTPServer::setIdleTimeoutMilliseconds(1000);
    LoopbackHttpServer origin;
    origin.route("/a", 200, "first");
    origin.setHeaders("/a", "Content-Type: text/plain\r\n");
    origin.route("/b", 200, "second");
    origin.route("/post", 200, "posted");
    origin.route("/crlf", 200, "split");
    origin.setHeaders("/crlf", "X-Bad: one\rInjected: two\r\n");
    const std::string port = std::to_string(kHTTPServerPort.load());
    const std::string a = ContentParser::escapeURL(origin.url("/a"));
    const std::string b = ContentParser::escapeURL(origin.url("/b"));
    const std::string post = ContentParser::escapeURL(origin.url("/post"));
    // 400 levels of the proxy's own address in front of the real one (11 KB).
    std::string nested = origin.url("/a");
    for (int i = 0; i < 400; ++i)
        nested = "http://127.0.0.1:" + port + "/?url=" + nested;
    std::string manyFields;
    for (int i = 0; i < 101; ++i)
        manyFields += "X-N" + std::to_string(i) + ": 1\r\n";

    struct Case
    {
        const char* name;
        std::string request;
        const char* status;
        size_t reachesOrigin;    // requests the origin receives
        const char* originBody;  // the body it receives (when it receives one)
        const char* originNever; // text that must not reach it
    };
    const Case cases[] = {
        {"bare LF in a value", "GET /?url=" + a + " HTTP/1.1\r\nX-A: one\nX-Smuggled: two\r\n\r\n", "400", 0, "", ""},
        {"bare CR in a value", "GET /?url=" + a + " HTTP/1.1\r\nX-A: one\rX-Smuggled: two\r\n\r\n", "400", 0, "", ""},
        {"pipelined, no body", "GET /?url=" + a + " HTTP/1.1\r\n\r\nGET /?url=" + b + " HTTP/1.1\r\n\r\n", "200", 1, "",
         "/b"},
        {"pipelined behind a body",
         "POST /?url=" + post + " HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /?url=" + b + " HTTP/1.1\r\n\r\n", "200",
         1, "abc", "/b"},
        {"nested 400 deep", "GET /?url=" + nested + " HTTP/1.1\r\n\r\n", "508", 0, "", ""},
        {"nested by name",
         "GET /?url=" + ContentParser::escapeURL("http://localhost:" + port + "/?url=" + origin.url("/a")) +
             " HTTP/1.1\r\n\r\n",
         "508", 0, "", ""},
        {"came through the proxy", "GET /?url=" + a + " HTTP/1.1\r\nVia: 1.1 zor-caching-proxy\r\n\r\n", "508", 0, "",
         ""},
        {"garbage", "hello there\r\n\r\n", "400", 0, "", ""},
        {"lower-case method", "get /?url=" + a + " HTTP/1.1\r\n\r\n", "400", 0, "", ""},
        {"no version", "GET /?url=" + a + "\r\n\r\n", "400", 0, "", ""},
        {"line without colon", "GET /?url=" + a + " HTTP/1.1\r\nNoColon\r\n\r\n", "400", 0, "", ""},
        {"folded line", "GET /?url=" + a + " HTTP/1.1\r\nX-A: one\r\n X-B: two\r\n\r\n", "400", 0, "", ""},
        {"NUL in the target", "GET /?url=" + a + std::string("\0.png", 5) + " HTTP/1.1\r\n\r\n", "400", 0, "", ""},
        {"escaped NUL in the target", "GET /?url=" + a + "%00.png HTTP/1.1\r\n\r\n", "400", 0, "", ""},
        {"no ?url=", "GET /a HTTP/1.1\r\n\r\n", "504", 0, "", ""},
        {"an unknown method", "BREW /?url=" + a + " HTTP/1.1\r\n\r\n", "405", 0, "", ""},
        {"a method pages do not use", "DELETE /?url=" + a + " HTTP/1.1\r\n\r\n", "405", 0, "", ""},
        {"hexadecimal length", "POST /?url=" + post + " HTTP/1.1\r\nContent-Length: 0x5\r\n\r\nabcde", "400", 0, "",
         ""},
        {"signed length", "POST /?url=" + post + " HTTP/1.1\r\nContent-Length: +5\r\n\r\nabcde", "400", 0, "", ""},
        {"lengths that disagree",
         "POST /?url=" + post + " HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", "400", 0, "", ""},
        {"leading zero is decimal", "POST /?url=" + post + " HTTP/1.1\r\nContent-Length: 010\r\n\r\n0123456789XYZ",
         "200", 1, "0123456789", "XYZ"},
        {"chunked body", "POST /?url=" + post + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
         "501", 0, "", ""},
        {"head too large", "GET /?url=" + a + " HTTP/1.1\r\nX-Big: " + std::string(70000, 'x') + "\r\n\r\n", "431", 0,
         "", ""},
        {"too many fields", "GET /?url=" + a + " HTTP/1.1\r\n" + manyFields + "\r\n", "431", 0, "", ""},
        {"plain http to another host",
         "GET /?url=" + ContentParser::escapeURL("http://0.0.0.0:" + std::to_string(origin.port()) + "/a") +
             " HTTP/1.1\r\n\r\n",
         "504", 0, "", ""},
        {"an origin head with a bare CR",
         "GET /?url=" + ContentParser::escapeURL(origin.url("/crlf")) + " HTTP/1.1\r\n\r\n", "504", 1, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = origin.received().size();
        const std::string answer = proxyTestExchange(c.request);
        EXPECT_EQ(proxyTestStatus(answer), c.status) << answer.substr(0, 200);
        EXPECT_EQ(answer.find("Injected"), std::string::npos);
        // The proxy closed the connection after one answer.
        EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos);
        const std::vector<std::string> received = origin.received();
        ASSERT_EQ(received.size(), before + c.reachesOrigin);
        for (size_t i = before; i < received.size(); ++i)
        {
            const std::string& r = received[i];
            EXPECT_EQ(r.find("X-Smuggled"), std::string::npos);
            if (c.originNever[0])
            {
                EXPECT_EQ(r.find(c.originNever), std::string::npos) << r;
            }
            const size_t headEnd = r.find("\r\n\r\n");
            ASSERT_NE(headEnd, std::string::npos);
            EXPECT_EQ(r.substr(headEnd + 4), c.originBody) << r;
        }
    }

    // A head sent a byte at a time, each within the idle time, is cut off at
    // the deadline for the whole head.
    HTTPServer::setIdleTimeoutMilliseconds(300);
    HTTPServer::setHeadDeadlineMilliseconds(400);
    const int slow = proxyTestConnect();
    ASSERT_GE(slow, 0);
    const std::string trickle = "GET /?url=" + a + " HTTP/1.1\r\nX-Slow: ";
    std::string slowAnswer;
    for (size_t i = 0; i < trickle.size() && slowAnswer.empty(); ++i)
    {
        send(slow, &trickle[i], 1, MSG_NOSIGNAL);
        pollfd p{slow, POLLIN, 0};
        if (poll(&p, 1, 100) > 0)
            slowAnswer = proxyTestReadAll(slow);
    }
    close(slow);
    EXPECT_EQ(proxyTestStatus(slowAnswer), "408") << slowAnswer;

    const std::string good = proxyTestGet(origin.url("/a"));
    EXPECT_EQ(proxyTestStatus(good), "200") << good;
    EXPECT_EQ(proxyTestBody(good), "first");
}

// Only requests being answered take the places: with every place taken a
// whole request is answered 503, and clients still sending their heads wait
// aside. When the waiting room is full, the client that has waited longest is
// let go with a 503 and the newcomer is served. A request whose thread cannot
// be made is refused too. The server goes on and serves once a place is free.
TEST_F(HTTPProxyTest, ConnectionsOverTheLimitOrWithoutAThreadAreRefused)
{
    LoopbackHttpServer origin;
    origin.route("/a", 200, "served");
    HTTPServer::setMaxConnections(2);
    HTTPServer::setMaxIncomingConnections(3);
    // Two requests whose origins hold them without an answer, and a head that
    // stops coming.
    std::vector<std::unique_ptr<LoopbackHttpServer>> stalling;
    std::vector<int> held;
    for (int i = 0; i < 2; ++i)
    {
        stalling.push_back(std::make_unique<LoopbackHttpServer>());
        stalling.back()->route("/slow", 200, "late", true, true);
        held.push_back(proxyTestConnect());
        ASSERT_GE(held.back(), 0);
        const std::string request =
            "GET /?url=" + ContentParser::escapeURL(stalling.back()->url("/slow")) + " HTTP/1.1\r\n\r\n";
        send(held.back(), request.data(), request.size(), MSG_NOSIGNAL);
    }
    ASSERT_TRUE(proxyTestWaitFor(&HTTPServer::getHandlerCount, 2));
    const int waiting = proxyTestConnect();
    ASSERT_GE(waiting, 0);
    send(waiting, "GET /", 5, MSG_NOSIGNAL);
    ASSERT_TRUE(proxyTestWaitForIncoming(1));
    const std::string refused = proxyTestGet(origin.url("/a"));
    EXPECT_EQ(proxyTestStatus(refused), "503") << refused;
    EXPECT_EQ(origin.requests(), 0);
    for (auto& server : stalling)
        server->release();
    for (int s : held)
    {
        proxyTestReadAll(s);
        close(s);
    }
    ASSERT_TRUE(proxyTestWaitFor(&HTTPServer::getHandlerCount, 0));

    // The waiting room: the head sent first is let go for the newcomer.
    std::vector<int> heads{waiting};
    for (int i = 0; i < 2; ++i)
    {
        heads.push_back(proxyTestConnect());
        ASSERT_GE(heads.back(), 0);
        send(heads.back(), "GET /", 5, MSG_NOSIGNAL);
    }
    ASSERT_TRUE(proxyTestWaitForIncoming(3));
    const std::string newcomer = proxyTestGet(origin.url("/a"));
    EXPECT_EQ(proxyTestBody(newcomer), "served") << newcomer;
    const std::string letGo = proxyTestReadAll(heads.front());
    EXPECT_EQ(proxyTestStatus(letGo), "503") << letGo;
    EXPECT_TRUE(proxyTestWaitForIncoming(2));
    for (int s : heads)
        close(s);
    ASSERT_TRUE(proxyTestWaitForIncoming(0));

    HTTPServer::setThreadCreationFails(true);
    const std::string noThread =
        proxyTestExchange("GET /?url=" + ContentParser::escapeURL(origin.url("/a")) + " HTTP/1.1\r\n\r\n");
    HTTPServer::setThreadCreationFails(false);
    EXPECT_EQ(proxyTestStatus(noThread), "503") << noThread;
    EXPECT_EQ(origin.requests(), 1);

    EXPECT_EQ(HTTPServer::sharedHTTPServer().getState(), HTTPServer::HTTPServerStateRunning);
    const std::string good = proxyTestGet(origin.url("/a"));
    EXPECT_EQ(proxyTestBody(good), "served") << good;
}

// A handler told to stop from another thread leaves its connection alone (by
// then its owner may have closed it, and the number may name another file):
// what the handler waits for gives up at once, and the connection is shut
// only when the handler closes it.
TEST(HTTPResponseHandlerStop, AnAbortLeavesTheConnectionToItsOwner)
{
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    HTTPRequestHead request;
    request.method = "GET";
    request.url = "http://127.0.0.1/x";
    HTTPResponseHandler handler(std::move(request), ends[0], HTTPServer::sharedHTTPServer());
    handler.abort();
    char byte = 0;
    EXPECT_EQ(recv(ends[1], &byte, 1, MSG_DONTWAIT), -1) << "the connection was shut by the abort";
    EXPECT_EQ(errno, EAGAIN);
    // The answer gives up without writing; the handler then closes.
    handler.startResponse();
    handler.endResponse();
    EXPECT_EQ(recv(ends[1], &byte, 1, MSG_DONTWAIT), 0);
    close(ends[1]);
}

// A stop between the two steps of storing an answer leaves a new body beside
// the old headers: that pair is no stored copy. It is not revalidated with
// the old ETag, and not served when the origin is gone; each refusal is told
// in a line naming the address.
TEST_F(HTTPProxyTest, ABodyIsNeverServedWithTheHeadersOfAnotherAnswer)
{
    auto origin = std::make_unique<LoopbackHttpServer>();
    origin->route("/c.txt", 200, "version one");
    origin->setHeaders("/c.txt", "Content-Type: text/plain\r\nETag: \"v1\"\r\n");
    const std::string url = origin->url("/c.txt");
    EXPECT_EQ(proxyTestBody(proxyTestGet(url)), "version one");
    EXPECT_EQ(proxyTestBody(proxyTestGet(url)), "version one");
    EXPECT_NE(origin->lastReceived().find("If-None-Match: \"v1\""), std::string::npos) << origin->lastReceived();

    const auto breakThePair = [&url]
    {
        std::ofstream(ProxyHttpRequest::storagePathForURL(url), std::ios::binary | std::ios::trunc)
            << "version two, of another answer";
    };
    const std::string refusal = "[Proxy] the stored copy of '" + url + "' does not match its digest: not used";
    ZOR::Test::LogLineCapture log;
    breakThePair();
    const std::string fresh = proxyTestGet(url);
    EXPECT_EQ(proxyTestBody(fresh), "version one");
    EXPECT_EQ(origin->lastReceived().find("If-None-Match"), std::string::npos) << origin->lastReceived();
    EXPECT_EQ(log.count(refusal, LogLevel::Warning), 1u) << log.lines;

    breakThePair();
    origin.reset();
    const std::string offline = proxyTestGet(url);
    EXPECT_EQ(proxyTestStatus(offline), "504") << offline;
    EXPECT_EQ(offline.find("version two"), std::string::npos);
    EXPECT_EQ(log.count(refusal, LogLevel::Warning), 2u) << log.lines;
}

// Six clients fetch one address at once and the origin gives each another
// body: whichever answers are stored, the address keeps one whole copy (served
// once the origin is gone, and one of the bodies served), and no partial file
// is left in the cache.
TEST_F(HTTPProxyTest, ConcurrentFetchesOfOneAddressKeepAWholeStoredCopy)
{
    constexpr int kClients = 6;
    for (int run = 0; run < 20; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        std::string url;
        std::vector<std::string> answers(kClients);
        {
            LoopbackHttpServer origin;
            origin.route("/n.txt", 200, std::string(30000, 'n') + " answer ");
            origin.setHeaders("/n.txt", "Content-Type: text/plain\r\n");
            origin.numberBodies("/n.txt");
            url = origin.url("/n.txt");
            std::vector<std::thread> clients;
            for (int i = 0; i < kClients; ++i)
                clients.emplace_back([&answers, &url, i] { answers[i] = proxyTestGet(url); });
            for (std::thread& client : clients)
                client.join();
        }
        std::vector<std::string> served;
        for (const std::string& answer : answers)
        {
            EXPECT_EQ(proxyTestStatus(answer), "200") << answer.substr(0, 200);
            served.push_back(proxyTestBody(answer));
        }
        const std::string offline = proxyTestGet(url);
        ASSERT_EQ(proxyTestStatus(offline), "200") << offline.substr(0, 200);
        EXPECT_NE(std::find(served.begin(), served.end(), proxyTestBody(offline)), served.end());
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(ProxyHttpRequest::getCacheFolder(), ignored))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.ends_with(".body") || name.ends_with(".headers")) << name;
    }
}

// Thirty-two local clients that send their heads a byte now and then take no
// place a complete request needs: a normal GET among them is answered.
TEST_F(HTTPProxyTest, TricklingClientsDoNotKeepANormalRequestOut)
{
    LoopbackHttpServer origin;
    origin.route("/a", 200, "served");
    std::vector<int> slow;
    for (size_t i = 0; i < HTTPServer::kDefaultMaxConnections; ++i)
    {
        slow.push_back(proxyTestConnect());
        ASSERT_GE(slow.back(), 0);
        send(slow.back(), "GET /?url=", 10, MSG_NOSIGNAL);
    }
    ASSERT_TRUE(proxyTestWaitForIncoming(slow.size()));
    for (int round = 0; round < 2; ++round)
    {
        for (int s : slow)
            send(s, "x", 1, MSG_NOSIGNAL);
        const std::string good = proxyTestGet(origin.url("/a"));
        EXPECT_EQ(proxyTestStatus(good), "200") << good;
        EXPECT_EQ(proxyTestBody(good), "served");
    }
    // A stop closes them all, and the server starts again.
    HTTPServer::sharedHTTPServer().stop();
    EXPECT_EQ(HTTPServer::sharedHTTPServer().getIncomingCount(), 0u);
    for (int s : slow)
    {
        pollfd p{s, POLLIN, 0};
        char byte = 0;
        EXPECT_TRUE(poll(&p, 1, 2000) == 1 && recv(s, &byte, 1, 0) == 0) << "still open";
        close(s);
    }
    ASSERT_TRUE(HTTPServer::sharedHTTPServer().start());
    EXPECT_EQ(proxyTestBody(proxyTestGet(origin.url("/a"))), "served");
}

// A commit stopped after any of its steps (as a kill would stop it) leaves
// the old copy or the new one whole; the next start removes the partial files
// a stopped run left (and nothing else) and puts a body left beside its entry
// into place.
TEST_F(HTTPProxyTest, ACommitStoppedAfterAnyStepLeavesAWholeCopy)
{
    const std::string url = "http://o.test/kept.txt";
    const std::string folder = ProxyHttpRequest::getCacheFolder();
    const std::string stem = ProxyHttpRequest::md5Hex(url);
    const std::string oldBody = "version one";
    const std::string newBody = "version two, of another length";
    const auto commit = [&url](const std::string& body, const char* type, int part)
    {
        ProxyHttpRequest request;
        request.url = url;
        request.statusCode = 200;
        request.responseHeaders = {{"Content-Type", type}};
        request.downloadPath = ProxyHttpRequest::storagePathForURL(url) + ".part" + std::to_string(part);
        std::ofstream(request.downloadPath, std::ios::binary) << body;
        return request.commitToCache();
    };
    struct Case
    {
        int stopAfter;
        bool kept; // the new copy is the one stored
    };
    const Case cases[] = {{1, false}, {2, false}, {3, true}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("stopped after step " + std::to_string(c.stopAfter));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder, ignored);
        ASSERT_TRUE(commit(oldBody, "text/plain", 1));
        ProxyHttpRequest::setCommitStopsAfterStep(c.stopAfter);
        EXPECT_EQ(commit(newBody, "text/x-new", 2), c.stopAfter == 0);
        ProxyHttpRequest::setCommitStopsAfterStep(0);
        // What other runs left: partial files, and a file of someone else.
        std::ofstream(folder + "/" + stem + ".body.page12") << "cut";
        std::ofstream(folder + "/" + ProxyHttpRequest::md5Hex("http://o.test/b") + ".headers.part3") << "cut";
        std::ofstream(folder + "/notes.txt") << "not the cache's";

        const std::string& expected = c.kept ? newBody : oldBody;
        for (int pass = 0; pass < 2; ++pass)
        {
            i32 status = 0;
            HTTPHeaderList headers;
            std::string body;
            ASSERT_TRUE(ProxyHttpRequest::readCacheEntry(url, status, headers, body)) << "pass " << pass;
            EXPECT_EQ(body, expected);
            EXPECT_EQ(*ProxyHttpRequest::findHeader(headers, "Content-Type"), c.kept ? "text/x-new" : "text/plain");
            HTTPServer::sharedHTTPServer().stop();
            ASSERT_TRUE(HTTPServer::sharedHTTPServer().start());
        }
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{stem + ".body", stem + ".headers", "notes.txt"}));
        EXPECT_EQ(proxyTestReadFile(ProxyHttpRequest::storagePathForURL(url)), expected);
    }
}

// Six clients post different bodies to one address at once, and the origin's
// page names the body it was sent: each client gets the page of its own post,
// and no temporary file of theirs is left. A temporary file that a stopped run
// left is removed at the next start; a file of someone else beside it is not.
TEST_F(HTTPProxyTest, ConcurrentPostsToOneAddressEachGetTheirOwnPage)
{
    constexpr int kClients = 6;
    const std::string caches = LocalWebCache::getCachesDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(caches, ignored);
    const std::string leftover = caches + "/" + ProxyHttpRequest::md5Hex("http://o.test/form") + ".part99";
    std::ofstream(leftover) << "cut";
    std::ofstream(caches + "/notes.txt") << "not the proxy's";
    HTTPServer::sharedHTTPServer().stop();
    ASSERT_TRUE(HTTPServer::sharedHTTPServer().start());
    EXPECT_FALSE(std::filesystem::exists(leftover, ignored));

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        LoopbackHttpServer origin;
        origin.route("/form", 200, "<html><head><title>form</title></head><body><p>posted: ");
        origin.setHeaders("/form", "Content-Type: text/html\r\n");
        origin.echoBodies("/form");
        const std::string target = "/?url=" + ContentParser::escapeURL(origin.url("/form"));
        const auto posted = [round](int client)
        { return "client " + std::to_string(client) + " of round " + std::to_string(round); };
        std::vector<std::string> answers(kClients);
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i)
            clients.emplace_back(
                [&answers, &target, &posted, i]
                {
                    const std::string body = posted(i);
                    answers[i] = proxyTestExchange("POST " + target +
                                                   " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n"
                                                   "Content-Length: " +
                                                   std::to_string(body.size()) + "\r\n\r\n" + body);
                });
        for (std::thread& client : clients)
            client.join();
        for (int i = 0; i < kClients; ++i)
        {
            const std::string page = proxyTestBody(answers[i]);
            EXPECT_EQ(proxyTestStatus(answers[i]), "200") << answers[i].substr(0, 200);
            const size_t at = page.find("posted: ");
            EXPECT_NE(at, std::string::npos) << "client " << i << ": " << answers[i];
            if (at != std::string::npos)
            {
                EXPECT_EQ(page.substr(at + 8, page.find('<', at) - at - 8), posted(i)) << page;
            }
            EXPECT_EQ(proxyTestHeader(answers[i], "Content-Length"), std::to_string(page.size()));
        }
    }
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(caches, ignored))
        if (entry.is_regular_file(ignored))
            names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"notes.txt"}));
}

namespace
{
std::atomic<bool> g_proxyTestSetupReached{false};

// Holds a request between its making and its handing to the handler until
// the handler is told to stop (five seconds at most).
void proxyTestHoldUntilAborted(ProxyRequestResponseHandler& handler)
{
    g_proxyTestSetupReached = true;
    for (int i = 0; i < 500 && !handler.isAborted(); ++i)
        usleep(10000);
}
} // namespace

// A stop that comes while a handler sets up its request (told to stop before
// it holds the request) cancels that request at once: the origin, which would
// hold the page for ten seconds, is never asked, and the stop returns within a
// second.
TEST_F(HTTPProxyTest, AStopWhileARequestIsSetUpCancelsItAtOnce)
{
    LoopbackHttpServer origin;
    origin.route("/slow.html", 200, "<html><body>late</body></html>", true, true, "Content-Type: text/html\r\n");
    g_proxyTestSetupReached = false;
    ProxyRequestResponseHandler::setRequestSetupHook(&proxyTestHoldUntilAborted);
    std::string answer;
    std::thread client([&answer, &origin] { answer = proxyTestGet(origin.url("/slow.html")); });
    for (int i = 0; i < 500 && !g_proxyTestSetupReached; ++i)
        usleep(10000);
    const auto before = std::chrono::steady_clock::now();
    HTTPServer::sharedHTTPServer().stop();
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
    ProxyRequestResponseHandler::setRequestSetupHook(nullptr);
    client.join();
    EXPECT_TRUE(g_proxyTestSetupReached);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(origin.requests(), 0);
    EXPECT_EQ(answer, "");
}

namespace
{
constexpr const char* kProxyTestOtherHomeVariable = "ZOR_PROXY_TEST_OTHER_HOME";

// An origin that answers every request with one HTML page in two halves: the
// head and the first half at once, the rest once released (or after ten
// seconds).
class HalfWayOrigin
{
public:
    explicit HalfWayOrigin(std::string page) : m_page(std::move(page))
    {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_socket, 8) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~HalfWayOrigin()
    {
        m_stopping = true;
        m_accepting.join();
        close(m_socket);
    }
    HalfWayOrigin(const HalfWayOrigin&) = delete;
    HalfWayOrigin& operator=(const HalfWayOrigin&) = delete;

    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    void release() { m_released = true; }

private:
    void accept()
    {
        std::vector<std::thread> served;
        while (!m_stopping)
        {
            pollfd p{m_socket, POLLIN, 0};
            if (poll(&p, 1, 20) != 1)
                continue;
            const int client = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                served.emplace_back([this, client] { serve(client); });
        }
        for (std::thread& thread : served)
            thread.join();
    }
    void serve(int client)
    {
        // The whole request is read (head and declared body) before the
        // answer, so that closing never resets the connection.
        std::string request;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        size_t bodyLength = 0;
        for (;;)
        {
            if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
            {
                std::string lower = request.substr(0, headEnd);
                std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
                const size_t field = lower.find("\r\ncontent-length:");
                if (field != std::string::npos)
                    bodyLength = std::strtoul(lower.c_str() + field + 17, nullptr, 10);
            }
            if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength)
                break;
            const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        const size_t half = m_page.size() / 2;
        const std::string first =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(m_page.size()) +
            "\r\nConnection: close\r\n\r\n" + m_page.substr(0, half);
        send(client, first.data(), first.size(), MSG_NOSIGNAL);
        for (int i = 0; i < 1000 && !m_released && !m_stopping; ++i)
            usleep(10000);
        send(client, m_page.data() + half, m_page.size() - half, MSG_NOSIGNAL);
        close(client);
    }

    std::string m_page;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_accepting;
};

// The partial files with some bytes in them: those of the download cache
// ("<digest>.body.part7") and the temporary ones ("<digest>.part3").
std::vector<std::string> proxyTestPartialFiles()
{
    std::vector<std::string> found;
    const std::pair<std::string, const char*> places[] = {{ProxyHttpRequest::getCacheFolder(), ".body.part"},
                                                          {LocalWebCache::getCachesDirectory(), ".part"}};
    for (const auto& [folder, kind] : places)
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            if (entry.is_regular_file(ignored) && entry.path().filename().string().find(kind) != std::string::npos &&
                entry.file_size(ignored) > 0)
                found.push_back(entry.path().string());
    }
    return found;
}
} // namespace

// The part of another proxy started on the same home, in a process of its
// own: its start puts the cache folders in order (nothing in a normal run).
TEST(ProxyStartedInAnotherProcess, PutsTheFoldersInOrder)
{
    const char* home = std::getenv(kProxyTestOtherHomeVariable);
    if (home == nullptr)
        return;
    ShellPlatform::copyText(ShellPlatform::options().homeFolder, ShellOptions::kPathCapacity, home);
    ProxyHttpRequest::setCacheFolder((std::string(home) + "cache").c_str());
    ASSERT_TRUE(HTTPServer::sharedHTTPServer().start());
    HTTPServer::sharedHTTPServer().stop();
}

// A POST and a GET of a page are half-way through their answers, their
// partial files holding the first half:
// - another proxy started on the same home leaves those files alone: both
//   clients get the whole page, and the GET's is stored;
// - when the files are removed under way there is no answer left to send:
//   both get 504, nothing is stored, and a line tells why for each.
TEST_F(HTTPProxyTest, AnswersUnderWayKeepTheirPartialFilesOrFailWithoutThem)
{
    struct Case
    {
        bool removed;
        const char* path;
        const char* what;
    };
    const Case cases[] = {{false, "/kept.html", "another proxy starts"},
                          {true, "/cut.html", "the partial files are removed"}};
    const std::string text(20000, 'p');
    const std::string page = "<html><head><title>t</title></head><body><p>" + text + "</p></body></html>";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HalfWayOrigin origin(page);
        const std::string url = origin.url(c.path);
        const std::string target = "/?url=" + ContentParser::escapeURL(url);
        ZOR::Test::LogLineCapture log;
        std::string got;
        std::string posted;
        std::thread getter([&got, &url] { got = proxyTestGet(url); });
        std::thread poster(
            [&posted, &target] {
                posted = proxyTestExchange("POST " + target +
                                           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\n\r\nform");
            });
        std::vector<std::string> partials;
        for (int i = 0; i < 500 && partials.size() < 2; ++i)
        {
            usleep(10000);
            partials = proxyTestPartialFiles();
        }
        EXPECT_EQ(partials.size(), 2u);
        if (c.removed)
        {
            for (const std::string& partial : partials)
                std::filesystem::remove(partial);
        }
        else
        {
            const pid_t other = fork();
            if (other == 0)
            {
                setenv(kProxyTestOtherHomeVariable, m_home.path().c_str(), 1);
                execl("/proc/self/exe", "test_mobile", "--gtest_filter=ProxyStartedInAnotherProcess.*",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            int status = -1;
            EXPECT_TRUE(other > 0 && waitpid(other, &status, 0) == other && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0)
                << status;
            for (const std::string& partial : partials)
                EXPECT_TRUE(std::filesystem::exists(partial)) << partial;
        }
        origin.release();
        getter.join();
        poster.join();
        for (const std::string* answer : {&got, &posted})
        {
            if (c.removed)
            {
                EXPECT_EQ(proxyTestStatus(*answer), "504") << answer->substr(0, 200);
                continue;
            }
            const std::string body = proxyTestBody(*answer);
            EXPECT_EQ(proxyTestStatus(*answer), "200") << answer->substr(0, 200);
            EXPECT_NE(body.find(text), std::string::npos) << answer->substr(0, 200);
            EXPECT_EQ(proxyTestHeader(*answer, "Content-Length"), std::to_string(body.size()));
        }
        i32 status = 0;
        HTTPHeaderList headers;
        std::string stored;
        EXPECT_EQ(ProxyHttpRequest::readCacheEntry(url, status, headers, stored), !c.removed);
        EXPECT_EQ(stored.find(text) != std::string::npos, !c.removed);
        EXPECT_EQ(log.count("failed to load because 'the download file cannot be read back whole'", LogLevel::Warning),
                  c.removed ? 2u : 0u)
            << log.lines;
    }
}
