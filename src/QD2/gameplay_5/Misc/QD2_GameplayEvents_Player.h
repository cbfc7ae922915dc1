#pragma once

#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/math/Angle.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "gameplay/GameplayEventField.h"

// The reused events about players and the movement of characters: scores and
// teams, swipes, hanging, moving to a point, stopping, animation states,
// bounces and jumps, and the queries about them. Data names them; of them,
// code only sends QD2_EventJumpToPos.

namespace ZOR
{
class QD2_EventPlayerScore : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayerScore, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Score, score, 0xFFFFFFFFu)
};

class QD2_EventPlayerChangeTeam : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayerChangeTeam, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Value1, value1, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(u32, Value2, value2, 0xFFFFFFFFu)
};

// A swipe by its direction.
class QD2_EventSwipe : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSwipe, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Angle, Angle, angle, Angle(0.0f))
};

class QD2_EventPlayLockAnim : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayLockAnim, Event)
};

class QD2_EventHangOnCharacter : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHangOnCharacter, Event)
};

class QD2_EventQueryHangInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryHangInfo, Event)
};

class QD2_EventHangCoopJump : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHangCoopJump, Event)
};

class QD2_EventQueryStanceInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryStanceInfo, Event)
};

class QD2_EventMoveToPoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventMoveToPoint, Event)
};

class QD2_EventResetMoveToPoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventResetMoveToPoint, Event)
};

class QD2_EventQueryReachedMoveToPoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryReachedMoveToPoint, Event)
    ZOR_EVENT_FIELD(bool, Reached, reached, false) // answer
};

class QD2_EventDisableInput : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDisableInput, Event)
};

class QD2_EventStopPlayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStopPlayer, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Flag1, flag1, false)
    ZOR_EVENT_FIELD(bool, Flag2, flag2, false)
};

class QD2_EventPlayAnimState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayAnimState, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(StringID, AnimState, animState, StringID::Invalid)
};

// Bounces a character to another depth layer.
class QD2_EventBounceToLayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBounceToLayer, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, Float1, float1, 5.0f)
    ZOR_EVENT_FIELD(f32, Float2, float2, 1.0f)
    ZOR_EVENT_FIELD(f32, Float3, float3, 2.0f)
    ZOR_EVENT_FIELD(ObjectRef, Ref, ref, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(Vec3d, Vector3, vector3, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(Vec2d, Vector2, vector2, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, Flag1, flag1, false)
    ZOR_EVENT_FIELD(bool, Flag2, flag2, false)
    ZOR_EVENT_FIELD(bool, Flag3, flag3, true)
    ZOR_EVENT_FIELD(bool, Flag4, flag4, false)
};

// Orders an actor to jump onto another object. Every field is runtime: a
// copy made for a delayed delivery arrives with all of them at their
// defaults.
class QD2_EventJumpToPos : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventJumpToPos, Event)

public:
    QD2_EventJumpToPos() = default;
    QD2_EventJumpToPos(ObjectRef target, u32 index, f32 value) : m_target(target), m_index(index), m_value(value) {}

    ZOR_EVENT_FIELD(ObjectRef, Target, target, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(u32, Index, index, 0xFFFFFFFFu)
    ZOR_EVENT_FIELD(f32, Value, value, 0.0f)
    ZOR_EVENT_FIELD(bool, FromPlatform, fromPlatform, false)
};

// The same order, issued from a behaviour tree.
class QD2_EventBTJumpToPos : public QD2_EventJumpToPos
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBTJumpToPos, QD2_EventJumpToPos)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_EventBTJumpToPos();
};

class QD2_EventQueryJumpOutOfFrameData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryJumpOutOfFrameData, Event)
};

class QD2_EventQueryDisableAirControlInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryDisableAirControlInfo, Event)
};

// Held exactly as a plain Event.
class QD2_EventPlayerHpChanged : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventPlayerHpChanged)
};

class QD2_EventSnapDance : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSnapDance, Event)
};
} // namespace ZOR
