#include "engine/actors/components/PersistentDataComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void PersistentDataComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // No condition: cooked data, runtime archives and checkpoints alike.
    serializeMaps(serializer, flags);
}

void PersistentDataComponent::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    serializeMaps(serializer, flags);
}

void PersistentDataComponent::serializeMaps(CSerializerObject* serializer, u32 flags)
{
    // Reading empties each map first; a key stored twice keeps the later
    // value; a count the data cannot hold fails the pass.
    serializer->SerializeContainerDesc("intValues", 1, "StringID", "int", false);
    serializer->Serialize("intValues", m_intValues, flags);
    serializer->SerializeContainerDesc("floatValues", 1, "StringID", "float", false);
    serializer->Serialize("floatValues", m_floatValues, flags);
    serializer->SerializeContainerDesc("stringValues", 1, "StringID", "String8", false);
    serializer->Serialize("stringValues", m_stringValues, flags);
}

void PersistentDataComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
