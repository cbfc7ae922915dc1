#include "gameplay/Components/Misc/TODOComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "core/string/LocalisationId.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
void TODOComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void TODOComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_textBox = m_actor != nullptr ? m_actor->GetComponent<TextBoxComponent>() : nullptr;
    if (m_textBox != nullptr)
        m_textBox->setLoc(LocalisationId::Invalid);
}

void TODOComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
