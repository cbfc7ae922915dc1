#include "engine/sound/MetronomeManager_Template.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void MetronomeManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("setting", m_setting);
}
} // namespace ZOR
