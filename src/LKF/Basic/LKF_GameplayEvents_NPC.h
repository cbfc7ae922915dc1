#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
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

public:
    bool getDogActive() const { return m_dogActive; }
    void setDogActive(bool active) { m_dogActive = active; }
    const Vec3d& getPosition() const { return m_position; }
    void setPosition(const Vec3d& position) { m_position = position; }

protected:
    bool m_dogActive = false;
    // Set by code senders. An event from data carries none and keeps the
    // origin, which the player character reads as "next to me".
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f); // runtime
};

// The game's generic signal: the id and flag of EventGeneric and a number.
// Receivers of EventGeneric take it as one of the same id and flag.
class LKF_EventGeneric : public EventGeneric
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGeneric, EventGeneric)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getFloatValue() const { return m_floatValue; }
    void setFloatValue(f32 value) { m_floatValue = value; }

protected:
    f32 m_floatValue = 0.0f;
};

// Switches off (disable) or back on the collision between the non-player
// characters and the player character.
class LKF_EventDisableNPCCollision : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDisableNPCCollision, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getDisable() const { return m_disable; }
    void setDisable(bool disable) { m_disable = disable; }

protected:
    bool m_disable = false;
};

// Starts (roam) or stops the roaming of a non-player character. The roaming
// tag travels only when roam is set.
class LKF_EventNPCRoaming : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventNPCRoaming, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getRoam() const { return m_roam; }
    void setRoam(bool roam) { m_roam = roam; }
    bool getForce() const { return m_force; }
    void setForce(bool force) { m_force = force; }
    const StringID& getRoamingTag() const { return m_roamingTag; }
    void setRoamingTag(const StringID& tag) { m_roamingTag = tag; }

protected:
    bool m_roam = false;
    bool m_force = true;
    StringID m_roamingTag; // only when m_roam
};

// Takes a non-player character into play or out of it.
class LKF_EventNPCEnable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventNPCEnable, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

protected:
    bool m_enable = false;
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

    f32 getRadius() const { return m_radius; }
    void setRadius(f32 radius) { m_radius = radius; }
    Kind getKind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    const Vec2d& getCenter() const { return m_center; }
    void setCenter(const Vec2d& center) { m_center = center; }
    const Vec2d& getExtraVector() const { return m_extraVector; }
    void setExtraVector(const Vec2d& vector) { m_extraVector = vector; }

protected:
    f32 m_radius = 1.0f;
    Kind m_kind = Reactive;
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

    Faction getFaction() const { return m_faction; }
    void setFaction(Faction faction) { m_faction = faction; }

protected:
    Faction m_faction = Faction0;
};

// Allows or forbids the dog to follow the player character.
class LKF_DogCanFollowEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DogCanFollowEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getCanFollow() const { return m_canFollow; }
    void setCanFollow(bool canFollow) { m_canFollow = canFollow; }

protected:
    bool m_canFollow = true;
};

// A frightening blast (sender: the grenade or shell).
class LKF_EventFear : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFear, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getLevel() const { return m_level; }
    void setLevel(i32 level) { m_level = level; }

protected:
    i32 m_level = 0;
};

// Hides (occlude) the far light of a torch and stops its far detection, or
// restores them.
class LKF_EventOccludeFarTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventOccludeFarTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getOcclude() const { return m_occlude; }
    void setOcclude(bool occlude) { m_occlude = occlude; }

protected:
    bool m_occlude = false;
};

// Data may name it; nothing handles it.
class LKF_EventInvertFarTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInvertFarTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getInvert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }

protected:
    bool m_invert = false;
};

// Switches a torch light on or off.
class LKF_EventActivateTorchLight : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActivateTorchLight, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getLightOn() const { return m_lightOn; }
    void setLightOn(bool on) { m_lightOn = on; }

protected:
    bool m_lightOn = false;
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

public:
    bool getActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

protected:
    bool m_active = false;
};

// The light of a burning flare: its screen effect, its intensity, whether
// its light is out.
class LKF_EventFlare_AfxPostEffet : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventFlare_AfxPostEffet, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getPostEffect() const { return m_postEffect; }
    void setPostEffect(bool postEffect) { m_postEffect = postEffect; }
    f32 getIntensity() const { return m_intensity; }
    void setIntensity(f32 intensity) { m_intensity = intensity; }
    bool getLightOut() const { return m_lightOut; }
    void setLightOut(bool lightOut) { m_lightOut = lightOut; }

protected:
    bool m_postEffect = false;
    f32 m_intensity = 0.0f;
    bool m_lightOut = false;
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

public:
    bool getInLight() const { return m_inLight; }
    void setInLight(bool inLight) { m_inLight = inLight; }
    f32 getDetectionDelay() const { return m_detectionDelay; }
    void setDetectionDelay(f32 delay) { m_detectionDelay = delay; }

protected:
    bool m_inLight = false;
    f32 m_detectionDelay = 0.0f;
};

// Which hit animation a reactive animal plays next.
class LKF_EventActorRea_HitPlay : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_HitPlay, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getAlternateHit() const { return m_alternateHit; }
    void setAlternateHit(bool alternate) { m_alternateHit = alternate; }

protected:
    bool m_alternateHit = false;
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
    bool getWait() const { return m_wait; }
    void setWait(bool wait) { m_wait = wait; }
    const StringID& getAnimation() const { return m_animation; }
    void setAnimation(const StringID& animation) { m_animation = animation; }
    bool getUntilAnimationEnd() const { return m_untilAnimationEnd; }
    void setUntilAnimationEnd(bool untilEnd) { m_untilAnimationEnd = untilEnd; }
    f32 getDuration() const { return m_duration; }
    void setDuration(f32 duration) { m_duration = duration; }

protected:
    bool m_wait = true;
    StringID m_animation;             // only when m_wait
    bool m_untilAnimationEnd = false; // only when m_wait
    f32 m_duration = -1.0f;           // only when m_wait and not m_untilAnimationEnd; negative: no limit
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
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }

protected:
    StringID m_branchTag;
    f32 m_speed = -1.0f;
};

// Asks for a reactive character to be spawned.
class LKF_EventActorRea_Spawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_Spawn, Event)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
