#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The hit that weapons, explosions, thrown objects and attacks deal, and the
// events through which level data drives the game-and-watch sequence (the
// arcade-style scrolling mini-game).

namespace ZOR
{
// The kinds of hit: bit flags that receivers compare exactly or against a
// mask of their own. The player character also takes 256 and 512, which the
// list does not name.
enum class HitType : i32
{
    none = 0,
    impact = 1,
    explosion = 2,
    barbedWire = 4,
    hitFlag8 = 8,
    playerStrike = 12,
    hitFlags14 = 14,
    hitFlag16 = 16,
    harmless = 32,
    harmlessImpact = 33,
    hitFlag64 = 64,
    vehicle = 128,
    all = -1,
};

// A HitType field of a payload (an i32), for every class that holds one.
class CSerializerObject;
void serializeHitType(CSerializerObject* serializer, HitType& value);

// The lists of elements a game-and-watch spawn picks from.
enum GameAndWatchSpawnType : i32
{
    GameAndWatchSpawn_Gameplay = 0,
    GameAndWatchSpawn_Decor = 1,
};

// A hit that the activator (the hitter) deals to the receiving actor.
class LKF_EventHit : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventHit, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    HitType getHitType() const { return m_hitType; }
    void setHitType(HitType type) { m_hitType = type; }
    bool getAvoidable() const { return m_avoidable; }
    void setAvoidable(bool avoidable) { m_avoidable = avoidable; }
    bool getSameDepthOnly() const { return m_sameDepthOnly; }
    void setSameDepthOnly(bool sameDepthOnly) { m_sameDepthOnly = sameDepthOnly; }
    // The unit vector from the hitter to the hit actor; (0, 0) when they are
    // less than 0.00001 apart.
    const Vec2d& getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }
    // Sets the direction from the hitter's position to the hit actor's. With
    // zeroAtLimit an actor exactly 0.00001 away gets (0, 0) too: the
    // explosions of grenades and mines give no direction up to and
    // including that distance, where a shell still gives one.
    void setDirectionBetween(const Vec2d& hitter, const Vec2d& hit, bool zeroAtLimit = false);
    // The hitter's 2D position.
    const Vec2d& getOrigin() const { return m_origin; }
    void setOrigin(const Vec2d& origin) { m_origin = origin; }

protected:
    HitType m_hitType = HitType::none;
    bool m_avoidable = true;
    bool m_sameDepthOnly = true;
    // Runtime.
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    Vec2d m_origin = Vec2d(0.0f, 0.0f);
};

// Selects the spawn pattern of the game-and-watch sequence and its rate.
class LKF_EventGameAndWatchPattern : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameAndWatchPattern, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getPatternIndex() const { return m_patternIndex; }
    void setPatternIndex(u32 index) { m_patternIndex = index; }
    // 0: the rate is left as it is.
    f32 getSpawnRate() const { return m_spawnRate; }
    void setSpawnRate(f32 rate) { m_spawnRate = rate; }

protected:
    u32 m_patternIndex = 0;
    f32 m_spawnRate = 0.0f;
};

// Spawns one element of the game-and-watch sequence at the linked actor
// tagged linkTag.
class LKF_EventGameAndWatchSpawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameAndWatchSpawn, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    GameAndWatchSpawnType getSpawnType() const { return m_spawnType; }
    void setSpawnType(GameAndWatchSpawnType type) { m_spawnType = type; }
    u16 getElementIndex() const { return m_elementIndex; }
    void setElementIndex(u16 index) { m_elementIndex = index; }
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }
    f32 getWaitTime() const { return m_waitTime; }
    void setWaitTime(f32 time) { m_waitTime = time; }
    f32 getStopPoint() const { return m_stopPoint; }
    void setStopPoint(f32 point) { m_stopPoint = point; }
    const StringID& getLinkTag() const { return m_linkTag; }
    void setLinkTag(const StringID& tag) { m_linkTag = tag; }
    const String8& getName() const { return m_name; }
    void setName(const String8& name) { m_name = name; }

protected:
    GameAndWatchSpawnType m_spawnType = GameAndWatchSpawn_Gameplay;
    u16 m_elementIndex = 0;
    f32 m_speed = 1.0f;
    f32 m_waitTime = 0.0f;
    f32 m_stopPoint = 0.0f;
    StringID m_linkTag;
    String8 m_name;
};

// Changes a spawned element of the game-and-watch sequence and passes an
// event on to it.
//
// The event owns eventToSend. A heap event frees it when destroyed; an
// event that a load-in-place read built in its block only destroys it in
// place (the block is freed by whoever loaded it). Reading over an existing
// eventToSend of another class replaces it (the old one freed by the read,
// or destroyed in place when it lives in a block).
class LKF_EventGameAndWatchEventToSpawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameAndWatchEventToSpawn, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventGameAndWatchEventToSpawn() = default;
    ~LKF_EventGameAndWatchEventToSpawn() override;
    LKF_EventGameAndWatchEventToSpawn(const LKF_EventGameAndWatchEventToSpawn&) = delete;
    LKF_EventGameAndWatchEventToSpawn& operator=(const LKF_EventGameAndWatchEventToSpawn&) = delete;

    const StringID& getElementName() const { return m_elementName; }
    void setElementName(const StringID& name) { m_elementName = name; }
    bool getSetWait() const { return m_setWait; }
    void setSetWait(bool setWait) { m_setWait = setWait; }
    f32 getWaitTime() const { return m_waitTime; }
    void setWaitTime(f32 time) { m_waitTime = time; }
    // 0: the element keeps its speed.
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }
    Event* getEventToSend() const { return m_eventToSend; }
    // Takes ownership of a heap event (null: none); the one held before is
    // released.
    void setEventToSend(Event* event);

protected:
    StringID m_elementName;
    bool m_setWait = false;
    f32 m_waitTime = 0.0f;
    f32 m_speed = 0.0f;
    Event* m_eventToSend = nullptr;

private:
    void releaseEventToSend();

    bool m_eventToSendInPlace = false; // built in a load-in-place block
};

// Sets how far towards the vanishing point the player's vehicle of the
// game-and-watch sequence stands, and how fast it gets there.
class LKF_EventGameAndWatchEventDepth : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameAndWatchEventDepth, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getVanishDistance() const { return m_vanishDistance; }
    void setVanishDistance(f32 distance) { m_vanishDistance = distance; }
    // 0 or less: the component's own speed.
    f32 getMoveSpeed() const { return m_moveSpeed; }
    void setMoveSpeed(f32 speed) { m_moveSpeed = speed; }

protected:
    f32 m_vanishDistance = 0.0f;
    f32 m_moveSpeed = -1.0f;
};

// A named goal was reached.
class LKF_EventAchievement : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventAchievement, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAchievementId() const { return m_achievementId; }
    void setAchievementId(const StringID& id) { m_achievementId = id; }

protected:
    StringID m_achievementId;
};
} // namespace ZOR
