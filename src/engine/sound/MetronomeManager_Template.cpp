#include "engine/sound/MetronomeManager_Template.h"

#include "core/object/ObjectFactory.h"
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

void registerMetronomeManagerTemplateClass()
{
    // Made once (thread-safe static) and kept until the program ends: the
    // template database resolves class ids through the list of factories.
    static struct Registration
    {
        Registration() : factory("metronomeTemplates")
        {
            factory.RegisterObject<MetronomeManager_Template>(MetronomeManager_Template::GetClassCRCStatic());
        }
        ObjectFactory factory;
    } registration;
}
} // namespace ZOR
