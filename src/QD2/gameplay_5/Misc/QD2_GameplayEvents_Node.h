#pragma once

#include "core/math/Margin.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"

// Reused events of node graphs (a node reached, the initial node, node
// selectors and status), runes and locks, projectile and stacked rewards, and
// the heads of bezier trees. Only QD2_EventBezierTreeHeadLocked is used by
// code: a bezier branch passes it to its components when one of them locks
// the branch's head.

namespace ZOR
{
// A node was reached; as a trigger event it carries activated and the
// activator.
class QD2_EventNodeReached : public EventTrigger
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventNodeReached, EventTrigger)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getOption1() const { return m_option1; }
    void setOption1(bool option) { m_option1 = option; }
    bool getOption2() const { return m_option2; }
    void setOption2(bool option) { m_option2 = option; }
    f32 getValue1() const { return m_value1; }
    void setValue1(f32 value) { m_value1 = value; }
    const Vec2d& getVector() const { return m_vector; }
    void setVector(const Vec2d& vector) { m_vector = vector; }
    f32 getValue2() const { return m_value2; }
    void setValue2(f32 value) { m_value2 = value; }
    f32 getValue3() const { return m_value3; }
    void setValue3(f32 value) { m_value3 = value; }
    const Margin& getMargin1() const { return m_margin1; }
    void setMargin1(const Margin& margin) { m_margin1 = margin; }
    const Margin& getMargin2() const { return m_margin2; }
    void setMargin2(const Margin& margin) { m_margin2 = margin; }

protected:
    bool m_option1 = false;
    bool m_option2 = false;
    f32 m_value1 = 0.0f;
    Vec2d m_vector = Vec2d(0.0f, 0.0f);
    f32 m_value2 = 1.0f;
    f32 m_value3 = 1.0f;
    // Each a nested record with its own "sizeof" in the load-in-place form.
    Margin m_margin1;
    Margin m_margin2;
};

class QD2_EventSetInitialNode : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetInitialNode, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getOption1() const { return m_option1; }
    void setOption1(bool option) { m_option1 = option; }
    bool getOption2() const { return m_option2; }
    void setOption2(bool option) { m_option2 = option; }

protected:
    bool m_option1 = true;
    bool m_option2 = false;
};

class QD2_EventSetNodeSelector : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetNodeSelector, Event)
};

class QD2_EventSetRuneRef : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetRuneRef, Event)
};

// Whether a projectile reward is available; unlike other queries its field is
// part of the payload.
class QD2_EventQueryProjectileRewardAvailable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryProjectileRewardAvailable, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getAvailable() const { return m_available; }
    void setAvailable(bool available) { m_available = available; }

protected:
    bool m_available = false;
};

class QD2_EventProjectileRewardGiven : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventProjectileRewardGiven, Event)
};

class QD2_EventQueryBallCanScore : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryBallCanScore, Event)
};

class QD2_EventQueryLockData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryLockData, Event)
};

class QD2_EventChangeLockData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventChangeLockData, Event)
};

class QD2_EventQueryNodeStatus : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryNodeStatus, Event)
};

// One component of a bezier branch has locked the branch's head: the others
// learn which class did (a slider head returns to idle unless it was its own
// class).
class QD2_EventBezierTreeHeadLocked : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBezierTreeHeadLocked, Event)

public:
    QD2_EventBezierTreeHeadLocked() = default;
    explicit QD2_EventBezierTreeHeadLocked(const StringID& lockerClassId) : m_lockerClassId(lockerClassId) {}

    const StringID& getLockerClassId() const { return m_lockerClassId; }
    void setLockerClassId(const StringID& id) { m_lockerClassId = id; }

protected:
    StringID m_lockerClassId; // runtime; invalid: unknown
};

class QD2_EventQueryTopRewardStackActor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryTopRewardStackActor, Event)
};
} // namespace ZOR
