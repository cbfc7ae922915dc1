#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/material/GFXMaterialSerializable.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <memory>
#include <vector>

// SwarmComponent: a cloud of small particles around the actor, moved by a
// particle-swarm scheme. A target wanders in a disc around the actor; every
// member remembers the point of its path closest to the target, the swarm
// the closest point any member reached; members are pulled at random towards
// one of them, pushed by the wind and slowed by friction. A particle
// generator in manual mode only draws them.

namespace ZOR
{
class SwarmComponent : public GraphicComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SwarmComponent, GraphicComponent)

public:
    // One member.
    struct ParticleData
    {
        Vec2d m_pos = Vec2d(0.0f, 0.0f);
        Vec2d m_velocity = Vec2d(0.0f, 0.0f);
        // The member's closest point to the current target.
        Vec2d m_bestPos = Vec2d(0.0f, 0.0f);
        // Radians, kept in [-pi, pi].
        f32 m_angle = 0.0f;
        // Squared distance of m_bestPos to the target; 0 means none yet.
        f32 m_bestDistSq = 0.0f;
    };

    // Members closer than this (squared: 1.5 units) to their attractor are
    // not pulled.
    static constexpr f32 MinPullDistSq = 2.25f;
    // Wind forces taken into account at most.
    static constexpr u32 MaxWindForces = 10;

    SwarmComponent() : m_generator(std::make_unique<ZOR_ParticleGenerator>()) {}
    ~SwarmComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceLoaded() override;
    void onUnloadResources() override;
    void onForceMove() override;
    void Update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;

    virtual void initGenerator();
    virtual void updateGenerator(f32 dt);
    virtual void updateParticles(f32 dt);
    virtual void initParticles();
    virtual void updateSwarmComponentAABB();

    const std::vector<ParticleData>& getMembers() const { return m_members; }
    const Vec2d& getSwarmBest() const { return m_swarmBest; }
    f32 getSwarmBestDistSq() const { return m_swarmBestDistSq; }
    const Vec2d& getTarget() const { return m_target; }
    f32 getTargetTimer() const { return m_targetTimer; }
    const ZOR_ParticleGenerator& getGenerator() const { return *m_generator; }

private:
    const class SwarmComponent_Template* getSwarmTemplate() const;
    // A uniform point of the spawn disc around the actor.
    Vec2d randomDiscPoint() const;

    // Held apart: the generator's own alignment is not the component's.
    std::unique_ptr<ZOR_ParticleGenerator> m_generator;
    std::vector<ParticleData> m_members;
    // The template's particleCount, bounded (onActorLoaded).
    u32 m_particleCount = 0;
    Vec2d m_swarmBest = Vec2d(0.0f, 0.0f);
    f32 m_swarmBestDistSq = 0.0f;
    Vec2d m_target = Vec2d(0.0f, 0.0f);
    f32 m_targetTimer = 0.0f;
};

class SwarmComponent_Template : public GraphicComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SwarmComponent_Template, GraphicComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SwarmComponent)

public:
    SwarmComponent_Template() = default;
    ~SwarmComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    Path m_materialPathCopy;
    GFXMaterialSerializable m_material;
    u32 m_particleCount = 300;
    f32 m_spawnRadius = 4.0f;
    f32 m_initialSpeed = 2.0f;
    f32 m_bestPointChance = 0.3f;
    f32 m_targetChance = 0.1f;
    f32 m_targetPeriod = 1.0f;
    f32 m_windFactor = 0.3f;
    f32 m_spinFactor = 0.1f;
    f32 m_attractFactor = 3.0f;
    f32 m_memoryFactor = 1.0f;
    f32 m_friction = 0.6f;
    f32 m_acceleration = 1.1f;
    ZOR_ParticleGenerator_Template m_generator;
};
} // namespace ZOR
