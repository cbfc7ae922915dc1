#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Menus and their items as the menu manager shows them. A menu knows whether
// it may be left by "back" or "validate", which controller it listens to, and
// the answer the player gave while it was on screen (the item validated, or
// the item that went back), which its owner reads on its next update.

namespace ZOR
{
class UIItem
{
public:
    enum UIState : u32
    {
        UIState_Locked = 0x80,
    };

    explicit UIItem(const StringID& id) : m_id(id) {}
    virtual ~UIItem() = default;

    UIItem(const UIItem&) = delete;
    UIItem& operator=(const UIItem&) = delete;

    const StringID& getID() const { return m_id; }
    // The id the message boxes compare with their button ids.
    const StringID& getFriendlyID() const { return m_id; }
    // Sets or clears the state bit (the lock bit 0x80 by default).
    void setIsLocked(bool locked, UIState state = UIState_Locked)
    {
        m_state = locked ? (m_state | state) : (m_state & ~static_cast<u32>(state));
    }
    bool isLocked() const { return (m_state & UIState_Locked) != 0; }
    u32 getState() const { return m_state; }

private:
    StringID m_id;
    u32 m_state = 0;
};

class UIMenu : public UIItem
{
public:
    explicit UIMenu(const StringID& id) : UIItem(id) {}
    ~UIMenu() override;

    void setCanBack(bool canBack) { m_canBack = canBack; }
    void setCanValidate(bool canValidate) { m_canValidate = canValidate; }
    bool getCanBack() const { return m_canBack; }
    bool getCanValidate() const { return m_canValidate; }

    // The controller whose input the menu takes (-1: none).
    i32 getListeningControllerId() const { return m_listeningControllerId; }
    void setListeningControllerId(i32 controller) { m_listeningControllerId = controller; }

    // The menu's items (owned), found by id.
    UIItem* addItem(const StringID& id);
    UIItem* getItem(const StringID& id) const;

    // The player's answer: validate with an item, or back (refused while the
    // menu does not allow it). The owner reads it and clears it.
    bool validate(UIItem* item);
    bool back(UIItem* item);
    UIItem* getValidateItem() const { return m_validateItem; }
    UIItem* getBackItem() const { return m_backItem; }
    void clearAnswer()
    {
        m_validateItem = nullptr;
        m_backItem = nullptr;
    }
    void resetValidateState() { clearAnswer(); }

    // The item the pad cursor was on when the menu was last left.
    UIItem* getLastPadCursorItem() const { return m_lastPadCursorItem; }
    void setLastPadCursorItem(UIItem* item) { m_lastPadCursorItem = item; }
    void resetLastPadCursorItem() { m_lastPadCursorItem = nullptr; }
    void resetLastPadCursorSelectedItem() { resetLastPadCursorItem(); }

    bool isDisplayed() const { return m_displayed; }
    void setDisplayed(bool displayed) { m_displayed = displayed; }

private:
    vector<UIItem*, MemoryId::mId_Vector> m_items;
    UIItem* m_validateItem = nullptr;
    UIItem* m_backItem = nullptr;
    UIItem* m_lastPadCursorItem = nullptr;
    i32 m_listeningControllerId = -1;
    bool m_canBack = true;
    bool m_canValidate = true;
    bool m_displayed = false;
};
} // namespace ZOR
