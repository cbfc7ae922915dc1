#include "gameplay/Components/UI/SimpleTextComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
void SimpleTextComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void SimpleTextComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("text", m_text);
        m_locId.Serialize(serializer, "locId");
        serializer->Serialize("reservedFlag", m_reservedFlag);
        serializer->Serialize("boxWidth", m_boxWidth);
        serializer->Serialize("boxHeight", m_boxHeight);
        serializer->Serialize("fontSize", m_fontSize);
        serializer->Serialize("color", m_color);
        serializer->Serialize("reservedColor", m_reservedColor);
        serializer->Serialize("centered", m_centered);
    }
    serializer->endMeetsConditionFlags();
}

void SimpleTextComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_textBox = m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
    m_pending = true;
}

void SimpleTextComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_textBox == nullptr || !m_pending)
        return;
    m_pending = false;
    m_textBox->setFont(m_color, m_fontSize, FONT_ALIGN_NONE, FONT_ALIGN_NONE);
    const Vec2d scale = m_actor->getScale();
    m_textBox->setBox(Vec2d(m_boxWidth * scale.x, m_boxHeight * scale.y),
                      m_centered ? AREA_ANCHOR_MIDDLE_CENTER : AREA_ANCHOR_TOP_LEFT);
    if (m_locId.isValid())
        m_textBox->setLoc(m_locId);
    else
        m_textBox->setText(m_text);
}
} // namespace ZOR
