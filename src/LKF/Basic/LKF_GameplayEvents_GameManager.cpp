#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "core/serializer/CSerializerObject.h"

// The requests carry their fields after the Event part (the sender, in data
// passes only); the notifications carry the Event part alone, under the
// group of their session base where they have one.

namespace ZOR
{
namespace
{
// The Event part under the group of the session base named: the same bytes
// as Event::SerializeImpl, the group name told to serializers that keep it.
void serializeEventPartAs(CSerializerObject* serializer, u32 flags, const char* baseName, ObjectRef& sender)
{
    serializer->OpenGroupSuper(baseName);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        serializer->Serialize(nullptr, sender);
    serializer->endMeetsConditionFlags();
    serializer->CloseGroupSuper(baseName);
}
} // namespace

void LKF_EventPadRumble::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_rumble, 15);
}

void LKF_EventBDDisplayInputIcons::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_display);
    serializer->Serialize(nullptr, m_iconSet);
}

void LKF_EventComicStrip::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_page);
}

void LKF_EventProgression::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeEventPartAs(serializer, flags, EventGameProgression::GetClassNameStatic(), m_sender);
}

void LKF_EventWikiReadItemFirstTime::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventCollectibleFound::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventQuitSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeEventPartAs(serializer, flags, EventPlayerSession::GetClassNameStatic(), m_sender);
}

void LKF_EventRestartSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventPauseSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeEventPartAs(serializer, flags, EventPlayerSession::GetClassNameStatic(), m_sender);
}

LKF_EventResumeSequence::LKF_EventResumeSequence()
{
    m_resume = true;
    m_veteran = LKF_GameManager::GetOptionVeteran() ? 1u : 0u;
}

void LKF_EventResumeSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeEventPartAs(serializer, flags, EventPlayerSession::GetClassNameStatic(), m_sender);
}

void LKF_EventStartSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventPlayerDeath::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventInputSettingChanged::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventEndSliding::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventLaunchiRate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}
} // namespace ZOR
