#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace ZOR;

namespace
{
struct Row
{
    const char* name;
    u32 hardwareThread;
    u32 priority;
    u32 idSlots;
    u32 stringSlots;
    u32 stackKiB;
    bool tracked;
};

// The engine's thread table, written out independently of the source table.
const Row kExpectedRows[] = {
    {"MainThread", 0, 3, 16384, 16, 64, true},
    {"SoundStreaming", 3, 5, 16, 4, 64, true},
    {"SoundMultiStream", 3, 5, 16, 4, 64, true},
    {"Network", 1, 3, 4, 4, 64, true},
    {"FileWatcher", 0, 3, 0, 4, 64, true},
    {"ResourceManager_Run", 2, 3, 1024, 4, 64, true},
    {"runWorldLogicLoader", 2, 3, 16384, 8, 64, true},
    {"runPreLoadManager", 3, 3, 8192, 8, 64, true},
    {"cookBackGround", 3, 3, 8192, 4, 64, false},
    {"taskManager", 3, 3, 16, 4, 32, false},
    {"saveManager", 3, 3, 16, 4, 64, true},
    {"TRCManager", 3, 3, 0, 4, 64, true},
    {"Uncompression", 3, 3, 0, 0, 64, true},
    {"LoginModule", 1, 3, 0, 4, 64, true},
    {"RendezVousModule", 1, 3, 0, 4, 64, true},
    {"TolmarModule", 1, 3, 0, 4, 64, true},
    {"NimbrelModule", 1, 3, 0, 4, 64, true},
    {"Operation", 1, 3, 0, 4, 64, true},
    {"VideoCapture1", 1, 3, 0, 4, 64, true},
    {"VideoCapture2", 2, 3, 0, 4, 64, true},
    {"VideoCapture3", 3, 3, 0, 4, 64, true},
    {"VideoCapture4", 4, 3, 0, 4, 64, true},
    {"eThreadId_NetworkModule", 3, 3, 0, 4, 64, true},
    {"TCPReceive_PackageHost", 4, 3, 0, 0, 64, true},
    {"TCPReceive_PackageClient", 4, 3, 0, 0, 64, true},
    {"TCPReceive_Bridge", 4, 3, 0, 0, 64, true},
    {"TCPClient_Bridge", 4, 3, 0, 0, 64, true},
    {"TCPAdapter_DetectClient1", 4, 3, 0, 0, 64, true},
    {"TCPAdapter_DetectClient2", 4, 3, 0, 0, 64, true},
    {"TCPAdapter_DetectClient3", 4, 3, 0, 0, 64, true},
    {"Client_PollBridge", 4, 3, 0, 0, 64, true},
    {"TCPReceive_PackageHostRemoteServer", 4, 3, 0, 0, 64, true},
    {"Miiverse", 4, 3, 0, 16, 64, true},
    {"VorServices", 4, 3, 0, 16, 64, true},
    {"HttpCore", 4, 3, 0, 16, 64, false},
    {"Boot", 0, 3, 0, 16, 64, true},
    {"Tracking", 3, 3, 0, 16, 64, true},
    {"FriendsModule", 2, 3, 0, 16, 64, true},
    {"UnlockModule", 2, 3, 0, 16, 64, true},
    {"ReadAsync", 3, 4, 0, 0, 64, true},
    {"StreamingInstall", 4, 3, 0, 0, 64, true},
    {"pathfinding", 3, 2, 0, 0, 64, true},
    {"exitTask", 3, 3, 0, 0, 32, false},
};
} // namespace

TEST(ThreadSettingsTable, EveryRowMatchesTheEngineTable)
{
    static_assert(sizeof(kExpectedRows) / sizeof(kExpectedRows[0]) == 43);
    ASSERT_EQ(ThreadSettings::ThreadCount, 43u);
    u32 stringSlotTotal = 0;
    for (u32 row = 0; row < ThreadSettings::ThreadCount; ++row)
    {
        SCOPED_TRACE(row);
        const ThreadSettings& settings = ThreadSettings::m_settings[row];
        const Row& expected = kExpectedRows[row];
        EXPECT_STREQ(settings.m_name, expected.name);
        EXPECT_EQ(settings.m_hardwareThread, expected.hardwareThread);
        EXPECT_EQ(settings.m_priority, expected.priority);
        EXPECT_EQ(settings.m_idSlotCount, expected.idSlots);
        EXPECT_EQ(settings.m_string8SlotCount, expected.stringSlots);
        EXPECT_EQ(settings.m_string8SlotCountCopy, expected.stringSlots);
        EXPECT_EQ(settings.m_stackSize, expected.stackKiB * 1024);
        EXPECT_EQ(settings.m_engineIndex, row);
        EXPECT_EQ(settings.getEngineIndex(), row);
        EXPECT_TRUE(settings.m_registerEngineIndex);
        EXPECT_EQ(settings.m_tracked, expected.tracked);
        EXPECT_EQ(settings.m_name[ThreadSettings::NameLength - 1], 0);
        stringSlotTotal += settings.getString8SlotCount();
    }
    // The string pool block holds this many 256-byte slots.
    EXPECT_EQ(stringSlotTotal, 220u);
}

TEST(ThreadSettingsTable, RowEnumerationNamesTheRows)
{
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_ResourceManager].m_name, "ResourceManager_Run");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_WorldLogicLoader].m_name, "runWorldLogicLoader");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_PreLoadManager].m_name, "runPreLoadManager");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_TaskManager].m_name, "taskManager");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_Uncompression].m_name, "Uncompression");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_Tracking].m_name, "Tracking");
    EXPECT_STREQ(ThreadSettings::m_settings[eThreadId_ExitTask].m_name, "exitTask");
}

TEST(ThreadSettingsRecord, DefaultRecord)
{
    const ThreadSettings settings;
    EXPECT_STREQ(settings.m_name, "");
    EXPECT_EQ(settings.m_hardwareThread, 0xFFFFFFFFu);
    EXPECT_EQ(settings.m_priority, u32(Thread_Priority_Normal));
    EXPECT_EQ(settings.m_idSlotCount, 0u);
    EXPECT_EQ(settings.m_string8SlotCount, 0u);
    EXPECT_EQ(settings.m_string8SlotCountCopy, 0u);
    EXPECT_EQ(settings.m_stackSize, 64u * 1024);
    EXPECT_EQ(settings.m_engineIndex, 0xFFFFFFFFu);
    EXPECT_EQ(settings.m_systemThreadId, -1);
    EXPECT_FALSE(settings.m_registerEngineIndex);
    EXPECT_TRUE(settings.m_tracked);
}

TEST(ThreadSettingsRecord, LongNameIsCutAndTerminated)
{
    char longName[100];
    std::memset(longName, 'x', sizeof(longName) - 1);
    longName[sizeof(longName) - 1] = 0;
    const ThreadSettings settings(longName, 3, Thread_Priority_Normal, 4, 4, 65536, 0xFFFFFFFF, true, true);
    EXPECT_EQ(std::strlen(settings.m_name), ThreadSettings::NameLength - 1);
    EXPECT_EQ(settings.m_string8SlotCount, 4u);
    EXPECT_EQ(settings.m_string8SlotCountCopy, 4u);

    const ThreadSettings null(nullptr, 0, 0, 0, 0, 0, 0, false, false);
    EXPECT_STREQ(null.m_name, "");
}

TEST(ThreadSettingsLookup, ThreadOutsideTheTableIsRow43)
{
    u32 row = 0;
    std::thread([&] { row = ThreadSettings::getCurrentThreadId(); }).join();
    EXPECT_EQ(row, 43u);
}

TEST(ThreadInfo, EngineIndexLivesPerThread)
{
    struct Seen
    {
        u32 before, afterRegister, afterMinusOne, afterUnregister;
    } seen{};
    std::thread(
        [&]
        {
            seen.before = ThreadInfo::getThreadEngineIndex();
            ThreadInfo::registerThreadEngineIndex(7);
            seen.afterRegister = ThreadInfo::getThreadEngineIndex();
            ThreadInfo::registerThreadEngineIndex(0xFFFFFFFF);
            seen.afterMinusOne = ThreadInfo::getThreadEngineIndex();
            ThreadInfo::registerThreadEngineIndex(3);
            ThreadInfo::unregisterThreadEngineIndex();
            seen.afterUnregister = ThreadInfo::getThreadEngineIndex();
        })
        .join();
    EXPECT_EQ(seen.before, 0xFFFFFFFFu);
    EXPECT_EQ(seen.afterRegister, 7u);
    EXPECT_EQ(seen.afterMinusOne, 0xFFFFFFFFu);
    EXPECT_EQ(seen.afterUnregister, 0xFFFFFFFFu);

    // Registration on another thread leaves this one alone.
    ThreadInfo::registerThreadEngineIndex(2);
    u32 other = 0;
    std::thread([&] { other = ThreadInfo::getThreadEngineIndex(); }).join();
    EXPECT_EQ(other, 0xFFFFFFFFu);
    EXPECT_EQ(ThreadInfo::getThreadEngineIndex(), 2u);
    ThreadInfo::unregisterThreadEngineIndex();
    EXPECT_EQ(ThreadInfo::getThreadEngineIndex(), 0xFFFFFFFFu);
}

TEST(Synchronize, ThreadIdsAreStablePerThreadAndDistinct)
{
    const i32 mine = Synchronize::getCurrentThreadId();
    EXPECT_GT(mine, 0);
    EXPECT_EQ(Synchronize::getCurrentThreadId(), mine);
    i32 other = 0;
    std::thread([&] { other = Synchronize::getCurrentThreadId(); }).join();
    EXPECT_GT(other, 0);
    EXPECT_NE(other, mine);
}
