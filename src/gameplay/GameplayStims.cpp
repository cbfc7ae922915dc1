#include "gameplay/GameplayStims.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventStim::reset()
{
    m_contacts.clear();
    m_stopPropagation = false;
}

void EventStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_pos);
    serializer->Serialize(nullptr, m_prevPos);
    serializer->Serialize(nullptr, m_angle);
    serializer->Serialize(nullptr, m_depth);
}

namespace
{
// A stim subclass writes the stim's whole payload inside a group named after
// the base.
void serializeStimBase(EventStim& stim, CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("EventStim");
    stim.EventStim::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("EventStim");
}
} // namespace

void HitStim::reset()
{
    EventStim::reset();
    m_hitLevel = 0;
    m_direction = Vec2d::Zero();
    m_hitPos = Vec3d(0.0f, 0.0f, 0.0f);
    m_faction = OwnFaction;
    m_hitSource = ObjectRef::InvalidRef;
}

void HitStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStimBase(*this, serializer, flags);
    serializer->Serialize(nullptr, m_hitLevel);
    serializer->Serialize(nullptr, m_direction);
    serializer->Serialize(nullptr, m_faction);
    serializer->Serialize(nullptr, m_hitPos);
}

void DRCStim::reset()
{
    EventStim::reset();
    m_touchLevel = 0;
    m_direction = Vec2d::Zero();
    m_touchPos = Vec3d(0.0f, 0.0f, 0.0f);
    m_faction = 0xFFFFFFFFu;
    m_touchSource = ObjectRef::InvalidRef;
}

void DRCStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStimBase(*this, serializer, flags);
    serializer->Serialize(nullptr, m_touchLevel);
    serializer->Serialize(nullptr, m_direction);
    serializer->Serialize(nullptr, m_faction);
    serializer->Serialize(nullptr, m_touchPos);
}

void WindStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStimBase(*this, serializer, flags);
}

void SolidStim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStimBase(*this, serializer, flags);
}
} // namespace ZOR
