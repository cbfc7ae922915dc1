#include "gameplay/Components/UI/UIScrollbar.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIMenu.h"

namespace ZOR
{
void UIScrollbar::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("textBoxId", m_textBoxId);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
    }
    serializer->endMeetsConditionFlags();
}

void UIScrollbar_Template::Style::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)serializer;
    (void)flags;
}

void UIScrollbar_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("styles", m_styles, flags);
}

void UIScrollbar::Update(f32 dt)
{
    UIComponent::Update(dt);
    UIComponent* parent = getParentComponent();
    if (parent == nullptr || !parent->IsClassCRC(UIMenu::GetClassCRCStatic()))
        return;
    const Vec2d dir = static_cast<UIMenu*>(parent)->getAnalogDir();
    UITextBox* box = m_textBoxId.isValid() ? parent->getChildComponent<UITextBox>(m_textBoxId) : nullptr;
    if (box == nullptr)
        return;
    box->getTextArea().setScrollPx(-(dir.y * m_scrollSpeed * dt));
}
} // namespace ZOR
