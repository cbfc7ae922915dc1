#include "LKF/Basic/LKF_GameplayEvents_Dog.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void LKF_EventObeyLD::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_orderKind, playAnim + 1);
    serializer->Serialize(nullptr, m_anim);
    serializer->Serialize(nullptr, m_lookAhead);
    serializer->Serialize(nullptr, m_stay);
    serializer->Serialize(nullptr, m_duration);
    serializer->Serialize(nullptr, m_interruptible);
}

void LKF_EventSound::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_ignore);
}
} // namespace ZOR
