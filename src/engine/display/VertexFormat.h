#pragma once

#include "core/math/ColorInteger.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/display/material/GFXMaterialParams.h"

// The vertex records producers fill vertex buffers with, the format ids that
// name a vertex layout (each with a fixed stride), the primitive kinds of a
// draw and the default shader variant of a draw that names no material shader.

namespace ZOR
{
// Vertex format ids as passed to setVertexFormat and stored in vertex buffers.
enum VertexFormatId : u32
{
    VertexFormat_PC = 3,
    VertexFormat_T = 4,
    VertexFormat_PT = 5,
    VertexFormat_PCT = 7,
    VertexFormat_PNCT = 15,
    VertexFormat_PCBT = 23,
    VertexFormat_PTa = 16389,
    VertexFormat_PC2T = 32775,
    VertexFormat_PNC2T = 32791,
    VertexFormat_PNC3T = 33159,
    VertexFormat_PCTBIBW = 0x30007,
    // The skinned 3D mesh vertex: VertexFormat_PNCT with blend weights and
    // blend indices (4 bytes each) before the texture coordinates.
    VertexFormat_PNCTBIBW = 0x3000F,
    VertexFormat_QI_2TC = 819202,
};

// Bytes per vertex of a format id; 0 for an id that names no layout.
u32 getVertexFormatStride(u32 formatId);

// Primitive kinds of DrawPrimitive and DrawVertexBuffer. Any other value is
// drawn as a triangle list.
enum PRIMITIVETYPE : u32
{
    GFX_LINES = 1,
    GFX_TRIANGLES = 2,
    GFX_LINE_STRIP = 3,
    GFX_TRIANGLE_LIST = 4,
    GFX_TRIANGLE_STRIP = 5,
    GFX_TRIANGLE_FAN = 6,
};

// The device primitive a PRIMITIVETYPE is drawn as: one of GFX_LINES,
// GFX_LINE_STRIP, GFX_TRIANGLE_LIST (also for 2 and unknown values),
// GFX_TRIANGLE_STRIP, GFX_TRIANGLE_FAN.
PRIMITIVETYPE resolvePrimitiveType(u32 type);

// Shader variant of a draw that names no material shader: a vertex entry and
// its defines, a pixel entry and its defines (names of the "renderPCT.fx"
// group; unused define slots are null).
struct VertexFormatDefaultShader
{
    const char* m_vertexEntry;
    const char* m_vertexDefines[3];
    const char* m_pixelEntry;
    const char* m_pixelDefines[2];
};

// The default variants are few: a format id picks one of
// VertexFormatDefaultShaderCount entries of VertexFormatDefaultShaders.
constexpr u32 VertexFormatDefaultShaderCount = 9;
extern const VertexFormatDefaultShader VertexFormatDefaultShaders[VertexFormatDefaultShaderCount];
u32 getVertexFormatDefaultShaderIndex(u32 formatId);
inline const VertexFormatDefaultShader& getVertexFormatDefaultShader(u32 formatId)
{
    return VertexFormatDefaultShaders[getVertexFormatDefaultShaderIndex(formatId)];
}

// A vertex of a quad expanded by the vertex program (format
// VertexFormat_QI_2TC, 28 bytes): the corner offset in (-1..1, -1..1), two
// texture pairs (a particle's position and previous position) and a colour.
struct VertexQI_2TC
{
    f32 m_corner[2];
    f32 m_uv0[2];
    f32 m_uv1[2];
    u32 m_color;

    // Writes the four vertices of one quad, corners (-1, -1), (-1, 1),
    // (1, 1), (1, -1) in this order, each with pairs a and b and the colour.
    static void setData(VertexQI_2TC* quad, f32 ax, f32 ay, f32 bx, f32 by, u32 colour)
    {
        static constexpr f32 Corners[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
        for (u32 i = 0; i < 4; ++i)
        {
            quad[i].m_corner[0] = Corners[i][0];
            quad[i].m_corner[1] = Corners[i][1];
            quad[i].m_uv0[0] = ax;
            quad[i].m_uv0[1] = ay;
            quad[i].m_uv1[0] = bx;
            quad[i].m_uv1[1] = by;
            quad[i].m_color = colour;
        }
    }
};
static_assert(sizeof(VertexQI_2TC) == 28, "the QI_2TC layout is 28 bytes");

struct VertexPCT
{
    ZOR_DECLARE_SERIALIZE_STRUCT(VertexPCT)

public:
    Vec3d m_pos;
    ColorInteger m_color;
    Vec2d m_uv;

    void setData(const Vec3d& pos, const Vec2d& uv, u32 color)
    {
        m_pos = pos;
        m_uv = uv;
        m_color = ColorInteger(color);
    }
};

struct VertexPCBT
{
    ZOR_DECLARE_SERIALIZE_STRUCT(VertexPCBT)

public:
    Vec3d m_pos;
    ColorInteger m_color;
    u32 m_blendIndex = 0;
    Vec2d m_uv;
};

struct VertexPNC3T
{
    ZOR_DECLARE_SERIALIZE_STRUCT(VertexPNC3T)

public:
    Vec3d m_pos;
    ColorInteger m_color;
    Vec2d m_uv;
    GFX_Vector4 m_uv2;
    GFX_Vector4 m_uv3;
    Vec2d m_uv4;
};

// The static 3D mesh vertex of VertexFormat_PNCT: position, packed normal,
// packed secondary vector, colour and uv (the layout of Mesh3D's static
// vertex buffers).
struct VertexPNCT
{
    Vec3d m_pos;
    u32 m_normal = 0;
    u32 m_secondary = 0;
    ColorInteger m_color;
    Vec2d m_uv;
};

static_assert(sizeof(VertexPCT) == 24, "VertexPCT layout");
static_assert(sizeof(VertexPNCT) == 32, "VertexPNCT layout");
static_assert(sizeof(VertexPCBT) == 28, "VertexPCBT layout");
static_assert(sizeof(VertexPNC3T) == 64, "VertexPNC3T layout");

// Record used by patch drawing: four zeroed words, the patch count and the
// vertex format (VertexFormat_PCT when asked for it, else VertexFormat_PTa).
struct Patch32Data
{
    Patch32Data(u32 format, u32 count)
        : m_count(count), m_vertexFormat(format == VertexFormat_PCT ? VertexFormat_PCT : VertexFormat_PTa)
    {
    }

    u32 m_reserved[4] = {0, 0, 0, 0};
    u32 m_count;
    u32 m_vertexFormat;
};
} // namespace ZOR
