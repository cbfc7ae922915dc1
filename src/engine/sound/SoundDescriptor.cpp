#include "engine/sound/SoundDescriptor.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void SoundDescriptor_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("playAfterDestroy", m_playAfterDestroy);
    serializer->Serialize("soundGUID", m_soundGUID);
    serializer->Serialize("metronomeType", m_metronomeType);
    serializer->Serialize("syncPoint", m_syncPoint);
    serializer->Serialize("cueId", m_cueId);
}

void SoundDescriptor_Template::onTemplateLoaded()
{
    m_loaded = true;
    if (!m_soundGUID.isValid())
        return;
    const Adapter_AudioMiddleware* audio = Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
    m_eventId = audio ? audio->getIDFromGUID(m_soundGUID) : 0;
}

SoundDescriptor::~SoundDescriptor()
{
    uninit();
}

bool SoundDescriptor::init(const SoundDescriptor_Template* tpl, SoundComponent* owner, bool shared)
{
    if (m_ownsTemplate)
        delete m_template;
    m_template = tpl;
    m_owner = owner;
    m_ownsTemplate = !shared;
    return true;
}

void SoundDescriptor::uninit()
{
    if (m_ownsTemplate)
        delete m_template;
    m_template = nullptr;
    m_owner = nullptr;
    m_ownsTemplate = false;
}
} // namespace ZOR
