// Particles drawn as quads through the GL adapter and read back: the quads
// of the last update uploaded into the mesh, queued in the main z-list and
// drawn in the generator's colour factor, nothing around them.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"
#include "StillParticle.h"

#include "core/log/Log.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/particles/ZOR_ParticleGenerator.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"

#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A white 2 x 2 texture the materials accept as loaded.
class WhiteTexture : public Texture
{
public:
    WhiteTexture() : Texture(Path("white.tga")) { m_physicallyLoaded = true; }
};

class ParticleDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::vector<u8> white(2 * 2 * 4, 0xFF);
        m_adapter->loadFromMemory(white.data(), Size(2.0f, 2.0f), &m_texture, Texture::PF_RGBA, false, 1);
        m_view = createListView();
        m_views.push_back(m_view);
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        m_generator.reset();
        if (m_adapter)
            m_adapter->cleanupTexture(&m_texture);
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    // A still 16 x 16 particle at (32, 16), white, living 10 s: the screen
    // pass counts in pixels.
    ZOR_ParticleGenerator& start()
    {
        m_generator = ::ZOR::Test::makeStillParticle(m_template, m_texture, 16.0f, Vec3d(32.0f, 16.0f, 0.0f));
        return *m_generator;
    }

    // Draws what the view's main list holds and reads the screen back.
    std::vector<u8> drawList()
    {
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        EXPECT_EQ(list.getCount(), 1u);
        clearToBlue();
        for (u32 i = 0; i < list.getCount(); ++i)
            list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
        return readBack();
    }

    View* m_view = nullptr;
    vector<View*> m_views;
    WhiteTexture m_texture;
    ZOR_ParticleGenerator_Template m_template;
    std::unique_ptr<ZOR_ParticleGenerator> m_generator;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(ParticleDrawTest, AQuadShowsInTheColourFactorAndNothingAroundIt)
{
    m_template.m_boundsFromParticles = 1;
    ZOR_ParticleGenerator& g = start();
    // The global colour tints the white particle red.
    g.m_globalColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_NE(g.getLoadedTexture(), nullptr);
    g.update(0.1f, false);
    ASSERT_EQ(g.getAliveCount(), 1u);
    ASSERT_EQ(g.getQuadCount(), 1u);
    ASSERT_TRUE(g.drawParticles(nullptr, m_views, false));
    const ZOR_VertexBuffer* first = g.m_mesh.m_vertexBuffer;
    EXPECT_EQ(g.m_mesh.m_elements[0].m_count, 6u);
    // The fog manager tests the generator's published box: the 16 x 16
    // particle at (32, 16) spans x 24 to 40 and y 8 to 24 (grown by its
    // half diagonal).
    const AABB& fogBox = g.m_mesh.getCommonParam().m_fogVolume;
    const AABB& published = g.getBoundingBox();
    EXPECT_LT(published.getMin().x, 24.5f);
    EXPECT_GT(published.getMax().y, 23.5f);
    EXPECT_EQ(fogBox.getMin(), published.getMin());
    EXPECT_EQ(fogBox.getMax(), published.getMax());
    const std::vector<u8> pixels = drawList();
    for (const std::string& line : m_log->lineList(LogLevel::Error))
        ADD_FAILURE() << line;

    struct Probe
    {
        u32 x, y;
        u32 r, g, b;
    };
    // The quad covers x 24 to 40 and y 8 to 24.
    const Probe probes[] = {
        {32, 16, 254, 0, 0}, {26, 10, 254, 0, 0}, {38, 22, 254, 0, 0}, // inside
        {20, 16, 0, 0, 255}, {44, 16, 0, 0, 255}, {32, 4, 0, 0, 255},  {32, 28, 0, 0, 255},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y), p.r, p.g, p.b, 3))
            << "pixel (" << p.x << ", " << p.y
            << "): " << ZOR::Test::hex(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y));

    // The next frame fills the other buffer of the pair.
    m_adapter->getZlistManager().getNode(*m_view)->m_mainList.reset();
    g.update(0.1f, false);
    ASSERT_TRUE(g.drawParticles(nullptr, m_views, false));
    EXPECT_NE(g.m_mesh.m_vertexBuffer, first);
}
} // namespace
} // namespace ZOR
