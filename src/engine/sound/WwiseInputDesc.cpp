#include "engine/sound/WwiseInputDesc.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void WwiseInputDesc::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("GUID", m_guid);
    serializer->Serialize("onObject", m_onObject);
    serializer->Serialize("kind", m_kind);
}

void WwiseInputDesc::resolve()
{
    if (!m_guid.isValid())
        return;
    const Adapter_AudioMiddleware* audio = Singletons::m_this ? Singletons::m_this->m_audioAdapter : nullptr;
    m_middlewareId = audio ? audio->getIDFromGUID(m_guid) : 0;
    m_audioType = audio ? audio->getAudioTypeFromGUID(m_guid) : u32(AudioItemType_Unknown);
    switch (m_audioType)
    {
    case AudioItemType_SwitchGroup:
        m_onObject = true;
        m_kind = AudioRtpcType_ObjectSwitch;
        break;
    case AudioItemType_StateGroup:
        m_onObject = false;
        m_kind = AudioRtpcType_GlobalState;
        break;
    case AudioItemType_Rtpc:
        if (m_kind == AudioRtpcType_GlobalRtpc)
            m_onObject = false;
        else if (m_kind == AudioRtpcType_ObjectRtpc || m_kind == AudioRtpcType_Distance)
            m_onObject = true;
        else
            m_kind = m_onObject ? AudioRtpcType_ObjectRtpc : AudioRtpcType_GlobalRtpc;
        break;
    default:
        break;
    }
}
} // namespace ZOR
