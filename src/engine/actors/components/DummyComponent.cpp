#include "engine/actors/components/DummyComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void DummyComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void DummyComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
