#pragma once

#include "gameplay/Components/UI/UIMenuScroll.h"

// A drop-down list inside another menu. Closed, it is one item of its parent
// menu showing a window of one entry, the chosen one. A validate press opens
// it: the window grows to its authored size, its entries rise above their
// neighbours and it is stacked before its parent menu so that its entries
// take the input. Validating an entry or backing out closes it again on the
// entry selected at that moment.

namespace ZOR
{
class UIItemDropdown : public UIMenuScroll
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIItemDropdown, UIMenuScroll, 0xA458A63Au)
    ZOR_DECLARE_SERIALIZE()

public:
    // Depth the entries of an open list rise by.
    static constexpr i32 OpenDepthRise = 10;

    UIItemDropdown() { m_stateFlags |= UIState_OwnValidate; }
    ~UIItemDropdown() override = default;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    bool onValidate(bool pressed, i32 controller) override;
    bool onSelected(bool selected) override;
    bool valide(i32 controller, const StringID& input) override;
    bool back(i32 controller, const StringID& input) override;

    bool isOpen() const { return m_isOpen; }
    i32 getOpenVisibleCount() const { return m_openVisibleCount; }

private:
    bool close();
    UIMenu* getParentMenu() const;

    bool m_isOpen = false;
    bool m_wasOpen = false;
    i32 m_openVisibleCount = 1;
};

class UIItemDropdown_Template : public UIMenuScroll_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIItemDropdown_Template, UIMenuScroll_Template, 0x8D8018BFu)
    ZOR_DECLARE_SERIALIZE()

public:
    UIItemDropdown_Template() = default;
    ~UIItemDropdown_Template() override = default;
    ActorComponent* createComponent() const override { return UIItemDropdown::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return UIItemDropdown::GetClassCRCStatic(); }
};
} // namespace ZOR
