#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemTime.h"
#include "platform/system/LocalNotifications.h"

#include <gtest/gtest.h>

#include <string>

namespace ZOR
{
namespace
{
class LocalNotificationFlow : public ::testing::Test
{
protected:
    LocalNotificationFlow()
    {
        String8::createThreadsData();
        LocalNotifications::reset();
    }
    ~LocalNotificationFlow() override
    {
        LocalNotifications::reset();
        String8::deleteThreadsData();
    }

    std::string pendingTitle(u32 i)
    {
        String8 title;
        return LocalNotifications::getPending(i, &title, nullptr, nullptr) ? title.cStr() : "<none>";
    }
};

TEST_F(LocalNotificationFlow, BackgroundSchedulesTheFactsAndForegroundCancelsThemOnceEach)
{
    SystemAdapter_iOS system;
    {
        LKF_PushLocalNotification_Manager manager;
        manager.addFact(String8("11-11"), String8("Armistice"));
        manager.addFact(String8("07-14"), String8("Bastille"));
        manager.addFact(String8("01-01"), String8("New year"));

        system.setResignActive();
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 0u);
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 3u);
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 0u);
        ASSERT_EQ(LocalNotifications::getPendingCount(), 3u);
        EXPECT_EQ(pendingTitle(0), "QZ0");
        EXPECT_EQ(pendingTitle(2), "QZ2");
        String8 body;
        String8 fireDate;
        ASSERT_TRUE(LocalNotifications::getPending(1, nullptr, &body, &fireDate));
        EXPECT_STREQ(body.cStr(), "Bastille");
        Time today;
        system.getTime(today);
        EXPECT_STREQ(fireDate.cStr(),
                     LKF_PushLocalNotification_Manager::fireDateOf(String8("07-14"), today.year(), today.month(),
                                                                   today.day())
                         .cStr());

        system.setForeground();
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 1u);
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 3u);
        EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);

        // Twice to the background without coming back: the list twice. Every
        // return to the foreground cancels all.
        system.setBackground();
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getPendingCount(), 6u);
        system.setForeground();
        EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 2u);
    }

    // Without the manager the adapter schedules and cancels nothing.
    system.setBackground();
    system.setForeground();
    EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 9u);
    EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 2u);
}

TEST_F(LocalNotificationFlow, AFactWhoseDateDoesNotReadIsSkippedAndTheOthersKeepTheirTitles)
{
    SystemAdapter_iOS system;
    LKF_PushLocalNotification_Manager manager;
    manager.addFact(String8("7-4"), String8("Independence"));
    manager.addFact(String8("31/12"), String8("Unreadable"));
    manager.addFact(String8("01-01"), String8("New year"));
    system.setBackground();
    ASSERT_EQ(LocalNotifications::getPendingCount(), 2u);
    EXPECT_EQ(pendingTitle(0), "QZ0");
    EXPECT_EQ(pendingTitle(1), "QZ2");
    String8 fireDate;
    ASSERT_TRUE(LocalNotifications::getPending(0, nullptr, nullptr, &fireDate));
    EXPECT_NE(std::string(fireDate.cStr()).find("-07-04 18:00:00"), std::string::npos) << fireDate.cStr();
    EXPECT_EQ(std::string(fireDate.cStr()).size(), 19u);
    system.setForeground();
}

TEST(LocalNotificationDates, FactsAreDatedThisYearUntilTheirDayHasPassed)
{
    String8::createThreadsData();
    struct Case
    {
        const char* date;
        u32 month;
        u32 day;
        const char* expected;
    };
    const Case cases[] = {
        {"06-15", 6, 15, "2026-06-15 18:00:00"}, // today, even after 18:00
        {"06-14", 6, 15, "2027-06-14 18:00:00"}, // yesterday
        {"07-01", 6, 15, "2026-07-01 18:00:00"}, // a later month
        {"05-30", 6, 15, "2027-05-30 18:00:00"}, // an earlier month
        {"12-31", 12, 31, "2026-12-31 18:00:00"},
        {"7-4", 6, 15, "2026-07-04 18:00:00"},   // one-digit month and day are padded
        {"1-9", 6, 15, "2027-01-09 18:00:00"},
        {"bad", 6, 15, ""},   // unreadable: not scheduled
        {"11", 6, 15, ""},    // no day
        {"", 6, 15, ""},
        {"13-01", 6, 15, ""}, // no such month
        {"02-00", 6, 15, ""}, // no such day
        {"02-32", 6, 15, ""},
        {"03-04x", 6, 15, ""}, // trailing text
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.date);
        EXPECT_STREQ(LKF_PushLocalNotification_Manager::fireDateOf(String8(c.date), 2026, c.month, c.day).cStr(),
                     c.expected);
    }
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR
