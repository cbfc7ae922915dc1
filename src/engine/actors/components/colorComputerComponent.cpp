#include "engine/actors/components/colorComputerComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void colorComputerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        return;
    serializer->Serialize("computerValueA", m_computerValueA);
    serializer->Serialize("computerValueB", m_computerValueB);
    serializer->Serialize("computerColorA", m_computerColorA);
    serializer->Serialize("computerColorB", m_computerColorB);
    serializer->Serialize("computerValueC", m_computerValueC);
}

void colorComputerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}
} // namespace ZOR
