#pragma once

#include "gameplay/Components/UI/UIItem.h"

// A value between 0 and 1 shown as a cursor along a horizontal bar (two
// child elements found by friendly id). The pad walks the value one step
// per update while a direction is held; touching the bar walks the cursor
// toward the finger; dragging the cursor sets the value directly.

namespace ZOR
{
class UISliderComponent : public UIItemBasic
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UISliderComponent, UIItemBasic, 0x0E148AF2u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Slide inputs the menu forwards to its selected item.
    static constexpr u32 InputSlideHoldBegin = 0x0B12DD20u;
    static constexpr u32 InputSlideHoldEnd = 0x00D8E1FEu;
    static constexpr u32 InputSlideStop = 0x783FC5BEu;
    // State bits that keep the cursor and the bar out of navigation and picking.
    static constexpr u32 PartStateBits =
        UIState_Hidden | UIState_NotSelectable | UIState_LockedByGame | UIState_LockedByControl;

    enum SlideDirection : i32
    {
        Slide_None = 0,
        Slide_Decrease = 1,
        Slide_Increase = 2,
    };
    enum SlideMode : i32
    {
        Mode_None = 0,
        Mode_Pad = 1,
        Mode_TouchBar = 2,
        Mode_DragCursor = 3,
    };

    UISliderComponent() = default;
    ~UISliderComponent() override = default;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    bool onValidate(bool pressed, i32 controller) override;
    bool onSelected(bool selected) override;
    bool isSlidable() override { return true; }
    void onSlide(const StringID& input) override;
    void onSlideBegin(const Vec2d& pos) override;
    void onSliding(const Vec2d& pos) override;
    void onSlideEnd(const Vec2d& pos) override;

    f32 getValue() const { return m_value; }
    // Clamped to [0, 1]; places the cursor and refreshes the shown number.
    void setValue(f32 value);
    i32 getSlideDirection() const { return m_slideDirection; }
    i32 getSlideMode() const { return m_slideMode; }
    UIComponent* getCursor() const { return m_cursor; }
    UIComponent* getBar() const { return m_bar; }

    void setPartIds(const StringID& cursorId, const StringID& barId)
    {
        m_cursorId = cursorId;
        m_barId = barId;
    }
    void setBarLength(f32 length) { m_barLength = length; }
    void setCursorOffset(const Vec2d& offset) { m_cursorOffset = offset; }
    void setPadStep(f32 step) { m_padStep = step; }
    void setDisplayScale(f32 scale) { m_displayScale = scale; }
    void setPadNeedsHold(bool needsHold) { m_padNeedsHold = needsHold; }
    void setShowValue(bool show) { m_showValue = show; }

private:
    bool hasParts() const { return m_cursor != nullptr && m_bar != nullptr; }
    void prepareParts();
    // Cursor travel in pixels.
    f32 travel() const;
    void updateCursorPosition(f32 value);
    void showValueText();
    void slideByTouch(const Vec2d& pos);
    void slideByStroke(const Vec2d& pos);
    void updateSliderValue();

    UIComponent* m_cursor = nullptr;
    UIComponent* m_bar = nullptr;
    StringID m_cursorId;
    StringID m_barId;
    i32 m_slideDirection = Slide_None;
    i32 m_slideMode = Mode_None;
    f32 m_value = 0.0f;
    f32 m_barLength = 100.0f;
    Vec2d m_cursorOffset = Vec2d(0.0f, 0.0f);
    f32 m_padStep = 0.01f;
    f32 m_displayScale = 1.0f;
    bool m_padNeedsHold = true;
    bool m_showValue = false;
    Vec2d m_lastTouch = Vec2d(0.0f, 0.0f);
    Vec2d m_grabOffset = Vec2d(0.0f, 0.0f);
    bool m_placing = true;
};

class UISliderComponent_Template : public UIItemBasic_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UISliderComponent_Template, UIItemBasic_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UISliderComponent)

public:
    UISliderComponent_Template() = default;
    ~UISliderComponent_Template() override = default;
};
} // namespace ZOR
