#include "engine/display/RenderParam.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR
{
namespace
{
Color mix(const Color& self, const Color& other, f32 a, f32 b)
{
    return self * a + other * b;
}
} // namespace

void SubRenderParam::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("SubRenderParam");
    serializer->Serialize("enabled", m_enabled);
    serializer->CloseGroupSuper("SubRenderParam");
}

void SubRenderParam_ClearColor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    SubRenderParam::SerializeImpl(serializer, flags);
    serializer->Serialize("clearColor", m_clearColor);
    serializer->Serialize("ambientColor", m_ambientColor);
    serializer->Serialize("secondLightColor", m_secondLightColor);
}

void SubRenderParam_Lighting::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    SubRenderParam::SerializeImpl(serializer, flags);
    serializer->Serialize("globalColorOverride", m_globalColorOverride);
    serializer->Serialize("globalFogOverride", m_globalFogOverride);
    serializer->Serialize("fogAmountAdded", m_fogAmountAdded);
    serializer->Serialize("frontLightAdded", m_frontLightAdded);
}

void SubRenderParam_Misc::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    SubRenderParam::SerializeImpl(serializer, flags);
    i32 mode = static_cast<i32>(m_mode);
    serializer->SerializeEnumBegin("mode", mode);
    serializer->SerializeEnumVar(0, "Mode0");
    serializer->SerializeEnumVar(1, "Mode1");
    serializer->SerializeEnumVar(2, "Mode2");
    serializer->SerializeEnumEnd();
    m_mode = static_cast<u32>(mode);
}

void SubRenderParam_Mask::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    SubRenderParam::SerializeImpl(serializer, flags);
    serializer->Serialize("maskColor", m_maskColor);
}

void SubRenderParam_ClearColor::reset(f32 weight)
{
    if (const GFXAdapter* adapter = GFXAdapter::getptr())
    {
        m_clearColor = adapter->getCurrentClearColor() * weight;
        m_ambientColor = Color(0.5f * weight, 0.5f * weight, 0.5f * weight, weight);
        m_secondLightColor = Color(0.0f, 0.0f, 0.0f, weight);
    }
    else
    {
        m_clearColor = m_ambientColor = m_secondLightColor = Color(0.0f, 0.0f, 0.0f, weight);
    }
}

void SubRenderParam_ClearColor::blend(const SubRenderParam& other, f32 a, f32 b)
{
    if (other.getKind() != m_kind)
        return;
    const auto& o = static_cast<const SubRenderParam_ClearColor&>(other);
    m_clearColor = mix(m_clearColor, o.m_clearColor, a, b);
    m_ambientColor = mix(m_ambientColor, o.m_ambientColor, a, b);
    m_secondLightColor = mix(m_secondLightColor, o.m_secondLightColor, a, b);
}

void SubRenderParam_ClearColor::apply()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
    {
        adapter->setClearColor(m_clearColor);
        adapter->setLightColors(m_ambientColor, m_secondLightColor);
    }
}

void SubRenderParam_Lighting::reset(f32)
{
    m_globalColorOverride = Color();
    m_globalFogOverride = Color();
    m_fogAmountAdded = 0.0f;
    m_frontLightAdded = 0.0f;
}

void SubRenderParam_Lighting::blend(const SubRenderParam& other, f32 a, f32 b)
{
    if (other.getKind() != m_kind)
        return;
    const auto& o = static_cast<const SubRenderParam_Lighting&>(other);
    m_globalColorOverride = mix(m_globalColorOverride, o.m_globalColorOverride, a, b);
    m_globalFogOverride = mix(m_globalFogOverride, o.m_globalFogOverride, a, b);
    m_fogAmountAdded = m_fogAmountAdded * a + o.m_fogAmountAdded * b;
    m_frontLightAdded = m_frontLightAdded * a + o.m_frontLightAdded * b;
}

void SubRenderParam_Lighting::apply()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
    {
        GFXAdapter::GlobalOverrides overrides;
        overrides.m_color = m_globalColorOverride;
        overrides.m_fog = m_globalFogOverride;
        overrides.m_fogAmountAdded = m_fogAmountAdded;
        overrides.m_frontLightAdded = m_frontLightAdded;
        adapter->setGlobalOverrides(overrides);
    }
}

void SubRenderParam_Misc::reset(f32)
{
    m_mode = 0;
}

void SubRenderParam_Misc::blend(const SubRenderParam& other, f32, f32 b)
{
    if (other.getKind() != m_kind)
        return;
    if (b > 0.5f)
        m_mode = static_cast<const SubRenderParam_Misc&>(other).m_mode;
}

void SubRenderParam_Mask::reset(f32)
{
    m_maskColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void SubRenderParam_Mask::blend(const SubRenderParam& other, f32 a, f32 b)
{
    if (other.getKind() != m_kind)
        return;
    m_maskColor = mix(m_maskColor, static_cast<const SubRenderParam_Mask&>(other).m_maskColor, a, b);
}
} // namespace ZOR
