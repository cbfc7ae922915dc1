// Request pools, the id allocator, and the texts of the SDK's enumerations.

#include "common/IdManager.h"
#include "common/RequestPool.h"
#include "common/SDKTypes.h"
#include "platform/system/PlatformLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
struct SdkPoolResult
{
    int value = 0;
    const char* text = nullptr;
};

using SdkTestPool = MobileSDKAPI::RequestPool<SdkPoolResult, static_cast<msdk_RequestType>(5)>;
} // namespace

TEST(MobileSDKRequestPool, SlotsAreHandedOutReleasedAndReused)
{
    SdkTestPool pool(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pool.AddRequest(), i);
    EXPECT_EQ(pool.AddRequest(), -1);
    pool.SetRequestResult(3, SdkPoolResult{42, "x"});
    pool.SetRequestState(3, MSDK_ENDED);
    EXPECT_EQ(pool.GetRequestState(3), MSDK_ENDED);
    EXPECT_EQ(pool.GetRequestResult(3).value, 42);
    EXPECT_TRUE(pool.IsRequestIDValid(3));

    pool.ReleaseRequest(3);
    EXPECT_FALSE(pool.IsRequestIDValid(3));
    ZOR::PlatformLog::startCapture();
    EXPECT_EQ(pool.GetRequestState(3), MSDK_NOT_ALLOCATED);
    EXPECT_NE(ZOR::PlatformLog::captured().find("Type mismatch: 27 != 5"), std::string::npos);
    ZOR::PlatformLog::stopCapture();
    EXPECT_EQ(pool.AddRequest(), 3);
}

TEST(MobileSDKRequestPool, InvalidIdsAreRefusedWithoutTouchingTheSlots)
{
    SdkTestPool pool(8);
    ASSERT_EQ(pool.AddRequest(), 0);
    pool.SetRequestResult(0, SdkPoolResult{1, "kept"});
    ZOR::PlatformLog::startCapture();
    for (signed char id : {static_cast<signed char>(-1), static_cast<signed char>(8), static_cast<signed char>(127),
                           static_cast<signed char>(-128)})
    {
        EXPECT_EQ(pool.GetRequestState(id), MSDK_ID_OUT_OF_RANGE) << int(id);
        EXPECT_FALSE(pool.IsRequestIDValid(id));
        // An empty result, never memory outside the pool.
        const SdkPoolResult result = pool.GetRequestResult(id);
        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.text, nullptr);
        pool.SetRequestState(id, MSDK_ENDED);
        pool.SetRequestResult(id, SdkPoolResult{9, "bad"});
        pool.ReleaseRequest(id);
    }
    EXPECT_NE(ZOR::PlatformLog::captured().find("invalid request Id = -1"), std::string::npos);
    ZOR::PlatformLog::stopCapture();
    EXPECT_EQ(pool.GetRequestState(0), MSDK_IN_PROGRESS);
    EXPECT_STREQ(pool.GetRequestResult(0).text, "kept");
}

TEST(MobileSDKRequestPool, AResultFilledByAWorkerIsWholeOnceEnded)
{
    // A worker fills the result in place under the pool's lock and then ends
    // the request; the caller polls the state and then reads the result.
    SdkTestPool pool(4);
    const signed char id = pool.AddRequest();
    ASSERT_EQ(id, 0);
    std::thread worker(
        [&]
        {
            for (int i = 1; i <= 1000; ++i)
                pool.UpdateRequestResult(id,
                                         [i](SdkPoolResult& result)
                                         {
                                             result.value = i;
                                             result.text = "filled";
                                         });
            pool.SetRequestState(id, MSDK_ENDED);
        });
    while (pool.GetRequestState(id) != MSDK_ENDED)
        std::this_thread::yield();
    const SdkPoolResult result = pool.GetRequestResult(id);
    worker.join();
    EXPECT_EQ(result.value, 1000);
    EXPECT_STREQ(result.text, "filled");
    pool.UpdateRequestResult(-1, [](SdkPoolResult& result) { result.value = -5; }); // ignored
    EXPECT_EQ(pool.GetRequestResult(0).value, 1000);
}

TEST(MobileSDKRequestPool, IdManagerGivesTheLowestFreeId)
{
    IdManager ids;
    EXPECT_EQ(ids.GetNextId(), 0);
    EXPECT_EQ(ids.GetNextId(), 1);
    EXPECT_EQ(ids.GetNextId(), 2);
    ids.FreeId(1);
    ids.FreeId(-1); // ignored
    EXPECT_EQ(ids.GetNextId(), 1);
    // Ids never come back negative: past 127 the manager answers none.
    for (int i = 3; i < 128; ++i)
        EXPECT_EQ(ids.GetNextId(), i);
    EXPECT_EQ(ids.GetNextId(), -1);
}

TEST(MobileSDKRequestPool, EnumerationTexts)
{
    EXPECT_STREQ(msdk_NetworkId_string(MSDK_TARROW), "MSDK_TARROW");
    EXPECT_STREQ(msdk_Service_string(MSDK_LOCAL_NOTIFICATION), "MSDK_LOCAL_NOTIFICATION");
    EXPECT_STREQ(msdk_Status_string(MSDK_ENDED), "MSDK_ENDED");
    EXPECT_STREQ(msdk_Result_string(MSDK_AD_UNAVAILABLE), "MSDK_AD_UNAVAILABLE");
    EXPECT_STREQ(msdk_Result_string(MSDK_UNKNOW_ERROR), "MSDK_UNKNOW_ERROR");
    EXPECT_STREQ(msdk_NetworkIdToStr(MSDK_XBOX_LIVE), "XboxLive");
    // Outside their tables every text function answers "".
    const struct
    {
        const char* text;
        const char* what;
    } outside[] = {{msdk_Service_string(MSDK_PELLAM), "service 15"},
                   {msdk_Service_string(MSDK_TARROW), "service 16"},
                   {msdk_NetworkId_string(static_cast<msdk_Service>(17)), "network 17"},
                   {msdk_NetworkId_string(static_cast<msdk_Service>(-1)), "network -1"},
                   {msdk_Status_string(static_cast<msdk_Status>(0)), "status 0"},
                   {msdk_Status_string(static_cast<msdk_Status>(5)), "status 5"},
                   {msdk_Result_string(static_cast<msdk_Result>(11)), "result 11"},
                   {msdk_Result_string(static_cast<msdk_Result>(24)), "result 24"},
                   {msdk_NetworkIdToStr(MSDK_SINA_WEIBO), "short 12"},
                   {msdk_NetworkIdToStr(MSDK_MAGNET), "short 7"}};
    for (const auto& c : outside)
        EXPECT_STREQ(c.text, "") << c.what;

    EXPECT_EQ(msdk_StrToNetworkId("Facebook"), MSDK_FACEBOOK);
    EXPECT_EQ(msdk_StrToNetworkId("facebook"), MSDK_NOT_A_NETWORK);
    EXPECT_EQ(msdk_StrToNetworkId("GoogleAnalytics"), MSDK_GOOGLE_ANALYTICS);
    EXPECT_EQ(msdk_StrToNetworkId(nullptr), MSDK_NOT_A_NETWORK);
}
