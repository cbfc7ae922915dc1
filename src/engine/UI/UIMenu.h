#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/zinput/TouchData.h"

// The engine's view of the UI components that the menu manager drives: the
// calls it makes on items and menus, with plain stored answers. The UI
// component classes of the gameplay layer implement them; engine code and
// tests can use these bases directly.
//
// A menu also keeps the answer the player gave while it was on screen (the
// item validated, or the item that went back), which the system-message
// boxes read on their next update.

namespace ZOR
{
class Actor;
class Event;
class World;

class UIItemInterface
{
public:
    // The state word of a UI element: one display state (hidden, showing,
    // displayed, hiding) and the item and menu state bits.
    enum UIState : u32
    {
        UIState_Hidden = 0x1,
        UIState_Displayed = 0x2,
        UIState_Item = 0x4,
        UIState_Menu = 0x8,
        UIState_OwnValidate = 0x10,
        UIState_NotSelectable = 0x20,
        UIState_LockedByGame = 0x80,
        UIState_LockedByParent = 0x100,
        UIState_LockedByControl = 0x200,
        UIState_Hiding = 0x800,
        UIState_Showing = 0x1000,
        UIState_Masked = 0x4000,
        UIState_Selected = 0x8000,
        UIState_ValidatePressed = 0x10000,
        UIState_BackPressed = 0x20000,
        UIState_ActionPressed = 0x40000,
        UIState_Locked = 0x80000,
        UIState_Down = 0x100000,
        UIState_Activating = 0x200000,
        UIState_BackActivates = 0x400000,
        UIState_ActionActivates = 0x800000,
        UIState_Sliding = 0x1000000,
        UIState_LockedByScreen = 0x2000000,
    };
    // The four display states; exactly one is set.
    static constexpr u32 DisplayStateMask = UIState_Hidden | UIState_Displayed | UIState_Hiding | UIState_Showing;
    // Any of these locks an item.
    static constexpr u32 LockMask =
        UIState_LockedByGame | UIState_LockedByParent | UIState_LockedByControl | UIState_LockedByScreen;

    UIItemInterface() = default;
    explicit UIItemInterface(const StringID& id) : m_id(id) {}
    virtual ~UIItemInterface() = default;

    UIItemInterface(const UIItemInterface&) = delete;
    UIItemInterface& operator=(const UIItemInterface&) = delete;

    const StringID& getID() const { return m_id; }
    // The friendly id of the component's actor.
    virtual StringID getFriendlyID() const { return m_id; }

    // Sets or clears the lock reason bits; the item is locked while any
    // reason is set.
    virtual void setIsLocked(bool locked, UIState reason = UIState_LockedByGame)
    {
        m_stateFlags = locked ? (m_stateFlags | reason) : (m_stateFlags & ~static_cast<u32>(reason));
        m_stateFlags = (m_stateFlags & LockMask) != 0 ? (m_stateFlags | UIState_Locked)
                                                      : (m_stateFlags & ~static_cast<u32>(UIState_Locked));
    }
    bool getIsLocked() const { return (m_stateFlags & UIState_Locked) != 0; }
    bool isLocked() const { return getIsLocked(); }
    u32 getState() const { return m_stateFlags; }
    bool hasState(u32 bits) const { return (m_stateFlags & bits) != 0; }

    // Display: the state reads back at once.
    virtual void setIsDisplay(bool display) { m_display = display; }
    virtual bool getIsDisplay() const { return m_display; }
    // The display asked for, whether or not it shows yet: a menu asked to
    // show in a menu world at rest is not shown until the menu manager wakes
    // its world.
    virtual bool isDisplayRequested() const { return m_display; }
    virtual void setIsMasked(bool masked) { m_masked = masked; }
    virtual bool getIsMasked() const { return m_masked; }
    // The hide transition is running.
    bool isHiding() const { return (m_stateFlags & UIState_Hiding) != 0; }

    // The actor's depth as an integer, and the greatest over the children.
    virtual i32 getAbsoluteDepth() const { return m_depth; }
    virtual void setAbsoluteDepth(i32 depth) { m_depth = depth; }
    virtual i32 getAbsoluteDepthMax() const { return m_depth; }
    // The 2D position of the component's actor.
    virtual Vec2d getAbsolutePosition() const { return Vec2d(0.0f, 0.0f); }
    // View::MaskIds bits the component is drawn in.
    virtual i32 getUIDisplayMask() const { return m_displayMask; }
    virtual void setUIDisplayMask(i32 mask, bool recursive)
    {
        (void)recursive;
        m_displayMask = mask;
    }
    // The child component of that friendly id, or null.
    virtual UIItemInterface* getChildComponent(const StringID& id, bool recursive) const
    {
        (void)id;
        (void)recursive;
        return nullptr;
    }
    // The deepest child under the screen position among the children with
    // all required and none of the excluded state bits, or null.
    virtual UIItemInterface* getChildComponentFromPosition(const Vec2d& position, u32 required, u32 excluded) const
    {
        (void)position;
        (void)required;
        (void)excluded;
        return nullptr;
    }
    // Show and hide transitions (recursive: the children too), and their
    // kind (1: horizontal slide).
    virtual void setUseTransition(bool use, bool recursive)
    {
        (void)recursive;
        m_useTransition = use;
    }
    bool getUseTransition() const { return m_useTransition; }
    void setTransitionMode(u32 mode) { m_transitionType = mode; }
    u32 getTransitionMode() const { return m_transitionType; }
    // The component's actor (null for a component without one), and an event
    // for that actor (nothing without one).
    virtual Actor* getActor() const { return nullptr; }
    virtual void sendEventToActor(Event* event);

    // The UI element among the actor's components, or null.
    static UIItemInterface* findOnActor(const Actor* actor);

protected:
    u32 m_stateFlags = UIState_Hidden;
    bool m_useTransition = false;
    u32 m_transitionType = 0;

private:
    StringID m_id;
    bool m_display = false;
    bool m_masked = false;
    i32 m_depth = 0;
    i32 m_displayMask = 0x2;
};

class UIMenuInterface : public virtual UIItemInterface
{
public:
    // Menu type bits read by the menu manager.
    enum MenuType : u32
    {
        Type_Stacked = 0x2,
        Type_Fade = 0x4,
        Type_CommonBack = 0x8,
        Type_OwnBack = 0x10,
        Type_CommonExit = 0x20,
        Type_NoPadInput = 0x40,
        Type_IgnoresTouches = 0x80,
        Type_NoRepeat = 0x200,
        Type_TouchesThrough = 0x400,
    };

    UIMenuInterface() = default;
    explicit UIMenuInterface(const StringID& id, u32 menuType = 0) : UIItemInterface(id), m_menuType(menuType) {}
    ~UIMenuInterface() override;

    virtual u32 getMenuType() const { return m_menuType; }
    // Adds menu-type bits to the current type (a menu that resets its type
    // on activation drops them then).
    void addMenuType(u32 bits) { m_menuType |= bits; }
    void removeMenuType(u32 bits) { m_menuType &= ~bits; }
    // The menu's input handlers.
    virtual void onInput(i32 controller, f32 value, const StringID& action)
    {
        (void)controller;
        (void)value;
        (void)action;
    }
    virtual void onTouchInput(const TouchDataList& touches, u32 index)
    {
        (void)touches;
        (void)index;
    }
    // The menu's translation of an action id (the id itself by default).
    virtual StringID switchInputGet(const StringID& action) const { return action; }

    virtual void setCanBack(bool canBack) { m_canBack = canBack; }
    virtual void setCanValidate(bool canValidate) { m_canValidate = canValidate; }
    bool getCanBack() const { return m_canBack; }
    bool getCanValidate() const { return m_canValidate; }

    // The controller whose input the menu takes (-1: any).
    i32 getListeningControllerId() const { return m_controllerId; }
    void setListeningControllerId(i32 controller) { m_controllerId = controller; }
    // Seconds since the menu became active (-1 while inactive).
    f32 getShownTime() const { return m_timeDisplayed; }
    void setShownTime(f32 time) { m_timeDisplayed = time; }
    // The direction the manager pushes during this frame.
    const Vec2d& getAnalogDirection() const { return m_analogDir; }
    void setAnalogDirection(const Vec2d& direction) { m_analogDir = direction; }
    f32 getFadeDuration() const { return m_backgroundFadeTime; }
    // The menu's scene resources are held by the menu manager.
    bool getManagerResources() const { return m_keepResourcesLoaded; }
    void setManagerResources(bool managed) { m_keepResourcesLoaded = managed; }
    // The world that holds the menu's actor (null for a menu without one).
    virtual World* getWorld() const { return m_world; }
    void setWorld(World* world) { m_world = world; }

    // The menu's items (owned), found by id.
    UIItemInterface* addItem(const StringID& id);
    UIItemInterface* getItem(const StringID& id) const;
    // An engine menu's children are its items.
    UIItemInterface* getChildComponent(const StringID& id, bool recursive) const override
    {
        (void)recursive;
        return getItem(id);
    }

    // The player's answer: validate with an item, or back (refused while the
    // menu does not allow it). The owner reads it and clears it.
    bool validate(UIItemInterface* item);
    bool back(UIItemInterface* item);
    virtual UIItemInterface* getValidateItem() const { return m_validateItem; }
    virtual UIItemInterface* getBackItem() const { return m_backItem; }
    virtual void resetValidateState()
    {
        m_validateItem = nullptr;
        m_backItem = nullptr;
    }
    void clearAnswer() { resetValidateState(); }

    // The item the pad cursor was on when the menu was last left.
    UIItemInterface* getLastPadCursorItem() const { return m_lastPadCursorItem; }
    void setLastPadCursorItem(UIItemInterface* item) { m_lastPadCursorItem = item; }
    void resetLastPadCursorItem() { m_lastPadCursorItem = nullptr; }
    void resetLastPadCursorSelectedItem() { resetLastPadCursorItem(); }

    bool isDisplayed() const { return getIsDisplay(); }
    void setDisplayed(bool displayed) { setIsDisplay(displayed); }

protected:
    u32 m_menuType = 0;
    Vec2d m_analogDir = Vec2d(0.0f, 0.0f);
    f32 m_timeDisplayed = -1.0f;
    f32 m_backgroundFadeTime = 0.3f;
    i32 m_controllerId = -1;
    bool m_keepResourcesLoaded = false;
    bool m_canBack = true;
    bool m_canValidate = true;

private:
    vector<UIItemInterface*, MemoryId::mId_Vector> m_items;
    UIItemInterface* m_validateItem = nullptr;
    UIItemInterface* m_backItem = nullptr;
    UIItemInterface* m_lastPadCursorItem = nullptr;
    World* m_world = nullptr;
};
} // namespace ZOR
