#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Orders, interaction and noises between the player character, the dog and
// the non-player characters. Most are built by code and delivered at once to
// one actor; LKF_EventSound is broadcast. The classes that keep an activator
// of their own use it for the target of the order or the object concerned.

namespace ZOR
{
// Come here: the dog, tapped, calls the player character (orderKind 11).
class LKF_EventViensIci : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventViensIci, Event)

public:
    u32 getOrderKind() const { return m_orderKind; }
    void setOrderKind(u32 kind) { m_orderKind = kind; }
    // Set when the dog itself calls (it was tapped).
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

protected:
    u32 m_orderKind = 0; // runtime
    bool m_flag = false; // runtime
};

// Fetch: the player threw the activator and sends the dog after it.
class LKF_EventVaCherche : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventVaCherche, Event)

public:
    // The interaction type of the thrown item's interactive component.
    u32 getItemType() const { return m_itemType; }
    void setItemType(u32 type) { m_itemType = type; }

protected:
    u32 m_itemType = 0; // runtime
};

// The item in the player's hand while it aims a throw. The activator
// operations are the base's: the item is set directly.
class LKF_EventItemInHand : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventItemInHand, Event)

public:
    ObjectRef getItem() const { return m_item; }
    void setItem(ObjectRef item) { m_item = item; }

protected:
    ObjectRef m_item = ObjectRef::InvalidRef; // runtime
};

// An order to the dog; the activator is its target.
class LKF_EventObey : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventObey, Event)

public:
    enum OrderKind : u32
    {
        showTargets = 0,
        act = 1,
        hideTargets = 2,
        goDepth = 3,
    };

    u32 getOrderKind() const { return m_orderKind; }
    void setOrderKind(u32 kind) { m_orderKind = kind; }

protected:
    u32 m_orderKind = showTargets; // runtime
};

// An order of the level design to the dog, with an optional animation; the
// activator is the place or actor of the order.
class LKF_EventObeyLD : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventObeyLD, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum OrderKind : i32
    {
        none = 0,
        follow = 1,
        sitIdle = 2,
        freeze = 3,
        joinActivator = 4,
        barkUp = 5,
        scent = 6,
        orderAnim7 = 7,
        barkExcited = 8,
        playAnim = 9,
    };

    OrderKind getOrderKind() const { return m_orderKind; }
    void setOrderKind(OrderKind kind) { m_orderKind = kind; }
    const StringID& getAnim() const { return m_anim; }
    void setAnim(const StringID& anim) { m_anim = anim; }
    bool getLookAhead() const { return m_lookAhead; }
    void setLookAhead(bool lookAhead) { m_lookAhead = lookAhead; }
    bool getStay() const { return m_stay; }
    void setStay(bool stay) { m_stay = stay; }
    // Seconds of a playAnim order; negative: to the animation's end.
    f32 getDuration() const { return m_duration; }
    void setDuration(f32 duration) { m_duration = duration; }
    bool getInterruptible() const { return m_interruptible; }
    void setInterruptible(bool interruptible) { m_interruptible = interruptible; }
    // The movement mode of the sending marker (three values), read by the
    // dog's go-to action.
    u32 getMoveMode() const { return m_moveMode; }
    void setMoveMode(u32 mode) { m_moveMode = mode; }

protected:
    OrderKind m_orderKind = none;
    StringID m_anim;
    bool m_lookAhead = false;
    bool m_stay = false;
    f32 m_duration = 5.0f;
    bool m_interruptible = true;
    u32 m_moveMode = 0; // runtime
};

// An interaction request to the player character.
class LKF_EventInteract : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInteract, Event)
};

// The dog invites a non-player character to play.
class LKF_EventPLayWithMe : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventPLayWithMe, Event)

public:
    ObjectRef getPlayer() const { return m_player; }
    void setPlayer(ObjectRef player) { m_player = player; }
    bool getAlternatePlay() const { return m_alternatePlay; }
    void setAlternatePlay(bool alternate) { m_alternatePlay = alternate; }

protected:
    // Runtime.
    ObjectRef m_player = ObjectRef::InvalidRef;
    bool m_alternatePlay = false;
};

// The dog disturbs a non-player character.
class LKF_EventDisturbedMe : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDisturbedMe, Event)

public:
    ObjectRef getDisturber() const { return m_disturber; }
    void setDisturber(ObjectRef disturber) { m_disturber = disturber; }

protected:
    ObjectRef m_disturber = ObjectRef::InvalidRef; // runtime
};

// A non-player character's state has changed.
class LKF_EventStateChange : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventStateChange, Event)

public:
    // The sender's new state id.
    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }

protected:
    u32 m_state = 0xFFFFFFFFu; // runtime
};

// A noise made by a thrown or breaking object (the activator).
class LKF_EventSound : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventSound, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    // After the event operations: whether the noise is heard whatever the
    // distance (within the depth rule).
    virtual bool getIgnore() const { return m_ignore; }
    virtual void setIgnore(bool ignore) { m_ignore = ignore; }

protected:
    bool m_ignore = false;
};
} // namespace ZOR
