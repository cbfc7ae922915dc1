#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "LKF/Basic/LKF_MainChar.h"
#include "core/math/Color.h"
#include "core/string/StringID.h"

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

public:
    u32 getEntryId() const { return m_entryId; }
    void setEntryId(u32 entryId) { m_entryId = entryId; }

protected:
    u32 m_entryId = 0xFFFFFFFFu; // no entry
};

// The main player character picks up the receiving collectible letter.
class LKF_EventForcePickCollectible : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventForcePickCollectible, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getSkipDisplayPhase() const { return m_skipDisplayPhase; }
    void setSkipDisplayPhase(bool skip) { m_skipDisplayPhase = skip; }

protected:
    bool m_skipDisplayPhase = false;
};

// The encyclopaedia button: opens or closes the encyclopaedia. Everything it
// carries is set by code, so a copy made through an archive arrives with the
// defaults.
class LKF_EventWikiTouch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventWikiTouch, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getClose() const { return m_close; }
    void setClose(bool close) { m_close = close; }
    bool getChoosePage() const { return m_choosePage; }
    void setChoosePage(bool choose) { m_choosePage = choose; }
    bool getHistoricPage() const { return m_historicPage; }
    void setHistoricPage(bool historic) { m_historicPage = historic; }

protected:
    bool m_close = false;        // runtime
    bool m_choosePage = false;   // runtime
    bool m_historicPage = false; // runtime
};

// Whether an interactive object can be chosen and keeps its collision.
class LKF_EventInteractiveFlag : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInteractiveFlag, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool getCollision() const { return m_collision; }
    void setCollision(bool collision) { m_collision = collision; }

protected:
    bool m_selectable = true;
    bool m_collision = true;
};

// One brick of a puzzle was switched on or off (sender: the brick's actor).
class LKF_PuzzleBrickEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PuzzleBrickEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

protected:
    bool m_active = false;
};

// Recolours one icon of a tutorial bubble: iconIndex 0 and 1 name the first
// entry of the icon's frame list, 0xFFFFFFFF none.
class LKF_ChangeBubbleIconColor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ChangeBubbleIconColor, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoIcon = 0xFFFFFFFFu;

    const Color& getColor() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    u32 getIconIndex() const { return m_iconIndex; }
    void setIconIndex(u32 index) { m_iconIndex = index; }

protected:
    // Every colour that reaches a bubble comes from the payload; the default
    // is opaque white, the tint that leaves an icon as drawn, so a default
    // event writes fixed bytes.
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    u32 m_iconIndex = NoIcon;
};

// Shows or hides the interaction feedback of an object, or (tapped, set by
// the player character) tells it that it was tapped.
class LKF_InteractiveDisplayEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_InteractiveDisplayEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getDisplay() const { return m_display; }
    void setDisplay(bool display) { m_display = display; }
    bool getTapped() const { return m_tapped; }
    void setTapped(bool tapped) { m_tapped = tapped; }

protected:
    bool m_display = false;
    bool m_tapped = false; // runtime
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

    Symmetry getSymmetry() const { return m_symmetry; }
    void setSymmetry(Symmetry symmetry) { m_symmetry = symmetry; }

protected:
    // Receivers ignore values other than the three above.
    Symmetry m_symmetry = Free;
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

    u32 getUserMask() const { return m_userMask; }
    void setUserMask(u32 mask) { m_userMask = mask; }

protected:
    u32 m_userMask = 0;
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

public:
    bool getHooked() const { return m_hooked; }
    void setHooked(bool hooked) { m_hooked = hooked; }

protected:
    bool m_hooked = false;
};

// The player character now plays at another depth.
class LKF_GoDepthEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GoDepthEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getDepth() const { return m_depth; }
    void setDepth(f32 depth) { m_depth = depth; }

protected:
    f32 m_depth = 0.0f;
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

public:
    bool getFireEnabled() const { return m_fireEnabled; }
    void setFireEnabled(bool enabled) { m_fireEnabled = enabled; }
    bool getAimEnabled() const { return m_aimEnabled; }
    void setAimEnabled(bool enabled) { m_aimEnabled = enabled; }
    bool getMoveEnabled() const { return m_moveEnabled; }
    void setMoveEnabled(bool enabled) { m_moveEnabled = enabled; }
    bool getSetSpeeds() const { return m_setSpeeds; }
    void setSetSpeeds(bool set) { m_setSpeeds = set; }
    f32 getForwardSpeed() const { return m_forwardSpeed; }
    void setForwardSpeed(f32 speed) { m_forwardSpeed = speed; }
    f32 getBackwardSpeed() const { return m_backwardSpeed; }
    void setBackwardSpeed(f32 speed) { m_backwardSpeed = speed; }

protected:
    bool m_fireEnabled = false;
    bool m_aimEnabled = false;
    bool m_moveEnabled = true;
    bool m_setSpeeds = false;
    f32 m_forwardSpeed = 1.0f;  // only when m_setSpeeds
    f32 m_backwardSpeed = 1.0f; // only when m_setSpeeds
};

// Makes another playable character the one that the player steers.
class LKF_EventSwapMainCharacter : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventSwapMainCharacter, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    e_LKF_MainChar getCharacter() const { return m_character; }
    void setCharacter(e_LKF_MainChar character) { m_character = character; }

protected:
    e_LKF_MainChar m_character = MainChar_Default;
};
} // namespace ZOR
