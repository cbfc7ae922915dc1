#include "platform/system/WebFetch.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "platform/transfer/CurlTransferTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace ZOR
{
namespace WebFetch
{
namespace
{
std::atomic<TransferTransport*> g_transport{nullptr};

class ConnectionReader : public TransferListener
{
public:
    ConnectionReader(u64 id, std::string& body, u32 maxBytes) : m_id(id), m_body(body), m_maxBytes(maxBytes) {}

    void onTransferEvent(const TransferEvent& event) override
    {
        if (event.id != m_id || m_done)
            return;
        switch (event.kind)
        {
        case TransferEvent::ConnectionData:
            if (m_body.size() + event.data.size() > m_maxBytes)
            {
                m_failure = "answer too long";
                m_done = true;
                return;
            }
            m_body.append(reinterpret_cast<const char*>(event.data.data()), event.data.size());
            break;
        case TransferEvent::ConnectionFailed:
            m_failure = event.errorText.empty() ? "connection failed" : event.errorText;
            m_done = true;
            break;
        case TransferEvent::ConnectionFinished:
            m_done = true;
            break;
        default:
            break;
        }
    }

    bool isDone() const { return m_done; }
    const std::string& getFailure() const { return m_failure; }

private:
    u64 m_id;
    std::string& m_body;
    u32 m_maxBytes;
    bool m_done = false;
    std::string m_failure;
};
} // namespace

bool escapeComponent(const char* text, String8& out)
{
    out.clear();
    if (!text)
        return false;
    if (!text[0])
        return true;
    char* escaped = curl_easy_escape(nullptr, text, static_cast<int>(std::strlen(text)));
    if (!escaped)
    {
        ZOR_LOG_ERROR("[WebFetch] cannot encode a URL part");
        return false;
    }
    out = escaped;
    curl_free(escaped);
    return true;
}

void setTransport(TransferTransport* transport)
{
    g_transport = transport;
}

bool fetch(const char* url, std::string& body, u32 timeoutSeconds, u32 maxBytes)
{
    body.clear();
    if (!url || std::strncmp(url, "https://", 8) != 0)
    {
        ZOR_LOG_ERROR("[WebFetch] refused \"%s\": only https is read", url ? url : "");
        return false;
    }
    if (timeoutSeconds == 0)
        timeoutSeconds = DefaultTimeoutSeconds;
    TransferTransport* transport = g_transport;
    std::unique_ptr<CurlTransferTransport> own;
    if (!transport)
    {
        own = std::make_unique<CurlTransferTransport>();
        transport = own.get();
    }
    const u64 id = transport->openConnection(url, timeoutSeconds);
    if (id == 0)
    {
        ZOR_LOG_ERROR("[WebFetch] no connection to %s", url);
        return false;
    }
    ConnectionReader reader(id, body, maxBytes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (true)
    {
        transport->pump(reader);
        if (reader.isDone())
            break;
        if (std::chrono::steady_clock::now() >= deadline)
        {
            transport->cancelConnection(id);
            body.clear();
            ZOR_LOG_ERROR("[WebFetch] %s: no answer within %u s", url, timeoutSeconds);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!reader.getFailure().empty())
    {
        transport->cancelConnection(id);
        body.clear();
        ZOR_LOG_ERROR("[WebFetch] %s: %s", url, reader.getFailure().c_str());
        return false;
    }
    return true;
}
} // namespace WebFetch
} // namespace ZOR
