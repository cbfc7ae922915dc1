#include "engine/display/material/GFXMaterialShader_Template.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
namespace
{
bool isBlendMode(u32 value)
{
    return value <= 19 || value == 21;
}

bool isMaterialType(u32 value)
{
    return value <= 7 || value == 11 || value == 12;
}

// An enumeration read as a 32-bit value. A value outside the enumeration
// would index the adapter's tables out of bounds: it is logged and the field
// keeps its default.
void serializeCheckedEnum(CSerializerObject* serializer, const char* name, u32& field, u32 defaultValue,
                          bool (*isValid)(u32))
{
    i32 raw = static_cast<i32>(field);
    serializer->SerializeEnumBegin(name, raw);
    serializer->SerializeEnumEnd();
    if (!serializer->isReading())
        return;
    const u32 value = static_cast<u32>(raw);
    if (serializer->hasFailed())
        return;
    if (isValid(value))
    {
        field = value;
        return;
    }
    ZOR_LOG_ERROR("GFXMaterialShader_Template: %s %u is not a known value, %u used", name, value, defaultValue);
    field = defaultValue;
}

bool isSecondEnum(u32 value)
{
    return value <= 1;
}
} // namespace

GFXMaterialShader_Template GFXMaterialShader_Template::defaultTpl;

void GFXMatAnimImpostor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    for (f32& value : m_floats)
        serializer->Serialize("float", value);
    for (i32& value : m_ints)
        serializer->Serialize("int", value);
    serializer->Serialize("color", m_color);
    m_box.Serialize(serializer, flags);
    serializer->Serialize("last", m_last);
}

void GFXMaterialShader_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("firstValue", m_firstValue);
    serializer->Serialize("standardPasses", m_standardPasses);
    serializer->Serialize("frontLight", m_frontLight);
    serializer->Serialize("backLight", m_backLight);
    serializer->Serialize("reflection", m_reflection);
    serializer->Serialize("alphaTest", m_alphaTest);
    serializer->Serialize("alphaRef", m_alphaRef);
    serializer->Serialize("secondLayer", m_secondLayer);
    serializer->Serialize("unreadFlag", m_unreadFlag);
    serializer->Serialize("extraPair", m_extraPair);
    serializer->Serialize("animImpostors", m_animImpostors, flags);
    serializeCheckedEnum(serializer, "materialType", m_materialType, 0, &isMaterialType);
    serializeCheckedEnum(serializer, "secondEnum", m_secondEnum, 0, &isSecondEnum);
    m_params.Serialize(serializer, flags);
    serializeCheckedEnum(serializer, "blendMode", m_blendMode, 2, &isBlendMode);
}

bool GFXMaterialShader_Template::onTemplateLoaded(bool)
{
    return true;
}

void GFXMaterialShader_Template::onTemplateDelete(bool) {}
} // namespace ZOR
