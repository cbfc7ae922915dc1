// Particles drawn as animation meshes: the generator hands one instance per
// live particle to the animation manager under its mesh id, the manager
// fills its batch and queues it, and the read-back shows each patch of the
// animation's frame at the particle's place and size, with its own part of
// the texture, and nothing around it.

#include "../../support/TestData.h"
#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"
#include "StillParticle.h"

#include "core/log/Log.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class QuarterTexture : public Texture
{
public:
    QuarterTexture() : Texture(Path("quarters.tga")) { m_physicallyLoaded = true; }
};

// The crowd fixture of the anim-mesh-vertex tests, served with the shader
// groups by the fixture's file manager.
class LoadedMesh : public AnimMeshVertexResource
{
public:
    LoadedMesh() : AnimMeshVertexResource(Path("fx/crowd.asc")) {}
    void markLoaded() { m_physicallyLoaded = true; }
};

class ParticleAnimMeshDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Four quarters of 2 x 2 texels: red, green (first rows), magenta,
        // yellow: the parts the crowd's UV sets name. Texel bytes are blue,
        // green, red, alpha.
        const u8 colours[4][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};
        std::vector<u8> quarters;
        for (u32 row = 0; row < 4; ++row)
            for (u32 column = 0; column < 4; ++column)
                quarters.insert(quarters.end(), colours[2 * (row / 2) + column / 2],
                                colours[2 * (row / 2) + column / 2] + 4);
        m_adapter->loadFromMemory(quarters.data(), Size(4.0f, 4.0f), &m_texture, Texture::PF_RGBA, false, 1);
        std::ifstream in(ZOR::Test::testDataFolder() + "/amv/crowd.asc", std::ios::binary);
        m_files.put(Path("fx/crowd.asc"),
                    std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ASSERT_TRUE(m_mesh.tryLoadFile());
        m_mesh.markLoaded();
        m_view = createListView();
        m_views.push_back(m_view);
        m_anims = std::make_unique<AnimManager>();
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        m_generator.reset();
        m_anims.reset();
        m_mesh.flushPhysicalData();
        if (m_adapter)
            m_adapter->cleanupTexture(&m_texture);
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    // A still particle of size 8 at (x, 14) playing the first frame of
    // "bob": its body [-1, 1] x [0, 2] (the red quarter) over its legs
    // [-1, 1] x [-1, 0] (the green quarter), scaled by the size.
    ZOR_ParticleGenerator& start(f32 x)
    {
        m_template.m_amvResource = ResourceID(&m_mesh);
        m_template.m_amvAnimName = StringID("bob");
        m_generator = ::ZOR::Test::makeStillParticle(m_template, m_texture, 8.0f, Vec3d(x, 14.0f, 0.0f));
        return *m_generator;
    }

    LoadedMesh m_mesh;
    QuarterTexture m_texture;
    View* m_view = nullptr;
    vector<View*> m_views;
    std::unique_ptr<AnimManager> m_anims;
    ZOR_ParticleGenerator_Template m_template;
    std::unique_ptr<ZOR_ParticleGenerator> m_generator;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(ParticleAnimMeshDrawTest, EachParticleDrawsItsFramesPatchesThroughTheAnimationManager)
{
    ZOR_ParticleGenerator& g = start(32.0f);
    m_anims->animMeshVertexStart(true);
    g.update(0.1f, false);
    ASSERT_EQ(g.getAliveCount(), 1u);
    ASSERT_GE(g.getParameters().m_amvId, 0);
    EXPECT_EQ(static_cast<u32>(g.getParameters().m_amvId),
              m_anims->getAnimMeshVertexIdFromMaterial(g.getParameters().m_material));
    ASSERT_TRUE(g.drawParticles(nullptr, m_views, false));
    m_anims->fillAnimMeshVertex();
    m_anims->AnimMeshVertexDraw(*m_view);

    const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
    ASSERT_EQ(list.getCount(), 1u);
    clearToBlue();
    for (u32 i = 0; i < list.getCount(); ++i)
        list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
    const std::vector<u8> pixels = readBack();
    for (const std::string& line : m_log->lineList(LogLevel::Error))
        ADD_FAILURE() << line;

    struct Probe
    {
        u32 x, y;
        u32 r, g, b;
    };
    // Body x 24 to 40, y 14 to 30; legs x 24 to 40, y 6 to 14. Each shows
    // the middle of its texel at its centre, where no neighbour blends in.
    const Probe probes[] = {
        {32, 22, 254, 0, 0}, // body, red
        {32, 10, 0, 254, 0}, // legs, green
        {32, 3, 0, 0, 255},  // below
        {21, 18, 0, 0, 255}, // beside
        {43, 10, 0, 0, 255},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y), p.r, p.g, p.b, 3))
            << "pixel (" << p.x << ", " << p.y
            << "): " << ZOR::Test::hex(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y));
}
} // namespace
} // namespace ZOR
