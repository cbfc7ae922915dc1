#include "engine/display/Primitives/Trail_Template.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void Trail_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_material.serializeWithLegacyTexture(serializer, flags);
    serializer->Serialize("nbFrames", m_nbFrames);
    serializer->Serialize("gradientLength", m_gradientLength);
    serializer->Serialize("fadeLength", m_fadeLength);
    serializer->Serialize("startWidth", m_startWidth);
    serializer->Serialize("endWidth", m_endWidth);
    serializer->Serialize("startAlpha", m_startAlpha);
    serializer->Serialize("endAlpha", m_endAlpha);
    serializer->Serialize("normalSmoothing", m_normalSmoothing);
    serializer->Serialize("shading", m_shading);
    serializer->Serialize("splineStep", m_splineStep);
    serializer->Serialize("minDistance", m_minDistance);
    serializer->Serialize("color", m_color);
    serializer->Serialize("unusedId", m_unusedId);
}
} // namespace ZOR
