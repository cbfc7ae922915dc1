#pragma once

#include "core/types.h"
#include "engine/scheduler/Scheduler.h"

// The per-frame work on the particles of one generator, run as a scheduler
// job: prewarm, one of the three mode updates, phases and life curves,
// quads, bounding box and animation-mesh instances.

namespace ZOR
{
class ZOR_ParticleGenerator;
struct ZOR_Particle;

struct JobUpdateParticleContext
{
    f32 m_dt = 0.0f;
    bool m_noEmission = false;
    ZOR_ParticleGenerator* m_generator = nullptr;
};

class JobUpdateParticle : public Job
{
public:
    static constexpr u32 _jobTag_UpdateParticle = 0x50415254u;

    // Owned by its generator: running it never deletes it.
    explicit JobUpdateParticle(ZOR_ParticleGenerator* generator) : Job(true) { m_context.m_generator = generator; }

    u32 getTag() const override { return _jobTag_UpdateParticle; }
    void execute(bool publishNow) override;
    // Publishes the work bounding box when the job ran without publishing.
    void synchronize();

    JobUpdateParticleContext m_context;
};

void mainJobUpdateParticle(JobUpdateParticleContext* context, bool publishNow);
void updateModeFollow(ZOR_ParticleGenerator* generator, f32 dt, bool noEmission);
void updateModeComplex(ZOR_ParticleGenerator* generator, f32 dt, bool noEmission);
void updateModeManual(ZOR_ParticleGenerator* generator, f32 dt);
// Phase blend and life curves on colour, alpha and size.
void updateBlendings(ZOR_Particle* p, ZOR_ParticleGenerator* generator);
// The phase blend at e seconds into the phase.
void updateBlend(ZOR_Particle* p, f32 e);
} // namespace ZOR
