#pragma once

#include "core/types.h"

#include <cstddef>

// Packed vertex-shader constants of a batch of shader-driven patches (skeletal
// animation patches, Bezier ribbons): two lists of four-float registers that
// the adapter copies to the vertex registers 30 and 158 before one grid draw.
// The float counters say how far each list was written, the register
// counters how many registers of each list the adapter sends.

namespace ZOR
{
class GFXAdapter_shaderBuffer
{
public:
    static constexpr u32 ListFloats = 512;
    static constexpr u32 ListRegisters = ListFloats / 4;

    void clear()
    {
        m_firstFloatCount = 0;
        m_secondFloatCount = 0;
        m_firstRegisterCount = 0;
        m_secondRegisterCount = 0;
    }

    u32 m_firstFloatCount = 0;
    u32 m_secondFloatCount = 0;
    u32 m_firstRegisterCount = 0;
    u32 m_secondRegisterCount = 0;
    f32 m_first[ListFloats] = {};
    f32 m_second[ListFloats] = {};
};
// The layout the platform adapters read: four counters, then the two lists.
static_assert(sizeof(GFXAdapter_shaderBuffer) == 4112, "the shader buffer layout is shared with the adapters");
static_assert(offsetof(GFXAdapter_shaderBuffer, m_first) == 16, "the first list follows the four counters");
static_assert(offsetof(GFXAdapter_shaderBuffer, m_second) == 2064, "the second list follows the first");
} // namespace ZOR
