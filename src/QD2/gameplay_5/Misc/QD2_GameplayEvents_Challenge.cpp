#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
// An enum field whose declared values run from first to last.
template <typename E>
void serializeEnumRange(CSerializerObject* serializer, E& value, i32 first, i32 last)
{
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(nullptr, raw);
    if (serializer->IamDescriptor())
    {
        for (i32 listed = first; listed <= last; ++listed)
            serializer->SerializeEnumVar(listed, "");
    }
    serializer->SerializeEnumEnd();
    value = static_cast<E>(raw);
}
} // namespace

void QD2_EventChangeOnePlayerGameMode::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnumRange(serializer, m_mode, modeNone, mode1);
}

void QD2_EventForceConstantSpeed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
    serializer->Serialize(nullptr, m_value1);
    serializer->Serialize(nullptr, m_value2);
    serializer->Serialize(nullptr, m_value3);
}

void QD2_EventScoreRecapTrigger::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnumRange(serializer, m_kind, kind0, kind3);
}

void QD2_EventForcePlayerAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnumRange(serializer, m_action, action0, action4);
    serializer->Serialize(nullptr, m_option1);
    serializer->Serialize(nullptr, m_vector);
    serializer->Serialize(nullptr, m_option2);
    serializer->Serialize(nullptr, m_value);
    serializer->Serialize(nullptr, m_option3);
    serializer->Serialize(nullptr, m_number);
}

void QD2_EventTouchScreenMandatoryZone::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
    serializer->Serialize(nullptr, m_option1);
    serializer->Serialize(nullptr, m_option2);
}

void QD2_EventSpawnWave::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_wave);
    serializer->Serialize(nullptr, m_value1);
    serializer->Serialize(nullptr, m_value2);
    serializer->Serialize(nullptr, m_option);
}

void QD2_EventAutomaticPlayerMode::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
}

void QD2_EventCameraRegistrerSubject::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_allowRegistration);
}
} // namespace ZOR
