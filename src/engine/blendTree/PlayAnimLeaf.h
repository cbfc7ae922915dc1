#pragma once

#include "core/serializer/CSerializerObject.h"
#include "core/types.h"
#include "engine/blendTree/InputCriterias.h"

#include <cmath>

// What the play-anim leaves of the 2D and 3D animation trees share: the
// cursor rule and the cooked procedural inputs.

namespace ZOR
{
// A looping cursor wraps (keeping the sign, as fmodf); another is held in
// 0..1.
inline f32 wrapOrClampPlayCursor(f32 v, bool loop)
{
    if (loop)
        return std::fmod(v, 1.0f);
    if (v < 0.0f)
        return 0.0f;
    if (v - 1.0f >= 0.0f)
        return 1.0f;
    return v;
}

// The "cursorInput" and "playRateInput" groups of a play-anim leaf template.
inline void serializePlayAnimInputs(CSerializerObject* serializer, u32 flags, ProceduralInputData& cursorInput,
                                    ProceduralInputData& playRateInput)
{
    if (serializer->OpenGroup("cursorInput"))
    {
        cursorInput.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("playRateInput"))
    {
        playRateInput.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace ZOR
