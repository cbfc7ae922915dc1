#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// The game's local notifications of historical facts. The facts (a day of
// the year and a localised text each) are the game manager's configuration's
// local-notification list. Each time the application goes to the background
// one notification per fact is scheduled through the online layer's
// LocalNotification, on the fact's day at 18:00 (this year when the day has
// not passed yet, today included, otherwise next year); each time it comes
// back every scheduled local notification of the application is cancelled,
// so at most one set waits at any time. The system adapter reaches the
// manager through the online hooks, which the manager fills while it exists.
// Main thread only.

namespace ZOR
{
class LKF_PushLocalNotification_Manager
{
public:
    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();
    // The live manager's AddHistoricalFacts and cancelAll; nothing without
    // one (the game's GameSocialHooks entries of the same names).
    static void addHistoricalFactsOfInstance();
    static void cancelAllOfInstance();

    LKF_PushLocalNotification_Manager();
    ~LKF_PushLocalNotification_Manager();

    LKF_PushLocalNotification_Manager(const LKF_PushLocalNotification_Manager&) = delete;
    LKF_PushLocalNotification_Manager& operator=(const LKF_PushLocalNotification_Manager&) = delete;

    void init() {}
    void Update(f32 dt) { (void)dt; }

    // Schedules one notification per configured fact, dated from the system
    // adapter's clock: title "QZ" and the fact's position in the list, body
    // its text in the current language. Nothing, with a log line, without a
    // system adapter or a game configuration. A fact whose date does not read
    // is skipped with a log line; the others keep the title of their
    // position.
    void AddHistoricalFacts();
    // Cancels every scheduled local notification of the application.
    void cancelAll();

    // "<year>-<date text> 18:00:00" of a fact seen on the given day: this
    // year when the fact's month and day are not before today's, else the
    // next year. The date text is kept as written ("7-4" gives "2026-7-4").
    // A date that is not exactly "month-day" (month 1 to 12, day 1 to 31)
    // gives an empty text; such a fact is not scheduled.
    static String8 fireDateOf(const String8& date, i32 year, u32 month, u32 day);

    static LKF_PushLocalNotification_Manager* s_instance;
};
} // namespace ZOR
