#include "LKF/PC/UI/LKF_UITutorialComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
void LKF_UITutorialComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("reserved", m_reserved);
}

void LKF_UITutorialComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    serializer->Serialize("reserved", m_reserved);
}

void LKF_UITutorialComponent::onBecomeActive()
{
    UIComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    if (UITextBox* text = m_actor->GetComponent<UITextBox>())
        text->setAlpha(0.0f);
    // Its text alpha and its whole fade state.
    if (TextBoxComponent* box = m_actor->GetComponent<TextBoxComponent>())
        box->setAlpha(0.0f);
    if (RenderBoxComponent* render = m_actor->GetComponent<RenderBoxComponent>())
        render->setAlpha(0.0f);
}
} // namespace ZOR
