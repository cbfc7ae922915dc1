#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The conditions of a reward: each trigger asks the game statistics one
// question (has a statistic reached an amount, has it been raised a number
// of times within a time window, was a global event of this frame recorded
// with a given value, has a timer run long enough). A reward unlocks when
// every trigger of its list holds. Triggers are read from the reward list
// through the reward trigger factory and owned by their reward detail.

namespace ZOR
{
class ObjectFactory;

class RewardTrigger_Base : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardTrigger_Base, IRTTIObject)

public:
    // Statistic and timer ids that never count.
    static constexpr u32 ReservedStatId = 0x5E15D1D9u;
    static constexpr u32 ReservedTimerId = 0xD8327742u;

    ~RewardTrigger_Base() override = default;

    virtual bool check_reward() = 0;
    // Releases heap-held parts of a trigger living in a loaded buffer.
    virtual void free() {}

    // The all-time total of the statistic when it was raised this frame,
    // else -1 (also for the reserved id or without statistics).
    static f32 GetTotalAmountOfVarType(StringID id, u32 player);
    // The current session's total when raised since the last reset, else -1.
    static f32 GetTotalAmountOfVarTypeForCurrentSession(StringID id, u32 player);

protected:
    RewardTrigger_Base() = default;
};

class RewardTrigger_Sum : public RewardTrigger_Base
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardTrigger_Sum, RewardTrigger_Base)
    ZOR_DECLARE_SERIALIZE()

public:
    RewardTrigger_Sum() = default;
    ~RewardTrigger_Sum() override = default;

    // The total (current session or all-time) equals, or reaches, the amount.
    bool check_reward() override;

    StringID m_statId;
    u32 m_amount = 0;
    bool m_currentSessionOnly = false;
    bool m_exactAmount = false;
};

class RewardTrigger_SumWithTimer : public RewardTrigger_Sum
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardTrigger_SumWithTimer, RewardTrigger_Sum)
    ZOR_DECLARE_SERIALIZE()

public:
    // Largest amount the ring is built for; a larger one never holds.
    static constexpr u32 MaxRingSize = 1u << 20;

    RewardTrigger_SumWithTimer() = default;
    ~RewardTrigger_SumWithTimer() override = default;

    // Holds when the current session's total was raised `amount` times
    // within `window` seconds (a ring keeps the time of the last increments).
    bool check_reward() override;
    void free() override;

    const vector<f32, MemoryId::mId_Vector>& getStamps() const { return m_stamps; }
    u32 getLastTotal() const { return m_lastTotal; }

    f32 m_window = 0.0f;

private:
    vector<f32, MemoryId::mId_Vector> m_stamps;
    u32 m_lastTotal = 0;
};

class RewardTrigger_Event : public RewardTrigger_Base
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardTrigger_Event, RewardTrigger_Base)
    ZOR_DECLARE_SERIALIZE()

public:
    enum EventCheck : u32
    {
        EventCheck_Occurred = 0,
        EventCheck_HasText = 1,
        EventCheck_AtLeast = 2,
        EventCheck_AtMost = 3,
        EventCheck_HasNumber = 4,
    };

    RewardTrigger_Event() = default;
    ~RewardTrigger_Event() override = default;

    // Asks this frame's global events, by mode; an unknown mode never holds.
    bool check_reward() override;

    StringID m_eventId;
    u32 m_mode = EventCheck_Occurred;
    f32 m_value = 0.0f;
    StringID m_stringValue;
    vector<StringID, MemoryId::mId_Vector> m_stringValues;
};

class RewardTrigger_Timer : public RewardTrigger_Base
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RewardTrigger_Timer, RewardTrigger_Base)
    ZOR_DECLARE_SERIALIZE()

public:
    RewardTrigger_Timer() = default;
    ~RewardTrigger_Timer() override = default;

    // The timer, stopped and updated, ran at least (or less than) `seconds`.
    bool check_reward() override;

    StringID m_timerId;
    f32 m_seconds = 0.0f;
    bool m_currentSessionOnly = false;
    bool m_atLeast = true;
};

// The factory reward lists create their triggers from: the one the game
// interface installs ("rewardTriggers"). Without one (tools, engine-only
// programs) a factory of the trigger classes and of the reward list template
// is made on first use (main thread, start-up) and kept for the program's
// life: the template database finds template classes through the list of
// factories.
ObjectFactory* getRewardFactory();
// Installs the game interface's trigger factory (null: none).
void setRewardTriggerFactory(ObjectFactory* factory);
ObjectFactory* getRewardTriggerFactory();
} // namespace ZOR
