#include "gameplay/Components/Misc/SpawnManagerComponent.h"

#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void SpawnManagerComponent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
}

void SpawnManagerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
}

ActorComponent* SpawnManagerComponent_Template::createComponent() const
{
    return new (MemoryId::mId_Component) SpawnManagerComponent();
}
} // namespace ZOR
