#include "engine/sound/SoundConfig.h"

#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundBankName.h"

namespace ZOR
{
void WwiseItem::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("nameId", m_nameId);
    serializer->Serialize("GUID", m_guid);
    serializer->Serialize("middlewareId", m_middlewareId);
    serializer->Serialize("type", m_type);
}

void WwiseEngineEvent::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("GUID", m_guid);
    serializer->Serialize("slot", m_slot);
}

void SoundConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // No base group: the configuration holds its own fields only.
    serializer->Serialize("items", m_items, flags);
    serializer->Serialize("banks", m_banks, flags);
    serializer->Serialize("engineEvents", m_engineEvents, flags);
    serializer->Serialize("defaultAuxBusEffects", m_defaultAuxBusEffects, flags);
    serializer->Serialize("listenerZOffset", m_listenerZOffset);
    serializer->Serialize("stringIds", m_stringIds, flags);
}

namespace
{
Adapter_AudioMiddleware* configAudioAdapter()
{
    return Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
}
} // namespace

void SoundConfig_Template::loadConfigBank(Adapter_AudioMiddleware* audio) const
{
    if (!audio)
        audio = configAudioAdapter();
    if (!audio)
        return;
    char name[SoundBankNameSize];
    for (u32 i = 0; i < m_banks.size(); ++i)
    {
        // A bank the sound engine refuses is logged by the adapter; the
        // other banks of the configuration still load.
        if (soundBankNameFromPath(m_banks[i], name, "sound configuration"))
            static_cast<void>(audio->loadBank(name, this));
    }
}

void SoundConfig_Template::unloadConfigBank(Adapter_AudioMiddleware* audio) const
{
    if (!audio)
        audio = configAudioAdapter();
    if (!audio)
        return;
    char name[SoundBankNameSize];
    for (u32 i = 0; i < m_banks.size(); ++i)
    {
        if (soundBankNameFromPath(m_banks[i], name, "sound configuration"))
            audio->unloadBank(name, this);
    }
}

void registerSoundConfigTemplateClass()
{
    // Made once and kept until the program ends: the template database
    // resolves class ids through the list of factories.
    static struct Registration
    {
        Registration() : factory("soundConfigTemplates")
        {
            factory.RegisterObject<SoundConfig_Template>(SoundConfig_Template::GetClassCRCStatic());
        }
        ObjectFactory factory;
    } registration;
}
} // namespace ZOR
