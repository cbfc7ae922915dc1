#include "engine/display/particles/ParticleGeneratorInstanceParameters.h"

#include "core/math/MathTools.h"
#include "engine/display/particles/RandomLCG.h"
#include "engine/display/particles/ZOR_Particle.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include <cmath>

namespace ZOR
{
namespace
{
// A random size of the phase: width in [min x, max x], height from the
// ratio when there is one, else in [min y, max y].
Vec2d randomPhaseSize(const ParPhase& phase, f32 ratio)
{
    RandomLCG& random = ZOR_ParticleGenerator::randomLCG;
    Vec2d size;
    size.x = random.getRange(phase.m_sizeMin.x, phase.m_sizeMax.x);
    size.y = ratio != 0.0f ? size.x * ratio : random.getRange(phase.m_sizeMin.y, phase.m_sizeMax.y);
    return size;
}
} // namespace

ParticleGeneratorInstanceParameters::ParticleGeneratorInstanceParameters()
{
    setNumberPhase(1);
    m_generatorMode = 1;
}

void ParticleGeneratorInstanceParameters::initFromTemplate(const ParticleGeneratorParameters& p)
{
    m_defaultColor = p.m_defaultColor;
    m_maxParticles = p.m_maxParticles;
    m_maxEmitted = p.m_maxEmitted;
    m_offset = p.m_offset;
    m_pivot = p.m_pivot;
    m_speedMin = p.m_speedMin;
    m_directionAngleOffset = p.m_directionAngleOffset;
    m_directionAngleVariation = p.m_directionAngleVariation;
    m_gravity = p.m_gravity;
    m_acceleration = p.m_acceleration;
    m_fixedZ = p.m_fixedZ;
    m_useOwnerZ = p.m_useOwnerZ;
    m_speedVariation = p.m_speedVariation;
    m_velocityDamping = p.m_velocityDamping;
    m_emitInterval = p.m_emitInterval;
    m_emitIntervalVariation = p.m_emitIntervalVariation;
    m_emitAtStart = p.m_emitAtStart;
    m_initialAngle = p.m_initialAngle.ToRadians();
    m_initialAngleVariation = p.m_initialAngleVariation.ToRadians();
    m_angularSpeed = p.m_angularSpeed.ToRadians();
    m_angularSpeedVariation = p.m_angularSpeedVariation.ToRadians();
    m_phaseCount = p.m_phaseCount;
    m_phases = p.m_phases;
    m_depthOffset = p.m_depthOffset;
    m_spawnShape = p.m_spawnShape;
    m_generatorMode = p.m_generatorMode;
    m_endOfLifeMode = p.m_endOfLifeMode;
    m_spawnBox = p.m_spawnBox;
    m_pathDirection = p.m_pathDirection;
    m_pathLateralOffset = p.m_pathLateralOffset;
    m_pathLateralMode = p.m_pathLateralMode;
    m_pathStartMin = p.m_pathStartMin;
    m_pathStartMax = p.m_pathStartMax;
    m_pathSpacing = p.m_pathSpacing;
    m_uvFlags = p.m_uvFlags;
    m_sizeRatio = p.m_sizeRatio;
    m_velocityFromShape = p.m_velocityFromShape;
    m_emitAngleMin = p.m_emitAngleMin.ToRadians();
    m_emitAngleMax = p.m_emitAngleMax.ToRadians();
    m_lit = p.m_lit;
    m_transformMode = p.m_transformMode;
    m_spawnScaleMode = p.m_spawnScaleMode;
    m_usePhaseColorAndSize = p.m_usePhaseColorAndSize;
    m_localSpace = p.m_localSpace;
    m_localOffset = p.m_localOffset;
    m_resetDelay = p.m_resetDelay;
    m_generationEndTime = p.m_generationEndTime;
    m_circleSlotCount = p.m_circleSlotCount;
    m_circleSlotJitter = p.m_circleSlotJitter.ToRadians();
}

void ParticleGeneratorInstanceParameters::setNumberPhase(u32 n)
{
    m_phaseCount = n;
    m_phases.clear();
    if (!m_phases.resize(n))
        m_phaseCount = m_phases.size();
}

void ParticleGeneratorInstanceParameters::setVelocity(const Vec3d& v)
{
    if (m_directionAngleOffset == 0.0f)
    {
        m_direction.x = v.x;
        m_direction.y = v.y;
    }
    else
    {
        f32 a = v.x > 1.0f ? 0.0f : (v.x < -1.0f ? MTH_PI : std::acos(v.x));
        if (v.y < 0.0f)
            a = -a;
        a += (m_directionAngleOffset + ZOR_ParticleGenerator::randomLCG.getSymmetric(m_directionAngleVariation)) *
             MTH_DEGTORAD;
        m_direction.x = std::cos(a);
        m_direction.y = std::sin(a);
    }
    m_direction.z = v.z;
}

u32 ParticleGeneratorInstanceParameters::packColor(const Color& color, const Color& factor)
{
    return particleClamp255(color.m_r * factor.m_r) | (particleClamp255(color.m_g * factor.m_g) << 8) |
           (particleClamp255(color.m_b * factor.m_b) << 16) | (particleClamp255(color.m_a * factor.m_a) << 24);
}

void setParticleFromPhaseInfo(ZOR_Particle* p, const ParPhase& phase, f32 scale)
{
    p->setFlag(ZOR_Particle::PAR_F_BLEND, phase.m_blendToNext);
    p->setFlag(ZOR_Particle::PAR_F_FRAMES_ONCE, phase.m_playFramesOnce);
    if (phase.m_frameStart >= 0)
    {
        p->m_frameStart = phase.m_frameStart;
        p->m_frameEnd = phase.m_frameEnd;
    }
    p->m_animIndex = phase.m_animIndex;
    p->m_phaseDuration =
        (phase.m_duration + ZOR_ParticleGenerator::randomLCG.getSymmetric(phase.m_durationVariation)) * scale;
}

namespace
{
// Starts the particle's phase at t: its timing and flags from its phase (the
// last one past the end). Null without phases (the phase then never ends) or
// when the phases do not set colour and size.
const ParPhase* startParticlePhase(const ParticleGeneratorInstanceParameters& params, ZOR_Particle* p, f32 t)
{
    p->m_phaseStartTime = t;
    if (params.m_phaseCount == 0 || params.m_phases.empty())
    {
        p->m_phaseDuration = ZOR_Particle::NoPhaseDuration;
        return nullptr;
    }
    const u32 last = (params.m_phaseCount < params.m_phases.size() ? params.m_phaseCount : params.m_phases.size()) - 1;
    const ParPhase& phase = params.m_phases[p->m_phase <= last ? p->m_phase : last];
    setParticleFromPhaseInfo(p, phase, params.m_phaseTimeScale);
    return params.m_usePhaseColorAndSize ? &phase : nullptr;
}
} // namespace

void ParticleGeneratorInstanceParameters::initFromPhase(ZOR_Particle* p, f32 t, const Color& colorFactor) const
{
    const ParPhase* started = startParticlePhase(*this, p, t);
    if (started == nullptr)
        return;
    const ParPhase& phase = *started;
    p->m_sizeStart = randomPhaseSize(phase, m_sizeRatio);
    const f32 w = ZOR_ParticleGenerator::randomLCG.getUnit();
    Color color;
    if (w >= 0.98f)
        color = phase.m_colorMax;
    else if (w <= 0.02f)
        color = phase.m_colorMin;
    else
        color = phase.m_colorMin * (1.0f - w) + phase.m_colorMax * w;
    p->m_colorStart = packColor(color, colorFactor);
    getDstBlend(p, colorFactor);
    p->m_color = p->m_colorStart;
    p->m_size = p->m_sizeStart;
}

void ParticleGeneratorInstanceParameters::initToNextPhase(ZOR_Particle* p, f32 t, const Color& colorFactor) const
{
    if (startParticlePhase(*this, p, t) == nullptr)
        return;
    p->m_sizeStart = p->m_sizeEnd;
    p->m_colorStart = p->m_colorEnd;
    getDstBlend(p, colorFactor);
    p->m_color = p->m_colorStart;
    p->m_size = p->m_sizeStart;
}

void ParticleGeneratorInstanceParameters::getDstBlend(ZOR_Particle* p, const Color& colorFactor) const
{
    const u32 count = m_phaseCount < m_phases.size() ? m_phaseCount : m_phases.size();
    if (count == 0)
        return;
    u32 next = p->m_phase + 1;
    if (next >= count && p->hasFlag(ZOR_Particle::PAR_F_LOOP))
        next = 0;
    if (next < count)
    {
        const ParPhase& phase = m_phases[next];
        const f32 w = ZOR_ParticleGenerator::randomLCG.getUnit();
        p->m_colorEnd = packColor(phase.m_colorMin * (1.0f - w) + phase.m_colorMax * w, colorFactor);
        p->m_sizeEnd = randomPhaseSize(phase, m_sizeRatio);
    }
    else if (p->hasFlag(ZOR_Particle::PAR_F_BLEND))
    {
        p->m_colorEnd = 0;
        p->m_sizeEnd = Vec2d(0.0f, 0.0f);
    }
    else
    {
        p->m_colorEnd = p->m_colorStart;
        p->m_sizeEnd = p->m_sizeStart;
    }
}
} // namespace ZOR
