#include "core/math/Margin.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void Margin::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("left", m_left);
    serializer->Serialize("right", m_right);
    serializer->Serialize("top", m_top);
    serializer->Serialize("bottom", m_bottom);
}
} // namespace ZOR
