#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "LKF/Basic/LKF_MainChar.h"
#include "core/math/Color.h"
#include "core/string/StringID.h"
#include "engine/events/EventField.h"

// Collectibles, the in-game encyclopaedia and the interactive objects that
// the player character uses: collectible letters, the encyclopaedia button,
// how and by whom an object may be used, its interaction feedback, puzzle
// bricks, hooks, depth changes, custom animations, vehicle settings and the
// swap of the playable character. All are registered in the "Event" factory:
// data may hold every one of them.

namespace ZOR
{
// The encyclopaedia was opened at an entry: the letter of that entry closes.
class LKF_EventOnOpenInGameWiki : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventOnOpenInGameWiki, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, EntryId, entryId, 0xFFFFFFFFu) // no entry
};

// The main player character picks up the receiving collectible letter.
class LKF_EventForcePickCollectible : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventForcePickCollectible, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, SkipDisplayPhase, skipDisplayPhase, false)
};

// The encyclopaedia button: opens or closes the encyclopaedia. Everything it
// carries is set by code, so a copy made through an archive arrives with the
// defaults.
class LKF_EventWikiTouch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventWikiTouch, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Close, close, false)               // runtime
    ZOR_EVENT_FIELD(bool, ChoosePage, choosePage, false)     // runtime
    ZOR_EVENT_FIELD(bool, HistoricPage, historicPage, false) // runtime
};

// Whether an interactive object can be chosen and keeps its collision.
class LKF_EventInteractiveFlag : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInteractiveFlag, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Selectable, selectable, true)
    ZOR_EVENT_FIELD(bool, Collision, collision, true)
};

// One brick of a puzzle was switched on or off (sender: the brick's actor).
class LKF_PuzzleBrickEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleBrickEvent, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Active, active, false)
};

// Recolours one icon of a tutorial bubble: iconIndex 0 and 1 name the first
// entry of the icon's frame list, 0xFFFFFFFF none.
class LKF_ChangeBubbleIconColor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ChangeBubbleIconColor, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoIcon = 0xFFFFFFFFu;
    // Every colour that reaches a bubble comes from the payload; the default
    // is opaque white, the tint that leaves an icon as drawn, so a default
    // event writes fixed bytes.
    ZOR_EVENT_FIELD(Color, Color, color, Color(1.0f, 1.0f, 1.0f, 1.0f))
    ZOR_EVENT_FIELD(u32, IconIndex, iconIndex, NoIcon)
};

// Shows or hides the interaction feedback of an object, or (tapped, set by
// the player character) tells it that it was tapped.
class LKF_InteractiveDisplayEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveDisplayEvent, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Display, display, false)
    ZOR_EVENT_FIELD(bool, Tapped, tapped, false) // runtime
};

// From which side the player character uses an interactive object.
class LKF_InteractiveChangeSymmetryEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveChangeSymmetryEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Symmetry : i32
    {
        Free = 0,      // the side that the approach gives
        NegativeX = 1, // always the object's negative x side
        PositiveX = 2, // always its positive x side
    };
    // Receivers ignore values other than the three above.
    ZOR_EVENT_FIELD(Symmetry, Symmetry, symmetry, Free)
};

// Who may use an interactive object: bit 0 the dog on the player's order,
// bit 1 the player character.
class LKF_EventChangeInteractiveComponentFlags : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventChangeInteractiveComponentFlags, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 UserDog = 1u;
    static constexpr u32 UserPlayer = 2u;
    ZOR_EVENT_FIELD(u32, UserMask, userMask, 0)
};

// The main player character uses the receiving object at once.
class LKF_EventForceInteraction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventForceInteraction, Event)
    ZOR_DECLARE_SERIALIZE()
};

// An object (the sender) was taken off the hooks; hooked true changes nothing.
class LKF_HookEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_HookEvent, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Hooked, hooked, false)
};

// The player character now plays at another depth.
class LKF_GoDepthEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GoDepthEvent, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, Depth, depth, 0.0f)
};

// Plays an animation and, or, the hit effect of a custom-animation object;
// an invalid id skips its part.
class LKF_CustomAnimEvt : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CustomAnimEvt, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const StringID& getAnimation() const { return m_animation; }
    void setAnimation(const StringID& animation) { m_animation = animation; }
    const StringID& getEffect() const { return m_effect; }
    void setEffect(const StringID& effect) { m_effect = effect; }

protected:
    StringID m_animation;
    StringID m_effect;
};

// What the player may do with a vehicle or a mounted weapon and, with
// setSpeeds, the vehicle's speed factors. The two speeds travel only when
// setSpeeds is set: the class's own payload holds four or six values.
class LKF_VehicleSettings_Evt : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_VehicleSettings_Evt, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, FireEnabled, fireEnabled, false)
    ZOR_EVENT_FIELD(bool, AimEnabled, aimEnabled, false)
    ZOR_EVENT_FIELD(bool, MoveEnabled, moveEnabled, true)
    ZOR_EVENT_FIELD(bool, SetSpeeds, setSpeeds, false)
    ZOR_EVENT_FIELD(f32, ForwardSpeed, forwardSpeed, 1.0f)   // only when m_setSpeeds
    ZOR_EVENT_FIELD(f32, BackwardSpeed, backwardSpeed, 1.0f) // only when m_setSpeeds
};

// Makes another playable character the one that the player steers.
class LKF_EventSwapMainCharacter : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventSwapMainCharacter, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(e_LKF_MainChar, Character, character, MainChar_Default)
};
} // namespace ZOR
