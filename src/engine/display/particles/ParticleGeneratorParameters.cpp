#include "engine/display/particles/ParticleGeneratorParameters.h"

#include "core/serializer/CSerializerObject.h"

#include <cmath>
#include <cstdio>

namespace ZOR
{
namespace
{
// The flags an older uv mode stands for (modes 0 to 6).
constexpr u32 s_legacyUVFlags[] = {0, 1, 2, 3, 4, 8, 12};

bool componentsFinite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void ParPhase::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("colorMin", m_colorMin);
    serializer->Serialize("colorMax", m_colorMax);
    serializer->Serialize("sizeMin", m_sizeMin);
    serializer->Serialize("sizeMax", m_sizeMax);
    serializer->Serialize("frameStart", m_frameStart);
    serializer->Serialize("frameEnd", m_frameEnd);
    serializer->Serialize("animName", m_animName);
    serializer->Serialize("durationVariation", m_durationVariation);
    serializer->Serialize("playFramesOnce", m_playFramesOnce);
    serializer->Serialize("blendToNext", m_blendToNext);
}

ParCurve& ParticleGeneratorParameters::getCurve(u32 index)
{
    ParCurve* const curves[CurveCount] = {
        &m_curvePosition,
        &m_curveAngle,
        &m_curveAngularSpeed,
        &m_curveSpeedFactor,
        &m_curveAccelerationX,
        &m_curveAccelerationY,
        &m_curveAccelerationZ,
        &m_curveSizeX,
        &m_curveSizeY,
        &m_curveAlpha,
        &m_curveColor,
        &m_curveColor2,
        &m_curveColor3,
        &m_curveColor4,
        &m_curveFrame,
        &m_emitCurveSpeed,
        &m_emitCurveDirectionAngle,
        &m_emitCurveInitialAngle,
        &m_emitCurveAngularSpeed,
        &m_emitCurveRate,
        &m_emitCurveLifetime,
        &m_emitCurveAlpha,
        &m_emitCurveParticleAlpha,
        &m_emitCurveColor,
        &m_emitCurveParticleColor,
        &m_emitCurveSizeScale,
        &m_emitCurveParticleScale,
        &m_emitCurveAcceleration,
        &m_emitCurveGravity,
        &m_emitCurveStartFrame,
    };
    return *curves[index < CurveCount ? index : 0];
}

const ParCurve& ParticleGeneratorParameters::getCurve(u32 index) const
{
    return const_cast<ParticleGeneratorParameters*>(this)->getCurve(index);
}

bool ParticleGeneratorParameters::checkCooked(char* reason, u32 reasonSize) const
{
    struct ModeRange
    {
        const char* name;
        u32 value;
        u32 max;
    };
    const ModeRange modes[] = {
        {"end-of-life mode", m_endOfLifeMode, 3},
        {"orient mode", m_orientMode, 3},
        {"transform mode", m_transformMode, 2},
        {"spawn scale mode", m_spawnScaleMode, 2},
        {"spawn shape", m_spawnShape, 5},
        {"generator mode", m_generatorMode, 2},
        {"emit mode", m_emitMode, 2},
    };
    for (const ModeRange& mode : modes)
    {
        if (mode.value > mode.max)
        {
            std::snprintf(reason, reasonSize, "%s %u out of range", mode.name, mode.value);
            return false;
        }
    }
    const f32 timings[] = {m_resetDelay,  m_generationEndTime, m_emitInterval,   m_emitIntervalVariation,
                           m_prewarmTime, m_speedMin,          m_speedVariation, m_velocityDamping,
                           m_radiusMin,   m_radiusMax,         m_sizeRatio,      m_pathSpacing};
    bool finite = componentsFinite(m_gravity) && componentsFinite(m_acceleration);
    for (f32 value : timings)
        finite = finite && std::isfinite(value);
    if (!finite)
    {
        std::snprintf(reason, reasonSize, "a timing, speed or acceleration not finite");
        return false;
    }
    for (u32 i = 0; i < m_phases.size(); ++i)
    {
        const ParPhase& phase = m_phases[i];
        if (!std::isfinite(phase.m_duration) || !std::isfinite(phase.m_durationVariation))
        {
            std::snprintf(reason, reasonSize, "phase %u duration not finite", i);
            return false;
        }
        if (phase.m_frameStart < -1 || phase.m_frameStart > MaxFrame || phase.m_frameEnd < -1 ||
            phase.m_frameEnd > MaxFrame)
        {
            std::snprintf(reason, reasonSize, "phase %u frames %d..%d out of range", i, phase.m_frameStart,
                          phase.m_frameEnd);
            return false;
        }
    }
    for (u32 i = 0; i < CurveCount; ++i)
    {
        char curveReason[96];
        if (!getCurve(i).checkCooked(curveReason, sizeof(curveReason)))
        {
            std::snprintf(reason, reasonSize, "curve %u: %s", i, curveReason);
            return false;
        }
    }
    return true;
}

f32 ParticleGeneratorParameters::computeMaxSumPhaseTime() const
{
    f32 sum = 0.0f;
    for (u32 i = 0; i < m_phases.size(); ++i)
        sum += m_phases[i].m_duration + std::fabs(m_phases[i].m_durationVariation);
    return sum;
}

void ParticleGeneratorParameters::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    const bool reading = serializer->isReading();
    serializer->Serialize("maxParticles", m_maxParticles);
    serializer->Serialize("defaultColor", m_defaultColor);
    serializer->Serialize("maxEmitted", m_maxEmitted);
    // A limit stored as a negative number means no limit.
    if (reading && (m_maxEmitted & 0x80000000u) != 0)
        m_maxEmitted = NoEmitLimit;
    serializer->Serialize("ignoreStaticFog", m_ignoreStaticFog);
    serializer->Serialize("primitiveFlag", m_primitiveFlag);
    serializer->Serialize("resetDelay", m_resetDelay);
    serializer->Serialize("generationEndTime", m_generationEndTime);
    serializer->SerializeEnum("endOfLifeMode", m_endOfLifeMode);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("pivot", m_pivot);
    serializer->Serialize("speedMin", m_speedMin);
    serializer->Serialize("directionAngleOffset", m_directionAngleOffset);
    serializer->Serialize("directionAngleVariation", m_directionAngleVariation);
    serializer->Serialize("gravity", m_gravity);
    serializer->Serialize("acceleration", m_acceleration);
    serializer->Serialize("fixedZ", m_fixedZ);
    serializer->Serialize("useOwnerZ", m_useOwnerZ);
    serializer->Serialize("speedVariation", m_speedVariation);
    serializer->Serialize("velocityDamping", m_velocityDamping);
    serializer->Serialize("emitInterval", m_emitInterval);
    serializer->Serialize("emitIntervalVariation", m_emitIntervalVariation);
    serializer->Serialize("emitAtStart", m_emitAtStart);
    serializer->Serialize("particlesPerEmission", m_particlesPerEmission);
    serializer->Serialize("burstMin", m_burstMin);
    serializer->Serialize("burstMax", m_burstMax);
    serializer->Serialize("initialAngle", m_initialAngle);
    serializer->Serialize("initialAngleVariation", m_initialAngleVariation);
    serializer->Serialize("angularSpeed", m_angularSpeed);
    serializer->Serialize("angularSpeedVariation", m_angularSpeedVariation);
    serializer->Serialize("reservedFloat", m_reservedFloat);
    serializer->Serialize("phaseCount", m_phaseCount);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("prewarmTime", m_prewarmTime);
    serializer->Serialize("radiusMax", m_radiusMax);
    serializer->Serialize("radiusMin", m_radiusMin);
    serializer->Serialize("circleScale", m_circleScale);
    serializer->Serialize("circleRotation", m_circleRotation);
    serializer->Serialize("velocityFromShape", m_velocityFromShape);
    serializer->Serialize("pathDirection", m_pathDirection);
    serializer->Serialize("sizeFromAtlasCell", m_sizeFromAtlasCell);
    serializer->Serialize("blendColorCurves", m_blendColorCurves);
    m_spawnBox.Serialize(serializer, flags);
    serializer->Serialize("pathLateralOffset", m_pathLateralOffset);
    serializer->Serialize("pathLateralMode", m_pathLateralMode);
    serializer->Serialize("pathStartMin", m_pathStartMin);
    serializer->Serialize("pathStartMax", m_pathStartMax);
    serializer->Serialize("pathSpacing", m_pathSpacing);
    m_boundingBox.Serialize(serializer, flags);
    serializer->Serialize("orientMode", m_orientMode);
    serializer->SerializeEnum("uvModeLegacy", m_uvModeLegacy);
    i32 uvFlags = static_cast<i32>(m_uvFlags);
    serializer->SerializeEnumFlagsBegin("uvFlags", uvFlags);
    serializer->SerializeEnumFlagsEnd();
    m_uvFlags = static_cast<u32>(uvFlags);
    // Older data gives the flipping rules as a mode.
    if (reading && m_uvFlags == 0 && m_uvModeLegacy < sizeof(s_legacyUVFlags) / sizeof(s_legacyUVFlags[0]))
        m_uvFlags = s_legacyUVFlags[m_uvModeLegacy];
    serializer->Serialize("sizeRatio", m_sizeRatio);
    serializer->Serialize("emitAngleMin", m_emitAngleMin);
    serializer->Serialize("emitAngleMax", m_emitAngleMax);
    serializer->Serialize("groundCollision", m_groundCollision);
    serializer->Serialize("groundFromSpawnHeight", m_groundFromSpawnHeight);
    serializer->Serialize("groundOffset", m_groundOffset);
    serializer->Serialize("bounceRestitutionMin", m_bounceRestitutionMin);
    serializer->Serialize("bounceRestitutionMax", m_bounceRestitutionMax);
    serializer->Serialize("bounceCountMin", m_bounceCountMin);
    serializer->Serialize("bounceCountMax", m_bounceCountMax);
    serializer->Serialize("killAfterBounces", m_killAfterBounces);
    serializer->Serialize("bounceDampHorizontal", m_bounceDampHorizontal);
    serializer->Serialize("bounceDampRotation", m_bounceDampRotation);
    serializer->Serialize("flipBoneAngle", m_flipBoneAngle);
    serializer->Serialize("flipInitialAngle", m_flipInitialAngle);
    serializer->Serialize("flipAngularSpeed", m_flipAngularSpeed);
    serializer->Serialize("flipPivot", m_flipPivot);
    serializer->Serialize("flipOffset", m_flipOffset);
    serializer->Serialize("flipReserved", m_flipReserved);
    serializer->Serialize("flipEmitAngleMin", m_flipEmitAngleMin);
    serializer->Serialize("flipEmitAngleMax", m_flipEmitAngleMax);
    serializer->Serialize("flipAccelerationX", m_flipAccelerationX);
    serializer->Serialize("flipOrientation", m_flipOrientation);
    serializer->Serialize("circleSlotCount", m_circleSlotCount);
    serializer->Serialize("circleSlotJitter", m_circleSlotJitter);
    serializer->SerializeEnum("transformMode", m_transformMode);
    serializer->SerializeEnum("spawnScaleMode", m_spawnScaleMode);
    serializer->Serialize("usePhaseColorAndSize", m_usePhaseColorAndSize);
    serializer->Serialize("localSpace", m_localSpace);
    serializer->Serialize("localOffset", m_localOffset);
    serializer->Serialize("lit", m_lit);
    serializer->Serialize("phases", m_phases, flags);

    for (u32 i = 0; i < CurveCount; ++i)
        getCurve(i).Serialize(serializer, flags);

    serializer->SerializeEnum("spawnShape", m_spawnShape);
    serializer->SerializeEnum("generatorMode", m_generatorMode);
    serializer->SerializeEnum("emitMode", m_emitMode);
}
} // namespace ZOR
