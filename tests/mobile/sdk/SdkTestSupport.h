#pragma once

// Shared pieces of the mobile SDK's network tests: the SDK's log captured
// line by line, one application home for the process, and a fixture with a
// loopback HTTPS server (test authority) whose certificate bundle is in place
// with its checksum configured, that runs requests on a worker thread as the
// SDK does.

#include "LoopbackHttpServer.h"
#include "TempFilePath.h"
#include "common/FileSystem.h"
#include "common/Init.h"
#include "common/SDKCurlHttp.h"
#include "common/SDKHttpRequest.h"
#include "common/SDKLog.h"
#include "common/db/KeyValueTable.h"
#include "common/ios/Device.h"
#include "platform/files/HomeFolders.h"
#include "platform/shell/ShellRunLoop.h"
#include "platform/system/KeyChain.h"
#include "platform/system/PlatformLog.h"
#include "platform/system/ProxySettings.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace SdkTest
{
// The SDK's log lines captured since the last clear.
class LogLines
{
public:
    void clear() { ZOR::PlatformLog::clearCaptured(); }
    std::string text() const { return ZOR::PlatformLog::captured(); }
    // A line whose text (after its bracketed tags) is exactly the given one.
    bool contains(const std::string& line) const { return text().find("] " + line + "\n") != std::string::npos; }
    bool containsPrefix(const std::string& prefix) const { return text().find("] " + prefix) != std::string::npos; }
    bool containsText(const std::string& part) const { return text().find(part) != std::string::npos; }
};

// An application home of its own (device folders and keychain), in place
// for the object's life.
class SdkHome
{
public:
    SdkHome() : m_root("sdk_home")
    {
        ZOR::HomeFolders::create((m_root.path() + "home").c_str());
        ZOR::KeyChain::setFile((m_root.path() + "keychain").c_str());
        ZOR::KeyChain::reset();
        ZOR::ProxySettings::reset();
        DeviceForgetCaches();
    }
    ~SdkHome()
    {
        ZOR::ShellRunLoop::main().runHandOvers();
        DeviceForgetCaches();
        ZOR::ProxySettings::reset();
        ZOR::KeyChain::setFile(nullptr);
        ZOR::HomeFolders::setHome(nullptr);
    }
    SdkHome(const SdkHome&) = delete;
    SdkHome& operator=(const SdkHome&) = delete;
    bool ready() const { return !m_root.path().empty(); }

private:
    ZOR::Test::TempFolder m_root;
};

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The first line of a raw request.
inline std::string requestLine(const std::string& raw)
{
    return raw.substr(0, raw.find("\r\n"));
}
// The body of a raw request.
inline std::string bodyOf(const std::string& raw)
{
    const size_t end = raw.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : raw.substr(end + 4);
}

// The SDK's preferences, in memory (tests never persist them).
inline void setProductPreference(const char* key, const char* value)
{
    MobileSDKAPI::Init::s_ProductPreferences.UpdateKey(key, value);
}
inline void removeProductPreference(const char* key)
{
    MobileSDKAPI::Init::s_ProductPreferences.DeleteKey(key);
}
inline void setUserPreference(const char* key, const char* value)
{
    MobileSDKAPI::Init::s_UserPreferences.UpdateKey(key, value);
}
inline void removeUserPreference(const char* key)
{
    MobileSDKAPI::Init::s_UserPreferences.DeleteKey(key);
}

// The product preferences the transport reads in these tests.
inline std::map<std::string, std::string>& transportPreferences()
{
    static std::map<std::string, std::string> values;
    return values;
}
inline bool readTransportPreference(const char* key, std::string& value)
{
    const auto it = transportPreferences().find(key);
    if (it == transportPreferences().end())
        return false;
    value = it->second;
    return true;
}

class HttpRequestFixture : public ::testing::Test
{
public:
    struct Answer
    {
        bool received = false;
        std::string body;
        unsigned int length = 0;
        bool verified = false;
    };

protected:
    void SetUp() override
    {
        ZOR::ShellRunLoop::setMainThread();
        m_home = std::make_unique<SdkHome>();
        ASSERT_TRUE(m_home->ready());
        const LoopbackHttpServer::TlsFiles& tls = LoopbackHttpServer::testAuthority();
        ASSERT_TRUE(tls.valid()) << "the openssl tool could not make the test authority";
        // One prototype for the process (initialisation may have registered it).
        if (msdk_HttpRequest::s_interface == nullptr)
            msdk_HttpRequest::RegisterInterface(Curl_CreateInstance());
        else
            msdk_HttpRequest::s_interface->Init();
        Curl_SetPreferenceReader(&readTransportPreference);
        const std::string authority = readWholeFile(tls.authorityCertificate);
        ASSERT_FALSE(authority.empty());
        {
            std::ofstream bundle(std::string(PathPrefix(MSDK_AREA_PRIVATE_USER_DATA)) + MSDK_CACERT_FILE,
                                 std::ios::binary | std::ios::trunc);
            bundle << authority;
        }
        m_hash = static_cast<unsigned int>(
            adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(authority.data()), authority.size()));
        setCertificateHash(m_hash);
        m_server = std::make_unique<LoopbackHttpServer>(tls);
        ASSERT_TRUE(m_server->ready());
        m_server->route("/echo", 200, "echoed");
        Common_SetMinimalLogLvl(MSDK_LOG_DEBUG);
        ZOR::PlatformLog::startCapture();
        m_logs.clear();
    }

    void TearDown() override
    {
        ZOR::PlatformLog::stopCapture();
        Common_SetMinimalLogLvl(MSDK_LOG_ERROR);
        m_server.reset();
        m_home.reset();
    }

    LoopbackHttpServer& server() { return *m_server; }
    LogLines& logs() { return m_logs; }
    unsigned int certificateHash() const { return m_hash; }
    void setCertificateHash(unsigned int hash) { transportPreferences()[MSDK_CACERT_FIELD] = std::to_string(hash); }

    // Builds a request, lets the test fill it, starts it on a worker thread
    // and returns what it received.
    Answer run(const std::function<void(msdk_HttpRequest&)>& fill, msdk_HttpRequestType type = MSDK_HTTP_GET)
    {
        Answer answer;
        std::thread worker(
            [&]
            {
                msdk_HttpRequest request(type);
                fill(request);
                request.Start();
                if (const char* result = request.GetResult())
                {
                    answer.received = true;
                    answer.body.assign(result, request.GetResultLength());
                }
                answer.length = request.GetResultLength();
                answer.verified = request.IsVerified();
            });
        worker.join();
        return answer;
    }

    // The same over a transport record set up as a request sets up its own,
    // for the transport's operations the request class does not offer.
    Answer runRecord(const std::function<void(msdk_HttpInterface*)>& fill, msdk_HttpRequestType type)
    {
        Answer answer;
        std::thread worker(
            [&]
            {
                msdk_HttpInterface* record = Curl_CreateInstance();
                if (record == nullptr)
                    return;
                record->type = type;
                record->bodyMode = MSDK_HTTP_BODY_NONE;
                fill(record);
                Curl_Start(record);
                if (record->content != nullptr)
                {
                    answer.received = true;
                    answer.body.assign(record->content, record->contentLength);
                }
                answer.length = record->contentLength;
                answer.verified = record->verified;
                Curl_DestroyInstance(record);
            });
        worker.join();
        return answer;
    }

private:
    std::unique_ptr<SdkHome> m_home;
    std::unique_ptr<LoopbackHttpServer> m_server;
    LogLines m_logs;
    unsigned int m_hash = 0;
};
} // namespace SdkTest
