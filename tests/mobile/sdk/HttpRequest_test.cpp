// The SDK's HTTP requests over libcurl against a loopback HTTPS server whose
// certificate is signed by a throwaway test authority: the GET form, bodies,
// multipart forms, the certificate bundle's checksum rule, the response cap,
// redirects and the redaction of secrets in the log.

#include "LoopbackHttpServer.h"
#include "SdkTestSupport.h"
#include "common/SDKCurlHttp.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
using SdkTest::bodyOf;
using SdkTest::HttpRequestFixture;
using SdkTest::requestLine;

TEST_F(HttpRequestFixture, GetComposesEscapedQueryInCallOrder)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> parameters;
        const char* target;
    };
    const Case cases[] = {
        {{{"name", "a b"}, {"level", "3&4"}}, "/echo?name=a%20b&level=3%264"},
        {{}, "/echo?"},
        {{{"empty", nullptr}}, "/echo?empty="},
    };
    for (const Case& c : cases)
    {
        const std::string url = server().url("/echo");
        const Answer answer = run(
            [&](msdk_HttpRequest& request)
            {
                request.SetUrl(url.c_str());
                for (const auto& parameter : c.parameters)
                    request.AddParameter(parameter.first, parameter.second);
            });
        EXPECT_EQ(answer.body, "echoed") << c.target;
        EXPECT_EQ(requestLine(server().lastReceived()), std::string("GET ") + c.target + " HTTP/1.1");
    }
}

TEST_F(HttpRequestFixture, BodiesByMethodAndRawDataMisuse)
{
    const std::string url = server().url("/echo");
    // POST, PUT and DELETE send the parameters as their body.
    const struct
    {
        msdk_HttpRequestType type;
        const char* method;
    } methods[] = {{MSDK_HTTP_POST, "POST"}, {MSDK_HTTP_PUT, "PUT"}, {MSDK_HTTP_DELETE, "DELETE"}};
    for (const auto& m : methods)
    {
        run(
            [&](msdk_HttpRequest& request)
            {
                request.SetUrl(url.c_str());
                request.AddParameter("name", "a b");
                request.AddParameter("x", "1");
            },
            m.type);
        const std::string received = server().lastReceived();
        EXPECT_EQ(requestLine(received), std::string(m.method) + " /echo HTTP/1.1");
        EXPECT_EQ(bodyOf(received), "name=a%20b&x=1") << m.method;
    }

    // A raw body is sent as it is; parameters after it are refused and logged.
    logs().clear();
    const char raw[] = "{\"raw\":true}";
    runRecord(
        [&](msdk_HttpInterface* record)
        {
            record->url = url.c_str();
            Curl_SetRawData(record, raw, false);
            Curl_AddParameter(record, "late", "1");
            Curl_SetRawData(record, "second", true);
        },
        MSDK_HTTP_POST);
    EXPECT_EQ(bodyOf(server().lastReceived()), raw);
    EXPECT_TRUE(logs().contains(" funtion SetRawData allready Called AddParam ignored"));
    EXPECT_TRUE(logs().contains("Curl_SetRawData : RequestBody allready exist SetRawData ignored"));
}

TEST_F(HttpRequestFixture, CertificateBundleIsUsedOnlyWithItsChecksum)
{
    const std::string url = server().url("/echo");
    // The matching checksum trusts the test authority.
    Answer answer = run([&](msdk_HttpRequest& request) { request.SetUrl(url.c_str()); });
    EXPECT_EQ(answer.body, "echoed");

    // Any other checksum leaves libcurl's own store, which does not know the
    // test authority: the handshake fails, is logged, and nothing is returned.
    const int failuresBefore = server().handshakeFailures();
    setCertificateHash(certificateHash() + 1);
    logs().clear();
    answer = run([&](msdk_HttpRequest& request) { request.SetUrl(url.c_str()); });
    EXPECT_FALSE(answer.received);
    EXPECT_EQ(answer.length, 0u);
    // The server sees the refused handshake on its own thread, maybe after
    // the client has given up: wait for it (bounded).
    for (int waited = 0; waited < 200 && server().handshakeFailures() == failuresBefore; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server().handshakeFailures(), failuresBefore + 1);
    EXPECT_TRUE(logs().containsPrefix("An error occured during the HTTP request : "));
    // The default store is taken silently: the failed transfer is the report.
    EXPECT_FALSE(logs().containsPrefix("[Curl] certificate bundle")) << logs().text();
}

TEST_F(HttpRequestFixture, ResponseLargerThanTheCapFailsTheRequest)
{
    server().route("/large", 200, std::string(5000, 'z'));
    server().route("/fits", 200, std::string(900, 'y'));
    msdk_HttpRequest::SetMaxResponseLength(1024);
    const std::string large = server().url("/large");
    const std::string fits = server().url("/fits");
    const Answer refused = run([&](msdk_HttpRequest& request) { request.SetUrl(large.c_str()); });
    const Answer kept = run([&](msdk_HttpRequest& request) { request.SetUrl(fits.c_str()); });
    msdk_HttpRequest::SetMaxResponseLength(8u << 20);
    EXPECT_FALSE(refused.received);
    EXPECT_TRUE(logs().contains("[Curl] response larger than 1024 bytes refused"));
    EXPECT_EQ(kept.length, 900u);
}

TEST_F(HttpRequestFixture, RedirectsFollowOnlyToWebSchemes)
{
    server().route("/moved", 302, "", true, false, "Location: /echo\r\n");
    const std::string moved = server().url("/moved");
    const Answer followed = run([&](msdk_HttpRequest& request) { request.SetUrl(moved.c_str()); });
    EXPECT_EQ(followed.body, "echoed");
    EXPECT_TRUE(followed.verified);
    // A long chain of redirects is followed to its end (the time-out bounds
    // a loop).
    for (int hop = 0; hop < 12; ++hop)
        server().route(("/hop" + std::to_string(hop)).c_str(), 302, "", true, false,
                       "Location: " + std::string(hop == 11 ? "/echo" : "/hop" + std::to_string(hop + 1)) + "\r\n");
    const std::string chain = server().url("/hop0");
    EXPECT_EQ(run([&](msdk_HttpRequest& request) { request.SetUrl(chain.c_str()); }).body, "echoed");
    // A request begun over TLS does not continue in the clear; a plain
    // request answers, unverified.
    LoopbackHttpServer plain;
    ASSERT_TRUE(plain.ready());
    plain.route("/echo", 200, "in the clear");
    const std::string plainEcho = plain.url("/echo");
    server().route("/downgrade", 302, "", true, false, "Location: " + plainEcho + "\r\n");
    const std::string downgrade = server().url("/downgrade");
    logs().clear();
    EXPECT_FALSE(run([&](msdk_HttpRequest& request) { request.SetUrl(downgrade.c_str()); }).received);
    EXPECT_TRUE(logs().contains("[Curl] a redirect from https to another scheme was refused")) << logs().text();
    EXPECT_TRUE(plain.received().empty());
    const Answer clear = run([&](msdk_HttpRequest& request) { request.SetUrl(plainEcho.c_str()); });
    EXPECT_EQ(clear.body, "in the clear");
    EXPECT_FALSE(clear.verified);
    // Other schemes are refused before any connection (libcurl's
    // "unsupported protocol"), whatever libcurl would follow by default.
    for (const std::string& target :
         {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(server().port()) + "/x",
          std::string("gopher://127.0.0.1/")})
    {
        server().route("/elsewhere", 302, "", true, false, "Location: " + target + "\r\n");
        const std::string url = server().url("/elsewhere");
        logs().clear();
        EXPECT_FALSE(run([&](msdk_HttpRequest& request) { request.SetUrl(url.c_str()); }).received) << target;
        EXPECT_TRUE(logs().containsPrefix("An error occured during the HTTP request : 1 ")) << target << logs().text();
    }
}

TEST_F(HttpRequestFixture, MultipartCarriesPartsAndLongFields)
{
    const std::string url = server().url("/echo");
    const std::string longName(400, 'n');
    const std::string longValue(600, 'v');
    const char picture[] = "PNG\x01\x02 bytes";
    run(
        [&](msdk_HttpRequest& request)
        {
            request.SetUrl(url.c_str());
            request.AddParameter(longName.c_str(), longValue.c_str());
            request.AddParameter("caption", "a b");
            request.UploadBuffer(picture, sizeof(picture) - 1, "source");
        },
        MSDK_HTTP_GET);
    const std::string received = server().lastReceived();
    EXPECT_EQ(requestLine(received), "POST /echo HTTP/1.1");
    EXPECT_NE(received.find("Content-Type: multipart/form-data"), std::string::npos);
    EXPECT_NE(received.find("name=\"" + longName + "\"\r\n\r\n" + longValue + "\r\n"), std::string::npos);
    // Field values stay percent-encoded.
    EXPECT_NE(received.find("name=\"caption\"\r\n\r\na%20b\r\n"), std::string::npos);
    EXPECT_NE(received.find("name=\"source\"; filename=\"source\""), std::string::npos);
    EXPECT_NE(received.find(std::string(picture, sizeof(picture) - 1)), std::string::npos);
    EXPECT_EQ(received.find("Expect: 100-continue"), std::string::npos);
}

TEST_F(HttpRequestFixture, MultipartSplitsARawBodyIntoFields)
{
    // A raw body beside an uploaded part is split into form fields too.
    const std::string url = server().url("/echo");
    const char picture[] = "PNG";
    runRecord(
        [&](msdk_HttpInterface* record)
        {
            record->url = url.c_str();
            Curl_SetRawData(record, "title=a%20b&n=7", true);
            Curl_UploadBuffer(record, picture, 3, "source");
        },
        MSDK_HTTP_POST);
    const std::string received = server().lastReceived();
    EXPECT_EQ(requestLine(received), "POST /echo HTTP/1.1");
    EXPECT_NE(received.find("name=\"title\"\r\n\r\na%20b\r\n"), std::string::npos);
    EXPECT_NE(received.find("name=\"n\"\r\n\r\n7\r\n"), std::string::npos);
    EXPECT_NE(received.find("name=\"source\"; filename=\"source\""), std::string::npos);
}

TEST(HttpRecord, NewRecordIsClearedWhateverTheAllocatorLeaves)
{
    // A host allocator that leaves its blocks dirty must not leak into the
    // record's response and URL fields.
    const msdk_AllocFunction saved = msdk_Alloc;
    msdk_Alloc = [](size_t size) -> void*
    {
        void* block = std::malloc(size == 0 ? 1 : size);
        if (block != nullptr)
            std::memset(block, 0xA5, size);
        return block;
    };
    msdk_HttpInterface* record = Curl_CreateInstance();
    msdk_Alloc = saved;
    ASSERT_NE(record, nullptr);
    const bool clear = record->url == nullptr && record->header == nullptr && record->headerLength == 0 &&
                       record->content == nullptr && record->contentLength == 0 && !record->verified;
    EXPECT_TRUE(clear);
    EXPECT_EQ(record->type, MSDK_HTTP_GET);
    EXPECT_EQ(record->bodyMode, MSDK_HTTP_BODY_BARE);
    if (clear)
        Curl_DestroyInstance(record);
}

TEST_F(HttpRequestFixture, SecretsAreRedactedInLoggedUrlsAndFields)
{
    const std::string url = server().url("/echo");
    logs().clear();
    run(
        [&](msdk_HttpRequest& request)
        {
            request.SetUrl(url.c_str());
            request.AddParameter("devicetoken", "c0ffee42");
            request.AddParameter("action", "register");
        });
    run(
        [&](msdk_HttpRequest& request)
        {
            request.SetUrl(url.c_str());
            request.AddParameter("access_token", "c0ffee42");
        },
        MSDK_HTTP_POST);
    EXPECT_FALSE(logs().containsText("c0ffee42"));
    EXPECT_TRUE(logs().containsText("devicetoken=***&action=register"));
    EXPECT_TRUE(logs().contains("FIELDS : access_token=***"));

    const struct
    {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://h/p?key=1&a=2#top", "https://h/p?key=***&a=2#top"},
        {"https://h/p", "https://h/p"},
        {"https://h/p?Password=x&sig=y", "https://h/p?Password=***&sig=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(msdk_RedactUrl(c.url), c.logged);
}

TEST_F(HttpRequestFixture, StartOnTheMainThreadIsRefused)
{
    const std::string url = server().url("/echo");
    const int before = server().requests();
    msdk_HttpRequest request(MSDK_HTTP_GET, url.c_str());
    request.Start(); // this test's thread is the main one
    EXPECT_EQ(request.GetResult(), nullptr);
    EXPECT_EQ(server().requests(), before);
    EXPECT_TRUE(logs().contains("[Curl] a request may not be started on the main thread"));
}
} // namespace
