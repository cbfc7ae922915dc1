#include "gameplay/Components/UI/UIMenuNimbrelPopUp.h"

#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
bool isKnownSize(const Vec2d& size)
{
    return size.x > 0.0f && size.y > 0.0f;
}
} // namespace

void UIMenuNimbrelPopUp::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenu");
    UIMenu::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenu");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->Serialize("textId", m_textId);
    serializer->endMeetsConditionFlags();
}

void UIMenuNimbrelPopUp_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenu_Template");
    UIMenu_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenu_Template");
    serializer->Serialize("slideDuration", m_slideDuration);
    serializer->Serialize("textDelay", m_textDelay);
    serializer->Serialize("holdDuration", m_holdDuration);
}

MultiTextBoxComponent* UIMenuNimbrelPopUp::getText() const
{
    return getChildComponent<MultiTextBoxComponent>(m_textId);
}

void UIMenuNimbrelPopUp::onInput(i32 controller, f32 value, const StringID& input)
{
    (void)controller;
    (void)value;
    (void)input;
}

void UIMenuNimbrelPopUp::onTouchInput(const TouchDataList& touches, u32 index)
{
    (void)touches;
    (void)index;
}

void UIMenuNimbrelPopUp::moveTo(const Vec2d& pos)
{
    setAbsolutePosition(pos, false);
}

void UIMenuNimbrelPopUp::onFinalizeLoad()
{
    UIMenu::onFinalizeLoad();
    m_targetPos = getAbsolutePosition();
    m_startPos = m_targetPos;
    m_screenSize = Pickable::getScreenSize();
    // Without a screen yet, the ratio is taken when one appears.
    if (isKnownSize(m_screenSize))
        m_targetRatio = Vec2d(m_targetPos.x / m_screenSize.x, m_targetPos.y / m_screenSize.y);
    m_startPos.y = m_screenSize.y;
}

void UIMenuNimbrelPopUp::onBecomeActive()
{
    UIMenu::onBecomeActive();
    if (MultiTextBoxComponent* text = getText())
        text->setAlpha(0.0f);
    m_finished = false;
    m_time = 0.0f;
    moveTo(m_startPos);
}

void UIMenuNimbrelPopUp::followScreenSize(const Vec2d& size)
{
    if (size == m_screenSize || !isKnownSize(size))
        return;
    if (isKnownSize(m_screenSize))
        m_targetPos = Vec2d(m_targetRatio.x * size.x, m_targetRatio.y * size.y);
    else
        m_targetRatio = Vec2d(m_targetPos.x / size.x, m_targetPos.y / size.y);
    m_screenSize = size;
    m_startPos = Vec2d(m_targetPos.x, size.y);
}

void UIMenuNimbrelPopUp::Update(f32 dt)
{
    UIMenu::Update(dt);
    const bool fading = GameManager::s_instance != nullptr && GameManager::s_instance->areFadeInProgress();
    if (fading || m_finished || m_actor == nullptr)
        return;
    const UIMenuNimbrelPopUp_Template* tpl = getTemplateAs<UIMenuNimbrelPopUp_Template>();
    const f32 slide = tpl != nullptr ? tpl->m_slideDuration : 0.0f;
    const f32 textDelay = tpl != nullptr ? tpl->m_textDelay : 0.0f;
    const f32 hold = tpl != nullptr ? tpl->m_holdDuration : 0.0f;

    m_time += dt;
    f32 in = 2.0f;
    f32 out = 2.0f;
    if (slide > 0.0f)
    {
        in = m_time / slide;
        out = (m_time - slide - textDelay - hold) / slide;
    }
    followScreenSize(Pickable::getScreenSize());
    if (in < 1.5f)
        moveTo(m_startPos + (m_targetPos - m_startPos) * Math::clamp(in, 0.0f, 1.0f));
    if (out > 0.0f)
    {
        moveTo(m_targetPos + (m_startPos - m_targetPos) * Math::clamp(out, 0.0f, 1.0f));
        if (out > 1.0f)
            m_finished = true;
    }
    if (m_timeDisplayed > slide + textDelay)
    {
        if (MultiTextBoxComponent* text = getText())
            text->setAlpha(Math::clamp(text->getAlpha() + TextAlphaStep, 0.0f, 1.0f));
    }
}
} // namespace ZOR
