#include "engine/animation/AnimMarkerEvent.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
AnimMarkerEvent* AnimMarkerEvent::createEvent(u32 type)
{
    switch (type)
    {
    case Type_FX:
        return new (MemoryId::mId_Animation) AnimFXEvent();
    case Type_Animation:
        return new (MemoryId::mId_Animation) AnimAnimationEvent();
    case Type_Gameplay:
        return new (MemoryId::mId_Animation) AnimGameplayEvent();
    case Type_Polyline:
        return new (MemoryId::mId_Animation) AnimPolylineEvent();
    case Type_Partition:
        return new (MemoryId::mId_Animation) AnimPartitionEvent();
    default:
        return nullptr;
    }
}

void AnimMarkerEvent::serialize(ArchiveMemory& archive)
{
    u32 name = m_name.getId();
    archive.serialize(name);
    m_name = StringID(name);
    archive.serialize(m_pos.x);
    archive.serialize(m_pos.y);
    archive.serialize(m_boneIndex);
}

void AnimFXEvent::serialize(ArchiveMemory& archive)
{
    AnimMarkerEvent::serialize(archive);
    archive.serialize(m_fxAction);
}

void AnimGameplayEvent::serialize(ArchiveMemory& archive)
{
    AnimMarkerEvent::serialize(archive);
    archive.serialize(m_gameplayValue);
}

void AnimPolylineEvent::serialize(ArchiveMemory& archive)
{
    AnimMarkerEvent::serialize(archive);
    u32 name = m_polylineName.getId();
    archive.serialize(name);
    m_polylineName = StringID(name);
}

void AnimPartitionEvent::serialize(ArchiveMemory& archive)
{
    AnimMarkerEvent::serialize(archive);
    archive.serialize(m_partitionValue);
}

// The serialized form: the base inside its super-class group, then the
// class's own serialized fields. Only the name, the position and the
// gameplay flag have this form.
void AnimMarkerEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_name);
    serializer->Serialize(nullptr, m_pos);
}

namespace
{
void serializeMarkerBase(AnimMarkerEvent& event, CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AnimMarkerEvent");
    event.AnimMarkerEvent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AnimMarkerEvent");
}
} // namespace

void AnimFXEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMarkerBase(*this, serializer, flags);
}

void AnimAnimationEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMarkerBase(*this, serializer, flags);
}

void AnimGameplayEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMarkerBase(*this, serializer, flags);
    serializer->Serialize(nullptr, m_gameplayFlag);
}

void AnimPolylineEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMarkerBase(*this, serializer, flags);
}

void AnimPartitionEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMarkerBase(*this, serializer, flags);
}
} // namespace ZOR
