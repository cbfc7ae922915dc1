#pragma once

#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Color.h"
#include "core/math/MathTools.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/particles/ParCurve.h"

// The authored settings of a particle effect: scalar settings, two boxes,
// the phases a particle runs through and thirty curves, in their cooked
// order. Shared and read-only once loaded.

namespace ZOR
{
// One stage of a particle's life: duration, colour and size ranges and an
// optional frame range.
struct ParPhase
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ParPhase)

public:
    f32 m_duration = 1.0f;
    Color m_colorMin = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_colorMax = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Vec2d m_sizeMin = Vec2d(1.0f, 1.0f);
    Vec2d m_sizeMax = Vec2d(1.0f, 1.0f);
    // Negative: the particle keeps its frames.
    i32 m_frameStart = -1;
    i32 m_frameEnd = -1;
    StringID m_animName = StringID(StringID::InvalidId);
    f32 m_durationVariation = 0.0f;
    bool m_playFramesOnce = false;
    bool m_blendToNext = true;
    // Animation index resolved from m_animName (not cooked).
    u32 m_animIndex = 0xFFFFFFFFu;
};

class ParticleGeneratorParameters
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ParticleGeneratorParameters)

public:
    // The stored value 0xFFFFFFFF of m_maxEmitted: no limit.
    static constexpr u32 NoEmitLimit = 0xFFFFFFFFu;

    // The sum over every phase of duration + |duration variation|: the
    // default particle lifetime (0 without phases).
    f32 computeMaxSumPhaseTime() const;

    // What cooked data must hold for the generator to run: modes within
    // their ranges (an older uv mode past 6 maps to no flags and is kept),
    // finite timings, frames in [-1, MaxFrame], curve keys finite and in
    // time order. False with the first fault written to reason.
    bool checkCooked(char* reason, u32 reasonSize) const;
    static constexpr i32 MaxFrame = 0xFFFF;

    // The thirty curves in cooked order (0 for an index past them).
    static constexpr u32 CurveCount = 30;
    ParCurve& getCurve(u32 index);
    const ParCurve& getCurve(u32 index) const;

    // Flag values of m_uvFlags.
    enum UVFlags : u32
    {
        UV_FlipU = 1,
        UV_FlipV = 2,
        UV_FlipUWhenMovingLeft = 4,
        UV_FlipVWhenMovingDown = 8,
        UV_RandomToggleFlipU = 16,
        UV_RandomFlipV = 32,
    };

    u32 m_maxParticles = 1;
    Color m_defaultColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    u32 m_maxEmitted = NoEmitLimit;
    bool m_ignoreStaticFog = false;
    bool m_primitiveFlag = true;
    f32 m_resetDelay = -1.0f;
    f32 m_generationEndTime = -1.0f;
    u32 m_endOfLifeMode = 0;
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
    u32 m_particlesPerEmission = 1;
    u32 m_burstMin = 1;
    u32 m_burstMax = 0xFFFFFFFFu;
    Angle m_initialAngle;
    Angle m_initialAngleVariation;
    Angle m_angularSpeed;
    Angle m_angularSpeedVariation;
    f32 m_reservedFloat = 0.0f;
    u32 m_phaseCount = 1;
    f32 m_depthOffset = 0.0f;
    f32 m_prewarmTime = 0.0f;
    f32 m_radiusMax = 1.0f;
    f32 m_radiusMin = 0.0f;
    Vec3d m_circleScale = Vec3d(1.0f, 1.0f, 1.0f);
    Vec3d m_circleRotation = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_velocityFromShape = true;
    i32 m_pathDirection = 1;
    bool m_sizeFromAtlasCell = false;
    bool m_blendColorCurves = false;
    AABB m_spawnBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    f32 m_pathLateralOffset = 0.0f;
    u32 m_pathLateralMode = 0;
    f32 m_pathStartMin = 0.0f;
    f32 m_pathStartMax = 1.0f;
    f32 m_pathSpacing = -1.0f;
    AABB m_boundingBox = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    u32 m_orientMode = 0;
    u32 m_uvModeLegacy = 0;
    u32 m_uvFlags = 0;
    f32 m_sizeRatio = 0.0f;
    Angle m_emitAngleMin = Angle(-MTH_PI);
    Angle m_emitAngleMax = Angle(MTH_PI);
    bool m_groundCollision = false;
    bool m_groundFromSpawnHeight = true;
    f32 m_groundOffset = 0.0f;
    f32 m_bounceRestitutionMin = 0.0f;
    f32 m_bounceRestitutionMax = 0.0f;
    u32 m_bounceCountMin = 0;
    u32 m_bounceCountMax = 0;
    bool m_killAfterBounces = true;
    bool m_bounceDampHorizontal = true;
    bool m_bounceDampRotation = true;
    bool m_flipBoneAngle = false;
    bool m_flipInitialAngle = false;
    bool m_flipAngularSpeed = false;
    bool m_flipPivot = false;
    bool m_flipOffset = false;
    bool m_flipReserved = false;
    bool m_flipEmitAngleMin = false;
    bool m_flipEmitAngleMax = false;
    bool m_flipAccelerationX = false;
    bool m_flipOrientation = false;
    u32 m_circleSlotCount = 0;
    Angle m_circleSlotJitter;
    u32 m_transformMode = 0;
    u32 m_spawnScaleMode = 2;
    bool m_usePhaseColorAndSize = true;
    bool m_localSpace = false;
    Vec2d m_localOffset = Vec2d(0.0f, 0.0f);
    bool m_lit = false;
    vector<ParPhase> m_phases;

    ParLifeTimeCurve m_curvePosition;
    ParLifeTimeCurve m_curveAngle;
    ParLifeTimeCurve m_curveAngularSpeed;
    ParLifeTimeCurve m_curveSpeedFactor;
    ParLifeTimeCurve m_curveAccelerationX;
    ParLifeTimeCurve m_curveAccelerationY;
    ParLifeTimeCurve m_curveAccelerationZ;
    ParLifeTimeCurve m_curveSizeX;
    ParLifeTimeCurve m_curveSizeY;
    ParLifeTimeCurve m_curveAlpha;
    ParLifeTimeCurve m_curveColor;
    ParLifeTimeCurve m_curveColor2;
    ParLifeTimeCurve m_curveColor3;
    ParLifeTimeCurve m_curveColor4;
    ParLifeTimeCurve m_curveFrame;
    EmitLifeTimeCurve m_emitCurveSpeed;
    EmitLifeTimeCurve m_emitCurveDirectionAngle;
    EmitLifeTimeCurve m_emitCurveInitialAngle;
    EmitLifeTimeCurve m_emitCurveAngularSpeed;
    EmitLifeTimeCurve m_emitCurveRate;
    EmitLifeTimeCurve m_emitCurveLifetime;
    EmitLifeTimeCurve m_emitCurveAlpha;
    EmitLifeTimeCurve m_emitCurveParticleAlpha;
    EmitLifeTimeCurve m_emitCurveColor;
    EmitLifeTimeCurve m_emitCurveParticleColor;
    EmitLifeTimeCurve m_emitCurveSizeScale;
    EmitLifeTimeCurve m_emitCurveParticleScale;
    EmitLifeTimeCurve m_emitCurveAcceleration;
    EmitLifeTimeCurve m_emitCurveGravity;
    EmitLifeTimeCurve m_emitCurveStartFrame;

    // 0 point, 1 box, 2 circle, 3 path (4 and 5 are set by code).
    u32 m_spawnShape = 0;
    // 0 follow, 1 complex (2, manual, is set by code).
    u32 m_generatorMode = 1;
    // 1 burst; 0 and 2 continuous.
    u32 m_emitMode = 0;
};
} // namespace ZOR
