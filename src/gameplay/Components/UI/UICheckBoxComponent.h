#pragma once

#include "gameplay/Components/UI/UIItem.h"

// A two-state check box drawn by two child elements found by friendly id,
// one shown when checked and the other when unchecked; a validate press
// toggles it and moves the selection highlight to the part now shown.

namespace ZOR
{
class UICheckBoxComponent : public UIItem
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UICheckBoxComponent, UIItem, 0x4CEFD4BAu)
    ZOR_DECLARE_SERIALIZE()

public:
    // State bits that keep the parts out of navigation and picking.
    static constexpr u32 PartStateBits =
        UIState_Hidden | UIState_NotSelectable | UIState_LockedByGame | UIState_LockedByControl;

    UICheckBoxComponent() = default;
    ~UICheckBoxComponent() override = default;

    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void setIsDisplay(bool display) override;
    bool onValidate(bool pressed, i32 controller) override;
    bool onSelected(bool selected) override;

    bool getIsChecked() const { return m_isChecked; }
    void setIsChecked(bool checked);
    void setPartIds(const StringID& checkedId, const StringID& uncheckedId)
    {
        m_checkedId = checkedId;
        m_uncheckedId = uncheckedId;
    }
    UIItem* getCheckedPart() const { return m_checkedPart; }
    UIItem* getUncheckedPart() const { return m_uncheckedPart; }

private:
    bool hasParts() const { return m_checkedPart != nullptr && m_uncheckedPart != nullptr; }

    UIItem* m_checkedPart = nullptr;
    UIItem* m_uncheckedPart = nullptr;
    StringID m_checkedId;
    StringID m_uncheckedId;
    bool m_isChecked = true;
};

class UICheckBoxComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UICheckBoxComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UICheckBoxComponent)

public:
    UICheckBoxComponent_Template() = default;
    ~UICheckBoxComponent_Template() override = default;
};
} // namespace ZOR
