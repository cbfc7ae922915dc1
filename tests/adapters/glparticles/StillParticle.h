#pragma once

// A generator whose one particle stands still for 10 s at a place, square and
// textured: what the particle draw tests look at. The seed is fixed, so every
// run emits the same particle.

#include "engine/display/Texture.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <memory>

namespace ZOR::Test
{
inline std::unique_ptr<ZOR_ParticleGenerator> makeStillParticle(ZOR_ParticleGenerator_Template& tpl, Texture& texture,
                                                                f32 size, const Vec3d& pos)
{
    ZOR_ParticleGenerator::randomLCG.setSeed(7);
    ParticleGeneratorParameters& p = tpl.getParameters();
    p.m_maxParticles = 4;
    ParPhase phase;
    phase.m_duration = 10.0f;
    phase.m_blendToNext = false;
    phase.m_sizeMin = Vec2d(size, size);
    phase.m_sizeMax = Vec2d(size, size);
    p.m_phases.push_back(phase);
    p.m_phaseCount = 1;
    p.m_speedMin = 0.0f;
    p.m_speedVariation = 0.0f;
    p.m_emitInterval = 1.0f;
    p.m_emitAtStart = true;
    auto generator = std::make_unique<ZOR_ParticleGenerator>();
    generator->init(&tpl);
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    generator->setMaterial(material);
    generator->getParameters().m_position = pos;
    generator->getParameters().setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
    return generator;
}
} // namespace ZOR::Test
