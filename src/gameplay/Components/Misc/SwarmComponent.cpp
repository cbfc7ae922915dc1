#include "gameplay/Components/Misc/SwarmComponent.h"

#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Misc/MaterialPathCopy.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 SwarmPi = 3.14159265358979f;
constexpr f32 SwarmTwoPi = 2.0f * SwarmPi;
// Degrees to radians; applied to the radian angle when it is handed to the
// generator, so the drawn particles turn only a little.
constexpr f32 DrawAngleScale = 0.017453292f;

f32 swarmDraw()
{
    return Seeder::getSharedSeeder().getFloat();
}
} // namespace

void SwarmComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializeMaterialWithPathCopy(serializer, flags, m_materialPathCopy, m_material);
    serializer->Serialize("particleCount", m_particleCount);
    serializer->Serialize("spawnRadius", m_spawnRadius);
    serializer->Serialize("initialSpeed", m_initialSpeed);
    serializer->Serialize("bestPointChance", m_bestPointChance);
    serializer->Serialize("targetChance", m_targetChance);
    serializer->Serialize("targetPeriod", m_targetPeriod);
    serializer->Serialize("windFactor", m_windFactor);
    serializer->Serialize("spinFactor", m_spinFactor);
    serializer->Serialize("attractFactor", m_attractFactor);
    serializer->Serialize("memoryFactor", m_memoryFactor);
    serializer->Serialize("friction", m_friction);
    serializer->Serialize("acceleration", m_acceleration);
    if (serializer->OpenGroup("generator"))
    {
        m_generator.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void SwarmComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    m_material.onLoaded(getTemplateResources());
    m_generator.onLoaded(getTemplateResources());
}

void SwarmComponent_Template::onTemplateDelete(bool keep)
{
    m_material.onUnLoaded(getTemplateResources());
    GraphicComponent_Template::onTemplateDelete(keep);
}

const SwarmComponent_Template* SwarmComponent::getSwarmTemplate() const
{
    return getTemplateAs<SwarmComponent_Template>();
}

Vec2d SwarmComponent::randomDiscPoint() const
{
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    const f32 r = swarmDraw();
    const f32 t = swarmDraw();
    const f32 radius = (tpl != nullptr ? tpl->m_spawnRadius : 0.0f) * r;
    const Vec2d centre = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    return centre + Vec2d(std::cos(SwarmTwoPi * t), std::sin(SwarmTwoPi * t)) * radius;
}

void SwarmComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    // The members follow the generator's particles: the generator's bound.
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    m_particleCount = tpl != nullptr && m_actor != nullptr
                          ? boundDataCount(tpl->m_particleCount, ZOR_ParticleGenerator::MaxParticles,
                                           m_actor->getUserFriendly().cStr(), "particleCount")
                          : 0u;
    initGenerator();
    initParticles();
    updateSwarmComponentAABB();
}

void SwarmComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    m_generator->computeAMVInfos();
}

void SwarmComponent::onUnloadResources()
{
    m_generator->releaseAMVInfos();
    GraphicComponent::onUnloadResources();
}

void SwarmComponent::initGenerator()
{
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_generator->init(&tpl->m_generator);
    ParticleGeneratorInstanceParameters& params = m_generator->getParameters();
    params.m_maxParticles = m_particleCount;
    params.m_generatorMode = 2;
    m_generator->setMaxParticles(m_particleCount);
    m_generator->setMaterial(tpl->m_material);
    params.m_position = m_actor->getPos();
    if (m_particleCount > 0)
        m_generator->spawnNParticle(m_particleCount, 0.0f);
}

void SwarmComponent::initParticles()
{
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    m_members.clear();
    if (tpl == nullptr)
        return;
    m_members.resize(m_particleCount);
    for (u32 i = 0; i < m_members.size(); ++i)
    {
        ParticleData& member = m_members[i];
        member.m_pos = randomDiscPoint();
        const f32 s = swarmDraw();
        const f32 u = swarmDraw();
        member.m_velocity = Vec2d(std::cos(SwarmTwoPi * u), std::sin(SwarmTwoPi * u)) * (tpl->m_initialSpeed * s);
        member.m_bestPos = Vec2d(0.0f, 0.0f);
        member.m_bestDistSq = 0.0f;
        member.m_angle = SwarmTwoPi * swarmDraw();
        m_generator->changeManualParticleState(i, true);
    }
    m_swarmBest = Vec2d(0.0f, 0.0f);
}

void SwarmComponent::onForceMove()
{
    GraphicComponent::onForceMove();
    for (ParticleData& member : m_members)
    {
        member.m_pos = randomDiscPoint();
        member.m_bestDistSq = 0.0f;
    }
    m_swarmBestDistSq = 0.0f;
}

void SwarmComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    m_targetTimer -= dt;
    if (m_targetTimer <= 0.0f)
    {
        m_target = randomDiscPoint();
        m_targetTimer = tpl->m_targetPeriod;
        m_swarmBestDistSq = 0.0f;
        for (ParticleData& member : m_members)
            member.m_bestDistSq = 0.0f;
    }
    updateGenerator(dt);
    updateParticles(dt);
    updateSwarmComponentAABB();
}

void SwarmComponent::updateGenerator(f32 dt)
{
    if (m_actor == nullptr)
        return;
    m_generator->startManualUpdate(m_actor->getPos());
    if (!m_members.empty())
        m_generator->update(dt, false);
}

void SwarmComponent::updateParticles(f32 dt)
{
    const SwarmComponent_Template* tpl = getSwarmTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;

    for (ParticleData& member : m_members)
    {
        const f32 d = (member.m_pos - m_target).sqrnorm();
        if (m_swarmBestDistSq == 0.0f || d < m_swarmBestDistSq)
        {
            m_swarmBest = member.m_pos;
            m_swarmBestDistSq = d;
        }
        if (member.m_bestDistSq == 0.0f || d < member.m_bestDistSq)
        {
            member.m_bestPos = member.m_pos;
            member.m_bestDistSq = d;
        }
    }

    const PhysWorld* world = PhysWorld::getptr();
    const f32 z = m_actor->getDepth();
    for (u32 i = 0; i < m_members.size(); ++i)
    {
        ParticleData& member = m_members[i];
        if (world != nullptr)
        {
            PhysActorForces winds;
            world->getWindForces(member.m_pos, member.m_velocity, z, winds);
            Vec2d wind(0.0f, 0.0f);
            u32 count = 0;
            for (const PhysActorForce& force : winds)
            {
                if (count++ >= MaxWindForces)
                    break;
                wind += force.m_force;
            }
            member.m_velocity += wind * (tpl->m_windFactor * dt);
        }

        const f32 o = swarmDraw();
        Vec2d attractor(0.0f, 0.0f);
        if (o < tpl->m_bestPointChance)
            attractor = m_swarmBest;
        else if (o < tpl->m_targetChance)
            attractor = m_target;
        const bool hasAttractor = attractor.x != 0.0f || attractor.y != 0.0f;
        if (hasAttractor && (attractor - member.m_pos).sqrnorm() > MinPullDistSq)
        {
            const f32 m = swarmDraw();
            const f32 n = swarmDraw();
            const Vec2d pull = (attractor - member.m_pos) * (m * tpl->m_attractFactor) +
                               (member.m_bestPos - member.m_pos) * (n * tpl->m_memoryFactor);
            member.m_velocity += (pull * tpl->m_acceleration - member.m_velocity * tpl->m_friction) * dt;
        }

        member.m_pos += member.m_velocity * dt;
        member.m_angle += member.m_velocity.norm() * tpl->m_spinFactor * dt;
        if (member.m_angle > SwarmPi)
            member.m_angle -= SwarmTwoPi;
        else if (member.m_angle < -SwarmPi)
            member.m_angle += SwarmTwoPi;

        m_generator->updateManualParticle(i, Vec3d(member.m_pos, z), Vec3d(member.m_velocity, 0.0f),
                                          member.m_angle * DrawAngleScale);
    }
}

void SwarmComponent::updateSwarmComponentAABB()
{
    if (m_actor != nullptr && !m_members.empty())
        m_actor->growAABB(m_generator->getBoundingBox());
}

void SwarmComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_members.empty())
        return;
    m_generator->m_alpha = getAlpha();
    m_generator->m_primitiveParam = m_primitiveParam;
    m_generator->render(this, views);
}
} // namespace ZOR
