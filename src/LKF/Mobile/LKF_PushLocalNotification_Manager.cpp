#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/SystemTime.h"
#include "engine/online/OnlineHooks.h"
#include "platform/system/LocalNotifications.h"

#include <cstdio>

namespace ZOR
{
LKF_PushLocalNotification_Manager* LKF_PushLocalNotification_Manager::s_instance = nullptr;

void LKF_PushLocalNotification_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_PushLocalNotification_Manager();
}

namespace
{
void addHistoricalFactsOfInstance()
{
    if (LKF_PushLocalNotification_Manager::s_instance)
        LKF_PushLocalNotification_Manager::s_instance->AddHistoricalFacts();
}

void cancelAllOfInstance()
{
    if (LKF_PushLocalNotification_Manager::s_instance)
        LKF_PushLocalNotification_Manager::s_instance->cancelAll();
}
} // namespace

LKF_PushLocalNotification_Manager::LKF_PushLocalNotification_Manager()
{
    s_instance = this;
    online::OnlineHooks::s_addHistoricalFacts = &addHistoricalFactsOfInstance;
    online::OnlineHooks::s_cancelAllLocalNotifications = &cancelAllOfInstance;
}

LKF_PushLocalNotification_Manager::~LKF_PushLocalNotification_Manager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
    online::OnlineHooks::s_addHistoricalFacts = nullptr;
    online::OnlineHooks::s_cancelAllLocalNotifications = nullptr;
}

void LKF_PushLocalNotification_Manager::addFact(const String8& date, const String8& text)
{
    Fact fact;
    fact.date = date;
    fact.text = text;
    if (!m_facts.push_back(fact))
        ZOR_LOG_ERROR("[LKF_PushLocalNotification_Manager] no memory for the fact of %s", date.cStr());
}

String8 LKF_PushLocalNotification_Manager::fireDateOf(const String8& date, u32 year, u32 month, u32 day)
{
    int factMonth = 0;
    int factDay = 0;
    int consumed = 0;
    const char* text = date.cStr();
    if (text == nullptr || std::sscanf(text, "%d-%d%n", &factMonth, &factDay, &consumed) != 2 ||
        text[consumed] != '\0' || factMonth < 1 || factMonth > 12 || factDay < 1 || factDay > 31)
        return String8();
    const i64 fact = static_cast<i64>(factMonth) * 100 + factDay;
    const i64 today = static_cast<i64>(month) * 100 + day;
    const u32 fireYear = fact >= today ? year : year + 1;
    char fireDate[48];
    std::snprintf(fireDate, sizeof(fireDate), "%04u-%02d-%02d 18:00:00", fireYear, factMonth, factDay);
    return String8(fireDate);
}

void LKF_PushLocalNotification_Manager::AddHistoricalFacts()
{
    SystemAdapter* system = SystemAdapter::getptr();
    if (!system)
    {
        ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] no system adapter: no date to schedule from");
        return;
    }
    Time now;
    system->getTime(now);
    for (u32 i = 0; i < m_facts.size(); ++i)
    {
        const String8 fireDate = fireDateOf(m_facts[i].date, now.year(), now.month(), now.day());
        if (fireDate.getLen() == 0)
        {
            ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] fact %u: the date \"%s\" is not month-day, skipped",
                            i, m_facts[i].date.cStr());
            continue;
        }
        char title[16];
        std::snprintf(title, sizeof(title), "QZ%d", static_cast<int>(i));
        LocalNotifications::schedule(title, m_facts[i].text.cStr(), fireDate.cStr(), true);
    }
}

void LKF_PushLocalNotification_Manager::cancelAll()
{
    LocalNotifications::cancelAll();
}
} // namespace ZOR
