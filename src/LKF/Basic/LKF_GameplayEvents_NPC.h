#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/events/EventField.h"
#include "engine/events/TriggerEvents.h"

// The characters that the player does not control and the lights that can
// give the player character away: the dog (teleport, following, fear), the
// soldiers (enabling, collision with the player character, roaming, areas of
// effect, faction), the reactive background characters on their navigation
// nodes, the torch lights and the flare generators; and the game's generic
// signal with a number. All are registered in the "Event" factory.

namespace ZOR
{
// Brings the dog next to the player character at a position (dogActive), or
// takes it out of play.
class LKF_EventTeleportDog : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventTeleportDog, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, DogActive, dogActive, false)
    // Set by code senders. An event from data carries none and keeps the
    // origin, which the player character reads as "next to me".
    ZOR_EVENT_FIELD(Vec3d, Position, position, Vec3d(0.0f, 0.0f, 0.0f)) // runtime
};

// The game's generic signal: the id and flag of EventGeneric and a number.
// Receivers of EventGeneric take it as one of the same id and flag.
class LKF_EventGeneric : public EventGeneric
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGeneric, EventGeneric)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, FloatValue, floatValue, 0.0f)
};

// Switches off (disable) or back on the collision between the non-player
// characters and the player character.
class LKF_EventDisableNPCCollision : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDisableNPCCollision, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Disable, disable, false)
};

// Starts (roam) or stops the roaming of a non-player character. The roaming
// tag travels only when roam is set.
class LKF_EventNPCRoaming : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventNPCRoaming, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getRoamingTag() const { return m_roamingTag; }
    void setRoamingTag(const StringID& tag) { m_roamingTag = tag; }
    ZOR_EVENT_FIELD(bool, Roam, roam, false)
    ZOR_EVENT_FIELD(bool, Force, force, true)
    StringID m_roamingTag; // only when m_roam
};

// Takes a non-player character into play or out of it.
class LKF_EventNPCEnable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventNPCEnable, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
};

// An effect over a circle (center, or the sender's position when the center
// is the origin) to which the non-player characters inside react.
class LKF_EventAreaOfEffect : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventAreaOfEffect, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Kind : i32
    {
        Reactive = 0,
    };

    const Vec2d& getCenter() const { return m_center; }
    void setCenter(const Vec2d& center) { m_center = center; }
    const Vec2d& getExtraVector() const { return m_extraVector; }
    void setExtraVector(const Vec2d& vector) { m_extraVector = vector; }
    ZOR_EVENT_FIELD(f32, Radius, radius, 1.0f)
    ZOR_EVENT_FIELD(Kind, Kind, kind, Reactive)
    Vec2d m_center;
    Vec2d m_extraVector; // carried, read by no receiver
};

// A faction for a character (no receiver changes anything on it).
class LKF_EventChangeCharacterFaction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventChangeCharacterFaction, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Faction : i32
    {
        Faction0 = 0,
        Faction1 = 1,
        Faction2 = 2,
        Faction3 = 3,
    };
    ZOR_EVENT_FIELD(Faction, Faction, faction, Faction0)
};

// Allows or forbids the dog to follow the player character.
class LKF_DogCanFollowEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DogCanFollowEvent, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, CanFollow, canFollow, true)
};

// A frightening blast (sender: the grenade or shell).
class LKF_EventFear : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFear, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(i32, Level, level, 0)
};

// Hides (occlude) the far light of a torch and stops its far detection, or
// restores them.
class LKF_EventOccludeFarTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventOccludeFarTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Occlude, occlude, false)
};

// Data may name it; nothing handles it.
class LKF_EventInvertFarTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInvertFarTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Invert, invert, false)
};

// Switches a torch light on or off.
class LKF_EventActivateTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActivateTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, LightOn, lightOn, false)
};

// Asks an active flare generator for one flare now.
class LKF_EventFlareGenerator_RequestSpawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlareGenerator_RequestSpawn, Event)
    ZOR_DECLARE_SERIALIZE()
};

// Starts or stops a flare generator.
class LKF_EventFlareGeneratorActivator : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlareGeneratorActivator, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, false)
};

// The light of a burning flare: its screen effect, its intensity, whether
// its light is out.
class LKF_EventFlare_AfxPostEffet : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlare_AfxPostEffet, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, PostEffect, postEffect, false)
    ZOR_EVENT_FIELD(f32, Intensity, intensity, 0.0f)
    ZOR_EVENT_FIELD(bool, LightOut, lightOut, false)
};

// The player character was seen in a flare's light.
class LKF_EventFlare_PlayerIsDetected : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlare_PlayerIsDetected, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The player character stands in a flare's light (inLight) and may stay
// there unseen for detectionDelay seconds.
class LKF_EventFlare_EffectLightStatus : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlare_EffectLightStatus, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, InLight, inLight, false)
    ZOR_EVENT_FIELD(f32, DetectionDelay, detectionDelay, 0.0f)
};

// Which hit animation a reactive animal plays next.
class LKF_EventActorRea_HitPlay : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_HitPlay, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, AlternateHit, alternateHit, false)
};

// A reactive background character waits where it is (wait), or ends its
// wait. The animation and untilAnimationEnd travel only when wait is set, the
// duration only when untilAnimationEnd is not: the class's own payload holds
// one, three or four values.
class LKF_EventActorRea_Wait : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_Wait, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAnimation() const { return m_animation; }
    void setAnimation(const StringID& animation) { m_animation = animation; }
    ZOR_EVENT_FIELD(bool, Wait, wait, true)
    StringID m_animation;                                              // only when m_wait
    ZOR_EVENT_FIELD(bool, UntilAnimationEnd, untilAnimationEnd, false) // only when m_wait
    ZOR_EVENT_FIELD(f32, Duration, duration, -1.0f) // only when m_wait and not m_untilAnimationEnd; negative: no limit
};

// The speed given at a navigation node (above 0 only) and, at a fork, the
// tag of the branch to take.
class LKF_EventActorRea_ChangeSpeedDirection : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_ChangeSpeedDirection, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getBranchTag() const { return m_branchTag; }
    void setBranchTag(const StringID& tag) { m_branchTag = tag; }

protected:
    StringID m_branchTag;
    ZOR_EVENT_FIELD(f32, Speed, speed, -1.0f)
};

// Asks for a reactive character to be spawned.
class LKF_EventActorRea_Spawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_Spawn, Event)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
