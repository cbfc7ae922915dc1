#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Color.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/particles/ParticleGeneratorParameters.h"

// The run-time parameters of one particle generator: a copy of the template
// settings that owners may change while the effect plays (position,
// direction, flip, scale, rates), and the phase operations that put those
// settings on particles. Angles are radians.

namespace ZOR
{
struct ZOR_Particle;
class RandomLCG;

class ParticleGeneratorInstanceParameters
{
public:
    // One default phase, complex mode.
    ParticleGeneratorInstanceParameters();

    // Copies the template settings that change at run time (the direction
    // stays as it is).
    void initFromTemplate(const ParticleGeneratorParameters& params);
    // n default phases; the phase count becomes n.
    void setNumberPhase(u32 n);
    // The emission direction from an owner direction: v's x and y as they
    // are without a direction angle offset, else the angle of v turned by the
    // offset and a random share of the variation; z is v's z.
    void setVelocity(const Vec3d& v);

    // Phase start at time t: duration, frames and, with phase colours and
    // sizes, random start values and the values aimed at by the blend.
    // Colours are multiplied by colorFactor.
    void initFromPhase(ZOR_Particle* p, f32 t, const Color& colorFactor) const;
    // The same for the next phase: its start values are the previous ends.
    void initToNextPhase(ZOR_Particle* p, f32 t, const Color& colorFactor) const;
    // The colour and size the particle blends toward over its phase.
    void getDstBlend(ZOR_Particle* p, const Color& colorFactor) const;

    // Each channel times the factor's, as bytes (red low, alpha high).
    static u32 packColor(const Color& color, const Color& factor);

    // Set by the generator and its owners.
    AABB m_publishedBounds = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    AABB m_workBounds = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    Vec3d m_position = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_direction = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_phaseTimeScale = 1.0f;
    GFX_MATERIAL m_material;
    i32 m_amvId = -1;
    bool m_draw2D = false;
    bool m_flipped = false;

    // Copied from the template.
    Color m_defaultColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    u32 m_maxParticles = 1;
    u32 m_maxEmitted = ParticleGeneratorParameters::NoEmitLimit;
    Vec3d m_offset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_pivot = Vec2d(0.0f, 0.0f);
    f32 m_speedMin = 1.0f;
    f32 m_directionAngleOffset = 0.0f;
    f32 m_directionAngleVariation = 0.0f;
    Vec3d m_gravity = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_acceleration = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_fixedZ = 0.0f;
    bool m_useOwnerZ = true;
    f32 m_speedVariation = 1.0f;
    f32 m_velocityDamping = 1.0f;
    f32 m_emitInterval = 0.05f;
    f32 m_emitIntervalVariation = 0.0f;
    bool m_emitAtStart = false;
    f32 m_initialAngle = 0.0f;
    f32 m_initialAngleVariation = 0.0f;
    f32 m_angularSpeed = 0.0f;
    f32 m_angularSpeedVariation = 0.0f;
    u32 m_phaseCount = 1;
    vector<ParPhase> m_phases;
    f32 m_depthOffset = 0.0f;
    u32 m_spawnShape = 0;
    u32 m_generatorMode = 1;
    u32 m_endOfLifeMode = 0;
    AABB m_spawnBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    i32 m_pathDirection = 1;
    f32 m_pathLateralOffset = 0.0f;
    u32 m_pathLateralMode = 0;
    f32 m_pathStartMin = 0.0f;
    f32 m_pathStartMax = 1.0f;
    f32 m_pathSpacing = -1.0f;
    u32 m_uvFlags = 0;
    f32 m_sizeRatio = 0.0f;
    bool m_velocityFromShape = true;
    f32 m_emitAngleMin = -MTH_PI;
    f32 m_emitAngleMax = MTH_PI;
    bool m_lit = false;
    u32 m_transformMode = 0;
    u32 m_spawnScaleMode = 2;
    bool m_usePhaseColorAndSize = true;
    bool m_localSpace = false;
    Vec2d m_localOffset = Vec2d(0.0f, 0.0f);
    f32 m_resetDelay = -1.0f;
    f32 m_generationEndTime = -1.0f;
    u32 m_circleSlotCount = 0;
    f32 m_circleSlotJitter = 0.0f;
};

// Phase settings onto a particle: blend and once-over-frames flags, the
// phase's frame range (when it has one), animation index and a duration
// with its random variation, times scale.
void setParticleFromPhaseInfo(ZOR_Particle* p, const ParPhase& phase, f32 scale);
} // namespace ZOR
