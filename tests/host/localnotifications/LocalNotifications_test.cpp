// The game's historical-fact notifications, from the game configuration's
// fact list to the device: the manager builds the online layer's local
// notifications, the notification module hands them to the mobile SDK, whose
// device binding schedules them with the platform.

#include "AppHooksScope.h"
#include "InstalledHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "common/SDKNotification.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemTime.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/online/LocalNotification.h"
#include "engine/online/OnlineHooks.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Notification/NotificationModule.h"
#include "online/onlineServer/OnlineEngineHooks.h"
#include "platform/system/LocalNotifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// The device's clock at a chosen day and hour.
class DatedSystem : public SystemAdapter_iOS
{
public:
    using SystemAdapter_iOS::getTime;
    void getTime(Time& time) const override
    {
        time.date = year | (month << 11) | (day << 15) | (hour << 20);
        time.seconds = 0;
    }
    u32 year = 2026;
    u32 month = 6;
    u32 day = 15;
    u32 hour = 20; // past the notifications' 18:00
};

class ConfiguredGameManager : public LKF_GameManager
{
public:
    void useConfig(const LKF_GameManagerConfig_Template* config)
    {
        LKF_GameManager::m_config = config;
        GameManager::m_config = config;
    }
};

// The strings' thread data, around everything else of a test.
struct StringThreadData
{
    StringThreadData() { String8::createThreadsData(); }
    ~StringThreadData() { String8::deleteThreadsData(); }
};

class LocalNotificationFlow : public ::testing::Test, private StringThreadData
{
protected:
    // The online layer's and the game's tables, as at start-up; they go
    // with the fixture.
    ZOR::Test::InstalledHooksScope<ZOR::Test::AppHooksScope, &online::installEngineHooks, &LKF_installEngineHooks>
        m_hooks;

    static constexpr ZOR_LANGUAGE Language = ZOR_LANGUAGE_FRENCH;

    LocalNotificationFlow()
    {
        LocalNotifications::reset();
        Notification_Reset();
        Notification_Init();
        m_previousTexts = Singletons::m_this->m_localisationManager;
        texts.setLanguages(Language);
        Singletons::m_this->m_localisationManager = &texts;
        game.useConfig(&config);
    }
    ~LocalNotificationFlow() override
    {
        Singletons::m_this->m_localisationManager = m_previousTexts;
        LocalNotifications::reset();
        Notification_Reset();
    }

    void addText(u32 id, const char* text) { texts.localisation.texts[Language][id].text = String8(text); }
    void addFact(const char* date, u32 textId)
    {
        LocalNotificationConfig fact;
        fact.m_date = String8(date);
        fact.m_textId = textId;
        config.m_localNotifications.push_back(fact);
    }

    static std::vector<UILocalNotification> pending() { return LocalNotifications::scheduledNotifications(); }

    LocalisationManager texts;
    LKF_GameManagerConfig_Template config;
    ConfiguredGameManager game;
    DatedSystem system;

private:
    LocalisationManager* m_previousTexts = nullptr;
};

// The configuration's facts, in order, with their texts in the game's
// language; a text id without text gets the localisation's marker.
TEST_F(LocalNotificationFlow, BackgroundSchedulesTheConfiguredFactsAndForegroundCancelsThemOnceEach)
{
    addText(501, "Armistice de 1918");
    addText(502, "Prise de la Bastille");
    addFact("11-11", 501); // a later month: this year
    addFact("06-15", 502); // today, past 18:00: still today
    addFact("01-01", 777); // an earlier month: next year; no such text
    online::NotificationModule module;
    {
        LKF_PushLocalNotification_Manager manager;
        system.setResignActive();
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 0u);
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 0u);
        const std::vector<UILocalNotification> scheduled = pending();
        ASSERT_EQ(scheduled.size(), 3u);
        struct Expected
        {
            const char* title;
            const char* body;
            const char* fireDate;
        };
        const Expected expected[] = {
            {"QZ0", "Armistice de 1918", "2026-11-11 18:00:00"},
            {"QZ1", "Prise de la Bastille", "2026-06-15 18:00:00"},
            {"QZ2", "<MISSING:777>", "2027-01-01 18:00:00"},
        };
        for (u32 i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(scheduled[i].alertAction, expected[i].title);
            EXPECT_EQ(scheduled[i].alertBody, expected[i].body);
            EXPECT_EQ(scheduled[i].fireDate, expected[i].fireDate);
            EXPECT_TRUE(scheduled[i].hasAction);
        }

        system.setForeground();
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 1u);
        EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);

        // Twice to the background without coming back: the list twice. Every
        // return to the foreground cancels all.
        system.setBackground();
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getPendingCount(), 6u);
        system.setForeground();
        EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);
        EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 2u);
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 9u);
    }

    // Without the manager the adapter schedules and cancels nothing.
    system.setBackground();
    system.setForeground();
    EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 9u);
    EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 2u);
}

TEST_F(LocalNotificationFlow, AFactWhoseDateDoesNotReadIsSkippedAndTheOthersKeepTheirTitles)
{
    addText(1, "Independence");
    addText(3, "New year");
    addFact("7-4", 1);
    addFact("31/12", 2);
    addFact("01-01", 3);
    online::NotificationModule module;
    LKF_PushLocalNotification_Manager manager;
    system.setBackground();
    const std::vector<UILocalNotification> scheduled = pending();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].alertAction, "QZ0");
    EXPECT_EQ(scheduled[0].alertBody, "Independence");
    EXPECT_EQ(scheduled[0].fireDate, "2026-07-04 18:00:00"); // "2026-7-4 18:00:00" read by the front
    EXPECT_EQ(scheduled[1].alertAction, "QZ2");
    EXPECT_EQ(scheduled[1].fireDate, "2027-01-01 18:00:00");
    system.setForeground();
    EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);
}

// An empty fact list schedules nothing. The handles reach the SDK whether a
// notification module exists or not: the module only registers the
// application for notifications.
TEST_F(LocalNotificationFlow, NothingIsScheduledWithoutFactsAndTheSDKIsReachedWithoutTheModule)
{
    addText(1, "Independence");
    LKF_PushLocalNotification_Manager manager;
    {
        online::NotificationModule module;
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 0u);
        addFact("07-04", 1);
        system.setBackground();
        EXPECT_EQ(LocalNotifications::getPendingCount(), 1u);
    }
    EXPECT_NE(online::liveLocalNotificationSDK(), nullptr);
    system.setBackground();
    EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 2u);
    EXPECT_EQ(LocalNotifications::getPendingCount(), 2u);
    system.setForeground();
    EXPECT_EQ(LocalNotifications::getPendingCount(), 0u);
    EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 1u);

    // A handle made with no module holds an SDK notification of its own.
    online::LocalNotification notification;
    EXPECT_NE(notification.getNotification(), nullptr);
    notification.setFireTime(60);
    notification.schedule();
    EXPECT_EQ(LocalNotifications::getScheduleCallCount(), 3u);
    online::LocalNotification::cancelAll();
    EXPECT_EQ(LocalNotifications::getCancelAllCallCount(), 2u);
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
        {"7-4", 6, 15, "2026-7-4 18:00:00"}, // the date text goes as written
        {"1-9", 6, 15, "2027-1-9 18:00:00"},
        {"06-7", 6, 8, "2027-06-7 18:00:00"},
        {"000000000000000000000000000000000007-04", 6, 15,
         "2026-000000000000000000000000000000000007-04 18:00:00"}, // however long
        {"bad", 6, 15, ""},                                        // unreadable: not scheduled
        {"11", 6, 15, ""},                                         // no day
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
