#include "engine/events/EventShow.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventShow::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_alpha);
    serializer->Serialize(nullptr, m_duration);
    serializer->Serialize(nullptr, m_useColor);
    serializer->Serialize(nullptr, m_relativeAlpha);
    serializer->Serialize(nullptr, m_color);
    serializer->Serialize(nullptr, m_disableAtEnd);
    serializer->Serialize(nullptr, m_destroyAtEnd);
}
} // namespace ZOR
