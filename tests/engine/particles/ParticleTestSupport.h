#pragma once

// What the particle tests share: an adapter for the generators' meshes, a
// loaded texture, a template built in code, and a generator set up from it
// with the shared particle random generator seeded.

#include "../../support/PlainGFXAdapter.h"
#include "core/file/Path.h"
#include "core/math/Spline.h"
#include "core/string/String8.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Texture.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR::Test
{
class ParticleAdapter : public PlainGFXAdapter
{
public:
    ~ParticleAdapter() override
    {
        removeSpriteIndexBuffer();
        for (u32 frame = 0; frame < 4; ++frame)
            m_vertexBufferManager.cleanEndOfFrame();
        m_vertexBufferManager.deleteDynamicRingVB();
    }
};

class LoadedTexture : public Texture
{
public:
    LoadedTexture() : Texture(Path("particle.tga"))
    {
        m_physicallyLoaded = true;
        m_width = 16;
        m_height = 16;
    }
    void setLoaded(bool loaded) { m_physicallyLoaded = loaded; }
};

// A straight ramp curve from a to b over the input range [0, 1] (two
// linear keys), active.
inline void setRamp(ParCurve& curve, const Vec3d& a, const Vec3d& b)
{
    curve.m_spline.clear();
    curve.m_spline.AddSplinePoint(Spline::SplinePoint(a, 0.0f), true);
    curve.m_spline.AddSplinePoint(Spline::SplinePoint(b, 1.0f), true);
    curve.m_min = Vec3d(0.0f, 0.0f, 0.0f);
    curve.m_max = Vec3d(1.0f, 1.0f, 1.0f);
    curve.m_timeRange = 1.0f;
    curve.computeInvTimeRange();
}

// One phase of the given duration, white, size 1, without a blend toward
// the next phase.
inline ParPhase phaseOf(f32 duration)
{
    ParPhase phase;
    phase.m_duration = duration;
    phase.m_blendToNext = false;
    return phase;
}

class ParticleTest : public ::testing::Test
{
protected:
    static constexpr i64 Seed = 12345;

    ParticleTest() { String8::createThreadsData(); }
    ~ParticleTest() override { String8::deleteThreadsData(); }

    void SetUp() override
    {
        m_adapter = std::make_unique<ParticleAdapter>();
        resetTemplate();
    }
    // Template defaults, then: 100 particles, one phase of 1 s, no speed
    // variation, velocity along the emission direction; the shared random
    // generator reseeded.
    void resetTemplate()
    {
        m_generator.reset();
        ZOR_ParticleGenerator::randomLCG.setSeed(Seed);
        m_template = ZOR_ParticleGenerator_Template();
        ParticleGeneratorParameters& p = m_template.getParameters();
        p.m_maxParticles = 100;
        p.m_phases.push_back(phaseOf(1.0f));
        p.m_phaseCount = 1;
        p.m_speedVariation = 0.0f;
        p.m_velocityFromShape = false;
    }
    void TearDown() override
    {
        m_generator.reset();
        m_adapter.reset();
    }

    // A generator on the template as it now stands, drawing with the
    // loaded texture, placed at position and emitting toward +x.
    ZOR_ParticleGenerator& start(const Vec3d& position = Vec3d(0.0f, 0.0f, 0.0f))
    {
        m_generator = std::make_unique<ZOR_ParticleGenerator>();
        m_generator->init(&m_template);
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &m_texture);
        m_generator->setMaterial(material);
        m_generator->getParameters().m_position = position;
        m_generator->getParameters().setVelocity(Vec3d(1.0f, 0.0f, 0.0f));
        return *m_generator;
    }

    // The live particles, in slot order.
    std::vector<const ZOR_Particle*> alive() const
    {
        std::vector<const ZOR_Particle*> out;
        for (u32 i = 0; i < m_generator->getCapacity(); ++i)
            if (m_generator->getParticles()[i].isAlive())
                out.push_back(&m_generator->getParticles()[i]);
        return out;
    }

    std::unique_ptr<ParticleAdapter> m_adapter;
    LoadedTexture m_texture;
    ZOR_ParticleGenerator_Template m_template;
    std::unique_ptr<ZOR_ParticleGenerator> m_generator;
};
} // namespace ZOR::Test
