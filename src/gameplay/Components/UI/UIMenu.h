#pragma once

#include "core/container/map.h"
#include "core/object/ObjectRef.h"
#include "gameplay/Components/UI/UIItem.h"

// Menus: items whose child actors are the items they drive. UIMenu is the
// abstract menu the menu manager knows (registration, menu type, time on
// screen, input remapping, EventShow forwarded to the children). UIMenuBasic
// turns pad and touch input into selection, validate, back, action and slide
// on its items, keeps the pad cursor on the item last reached by pad, plays
// the menu sounds and holds the item last validated, backed or actioned in a
// register that game code polls and clears.

namespace ZOR
{
class UIMenuManager;

class UIMenu : public UIItem, public UIMenuInterface
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIMenu, UIItem, 0xDBD29D70u)
    ZOR_DECLARE_SERIALIZE()

public:
    enum MenuType : u32
    {
        MenuType_Plain = 0x1,
        MenuType_Modal = 0x2,
        MenuType_DimBackground = 0x4,
        MenuType_CanBack = 0x8,
        MenuType_HasBackItem = 0x10,
        MenuType_BackOnOtherSide = 0x20,
        MenuType_NoInput = 0x40,
        MenuType_IgnoreTouch = 0x80,
        MenuType_Unmaskable = 0x100,
        MenuType_DeselectOnRelease = 0x200,
        MenuType_TouchThrough = 0x400,
    };

    // Input ids of the four pad directions (the 2D UI space has y downward).
    static constexpr u32 InputRight = 0xCC0662EEu;
    static constexpr u32 InputLeft = 0x2C95584Du;
    static constexpr u32 InputDown = 0xDC213091u;
    static constexpr u32 InputUp = 0xF8ABBB8Fu;

    UIMenu() { m_stateFlags |= UIState_Menu; }
    ~UIMenu() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void setIsMasked(bool masked) override;

    // ---- both bases answer these
    using UIComponent::getChildComponent;
    UIComponent* getChildComponent(const StringID& id, bool recursive) const override
    {
        return UIComponent::getChildComponent(id, recursive);
    }
    World* getWorld() const override { return ActorComponent::getWorld(); }
    StringID getFriendlyID() const override { return UIComponent::getFriendlyID(); }

    // ---- virtual operations added here, in slot order
    void onInput(i32 controller, f32 value, const StringID& input) override = 0;
    void onTouchInput(const TouchDataList& touches, u32 index) override = 0;
    virtual UIItem* getValidateItem(bool selectableOnly) const
    {
        (void)selectableOnly;
        return nullptr;
    }
    virtual UIItem* getBackItem(bool selectableOnly) const
    {
        (void)selectableOnly;
        return nullptr;
    }
    virtual UIItem* getActionItem(bool selectableOnly) const
    {
        (void)selectableOnly;
        return nullptr;
    }
    void resetValidateState() override {}
    virtual i32 getValidateItemControllerID() const { return -1; }
    virtual i32 getBackItemControllerID() const { return -1; }
    virtual i32 getActionItemControllerID() const { return -1; }
    virtual StringID getValidateItemInput() const { return StringID(); }
    virtual StringID getBackItemInput() const { return StringID(); }
    virtual StringID getActionItemInput() const { return StringID(); }
    u32 getMenuType() const override { return m_menuType; }
    virtual void onCanBack(bool canBack) { (void)canBack; }
    virtual void onCanValidate(bool canValidate) { (void)canValidate; }
    virtual void onCanAction(bool canAction) { (void)canAction; }
    virtual Vec2d getAnalogDir() const { return m_lastAnalogDir; }

    // The engine's answer getters read the registers.
    UIItemInterface* getValidateItem() const override { return getValidateItem(true); }
    UIItemInterface* getBackItem() const override { return getBackItem(true); }

    void setCanBack(bool canBack) override;
    void setCanValidate(bool canValidate) override;
    void setCanAction(bool canAction) { m_canAction = canAction; }
    StringID switchInputGet(const StringID& input) const override;
    void setInputRemap(const StringID& from, const StringID& to) { m_inputRemap[from] = to; }
    // The unit direction of a direction input, (0, 0) for other inputs.
    static Vec2d getInputDirection(const StringID& input);
    void setInitialMenuType(u32 type) { m_initialMenuType = type; }

protected:
    // The registry's menu manager (null while there is none).
    static UIMenuManager* menuManager();

    Vec2d m_lastAnalogDir = Vec2d(0.0f, 0.0f);
    u32 m_initialMenuType = MenuType_Modal;
    bool m_canAction = true;
    map<StringID, StringID> m_inputRemap;
};

class UIMenu_Template : public UIItem_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenu_Template, UIItem_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    UIMenu_Template() = default;
    ~UIMenu_Template() override = default;
    ActorComponent* createComponent() const override { return nullptr; }
    u32 getComponentClassCRC() const override { return UIMenu::GetClassCRCStatic(); }
};

class UIMenuBasic : public UIMenu
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuBasic, UIMenu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Menu sounds: a sound and its variant for view mask 5.
    static constexpr u32 SoundPadCursor = 0x353FD93Fu;
    static constexpr u32 SoundPadCursorMask5 = 0x5535048Eu;
    static constexpr u32 SoundValidate = 0x47042ED9u;
    static constexpr u32 SoundValidateMask5 = 0xF58D002Cu;
    static constexpr u32 SoundBack = 0x97FCCDEAu;
    static constexpr u32 SoundBackMask5 = 0x12F6F2D6u;
    static constexpr u32 InputExtraBack = 0x9EC740B4u;

    UIMenuBasic() = default;
    ~UIMenuBasic() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onHiddingBegin() override;
    void onInput(i32 controller, f32 value, const StringID& input) override;
    void onTouchInput(const TouchDataList& touches, u32 index) override;
    UIItem* getValidateItem(bool selectableOnly) const override { return registerItem(m_validateItem, selectableOnly); }
    UIItem* getBackItem(bool selectableOnly) const override { return registerItem(m_backItem, selectableOnly); }
    UIItem* getActionItem(bool selectableOnly) const override { return registerItem(m_actionItem, selectableOnly); }
    void resetValidateState() override;
    i32 getValidateItemControllerID() const override { return m_validateItemControllerId; }
    i32 getBackItemControllerID() const override { return m_backItemControllerId; }
    i32 getActionItemControllerID() const override { return m_actionItemControllerId; }
    StringID getValidateItemInput() const override { return m_validateItemInput; }
    StringID getBackItemInput() const override { return m_backItemInput; }
    StringID getActionItemInput() const override { return m_actionItemInput; }
    u32 getMenuType() const override;
    void onCanBack(bool canBack) override;

    // ---- virtual operations added here, in slot order
    virtual bool valide(i32 controller, const StringID& input);
    virtual bool back(i32 controller, const StringID& input);
    virtual bool action(i32 controller, const StringID& input);
    virtual void slide(const StringID& input);
    virtual void select(UIItem* item);
    virtual UIItem* getSelectedItem() const;
    virtual UIComponent* computeNextItem(const Vec2d& dir, u32 required, u32 forbidden) const;

    void setValidateAllowedInput(const StringID& input, bool allow) { setAllowed(m_validateInputs, input, allow); }
    void setBackAllowedInput(const StringID& input, bool allow) { setAllowed(m_backInputs, input, allow); }
    void setSlideAllowedInput(const StringID& input, bool allow) { setAllowed(m_slideInputs, input, allow); }
    void setActionAllowedInput(const StringID& input, bool allow) { setAllowed(m_actionInputs, input, allow); }
    void forcePadCursorToLastSelectedItem();
    void resetLastPadCursorSelectedItem() { resetLastPadCursorItem(); }

    void setDefaultItemId(const StringID& id) { m_defaultItemId = id; }
    void setBackItemId(const StringID& id) { m_backItemId = id; }
    // Validated instead when back is refused (set by game code).
    void setBackFallbackItem(const ObjectRef& item) { m_backFallbackItem = item; }

protected:
    static void setAllowed(vector<StringID>& list, const StringID& input, bool allow);
    static bool contains(const vector<StringID>& list, const StringID& input);
    static UIItem* registerItem(const ObjectRef& ref, bool selectableOnly);
    // The menu itself when the reference names the menu's actor.
    UIItem* targetOrSelf() const;
    void playSoundPair(u32 sound, u32 mask5) const;
    void playValidateSound() const;

    StringID m_defaultItemId;
    StringID m_backItemId;
    vector<StringID> m_validateInputs;
    vector<StringID> m_backInputs;
    vector<StringID> m_actionInputs;
    vector<StringID> m_slideInputs;
    ObjectRef m_selectedItem;
    ObjectRef m_validateItem;
    ObjectRef m_backItem;
    ObjectRef m_backFallbackItem;
    ObjectRef m_actionItem;
    StringID m_validateItemInput;
    StringID m_backItemInput;
    StringID m_actionItemInput;
    i32 m_validateItemControllerId = -1;
    i32 m_backItemControllerId = -1;
    i32 m_actionItemControllerId = -1;
};

class UIMenuBasic_Template : public UIMenu_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuBasic_Template, UIMenu_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ValidateItemSound
    {
        StringID m_menuId;
        StringID m_sound;
        StringID m_soundMask5;
        void Serialize(CSerializerObject* serializer, u32 flags);
    };

    UIMenuBasic_Template() = default;
    ~UIMenuBasic_Template() override = default;
    ActorComponent* createComponent() const override { return UIMenuBasic::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return UIMenuBasic::GetClassCRCStatic(); }

    vector<ValidateItemSound> m_validateSounds;
    vector<StringID> m_showSounds;
    vector<StringID> m_hideSounds;
    vector<StringID> m_extraIdsA;
    vector<StringID> m_extraIdsB;
};
} // namespace ZOR
