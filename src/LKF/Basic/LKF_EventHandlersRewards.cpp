#include "LKF/Basic/LKF_EventHandlersRewards.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "core/memory/Memory.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
using GameManagerServices::eventManager;

template <typename Handler>
void addHandler(LKF_GameStatsManager& stats)
{
    Handler* handler = new (MemoryId::mId_Blackboard) Handler();
    if (handler == nullptr)
        return;
    if (EventManager* events = eventManager())
        events->registerEvent(Handler::EventClass::GetClassCRCStatic(), handler);
    stats.addEventHandler(handler);
}
} // namespace

namespace RewardHandlerDetail
{
void sendGlobalEvent(const StringID& id, f32 value)
{
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->GlobalEvent(id, value);
}

void unregister(u32 classId, IEventListener* listener)
{
    if (EventManager* events = eventManager())
        events->unregisterEvent(classId, listener);
}
} // namespace RewardHandlerDetail

void LKF_EventKeldHealed_HandlerRewards::onEvent(LKF_EventKeldHealed* event)
{
    RewardHandlerDetail::sendGlobalEvent(StringID(RewardStatistics::KeldHealed),
                                         static_cast<f32>(event->getMissedCount()));
}

void LKF_EventPetOrder_HandlerRewards::onEvent(LKF_EventPetOrder* event)
{
    if (event->getPetting())
        RewardHandlerDetail::sendGlobalEvent(StringID("Event_Pet"), 0.0f);
}

void LKF_EventTaxiMissionDone_HandlerRewards::onEvent(LKF_EventTaxiMissionDone* event)
{
    RewardHandlerDetail::sendGlobalEvent(StringID("Event_TaxiCompleted"), static_cast<f32>(event->getHitCount()));
}

void LKF_EventHandlersRewards::registerHandlers()
{
    if (LKF_GameStatsManager* stats = LKF_GameStatsManager::m_singleton)
        registerHandlers(*stats);
}

void LKF_EventHandlersRewards::registerHandlers(LKF_GameStatsManager& stats)
{
    addHandler<LKF_EventKeldHealed_HandlerRewards>(stats);
    addHandler<LKF_EventPetOrder_HandlerRewards>(stats);
    addHandler<LKF_EventTaxiMissionDone_HandlerRewards>(stats);
    addHandler<LKF_EventPlatoonSaved_HandlerRewards>(stats);
    addHandler<LKF_EventTractorDestroyed_HandlerRewards>(stats);
    addHandler<LKF_EventGlimmerOfHope_HandlerRewards>(stats);
    addHandler<LKF_EventKingOfTheHill_HandlerRewards>(stats);
    addHandler<LKF_EventYpresSong_HandleRewards>(stats);
    addHandler<LKF_EventLaundryBags_HandleRewards>(stats);
}
} // namespace ZOR
