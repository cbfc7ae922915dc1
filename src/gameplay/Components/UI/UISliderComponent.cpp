#include "gameplay/Components/UI/UISliderComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
UIItem* asItem(UIComponent* c)
{
    return c != nullptr && c->IsClassCRC(UIItem::GetClassCRCStatic()) ? static_cast<UIItem*>(c) : nullptr;
}
} // namespace

void UISliderComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic");
    UIItemBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic");
    serializer->Serialize("cursorId", m_cursorId);
    serializer->Serialize("barId", m_barId);
    serializer->Serialize("barLength", m_barLength);
    serializer->Serialize("cursorOffsetX", m_cursorOffset.x);
    serializer->Serialize("cursorOffsetY", m_cursorOffset.y);
    serializer->Serialize("displayScale", m_displayScale);
    serializer->Serialize("padStep", m_padStep);
    serializer->Serialize("padNeedsHold", m_padNeedsHold);
    serializer->Serialize("showValue", m_showValue);
}

void UISliderComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic_Template");
    UIItemBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic_Template");
}

f32 UISliderComponent::travel() const
{
    const GFXAdapter* adapter = GFXAdapter::getptr();
    const f32 width = adapter != nullptr ? static_cast<f32>(adapter->getRemoteScreenWidth()) : 0.0f;
    return m_barLength * width;
}

void UISliderComponent::prepareParts()
{
    if (Actor* actor = m_cursor->getActor())
        actor->setBoundLocal2DPos(m_cursorOffset);
    if (Actor* actor = m_bar->getActor())
        actor->setBoundLocal2DPos(Vec2d(0.0f, 0.0f));
    m_cursor->setStateBits(PartStateBits, true);
    m_bar->setStateBits(PartStateBits, true);
}

void UISliderComponent::onFinalizeLoad()
{
    UIItemBasic::onFinalizeLoad();
    m_cursor = UIComponent::getChildComponent(m_cursorId, false);
    m_bar = UIComponent::getChildComponent(m_barId, false);
    if (hasParts())
        prepareParts();
}

void UISliderComponent::onBecomeActive()
{
    if (hasParts())
    {
        prepareParts();
        showValueText();
    }
    m_placing = true;
    UIComponent::onBecomeActive();
}

void UISliderComponent::onStartDestroy(bool hotReload)
{
    m_cursor = nullptr;
    m_bar = nullptr;
    UIItemBasic::onStartDestroy(hotReload);
}

bool UISliderComponent::onValidate(bool pressed, i32 controller)
{
    const bool result = UIItemBasic::onValidate(pressed, controller);
    if (UIItem* cursor = asItem(m_cursor))
        cursor->onValidate(pressed, -1);
    return result;
}

bool UISliderComponent::onSelected(bool selected)
{
    const bool result = UIItemBasic::onSelected(selected);
    if (UIItem* cursor = asItem(m_cursor))
        cursor->onSelected(selected);
    if (!selected)
    {
        m_slideDirection = Slide_None;
        m_slideMode = Mode_None;
    }
    return result;
}

void UISliderComponent::setValue(f32 value)
{
    m_value = std::clamp(value, 0.0f, 1.0f);
    if (hasParts())
        updateCursorPosition(m_value);
    showValueText();
}

void UISliderComponent::updateCursorPosition(f32 value)
{
    const Vec2d bar = m_bar->getAbsolutePosition();
    m_cursor->setAbsolutePosition(Vec2d(bar.x + travel() * value + m_cursorOffset.x, bar.y + m_cursorOffset.y), false);
}

void UISliderComponent::showValueText()
{
    if (!m_showValue)
    {
        setText(String8());
        return;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f", static_cast<f64>(m_value * m_displayScale));
    setText(String8(text));
}

void UISliderComponent::onSlide(const StringID& input)
{
    const u32 id = input.getId();
    if (m_padNeedsHold)
    {
        if (id == InputSlideHoldEnd)
        {
            m_slideMode = Mode_None;
            setStateBits(UIState_Sliding, false);
        }
        else if (id == InputSlideHoldBegin)
        {
            m_slideMode = Mode_Pad;
            setStateBits(UIState_Sliding, true);
        }
    }
    else if (id == UIMenu::InputRight || id == UIMenu::InputLeft)
    {
        m_slideMode = Mode_Pad;
        setStateBits(UIState_Sliding, true);
    }
    if (!hasState(UIState_Sliding))
        return;
    if (id == UIMenu::InputRight)
        m_slideDirection = Slide_Increase;
    else if (id == UIMenu::InputLeft)
        m_slideDirection = Slide_Decrease;
    else if (id == InputSlideStop)
    {
        m_slideDirection = Slide_None;
        if (!m_padNeedsHold)
        {
            m_slideMode = Mode_None;
            setStateBits(UIState_Sliding, false);
        }
    }
}

void UISliderComponent::onSlideBegin(const Vec2d& pos)
{
    if (m_cursor != nullptr)
    {
        if (m_cursor->contains(pos))
        {
            m_slideMode = Mode_DragCursor;
            m_grabOffset = pos - m_cursor->getAbsolutePosition();
        }
        else
        {
            m_slideMode = Mode_TouchBar;
            slideByTouch(pos);
        }
    }
    setStateBits(UIState_Sliding, true);
    m_lastTouch = pos;
}

void UISliderComponent::slideByTouch(const Vec2d& pos)
{
    if (!hasParts())
        return;
    if (!m_bar->contains(pos))
    {
        m_slideDirection = Slide_None;
        return;
    }
    const f32 cursorX = m_cursor->getAbsolutePosition().x;
    if (pos.x < cursorX)
        m_slideDirection = Slide_Decrease;
    else if (pos.x > cursorX)
        m_slideDirection = Slide_Increase;
}

void UISliderComponent::onSliding(const Vec2d& pos)
{
    if (m_slideMode == Mode_TouchBar)
        slideByTouch(pos);
    else if (m_slideMode == Mode_DragCursor)
        slideByStroke(pos);
    m_lastTouch = pos;
}

void UISliderComponent::slideByStroke(const Vec2d& pos)
{
    if (!hasParts())
        return;
    const Vec2d bar = m_bar->getAbsolutePosition();
    const f32 left = bar.x + m_cursorOffset.x;
    const f32 length = travel();
    const f32 x = std::clamp(pos.x - m_grabOffset.x, left, left + length);
    m_cursor->setAbsolutePosition(Vec2d(x, bar.y + m_cursorOffset.y), false);
    // A bar of no length holds the value where it is.
    if (length > 0.0f)
        m_value = std::clamp((x - left) / length, 0.0f, 1.0f);
    showValueText();
}

void UISliderComponent::onSlideEnd(const Vec2d& pos)
{
    (void)pos;
    m_slideDirection = Slide_None;
    setStateBits(UIState_Sliding, false);
}

void UISliderComponent::Update(f32 dt)
{
    UIItemBasic::Update(dt);
    if (m_placing)
    {
        if (!getIsInTransition())
            m_placing = false;
        if (hasParts())
            updateCursorPosition(m_value);
        return;
    }
    if (hasState(UIState_Sliding) && m_slideMode != Mode_None &&
        (m_slideMode == Mode_DragCursor || m_slideDirection != Slide_None))
        updateSliderValue();
}

void UISliderComponent::updateSliderValue()
{
    if (!hasParts())
        return;
    if (m_slideMode == Mode_TouchBar && std::fabs(m_lastTouch.x - m_cursor->getAbsolutePosition().x) <= 2.0f)
        m_slideDirection = Slide_None;
    if (m_slideDirection == Slide_None)
        return;
    const f32 step = m_slideDirection == Slide_Decrease ? -m_padStep : m_padStep;
    m_value = std::clamp(m_value + step, 0.0f, 1.0f);
    updateCursorPosition(m_value);
    showValueText();
}
} // namespace ZOR
