#include "gameplay/Components/UI/UITabComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void UITabComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic");
    UIItemBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic");
}

void UITabComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic_Template");
    UIItemBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic_Template");
}
} // namespace ZOR
