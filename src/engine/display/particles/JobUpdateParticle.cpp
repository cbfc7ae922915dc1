#include "engine/display/particles/JobUpdateParticle.h"

#include "core/math/DataBounds.h"
#include "core/math/MathTools.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <utility>

namespace ZOR
{
namespace
{
// Phase changes one particle may go through in one complex update.
constexpr u32 MaxPhaseChanges = 256;

// x + fraction x (y - x) of the curve's first two outputs at t.
f32 mixCurve(const ParCurve& curve, f32 t, f32 fraction)
{
    Vec3d v;
    curve.getValue(v, t);
    return v.x + fraction * (v.y - v.x);
}

u32 colorByte(u32 color, u32 k)
{
    return (color >> (8u * k)) & 0xFFu;
}

u32 effectivePhaseCount(const ZOR_ParticleGenerator* g)
{
    const ParticleGeneratorInstanceParameters& params = g->getParameters();
    return params.m_phaseCount < params.m_phases.size() ? params.m_phaseCount : params.m_phases.size();
}

// Moves the generator's clock on by dt and returns its loaded texture;
// without one nothing is drawn.
const Texture* advanceGeneratorClock(ZOR_ParticleGenerator* g, f32 dt)
{
    g->m_time += dt;
    const Texture* texture = g->getLoadedTexture();
    if (texture == nullptr)
        g->m_quadCount = 0;
    return texture;
}

Vec2d uvScaleOf(const Texture* texture)
{
    return Vec2d(texture->getDoubleUFlag() == 1 ? 2.0f : 1.0f, texture->getDoubleVFlag() == 1 ? 2.0f : 1.0f);
}

Vec2d sizeScaleAt(const ZOR_ParticleGenerator* g)
{
    const ParCurve& curve = g->getTemplate()->getParameters().m_emitCurveSizeScale;
    Vec2d scale(1.0f, 1.0f);
    if (curve.isActive())
        curve.getValue(scale, g->getTime());
    return scale;
}

void scaleSize(ZOR_Particle* p, const Vec2d& s)
{
    p->m_size.x *= s.x;
    p->m_size.y *= s.y;
}

void killParticle(ZOR_ParticleGenerator* g, ZOR_Particle* p)
{
    g->deallocateParticle(p);
    if (g->m_aliveCount > 0)
        --g->m_aliveCount;
}

bool flipsUVWithMotion(const ZOR_ParticleGenerator* g)
{
    return (g->getParameters().m_uvFlags & (ParticleGeneratorParameters::UV_FlipUWhenMovingLeft |
                                            ParticleGeneratorParameters::UV_FlipVWhenMovingDown)) != 0;
}

// Half the diagonal of a unit square: the box of a particle holds it at any
// angle.
constexpr f32 HalfDiagonal = 0.70710677f;

// What the quads of one update share: the texture's atlas, the template's
// pivot and orientation, the UVs of a particle without frame or flip.
struct QuadSetup
{
    const UVAtlas* atlas = nullptr; // null without entries
    i32 lastEntry = 0;
    bool sizeFromAtlasCell = false;
    bool alongVelocity = false;
    bool flipped = false;
    Vec2d templatePivot = Vec2d(0.0f, 0.0f);
    Vec2d uvScale = Vec2d(1.0f, 1.0f);
    Vec2d plainUVs[4] = {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    Vec3d viewAxis = Vec3d(0.0f, 0.0f, 1.0f);
    // No atlas and not along the velocity: a particle without flips or pivot
    // takes the centred quad with the plain UVs.
    bool plainQuads = false;
};

void quadUVs(const Vec2d& uvA, const Vec2d& uvB, const Vec2d& scale, Vec2d* uvs)
{
    uvs[0] = Vec2d(uvA.x * scale.x, uvA.y * scale.y);
    uvs[1] = Vec2d(uvA.x * scale.x, uvB.y * scale.y);
    uvs[2] = Vec2d(uvB.x * scale.x, uvB.y * scale.y);
    uvs[3] = Vec2d(uvB.x * scale.x, uvA.y * scale.y);
}

QuadSetup makeQuadSetup(const ZOR_ParticleGenerator* g, const Texture* texture, const Vec2d& uvScale)
{
    QuadSetup s;
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    if (atlas != nullptr && atlas->getEntryCount() > 0)
    {
        s.atlas = atlas;
        s.lastEntry = static_cast<i32>(atlas->getEntryCount()) - 1;
    }
    if (const ZOR_ParticleGenerator_Template* tpl = g->getTemplate())
    {
        const ParticleGeneratorParameters& tp = tpl->getParameters();
        s.sizeFromAtlasCell = tp.m_sizeFromAtlasCell;
        s.alongVelocity = tp.m_orientMode == 2;
        s.templatePivot = tp.m_pivot;
    }
    s.flipped = g->getParameters().m_flipped;
    s.uvScale = uvScale;
    quadUVs(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f), uvScale, s.plainUVs);
    s.plainQuads = s.atlas == nullptr && !s.alongVelocity;
    if (s.alongVelocity)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
        {
            const Matrix44& view = adapter->getWorldViewProj().getView();
            s.viewAxis = Vec3d(view.m[0][2], view.m[1][2], view.m[2][2]);
        }
    }
    return s;
}

// The cosine and sine a quad is turned by.
struct QuadTurn
{
    f32 cs;
    f32 sn;
};

// An angle of 0 (either sign) has cosine 1 and its own sign as sine.
inline QuadTurn quadTurn(f32 angle)
{
    if (angle == 0.0f)
        return {1.0f, angle};
    return {std::cos(angle), std::sin(angle)};
}

// The particle's four vertices; turn is quadTurn(p->m_angle), unused for
// quads along the velocity.
[[gnu::always_inline]] inline void writeTurnedQuad(const QuadSetup& s, const ZOR_Particle* p, const QuadTurn& turn,
                                                   VertexPCT* out)
{
    Vec2d uvA(0.0f, 0.0f);
    Vec2d uvB(1.0f, 1.0f);
    Vec2d k(1.0f, 1.0f);
    bool plainUVs = true;
    if (s.atlas != nullptr && p->m_frame >= 0)
    {
        const vector<Vec2d>& uvs = s.atlas->getUVDataAt(p->m_frame > s.lastEntry ? s.lastEntry : p->m_frame).m_uvs;
        if (uvs.size() >= 2)
        {
            uvA = uvs[0];
            uvB = uvs[1];
            plainUVs = false;
            if (s.sizeFromAtlasCell)
                k = uvB - uvA;
        }
    }
    if (p->hasFlag(ZOR_Particle::PAR_F_FLIP_U | ZOR_Particle::PAR_F_FLIP_V))
    {
        plainUVs = false;
        if (p->hasFlag(ZOR_Particle::PAR_F_FLIP_U))
            std::swap(uvA.x, uvB.x);
        if (p->hasFlag(ZOR_Particle::PAR_F_FLIP_V))
            std::swap(uvA.y, uvB.y);
    }
    Vec2d quadUV[4];
    const Vec2d* uv = s.plainUVs;
    if (!plainUVs)
    {
        quadUVs(uvA, uvB, s.uvScale, quadUV);
        uv = quadUV;
    }
    const Vec2d& templatePivot = s.templatePivot;
    const bool mirrored = s.flipped != p->hasFlag(ZOR_Particle::PAR_F_BORN_FLIPPED);
    Vec2d pivot(p->m_size.x * templatePivot.x, p->m_size.y * templatePivot.y);
    if (mirrored)
        pivot.x = -pivot.x;
    const bool zeroPivot = std::fabs(pivot.x) <= 1e-5f && std::fabs(pivot.y) <= 1e-5f;
    const u32 color = p->m_color;

    if (s.alongVelocity)
    {
        const f32 w = p->m_size.x * k.x;
        const f32 l = p->m_size.y * k.y;
        f32 px = zeroPivot ? 0.0f : (mirrored ? -templatePivot.x : templatePivot.x);
        f32 py = zeroPivot ? 0.0f : templatePivot.y;
        const Vec3d v = p->m_totalVelocity.normalized();
        const Vec3d side = v.cross(s.viewAxis).normalized();
        const f32 a = w * 0.5f + px * w;
        const f32 c = w * 0.5f - px * w;
        const f32 b = l * 0.5f - py * l;
        const f32 d = l * 0.5f + py * l;
        const Vec3d& pos = p->m_position;
        out[0].setData(pos - side * a + v * b, uv[0], color);
        out[1].setData(pos + side * c + v * b, uv[1], color);
        out[2].setData(pos + side * c - v * d, uv[2], color);
        out[3].setData(pos - side * a - v * d, uv[3], color);
        return;
    }

    const f32 hx = p->m_size.x * k.x * 0.5f;
    const f32 hy = p->m_size.y * k.y * 0.5f;
    const f32 cs = turn.cs;
    const f32 sn = turn.sn;
    const Vec3d& pos = p->m_position;
    auto corner = [&](f32 x, f32 y) { return Vec3d(pos.x + x * cs - y * sn, pos.y + x * sn + y * cs, pos.z); };
    if (zeroPivot)
    {
        out[0].setData(corner(-hx, hy), uv[0], color);
        out[1].setData(corner(-hx, -hy), uv[1], color);
        out[2].setData(corner(hx, -hy), uv[2], color);
        out[3].setData(corner(hx, hy), uv[3], color);
    }
    else
    {
        out[0].setData(corner(pivot.x - hx, pivot.y - hy), uv[0], color);
        out[1].setData(corner(pivot.x - hx, pivot.y + hy), uv[1], color);
        out[2].setData(corner(pivot.x + hx, pivot.y + hy), uv[2], color);
        out[3].setData(corner(pivot.x + hx, pivot.y - hy), uv[3], color);
    }
}

// True when writeTurnedQuad gives the particle the centred quad with the
// plain UVs: no atlas frame, no flip, no pivot, not along the velocity.
inline bool takesPlainQuad(const QuadSetup& s, const ZOR_Particle* p)
{
    if (!s.plainQuads || p->hasFlag(ZOR_Particle::PAR_F_FLIP_U | ZOR_Particle::PAR_F_FLIP_V))
        return false;
    return std::fabs(p->m_size.x * s.templatePivot.x) <= 1e-5f && std::fabs(p->m_size.y * s.templatePivot.y) <= 1e-5f;
}

// writeTurnedQuad for a particle that takesPlainQuad: the same products and
// sums, the four corners at once.
inline void writePlainQuad(const QuadSetup& s, const ZOR_Particle* p, f32 cs, f32 sn, VertexPCT* out)
{
    const f32 hx = p->m_size.x * 0.5f;
    const f32 hy = p->m_size.y * 0.5f;
    // Corners (-hx, hy), (-hx, -hy), (hx, -hy), (hx, hy).
    const __m128 x = _mm_setr_ps(-hx, -hx, hx, hx);
    const __m128 y = _mm_setr_ps(hy, -hy, -hy, hy);
    const __m128 c = _mm_set1_ps(cs);
    const __m128 n = _mm_set1_ps(sn);
    const __m128 cornerX = _mm_sub_ps(_mm_add_ps(_mm_set1_ps(p->m_position.x), _mm_mul_ps(x, c)), _mm_mul_ps(y, n));
    const __m128 cornerY = _mm_add_ps(_mm_add_ps(_mm_set1_ps(p->m_position.y), _mm_mul_ps(x, n)), _mm_mul_ps(y, c));
    const __m128 zc = _mm_castsi128_ps(
        _mm_set1_epi64x(static_cast<i64>((static_cast<u64>(p->m_color) << 32) | std::bit_cast<u32>(p->m_position.z))));
    const __m128 xy01 = _mm_unpacklo_ps(cornerX, cornerY);
    const __m128 xy23 = _mm_unpackhi_ps(cornerX, cornerY);
    const __m128 uv01 = _mm_loadu_ps(&s.plainUVs[0].x);
    const __m128 uv23 = _mm_loadu_ps(&s.plainUVs[2].x);
    f32* o = &out[0].m_pos.x;
    _mm_storeu_ps(o, _mm_movelh_ps(xy01, zc));
    _mm_storeu_ps(o + 4, _mm_shuffle_ps(uv01, xy01, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(o + 8, _mm_shuffle_ps(zc, uv01, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(o + 12, _mm_movelh_ps(xy23, zc));
    _mm_storeu_ps(o + 16, _mm_shuffle_ps(uv23, xy23, _MM_SHUFFLE(3, 2, 1, 0)));
    _mm_storeu_ps(o + 20, _mm_shuffle_ps(zc, uv23, _MM_SHUFFLE(3, 2, 1, 0)));
}

// The particle's four vertices.
inline void writeQuad(const QuadSetup& s, const ZOR_Particle* p, VertexPCT* out)
{
    writeTurnedQuad(s, p, s.alongVelocity ? QuadTurn{1.0f, 0.0f} : quadTurn(p->m_angle), out);
}

// The work box grown by every particle's box of one update, kept in locals
// and stored once at the end.
class BoxGrowth
{
public:
    explicit BoxGrowth(const ZOR_ParticleGenerator* g)
        : m_minX(g->getParameters().m_workBounds.getMin().x), m_minY(g->getParameters().m_workBounds.getMin().y),
          m_maxX(g->getParameters().m_workBounds.getMax().x), m_maxY(g->getParameters().m_workBounds.getMax().y),
          m_localSpace(g->getParameters().m_localSpace), m_origin(g->getParameters().m_position.truncateTo2D())
    {
    }
    void add(const ZOR_Particle* p)
    {
        const Vec2d half(p->m_size.x * HalfDiagonal, p->m_size.y * HalfDiagonal);
        Vec2d centre = p->m_position.truncateTo2D();
        if (m_localSpace)
            centre = centre + m_origin;
        grow(centre - half);
        grow(centre + half);
    }
    void store(ZOR_ParticleGenerator* g) const
    {
        g->m_params.m_workBounds = AABB(Vec2d(m_minX, m_minY), Vec2d(m_maxX, m_maxY));
    }

private:
    // As AABB::grow.
    void grow(const Vec2d& point)
    {
        m_minX = Math::min(m_minX, point.x);
        m_minY = Math::min(m_minY, point.y);
        m_maxX = Math::max(m_maxX, point.x);
        m_maxY = Math::max(m_maxY, point.y);
    }

    f32 m_minX;
    f32 m_minY;
    f32 m_maxX;
    f32 m_maxY;
    bool m_localSpace;
    Vec2d m_origin;
};

// The life curves one update applies, read once.
struct BlendSetup
{
    const ParticleGeneratorParameters* tp = nullptr;
    f32 sizeRatio = 0.0f;
    bool alpha = false;
    bool alphaFromStart = false;
    bool color = false;
    bool mixedColors = false;
    bool colorFromStart = false;
    bool sizeX = false;
    bool sizeY = false;
    bool sizeFromStart = false;
    bool anyCurve = false;
};

BlendSetup makeBlendSetup(const ZOR_ParticleGenerator* g)
{
    BlendSetup s;
    const ParticleGeneratorParameters& tp = g->getTemplate()->getParameters();
    s.tp = &tp;
    s.sizeRatio = g->getParameters().m_sizeRatio;
    s.alpha = tp.m_curveAlpha.isActive();
    s.alphaFromStart = tp.m_emitCurveParticleAlpha.isActive();
    s.color = tp.m_curveColor.isActive();
    s.mixedColors = tp.m_blendColorCurves && tp.m_curveColor2.isActive();
    s.colorFromStart = tp.m_emitCurveParticleColor.isActive();
    s.sizeX = tp.m_curveSizeX.isActive();
    s.sizeY = tp.m_curveSizeY.isActive();
    s.sizeFromStart = tp.m_emitCurveParticleScale.isActive();
    s.anyCurve = s.alpha || s.color || s.sizeX;
    return s;
}

void applyBlendings(const BlendSetup& s, ZOR_Particle* p, const ZOR_ParticleGenerator* g);

// Phase blend and life curves, skipped when there is neither.
inline void blendParticle(const BlendSetup& s, ZOR_Particle* p, const ZOR_ParticleGenerator* g)
{
    if (s.anyCurve || p->hasFlag(ZOR_Particle::PAR_F_BLEND))
        applyBlendings(s, p, g);
}

// The particle's size times the emit size curve's scale (nothing to do at
// scale 1).
class SizeScale
{
public:
    explicit SizeScale(const Vec2d& scale) : m_scale(scale), m_one(scale.x == 1.0f && scale.y == 1.0f) {}
    bool isOne() const { return m_one; }
    void apply(ZOR_Particle* p) const
    {
        if (!m_one)
            scaleSize(p, m_scale);
    }

private:
    Vec2d m_scale;
    bool m_one;
};

// The quads of one update: the slots of the vertex array in order.
class QuadWriter
{
public:
    QuadWriter(ZOR_ParticleGenerator* g, const Texture* texture, const Vec2d& uvScale)
        : m_setup(makeQuadSetup(g, texture, uvScale)), m_vertices(g->m_vertices.data()),
          m_slots(g->m_vertices.size() / 4)
    {
    }
    // False when the array has no slot for quad number `quad`.
    bool write(const ZOR_Particle* p, u32 quad) const
    {
        if (quad >= m_slots)
            return false;
        writeQuad(m_setup, p, m_vertices + 4 * quad);
        return true;
    }
    // As write, the quad written by the next flush (or a later queue): the
    // particle must not change until then. The turns of a batch are worked
    // out together, which lets their cosines and sines overlap.
    bool queue(const ZOR_Particle* p, u32 quad)
    {
        if (quad >= m_slots)
            return false;
        m_queued[m_queuedCount] = p;
        m_queuedQuads[m_queuedCount] = quad;
        if (++m_queuedCount == BatchSize)
            flush();
        return true;
    }
    void flush()
    {
        const u32 n = m_queuedCount;
        m_queuedCount = 0;
        if (m_setup.alongVelocity)
        {
            for (u32 k = 0; k < n; ++k)
                writeTurnedQuad(m_setup, m_queued[k], QuadTurn{1.0f, 0.0f}, m_vertices + 4 * m_queuedQuads[k]);
            return;
        }
        QuadTurn turns[BatchSize];
        for (u32 k = 0; k < n; ++k)
            turns[k] = quadTurn(m_queued[k]->m_angle);
        for (u32 k = 0; k < n; ++k)
        {
            const ZOR_Particle* p = m_queued[k];
            VertexPCT* out = m_vertices + 4 * m_queuedQuads[k];
            if (takesPlainQuad(m_setup, p))
                writePlainQuad(m_setup, p, turns[k].cs, turns[k].sn, out);
            else
                writeTurnedQuad(m_setup, p, turns[k], out);
        }
    }

private:
    static constexpr u32 BatchSize = 32;

    QuadSetup m_setup;
    VertexPCT* m_vertices;
    u32 m_slots;
    u32 m_queuedCount = 0;
    const ZOR_Particle* m_queued[BatchSize];
    u32 m_queuedQuads[BatchSize];
};

// What every particle of one complex update shares.
struct ComplexStep
{
    ZOR_ParticleGenerator* g;
    const ParticleGeneratorParameters& tp;
    RandomLCG& random;
    const BlendSetup& blend;
    const SizeScale& sizeScale;
    f32 time;
    f32 dt;
    f32 pathLength;
    f32 damping;
    Vec3d step;
    u32 phaseCount;
    bool noEmission;
    bool ridePath;
    bool uvFromMotion;
    bool accelerationX;
    bool accelerationY;
    bool accelerationZ;
    bool anyAccelerationCurve;
    bool flipAccelerationX;
    bool positionCurve;
    bool speedFactorCurve;
    bool angularSpeedCurve;
    bool angleCurve;
    bool flipOrientation;
    bool lifetimeEnds;
    bool groundCollision;
};

// One particle's complex update: end of lifetime, ground, phases, movement,
// angle, life curves, frames. False when the particle died.
bool stepComplexParticle(const ComplexStep& c, ZOR_Particle* p)
{
    ZOR_ParticleGenerator* g = c.g;
    ParticleGeneratorInstanceParameters& params = g->m_params;
    const ParticleGeneratorParameters& tp = c.tp;
    RandomLCG& random = c.random;
    const BlendSetup& blend = c.blend;
    const SizeScale& sizeScale = c.sizeScale;
    const f32 time = c.time;
    const f32 dt = c.dt;
    const f32 pathLength = c.pathLength;
    const f32 damping = c.damping;
    const Vec3d& step = c.step;
    const u32 phaseCount = c.phaseCount;
    const bool noEmission = c.noEmission;
    const bool ridePath = c.ridePath;
    const bool uvFromMotion = c.uvFromMotion;
    const bool accelerationX = c.accelerationX;
    const bool accelerationY = c.accelerationY;
    const bool accelerationZ = c.accelerationZ;
    const bool anyAccelerationCurve = c.anyAccelerationCurve;
    const bool flipAccelerationX = c.flipAccelerationX;
    const bool positionCurve = c.positionCurve;
    const bool speedFactorCurve = c.speedFactorCurve;
    const bool angularSpeedCurve = c.angularSpeedCurve;
    const bool angleCurve = c.angleCurve;
    const bool flipOrientation = c.flipOrientation;
    const bool lifetimeEnds = c.lifetimeEnds;
    const bool groundCollision = c.groundCollision;

    // End of lifetime.
    if (lifetimeEnds && time >= p->m_deathTime)
    {
        switch (params.m_endOfLifeMode)
        {
        case 0:
            killParticle(g, p);
            return false;
        case 2:
            p->m_deathTime = time + (p->m_deathTime - p->m_birthTime);
            p->m_birthTime = time;
            break;
        case 3:
            p->m_flags |= ZOR_Particle::PAR_F_FROZEN;
            break;
        default:
            break;
        }
    }

    if (!p->hasFlag(ZOR_Particle::PAR_F_FROZEN))
    {
        // Ground.
        if (groundCollision)
        {
            f32 ground;
            if (tp.m_groundFromSpawnHeight)
                ground = params.m_localSpace ? 0.0f : p->m_spawnHeight;
            else
                ground = params.m_localSpace ? -g->getParticlesSpawnPoint().y : 0.0f;
            ground += tp.m_groundOffset;
            if (ground > p->m_position.y)
            {
                if (p->m_bounceCount < p->m_maxBounces)
                {
                    ++p->m_bounceCount;
                    const f32 k = random.getRange(tp.m_bounceRestitutionMin, tp.m_bounceRestitutionMax);
                    p->m_velocity.y = -k * p->m_velocity.y;
                    p->m_forceVelocity.y = -k * p->m_forceVelocity.y;
                    if (tp.m_bounceDampHorizontal)
                    {
                        p->m_velocity.x *= k;
                        p->m_forceVelocity.x *= k;
                    }
                    if (tp.m_bounceDampRotation)
                        p->m_angularSpeed *= k;
                    p->m_position.y = ground;
                }
                else if (tp.m_killAfterBounces)
                {
                    killParticle(g, p);
                    return false;
                }
                else
                {
                    p->m_position.y = ground;
                    p->m_velocity.x = p->m_velocity.y = 0.0f;
                    p->m_forceVelocity.x = p->m_forceVelocity.y = 0.0f;
                }
            }
        }

        // Phases; the overshoot carries into the next phase. Phases that
        // take no time cannot hold the particle: a whole round of them
        // ends it. Past MaxPhaseChanges in one update the rest of the
        // overshoot is dropped (the phase starts now).
        f32 e = time - p->m_phaseStartTime;
        bool died = false;
        u32 emptyPhases = 0;
        u32 changes = 0;
        while (p->m_phaseDuration <= e)
        {
            if (++changes > MaxPhaseChanges)
            {
                e = 0.0f;
                p->m_phaseStartTime = time;
                break;
            }
            const f32 finished = p->m_phaseDuration;
            emptyPhases = finished > 0.0f ? 0 : emptyPhases + 1;
            ++p->m_phase;
            if (p->m_phase >= phaseCount)
            {
                if (noEmission || !p->hasFlag(ZOR_Particle::PAR_F_LOOP) || emptyPhases > phaseCount)
                {
                    died = true;
                    break;
                }
                p->m_phase = 0;
            }
            e -= finished;
            g->initToNextPhase(p, time - e);
        }
        if (died)
        {
            killParticle(g, p);
            return false;
        }

        // Movement.
        const bool riding = ridePath && p->m_pathDistance <= pathLength;
        if (positionCurve && !riding)
        {
            Vec3d offset;
            tp.m_curvePosition.getValue(offset, g->getLifeFraction(p));
            const Vec3d next = params.m_position + offset;
            if (dt != 0.0f)
            {
                p->m_velocity = (next - p->m_position) / dt;
                p->m_totalVelocity = p->m_velocity;
            }
            p->m_position = next;
        }
        else
        {
            p->m_forceVelocity += step;
            if (anyAccelerationCurve)
            {
                const f32 h = g->getLifeFraction(p);
                f32 ax = accelerationX ? mixCurve(tp.m_curveAccelerationX, h, p->seedByte(3)) : 0.0f;
                if (flipAccelerationX)
                    ax = -ax;
                const f32 ay = accelerationY ? mixCurve(tp.m_curveAccelerationY, h, p->seedByte(0)) : 0.0f;
                const f32 az = accelerationZ ? mixCurve(tp.m_curveAccelerationZ, h, p->seedByte(2)) : 0.0f;
                p->m_forceVelocity += Vec3d(ax, ay, az) * dt;
            }
            p->m_velocity *= damping;
            Vec3d total = p->m_velocity;
            if (speedFactorCurve)
                total *= mixCurve(tp.m_curveSpeedFactor, g->getLifeFraction(p), p->seedByte(1));
            p->m_totalVelocity = total + p->m_forceVelocity;
            p->m_position += p->m_totalVelocity * dt;
        }

        if (angularSpeedCurve)
        {
            const u32 bits = ((p->m_seed >> 7) & 0xFu) | ((p->m_seed >> 19) & 0xF0u);
            p->m_angularSpeed =
                mixCurve(tp.m_curveAngularSpeed, g->getLifeFraction(p), static_cast<f32>(bits) / 255.0f) * MTH_DEGTORAD;
        }

        if (p->hasFlag(ZOR_Particle::PAR_F_ORIENT))
        {
            const Vec3d v = p->m_totalVelocity.normalized();
            p->m_angle = p->m_baseAngle + std::atan2(v.y, v.x);
            if (flipOrientation)
                p->m_angle -= MTH_PI;
        }
        else if (p->hasFlag(ZOR_Particle::PAR_F_FACE_AWAY))
        {
            const Vec3d away = (p->m_position - params.m_position).normalized();
            p->m_angle = p->m_baseAngle + std::atan2(away.y, away.x);
        }
        else if (angleCurve)
        {
            p->m_angle = mixCurve(tp.m_curveAngle, g->getLifeFraction(p), p->seedByte(2)) * MTH_DEGTORAD;
        }
        else
        {
            p->m_angle += p->m_angularSpeed * dt;
        }

        blendParticle(blend, p, g);
        sizeScale.apply(p);
        if (p->hasFlag(ZOR_Particle::PAR_F_ANIMATED))
            g->updateParticleAnim(p, e);
        if (uvFromMotion)
            g->SetUVFromUVmode(p);
    }
    return true;
}
} // namespace

void JobUpdateParticle::execute(bool publishNow)
{
    mainJobUpdateParticle(&m_context, publishNow);
}

void JobUpdateParticle::synchronize()
{
    ZOR_ParticleGenerator* g = m_context.m_generator;
    if (g != nullptr && g->computesBoundsFromParticles())
        g->m_params.m_publishedBounds = g->m_params.m_workBounds;
}

void mainJobUpdateParticle(JobUpdateParticleContext* context, bool publishNow)
{
    ZOR_ParticleGenerator* g = context->m_generator;
    if (g == nullptr || g->getTemplate() == nullptr)
        return;
    ParticleGeneratorInstanceParameters& params = g->m_params;
    const ZOR_ParticleGenerator_Template* tpl = g->getTemplate();
    const f32 dt = context->m_dt;

    // 1. Work box.
    const bool transformActive = g->isTransformActive();
    if (g->computesBoundsFromParticles() || (transformActive && params.m_localSpace))
        params.m_workBounds = AABB(params.m_position.truncateTo2D());
    else if (transformActive)
        params.m_workBounds = AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));

    // 2. Prewarm.
    const f32 prewarm = tpl->getParameters().m_prewarmTime;
    if (!context->m_noEmission && g->m_emittedCount == 0 && prewarm != 0.0f)
        g->spawnAtTime(prewarm - dt > 0.0f ? prewarm - dt : 0.0f);

    // 3. Mode.
    if (params.m_generatorMode == 2)
        updateModeManual(g, dt);
    else if (params.m_generatorMode == 0)
        updateModeFollow(g, dt, context->m_noEmission);
    else
        updateModeComplex(g, dt, context->m_noEmission);

    // 4, 5. Box.
    if (g->computesBoundsFromParticles())
    {
        const f32 pivot = params.m_pivot.norm();
        if (pivot > 0.0f)
        {
            AABB& box = params.m_workBounds;
            box.setMin(box.getMin() - Vec2d(pivot, pivot));
            box.setMax(box.getMax() + Vec2d(pivot, pivot));
        }
    }
    if (transformActive)
        g->transformBoundingBoxWithMatrix();

    // 6. Animation-mesh instances.
    if (g->hasAMVResource())
    {
        g->m_amvInstances.clear();
        const ZOR_Particle* particles = g->getParticles();
        for (u32 i = 0; i < g->getCapacity(); ++i)
        {
            const ZOR_Particle& p = particles[i];
            if (!p.isAlive())
                continue;
            SingleAnimDataRuntime instance;
            instance.m_color = Color(colorByte(p.m_color, 0) / 255.0f, colorByte(p.m_color, 1) / 255.0f,
                                     colorByte(p.m_color, 2) / 255.0f, colorByte(p.m_color, 3) / 255.0f);
            instance.m_anim = p.m_animIndex;
            instance.m_frame = static_cast<u32>(p.m_frame < 0 ? 0 : p.m_frame);
            instance.m_transform.setFrom(p.m_position, Vec2d(std::cos(p.m_angle), std::sin(p.m_angle)), p.m_size,
                                         p.hasFlag(ZOR_Particle::PAR_F_FLIP_U));
            g->m_amvInstances.push_back(instance);
        }
    }

    // 7. Publication.
    if (publishNow && g->computesBoundsFromParticles())
        params.m_publishedBounds = params.m_workBounds;
}

void updateBlend(ZOR_Particle* p, f32 e)
{
    const f32 f = p->m_phaseDuration != 0.0f ? e / p->m_phaseDuration : 0.0f;
    u32 color = 0;
    for (u32 k = 0; k < 4; ++k)
    {
        const f32 start = static_cast<f32>(colorByte(p->m_colorStart, k));
        const f32 end = static_cast<f32>(colorByte(p->m_colorEnd, k));
        const f32 value = start + (end - start) * f;
        // Kept within a byte when the phase runs past its end.
        const u32 byte = Math::checkedFloatToInt<u8>(value);
        color |= byte << (8u * k);
    }
    p->m_color = color;
    p->m_size = p->m_sizeStart + (p->m_sizeEnd - p->m_sizeStart) * f;
}

namespace
{
void applyBlendings(const BlendSetup& s, ZOR_Particle* p, const ZOR_ParticleGenerator* g)
{
    const ParticleGeneratorParameters& tp = *s.tp;
    if (p->hasFlag(ZOR_Particle::PAR_F_BLEND))
        updateBlend(p, g->getTime() - p->m_phaseStartTime);
    if (!s.anyCurve)
        return;
    const f32 h = g->getLifeFraction(p);

    if (s.alpha)
    {
        f32 a = mixCurve(tp.m_curveAlpha, h, p->seedByte(3));
        if (s.alphaFromStart)
            a *= static_cast<f32>(colorByte(p->m_colorStart, 3)) / 255.0f;
        p->m_color = (p->m_color & 0x00FFFFFFu) | (particleClamp255(a) << 24);
    }

    if (s.color)
    {
        Vec3d c;
        if (s.mixedColors)
        {
            Vec3d c1;
            Vec3d c2;
            tp.m_curveColor.getValue(c1, h);
            tp.m_curveColor2.getValue(c2, h);
            const f32 w = p->seedByte(1);
            c = c1 + (c2 - c1) * w;
        }
        else
        {
            const ParCurve* variants[4] = {&tp.m_curveColor, &tp.m_curveColor2, &tp.m_curveColor3, &tp.m_curveColor4};
            variants[p->getColorVariant() & 3u]->getValue(c, h);
        }
        if (s.colorFromStart)
        {
            c.x *= static_cast<f32>(colorByte(p->m_colorStart, 0)) / 255.0f;
            c.y *= static_cast<f32>(colorByte(p->m_colorStart, 1)) / 255.0f;
            c.z *= static_cast<f32>(colorByte(p->m_colorStart, 2)) / 255.0f;
        }
        p->m_color = (p->m_color & 0xFF000000u) | particleClamp255(c.x) | (particleClamp255(c.y) << 8) |
                     (particleClamp255(c.z) << 16);
    }

    if (s.sizeX)
    {
        const f32 width = mixCurve(tp.m_curveSizeX, h, p->seedByte(0));
        f32 height = width;
        if (s.sizeRatio != 0.0f)
            height = width * s.sizeRatio;
        else if (s.sizeY)
            height = mixCurve(tp.m_curveSizeY, h, p->seedByte(2));
        p->m_size = Vec2d(width, height);
        if (s.sizeFromStart)
        {
            p->m_size.x *= p->m_sizeStart.x;
            p->m_size.y *= p->m_sizeStart.y;
        }
    }
}
} // namespace

void ZOR_ParticleGenerator::fillNormal(const ZOR_Particle* p, const Texture* texture, VertexPCT* out,
                                       const Vec2d& uvScale) const
{
    writeQuad(makeQuadSetup(this, texture, uvScale), p, out);
}

void updateBlendings(ZOR_Particle* p, ZOR_ParticleGenerator* g)
{
    applyBlendings(makeBlendSetup(g), p, g);
}

void updateModeFollow(ZOR_ParticleGenerator* g, f32 dt, bool noEmission)
{
    const Texture* texture = advanceGeneratorClock(g, dt);
    if (texture == nullptr)
        return;
    const Vec2d uvScale = uvScaleOf(texture);
    ParticleGeneratorInstanceParameters& params = g->m_params;

    const u32 toEmit = g->computeParticleToEmitCount(noEmission);
    for (u32 i = 0; i < toEmit && g->m_aliveCount < g->m_capacity; ++i)
    {
        ZOR_Particle* p = g->allocateParticle();
        if (p == nullptr)
            break;
        g->initNewParticleFollow(p);
        ++g->m_aliveCount;
        ++g->m_emittedCount;
    }

    const SizeScale sizeScale(sizeScaleAt(g));
    const BlendSetup blend = makeBlendSetup(g);
    QuadWriter writer(g, texture, uvScale);
    BoxGrowth box(g);
    const bool uvFromMotion = flipsUVWithMotion(g);
    const u32 phaseCount = effectivePhaseCount(g);
    const Vec3d acceleration = g->m_localGravity + params.m_acceleration;
    const Vec3d step = acceleration * dt;
    const f32 damping = params.m_velocityDamping;
    const f32 time = g->m_time;
    const u32 toVisit = g->m_aliveCount;
    u32 quads = 0;
    ZOR_Particle* particles = g->getParticles();
    for (u32 i = 0, seen = 0; i < g->m_capacity && seen < toVisit; ++i)
    {
        ZOR_Particle* p = &particles[i];
        if (!p->isAlive())
            continue;
        ++seen;
        if (p->m_phaseDuration <= time - p->m_phaseStartTime)
        {
            ++p->m_phase;
            if (p->m_phase >= phaseCount)
            {
                if (!p->hasFlag(ZOR_Particle::PAR_F_LOOP))
                {
                    killParticle(g, p);
                    continue;
                }
                p->m_phase = 0;
            }
            g->initToNextPhase(p, time);
        }
        p->m_velocity = (p->m_velocity + step) * damping;
        p->m_position += p->m_velocity * dt;
        p->m_angle += p->m_angularSpeed * dt;
        blendParticle(blend, p, g);
        sizeScale.apply(p);
        if (p->hasFlag(ZOR_Particle::PAR_F_ANIMATED))
            g->updateParticleAnim(p, time - p->m_phaseStartTime);
        if (uvFromMotion)
            g->SetUVFromUVmode(p);
        box.add(p);
        if (writer.queue(p, quads))
            ++quads;
    }
    writer.flush();
    box.store(g);
    g->m_quadCount = quads;
}

void updateModeComplex(ZOR_ParticleGenerator* g, f32 dt, bool noEmission)
{
    const Texture* texture = advanceGeneratorClock(g, dt);
    if (texture == nullptr)
        return;
    const Vec2d uvScale = uvScaleOf(texture);
    ParticleGeneratorInstanceParameters& params = g->m_params;
    const ZOR_ParticleGenerator_Template* tpl = g->getTemplate();
    const ParticleGeneratorParameters& tp = tpl->getParameters();
    RandomLCG& random = ZOR_ParticleGenerator::randomLCG;

    const u32 toEmit = g->computeParticleToEmitCount(noEmission);
    for (u32 i = 0; i < toEmit; ++i)
        g->addOneNewComplexParticle();
    g->updateZSort();

    const f32 time = g->m_time;
    ZOR_Particle* particles = g->getParticles();

    // Particles riding the owner's path.
    const BezierCurve4<Vec3d>* path = g->m_path;
    const bool ridePath = params.m_pathDirection != 0 && path != nullptr && path->getNumEdges() > 0;
    const f32 pathLength = ridePath ? g->getPathLength() : 0.0f;
    if (ridePath)
    {
        // Along a branch, a particle that passes the grown length goes.
        const bool grownOnly = g->getBranch() != nullptr;
        const u32 riders = g->m_aliveCount;
        for (u32 i = 0, seen = 0; i < g->m_capacity && seen < riders; ++i)
        {
            ZOR_Particle* p = &particles[i];
            if (!p->isAlive())
                continue;
            ++seen;
            if (p->m_pathDistance > pathLength)
            {
                if (grownOnly)
                    killParticle(g, p);
                continue;
            }
            f32 s = p->m_velocity.norm();
            if (params.m_pathDirection >= 1)
            {
                p->m_pathDistance += dt * s;
            }
            else
            {
                if (p->m_pathDistance - dt * s < 0.0f)
                    continue;
                p->m_pathDistance -= dt * s;
                s = -s;
            }
            if (p->m_pathDistance <= pathLength)
            {
                Vec3d point;
                Vec3d tangent;
                getPathPointAtDistance(*path, p->m_pathDistance, point, tangent);
                p->m_velocity = tangent * s;
            }
        }
    }

    const SizeScale sizeScale(sizeScaleAt(g));
    const BlendSetup blend = makeBlendSetup(g);
    QuadWriter writer(g, texture, uvScale);
    BoxGrowth box(g);
    const Vec3d acceleration = g->m_localGravity + params.m_acceleration;
    const ComplexStep c{g,
                        tp,
                        random,
                        blend,
                        sizeScale,
                        time,
                        dt,
                        pathLength,
                        params.m_velocityDamping,
                        acceleration * dt,
                        effectivePhaseCount(g),
                        noEmission,
                        ridePath,
                        flipsUVWithMotion(g),
                        tp.m_curveAccelerationX.isActive(),
                        tp.m_curveAccelerationY.isActive(),
                        tp.m_curveAccelerationZ.isActive(),
                        tp.m_curveAccelerationX.isActive() || tp.m_curveAccelerationY.isActive() ||
                            tp.m_curveAccelerationZ.isActive(),
                        params.m_flipped && tp.m_flipAccelerationX,
                        tp.m_curvePosition.isActive(),
                        tp.m_curveSpeedFactor.isActive(),
                        tp.m_curveAngularSpeed.isActive(),
                        tp.m_curveAngle.isActive(),
                        params.m_flipped && tp.m_flipOrientation,
                        tpl->m_loopPhases == 0,
                        tp.m_groundCollision};
    // Without ground, path, movement curves, life curves, size scale or
    // motion-dependent UVs, a particle that is not frozen, oriented, blended
    // or animated and whose lifetime and phase go on only moves and turns:
    // that is done here, the rest by stepComplexParticle.
    const bool plainUpdate = !c.groundCollision && !c.ridePath && !c.positionCurve && !c.anyAccelerationCurve &&
                             !c.speedFactorCurve && !c.angularSpeedCurve && !c.angleCurve && !blend.anyCurve &&
                             sizeScale.isOne() && !c.uvFromMotion;
    constexpr u32 StepFlags = ZOR_Particle::PAR_F_FROZEN | ZOR_Particle::PAR_F_ORIENT | ZOR_Particle::PAR_F_FACE_AWAY |
                              ZOR_Particle::PAR_F_BLEND | ZOR_Particle::PAR_F_ANIMATED;
    const bool lifetimeEnds = c.lifetimeEnds;
    const Vec3d step = c.step;
    const f32 damping = c.damping;
    const bool drawsMesh = g->hasAMVResource();
    const u32 toVisit = g->m_aliveCount;
    u32 quads = 0;
    for (u32 i = 0, seen = 0; i < g->m_capacity && seen < toVisit; ++i)
    {
        ZOR_Particle* p = &particles[i];
        if (!p->isAlive())
            continue;
        ++seen;
        if (plainUpdate && (p->m_flags & StepFlags) == 0 && !(lifetimeEnds && time >= p->m_deathTime) &&
            !(p->m_phaseDuration <= time - p->m_phaseStartTime))
        {
            p->m_forceVelocity += step;
            p->m_velocity *= damping;
            p->m_totalVelocity = p->m_velocity + p->m_forceVelocity;
            p->m_position += p->m_totalVelocity * dt;
            p->m_angle += p->m_angularSpeed * dt;
        }
        else if (!stepComplexParticle(c, p))
        {
            continue;
        }
        box.add(p);
        if (!drawsMesh)
            writer.queue(p, quads);
        ++quads;
    }
    writer.flush();
    box.store(g);
    g->m_quadCount = quads;
}

void updateModeManual(ZOR_ParticleGenerator* g, f32 dt)
{
    const Texture* texture = advanceGeneratorClock(g, dt);
    if (texture == nullptr)
        return;
    const Vec2d uvScale = uvScaleOf(texture);
    const SizeScale sizeScale(sizeScaleAt(g));
    const BlendSetup blend = makeBlendSetup(g);
    const QuadWriter writer(g, texture, uvScale);
    const u32 phaseCount = effectivePhaseCount(g);
    const f32 time = g->m_time;
    ZOR_Particle* particles = g->getParticles();
    u32 quads = 0;
    for (u32 i = 0; i < g->m_capacity; ++i)
    {
        ZOR_Particle* p = &particles[i];
        if (!p->isAlive())
            continue;
        if (phaseCount > 0 && p->m_phaseDuration <= time - p->m_phaseStartTime)
        {
            ++p->m_phase;
            // Past the last phase the particle restarts when its phases
            // loop, else it holds on the last phase at its final values.
            if (p->m_phase >= phaseCount)
                p->m_phase = p->hasFlag(ZOR_Particle::PAR_F_LOOP) ? 0 : phaseCount - 1;
            g->initToNextPhase(p, time);
        }
        blendParticle(blend, p, g);
        sizeScale.apply(p);
        if (p->hasFlag(ZOR_Particle::PAR_F_ORIENT))
        {
            const Vec3d v = p->m_velocity.normalized();
            p->m_angle = g->getParameters().m_initialAngle + std::atan2(v.y, v.x);
        }
        if (writer.write(p, quads))
            ++quads;
        if (p->hasFlag(ZOR_Particle::PAR_F_ANIMATED))
            g->updateParticleAnim(p, time - p->m_phaseStartTime);
    }
    g->m_quadCount = quads;
}
} // namespace ZOR
