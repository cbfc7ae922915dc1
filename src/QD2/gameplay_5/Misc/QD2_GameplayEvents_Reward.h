#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/math/Angle.h"
#include "core/math/MathTools.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "gameplay/GameplayEventField.h"

// The reused events about rewards and collectibles: reward spawns, the Quibs
// with their count, reveal, ejection and score, the head-up display,
// power-ups, hearts and hit points, and a score recap.

namespace ZOR
{
class Actor;
class Scene;

// Held exactly as a plain Event.
class QD2_EventQueryQuibCount : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventQueryQuibCount)
};

class QD2_EventQueryQuibStage : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryQuibStage, Event)
};

class QD2_EventQuibReveal : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuibReveal, Event)
};

class QD2_EventQuibsCageColor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuibsCageColor, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, ColorFlag, colorFlag, false)
};

// Asks for rewards to be spawned for an actor that has been hit; the base of
// the Quib, heart and transformation variants. The payload is carried as
// data gives it; the runtime fields say where and for whom.
class QD2_EventSpawnReward : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnReward, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    // The name descriptor serializers show for a field holding one: none.
    static const char* getObjName() { return nullptr; }

    // scene: the actor's scene; position: the actor's position plus the
    // offset turned by the actor's angle (flip and scale play no part).
    void setup(const Actor* actor, const Vec3d& offset);

    ZOR_EVENT_FIELD(u32, Count, count, 1u)
    ZOR_EVENT_FIELD(bool, SpawnFlag, spawnFlag, true)
    ZOR_EVENT_FIELD(f32, Value3, value3, 200.0f)
    ZOR_EVENT_FIELD(f32, Value1, value1, 100.0f)
    ZOR_EVENT_FIELD(Angle, Angle1, angle1, Angle(MTH_PI / 6.0f))
    ZOR_EVENT_FIELD(f32, Value2, value2, 0.0f)
    ZOR_EVENT_FIELD(Angle, Angle2, angle2, Angle(0.0f))
    // Runtime.
    ZOR_EVENT_FIELD(Scene*, Scene, scene, nullptr)
    ZOR_EVENT_FIELD(Vec3d, Position, position, Vec3d(0.0f, 0.0f, 0.0f))
    ZOR_EVENT_FIELD(ObjectRef, Receiver, receiver, ObjectRef::InvalidRef)
    ZOR_EVENT_FIELD(Vec2d, Direction, direction, Vec2d(1.0f, 0.0f))
};

class QD2_EventSpawnRewardQuib : public QD2_EventSpawnReward
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnRewardQuib, QD2_EventSpawnReward)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, QuibFlag, quibFlag, false)
};

class QD2_EventSpawnRewardHeart : public QD2_EventSpawnReward
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnRewardHeart, QD2_EventSpawnReward)
    ZOR_DECLARE_SERIALIZE()
};

class QD2_EventSpawnRewardTransfo : public QD2_EventSpawnReward
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnRewardTransfo, QD2_EventSpawnReward)
    ZOR_DECLARE_SERIALIZE()
};

class QD2_EventHUDEnable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHUDEnable, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
};

class QD2_EventPowerUp : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPowerUp, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(StringID, PowerUpId, powerUpId, StringID::Invalid)
    ZOR_EVENT_FIELD(bool, PowerUpFlag, powerUpFlag, false)
    ZOR_EVENT_FIELD(Vec3d, PowerUpVector, powerUpVector, Vec3d(0.0f, 0.0f, 0.0f))
};

class QD2_EventPowerUpRitual : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPowerUpRitual, Event)
};

class QD2_EventQuibReachesScore : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuibReachesScore, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, ScoreValue, scoreValue, 0u)
};

class QD2_EventQuibLeftScore : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuibLeftScore, Event)
};

class QD2_EventAddQuib : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAddQuib, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, AddFlag, addFlag, false)
};

class QD2_EventChainedQuibTaken : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventChainedQuibTaken, Event)
};

class QD2_EventQuibEjection : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuibEjection, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, EjectionVector, ejectionVector, Vec2d(0.0f, 200.0f))
    ZOR_EVENT_FIELD(f32, EjectionValue, ejectionValue, 0.0f)
    ZOR_EVENT_FIELD(bool, EjectionFlag, ejectionFlag, false)
    ZOR_EVENT_FIELD(Angle, EjectionAngle, ejectionAngle, Angle(0.0f))
};

// Keeps the actor that set off its trigger (runtime, not in the payload).
class QD2_EventRewardPickedUp : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventRewardPickedUp, Event)
};

class QD2_EventPlayPickingEffect : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayPickingEffect, Event)
};

class QD2_EventSetBubblePrizeRewardNumber : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetBubblePrizeRewardNumber, Event)
};

class QD2_EventRestoreDeath : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventRestoreDeath, Event)
};

class QD2_EventAllowAppearFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAllowAppearFX, Event)
};

class QD2_EventQueryHeartNeeded : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryHeartNeeded, Event)
};

class QD2_EventModifyHitPoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventModifyHitPoint, Event)
};

class QD2_EventSetupHeartNfc : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetupHeartNfc, Event)
};

class QD2_EventSetFactScoreRecap : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetFactScoreRecap, Event)
};
} // namespace ZOR
