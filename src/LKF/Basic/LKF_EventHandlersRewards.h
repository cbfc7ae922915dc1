#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// The reward handlers: each listens to one of the game's feat events and
// turns it into one global statistics event, from which the reward rules
// count achievements. The game's statistics manager owns them from its
// start-up (registerHandlers) to its destruction.

namespace ZOR
{
namespace RewardHandlerDetail
{
// Sends the statistics manager the global event (nothing without one).
void sendGlobalEvent(const StringID& id, f32 value);
// Leaves the event manager's list of that class id.
void unregister(u32 classId, IEventListener* listener);
} // namespace RewardHandlerDetail

// Listener of the event class T: hands its events to onEvent(T*). Its
// destructor unregisters it.
template <typename T>
class LKF_RewardHandler : public IEventListener
{
public:
    using EventClass = T;
    ~LKF_RewardHandler() override { RewardHandlerDetail::unregister(T::GetClassCRCStatic(), this); }

    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(T::GetClassCRCStatic()))
            onEvent(static_cast<T*>(event));
    }
    virtual void onEvent(T* event) = 0;
};

// The statistics each handler records, under the hash of its name; King of
// the Hill's has only its fixed number.
namespace RewardStatistics
{
inline constexpr const char* KeldHealed = "Event_KeldHealed";
inline constexpr u32 KingOfTheHill = 0x3741EF2Cu;
} // namespace RewardStatistics

// Records the count the event carries, as a float.
class LKF_EventKeldHealed_HandlerRewards : public LKF_RewardHandler<LKF_EventKeldHealed>
{
public:
    using LKF_RewardHandler::onEvent;
    void onEvent(LKF_EventKeldHealed* event) override;
};

// Records 0, only for an event whose flag is set.
class LKF_EventPetOrder_HandlerRewards : public LKF_RewardHandler<LKF_EventPetOrder>
{
public:
    using LKF_RewardHandler::onEvent;
    void onEvent(LKF_EventPetOrder* event) override;
};

// Records the count the event carries, as a float.
class LKF_EventTaxiMissionDone_HandlerRewards : public LKF_RewardHandler<LKF_EventTaxiMissionDone>
{
public:
    using LKF_RewardHandler::onEvent;
    void onEvent(LKF_EventTaxiMissionDone* event) override;
};

// The others record 0 under their statistics id.
template <typename T>
class LKF_RewardHandlerZero : public LKF_RewardHandler<T>
{
public:
    explicit LKF_RewardHandlerZero(const StringID& statistic) : m_statistic(statistic) {}
    using LKF_RewardHandler<T>::onEvent;
    void onEvent(T*) override { RewardHandlerDetail::sendGlobalEvent(m_statistic, 0.0f); }

private:
    StringID m_statistic;
};

class LKF_EventPlatoonSaved_HandlerRewards : public LKF_RewardHandlerZero<LKF_EventPlatoonSaved>
{
public:
    LKF_EventPlatoonSaved_HandlerRewards() : LKF_RewardHandlerZero(StringID("Event_PlatoonSaved")) {}
};

class LKF_EventTractorDestroyed_HandlerRewards : public LKF_RewardHandlerZero<LKF_EventTractorDestroyed>
{
public:
    LKF_EventTractorDestroyed_HandlerRewards() : LKF_RewardHandlerZero(StringID("Event_TractorDestroyed")) {}
};

class LKF_EventGlimmerOfHope_HandlerRewards : public LKF_RewardHandlerZero<LKF_EventGlimmerOfHope>
{
public:
    LKF_EventGlimmerOfHope_HandlerRewards() : LKF_RewardHandlerZero(StringID("Event_GlimmerOfHope")) {}
};

class LKF_EventKingOfTheHill_HandlerRewards : public LKF_RewardHandlerZero<LKF_EventKingOfTheHill>
{
public:
    LKF_EventKingOfTheHill_HandlerRewards() : LKF_RewardHandlerZero(StringID(RewardStatistics::KingOfTheHill)) {}
};

class LKF_EventYpresSong_HandleRewards : public LKF_RewardHandlerZero<LKF_EventYpresSong>
{
public:
    LKF_EventYpresSong_HandleRewards() : LKF_RewardHandlerZero(StringID("Event_YpresSong")) {}
};

class LKF_EventLaundryBags_HandleRewards : public LKF_RewardHandlerZero<LKF_EventLaundryBags>
{
public:
    LKF_EventLaundryBags_HandleRewards() : LKF_RewardHandlerZero(StringID("Event_LaundryBags")) {}
};

class LKF_GameStatsManager;

class LKF_EventHandlersRewards
{
public:
    // Creates the nine handlers, registers each with the event manager for
    // its event class and hands it to the game's statistics manager (which
    // owns it). Nothing without a statistics manager.
    static void registerHandlers();
    static void registerHandlers(LKF_GameStatsManager& stats);
};
} // namespace ZOR
