#include "gameplay/Components/UI/UICheckBoxComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void UICheckBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItem");
    UIItem::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItem");
    serializer->Serialize("checkedId", m_checkedId);
    serializer->Serialize("uncheckedId", m_uncheckedId);
}

void UICheckBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
}

void UICheckBoxComponent::setIsChecked(bool checked)
{
    m_isChecked = checked;
    if (!hasParts())
        return;
    m_checkedPart->setIsDisplay(true);
    m_uncheckedPart->setIsDisplay(true);
    m_checkedPart->setIsDisplay(checked);
    m_uncheckedPart->setIsDisplay(!checked);
}

void UICheckBoxComponent::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    m_checkedPart = getChildComponent<UIItem>(m_checkedId);
    m_uncheckedPart = getChildComponent<UIItem>(m_uncheckedId);
    if (!hasParts())
        return;
    Actor* checkedActor = m_checkedPart->getActor();
    Actor* uncheckedActor = m_uncheckedPart->getActor();
    m_checkedPart->setIsDisplay(true);
    m_uncheckedPart->setIsDisplay(true);
    if (checkedActor != nullptr && uncheckedActor != nullptr)
    {
        const Vec2d point = checkedActor->get2DPos();
        checkedActor->setAABB(AABB(point, point));
        uncheckedActor->setAABB(AABB(point, point));
        checkedActor->setBoundLocal2DPos(Vec2d(0.0f, 0.0f));
        uncheckedActor->setBoundLocal2DPos(Vec2d(0.0f, 0.0f));
    }
    m_checkedPart->setStateBits(PartStateBits, true);
    m_uncheckedPart->setStateBits(PartStateBits, true);
}

void UICheckBoxComponent::onStartDestroy(bool hotReload)
{
    (void)hotReload;
    m_checkedPart = nullptr;
    m_uncheckedPart = nullptr;
}

void UICheckBoxComponent::onBecomeActive()
{
    UIComponent::onBecomeActive();
    setIsChecked(m_isChecked);
}

bool UICheckBoxComponent::onValidate(bool pressed, i32 controller)
{
    const bool result = UIItem::onValidate(pressed, controller);
    if (pressed && hasParts())
    {
        setIsChecked(!m_isChecked);
        onSelected(true);
    }
    return result;
}

bool UICheckBoxComponent::onSelected(bool selected)
{
    if (hasParts())
    {
        m_checkedPart->onSelected(selected && m_isChecked);
        m_uncheckedPart->onSelected(selected && !m_isChecked);
    }
    return UIItem::onSelected(selected);
}

void UICheckBoxComponent::setIsDisplay(bool display)
{
    UIComponent::setIsDisplay(display);
    if (hasParts())
    {
        m_checkedPart->setIsDisplay(display);
        m_uncheckedPart->setIsDisplay(display);
    }
}
} // namespace ZOR
