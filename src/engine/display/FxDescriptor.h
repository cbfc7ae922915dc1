#pragma once

#include "core/math/Angle.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

// One named visual effect of an effect bank: the particle generator setup,
// the material it draws with, an angle offset, a random value range and
// eight procedural inputs that drive the generator while the effect plays.
// FxDescriptor_Template is the cooked description embedded in the templates
// that play effects; FxDescriptor is the runtime handle on one of them.

namespace ZOR
{
class Seeder;

// A count that went through float, truncated: negative and not-a-number
// give 0, values past the 32-bit range give 0xFFFFFFFF (an unbounded
// 0xFFFFFFFF comes back as 2^32 and stays unbounded). The one conversion of
// effect and particle counts.
u32 countFromFloat(f32 value);

// The values of one playing effect that its inputs drive. The bank fills
// them from the generator and the instance, applies the inputs and hands
// them back.
struct FxInputValues
{
    // Seconds between two emissions; the rate input works on its inverse.
    f32 m_emitInterval = 0.05f;
    u32 m_maxEmitted = 0xFFFFFFFFu;
    u32 m_liveLimit = 0;
    f32 m_speedMin = 1.0f;
    f32 m_speedVariation = 1.0f;
    // Radians; the inputs see degrees.
    f32 m_angularSpeed = 0.0f;
    f32 m_angularSpeedVariation = 0.0f;
    // The instance's own factor (also the generator's alpha).
    f32 m_alphaFactor = 1.0f;
};

class FxDescriptor_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(FxDescriptor_Template)

public:
    // What each of the eight inputs drives, in cooked order.
    enum InputSlot : u32
    {
        Input_EmitRate = 0,
        Input_MaxEmitted,
        Input_LiveLimit,
        Input_Speed,
        Input_SpeedVariation,
        Input_AngularSpeed,
        Input_AngularSpeedVariation,
        Input_Alpha,
        InputCount
    };

    FxDescriptor_Template() = default;

    // A value drawn uniformly in [minimum, maximum) from the shared
    // generator (or the given one); (2, 2) always gives 2.
    f32 getRandomValue() const;
    f32 getRandomValue(Seeder& seeder) const;

    // Applies every input whose id is set to the value it drives, each
    // starting from the value's current state, over the time step dt; the
    // alpha factor becomes 1 when its input is empty. Counts come back
    // through float and are kept inside the 32-bit range.
    void applyInputs(FxInputValues& values, f32 dt, const InputList& inputs) const;

    StringID getName() const { return m_name; }
    const ZOR_ParticleGenerator_Template& getGenerator() const { return m_particleGenerator; }
    const GFXMaterialSerializable& getMaterial() const { return m_material; }
    GFXMaterialSerializable& getMaterial() { return m_material; }
    const ProceduralInputData& getInput(InputSlot slot) const
    {
        return m_inputs[slot < InputCount ? slot : Input_EmitRate];
    }
    bool getDraw2D() const { return m_draw2D; }

    StringID m_name = StringID(StringID::InvalidId);
    ZOR_ParticleGenerator_Template m_particleGenerator;
    GFXMaterialSerializable m_material;
    // Added to the owner's angle when the effect is placed.
    Angle m_angleOffset;
    f32 m_randomMin = 0.0f;
    f32 m_randomMax = 0.0f;
    ProceduralInputData m_inputs[InputCount];
    // A bank holding a descriptor with this set draws its effects in 2D.
    bool m_draw2D = false;
};

class FxDescriptor
{
public:
    FxDescriptor() = default;

    void onActorLoaded(const FxDescriptor_Template* tpl) { m_template = tpl; }
    void clear() { m_template = nullptr; }
    const FxDescriptor_Template* getTemplate() const { return m_template; }

private:
    // Not owned: the template lives with the template that embeds it.
    const FxDescriptor_Template* m_template = nullptr;
};
} // namespace ZOR
