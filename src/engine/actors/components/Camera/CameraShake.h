#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/curves/BaseCurveParams.h"

// Camera shakes as data: a configuration template lists named shakes, each
// three damped sine curves (x, y, z) with an intensity, a duration and
// fade-in and fade-out times. The camera controller manager plays one at a
// time over the blended camera position.

namespace ZOR
{
class CameraShakeCurveParams : public BaseCurveParams
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraShakeCurveParams, BaseCurveParams)
    ZOR_DECLARE_SERIALIZE()

public:
    // 0 outside [x min, x max]; else the envelope (a cosine ease over the
    // fade-in and fade-out) times amplitude, intensity and the sine.
    f32 computeValue(f32 x) const override;
    f32 getDrawPeriod() const { return m_xMax - m_xMin; }

    f32 m_frequency = 5.0f;
    f32 m_amplitude = 1.0f;
    f32 m_phase = 0.0f;
    // Runtime, copied from the shake by CameraShake::setup.
    bool m_isSetUp = false;
    f32 m_intensity = 1.0f;
    f32 m_blendIn = 0.0f;
    f32 m_blendOut = 1.0f;
};

class CameraShake
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CameraShake)

public:
    // Validates the timing and copies it into the three curves; a shake with
    // the invalid name, a negative time or intensity, or fades longer than
    // its duration stays invalid.
    void setup();

    StringID m_name;
    f32 m_intensity = 1.0f;
    f32 m_duration = 0.0f;
    f32 m_blendIn = 0.0f;
    f32 m_blendOut = 0.0f;
    CameraShakeCurveParams m_curveX;
    CameraShakeCurveParams m_curveY;
    CameraShakeCurveParams m_curveZ;
    bool m_isValid = false; // runtime
};

class CameraShakeConfig_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CameraShakeConfig_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    // The first shake of that name, or null.
    const CameraShake* findShake(const StringID& name) const;

    vector<CameraShake, MemoryId::mId_Vector> m_shakes;
};
} // namespace ZOR
