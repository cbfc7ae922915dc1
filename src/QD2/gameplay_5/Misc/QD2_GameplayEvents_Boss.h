#pragma once

#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "engine/events/EventField.h"

// Reused events of bosses, creatures and prisoners, climbing, physics
// switches, the automatic character Pimble, and the bullet platforms and
// fleeing chest. The bullet platform asks its linked actors whether they are
// its prisoner, runs the global shield system with QD2_EventShieldGlobalActivation
// and tells its actor that it is dragged; the fleeing chest makes the rewards
// it spawned insensitive to touch. The last two classes only code creates.

namespace ZOR
{
// Held in data exactly as a plain Event.
class QD2_EventChangeClimbingPolyine : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventChangeClimbingPolyine)
};

class QD2_EventShooterBossDataSet : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventShooterBossDataSet, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(i32, Number, number, 0)
    ZOR_EVENT_FIELD(f32, Value, value, 0.0f)
};

class QD2_EventHurtBounce : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHurtBounce, Event)
};

class QD2_EventBossOceanFireMissile : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBossOceanFireMissile, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Number, number, 0)
};

class QD2_EventDisablePhysic : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDisablePhysic, Event)
};

// Asks an actor whether it is the prisoner of the asking bullet platform;
// nobody answers, so no bullet gets a prisoner.
class QD2_EventQueryPrisoner : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryPrisoner, Event)
    ZOR_EVENT_FIELD(bool, IsPrisoner, isPrisoner, false) // answer
};

class QD2_EventCommandAttackStart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCommandAttackStart, Event)
};

class QD2_EventCommandAttackStop : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCommandAttackStop, Event)
};

class QD2_EventEjection : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventEjection, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, Vector, vector, Vec2d(0.0f, 0.0f))
    ZOR_EVENT_FIELD(bool, Option, option, false)
};

class QD2_EventPreparePrisonerSpawning : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPreparePrisonerSpawning, Event)
};

class QD2_EventBossThurbHit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBossThurbHit, Event)
};

class QD2_EventOrangeContact : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventOrangeContact, Event)
};

class QD2_EventTickled : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTickled, Event)
};

class QD2_EventGrowLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventGrowLight, Event)
};

class QD2_EventChangeState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventChangeState, Event)
};

class QD2_EventQueryIsBounceToLayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsBounceToLayer, Event)
};

// Among the bullets of the global shield system: false stops the receiver
// while another shield is awake, true lets it run again.
class QD2_EventShieldGlobalActivation : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventShieldGlobalActivation, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_EventShieldGlobalActivation() = default;
    QD2_EventShieldGlobalActivation(ObjectRef sender, bool activate) : m_activate(activate) { m_sender = sender; }

    bool getActivate() const { return m_activate; }
    void setActivate(bool activate) { m_activate = activate; }

protected:
    bool m_activate = false;
};

class QD2_EventTickleRewarded : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTickleRewarded, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Number, number, 0)
};

class QD2_EventAutoPimbleAction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutoPimbleAction, Event)
};

class QD2_EventAutoPimbleGyroForced : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutoPimbleGyroForced, Event)
};

// Makes a reward that the fleeing chest spawned insensitive to touch. Only
// code creates it.
class QD2_EventDrcInsensitive : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(QD2_EventDrcInsensitive, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, Value, value, 0.0f)
};

// Tells an actor that it is grabbed and dragged by touch, and where. Only
// code creates it.
class QD2_EventDRCGrab : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(QD2_EventDRCGrab, Event)

public:
    bool getGrabbed() const { return m_grabbed; }
    void setGrabbed(bool grabbed) { m_grabbed = grabbed; }
    bool getDragged() const { return m_dragged; }
    void setDragged(bool dragged) { m_dragged = dragged; }
    const Vec2d& getPosition() const { return m_position; }
    void setPosition(const Vec2d& position) { m_position = position; }

protected:
    // Runtime.
    bool m_grabbed = false;
    bool m_dragged = false;
    Vec2d m_position = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
