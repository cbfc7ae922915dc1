#include "EngineHooksScope.h"
#include "TransferFixture.h"
#include "adapters/DownloadManager_iOS/BackgroundTransfertSessionController.h"
#include "engine/hooks/EngineDriverHooks.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace ZOR;
using transfertest::scripted;

namespace
{
struct Forward : TransferListener
{
    explicit Forward(BackgroundTransfertSessionController& c) : controller(c) {}
    void onTransferEvent(const TransferEvent& event) override { controller.onTransferEvent(event); }
    BackgroundTransfertSessionController& controller;
};

const char* const kMapsURL = "https://content.test/ep2/maps_ep2.ipk";

class SessionController : public transfertest::TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        controller.viewDidLoad();
    }
    void pump()
    {
        Forward forward(controller);
        scripted().pump(forward);
    }

    BackgroundTransfertSessionController controller;
};
} // namespace

TEST_F(SessionController, OneProcessWideSessionNamedByTheFirstNumber)
{
    EXPECT_EQ(controller.backgroundSession(1), controller.backgroundSession(0));
    EXPECT_EQ(controller.backgroundSession(0), &scripted());
    EXPECT_STREQ(BackgroundTransfertSessionController::getSessionIdentifier(), "com.mxl.larkfall0");
}

TEST_F(SessionController, IndicesStartAt100000AndRestartAfterClean)
{
    EXPECT_EQ(controller.startTask(kMapsURL), 100000);
    EXPECT_EQ(controller.startTask("https://content.test/ep2/sound_ep2.ipk"), 100001);
    // The same file again, without error: the running task stays.
    EXPECT_EQ(controller.startTask(kMapsURL), 100000);
    EXPECT_EQ(scripted().getTasks().size(), 2u);
    EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep2.ipk"), 100000);
    EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep"), -1);

    // After an error the file is issued again under a new index, error gone.
    scripted().taskFail(kMapsURL, TransferErrorCode::TimedOut, "timed out");
    pump();
    EXPECT_STREQ(controller.isThereErrorForLink("maps_ep2.ipk"), "Transfer Error");
    EXPECT_EQ(controller.startTask(kMapsURL), 100002);
    EXPECT_EQ(controller.isThereErrorForLink("maps_ep2.ipk"), nullptr);
    EXPECT_EQ(scripted().getTasks().size(), 3u);

    controller.clean();
    EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep2.ipk"), -1);
    EXPECT_EQ(controller.startTask(kMapsURL), 100000);
}

TEST_F(SessionController, URLsThatNameNoPlainFileStartNothing)
{
    for (const char* url : {"https://content.test/ep2/", "https://content.test/..", "https://content.test/a/.",
                            "https://content.test/a\\..\\b", "https://content.test"})
        EXPECT_EQ(controller.startTask(url), -1) << url;
    EXPECT_TRUE(scripted().getTasks().empty());
    // A report naming such a file makes no record either.
    scripted().taskProgress("https://content.test/..", 5, 10);
    pump();
    EXPECT_EQ(controller.getCurrentfileIdx(), 100000);
}

TEST_F(SessionController, NoTaskInvalidatesTheSessionAndAnswersMinusOne)
{
    scripted().setRefuseTasks(true);
    EXPECT_EQ(controller.startTask(kMapsURL), -1);
    EXPECT_TRUE(scripted().isInvalidated());
    EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep2.ipk"), -1);
}

TEST_F(SessionController, ProgressIsStoredAndUnknownTasksAreAdopted)
{
    const i32 index = controller.startTask(kMapsURL);
    scripted().taskProgress(kMapsURL, 250, 1000);
    // A task that an earlier run started reports after a relaunch.
    scripted().taskProgress("https://content.test/ep3/maps_ep3.ipk", 10, 40);
    pump();
    EXPECT_EQ(controller.getTotalBytesWrittenFromIdx(index), 250);
    EXPECT_EQ(controller.getTotalBytesExpectedToWriteFromlink("maps_ep2.ipk"), 1000);
    EXPECT_DOUBLE_EQ(controller.getProgressionFromIdx(index), 0.25);
    EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep3.ipk"), 100001);
    EXPECT_DOUBLE_EQ(controller.getProgressionFromLink("maps_ep3.ipk"), 0.25);
    EXPECT_EQ(controller.getCurrentfileIdx(), 100002);

    // Unknown index or name: zeros and nulls.
    EXPECT_EQ(controller.getProgressionFromIdx(7), 0.0);
    EXPECT_EQ(controller.getTotalBytesWrittenFromIdx(7), 0);
    EXPECT_EQ(controller.isThereErrorForIdx(7), nullptr);
    EXPECT_EQ(controller.getCopyResultForIdx(7), nullptr);
    EXPECT_EQ(controller.getProgressionFromLink("other.ipk"), 0.0);
}

// Byte counts past 2 GiB: the records, the progression and the free space a
// finished file needs are counted in 64 bits.
TEST_F(SessionController, ByteCountsPast2GiB)
{
    const i64 written = 3ll << 30;
    const i64 expected = 4ll << 30;
    const i32 index = controller.startTask(kMapsURL);
    scripted().taskProgress(kMapsURL, written, expected);
    pump();
    EXPECT_EQ(controller.getTotalBytesWrittenFromIdx(index), written);
    EXPECT_EQ(controller.getTotalBytesExpectedToWriteFromlink("maps_ep2.ipk"), expected);
    EXPECT_DOUBLE_EQ(controller.getProgressionFromIdx(index), 0.75);

    scripted().setFreeDiskSpace(static_cast<u64>(expected) * 2);
    const u8 body[] = {1};
    scripted().taskFinish(kMapsURL, body, 1);
    pump();
    EXPECT_STREQ(controller.isThereErrorForLink("maps_ep2.ipk"), "Disk error");
    EXPECT_DOUBLE_EQ(controller.getDiskSpace(), static_cast<f64>(expected) * 2 + 100000.0);
}

TEST_F(SessionController, FinishedFileNeedsTwiceItsSizePlus100000FreeBytes)
{
    const u8 body[] = {'i', 'p', 'k'};
    const struct
    {
        u64 freeBytes;
        const char* error;
        const char* copy;
    } cases[] = {{101999, "Disk error", nullptr}, {102000, nullptr, "OK"}};
    for (const auto& c : cases)
    {
        controller.clean();
        std::remove((m_support + "maps_ep2.ipk.landing").c_str());
        scripted().setFreeDiskSpace(c.freeBytes);
        controller.startTask(kMapsURL);
        scripted().taskProgress(kMapsURL, 1000, 1000);
        scripted().taskFinish(kMapsURL, body, 3);
        pump();
        EXPECT_STREQ(controller.isThereErrorForLink("maps_ep2.ipk"), c.error) << c.freeBytes;
        EXPECT_STREQ(controller.getCopyResultForLink("maps_ep2.ipk"), c.copy) << c.freeBytes;
        EXPECT_EQ(transfertest::exists(m_support + "maps_ep2.ipk.landing"), c.error == nullptr) << c.freeBytes;
    }
    // Copied under its landing name: its owner checks it before it goes in place.
    EXPECT_EQ(transfertest::readFile(m_support + "maps_ep2.ipk.landing"), "ipk");
    EXPECT_FALSE(transfertest::exists(m_support + "maps_ep2.ipk"));
    // The free space is read on the Documents folder's file system.
    EXPECT_EQ(std::string(scripted().getLastFreeSpacePath()), m_home + "/Documents/");
}

TEST_F(SessionController, DiskErrorRemembersTheNeedUntilSpaceIsFreed)
{
    scripted().setFreeDiskSpace(1000);
    controller.startTask(kMapsURL);
    scripted().taskProgress(kMapsURL, 1000, 1000);
    const u8 body[] = {0};
    scripted().taskFinish(kMapsURL, body, 1);
    pump();
    EXPECT_DOUBLE_EQ(controller.getDiskSpace(), 102000.0);
    EXPECT_FALSE(controller.isFreeSpaceIncreased());
    scripted().setFreeDiskSpace(102001);
    EXPECT_TRUE(controller.isFreeSpaceIncreased());
}

TEST_F(SessionController, TransferFailuresBecomeErrorTexts)
{
    const struct
    {
        i32 code;
        const char* text;
        f64 diskSpace;
    } cases[] = {
        {TransferErrorCode::NotConnectedToInternet, "Connection Error", 0.0},
        {TransferErrorCode::NoSpaceLeftOnDevice, "Disk error", 262144000.0},
        {TransferErrorCode::TimedOut, "Transfer Error", 0.0},
        {TransferErrorCode::BadServerResponse, "Transfer Error", 0.0},
    };
    for (const auto& c : cases)
    {
        controller.viewDidLoad();
        // Failures of tasks this run never started adopt them too.
        scripted().taskFail(kMapsURL, c.code, "failed");
        pump();
        EXPECT_EQ(controller.getDownloadingIdxFromFileName("maps_ep2.ipk"), 100000) << c.code;
        EXPECT_STREQ(controller.isThereErrorForIdx(100000), c.text) << c.code;
        EXPECT_DOUBLE_EQ(controller.getDiskSpace(), c.diskSpace) << c.code;
    }
    controller.eraseErrorForIdx(100000);
    EXPECT_EQ(controller.isThereErrorForLink("maps_ep2.ipk"), nullptr);
}

TEST_F(SessionController, CopyFailureIsRecorded)
{
    // No downloaded-data folder to copy into.
    const std::string command = "rm -rf '" + m_support + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    controller.startTask(kMapsURL);
    const u8 body[] = {1};
    scripted().taskFinish(kMapsURL, body, 1);
    pump();
    EXPECT_STREQ(controller.isThereErrorForLink("maps_ep2.ipk"), "Copy Error");
    EXPECT_STREQ(controller.getCopyResultForLink("maps_ep2.ipk"), "NOTOK");
}

namespace
{
int g_handlerCalls = 0;
bool g_handlerStored = false;
void handler(void* user)
{
    *static_cast<int*>(user) += 1;
}
bool takeHandler(BackgroundTransfertSessionController::CompletionHandler& out, void*& user)
{
    if (!g_handlerStored)
        return false;
    g_handlerStored = false; // the delegate's copy is cleared
    out = handler;
    user = &g_handlerCalls;
    return true;
}
} // namespace

TEST_F(SessionController, EventsDeliveredCallsTheStoredHandlerOnce)
{
    ZOR::Test::EngineHooksScope hooks;
    EngineDriverHooks driver;
    driver.takeBackgroundSessionCompletionHandler = takeHandler;
    setEngineDriverHooks(driver);
    g_handlerStored = true;
    scripted().eventsDelivered();
    scripted().eventsDelivered();
    pump();
    EXPECT_EQ(g_handlerCalls, 1);
}

TEST(TransferPercent, QuotientsBecomeTruncatedPercents)
{
    const struct
    {
        f64 quotient;
        i32 percent;
    } cases[] = {{0.0, 0}, {0.257, 25}, {0.999, 99}, {1.0, 100}, {-0.5, -50}};
    for (const auto& c : cases)
        EXPECT_EQ(BackgroundTransfertSessionController::progressionToPercent(c.quotient), c.percent) << c.quotient;
    EXPECT_EQ(BackgroundTransfertSessionController::progressionToPercent(std::nan("")), 0);
    // Written 5 of an unknown size reported as -1.
    EXPECT_LE(BackgroundTransfertSessionController::progressionToPercent(5.0 / -1.0), 0);
    EXPECT_EQ(BackgroundTransfertSessionController::progressionToPercent(std::numeric_limits<f64>::infinity()),
              0x7FFFFFFF);
}
