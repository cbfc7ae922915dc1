#include "LoopbackHttpServer.h" // tests/support
#include "TempFilePath.h"       // tests/support
#include "platform/transfer/CurlTransferTransport.h"
#include "platform/transfer/ScriptedTransferTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

using namespace ZOR;

namespace
{
struct Recorder : TransferListener
{
    std::vector<TransferEvent> events;
    // Reads a temporary file while it still exists (it goes after the event).
    std::vector<std::string> finishedBodies;
    void onTransferEvent(const TransferEvent& event) override
    {
        events.push_back(event);
        if (event.kind == TransferEvent::TaskFinished)
        {
            std::ifstream in(event.tempPath, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            finishedBodies.push_back(text.str());
        }
    }
    const TransferEvent* last(TransferEvent::Kind kind) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
};

// Pumps until an event of 'kind' arrives (bounded wait).
bool pumpUntil(TransferTransport& transport, Recorder& recorder, TransferEvent::Kind kind, u64 id)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline)
    {
        transport.pump(recorder);
        for (const TransferEvent& e : recorder.events)
            if (e.kind == kind && (id == 0 || e.id == id))
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string makeTempFolder()
{
    char pattern[] = "/tmp/zor_transport_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string();
}

bool fileExists(const std::string& path)
{
    std::ifstream in(path);
    return in.good();
}
} // namespace

TEST(TransferNames, PlainFileNamesOnly)
{
    const struct
    {
        const char* name;
        bool plain;
    } cases[] = {
        {"ep3_manifest.json", true}, {"maps ep2.ipk", true}, {"", false},     {".", false},           {"..", false},
        {"../secret", false},        {"a/b", false},         {"a\\b", false}, {"line\nbreak", false}, {"...", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
    EXPECT_FALSE(isPlainFileName(nullptr));
}

TEST(TransferNames, LastPathComponentOfURL)
{
    const struct
    {
        const char* url;
        const char* component;
    } cases[] = {
        {"https://host/dlc/ep3/dlc_manifest.json", "dlc_manifest.json"},
        {"https://host/a/file.ipk?sig=1/2#frag", "file.ipk"},
        {"https://host/dir/", ""},
        {"https://host", ""},
        {"https://host/..", ".."},
        {"plain.bin", "plain.bin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lastPathComponentOfURL(c.url), c.component) << c.url;
}

TEST(ScriptedTransport, ReportsReachTheListenerOnlyWhenPumped)
{
    const ZOR::Test::TempFolder folder("transport");
    ScriptedTransferTransport transport(folder.path().c_str());
    const u64 id = transport.startTask("https://host/a.bin");
    ASSERT_NE(id, 0u);
    const u8 body[] = {1, 2, 3};
    transport.taskProgress("https://host/a.bin", 3, 3);
    transport.taskFinish("https://host/a.bin", body, 3);
    EXPECT_EQ(transport.getPendingEventCount(), 3u);

    Recorder recorder;
    EXPECT_EQ(transport.pump(recorder), 3u);
    ASSERT_EQ(recorder.finishedBodies.size(), 1u);
    EXPECT_EQ(recorder.finishedBodies[0], std::string("\1\2\3"));
    // The temporary file is gone once its event was handled.
    EXPECT_FALSE(fileExists(recorder.last(TransferEvent::TaskFinished)->tempPath));

    // A cancelled connection's queued reports are dropped, later ones too.
    const u64 connection = transport.openConnection("https://host/m", 240);
    transport.connectionResponse(connection, 10);
    transport.cancelConnection(connection);
    transport.connectionFinish(connection);
    Recorder afterCancel;
    EXPECT_EQ(transport.pump(afterCancel), 0u);
}

class CurlTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = makeTempFolder();
        ASSERT_FALSE(m_folder.empty());
        CurlTransferTransport::Settings settings;
        settings.tempFolder = m_folder;
        settings.allowLoopbackHttp = true;
        m_transport = std::make_unique<CurlTransferTransport>(settings);
    }
    void TearDown() override
    {
        m_transport.reset();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        EXPECT_FALSE(error) << error.message();
    }

    std::string m_folder;
    LoopbackHttpServer m_server;
    std::unique_ptr<CurlTransferTransport> m_transport;
};

TEST_F(CurlTransport, ForegroundConnectionHandsResponseDataAndEnd)
{
    const std::string body(70000, 'x');
    m_server.route("/dlc/dlc_manifest.json", 200, body);
    const u64 id = m_transport->openConnection(m_server.url("/dlc/dlc_manifest.json").c_str(), 240);
    ASSERT_NE(id, 0u);
    Recorder recorder;
    ASSERT_TRUE(pumpUntil(*m_transport, recorder, TransferEvent::ConnectionFinished, id));
    const TransferEvent* response = recorder.last(TransferEvent::ConnectionResponse);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->expected, 70000);
    std::string received;
    for (const TransferEvent& e : recorder.events)
        if (e.kind == TransferEvent::ConnectionData)
            received.append(e.data.begin(), e.data.end());
    EXPECT_EQ(received, body);
    EXPECT_EQ(recorder.last(TransferEvent::ConnectionFailed), nullptr);
}

TEST_F(CurlTransport, FailuresAreReportedWithTheirCodes)
{
    // An error status is a failure, not a body to hand over.
    m_server.route("/gone.json", 404, "not here");
    const u64 missing = m_transport->openConnection(m_server.url("/gone.json").c_str(), 240);
    Recorder recorder;
    ASSERT_TRUE(pumpUntil(*m_transport, recorder, TransferEvent::ConnectionFailed, missing));
    EXPECT_EQ(recorder.last(TransferEvent::ConnectionFailed)->errorCode, TransferErrorCode::BadServerResponse);
    EXPECT_EQ(recorder.last(TransferEvent::ConnectionData), nullptr);

    // Nobody listens on port 1 of the loopback.
    const u64 refused = m_transport->openConnection("http://127.0.0.1:1/x.json", 240);
    ASSERT_TRUE(pumpUntil(*m_transport, recorder, TransferEvent::ConnectionFailed, refused));
    EXPECT_EQ(recorder.last(TransferEvent::ConnectionFailed)->errorCode, TransferErrorCode::CannotConnectToHost);

    const u64 task = m_transport->startTask(m_server.url("/absent.ipk").c_str());
    ASSERT_TRUE(pumpUntil(*m_transport, recorder, TransferEvent::TaskCompleted, task));
    EXPECT_EQ(recorder.last(TransferEvent::TaskCompleted)->errorCode, TransferErrorCode::BadServerResponse);
    EXPECT_EQ(recorder.last(TransferEvent::TaskFinished), nullptr);
}

TEST_F(CurlTransport, PlainHttpOnlyToLoopbackAndOnlyWhenAllowed)
{
    EXPECT_TRUE(m_transport->isURLAllowed("http://127.0.0.1:8080/a"));
    EXPECT_TRUE(m_transport->isURLAllowed("https://content.example/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("http://content.example/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("ftp://127.0.0.1/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("file:///etc/passwd"));
    // Loopback means an address (or localhost), not a name that looks like one.
    EXPECT_TRUE(m_transport->isURLAllowed("http://localhost:8080/a"));
    EXPECT_TRUE(m_transport->isURLAllowed("http://[::1]:8080/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("http://127.example.com/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("http://127.0.0.1.example.com/a"));
    EXPECT_FALSE(m_transport->isURLAllowed("http://0.0.0.0:8080/a"));
    // Refused before any connection is made.
    EXPECT_EQ(m_transport->openConnection("http://content.example/a", 240), 0u);
    EXPECT_EQ(m_transport->startTask("http://content.example/a"), 0u);

    CurlTransferTransport strict;
    EXPECT_FALSE(strict.isURLAllowed("http://127.0.0.1:8080/a"));
    EXPECT_TRUE(strict.isURLAllowed("https://127.0.0.1:8080/a"));
}

TEST_F(CurlTransport, BackgroundTaskFinishesToATemporaryFile)
{
    m_server.route("/ep2/maps_ep2.ipk", 200, "bundle bytes");
    const u64 id = m_transport->startTask(m_server.url("/ep2/maps_ep2.ipk").c_str());
    ASSERT_NE(id, 0u);
    Recorder recorder;
    ASSERT_TRUE(pumpUntil(*m_transport, recorder, TransferEvent::TaskCompleted, id));
    ASSERT_EQ(recorder.finishedBodies.size(), 1u);
    EXPECT_EQ(recorder.finishedBodies[0], "bundle bytes");
    const TransferEvent* progress = recorder.last(TransferEvent::TaskProgress);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->written, 12);
    EXPECT_EQ(progress->expected, 12);
    EXPECT_EQ(recorder.last(TransferEvent::TaskCompleted)->errorCode, TransferErrorCode::None);
    EXPECT_FALSE(fileExists(recorder.last(TransferEvent::TaskFinished)->tempPath));
    EXPECT_GT(m_transport->getFreeDiskSpace(m_folder.c_str()), 0u);
    EXPECT_EQ(m_transport->getFreeDiskSpace("/no/such/folder"), 0u);
}

TEST_F(CurlTransport, TasksLeftRunningAreTakenUpByTheNextRun)
{
    const std::string journal = m_folder + "tasks.journal";
    m_server.route("/ep3/maps_ep3.ipk", 200, "episode three", true, true);
    const std::string url = m_server.url("/ep3/maps_ep3.ipk");
    {
        CurlTransferTransport::Settings settings;
        settings.tempFolder = m_folder;
        settings.journalPath = journal;
        settings.allowLoopbackHttp = true;
        CurlTransferTransport firstRun(settings);
        ASSERT_NE(firstRun.startTask(url.c_str()), 0u);
        // The first request stalls; the process "ends" with it still running.
        for (int i = 0; i < 4000 && m_server.requests() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(m_server.requests(), 1);
    }
    m_server.release();
    CurlTransferTransport::Settings settings;
    settings.tempFolder = m_folder;
    settings.journalPath = journal;
    settings.allowLoopbackHttp = true;
    CurlTransferTransport secondRun(settings);
    Recorder recorder;
    ASSERT_TRUE(pumpUntil(secondRun, recorder, TransferEvent::TaskCompleted, 0));
    const TransferEvent* finished = recorder.last(TransferEvent::TaskFinished);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->url, url);
    EXPECT_EQ(recorder.finishedBodies[0], "episode three");
    // Done: the journal no longer lists it.
    std::ifstream in(journal);
    std::string line;
    EXPECT_FALSE(std::getline(in, line) && !line.empty());
}
