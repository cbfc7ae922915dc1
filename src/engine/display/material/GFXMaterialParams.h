#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The small value types a material carries besides its textures: shader
// vectors, shader parameter sets and the cooked parameter block. Kept apart
// from the shader template so that materials and vertex records can use them
// without the template's dependencies.

namespace ZOR
{
struct GFX_Vector4
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFX_Vector4)

public:
    f32 m_x = 0.0f;
    f32 m_y = 0.0f;
    f32 m_z = 0.0f;
    f32 m_w = 0.0f;

    bool operator==(const GFX_Vector4& o) const { return m_x == o.m_x && m_y == o.m_y && m_z == o.m_z && m_w == o.m_w; }
};

// Shader parameters: F floats, I integers and V vectors.
template <u32 F, u32 I, u32 V>
struct GFX_MaterialParamsT
{
    f32 m_floats[F] = {};
    i32 m_ints[I] = {};
    GFX_Vector4 m_vectors[V] = {};

    bool operator==(const GFX_MaterialParamsT& o) const
    {
        for (u32 i = 0; i < F; ++i)
        {
            if (m_floats[i] != o.m_floats[i])
                return false;
        }
        for (u32 i = 0; i < I; ++i)
        {
            if (m_ints[i] != o.m_ints[i])
                return false;
        }
        for (u32 i = 0; i < V; ++i)
        {
            if (!(m_vectors[i] == o.m_vectors[i]))
                return false;
        }
        return true;
    }
    bool operator!=(const GFX_MaterialParamsT& o) const { return !(*this == o); }
};

// The shader parameters a material holds (copied from its template).
using GFX_MaterialParamsValues = GFX_MaterialParamsT<4, 2, 5>;

// The template's parameters. Only the four floats, the first integer and
// the first vector are cooked; the rest keep their zero defaults.
struct GFX_MaterialParams : GFX_MaterialParamsValues
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFX_MaterialParams)
};

// The parameter block of a material: six values, 0 by default. Its cooked
// form holds two floats that both land in the first value, so that the
// second one is what remains there.
struct GFXMaterialSerializableParam
{
    ZOR_DECLARE_SERIALIZE_STRUCT(GFXMaterialSerializableParam)

public:
    static constexpr u32 ValueCount = 6;
    f32 m_values[ValueCount] = {};

    bool operator==(const GFXMaterialSerializableParam& o) const
    {
        for (u32 i = 0; i < ValueCount; ++i)
        {
            if (m_values[i] != o.m_values[i])
                return false;
        }
        return true;
    }
};
static_assert(sizeof(GFXMaterialSerializableParam) == 24, "six 32-bit values");
} // namespace ZOR
