#include "gameplay/Components/UI/UIItem.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void UIItem::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
}

void UIItem_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
}

UIItem* UIItem::getUIItem(const ObjectRef& ref)
{
    UIComponent* component = getUIComponent(ref);
    return component != nullptr && component->IsClassCRC(GetClassCRCStatic()) ? static_cast<UIItem*>(component)
                                                                              : nullptr;
}

void UIItem::Update(f32 dt)
{
    UIComponent::Update(dt);
    if (hasState(UIState_Activating) && !onIsActivating(dt))
        onActivating(false, -1);
}

void UIItem::onHiddingBegin()
{
    UIComponent::onHiddingBegin();
    onActivating(false, -1);
}

bool UIItem::onSelected(bool selected)
{
    const bool activating = hasState(UIState_Activating);
    if (!setStateBits(UIState_Selected, selected))
        return false;
    onDown(selected || hasState(UIState_ValidatePressed) || activating);
    return true;
}

bool UIItem::onDown(bool down)
{
    return setStateBits(UIState_Down, down);
}

bool UIItem::onLocked(bool locked)
{
    return setStateBits(UIState_Locked, locked);
}

bool UIItem::onActivating(bool activating, i32)
{
    const bool held = hasState(UIState_Selected) || hasState(UIState_ValidatePressed);
    if (!setStateBits(UIState_Activating, activating))
        return false;
    onDown(activating || held);
    return true;
}

bool UIItem::onIsActivating(f32)
{
    return false;
}

bool UIItem::onValidate(bool pressed, i32 controller)
{
    const u32 before = m_stateFlags;
    if (pressed && (before & ValidateRefusalMask) != 0)
    {
        onActivating(true, controller);
        return false;
    }
    if (!pressed && (before & UIState_ValidatePressed) == 0)
    {
        onActivating(false, controller);
        return false;
    }
    setStateBits(UIState_ValidatePressed, pressed);
    onDown(hasState(UIState_Selected) || hasState(UIState_ValidatePressed) || (before & UIState_Activating) != 0);
    if (pressed)
        onActivating(true, controller);
    return true;
}

bool UIItem::onBack(bool pressed, i32 controller)
{
    if (!setStateBits(UIState_BackPressed, pressed))
        return false;
    if (pressed && hasState(UIState_BackActivates))
        onActivating(true, controller);
    return true;
}

bool UIItem::onAction(bool pressed, i32 controller)
{
    if (!setStateBits(UIState_ActionPressed, pressed))
        return false;
    if (pressed && hasState(UIState_ActionActivates))
        onActivating(true, controller);
    return true;
}

void UIItem::setIsLocked(bool locked, UIState reason)
{
    const u32 current = m_stateFlags & reason;
    if ((locked && current == static_cast<u32>(reason)) || (!locked && current == 0))
        return;
    setStateBits(reason, locked);
    const bool lockedState = hasState(LockMask);
    if (!onLocked(lockedState))
        return;
    forEachChild(
        [lockedState](UIComponent& child)
        {
            if (child.IsClassCRC(GetClassCRCStatic()))
                static_cast<UIItem&>(child).setIsLocked(lockedState, UIState_LockedByParent);
            return true;
        });
}
} // namespace ZOR
