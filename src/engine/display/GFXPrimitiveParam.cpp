#include "engine/display/GFXPrimitiveParam.h"

#include "core/log/Log.h"
#include "core/math/ColorInteger.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
const GFXPrimitiveParam GFXPrimitiveParam::ms_default;
const GFXPrimitiveParam GFXPrimitiveParam::ms_defaultNoFog(true);

namespace
{
// Reads or writes an enumeration stored as 4 bytes; a stored value above
// 'last' is corrupt data: the pass fails and the field keeps its value.
template <typename E>
void serializeCheckedEnum(CSerializerObject* serializer, const char* name, E& value, u32 last, const char* reason)
{
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(name, raw);
    serializer->SerializeEnumEnd();
    if (!serializer->isReading())
        return;
    if (raw < 0 || static_cast<u32>(raw) > last)
    {
        ZOR_LOG_ERROR("primitive parameters: %s value %d out of range", name, raw);
        serializer->setFailed(reason);
        return;
    }
    value = static_cast<E>(raw);
}
} // namespace

bool NormalLightingParam::operator==(const NormalLightingParam& o) const
{
    return m_value0 == o.m_value0 && m_value1 == o.m_value1 && m_direction == o.m_direction && m_flag == o.m_flag &&
           m_color == o.m_color && m_value2 == o.m_value2 && m_value3 == o.m_value3 && m_value4 == o.m_value4;
}

void NormalLightingParam::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("value0", m_value0);
    serializer->Serialize("value1", m_value1);
    serializer->Serialize("direction", m_direction);
    serializer->Serialize("flag", m_flag);
    serializer->Serialize("color", m_color);
    serializer->Serialize("value2", m_value2);
    serializer->Serialize("value3", m_value3);
    serializer->Serialize("value4", m_value4);
}

GFXPrimitiveParam::~GFXPrimitiveParam()
{
    delete m_normalLighting;
}

GFXPrimitiveParam::GFXPrimitiveParam(const GFXPrimitiveParam& other)
{
    *this = other;
}

GFXPrimitiveParam& GFXPrimitiveParam::operator=(const GFXPrimitiveParam& other)
{
    if (this == &other)
        return *this;
    m_colorFactor = other.m_colorFactor;
    m_colorFog = other.m_colorFog;
    m_frontLightBrightness = other.m_frontLightBrightness;
    m_lightingFactor = other.m_lightingFactor;
    m_shaderValue0 = other.m_shaderValue0;
    m_shaderValue1 = other.m_shaderValue1;
    m_fogAlphaScale = other.m_fogAlphaScale;
    m_effectColor = other.m_effectColor;
    m_effectValue = other.m_effectValue;
    m_effectAlphaScale = other.m_effectAlphaScale;
    if (other.m_normalLighting != nullptr)
    {
        if (m_normalLighting == nullptr)
            m_normalLighting = new (MemoryId::mId_GfxAdapter) NormalLightingParam();
        if (m_normalLighting != nullptr)
            *m_normalLighting = *other.m_normalLighting;
    }
    else
    {
        delete m_normalLighting;
        m_normalLighting = nullptr;
    }
    m_viewMask = other.m_viewMask;
    m_defaultShaderValue = other.m_defaultShaderValue;
    m_useStaticFog = other.m_useStaticFog;
    m_useShadow = other.m_useShadow;
    m_useGlobalOverrides = other.m_useGlobalOverrides;
    m_depthInjection = other.m_depthInjection;
    m_occludeInfo = other.m_occludeInfo;
    m_maskUsage = other.m_maskUsage;
    for (u32 i = 0; i < 3; ++i)
        m_shaderColors[i] = other.m_shaderColors[i];
    m_fogVolume = other.m_fogVolume;
    return *this;
}

bool GFXPrimitiveParam::operator==(const GFXPrimitiveParam& o) const
{
    const bool sameLighting =
        (m_normalLighting == nullptr && o.m_normalLighting == nullptr) ||
        (m_normalLighting != nullptr && o.m_normalLighting != nullptr && *m_normalLighting == *o.m_normalLighting);
    // The two colours count as equal when they pack to the same bytes.
    return m_colorFactor.toColorIntegerTruncated() == o.m_colorFactor.toColorIntegerTruncated() &&
           m_colorFog.toColorIntegerTruncated() == o.m_colorFog.toColorIntegerTruncated() &&
           m_frontLightBrightness == o.m_frontLightBrightness && m_lightingFactor == o.m_lightingFactor &&
           m_shaderValue0 == o.m_shaderValue0 && m_shaderValue1 == o.m_shaderValue1 &&
           m_fogAlphaScale == o.m_fogAlphaScale && m_effectColor == o.m_effectColor &&
           m_effectValue == o.m_effectValue && m_effectAlphaScale == o.m_effectAlphaScale && sameLighting &&
           m_viewMask == o.m_viewMask && m_defaultShaderValue == o.m_defaultShaderValue &&
           m_useStaticFog == o.m_useStaticFog && m_useShadow == o.m_useShadow &&
           m_useGlobalOverrides == o.m_useGlobalOverrides && m_depthInjection == o.m_depthInjection &&
           m_occludeInfo == o.m_occludeInfo && m_maskUsage == o.m_maskUsage &&
           m_shaderColors[0] == o.m_shaderColors[0] && m_shaderColors[1] == o.m_shaderColors[1] &&
           m_shaderColors[2] == o.m_shaderColors[2] && m_fogVolume.m_min == o.m_fogVolume.m_min &&
           m_fogVolume.m_max == o.m_fogVolume.m_max;
}

// The cooked order differs from the declaration order.
void GFXPrimitiveParam::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("colorFactor", m_colorFactor);
    serializer->Serialize("frontLightBrightness", m_frontLightBrightness);
    serializer->Serialize("lightingFactor", m_lightingFactor);
    serializer->Serialize("shaderValue0", m_shaderValue0);
    serializer->Serialize("shaderValue1", m_shaderValue1);
    serializer->Serialize("colorFog", m_colorFog);
    serializer->Serialize("fogAlphaScale", m_fogAlphaScale);
    serializer->Serialize("useStaticFog", m_useStaticFog);
    serializer->Serialize("useGlobalOverrides", m_useGlobalOverrides);
    serializer->Serialize("useShadow", m_useShadow);
    serializer->Serialize("depthInjection", m_depthInjection);
    serializer->SerializeObject("normalLighting", m_normalLighting, flags);
    serializer->Serialize("effectColor", m_effectColor);
    serializer->Serialize("effectValue", m_effectValue);
    serializer->Serialize("effectAlphaScale", m_effectAlphaScale);
    serializer->Serialize("viewMask", m_viewMask);
    serializeCheckedEnum(serializer, "occludeInfo", m_occludeInfo, GFX_OCCLUDE_INFO_ZPASS_ONLY,
                         "primitive parameters: bad occlusion value");
    serializeCheckedEnum(serializer, "maskUsage", m_maskUsage, MaskUsage_MaskAndScene,
                         "primitive parameters: bad mask usage value");
    serializer->Serialize("shaderColor0", m_shaderColors[0]);
    serializer->Serialize("shaderColor1", m_shaderColors[1]);
    serializer->Serialize("shaderColor2", m_shaderColors[2]);
    serializer->Serialize("defaultShaderValue", m_defaultShaderValue);
}
} // namespace ZOR
