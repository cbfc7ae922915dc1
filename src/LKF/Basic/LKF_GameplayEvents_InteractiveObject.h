#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/string/StringID.h"

// What level data uses to steer interactive objects, reactive background
// characters and the player character: switching an object on or off,
// resetting it, the item types of a receptacle, binding an object to a tagged
// linked actor, hits on reactive characters, hiding or highlighting the
// player character, refreshing a disguise screen and a celebration. All are
// registered in the "Event" factory.

namespace ZOR
{
// The item kinds of the interactive objects. Descriptors list 0 to 53, then
// 55, 56, 54, 58, 59, 60 and the none value; 57 is not a kind.
enum ItemType : i32
{
    ItemType_First = 0,
    ItemType_Last = 60,
    ItemType_Key = 56,  // opens a rack's lock
    ItemType_None = -1, // in a receptacle's accepted list: any kind
};

// Whether a reactive background character reacts to hits.
class LKF_EventActorRea_ChangeHitFlag : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventActorRea_ChangeHitFlag, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getCanBeHit() const { return m_canBeHit; }
    void setCanBeHit(bool canBeHit) { m_canBeHit = canBeHit; }

protected:
    bool m_canBeHit = false;
};

// Hides the player character from enemies (or shows it again) and switches
// its sneak mode; both are counted by the character.
class LKF_EventHidePlayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventHidePlayer, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getHide() const { return m_hide; }
    void setHide(bool hide) { m_hide = hide; }
    bool getSneakMode() const { return m_sneakMode; }
    void setSneakMode(bool sneak) { m_sneakMode = sneak; }

protected:
    bool m_hide = true;
    bool m_sneakMode = true;
};

// Highlights the player character, or stops highlighting it.
class LKF_EventHighlightPlayer : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventHighlightPlayer, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getHighlight() const { return m_highlight; }
    void setHighlight(bool highlight) { m_highlight = highlight; }

protected:
    bool m_highlight = false;
};

// Enables or disables a disguise screen and can refresh the costume it offers.
class LKF_EventDisguiseScreen : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventDisguiseScreen, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool getUpdateCostume() const { return m_updateCostume; }
    void setUpdateCostume(bool update) { m_updateCostume = update; }

protected:
    bool m_enable = true;
    bool m_updateCostume = true;
};

// One more item type that a receptacle accepts and one more wrong type that
// it takes to react to it, after emptying both lists when clearLists is set.
class LKF_EventReceptacleItemTypes : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventReceptacleItemTypes, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    ItemType getAcceptedType() const { return m_acceptedType; }
    void setAcceptedType(ItemType type) { m_acceptedType = type; }
    ItemType getAuthorizedWrongType() const { return m_authorizedWrongType; }
    void setAuthorizedWrongType(ItemType type) { m_authorizedWrongType = type; }
    bool getClearLists() const { return m_clearLists; }
    void setClearLists(bool clear) { m_clearLists = clear; }

protected:
    ItemType m_acceptedType = ItemType_First;
    ItemType m_authorizedWrongType = ItemType_First;
    bool m_clearLists = true;
};

// Binds the receiving object to the first linked actor carrying tag as its
// parent (bind), or releases it from such a parent. The payload visits the
// tag before the bind flag.
class LKF_EventSetBindChilds : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventSetBindChilds, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getBind() const { return m_bind; }
    void setBind(bool bind) { m_bind = bind; }
    const StringID& getTag() const { return m_tag; }
    void setTag(const StringID& tag) { m_tag = tag; }
    bool getUseParentFlip() const { return m_useParentFlip; }
    void setUseParentFlip(bool use) { m_useParentFlip = use; }
    bool getUseParentScale() const { return m_useParentScale; }
    void setUseParentScale(bool use) { m_useParentScale = use; }
    bool getUseParentAlpha() const { return m_useParentAlpha; }
    void setUseParentAlpha(bool use) { m_useParentAlpha = use; }
    bool getDestroyWithParent() const { return m_destroyWithParent; }
    void setDestroyWithParent(bool destroy) { m_destroyWithParent = destroy; }

protected:
    bool m_bind = false;
    StringID m_tag;
    bool m_useParentFlip = false;
    bool m_useParentScale = false;
    bool m_useParentAlpha = false;
    bool m_destroyWithParent = false;
};

// The player character and the dog celebrate; the character may also start
// its linked sequence.
class LKF_EventLaunchCelebration : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventLaunchCelebration, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getPlayLinkedSequence() const { return m_playLinkedSequence; }
    void setPlayLinkedSequence(bool play) { m_playLinkedSequence = play; }

protected:
    bool m_playLinkedSequence = false;
};

// Puts the receiving object back into its initial state.
class LKF_EventReset : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventReset, Event)
    ZOR_DECLARE_SERIALIZE()
};

// Enables or disables the receiving object.
class LKF_EventEnable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventEnable, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

protected:
    bool m_enable = true;
};
} // namespace ZOR
