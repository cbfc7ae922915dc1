#include "gameplay/Components/Dialog/DialogSoundDescriptorComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
const DialogSoundDescriptorElement s_defaultDialogSoundDescriptorElement;

void DialogSoundDescriptorElement::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("mood", m_mood);
    serializer->Serialize("sound", m_sound);
    serializer->Serialize("duration", m_duration);
}

void DialogSoundDescriptorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("elements", m_elements, flags);
}

void DialogSoundDescriptorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

const DialogSoundDescriptorElement* DialogSoundDescriptorComponent::getElement(u32 mood) const
{
    const auto* tpl = getTemplateAs<DialogSoundDescriptorComponent_Template>();
    if (tpl != nullptr)
        for (const DialogSoundDescriptorElement& element : tpl->m_elements)
            if (element.m_mood == mood)
                return &element;
    return &s_defaultDialogSoundDescriptorElement;
}
} // namespace ZOR
