#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// The game's local notifications of historical facts. Each time the
// application goes to the background one notification per fact is
// scheduled, on the fact's day of the year at 18:00 (this year when the day
// has not passed yet, today included, otherwise next year); each time it
// comes back every scheduled notification of the application is cancelled,
// so at most one set waits at any time. The system adapter reaches the
// manager through the online hooks, which the manager fills while it exists.
// Main thread only.

namespace ZOR
{
class LKF_PushLocalNotification_Manager
{
public:
    struct Fact
    {
        String8 date; // month and day joined by a hyphen, "11-11"
        String8 text; // the notification's text, in the game's language
    };

    // Replaces s_instance by a new manager, memory category 10 (null when it
    // cannot be made).
    static void create();

    LKF_PushLocalNotification_Manager();
    ~LKF_PushLocalNotification_Manager();

    LKF_PushLocalNotification_Manager(const LKF_PushLocalNotification_Manager&) = delete;
    LKF_PushLocalNotification_Manager& operator=(const LKF_PushLocalNotification_Manager&) = delete;

    void init() {}
    void Update(f32 dt) { (void)dt; }

    // The facts, in the order of their titles (QZ0, QZ1, ...).
    void addFact(const String8& date, const String8& text);
    u32 getFactCount() const { return m_facts.size(); }

    // Schedules one notification per fact, dated from the system adapter's
    // clock (nothing, with a log line, without a system adapter). A fact
    // whose date does not read is skipped with a log line; the others keep
    // the title of their position in the list.
    void AddHistoricalFacts();
    // Cancels every scheduled local notification of the application.
    void cancelAll();

    // "yyyy-MM-dd 18:00:00" of a fact seen on the given day: this year when
    // the fact's month and day are not before today's, else the next year.
    // The text is rebuilt from the numbers read, so "7-4" gives "-07-04".
    // A date that is not exactly "month-day" (month 1 to 12, day 1 to 31)
    // gives an empty text; such a fact is not scheduled.
    static String8 fireDateOf(const String8& date, u32 year, u32 month, u32 day);

    static LKF_PushLocalNotification_Manager* s_instance;

private:
    vector<Fact> m_facts;
};
} // namespace ZOR
