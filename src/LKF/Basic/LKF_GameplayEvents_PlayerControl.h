#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/EventField.h"

// Control of the player character and what surrounds it: special states,
// the checkpoint flags, locking, an animation played while locked, game
// over, dropping the held item, viewports and game pads. Most reach the
// player character from level data; the senders in code are named below.

namespace ZOR
{
class AnimLightComponent;

// Starts or ends one of the player character's two special states.
class LKF_EventLaunchExotic : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventLaunchExotic, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum ExoticKind : i32
    {
        exoticA = 0,
        exoticB = 1,
        stop = 2,
    };
    ZOR_EVENT_FIELD(ExoticKind, ExoticKind, exoticKind, exoticA)
};

// Asks the player character to recompute its contact with the ground that
// has just changed shape.
class LKF_ActivateDigColision : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ActivateDigColision, Event)
};

// The player-character flags that a checkpoint applies: switches for the
// player character, the dog and one of the characters. A checkpoint holds it
// as an embedded object of its data.
class LKF_EventMPCFlag : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventMPCFlag, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    // The name of the embedded object's group: none.
    static const char* getObjName() { return nullptr; }

    // Every switch, public: receivers copy them one by one.
    bool noWalk = false;
    bool noWallBump = false;
    bool slowWalk = false;
    bool noDogCall = false;
    bool sneakMode = false;
    bool tired = false;
    bool dogTired = false;
    bool characterAnimSet = false;
    bool startInVehicle = false;
    f32 altWalkSpeed = 0.0f; // 0: the template's speed
    bool altIdle = false;
    bool sad = false;
    bool altAnimSet = false;
    bool noPadMoveLeft = false;
    Vec2d defaultAim = Vec2d(0.0f, 0.0f); // (0, 0): the template's vector
    bool keepThrowRadius = false;
    bool removeHelmet = false;
};

// Locks or unlocks the player characters (and what acts for them),
// optionally hiding and turning them.
class LKF_EventLockPlayers : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventLockPlayers, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Facing : i32
    {
        faceRight = 0,
        faceLeft = 1,
        keep = 2,
    };
    ZOR_EVENT_FIELD(bool, Lock, lock, false)
    ZOR_EVENT_FIELD(bool, Hide, hide, false)
    ZOR_EVENT_FIELD(Facing, Facing, facing, keep)
    ZOR_EVENT_FIELD(bool, AllowMenusWhileLocked, allowMenusWhileLocked, false)
};

// Locks the player character and plays one of its animations.
//
// The animation id is written the same way by every serializer. Only a
// describing serializer (an editor's) reaches the main player's animation
// component, to offer its animation names; the binary and load-in-place
// serializers never look at the game manager, since they may run on a
// loading thread while the main thread changes the player.
class LKF_EventLockAndPlayAnimPlayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventLockAndPlayAnimPlayer, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAnimToPlay() const { return m_animToPlay; }
    void setAnimToPlay(const StringID& anim) { m_animToPlay = anim; }

protected:
    StringID m_animToPlay;

private:
    // The main active player's animation component, or null.
    static AnimLightComponent* mainPlayerAnimComponent();
};

// Ends the player character's life, or restarts from the checkpoint.
class LKF_EventGameOver : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventGameOver, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum DeathKind : i32
    {
        restart = 0,
        death = 1,
        deathDetected = 5,
    };
    ZOR_EVENT_FIELD(DeathKind, DeathKind, deathKind, restart)
};

// Removes the actor that the last checkpoint bound to the player character.
class LKF_EventDestroyBindedActorOnPlayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDestroyBindedActorOnPlayer, Event)
};

// Makes the player character, or the dog, drop the item it carries.
class LKF_EventDropItem : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDropItem, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, DropInPlace, dropInPlace, true)
    ZOR_EVENT_FIELD(bool, DeactivateItem, deactivateItem, false)
    ZOR_EVENT_FIELD(bool, DestroyItem, destroyItem, false)
};

// Switches a viewport (an extra view drawn over the game) on or off.
class LKF_EventActivateViewport : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActivateViewport, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, true)
};

// A game pad was connected (true) or disconnected (false): menus, the dog's
// controller and the game manager switch between pad and touch control.
class LKF_EventActivateGamePad : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActivateGamePad, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Connected, connected, true)
};
} // namespace ZOR
