#pragma once

#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// One font-effect preset of the UI text configuration: the animation that
// text areas run on the quads of their characters (see FontEffect). Cooked
// positionally: name, hiddenInJapanese, effectType, the fades, frequencies,
// isStatic, phase, amplitudes, reservedValue and the three rotation values.

namespace ZOR
{
struct FontEffect_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FontEffect_Template)

public:
    enum EffectType : i32
    {
        VerticalWave = 0,
        PulseScale = 1,
        RotationWobble = 2,
        ZoomFadeAppearance = 3,
        NoEffect = 4,
        WaveThenWobble = 5,
    };

    StringID name = StringID(StringID::InvalidId);
    i32 effectType = VerticalWave;
    // 1: not offered while the text language is Japanese.
    i32 hiddenInJapanese = 0;
    f32 fadeInStart = 0.0f;
    f32 fadeInEnd = 0.0f;
    // -1: never fades out.
    f32 fadeOutStart = -1.0f;
    f32 fadeOutEnd = -1.0f;
    f32 frequencyMin = 1.0f;
    f32 frequencyMax = 1.0f;
    bool isStatic = false;
    f32 phase = 0.0f;
    f32 amplitudeMin = 0.0f;
    f32 amplitudeMax = 0.0f;
    f32 reservedValue = 0.0f;
    f32 rotationAmplitude = 0.0f;
    f32 rotationSpread = 0.0f;
    f32 rotationSpeed = 1.0f;
};
} // namespace ZOR
