#include "engine/display/VertexFormat.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
u32 getVertexFormatStride(u32 formatId)
{
    switch (formatId)
    {
    case VertexFormat_PC:
        return 16;
    case VertexFormat_T:
        return 8;
    case VertexFormat_PT:
        return 20;
    case VertexFormat_PCT:
        return 24;
    case VertexFormat_PNCT:
        return 32;
    case VertexFormat_PCBT:
        return 28;
    case VertexFormat_PTa:
        return 20;
    case VertexFormat_PC2T:
        return 32;
    case VertexFormat_PNC2T:
        return 36;
    case VertexFormat_PNC3T:
        return 64;
    case VertexFormat_PCTBIBW:
        return 32;
    case VertexFormat_PNCTBIBW:
        return 40;
    case VertexFormat_QI_2TC:
        return 28;
    default:
        return 0;
    }
}

PRIMITIVETYPE resolvePrimitiveType(u32 type)
{
    switch (type)
    {
    case GFX_LINES:
    case GFX_LINE_STRIP:
    case GFX_TRIANGLE_STRIP:
    case GFX_TRIANGLE_FAN:
        return static_cast<PRIMITIVETYPE>(type);
    default:
        return GFX_TRIANGLE_LIST;
    }
}

const VertexFormatDefaultShader VertexFormatDefaultShaders[VertexFormatDefaultShaderCount] = {
    {"default_VS", {"TEXTURE", nullptr, nullptr}, "default_PS", {"TEXTURE", nullptr}},
    {"default_VS", {nullptr, nullptr, nullptr}, "default_PS", {nullptr, nullptr}},
    {"default_VS", {"TEXTURE", "VERTEX_NORMAL", nullptr}, "default_PS", {"TEXTURE", "VERTEX_NORMAL"}},
    {"default_PTambiant_VS", {nullptr, nullptr, nullptr}, "default_PS", {"TEXTURE", nullptr}},
    {"default_VS", {"TEXTURE", "TEXTUREUV2", "UV2"}, "default_PS", {"TEXTURE", nullptr}},
    {"frize_PNC3T_VS", {nullptr, nullptr, nullptr}, "default_PS", {"TEXTURE", nullptr}},
    {"default_VS", {"TEXTURE", "SKINNING", nullptr}, "default_PS", {"TEXTURE", nullptr}},
    {"QUAD_INSTANCING_VS", {nullptr, nullptr, nullptr}, "default_PS", {"TEXTURE", nullptr}},
    {"default_VS", {"VERTEX_NORMAL", "TEXTURE", "SKINNING"}, "default_PS", {"VERTEX_NORMAL", "TEXTURE"}},
};

u32 getVertexFormatDefaultShaderIndex(u32 formatId)
{
    switch (formatId)
    {
    case VertexFormat_PC:
        return 1;
    case VertexFormat_PNCT:
        return 2;
    case VertexFormat_PTa:
        return 3;
    case VertexFormat_PC2T:
        return 4;
    case VertexFormat_PNC3T:
        return 5;
    case VertexFormat_PCTBIBW:
        return 6;
    case VertexFormat_QI_2TC:
        return 7;
    case VertexFormat_PNCTBIBW:
        return 8;
    default:
        return 0;
    }
}

void VertexPCT::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("color", m_color);
    serializer->Serialize("uv", m_uv);
}

void VertexPCBT::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("color", m_color);
    serializer->Serialize("blendIndex", m_blendIndex);
    serializer->Serialize("uv", m_uv);
}

void VertexPNC3T::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("pos", m_pos);
    serializer->Serialize("color", m_color);
    serializer->Serialize("uv", m_uv);
    m_uv2.Serialize(serializer, flags);
    m_uv3.Serialize(serializer, flags);
    serializer->Serialize("uv4", m_uv4);
}
} // namespace ZOR
