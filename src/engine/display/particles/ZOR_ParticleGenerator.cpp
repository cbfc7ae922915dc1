#include "engine/display/particles/ZOR_ParticleGenerator.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/MathTools.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/BezierTree/BezierBranch.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/display/FxDescriptor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
RandomLCG ZOR_ParticleGenerator::randomLCG;
vector<ZOR_ParticleGenerator::ParticleGeneratorPoolEntry> ZOR_ParticleGenerator::s_pool;
SafeArray<u32, 8> ZOR_ParticleGenerator::s_freeIndexes;
SafeArray<u32, 8> ZOR_ParticleGenerator::s_indexesToFree;

namespace
{
constexpr u32 PCTStride = 24;
static_assert(sizeof(VertexPCT) == PCTStride, "particle quads are packed 24-byte PCT vertices");
// Frames the adapter waits before deleting the removed buffer pair.
constexpr u32 s_vertexBufferRemoveDelay = 1;
} // namespace

// Pool -----------------------------------------------------------------------

bool ZOR_ParticleGenerator::initPool()
{
    if (isPoolCreated())
        return true;
    s_pool.clear();
    s_freeIndexes.clear();
    s_indexesToFree.clear();
    if (!s_pool.resize(PoolSize) || !s_freeIndexes.reserve(PoolSize) || !s_indexesToFree.reserve(PoolSize))
    {
        ZOR_LOG_ERROR("particle generator pool: cannot allocate %u entries", PoolSize);
        s_pool.clear();
        return false;
    }
    for (u32 i = 0; i < PoolSize; ++i)
        s_freeIndexes.push_back(i);
    return true;
}

void ZOR_ParticleGenerator::freePool()
{
    while (!s_indexesToFree.empty())
        FlushGenerators();
    u32 inUse = 0;
    for (u32 i = 0; i < s_pool.size(); ++i)
    {
        if (s_pool[i].m_generator != nullptr)
        {
            ++inUse;
            delete s_pool[i].m_generator;
            s_pool[i].m_generator = nullptr;
        }
    }
    if (inUse != 0)
        ZOR_LOG_WARNING("particle generator pool: %u generators still in use at shutdown", inUse);
    s_pool.clear();
    s_freeIndexes.clear();
    s_indexesToFree.clear();
}

ZOR_ParticleGenerator* ZOR_ParticleGenerator::getGenerator(i32& index)
{
    index = -1;
    if (s_freeIndexes.empty())
        return nullptr;
    const u32 top = s_freeIndexes.back();
    ParticleGeneratorPoolEntry& entry = s_pool[top];
    if (entry.m_generator == nullptr)
    {
        entry.m_generator = new ZOR_ParticleGenerator();
        if (entry.m_generator == nullptr)
        {
            ZOR_LOG_ERROR("particle generator pool: cannot create a generator");
            return nullptr;
        }
    }
    s_freeIndexes.pop_back();
    entry.m_state = PoolEntryInUse;
    index = static_cast<i32>(top);
    return entry.m_generator;
}

void ZOR_ParticleGenerator::freeGenerator(ZOR_ParticleGenerator* generator, i32 index)
{
    if (generator == nullptr)
        return;
    if (index < 0)
    {
        for (u32 i = 0; i < s_pool.size(); ++i)
        {
            if (s_pool[i].m_generator == generator)
            {
                index = static_cast<i32>(i);
                break;
            }
        }
        if (index < 0)
            return;
    }
    if (static_cast<u32>(index) >= s_pool.size())
        return;
    ParticleGeneratorPoolEntry& entry = s_pool[static_cast<u32>(index)];
    // Only a generator in use is given back: a second call would list the
    // entry twice and count its flushes down twice as fast.
    if (entry.m_generator != generator || entry.m_state != PoolEntryInUse)
        return;
    entry.m_state = PoolEntryFreed;
    generator->setPath(nullptr);
    s_indexesToFree.push_back(static_cast<u32>(index));
}

void ZOR_ParticleGenerator::setBranch(const BezierBranch* branch)
{
    m_path = branch != nullptr ? &branch->getCurve() : nullptr;
    m_branch = branch;
}

void ZOR_ParticleGenerator::detachBranch(const BezierBranch* branch)
{
    if (branch == nullptr)
        return;
    for (const ParticleGeneratorPoolEntry& entry : s_pool)
    {
        if (entry.m_generator != nullptr && entry.m_generator->m_branch == branch)
            entry.m_generator->setPath(nullptr);
    }
}

f32 ZOR_ParticleGenerator::getPathLength() const
{
    if (m_path == nullptr)
        return 0.0f;
    const f32 total = m_path->getTotalLength();
    if (m_branch == nullptr)
        return total;
    const f32 grown = m_branch->getGrownLength();
    return grown < 0.0f ? 0.0f : (grown < total ? grown : total);
}

void ZOR_ParticleGenerator::FlushGenerators()
{
    for (u32 i = s_indexesToFree.size(); i-- > 0;)
    {
        const u32 index = s_indexesToFree[i];
        ParticleGeneratorPoolEntry& entry = s_pool[index];
        if (entry.m_state == PoolEntryInUse || entry.m_state == PoolEntryFree)
            continue;
        --entry.m_state;
        if (entry.m_state != PoolEntryFree)
            continue;
        delete entry.m_generator;
        entry.m_generator = nullptr;
        s_indexesToFree[i] = s_indexesToFree.back();
        s_indexesToFree.pop_back();
        s_freeIndexes.push_back(index);
    }
}

i32 ZOR_ParticleGenerator::getPoolEntryState(i32 index)
{
    if (index < 0 || static_cast<u32>(index) >= s_pool.size())
        return PoolEntryFree;
    return s_pool[static_cast<u32>(index)].m_state;
}

// Life cycle -----------------------------------------------------------------

ZOR_ParticleGenerator::ZOR_ParticleGenerator() : m_job(this)
{
    m_params.setNumberPhase(1);
    m_params.m_generatorMode = 1;
}

ZOR_ParticleGenerator::~ZOR_ParticleGenerator()
{
    releaseAMVInfos();
    clear();
}

void ZOR_ParticleGenerator::init(const ZOR_ParticleGenerator_Template* tpl)
{
    m_template = tpl;
    setPath(nullptr);
    initTemplate();
    if (m_template != nullptr)
        setMaxParticles(m_template->getParameters().m_maxParticles);
}

void ZOR_ParticleGenerator::initTemplate()
{
    if (m_template == nullptr)
        return;
    const ParticleGeneratorParameters& p = m_template->getParameters();
    m_animated = m_template->m_animated;
    m_boundsFromParticles = m_template->m_boundsFromParticles;
    m_params.initFromTemplate(p);
    if (m_params.m_phaseCount > m_params.m_phases.size())
        m_params.m_phaseCount = m_params.m_phases.size();
    m_defaultLifetime = p.computeMaxSumPhaseTime();
    m_primitiveParam.m_useStaticFog = !p.m_ignoreStaticFog;
    m_primitiveParam.m_useShadow = p.m_primitiveFlag;
    m_atlasFrameCount = computeAtlasFrameCount();
}

void ZOR_ParticleGenerator::freeParticles()
{
    m_particles.clear();
    m_freeParticles.clear();
    m_capacity = 0;
    m_aliveCount = 0;
}

void ZOR_ParticleGenerator::setMaxParticles(u32 n)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    freeParticles();
    const u32 capacity = n == 0 ? 1 : (n > MaxParticles ? MaxParticles : n);
    if (!m_particles.resize(capacity) || !m_freeParticles.reserve(capacity) || !m_amvInstances.reserve(capacity))
    {
        ZOR_LOG_ERROR("particle generator: cannot allocate %u particles", capacity);
        freeParticles();
        return;
    }
    m_capacity = capacity;
    m_mesh.removeVertexBuffer(s_vertexBufferRemoveDelay);
    m_vertices.clear();
    if (!m_vertices.resize(4 * capacity))
    {
        ZOR_LOG_ERROR("particle generator: cannot allocate %u vertices", 4 * capacity);
        freeParticles();
        m_vertexCapacity = 0;
        return;
    }
    m_vertexCapacity = 4 * capacity;
    m_mesh.createVertexBuffer(m_vertexCapacity, VertexFormat_PCT, PCTStride, VB_LOCK_DYNAMIC_PAIR, VB_T_NONE);
    if (m_mesh.m_elements.empty())
        m_mesh.addElementAndMaterial(m_params.m_material);
    if (!m_mesh.m_elements.empty())
        m_mesh.m_elements[0].m_indexBuffer = adapter->needSpriteIndexBuffer(capacity);
    reInit();
}

void ZOR_ParticleGenerator::reInit()
{
    m_freeParticles.clear();
    for (u32 i = m_capacity; i-- > 0;)
        m_freeParticles.push_back(i);
    for (u32 i = 0; i < m_particles.size(); ++i)
        m_particles[i].setAlive(false);
    m_aliveCount = 0;
    m_resetCountdown = ResetCountdownOff;
    m_primitiveParam.m_colorFactor = m_params.m_defaultColor;
}

void ZOR_ParticleGenerator::clear()
{
    freeParticles();
    m_vertices.clear();
    m_vertexCapacity = 0;
    m_quadCount = 0;
    m_mesh.removeVertexBuffer(s_vertexBufferRemoveDelay);
    m_circleAngles.clear();
}

void ZOR_ParticleGenerator::setMaterial(const GFX_MATERIAL& material)
{
    m_params.m_material = material;
    if (!m_mesh.m_elements.empty())
    {
        const u32 index = m_mesh.m_elements[0].m_materialIndex;
        if (index < m_mesh.m_materials.size())
            m_mesh.m_materials[index] = material;
        m_mesh.updatePassFilterFlag();
    }
    m_atlasFrameCount = computeAtlasFrameCount();
}

void ZOR_ParticleGenerator::stopGeneration()
{
    m_emitting = false;
    m_params.m_endOfLifeMode = 0;
    if (m_params.m_resetDelay >= 0.0f)
        m_resetCountdown = countFromFloat(m_params.m_resetDelay * 60.0f);
}

void ZOR_ParticleGenerator::stop()
{
    m_emitting = false;
    m_params.m_endOfLifeMode = 0;
    m_resetCountdown = m_params.m_resetDelay > 0.0f ? countFromFloat(m_params.m_resetDelay * 60.0f) : 0u;
}

void ZOR_ParticleGenerator::setFlip(bool flipped)
{
    if (flipped == m_params.m_flipped)
        return;
    m_params.m_flipped = flipped;
    if (m_template != nullptr)
    {
        const ParticleGeneratorParameters& p = m_template->getParameters();
        if (p.m_flipAccelerationX)
            m_params.m_acceleration.x = -m_params.m_acceleration.x;
        if (p.m_flipAngularSpeed)
            m_params.m_angularSpeed = -m_params.m_angularSpeed;
        if (p.m_flipInitialAngle)
            m_params.m_initialAngle = MTH_PI - m_params.m_initialAngle;
        if (p.m_flipPivot)
            m_params.m_pivot.x = -m_params.m_pivot.x;
        if (p.m_flipOffset)
            m_params.m_offset.x = -m_params.m_offset.x;
        if (p.m_flipEmitAngleMin)
            m_params.m_emitAngleMin = MTH_PI - m_params.m_emitAngleMin;
        if (p.m_flipEmitAngleMax)
            m_params.m_emitAngleMax = MTH_PI - m_params.m_emitAngleMax;
    }
    AABB& box = m_params.m_spawnBox;
    const f32 minX = box.getMin().x;
    box.setMin(Vec2d(-box.getMax().x, box.getMin().y));
    box.setMax(Vec2d(-minX, box.getMax().y));
    m_params.m_uvFlags ^= ParticleGeneratorParameters::UV_FlipU;
}

// Resources --------------------------------------------------------------------

const Texture* ZOR_ParticleGenerator::getLoadedTexture() const
{
    const Texture* texture = m_params.m_material.getTexture(TEXSET_ID_DIFFUSE);
    return texture != nullptr && texture->isPhysicallyLoaded() ? texture : nullptr;
}

u32 ZOR_ParticleGenerator::computeAtlasFrameCount() const
{
    const Texture* texture = m_params.m_material.getTexture(TEXSET_ID_DIFFUSE);
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    return atlas != nullptr ? atlas->getEntryCount() : 0;
}

const AnimMeshVertex* ZOR_ParticleGenerator::getAMVData() const
{
    if (m_template == nullptr)
        return nullptr;
    const Resource* resource = m_template->m_amvResource.getResource();
    if (resource == nullptr || !resource->isPhysicallyLoaded() ||
        resource->getType() != Resource::ResourceType_AnimMeshVertex)
        return nullptr;
    return static_cast<const AnimMeshVertexResource*>(resource)->getMeshVertex();
}

bool ZOR_ParticleGenerator::hasAMVResource() const
{
    return getAMVData() != nullptr;
}

void ZOR_ParticleGenerator::computeAMVInfos()
{
    const AnimMeshVertex* data = getAMVData();
    if (data == nullptr)
        return;
    // One manager reference per generator: a second resolve keeps it.
    if (m_params.m_amvId == -1)
        if (AnimManager* manager = AnimManager::getptr())
            m_params.m_amvId = static_cast<i32>(manager->getAnimMeshVertexIdFromMaterial(m_params.m_material));
    m_amvAnimIndex = data->getAnimIndexByFriendly(m_template->m_amvAnimName);
    const u32 count =
        m_params.m_phaseCount < m_params.m_phases.size() ? m_params.m_phaseCount : m_params.m_phases.size();
    for (u32 i = 0; i < count; ++i)
    {
        ParPhase& phase = m_params.m_phases[i];
        u32 index = phase.m_animName.isValid() ? data->getAnimIndexByFriendly(phase.m_animName) : phase.m_animIndex;
        if (index == 0xFFFFFFFFu)
        {
            index = m_amvAnimIndex;
            phase.m_animName = m_template->m_amvAnimName;
        }
        phase.m_animIndex = index;
        if (phase.m_frameStart == -1)
            phase.m_frameStart = m_template->m_frameStart;
        if (phase.m_frameEnd == -1)
            phase.m_frameEnd = m_template->m_frameEnd;
        if (index < data->getAnimCount())
        {
            const i32 last = static_cast<i32>(data->m_animFrames[index].size()) - 1;
            if (phase.m_frameStart > last)
                phase.m_frameStart = 0;
            if (phase.m_frameEnd > last)
                phase.m_frameEnd = last;
        }
    }
}

void ZOR_ParticleGenerator::releaseAMVInfos()
{
    if (m_params.m_amvId != -1)
        if (AnimManager* manager = AnimManager::getptr())
            manager->releaseAnimMeshVertexId(static_cast<u32>(m_params.m_amvId));
    m_params.m_amvId = -1;
}

// Per frame --------------------------------------------------------------------

f32 ZOR_ParticleGenerator::getLifeFraction(const ZOR_Particle* p) const
{
    const f32 lifetime = p->m_deathTime - p->m_birthTime;
    if (!(lifetime > 0.0f))
        return 1.0f;
    return (m_time - p->m_birthTime) / lifetime;
}

void ZOR_ParticleGenerator::update(f32 dt, bool noEmission)
{
    bool suppressed = noEmission;
    if (m_resetCountdown != ResetCountdownOff)
    {
        if (m_resetCountdown == 0)
            reInit();
        else
            --m_resetCountdown;
        suppressed = true;
    }
    m_updated = true;
    if (m_firstUpdate)
    {
        m_firstUpdate = false;
        if (computesBoundsFromParticles())
        {
            const AABB point(m_params.m_position.truncateTo2D());
            m_params.m_publishedBounds = point;
            m_params.m_workBounds = point;
        }
    }
    if (m_aliveCount == 0 && suppressed)
        return;

    if (m_template != nullptr)
    {
        const ParticleGeneratorParameters& p = m_template->getParameters();
        Vec3d v;
        if (p.m_emitCurveGravity.isActive())
            p.m_emitCurveGravity.getValue(m_params.m_gravity, m_time);
        if (p.m_emitCurveAcceleration.isActive())
            p.m_emitCurveAcceleration.getValue(m_params.m_acceleration, m_time);
        if (!m_params.m_velocityFromShape && p.m_emitCurveDirectionAngle.isActive())
        {
            p.m_emitCurveDirectionAngle.getValue(v, m_time);
            f32 a = randomLCG.getRange(v.x, v.y);
            if (m_params.m_flipped && (p.m_flipEmitAngleMin || p.m_flipEmitAngleMax))
                a = 180.0f - a;
            m_params.m_direction.x = std::cos(a * MTH_DEGTORAD);
            m_params.m_direction.y = std::sin(a * MTH_DEGTORAD);
        }
        if (p.m_emitCurveAngularSpeed.isActive())
        {
            p.m_emitCurveAngularSpeed.getValue(v, m_time);
            m_params.m_angularSpeed = randomLCG.getRange(v.x, v.y) * MTH_DEGTORAD;
        }
        if (p.m_emitCurveInitialAngle.isActive())
        {
            p.m_emitCurveInitialAngle.getValue(v, m_time);
            f32 a = randomLCG.getRange(v.x, v.y);
            if (m_params.m_flipped && p.m_flipInitialAngle)
                a = 180.0f - a;
            m_params.m_initialAngle = -a * MTH_DEGTORAD;
            m_params.m_initialAngleVariation = 0.0f;
        }
    }

    if ((m_params.m_transformMode != 0 && isTransformActive()) || m_params.m_localSpace)
        computeTransformMatrix();
    else if (m_params.m_transformMode == 2)
        m_localGravity = throughInverseRows(m_params.m_gravity);
    else
        m_localGravity = m_params.m_gravity;

    if (m_params.m_amvId == -1 && hasAMVResource())
        computeAMVInfos();

    if (m_capacity == 0)
        return;
    m_job.m_context.m_dt = dt;
    m_job.m_context.m_noEmission = suppressed && m_params.m_maxEmitted == ParticleGeneratorParameters::NoEmitLimit;
    m_job.m_context.m_generator = this;
    if (Scheduler* scheduler = Scheduler::getSingleton())
        scheduler->pushJob(&m_job);
    else
        m_job.execute(true);
}

// Manual mode ------------------------------------------------------------------

void ZOR_ParticleGenerator::startManualUpdate(const Vec3d& position)
{
    m_params.m_publishedBounds = AABB(position.truncateTo2D());
    m_params.m_position = position;
}

void ZOR_ParticleGenerator::updateManualParticle(u32 i, const Vec3d& position, const Vec3d& velocity, f32 angle)
{
    if (i >= m_particles.size())
        return;
    ZOR_Particle& p = m_particles[i];
    p.m_position = position;
    p.m_velocity = velocity;
    p.m_angle = angle;
    m_params.m_publishedBounds.grow(position.truncateTo2D());
}

void ZOR_ParticleGenerator::changeManualParticleState(u32 i, bool alive)
{
    if (i >= m_particles.size())
        return;
    m_particles[i].setAlive(alive);
}

ZOR_Particle* ZOR_ParticleGenerator::allocateParticle()
{
    if (m_freeParticles.empty())
        return nullptr;
    const u32 index = m_freeParticles.back();
    m_freeParticles.pop_back();
    ZOR_Particle* p = &m_particles[index];
    p->setAlive(true);
    return p;
}

void ZOR_ParticleGenerator::deallocateParticle(ZOR_Particle* p)
{
    p->setAlive(false);
    m_freeParticles.push_back(static_cast<u32>(p - m_particles.data()));
}

// Frame animation ------------------------------------------------------------

void ZOR_ParticleGenerator::updateParticleAnim(ZOR_Particle* p, f32 e) const
{
    const ParCurve* frameCurve = m_template != nullptr ? &m_template->getParameters().m_curveFrame : nullptr;
    if (frameCurve != nullptr && frameCurve->isActive())
    {
        Vec3d v;
        frameCurve->getValue(v, getLifeFraction(p));
        i32 frame = Math::checkedFloatToInt<i32>(v.x + p->seedByte(0) * (v.y - v.x));
        if (m_atlasFrameCount > 0 && frame > static_cast<i32>(m_atlasFrameCount) - 1)
            frame = static_cast<i32>(m_atlasFrameCount) - 1;
        p->m_frame = frame;
        return;
    }
    const i64 start = p->m_frameStart;
    const i64 end = p->m_frameEnd;
    if (p->hasFlag(ZOR_Particle::PAR_F_FRAMES_ONCE))
    {
        const i64 lo = start < end ? start : end;
        const i64 hi = start < end ? end : start;
        const f32 fraction = p->m_phaseDuration != 0.0f ? e / p->m_phaseDuration : 0.0f;
        i64 frame = lo + Math::checkedFloatToInt<i32>(fraction * static_cast<f32>(hi + 1 - lo));
        frame = frame < lo ? lo : (frame > hi ? hi : frame);
        p->m_frame = static_cast<i32>(frame);
        return;
    }
    const f32 rate = m_template != nullptr ? m_template->m_frameRate : 1.0f;
    i64 c = Math::checkedFloatToInt<i32>(rate * e);
    if (c < 0)
        c = 0;
    if (start <= end)
        p->m_frame = static_cast<i32>(start + c % (end - start + 1));
    else
        p->m_frame = static_cast<i32>(start - c % (start - end + 1));
}

// Bounding boxes ---------------------------------------------------------------

void ZOR_ParticleGenerator::transformBoundingBoxWithMatrix()
{
    AABB box = m_params.m_workBounds;
    if (m_params.m_localSpace)
        box.Translate(-m_params.m_position.truncateTo2D());
    const f32 z = m_params.m_position.z;
    const Vec3d corners[4] = {Vec3d(box.getMin().x, box.getMin().y, z), Vec3d(box.getMax().x, box.getMin().y, z),
                              Vec3d(box.getMax().x, box.getMax().y, z), Vec3d(box.getMin().x, box.getMax().y, z)};
    AABB result(m_matrix.transformPoint(corners[0]).truncateTo2D());
    for (u32 i = 1; i < 4; ++i)
        result.grow(m_matrix.transformPoint(corners[i]).truncateTo2D());
    m_params.m_workBounds = result;
}

Vec3d ZOR_ParticleGenerator::getParticlesSpawnPoint() const
{
    return m_params.m_localSpace ? m_matrix.getTranslation() : m_params.m_position;
}

// Transform --------------------------------------------------------------------

Vec3d ZOR_ParticleGenerator::throughInverseRows(const Vec3d& v) const
{
    return m_inverseRows[0] * v.x + m_inverseRows[1] * v.y + m_inverseRows[2] * v.z;
}

void ZOR_ParticleGenerator::computeTransformMatrix()
{
    Matrix44 rotation;
    if (m_params.m_transformMode != 0)
    {
        const f32 c = std::cos(m_rotation);
        const f32 s = std::sin(m_rotation);
        rotation.setRow(0, c * m_scale.x, s * m_scale.x, 0.0f, 0.0f);
        rotation.setRow(1, -s * m_scale.y, c * m_scale.y, 0.0f, 0.0f);
        rotation.setRow(2, 0.0f, 0.0f, 1.0f, 0.0f);
        rotation.setRow(3, 0.0f, 0.0f, 0.0f, 1.0f);
        const f32 sx = m_scale.x != 0.0f ? m_scale.x : 1.0f;
        const f32 sy = m_scale.y != 0.0f ? m_scale.y : 1.0f;
        m_inverseRows[0] = Vec3d(c / sx, -s / sx, 0.0f);
        m_inverseRows[1] = Vec3d(s / sy, c / sy, 0.0f);
        m_inverseRows[2] = Vec3d(0.0f, 0.0f, 1.0f);
        m_localGravity = throughInverseRows(m_params.m_gravity);
        if (!m_params.m_localSpace)
        {
            Matrix44 toOrigin;
            toOrigin.setTranslation(Vec3d(-m_params.m_position.x, -m_params.m_position.y, 0.0f));
            Matrix44 back;
            back.setTranslation(Vec3d(m_params.m_position.x, m_params.m_position.y, 0.0f));
            Matrix44 temp;
            temp.mul(toOrigin, rotation);
            m_matrix.mul(temp, back);
            return;
        }
    }
    else
    {
        m_localGravity = m_params.m_gravity;
    }
    if (m_params.m_localSpace)
    {
        rotation.setTranslation(Vec3d(m_params.m_position.x + m_params.m_localOffset.x * m_scale.x,
                                      m_params.m_position.y + m_params.m_localOffset.y * m_scale.y,
                                      m_params.m_position.z));
    }
    m_matrix = rotation;
}

// Z-sort -----------------------------------------------------------------------

void ZOR_ParticleGenerator::updateZSort()
{
    if (m_template == nullptr || m_capacity == 0)
        return;
    const u32 mode = m_template->m_zSortMode;
    if (mode != ZOR_ParticleGenerator_Template::ZSort_OlderFirst &&
        mode != ZOR_ParticleGenerator_Template::ZSort_NewerFirst)
        return;
    const bool olderFirst = mode == ZOR_ParticleGenerator_Template::ZSort_OlderFirst;
    std::sort(m_particles.begin(), m_particles.end(),
              [olderFirst](const ZOR_Particle& a, const ZOR_Particle& b)
              {
                  if (a.isAlive() != b.isAlive())
                      return a.isAlive();
                  if (!a.isAlive())
                      return false;
                  return olderFirst ? a.m_birthTime < b.m_birthTime : a.m_birthTime > b.m_birthTime;
              });
    m_freeParticles.clear();
    for (u32 i = m_capacity; i-- > 0 && !m_particles[i].isAlive();)
        m_freeParticles.push_back(i);
}

void ZOR_ParticleGenerator::SetUVFromUVmode(ZOR_Particle* p) const
{
    if ((m_params.m_uvFlags & ParticleGeneratorParameters::UV_FlipUWhenMovingLeft) && p->m_totalVelocity.x < 0.0f)
        p->m_flags |= ZOR_Particle::PAR_F_FLIP_U;
    if ((m_params.m_uvFlags & ParticleGeneratorParameters::UV_FlipVWhenMovingDown) && p->m_totalVelocity.y < 0.0f)
        p->m_flags |= ZOR_Particle::PAR_F_FLIP_V;
}

} // namespace ZOR
