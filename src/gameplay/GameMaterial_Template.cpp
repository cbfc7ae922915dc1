#include "gameplay/GameMaterial_Template.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void GameMaterial_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
}
} // namespace ZOR
