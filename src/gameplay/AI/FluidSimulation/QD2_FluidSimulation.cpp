#include "gameplay/AI/FluidSimulation/QD2_FluidSimulation.h"

#include "core/math/DataBounds.h"
#include "core/math/Vec3d.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/Player.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
f32 fluidSimLengthSq(const Vec2d& v)
{
    return v.x * v.x + v.y * v.y;
}

constexpr f32 FluidSimPi = 3.14159265f;
constexpr u32 FluidSimPlayerFlags = 0xB084u;
} // namespace

void QD2_FluidSimulation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_SoftCollisionSimulationFluid");
    QD2_SoftCollisionSimulationFluid::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_SoftCollisionSimulationFluid");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("specificFxEnabled", m_specificFxEnabled);
        serializer->Serialize("specificFxMax", m_specificFxMax);
        serializer->Serialize("maxSpawned", m_maxSpawned);
        serializer->Serialize("spawnRate", m_spawnRate);
        serializer->Serialize("spawnAngle", m_spawnAngle);
        serializer->Serialize("spawnSpeed", m_spawnSpeed);
        serializer->Serialize("spawnJitter", m_spawnJitter);
        serializer->Serialize("refillDelay", m_refillDelay);
    }
    serializer->endMeetsConditionFlags();
}

void QD2_FluidSimulation::initSound(const StringID& flowFx, const StringID& emitFx, const StringID& catchFx,
                                    const StringID& releaseFx, f32 speedMax)
{
    if (m_fxController == nullptr)
        return;
    m_flowSoundFx = flowFx;
    m_emitSoundFx = emitFx;
    m_catchFx = catchFx;
    m_releaseFx = releaseFx;
    m_soundSpeedMax = speedMax;
}

void QD2_FluidSimulation::initFluidSimulationData(u32 maxParticles, f32 gravity, f32 density, f32 minRadiusFactor,
                                                  f32 maxRadiusFactor, bool flag)
{
    initData(maxParticles, gravity, density, minRadiusFactor, maxRadiusFactor, flag);
    m_particleRadius = m_maxRadiusFactor * m_cellSize;
    m_particleMass = m_particleRadius * m_density;
    m_particleInvMass = m_particleMass != 0.0f ? 1.0f / m_particleMass : 0.0f;
    m_interactionDistSq = (2.0f * m_particleRadius) * (2.0f * m_particleRadius);
    const GameManager* game = GameManager::s_instance;
    const GameManagerConfig_Template* config = game != nullptr ? game->getConfig() : nullptr;
    m_playersData.reserve(config != nullptr ? config->maxPlayers : 5u);
}

void QD2_FluidSimulation::updateParticles()
{
    updateCollisionBorderSpecific();
    updateSpawn();
    refreshParticlesOnGrid();
    computeParticlesForce();
    refreshPlayersGrid();
    updateStateAndCommunication();
    updateParticlesPosition();
    updateCollision();
    updateSpecificFX();
    updateSound();
}

void QD2_FluidSimulation::updateCollisionBorderSpecific()
{
    for (u32 i = 0; i < m_particles.size();)
    {
        if (fluidBorderReplacement(m_particles[i]))
            ++i;
    }
}

bool QD2_FluidSimulation::fluidBorderReplacement(QD2_FluidSimulationParticle* p)
{
    const f32 m = 1.5f * m_cellSize;
    const f32 left = m_gridOrigin.x + m;
    const f32 right = m_gridOrigin.x + m_gridWidthF * m_cellSize - m;
    const f32 top = m_gridOrigin.y + m_gridHeightF * m_cellSize - m;
    const f32 floor = m_gridOrigin.y + m;
    if (p->m_pos.x < left)
    {
        p->m_pos.x = left;
        p->m_speed = Vec2d(-p->m_speed.x * 0.5f, p->m_speed.y * 0.5f);
    }
    else if (p->m_pos.x > right)
    {
        p->m_pos.x = right;
        p->m_speed = Vec2d(-p->m_speed.x * 0.5f, p->m_speed.y * 0.5f);
    }
    // Below the floor line, or not a number: removed.
    if (!(p->m_pos.y >= floor))
    {
        delParticle(p);
        return false;
    }
    if (p->m_pos.y > top)
    {
        p->m_pos.y = top;
        p->m_speed = Vec2d(p->m_speed.x * 0.5f, -p->m_speed.y * 0.5f);
    }
    return true;
}

void QD2_FluidSimulation::updateSpawn()
{
    m_emitTimer = std::max(m_emitTimer - m_dt, 0.0f);
    bool emit = true;
    if (m_refillDelay > 0.00001f)
    {
        if (m_particles.empty())
        {
            if (m_fxController != nullptr)
                m_fxController->stopAllFX(false, false, false);
            m_specificFxHandles.clear();
            m_refillTimer = std::max(m_refillTimer - m_dt, 0.0f);
        }
        if (m_refillTimer >= 0.00001f)
            emit = false;
    }
    if (emit && (m_particles.size() >= m_maxParticles ||
                 (m_maxSpawned != -1 && m_spawnedCount >= static_cast<u32>(std::max(m_maxSpawned, 0)))))
        emit = false;
    if (emit)
    {
        const f32 perUpdate = static_cast<f32>(m_spawnRate) / 60.0f;
        const f32 total = perUpdate + m_spawnAccumulator;
        const i32 n = static_cast<i32>(total);
        m_spawnAccumulator = total - static_cast<f32>(n);
        Seeder& seeder = Seeder::getSharedSeeder();
        for (i32 k = 0; k < n; ++k)
        {
            const f32 r1 = seeder.getFloat();
            const f32 r2 = seeder.getFloat();
            seeder.getFloat(); // r3, not used
            const f32 r4 = seeder.getFloat();
            const f32 r5 = seeder.getFloat();
            const f32 r6 = seeder.getFloat();
            const f32 half = m_spawnAngle * 0.5f * FluidSimPi / 180.0f;
            const f32 a = 2.0f * half * r4 - half;
            const f32 c = std::cos(a);
            const f32 s = std::sin(a);
            const Vec2d velocity =
                Vec2d(c * m_spawnDir.x - s * m_spawnDir.y, s * m_spawnDir.x + c * m_spawnDir.y) * m_spawnSpeed;
            const f32 j = m_spawnJitter;
            const Vec2d position(m_spawnPos.x + 2.0f * j * r1 - j, m_spawnPos.y + 2.0f * j * r2 - j);
            const u32 green = std::min(static_cast<u32>(r5 * 256.0f), 255u);
            const u32 blue = std::min(static_cast<u32>(r6 * 256.0f), 255u);
            if (addFluidParticle(position, 0.0f, velocity, 0xFF0000FFu | (green << 8) | (blue << 16)) == nullptr)
                break;
            m_emitTimer = 0.5f;
            m_isEmitting = true;
            if (m_particles.size() == m_maxParticles)
            {
                m_refillTimer = m_refillDelay;
                break;
            }
        }
    }
    if (m_emitTimer < 0.00001f)
        m_isEmitting = false;
}

void QD2_FluidSimulation::allAtStartAddParticle()
{
    addFluidParticle(m_startPos, 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu);
}

QD2_FluidSimulationParticle* QD2_FluidSimulation::addFluidParticle(const Vec2d& position, f32, const Vec2d& velocity,
                                                                   u32 colour)
{
    if (m_particleStorage == nullptr || m_particles.size() >= m_maxParticles)
        return nullptr;
    const u32 index = m_particles.size();
    QD2_FluidSimulationParticle* p = &m_particleStorage[index];
    *p = QD2_FluidSimulationParticle(static_cast<i32>(index), position, m_stiffness, colour);
    ++m_spawnedCount;
    // update() refuses steps <= 0, so the step here is positive.
    p->m_force = velocity * m_invDt;
    p->m_maxSpeed[0] = m_maxSpeedX;
    p->m_maxSpeed[1] = m_maxSpeedUp;
    p->m_maxSpeed[2] = m_maxSpeedDown;
    m_particles.push_back(p);
    borderReplacement(p);
    return p;
}

void QD2_FluidSimulation::getActorsInSimulation(Actor* actor)
{
    if (!m_interactWithActors)
        return;
    m_playersData.clear();
    getActorsInSimulationShape(actor);
    for (const ActorInShape& entry : m_actorsInShape)
    {
        FluidPoolPlayerData data;
        data.m_pos = entry.m_actor->get2DPos();
        data.m_actor = entry.m_actor;
        data.m_shape = entry.m_shape;
        m_playersData.push_back(data);
    }
}

void QD2_FluidSimulation::refreshPlayersGrid()
{
    if (!m_interactWithActors || m_cellParticles == nullptr)
        return;
    const f32 c = m_cellSize;
    for (const FluidPoolPlayerData& e : m_playersData)
    {
        const i32 c0 = Math::checkedFloatToInt<i32>(
            std::clamp(((e.m_pos.x - 1.0f) - (m_gridOrigin.x + c)) * m_invCellSize, 0.0f, m_gridWidthF));
        const i32 c1 = Math::checkedFloatToInt<i32>(
            std::clamp(((e.m_pos.x + 1.0f) - (m_gridOrigin.x - 2.0f * c)) * m_invCellSize, 0.0f, m_gridWidthF));
        const i32 r0 = Math::checkedFloatToInt<i32>(
            std::clamp(((e.m_pos.y - 1.0f) - (m_gridOrigin.y + c)) * m_invCellSize, 0.0f, m_gridHeightF));
        const i32 r1 = Math::checkedFloatToInt<i32>(
            std::clamp(((e.m_pos.y + 1.0f) - (m_gridOrigin.y - 2.0f * c)) * m_invCellSize, 0.0f, m_gridHeightF));
        const Vec2d actorPos = e.m_actor != nullptr ? e.m_actor->get2DPos() : e.m_pos;
        for (i32 r = r0; r < r1; ++r)
        {
            for (i32 col = c0; col < c1; ++col)
            {
                const Vec2d centre = Vec2d(static_cast<f32>(col), static_cast<f32>(r)) * c + m_halfCell + m_gridOrigin;
                if (!(fluidSimLengthSq(centre - e.m_pos) < 4.0f * m_cellSizeSq + 1.0f))
                    continue;
                QD2_FluidSimulationParticle* p = getCellHead(col, r);
                if (p == nullptr || !(static_cast<f32>(p->m_color >> 24) / 255.0f > 0.999f) ||
                    !(fluidSimLengthSq(p->m_pos - actorPos) < m_particleRadius * m_particleRadius + 1.0f))
                    continue;
                checkOverlap(p, e.m_actor, e.m_shape);
            }
        }
    }
}

void QD2_FluidSimulation::updateStateAndCommunication()
{
    for (u32 i = 0; i < m_particles.size();)
    {
        QD2_FluidSimulationParticle* p = m_particles[i];
        const f32 alpha = static_cast<f32>(p->m_color >> 24) / 255.0f;
        f32 a = 0.0f;
        if (p->m_neighbourCount > 1)
            a = std::min(alpha + 2.0f * m_dt, 1.0f);
        else
            a = alpha - 0.5f * m_dt;
        if (a < 0.00001f)
        {
            delParticle(p);
            continue;
        }
        const u32 byte = std::min(static_cast<u32>(a * 256.0f), 255u);
        p->m_color = (p->m_color & 0x00FFFFFFu) | (byte << 24);
        ++i;
    }
}

void QD2_FluidSimulation::updateSpecificFX()
{
    if (!m_specificFxEnabled || m_fxController == nullptr || m_particles.empty())
        return;
    const u32 count = m_particles.size();
    if (m_maxSpawned >= 1)
    {
        const u32 target = Math::checkedFloatToInt<u32>(static_cast<f32>(m_specificFxMax) *
                                                        (static_cast<f32>(count) / static_cast<f32>(m_maxSpawned)));
        if (m_specificFxHandles.size() < target)
        {
            const u32 handle = m_fxController->playFX(m_specificFxName);
            if (handle != FXControllerComponent::InvalidHandle)
                m_specificFxHandles.push_back(handle);
        }
        else if (m_specificFxHandles.size() > target)
        {
            m_fxController->stopFXFromHandle(m_specificFxHandles[0], false, false, false);
            m_specificFxHandles[0] = m_specificFxHandles[m_specificFxHandles.size() - 1];
            m_specificFxHandles.pop_back();
        }
    }
    else if (m_specificFxHandles.size() < m_specificFxMax)
    {
        const u32 handle = m_fxController->playFX(m_specificFxName);
        if (handle != FXControllerComponent::InvalidHandle)
            m_specificFxHandles.push_back(handle);
    }
    for (u32 handle : m_specificFxHandles)
    {
        m_fxParticleCursor = (m_fxParticleCursor + 17) % count;
        const Vec2d& pos = m_particles[m_fxParticleCursor]->m_pos;
        m_fxController->setFXPosFromHandle(handle, Vec3d(pos.x, pos.y, 0.05f), false);
    }
}

void QD2_FluidSimulation::updateSound()
{
    if (m_fxController == nullptr || m_ownerActor == nullptr)
        return;
    const f32 z = m_ownerActor->getDepth();
    const Vec3d emitAt(m_spawnPos.x, m_spawnPos.y, z);
    if (m_isEmitting)
    {
        if (m_emitSoundHandle == -1)
        {
            m_emitSoundHandle = static_cast<i32>(m_fxController->playFX(m_emitSoundFx));
            m_fxController->setFXPosFromHandle(static_cast<u32>(m_emitSoundHandle), emitAt, true);
        }
        else
        {
            m_fxController->setFXPosFromHandle(static_cast<u32>(m_emitSoundHandle), emitAt, true);
        }
    }
    else if (m_emitSoundHandle != -1)
    {
        m_fxController->stopFXFromHandle(static_cast<u32>(m_emitSoundHandle), false, false, false);
        m_emitSoundHandle = -1;
    }
    if (m_flowSoundHandle == -1)
    {
        m_flowSoundHandle = static_cast<i32>(m_fxController->playFX(m_flowSoundFx));
        m_fxController->setFXPosFromHandle(static_cast<u32>(m_flowSoundHandle), emitAt, true);
    }
    Vec2d target = m_soundPos;
    if (const GameManager* game = GameManager::s_instance)
    {
        Vec2d sum(0.0f, 0.0f);
        u32 found = 0;
        const PlayerIterator it(FluidSimPlayerFlags);
        u32 index = 0, end = 0, offset = 0;
        it.init(index, end, offset, game->getPlayerIteratorBase());
        for (it.browse(index, end, offset); index < end; ++index, it.browse(index, end, offset))
        {
            const Player* player = game->getPlayer(it.slotOf(index, end, offset));
            const Actor* actor = player != nullptr ? player->getActor() : nullptr;
            if (actor == nullptr)
                continue;
            sum += actor->get2DPos();
            ++found;
        }
        if (found > 0)
            target = sum * (1.0f / static_cast<f32>(found));
    }
    m_meanSpeed = 0.0f;
    if (!m_particles.empty())
    {
        f32 speedSum = 0.0f;
        f32 bestSq = 9999.9f;
        Vec2d point = m_soundPos;
        for (const QD2_FluidSimulationParticle* p : m_particles)
        {
            speedSum += std::sqrt(fluidSimLengthSq(p->m_speed));
            if (p->m_neighbourCount < 4)
                continue;
            const f32 dSq = fluidSimLengthSq(p->m_pos - target);
            if (dSq < bestSq)
            {
                bestSq = dSq;
                point = p->m_pos;
            }
        }
        m_soundPos += (point - m_soundPos) * (3.0f * m_dt);
        m_meanSpeed = std::min(speedSum / static_cast<f32>(m_particles.size()), m_soundSpeedMax);
        m_fxController->setFXPosFromHandle(static_cast<u32>(m_flowSoundHandle), Vec3d(m_soundPos.x, m_soundPos.y, z),
                                           true);
    }
    if (m_soundComponent != nullptr)
    {
        static const StringID fluidInput("fluid");
        m_soundComponent->setInputIfChanged(fluidInput, m_soundSpeedMax != 0.0f ? m_meanSpeed / m_soundSpeedMax : 0.0f);
    }
}

void QD2_FluidSimulation::DRCJustCaughtParticles()
{
    if (m_fxController == nullptr)
        return;
    const u32 handle = m_fxController->playFX(m_catchFx);
    m_fxController->setFXPosFromHandle(handle, Vec3d(m_touchPoint.x, m_touchPoint.y, 0.0f), true);
}

void QD2_FluidSimulation::DRCJustReleaseParticles()
{
    if (m_fxController == nullptr)
        return;
    const u32 handle = m_fxController->playFX(m_releaseFx);
    m_fxController->setFXPosFromHandle(handle, Vec3d(m_touchPoint.x, m_touchPoint.y, 0.0f), true);
}

void QD2_FluidSimulation::processDigging(const EventDigging* event)
{
    const f32 depth = m_ownerActor != nullptr ? m_ownerActor->getDepth() : 0.0f;
    if (event == nullptr || m_cellParticles == nullptr || event->getIsRefill() ||
        !(std::fabs(event->getDigZ() - depth) <= 1.0f))
        return;
    processDiggingRasterizationCapsuleShape(event->getDigFrom(), event->getDigTo(), event->getDigRadius());
}

void QD2_FluidSimulation::digColumnsRows(f32 loX, f32 hiX, f32 loY, f32 hiY, i32& x0, i32& x1, i32& y0, i32& y1) const
{
    const f32 c = m_cellSize;
    x0 = Math::checkedFloatToInt<i32>(std::clamp((loX - (m_gridOrigin.x + c)) * m_invCellSize, 0.0f, m_gridWidthF));
    x1 = Math::checkedFloatToInt<i32>(
        std::clamp((hiX - (m_gridOrigin.x - 2.0f * c)) * m_invCellSize, 0.0f, m_gridWidthF));
    y0 = Math::checkedFloatToInt<i32>(std::clamp((loY - (m_gridOrigin.y + c)) * m_invCellSize, 0.0f, m_gridHeightF));
    y1 = Math::checkedFloatToInt<i32>(
        std::clamp((hiY - (m_gridOrigin.y - 2.0f * c)) * m_invCellSize, 0.0f, m_gridHeightF));
}

void QD2_FluidSimulation::processDiggingRasterizationCapsuleShape(const Vec2d& start, const Vec2d& end, f32 radius)
{
    if (m_cellParticles == nullptr)
        return;
    // The dig is rasterised on the grid: each cell of the shape's range is
    // judged by its centre, and its particles are measured from one point
    // chosen by that centre (an end, or the centre's foot on the segment).
    // R carries one cell of margin, so every particle within the dig radius
    // itself goes; the corner margin of the reach takes in the cells whose
    // centre lies just outside R.
    const f32 c = m_cellSize;
    const f32 r = c + radius;
    const f32 reachSq = r * r + 2.0f * c * c;
    const Vec2d along = end - start;
    const f32 lengthSq = fluidSimLengthSq(along);
    i32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (lengthSq < 0.00001f)
    {
        digColumnsRows(start.x - r, start.x + r, start.y - r, start.y + r, x0, x1, y0, y1);
        for (i32 y = y0; y < y1; ++y)
            for (i32 x = x0; x < x1; ++x)
            {
                const Vec2d centre = Vec2d(static_cast<f32>(x), static_cast<f32>(y)) * c + m_halfCell + m_gridOrigin;
                if (fluidSimLengthSq(centre - start) < reachSq)
                    checkAndDestroyParticles(x, y, start, r);
            }
        return;
    }
    const Vec2d u = along * (1.0f / std::sqrt(lengthSq));
    digColumnsRows(std::min(start.x, end.x) - r, std::max(start.x, end.x) + r, std::min(start.y, end.y) - r,
                   std::max(start.y, end.y) + r, x0, x1, y0, y1);
    for (i32 y = y0; y < y1; ++y)
        for (i32 x = x0; x < x1; ++x)
        {
            const Vec2d centre = Vec2d(static_cast<f32>(x), static_cast<f32>(y)) * c + m_halfCell + m_gridOrigin;
            const Vec2d fromStart = centre - start;
            const f32 t = u.x * fromStart.x + u.y * fromStart.y;
            if (t < 0.0f)
            {
                if (fluidSimLengthSq(fromStart) < reachSq)
                    checkAndDestroyParticles(x, y, start, r);
            }
            else if (u.x * (centre.x - end.x) + u.y * (centre.y - end.y) > 0.0f)
            {
                if (fluidSimLengthSq(centre - end) < reachSq)
                    checkAndDestroyParticles(x, y, end, r);
            }
            else if (std::fabs(u.x * fromStart.y - u.y * fromStart.x) < r)
            {
                checkAndDestroyParticles(x, y, start + u * t, r);
            }
        }
}

void QD2_FluidSimulation::checkAndDestroyParticles(i32 x, i32 y, const Vec2d& point, f32 radius)
{
    QD2_FluidSimulationParticle* p = getCellHead(x, y);
    while (p != nullptr)
    {
        if (fluidSimLengthSq(p->m_pos - point) < radius * radius)
        {
            // Deletion moves another particle into this record: walk the
            // cell again from its first particle.
            delParticle(p);
            p = getCellHead(x, y);
        }
        else
        {
            p = p->m_nextInCell;
        }
    }
}

void QD2_FluidSimulation::updateFluidParticlesMesh(ZOR_Mesh& mesh, f32)
{
    if (mesh.m_vertexBufferPair[0] != nullptr && mesh.m_vertexBufferPair[1] != nullptr)
        mesh.m_vertexBuffer =
            mesh.m_vertexBuffer == mesh.m_vertexBufferPair[0] ? mesh.m_vertexBufferPair[1] : mesh.m_vertexBufferPair[0];
    ZOR_VertexBuffer* buffer = mesh.m_vertexBuffer;
    if (buffer == nullptr || mesh.m_elements.empty())
        return;
    // The buffer holds no more quads than it was made for.
    const u32 count = std::min(m_particles.size(), buffer->m_nVertex / 4);
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return;
    auto* vertices = static_cast<VertexQI_2TC*>(mapped);
    for (u32 i = 0; i < count; ++i)
    {
        const QD2_FluidSimulationParticle* p = m_particles[i];
        VertexQI_2TC::setData(vertices + 4 * i, p->m_pos.x, p->m_pos.y, p->m_prevPos.x, p->m_prevPos.y, p->m_color);
    }
    buffer->Unlock();
    mesh.m_elements[0].m_count = 6 * count;
}
} // namespace ZOR
