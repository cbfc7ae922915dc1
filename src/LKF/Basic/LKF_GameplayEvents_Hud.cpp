#include "LKF/Basic/LKF_GameplayEvents_Hud.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_EventPlaySignFeedback::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_followTarget);
    serializer->Serialize(nullptr, m_mirrorWithTarget);
    serializer->Serialize(nullptr, m_duration);
    serializer->Serialize(nullptr, m_signIndex);
    serializer->Serialize(nullptr, m_offset);
    serializer->Serialize(nullptr, m_anim);
    serializer->Serialize(nullptr, m_depthOffset);
    serializer->Serialize(nullptr, m_drawDepthOffset);
}

void LKF_EventClue::stClueItem::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize(nullptr, textId);
    serializer->Serialize(nullptr, actorPath);
}

void LKF_EventClue::stClueBatch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize(nullptr, items, flags);
    serializer->Serialize(nullptr, timingIndex);
}

void LKF_EventClue::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_exitZone);
    serializer->Serialize(nullptr, m_completed);
    m_batch.Serialize(serializer, flags);
}

void LKF_EventClueTouch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_forceOpen);
}

void LKF_EventCharDiarOpen::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_open);
}

void LKF_EventCharDiarDisplayIcon::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_display);
}

void LKF_EventWiki::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_show);
    serializer->Serialize(nullptr, m_itemId);
    serializer->Serialize(nullptr, m_itemIndex);
}
} // namespace ZOR
