#include "LKF/Mobile/LKF_PushLocalNotification_Manager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/SystemTime.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/online/LocalNotification.h"
#include "engine/online/OnlineHooks.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>

namespace ZOR
{
LKF_PushLocalNotification_Manager* LKF_PushLocalNotification_Manager::s_instance = nullptr;

void LKF_PushLocalNotification_Manager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_PushLocalNotification_Manager();
}

void LKF_PushLocalNotification_Manager::addHistoricalFactsOfInstance()
{
    if (s_instance)
        s_instance->AddHistoricalFacts();
}

void LKF_PushLocalNotification_Manager::cancelAllOfInstance()
{
    if (s_instance)
        s_instance->cancelAll();
}

LKF_PushLocalNotification_Manager::LKF_PushLocalNotification_Manager()
{
    s_instance = this;
}

LKF_PushLocalNotification_Manager::~LKF_PushLocalNotification_Manager()
{
    if (s_instance != this)
        return;
    s_instance = nullptr;
}

String8 LKF_PushLocalNotification_Manager::fireDateOf(const String8& date, i32 year, u32 month, u32 day)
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
    const i32 fireYear = fact >= today ? year : year + 1;
    // The date text goes as written, whatever its length: the front reads
    // "7-4" as well as "07-04".
    char yearText[16];
    std::snprintf(yearText, sizeof(yearText), "%d-", static_cast<int>(fireYear));
    String8 fireDate(yearText);
    fireDate += text;
    fireDate += " 18:00:00";
    return fireDate;
}

void LKF_PushLocalNotification_Manager::AddHistoricalFacts()
{
    SystemAdapter* system = SystemAdapter::getptr();
    if (!system)
    {
        ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] no system adapter: no date to schedule from");
        return;
    }
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = game ? game->getGameConfig() : nullptr;
    if (!config)
    {
        ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] no game configuration: no fact to schedule");
        return;
    }
    const LocalisationManager* texts = Singletons::m_this ? Singletons::m_this->m_localisationManager : nullptr;
    if (!texts && !config->m_localNotifications.empty())
        ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] no localisation: the facts go without their texts");
    Time now;
    system->getTime(now);
    const auto& facts = config->m_localNotifications;
    for (u32 i = 0; i < facts.size(); ++i)
    {
        const String8 fireDate = fireDateOf(facts[i].m_date, static_cast<i32>(now.year()), now.month(), now.day());
        if (fireDate.getLen() == 0)
        {
            ZOR_LOG_WARNING("[LKF_PushLocalNotification_Manager] fact %u: the date \"%s\" is not month-day, skipped", i,
                            facts[i].m_date.cStr());
            continue;
        }
        const String8 body = texts ? texts->getText(LocalisationId(facts[i].m_textId)) : String8();
        char title[16];
        std::snprintf(title, sizeof(title), "QZ%d", static_cast<int>(i));
        online::LocalNotification notification;
        notification.setFireDate(fireDate.cStr());
        notification.setBody(body.cStr() ? body.cStr() : "");
        notification.setIsDisplayed(true);
        notification.setTitle(title);
        notification.schedule();
    }
}

void LKF_PushLocalNotification_Manager::cancelAll()
{
    online::LocalNotification::cancelAll();
}
} // namespace ZOR
