#pragma once

#include "core/types.h"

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
static_assert(sizeof(GFXAdapter_shaderBuffer) == 4112, "the shader buffer is shared with the cooked patch batches");
} // namespace ZOR
