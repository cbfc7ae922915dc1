// Emission and spawning of the particle generator: how many particles an
// update emits, how a new particle is placed and set up in the complex and
// follow modes, the manual-mode spawn, the path look-ups and the prewarm.

#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include "engine/display/FxDescriptor.h"
#include "engine/display/particles/ZOR_Particle.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The frame loop's fixed logic step, which the prewarm simulates first.
constexpr f32 s_frameStep = 1.0f / 30.0f;
constexpr f32 s_twoPi = 2.0f * MTH_PI;

u32 saturatingMul(u32 a, u32 b)
{
    const u64 product = static_cast<u64>(a) * b;
    return product > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(product);
}

u32 minU32(u32 a, u32 b)
{
    return a < b ? a : b;
}

// lo + (hi - lo) x u truncated: the prewarm's batch size and phase, which
// (unlike the emission's burst count) are drawn as floats, so hi itself is
// practically never drawn.
u32 randomCount(u32 lo, u32 hi)
{
    return countFromFloat(ZOR_ParticleGenerator::randomLCG.getRange(static_cast<f32>(lo), static_cast<f32>(hi)));
}

// Random in [x, y] of a curve's value.
f32 randomInCurve(const ParCurve& curve, f32 t)
{
    Vec3d v;
    curve.getValue(v, t);
    return ZOR_ParticleGenerator::randomLCG.getRange(v.x, v.y);
}

Vec3d rotateAboutX(const Vec3d& v, f32 a)
{
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return Vec3d(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
}

Vec3d rotateAboutY(const Vec3d& v, f32 a)
{
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return Vec3d(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

Vec3d bezierTangent(const BezierEdge4<Vec3d>& e, f32 t)
{
    Vec3d d = e.getTangent(t);
    if (d.sqrnorm() <= 0.0f)
        d = e.m_p3 - e.m_p0;
    return d.normalized();
}
} // namespace

// Random vectors -------------------------------------------------------------

Vec3d getRandomVector()
{
    RandomLCG& random = ZOR_ParticleGenerator::randomLCG;
    const f32 x = 2.0f * random.getUnit() - 1.0f;
    const f32 y = 2.0f * random.getUnit() - 1.0f;
    const f32 z = 2.0f * random.getUnit() - 1.0f;
    return Vec3d(x, y, z).normalized();
}

Vec3d getRandomVectorInter(f32 a0, f32 a1, f32 z0, f32 z1)
{
    RandomLCG& random = ZOR_ParticleGenerator::randomLCG;
    const f32 z = random.getRange(z0, z1);
    const f32 angle = random.getRange(a0, a1);
    const f32 radial = 1.0f - z * z;
    const f32 r = radial > 0.0f ? std::sqrt(radial) : 0.0f;
    return Vec3d(r * std::cos(angle), r * std::sin(angle), z);
}

// Path look-ups ----------------------------------------------------------------

void getEdgeIndexAtDistance(const BezierCurve4<Vec3d>& path, u32& edge, u32& sample, f32 d)
{
    path.getEdgeIndexAtDistance(edge, sample, d);
}

void getPathPointAtDistance(const BezierCurve4<Vec3d>& path, f32 d, Vec3d& point, Vec3d& tangent)
{
    u32 edge = 0;
    u32 sample = 0;
    f32 t = 0.0f;
    if (!path.getEdgeAndTAtDistance(edge, sample, d, t))
    {
        point = Vec3d(0.0f, 0.0f, 0.0f);
        tangent = Vec3d(1.0f, 0.0f, 0.0f);
        return;
    }
    // Particles before the path's start stay on its first point.
    t = t < 0.0f ? 0.0f : t;
    const BezierEdge4<Vec3d>& e = path.getEdgeAt(edge);
    point = e.getPos(t);
    tangent = bezierTangent(e, t);
}

// Emission count ---------------------------------------------------------------

u32 ZOR_ParticleGenerator::computeParticleToEmitCount(bool noEmission)
{
    if (m_template == nullptr)
        return 0;
    const ParticleGeneratorParameters& tp = m_template->getParameters();
    const bool burst = tp.m_emitMode == 1;
    f32 interval = m_params.m_emitInterval + m_params.m_emitIntervalVariation * randomLCG.getUnit();
    const bool ended = m_params.m_generationEndTime > 0.0f && m_time >= m_params.m_generationEndTime;
    const f32 te = ended ? m_params.m_generationEndTime : m_time;
    if (!burst && tp.m_emitCurveRate.isActive())
    {
        const f32 r = randomInCurve(tp.m_emitCurveRate, te);
        interval = r > 0.0f ? 1.0f / r : r;
    }
    if (!(interval > 0.0f))
        return 0;

    f32 n = (te - m_lastEmitTime) / interval;
    if (m_params.m_pathSpacing > 0.0f && m_path != nullptr)
    {
        const f32 share = getPathLength() / m_params.m_pathSpacing;
        n *= share < 1.0f ? share : 1.0f;
    }
    if (m_lastEmitTime == 0.0f && n < 1.0f && (m_params.m_emitAtStart || burst))
    {
        m_emitAccumulator = 0.0f;
        n = 1.0f;
    }
    n += m_emitAccumulator;
    m_emitAccumulator = n;
    const u32 k = countFromFloat(n);

    u32 count;
    if (burst)
    {
        if (tp.m_burstMax == 0xFFFFFFFFu)
            count = saturatingMul(tp.m_burstMin, k);
        else
            count = randomLCG.getRangeU32(saturatingMul(tp.m_burstMin, k), saturatingMul(tp.m_burstMax, k));
    }
    else
    {
        count = saturatingMul(tp.m_particlesPerEmission, k);
    }

    if (noEmission || !m_emitting)
    {
        m_emitAccumulator = 0.0f;
        count = 0;
    }
    m_lastEmitTime = te;
    const f32 fraction = m_emitAccumulator - std::floor(m_emitAccumulator);
    m_emitAccumulator = fraction > 0.0f && fraction < 1.0f ? fraction : 0.0f;

    if (count > 0)
    {
        // A limit lowered below what was already emitted stops emission.
        if (m_emittedCount >= m_params.m_maxEmitted)
            count = 0;
        else
            count = minU32(count, minU32(m_params.m_maxEmitted - m_emittedCount,
                                         m_capacity > m_aliveCount ? m_capacity - m_aliveCount : 0));
        count = m_aliveCount >= m_liveLimit ? 0 : minU32(count, m_liveLimit - m_aliveCount);
    }

    // The end of generation is handled once: the reset countdown starts on
    // the update that ends it.
    if (ended && m_emitting)
    {
        m_emitting = false;
        if (m_params.m_resetDelay >= 0.0f)
            m_resetCountdown = countFromFloat(m_params.m_resetDelay * 60.0f);
        m_params.m_endOfLifeMode = 0;
    }
    return count;
}

// Spawning ---------------------------------------------------------------------

void ZOR_ParticleGenerator::buildCircleAngles(u32 count)
{
    m_circleAngles.clear();
    if (!m_circleAngles.resize(count))
        return;
    f32 hi = m_params.m_emitAngleMax;
    if (hi < 0.0f)
        hi = s_twoPi - std::fabs(hi);
    const f32 lo = m_params.m_emitAngleMin;
    f32 span = lo - hi;
    if (std::fabs(lo - hi) > s_twoPi)
        span = s_twoPi;
    const f32 step = (span == 0.0f || std::fabs(span) == s_twoPi) ? span / static_cast<f32>(count)
                                                                  : span / static_cast<f32>(count - 1);
    for (u32 i = 0; i < count; ++i)
        m_circleAngles[i] = hi + step * static_cast<f32>(i);
    m_circleSlot = 0;
}

f32 ZOR_ParticleGenerator::nextCircleAngle()
{
    const u32 count = m_params.m_circleSlotCount;
    if (m_circleAngles.size() != count)
        buildCircleAngles(count);
    if (m_circleAngles.empty())
        return randomLCG.getRange(m_params.m_emitAngleMin, m_params.m_emitAngleMax);
    if (m_circleSlot >= m_circleAngles.size())
        m_circleSlot = 0;
    const f32 slot = m_circleAngles[m_circleSlot];
    const f32 jitter = m_params.m_circleSlotJitter;
    const f32 angle = randomLCG.getRange(slot - jitter, slot + jitter);
    if (++m_circleSlot >= m_circleAngles.size())
        m_circleSlot = 0;
    return angle;
}

void ZOR_ParticleGenerator::initNewParticleComplex(ZOR_Particle* p)
{
    if (m_template == nullptr)
        return;
    const ParticleGeneratorParameters& tp = m_template->getParameters();
    RandomLCG& random = randomLCG;

    // 1. Flags, seed, bounces.
    p->m_flags &= ZOR_Particle::PAR_F_KEPT_ON_SPAWN;
    const u32 first = random.RandI();
    const u32 second = random.RandI();
    p->m_seed = first - (second << 31);
    p->m_pathDistance = 0.0f;
    p->m_forceVelocity = Vec3d(0.0f, 0.0f, 0.0f);
    p->m_bounceCount = 0;
    p->m_maxBounces = random.getRangeU32(tp.m_bounceCountMin, tp.m_bounceCountMax);

    // 2. Emitter point and orientation flags.
    const Vec3d emitter = (m_params.m_draw2D || m_params.m_localSpace) ? Vec3d(0.0f, 0.0f, 0.0f) : m_params.m_position;
    p->m_spawnHeight = m_params.m_position.y;
    if (tp.m_orientMode == 3)
        p->m_flags |= ZOR_Particle::PAR_F_FACE_AWAY;
    else if (tp.m_orientMode == 1)
        p->m_flags |= ZOR_Particle::PAR_F_ORIENT;
    if (m_params.m_flipped)
        p->m_flags |= ZOR_Particle::PAR_F_BORN_FLIPPED;

    // 3. Speed.
    f32 along;
    f32 extra;
    if (tp.m_emitCurveSpeed.isActive())
    {
        Vec3d v;
        tp.m_emitCurveSpeed.getValue(v, m_time);
        along = v.z;
        extra = random.getRange(v.x, v.y) - v.z;
    }
    else
    {
        along = m_params.m_speedMin;
        extra = m_params.m_speedVariation * random.getUnit();
    }
    const f32 speed = along + extra;
    const Vec3d& direction = m_params.m_direction;

    // 4. Shape.
    Vec3d shapeDirection;
    switch (m_params.m_spawnShape)
    {
    case 1:
    {
        const f32 a = random.getRange(m_params.m_emitAngleMin, m_params.m_emitAngleMax);
        shapeDirection = Vec3d(std::cos(a), std::sin(a), 0.0f);
        const AABB& box = m_params.m_spawnBox;
        const f32 x = random.getRange(box.getMin().x * m_spawnScale.x, box.getMax().x * m_spawnScale.x);
        const f32 y = random.getRange(box.getMin().y * m_spawnScale.y, box.getMax().y * m_spawnScale.y);
        p->m_position = emitter + Vec3d(x, y, 0.0f);
        p->m_velocity =
            m_params.m_velocityFromShape ? (p->m_position - emitter).normalized() * speed : direction * speed;
        break;
    }
    case 2:
    {
        const u32 slots = m_params.m_circleSlotCount;
        const f32 a = (slots >= 2 && slots <= 89) ? nextCircleAngle()
                                                  : random.getRange(m_params.m_emitAngleMin, m_params.m_emitAngleMax);
        const f32 r = random.getRange(tp.m_radiusMin, tp.m_radiusMax);
        shapeDirection = Vec3d(std::cos(a) * tp.m_circleScale.x, std::sin(a) * tp.m_circleScale.y, 0.0f);
        const Vec3d& rot = tp.m_circleRotation;
        if (std::fabs(rot.x) > 1e-5f || std::fabs(rot.y) > 1e-5f || std::fabs(rot.z) > 1e-5f)
            shapeDirection = rotateAboutY(rotateAboutX(shapeDirection, rot.x), rot.y);
        p->m_position = emitter + shapeDirection * r;
        p->m_velocity = m_params.m_velocityFromShape ? shapeDirection * speed : direction * speed;
        break;
    }
    case 3:
    {
        Vec3d along3 = direction.normalized();
        if (m_path != nullptr && m_path->getNumEdges() > 0)
        {
            f32 f = random.getRange(m_params.m_pathStartMin, m_params.m_pathStartMax);
            f = f < 0.0f ? 0.0f : (f > 0.99f ? 0.99f : f);
            const f32 d = f * getPathLength();
            p->m_pathDistance = d;
            Vec3d tangent;
            getPathPointAtDistance(*m_path, d, p->m_position, tangent);
            const Vec3d z(0.0f, 0.0f, 1.0f);
            const Vec3d side = z.cross(tangent);
            const Vec3d rows[3] = {tangent, side, tangent.cross(side)};
            // Each frame row turned a quarter turn about z.
            Vec3d turned[3];
            for (u32 i = 0; i < 3; ++i)
                turned[i] = Vec3d(-rows[i].y, rows[i].x, rows[i].z);
            along3 = turned[0] * along3.x + turned[1] * along3.y + turned[2] * along3.z;
        }
        else
        {
            // Without a path the particle starts at the emitter.
            p->m_position = emitter;
        }
        shapeDirection = m_params.m_velocityFromShape ? getRandomVector() : along3;
        p->m_velocity = along3 * along + shapeDirection * extra;
        if (m_params.m_pathLateralOffset != 0.0f)
        {
            const f32 o = random.getSymmetric(m_params.m_pathLateralOffset);
            const Vec3d unit = p->m_velocity.normalized();
            if (m_params.m_pathLateralMode == 2 || (m_params.m_pathLateralMode == 0 && o < 0.0f))
                p->m_velocity = -p->m_velocity;
            p->m_position += unit * o;
        }
        break;
    }
    case 4:
        shapeDirection = m_params.m_velocityFromShape ? getRandomVector() : direction;
        p->m_position = emitter;
        p->m_velocity = shapeDirection * speed;
        break;
    case 5:
    {
        shapeDirection = getRandomVectorInter(-MTH_PI, MTH_PI, 0.0f, 1.0f).normalized();
        const f32 r = random.getRange(tp.m_radiusMin, tp.m_radiusMax);
        p->m_position = emitter + shapeDirection * r;
        p->m_velocity = m_params.m_velocityFromShape ? shapeDirection * speed : direction * speed;
        break;
    }
    default:
        shapeDirection = m_params.m_velocityFromShape ? getRandomVector() : Vec3d(0.0f, 1.0f, 0.0f);
        p->m_velocity = shapeDirection * extra + direction * along;
        p->m_position = emitter;
        break;
    }
    p->m_totalVelocity = p->m_velocity;

    // 5. Rotation.
    if (p->hasFlag(ZOR_Particle::PAR_F_ORIENT))
    {
        p->m_angle = m_params.m_initialAngle + std::atan2(shapeDirection.y, shapeDirection.x);
        p->m_baseAngle = m_params.m_initialAngle;
    }
    else
    {
        const f32 angleVar = std::fabs(m_params.m_initialAngleVariation);
        p->m_angle = random.getRange(m_params.m_initialAngle - angleVar, m_params.m_initialAngle + angleVar);
        p->m_baseAngle = p->m_angle;
        const f32 speedVar = std::fabs(m_params.m_angularSpeedVariation);
        p->m_angularSpeed = random.getRange(m_params.m_angularSpeed - speedVar, m_params.m_angularSpeed + speedVar);
    }

    // 6. Flips and lifetime.
    SetUVFromUVmode(p);
    p->m_phaseStartTime = m_time;
    p->m_birthTime = m_time;
    p->m_deathTime = m_time + (tp.m_emitCurveLifetime.isActive() ? randomInCurve(tp.m_emitCurveLifetime, m_time)
                                                                 : m_defaultLifetime);

    // 7. Frames.
    p->m_phase = 0;
    p->m_frame = m_template->m_frameStart;
    if (m_template->m_frameStart < 0 || m_template->m_randomFrame != 0)
    {
        if (tp.m_curveFrame.isActive() || tp.m_emitCurveStartFrame.isActive())
        {
            p->m_flags |= ZOR_Particle::PAR_F_ANIMATED;
            m_animated = true;
        }
        if (tp.m_emitCurveStartFrame.isActive())
        {
            i64 f = static_cast<i64>(countFromFloat(randomInCurve(tp.m_emitCurveStartFrame, m_time)));
            if (m_atlasFrameCount > 0 && f > static_cast<i64>(m_atlasFrameCount) - 1)
                f = static_cast<i64>(m_atlasFrameCount) - 1;
            if (f > 0x7FFFFFFF)
                f = 0x7FFFFFFF;
            p->m_frame = p->m_frameStart = p->m_frameEnd = static_cast<i32>(f);
        }
    }
    else
    {
        p->m_frameStart = m_template->m_frameStart;
        p->m_frameEnd = m_template->m_frameEnd;
        p->m_flags |= ZOR_Particle::PAR_F_ANIMATED;
        m_animated = true;
    }

    // 8. Animation-mesh animation and phase looping.
    p->m_animIndex = m_amvAnimIndex;
    if (m_template->m_loopPhases != 0 || tp.m_emitCurveLifetime.isActive())
        p->m_flags |= ZOR_Particle::PAR_F_LOOP;

    // 9. Colour-curve variant.
    const u32 variants = 1u + (tp.m_curveColor2.isActive() ? 1u : 0u) + (tp.m_curveColor3.isActive() ? 1u : 0u) +
                         (tp.m_curveColor4.isActive() ? 1u : 0u);
    p->m_flags = (p->m_flags & ~u32(ZOR_Particle::PAR_F_VARIANT_MASK)) |
                 ((random.RandI() % variants) << ZOR_Particle::VariantShift);

    // 10. Birth tint.
    p->m_colorStart = 0xFFFFFFFFu;
    if (tp.m_emitCurveParticleColor.isActive())
    {
        Vec3d c;
        tp.m_emitCurveParticleColor.getValue(c, m_time);
        p->m_colorStart = (p->m_colorStart & 0xFF000000u) | particleClamp255(c.x) | (particleClamp255(c.y) << 8) |
                          (particleClamp255(c.z) << 16);
    }
    if (tp.m_emitCurveParticleAlpha.isActive())
        p->m_colorStart = (p->m_colorStart & 0x00FFFFFFu) |
                          (particleClamp255(randomInCurve(tp.m_emitCurveParticleAlpha, m_time)) << 24);

    // 11. Birth scale.
    p->m_sizeStart = Vec2d(1.0f, 1.0f);
    if (tp.m_emitCurveParticleScale.isActive())
        tp.m_emitCurveParticleScale.getValue(p->m_sizeStart, m_time);

    // 12. Random start frame.
    if (m_template->m_randomFrame != 0)
        p->m_frame = random.getRangeI32(m_template->m_frameStart, m_template->m_frameEnd);

    // 13. Texture flips.
    const u32 uv = m_params.m_uvFlags;
    if (uv & ParticleGeneratorParameters::UV_FlipU)
        p->m_flags |= ZOR_Particle::PAR_F_FLIP_U;
    if (uv & ParticleGeneratorParameters::UV_FlipV)
        p->m_flags |= ZOR_Particle::PAR_F_FLIP_V;
    if ((uv & ParticleGeneratorParameters::UV_RandomToggleFlipU) && (random.RandI() & 1u) == 0)
        p->m_flags ^= ZOR_Particle::PAR_F_FLIP_U;
    if ((uv & ParticleGeneratorParameters::UV_RandomFlipV) && (random.RandI() & 1u) == 0)
        p->m_flags |= ZOR_Particle::PAR_F_FLIP_V;

    // 14. First phase.
    initFromPhase(p, m_time);
}

void ZOR_ParticleGenerator::addOneNewComplexParticle()
{
    if (m_template == nullptr || m_aliveCount >= m_capacity)
        return;
    ZOR_Particle* p = allocateParticle();
    if (p == nullptr)
        return;
    initNewParticleComplex(p);
    ++m_aliveCount;
    ++m_emittedCount;
}

void ZOR_ParticleGenerator::initNewParticleFollow(ZOR_Particle* p)
{
    if (m_template == nullptr)
        return;
    const ParticleGeneratorParameters& tp = m_template->getParameters();
    RandomLCG& random = randomLCG;
    p->m_flags &= ZOR_Particle::PAR_F_KEPT_ON_SPAWN;
    if (tp.m_orientMode == 1)
        p->m_flags |= ZOR_Particle::PAR_F_ORIENT;
    p->m_velocity = getRandomVector() * m_params.m_speedVariation;
    const f32 speedVar = std::fabs(m_params.m_angularSpeedVariation);
    p->m_angularSpeed = random.getRange(m_params.m_angularSpeed - speedVar, m_params.m_angularSpeed + speedVar);
    p->m_angle = 0.0f;
    SetUVFromUVmode(p);
    const Vec3d& pos = m_params.m_position;
    const AABB& box = m_params.m_spawnBox;
    p->m_position.z = pos.z;
    p->m_position.x = random.getRange(pos.x + box.getMin().x * m_spawnScale.x, pos.x + box.getMax().x * m_spawnScale.x);
    p->m_position.y = random.getRange(pos.y + box.getMin().y * m_spawnScale.y, pos.y + box.getMax().y * m_spawnScale.y);
    p->m_phase = 0;
    p->m_frame = m_template->m_frameStart;
    if (m_template->m_frameStart < 0 || m_template->m_randomFrame != 0)
    {
        m_animated = false;
    }
    else
    {
        p->m_frameStart = m_template->m_frameStart;
        p->m_frameEnd = m_template->m_frameEnd;
        p->m_flags |= ZOR_Particle::PAR_F_ANIMATED;
        m_animated = true;
    }
    p->m_animIndex = m_amvAnimIndex;
    if (m_template->m_loopPhases != 0)
        p->m_flags |= ZOR_Particle::PAR_F_LOOP;
    if (m_template->m_randomFrame != 0)
        p->m_frame = random.getRangeI32(m_template->m_frameStart, m_template->m_frameEnd);
    initFromPhase(p, m_time);
    p->m_birthTime = m_time;
    p->m_deathTime = m_time + (tp.m_emitCurveLifetime.isActive() ? randomInCurve(tp.m_emitCurveLifetime, m_time)
                                                                 : m_defaultLifetime);
}

void ZOR_ParticleGenerator::spawnNParticle(u32 n, f32 timeSpread)
{
    setMaxParticles(n);
    if (m_template == nullptr)
        return;
    u32 spawned = 0;
    while (spawned < n && spawned < m_capacity)
    {
        ZOR_Particle* p = allocateParticle();
        if (p == nullptr)
            break;
        initNewParticleComplex(p);
        p->m_phaseStartTime += timeSpread * randomLCG.getUnit();
        ++spawned;
    }
    m_aliveCount = spawned;
    m_emittedCount = spawned;
}

// Prewarm ----------------------------------------------------------------------

namespace
{
struct PrewarmPhases
{
    // Longest length, cumulative end (longest lengths), cumulative start
    // with the shortest lengths, and the duration variation, per phase.
    vector<f32> longest;
    vector<f32> end;
    vector<f32> shortestStart;
    vector<f32> variation;
    f32 total = ZOR_Particle::NoPhaseDuration;

    // The phases whose window can hold the age: from the first whose
    // longest end reaches it to the last whose shortest start is before it.
    void find(f32 age, u32& lo, u32& hi) const
    {
        const u32 count = end.size();
        lo = 0;
        hi = 0;
        if (count == 0)
            return;
        lo = count - 1;
        for (u32 i = 0; i < count; ++i)
        {
            if (end[i] >= age)
            {
                lo = i;
                break;
            }
        }
        hi = lo;
        for (u32 i = lo; i < count; ++i)
            if (shortestStart[i] <= age)
                hi = i;
    }
};
} // namespace

void ZOR_ParticleGenerator::spawnAtTime(f32 T)
{
    if (m_template == nullptr || m_aliveCount >= m_params.m_maxParticles)
        return;
    const ParticleGeneratorParameters& tp = m_template->getParameters();
    RandomLCG& random = randomLCG;

    // 1. How many.
    m_time += s_frameStep;
    u32 sum = computeParticleToEmitCount(false);
    m_time += T - s_frameStep;
    const u32 second = computeParticleToEmitCount(false);
    sum = sum + second < sum ? 0xFFFFFFFFu : sum + second;
    u32 n = minU32(sum, m_capacity);
    if (m_params.m_pathSpacing > 0.0f && m_path != nullptr && getPathLength() < m_params.m_pathSpacing)
        n = 0;
    if (n == 0)
        return;

    // 2. Phase table.
    PrewarmPhases phases;
    const u32 phaseCount = minU32(m_params.m_phaseCount, m_params.m_phases.size());
    if (phaseCount > 0)
    {
        phases.longest.resize(phaseCount);
        phases.end.resize(phaseCount);
        phases.shortestStart.resize(phaseCount);
        phases.variation.resize(phaseCount);
        if (phases.variation.size() != phaseCount || phases.end.size() != phaseCount ||
            phases.longest.size() != phaseCount || phases.shortestStart.size() != phaseCount)
            return;
        f32 sumD = 0.0f;
        f32 sumV = 0.0f;
        f32 cumulative = 0.0f;
        f32 shortest = 0.0f;
        for (u32 i = 0; i < phaseCount; ++i)
        {
            const f32 d = m_params.m_phases[i].m_duration * m_params.m_phaseTimeScale;
            const f32 v = m_params.m_phases[i].m_durationVariation * m_params.m_phaseTimeScale;
            phases.longest[i] = d + v;
            cumulative += d + v;
            phases.end[i] = cumulative;
            phases.shortestStart[i] = shortest;
            shortest += d - v;
            phases.variation[i] = v;
            sumD += d;
            sumV += v;
        }
        phases.total = sumD + sumV;
    }

    // 3. Age and batches.
    f32 age = T < phases.total ? T : phases.total;
    if (!(age > 0.0f))
        age = 0.0f;
    u32 batch;
    f32 ageStep;
    if (tp.m_emitMode == 1)
    {
        batch = tp.m_burstMax != 0xFFFFFFFFu ? randomCount(tp.m_burstMin, tp.m_burstMax) : tp.m_burstMin;
        ageStep = m_params.m_emitInterval;
    }
    else
    {
        const f32 perStep = m_params.m_emitInterval > 0.0f ? s_frameStep / m_params.m_emitInterval + 0.5f : 0.0f;
        batch = saturatingMul(countFromFloat(std::floor(perStep)), tp.m_particlesPerEmission);
        if (batch == 0)
            batch = 1;
        ageStep = age / (static_cast<f32>(n) / static_cast<f32>(batch));
    }
    if (batch == 0)
        batch = 1;

    // 4. Candidate phases.
    u32 lo = 0;
    u32 hi = 0;
    phases.find(age, lo, hi);
    const bool wrapSearch = m_template->m_loopPhases == 0 && !tp.m_emitCurveLifetime.isActive();
    f32 lifetime = tp.m_emitCurveLifetime.isActive() ? randomInCurve(tp.m_emitCurveLifetime, age) : m_defaultLifetime;

    // 5. The particles, a batch at a time; 6 and 7 for each.
    u32 inBatch = 0;
    for (u32 i = 0; i < n && m_aliveCount < m_capacity; ++i)
    {
        ZOR_Particle* p = allocateParticle();
        if (p == nullptr)
            break;
        initNewParticleComplex(p);
        ++m_aliveCount;
        ++m_emittedCount;

        f32 t = age;
        u32 phaseIndex = 0;
        if (phaseCount > 0)
        {
            phaseIndex = randomCount(lo, hi);
            if (phaseIndex >= phaseCount)
                phaseIndex = phaseCount - 1;
            const f32 u = random.getUnit();
            const f32 v = phases.variation[phaseIndex];
            t = age + v * u;
            p->m_phase = phaseIndex;
            p->m_phaseDuration = phases.end[phaseIndex] - v * u;
        }
        else
        {
            p->m_phaseDuration = ZOR_Particle::NoPhaseDuration;
        }
        p->m_birthTime = m_time - t;
        p->m_deathTime = p->m_birthTime + lifetime;

        // 6. Advance by the age.
        if (m_params.m_pathDirection != 0 && m_path != nullptr && m_path->getNumEdges() > 0)
        {
            const f32 length = getPathLength();
            const f32 speed = p->m_velocity.norm();
            Vec3d point;
            Vec3d tangent;
            getPathPointAtDistance(*m_path, p->m_pathDistance, point, tangent);
            const Vec3d offset = p->m_position - point;
            const f32 d = p->m_pathDistance + (m_params.m_pathDirection > 0 ? t * speed : -t * speed);
            if (d > length)
            {
                getPathPointAtDistance(*m_path, length, point, tangent);
                p->m_position = point + offset + tangent * (d - length);
                p->m_velocity = tangent * speed;
            }
            else if (d < 0.0f)
            {
                getPathPointAtDistance(*m_path, 0.0f, point, tangent);
                p->m_position = point + offset - tangent * (-d);
                p->m_velocity = -tangent * speed;
            }
            else
            {
                getPathPointAtDistance(*m_path, d, point, tangent);
                p->m_position = point + offset;
            }
            p->m_pathDistance = d;
        }
        else
        {
            p->m_forceVelocity = (m_localGravity + m_params.m_acceleration) * t;
            p->m_velocity *= m_params.m_velocityDamping;
            p->m_totalVelocity = p->m_forceVelocity + p->m_velocity;
            p->m_position += p->m_totalVelocity * t;
        }

        // 7. The phase from its start.
        p->m_phaseStartTime = m_time - t;
        if (phaseCount > 0)
        {
            const ParPhase& phase = m_params.m_phases[phaseIndex];
            p->setFlag(ZOR_Particle::PAR_F_BLEND, phase.m_blendToNext);
            p->setFlag(ZOR_Particle::PAR_F_FRAMES_ONCE, phase.m_playFramesOnce);
            if (phase.m_frameStart >= 0)
            {
                p->m_frameStart = phase.m_frameStart;
                p->m_frameEnd = phase.m_frameEnd;
                p->m_animIndex = phase.m_animIndex;
            }
            if (m_params.m_usePhaseColorAndSize)
            {
                p->m_sizeStart.x = random.getRange(phase.m_sizeMin.x, phase.m_sizeMax.x);
                p->m_sizeStart.y = m_params.m_sizeRatio != 0.0f ? p->m_sizeStart.x * m_params.m_sizeRatio
                                                                : random.getRange(phase.m_sizeMin.y, phase.m_sizeMax.y);
                const f32 w = random.getUnit();
                const Color color =
                    w >= 0.98f ? phase.m_colorMax
                               : (w <= 0.02f ? phase.m_colorMin : phase.m_colorMin * (1.0f - w) + phase.m_colorMax * w);
                p->m_colorStart = ParticleGeneratorInstanceParameters::packColor(color, m_primitiveParam.m_colorFactor);
                m_params.getDstBlend(p, m_primitiveParam.m_colorFactor);
                p->m_color = p->m_colorStart;
                p->m_size = p->m_sizeStart;
            }
        }

        if (++inBatch >= batch)
        {
            inBatch = 0;
            age -= ageStep;
            if (!(age > 0.0f))
                age = 0.0f;
            if (wrapSearch && phaseCount > 0 && phases.total > 0.0f)
                phases.find(std::fmod(age, phases.total), lo, hi);
            if (tp.m_emitCurveLifetime.isActive())
                lifetime = randomInCurve(tp.m_emitCurveLifetime, age);
        }
    }
}
} // namespace ZOR
