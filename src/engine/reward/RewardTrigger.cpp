#include "engine/reward/RewardTrigger.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardGame.h"
#include "engine/stats/GameStatsManager.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_rewardFactory = nullptr;
ObjectFactory* s_installedTriggerFactory = nullptr;
} // namespace

void setRewardTriggerFactory(ObjectFactory* factory)
{
    s_installedTriggerFactory = factory;
}

ObjectFactory* getRewardTriggerFactory()
{
    return s_installedTriggerFactory;
}

ObjectFactory* getRewardFactory()
{
    if (s_installedTriggerFactory)
        return s_installedTriggerFactory;
    if (s_rewardFactory)
        return s_rewardFactory;
    s_rewardFactory = new (MemoryId::mId_Factory) ObjectFactory("Rewards");
    if (s_rewardFactory)
    {
        s_rewardFactory->RegisterObject<RewardContainer_Template>(RewardContainer_Template::GetClassCRCStatic());
        s_rewardFactory->RegisterObject<RewardTrigger_Sum>(RewardTrigger_Sum::GetClassCRCStatic());
        s_rewardFactory->RegisterObject<RewardTrigger_SumWithTimer>(RewardTrigger_SumWithTimer::GetClassCRCStatic());
        s_rewardFactory->RegisterObject<RewardTrigger_Event>(RewardTrigger_Event::GetClassCRCStatic());
        s_rewardFactory->RegisterObject<RewardTrigger_Timer>(RewardTrigger_Timer::GetClassCRCStatic());
    }
    return s_rewardFactory;
}

// ---------------------------------------------------------------- base

f32 RewardTrigger_Base::GetTotalAmountOfVarType(StringID id, u32 player)
{
    const GameStatsManager* stats = GameStatsManager::getptr();
    if (!stats || id.getId() == ReservedStatId ||
        !stats->IsActionMapValueUpdated(stats->getAllTimeSession(), id, player))
        return -1.0f;
    return stats->GetTotalOf(id, player, true);
}

f32 RewardTrigger_Base::GetTotalAmountOfVarTypeForCurrentSession(StringID id, u32 player)
{
    const GameStatsManager* stats = GameStatsManager::getptr();
    if (!stats || id.getId() == ReservedStatId ||
        !stats->IsActionMapValueUpdated(stats->getCurrentSession(), id, player))
        return -1.0f;
    return stats->GetTotalOf(id, player, false);
}

// ---------------------------------------------------------------- sum

void RewardTrigger_Sum::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RewardTrigger_Base");
    RewardTrigger_Base::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RewardTrigger_Base");
    serializer->Serialize("statId", m_statId);
    serializer->Serialize("amount", m_amount);
    serializer->Serialize("currentSessionOnly", m_currentSessionOnly);
    serializer->Serialize("exactAmount", m_exactAmount);
}

bool RewardTrigger_Sum::check_reward()
{
    const u32 player = RewardGame::getMainIndexPlayer();
    const f32 total = m_currentSessionOnly ? GetTotalAmountOfVarTypeForCurrentSession(m_statId, player)
                                           : GetTotalAmountOfVarType(m_statId, player);
    if (total == -1.0f)
        return false;
    const f32 amount = static_cast<f32>(m_amount);
    return m_exactAmount ? total == amount : total >= amount;
}

// ---------------------------------------------------------------- timed sum

void RewardTrigger_SumWithTimer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RewardTrigger_Sum");
    RewardTrigger_Sum::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RewardTrigger_Sum");
    serializer->Serialize("window", m_window);
}

bool RewardTrigger_SumWithTimer::check_reward()
{
    const u32 needed = m_amount;
    if (needed > MaxRingSize)
    {
        // A ring this large is damaged data: it would take gigabytes.
        ZOR_LOG_ERROR("[RewardTrigger_SumWithTimer] amount %u exceeds the ring limit %u: never holds", needed,
                      MaxRingSize);
        return false;
    }
    if (m_stamps.size() == 0 && needed != 0 && !m_stamps.resize(needed, 0.0f))
    {
        ZOR_LOG_ERROR("[RewardTrigger_SumWithTimer] no memory for a ring of %u", needed);
        return false;
    }
    const f32 answer = GetTotalAmountOfVarTypeForCurrentSession(m_statId, RewardGame::getMainPlayerControllerId());
    if (answer == -1.0f)
        return false;
    // The total may come from a save: a huge or NaN value must not overflow
    // the conversion (NaN and negatives count as 0, a huge one as the largest).
    const u32 total = Math::checkedFloatToInt<u32>(answer);
    if (total == m_lastTotal)
        return false;
    if (total < m_lastTotal)
    {
        // The statistics were reset: follow the lower total.
        m_lastTotal = total;
        return false;
    }
    if (total - m_lastTotal >= needed)
        return true;
    // needed > 0 here: a zero amount is met by any increase above.
    const f32 now = static_cast<f32>(RewardGame::getSystemTime());
    for (u32 i = m_lastTotal + 1; i <= total; ++i)
    {
        f32& stamp = m_stamps[i % needed];
        if (now > m_window && stamp + m_window >= now)
            return true;
        stamp = now;
    }
    m_lastTotal = total;
    return false;
}

void RewardTrigger_SumWithTimer::free()
{
    // Moving an empty vector in releases the ring's storage.
    m_stamps = vector<f32, MemoryId::mId_Vector>();
    m_lastTotal = 0;
}

// ---------------------------------------------------------------- event

void RewardTrigger_Event::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RewardTrigger_Base");
    RewardTrigger_Base::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RewardTrigger_Base");
    serializer->Serialize("eventId", m_eventId);
    i32 mode = static_cast<i32>(m_mode);
    serializer->SerializeEnumBegin("mode", mode);
    serializer->SerializeEnumVar(EventCheck_Occurred, "EventCheck_Occurred");
    serializer->SerializeEnumVar(EventCheck_HasText, "EventCheck_HasText");
    serializer->SerializeEnumVar(EventCheck_AtLeast, "EventCheck_AtLeast");
    serializer->SerializeEnumVar(EventCheck_AtMost, "EventCheck_AtMost");
    serializer->SerializeEnumEnd();
    m_mode = static_cast<u32>(mode);
    serializer->Serialize("value", m_value);
    serializer->Serialize("stringValue", m_stringValue);
    serializer->Serialize("stringValues", m_stringValues, flags);
}

bool RewardTrigger_Event::check_reward()
{
    const GameStatsManager* stats = GameStatsManager::getptr();
    if (!stats)
        return false;
    f32 latest = 0.0f;
    switch (m_mode)
    {
    case EventCheck_Occurred:
        return stats->GetGlobalEventFloatValue(m_eventId, latest);
    case EventCheck_HasText:
        if (m_stringValues.size() == 0)
            return stats->GlobalEventHasStringValue(m_eventId, m_stringValue);
        for (u32 i = 0; i < m_stringValues.size(); ++i)
        {
            if (stats->GlobalEventHasStringValue(m_eventId, m_stringValues[i]))
                return true;
        }
        return false;
    case EventCheck_AtLeast:
        return stats->GetGlobalEventFloatValue(m_eventId, latest) && latest >= m_value;
    case EventCheck_AtMost:
        return stats->GetGlobalEventFloatValue(m_eventId, latest) && latest <= m_value;
    case EventCheck_HasNumber:
        return stats->GlobalEventHasFloatValue(m_eventId, m_value);
    default:
        return false;
    }
}

// ---------------------------------------------------------------- timer

void RewardTrigger_Timer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("RewardTrigger_Base");
    RewardTrigger_Base::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("RewardTrigger_Base");
    serializer->Serialize("timerId", m_timerId);
    serializer->Serialize("seconds", m_seconds);
    serializer->Serialize("currentSessionOnly", m_currentSessionOnly);
    serializer->Serialize("atLeast", m_atLeast);
}

bool RewardTrigger_Timer::check_reward()
{
    const GameStatsManager* stats = GameStatsManager::getptr();
    if (!stats || m_timerId.getId() == ReservedTimerId)
        return false;
    const GameStatsManager::GameSession* session =
        m_currentSessionOnly ? stats->getCurrentSession() : stats->getAllTimeSession();
    const u32 player = RewardGame::getMainIndexPlayer();
    if (!stats->IsTimerUpdated(session, m_timerId, player))
        return false;
    const f64 elapsed = stats->GetTimeElapsedTimer(session, m_timerId, player);
    const f64 seconds = static_cast<f64>(m_seconds);
    return m_atLeast ? elapsed >= seconds : elapsed < seconds;
}
} // namespace ZOR
