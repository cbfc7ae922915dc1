// Reads arbitrary bytes as a cooked particle generator template. Whatever is
// read completely writes back to the same bytes, and a generator on that
// template runs its modes, prewarm, flips, stop and reset without fault and
// within its pool.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/Texture.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
class QuietAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "fuzz"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
    void endOfFrame()
    {
        for (u32 frame = 0; frame < 3; ++frame)
            m_vertexBufferManager.cleanEndOfFrame();
    }
};

class LoadedTexture : public Texture
{
public:
    LoadedTexture() : Texture(Path("fuzz.tga"))
    {
        m_physicallyLoaded = true;
        m_width = 8;
        m_height = 8;
    }
};

void run(ZOR_ParticleGenerator& g, u32 updates, f32 dt, bool noEmission)
{
    for (u32 i = 0; i < updates; ++i)
    {
        g.update(dt, noEmission);
        check(g.getAliveCount() <= g.getCapacity());
        check(g.getQuadCount() <= g.getCapacity());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    static QuietAdapter* adapter = new QuietAdapter();
    static LoadedTexture* texture = new LoadedTexture();
    if (size > 1 << 16)
        return 0;
    ZOR_ParticleGenerator_Template tpl;
    if (!Fuzz::readCookedRoundTrip(data, size, tpl))
        return 0;

    // The same first state for every input: runs repeat.
    ZOR_ParticleGenerator::randomLCG.setSeed(1);
    {
        GFX_MATERIAL material;
        material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, texture);
        ZOR_ParticleGenerator g;
        g.init(&tpl);
        g.setMaterial(material);
        g.getParameters().m_position = Vec3d(1.0f, 2.0f, 0.0f);
        g.getParameters().setVelocity(Vec3d(0.0f, 1.0f, 0.0f));
        run(g, 20, 1.0f / 30.0f, false);
        g.setFlip(true);
        g.m_rotation = 0.5f;
        g.m_scale = Vec2d(2.0f, 0.5f);
        run(g, 10, 0.25f, false);
        g.stop();
        run(g, 3, 1.0f / 30.0f, (size & 1) != 0);

        // The manual mode on a few particles.
        g.getParameters().m_generatorMode = 2;
        g.spawnNParticle(8, 0.5f);
        for (u32 i = 0; i < 8; ++i)
            g.updateManualParticle(i, Vec3d(static_cast<f32>(i), 0.0f, 0.0f), Vec3d(1.0f, 0.0f, 0.0f), 0.0f);
        run(g, 5, 1.0f / 30.0f, false);
    }
    adapter->endOfFrame();
    return 0;
}
