#pragma once

#include "core/math/Matrix44.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"

// The engine events that drive the life of actors: the trigger signal of
// level logic, the named signal, teleport, flip, pause, time scaling,
// destruction and reset, checkpoint activation, the inputs of animation
// trees, sounds and effects, and the position and transform queries.
//
// Fields marked runtime are not serialized: senders fill them in code; a
// clone or an event read from cooked data has the constructor default.

namespace ZOR
{
class Actor;

// The trigger signal: true activates the receiver, false deactivates it.
class EventTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTrigger, Event, 0x500D33CEu)
    ZOR_DECLARE_SERIALIZE()

public:
    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }
    bool getFromRetriggerOnCheckpoint() const override { return m_fromRetriggerOnCheckpoint; }
    void setFromRetriggerOnCheckpoint(bool value) override { m_fromRetriggerOnCheckpoint = value; }

    bool getActivated() const { return m_activated; }
    void setActivated(bool activated) { m_activated = activated; }

protected:
    bool m_activated = false;
    ObjectRef m_activator = ObjectRef::InvalidRef;
    bool m_fromRetriggerOnCheckpoint = false; // runtime
};

// A named signal: receivers act only on ids they know; value is its on/off
// argument.
class EventGeneric : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGeneric, Event, 0xF23941DFu)
    ZOR_DECLARE_SERIALIZE()

public:
    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }

    const StringID& getId() const { return m_id; }
    void setId(const StringID& id) { m_id = id; }
    bool getValue() const { return m_value; }
    void setValue(bool value) { m_value = value; }

protected:
    StringID m_id;
    bool m_value = false;
    ObjectRef m_activator = ObjectRef::InvalidRef; // runtime
};

// A tagged trigger broadcast.
class EventTriggerTag : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTriggerTag, Event, 0x30551100u)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getTag() const { return m_tag; }
    void setTag(const StringID& tag) { m_tag = tag; }
    u32 getValue() const { return m_value; }
    void setValue(u32 value) { m_value = value; }

protected:
    StringID m_tag;
    u32 m_value = 0xFFFFFFFFu;
};

// Moves the receiver: with apply set an actor takes position and angle; with
// reset also set its components get onForceMove.
class EventTeleport : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTeleport, Event, 0x4017E956u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getApply() const { return m_apply; }
    void setApply(bool apply) { m_apply = apply; }
    const Vec3d& getPosition() const { return m_position; }
    void setPosition(const Vec3d& position) { m_position = position; }
    f32 getAngle() const { return m_angle; }
    void setAngle(f32 angle) { m_angle = angle; }
    bool getReset() const { return m_reset; }
    void setReset(bool reset) { m_reset = reset; }
    bool getFlipped() const { return m_flipped; }
    void setFlipped(bool flipped) { m_flipped = flipped; }

protected:
    bool m_apply = true;
    Vec3d m_position;       // runtime
    f32 m_angle = 0.f;      // runtime
    bool m_reset = false;   // runtime
    bool m_flipped = false; // runtime
};

// Sets (0 not flipped, 1 flipped) or toggles (2) the receiver's flip.
class EventFlip : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventFlip, Event, 0x602512A3u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum FlipMode : i32
    {
        Flip_NotFlipped = 0,
        Flip_Flipped = 1,
        Flip_Toggle = 2,
    };

    FlipMode getMode() const { return m_mode; }
    void setMode(FlipMode mode) { m_mode = mode; }
    // The flip that results for a receiver whose flip is currently flipped;
    // a mode outside the three leaves it as it is.
    bool apply(bool flipped) const
    {
        switch (m_mode)
        {
        case Flip_NotFlipped:
            return false;
        case Flip_Flipped:
            return true;
        case Flip_Toggle:
            return !flipped;
        default:
            return flipped;
        }
    }

protected:
    FlipMode m_mode = Flip_Toggle;
};

// Pauses (true) or resumes (false) the receiver.
class EventPause : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPause, Event, 0x31779023u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getPause() const { return m_pause; }
    void setPause(bool pause) { m_pause = pause; }

protected:
    bool m_pause = true;
};

// Scales time: the actor's factor or the game speed (only code creates it).
class EventTimeFactor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTimeFactor, Event, 0xD876F486u)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getActorTimeFactor() const { return m_actorTimeFactor; }
    void setActorTimeFactor(f32 factor) { m_actorTimeFactor = factor; }
    f32 getWorldSpeedFactor() const { return m_worldSpeedFactor; }
    void setWorldSpeedFactor(f32 factor) { m_worldSpeedFactor = factor; }

protected:
    f32 m_actorTimeFactor = 0.f;
    f32 m_worldSpeedFactor = 0.f;
};

// Asks a spawned actor to go away.
class EventDestroySpawned : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventDestroySpawned, Event, 0xFF01A6B7u)
};

// Releases the delayed spawning of the receiver.
class EventUndelaySpawn : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventUndelaySpawn, Event, 0x844B883Du)
};

// Returns the receiver to its initial state.
class EventReset : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventReset, Event, 0x980EC475u)
};

// The receiver dies; blockNew asks it to refuse new effects and sounds.
class EventDie : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventDie, Event, 0x771044C1u)

public:
    bool getBlockNew() const { return m_blockNew; }
    void setBlockNew(bool blockNew) { m_blockNew = blockNew; }

protected:
    bool m_blockNew = false; // runtime
};

// Enables or disables the receiving checkpoint.
class EventActivateCheckpoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventActivateCheckpoint, Event, 0x413AB0C1u)

public:
    bool getActivate() const { return m_activate; }
    void setActivate(bool activate) { m_activate = activate; }

protected:
    bool m_activate = true; // runtime
};

// Tells everyone that the players were just placed at a checkpoint.
class EventTeleportToCheckpoint : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTeleportToCheckpoint, Event, 0x4ED0D69Fu)

public:
    Actor* getCheckpoint() const { return m_checkpoint; }
    void setCheckpoint(Actor* checkpoint) { m_checkpoint = checkpoint; }

protected:
    Actor* m_checkpoint = nullptr; // runtime, not owned
};

// Asks where the receiver (or one of its bones) is. A listener may answer
// (setting answered); the actor answers with its own position, angle and
// scale when useActorPosition is set and nobody answered.
class EventQueryPosition : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventQueryPosition, Event, 0xB87B76E3u)

public:
    bool getUseActorPosition() const { return m_useActorPosition; }
    void setUseActorPosition(bool use) { m_useActorPosition = use; }
    bool getAnswered() const { return m_answered; }
    void setAnswered(bool answered) { m_answered = answered; }
    const Vec3d& getPosition() const { return m_position; }
    void setPosition(const Vec3d& position) { m_position = position; }
    f32 getAngle() const { return m_angle; }
    void setAngle(f32 angle) { m_angle = angle; }
    const Vec2d& getScale() const { return m_scale; }
    void setScale(const Vec2d& scale) { m_scale = scale; }
    const StringID& getBoneId() const { return m_boneId; }
    void setBoneId(const StringID& boneId) { m_boneId = boneId; }

    // Writes the answer and marks the query answered.
    void answer(const Vec3d& position, f32 angle, const Vec2d& scale)
    {
        m_position = position;
        m_angle = angle;
        m_scale = scale;
        m_answered = true;
    }

protected:
    // All runtime.
    bool m_useActorPosition = true;
    bool m_answered = false;
    Vec3d m_position;
    f32 m_angle = 0.f;
    Vec2d m_scale = Vec2d(1.f, 1.f);
    StringID m_boneId;
};

// With get set, asks the receiver's world matrix; otherwise applies a scale
// (scaleValid) or a transform (transformValid).
class EventTransformQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTransformQuery, Event, 0x0A63C099u)

public:
    bool getGet() const { return m_get; }
    void setGet(bool get) { m_get = get; }
    bool getTransformValid() const { return m_transformValid; }
    const Matrix44& getTransform() const { return m_transform; }
    void setTransform(const Matrix44& transform)
    {
        m_transform = transform;
        m_transformValid = true;
    }
    void setTransformValid(bool valid) { m_transformValid = valid; }
    bool getScaleValid() const { return m_scaleValid; }
    f32 getScale() const { return m_scale; }
    void setScale(f32 scale)
    {
        m_scale = scale;
        m_scaleValid = true;
    }
    void setScaleValid(bool valid) { m_scaleValid = valid; }

protected:
    // All runtime.
    bool m_get = true;
    bool m_transformValid = false;
    Matrix44 m_transform;
    bool m_scaleValid = false;
    f32 m_scale = 1.f;
};

// Sets the named float input of the receiver.
class EventSetFloatInput : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSetFloatInput, Event, 0x302A1685u)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getInputId() const { return m_inputId; }
    void setInputId(const StringID& inputId) { m_inputId = inputId; }
    f32 getValue() const { return m_value; }
    void setValue(f32 value) { m_value = value; }

protected:
    StringID m_inputId;
    f32 m_value = 0.f;
};

// Sets the named unsigned input of the receiver.
class EventSetUintInput : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSetUintInput, Event, 0x603D2117u)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getInputId() const { return m_inputId; }
    void setInputId(const StringID& inputId) { m_inputId = inputId; }
    u32 getValue() const { return m_value; }
    void setValue(u32 value) { m_value = value; }

protected:
    StringID m_inputId;
    u32 m_value = 0;
};

// Acts on the tween components of one group (-1: none).
class EventGroupAction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGroupAction, Event, 0xD61DD8DCu)

public:
    // The action ids tween components compare.
    static constexpr u32 ActionSuspend = 0x673ED4D0u;
    static constexpr u32 ActionResume = 0x25CD9A2Du;

    i32 getGroup() const { return m_group; }
    void setGroup(i32 group) { m_group = group; }
    const StringID& getAction() const { return m_action; }
    void setAction(const StringID& action) { m_action = action; }

protected:
    i32 m_group = -1;  // runtime
    StringID m_action; // runtime
};

// Restarts the receiver's tweening from the beginning.
class EventTweeningFullReset : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventTweeningFullReset, Event, 0xA162DBE0u)
};
} // namespace ZOR
