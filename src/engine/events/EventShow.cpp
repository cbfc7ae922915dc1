#include "engine/events/EventShow.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventShow::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_alpha);
    serializer->Serialize(nullptr, m_fadeDuration);
    serializer->Serialize(nullptr, m_applyColor);
    serializer->Serialize(nullptr, m_alphaRelative);
    serializer->Serialize(nullptr, m_color);
    serializer->Serialize(nullptr, m_displayFlagB);
    serializer->Serialize(nullptr, m_displayFlagA);
}
} // namespace ZOR
