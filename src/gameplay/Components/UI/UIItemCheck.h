#pragma once

#include "engine/localisation/SmartLocId.h"
#include "gameplay/Components/UI/UIItem.h"

// A multi-state option: each validate press advances it to the next of its
// labels (cycling); its text box shows the current label in front of the
// text box's own initial text. The default labels draw a check box in text.

namespace ZOR
{
class UIItemCheck_Template;

class UIItemCheck : public UIItemBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIItemCheck, UIItemBasic, 0x95681E9Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 SoundChange = 0xF647A579u;
    static constexpr u32 SoundChangeMask5 = 0xF1C4336Eu;

    UIItemCheck() { m_stateFlags |= UIState_OwnValidate; }
    ~UIItemCheck() override = default;

    void onFinalizeLoad() override;
    bool onValidate(bool pressed, i32 controller) override;

    // ---- virtual operations added here, in slot order
    // Makes index the current state; false when it already is.
    virtual bool onChecked(u32 index);

    u32 getCurrentIndex() const { return m_currentIndex; }
    void setCheckedIndex(u32 index) { m_checkedIndex = index; }

private:
    void applyChecked(u32 index);
    const UIItemCheck_Template* checkTemplate() const;
    u32 labelCount() const;

    u32 m_checkedIndex = 0;
    u32 m_currentIndex = 0;
};

class UIItemCheck_Template : public UIItemBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIItemCheck_Template, UIItemBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIItemCheck)

public:
    UIItemCheck_Template();
    ~UIItemCheck_Template() override = default;

    f32 m_textScale = 1.0f;
    vector<SmartLocId> m_stateLabels;
};
} // namespace ZOR
