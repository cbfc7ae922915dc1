// A frieze built by the generic method and drawn through the GL adapter: its
// band lies along its points, placed by the frieze's position and scale, in
// its texture configuration's colour, and nothing is drawn around it; a
// frieze with vertex animation draws the same band from its animated mesh.
// An overlay frieze draws its sprites, their top corners moved by the
// displacement table.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"
#include "TestFrise.h"

#include "core/log/Log.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// A texture carrying an atlas, for the overlay's build.
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("sprites.tga")) { m_uvAtlas = atlas; }
};

class FriezeDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_views.push_back(m_view);
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        GLScreenPassTest::TearDown();
    }

    // A red band 1 high with a texture width of 1, drawn with the white
    // texture.
    void setBandConfig(FriseConfig& config)
    {
        config.m_height = 1.0f;
        config.m_width = 1.0f;
        FriseTextureConfig texture;
        texture.m_color = ColorInteger(255, 0, 0, 255);
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("white.tga");
        texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
        config.m_textures.push_back(texture);
    }

    // Vertex animation on or off, with a sway far below a pixel: the
    // animated band lies where the static one does.
    static void setSway(FriseConfig& config, bool animated)
    {
        config.m_vtxAnim.m_globalSpeed = animated ? 1.0f : 0.0f;
        config.m_vtxAnim.m_amplitudeX = 0.001f;
        config.m_vtxAnim.m_amplitudeY = 0.001f;
    }

    // Queues the frieze, draws its one primitive on a blue screen and reads
    // the screen back; logged errors fail the test.
    std::vector<u8> drawFrieze(Frise& frieze)
    {
        m_log->clear();
        frieze.batchPrimitives(m_views);
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        EXPECT_EQ(list.getCount(), 1u);
        clearToBlue();
        if (list.getCount() == 1)
            list[0].m_element->directDraw(m_pass, m_adapter, 0.0f, list[0].m_depth, 0.0f);
        std::vector<u8> pixels = readBack();
        for (const std::string& line : m_log->lineList(LogLevel::Error))
            ADD_FAILURE() << line;
        m_adapter->getZlistManager().resetAll();
        return pixels;
    }

    struct Probe
    {
        u32 x, y;
        bool drawn;
    };
    // Drawn probes show the colour, the others the blue screen.
    static void expectProbes(const std::vector<u8>& pixels, const std::vector<Probe>& probes, u8 r, u8 g, u8 b)
    {
        for (const Probe& p : probes)
        {
            const u32 pixel = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y);
            EXPECT_TRUE(p.drawn ? ZOR::Test::rgbNear(pixel, r, g, b, 3) : ZOR::Test::rgbNear(pixel, 0, 0, 255, 3))
                << "pixel (" << p.x << ", " << p.y << ")";
        }
    }

    void releaseFrames()
    {
        for (u32 frame = 0; frame < 5; ++frame)
            m_adapter->getVertexBufferManager().cleanEndOfFrame();
    }

    View* m_view = nullptr;
    vector<View*> m_views;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(FriezeDrawTest, GenericBandIsDrawnAlongThePoints)
{
    FriseConfig config;
    setBandConfig(config);
    for (const bool animated : {false, true})
    {
        SCOPED_TRACE(animated ? "animated mesh" : "static mesh");
        setSway(config, animated);
        TestFrise frieze;
        frieze.setConfig(&config);
        // An L of points: along x, then up; 8 pixels a unit, from (8, 8).
        frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(2.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(2.0f, 2.0f));
        frieze.setPos(Vec3d(8.0f, 8.0f, 0.0f));
        frieze.setScale(Vec2d(8.0f, 8.0f));
        frieze.forceRecomputeData(false);
        if (animated)
        {
            ASSERT_NE(frieze.getMeshAnimData(), nullptr);
            EXPECT_EQ(frieze.getMeshStaticData(), nullptr);
        }
        else
        {
            ASSERT_NE(frieze.getMeshStaticData(), nullptr);
            EXPECT_EQ(frieze.getMeshAnimData(), nullptr);
        }
        // Band of height 1 centred on the points: x 8 to 28 at y 4 to 12
        // along the first edge, then x 20 to 28 up to y 24.
        expectProbes(drawFrieze(frieze),
                     {
                         {10, 8, true},
                         {16, 5, true},
                         {16, 11, true},
                         {26, 20, true},
                         {22, 22, true}, // band
                         {4, 8, false},
                         {14, 20, false},
                         {34, 8, false},
                         {24, 28, false},
                         {40, 16, false}, // around
                     },
                     255, 0, 0);
    }
    releaseFrames();
}

// The queued static and animated meshes take the depth pre-pass bit from the
// frieze's occlusion setting, like every other drawn primitive.
TEST_F(FriezeDrawTest, QueuedMeshesFollowTheOcclusionSetting)
{
    FriseConfig config;
    setBandConfig(config);
    for (const bool animated : {false, true})
    {
        SCOPED_TRACE(animated ? "animated mesh" : "static mesh");
        setSway(config, animated);
        TestFrise frieze;
        frieze.setConfig(&config);
        frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(2.0f, 0.0f));
        frieze.forceRecomputeData(false);
        const struct
        {
            GFXOccludeInfo info;
            u32 flags;
        } cases[] = {{GFX_OCCLUDE_INFO_OCCLUDER, GFXPrimitive::PassFlag_ZPrepass},
                     {GFX_OCCLUDE_INFO_NOT_OCCLUDER, 0u},
                     {GFX_OCCLUDE_INFO_ZPASS_ONLY, GFXPrimitive::PassFlag_ZPrepass}};
        for (const auto& c : cases)
        {
            frieze.m_primitiveParamRunTime.m_occludeInfo = c.info;
            frieze.batchPrimitives(m_views);
            const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
            ASSERT_EQ(list.getCount(), 1u);
            EXPECT_EQ(list[0].m_element->getPassFilterFlag() & GFXPrimitive::PassFlag_ZPrepass, c.flags)
                << "occlusion " << static_cast<int>(c.info);
            m_adapter->getZlistManager().resetAll();
        }
    }
    releaseFrames();
}

TEST_F(FriezeDrawTest, ClosedRoundedSquareDrawsItsBandAllRound)
{
    FriseConfig config;
    setBandConfig(config);
    config.m_isSmoothVisual = true;
    config.m_smoothVisual = 2.0f;
    for (const bool animated : {false, true})
    {
        SCOPED_TRACE(animated ? "animated mesh" : "static mesh");
        setSway(config, animated);
        TestFrise frieze;
        frieze.setConfig(&config);
        // A closed 10 x 10 square turning clockwise, 2.5 pixels a unit, from
        // (4, 4): its band is 2.5 pixels wide along x and y 4 and 29.
        for (const Vec2d& p :
             {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 10.0f), Vec2d(10.0f, 10.0f), Vec2d(10.0f, 0.0f), Vec2d(0.0f, 0.0f)})
            frieze.m_pointList.addPoint(p);
        frieze.setPos(Vec3d(4.0f, 4.0f, 0.0f));
        frieze.setScale(Vec2d(2.5f, 2.5f));
        frieze.forceRecomputeData(false);
        ZOR_Mesh* mesh = animated
                             ? (frieze.getMeshAnimData() != nullptr ? &frieze.getMeshAnimData()->m_mesh : nullptr)
                             : (frieze.getMeshStaticData() != nullptr ? &frieze.getMeshStaticData()->m_mesh : nullptr);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->m_elements.size(), 1u);
        // Animated elements hand their material's animation constants on.
        EXPECT_EQ(mesh->m_materials[0].getStencilMode(),
                  animated ? u32(GFX_MATERIAL::StencilMode_Vectors) : u32(GFX_MATERIAL::StencilMode_None));
        expectProbes(drawFrieze(frieze),
                     {
                         {16, 4, true},
                         {4, 16, true},
                         {16, 29, true},
                         {29, 16, true}, // the four sides
                         {16, 16, false},
                         {16, 9, false},
                         {40, 16, false}, // inside, outside
                     },
                     255, 0, 0);
    }
    releaseFrames();
}

TEST_F(FriezeDrawTest, OverlaySpritesLeanByTheDisplacementTable)
{
    // One atlas rectangle, drawn 1 x 1 along a frieze 2 long: the first
    // sprite covers x 8 to 16, y 8 to 16 (8 pixels a unit, from (8, 8)).
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    AtlasTexture sprites(&atlas);
    FriseConfig config;
    config.m_buildMethod = 9;
    config.m_height = 0.01f; // sprites lifted by less than a pixel
    config.m_vtxAnim.m_globalSpeed = 1.0f;
    config.m_vtxAnim.m_speedX = 0.0f; // every table entry (amplitude x, 0)
    config.m_vtxAnim.m_amplitudeX = 1.0f;
    config.m_vtxAnim.m_amplitudeY = 0.0f;
    FriseTextureConfig texture;
    texture.m_color = ColorInteger(0, 255, 0, 255);
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("sprites.tga");
    texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &sprites);
    config.m_textures.push_back(texture);

    TestFrise frieze;
    frieze.setConfig(&config);
    frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
    frieze.m_pointList.addPoint(Vec2d(2.0f, 0.0f));
    frieze.setPos(Vec3d(8.0f, 8.0f, 0.0f));
    frieze.setScale(Vec2d(8.0f, 8.0f));
    frieze.forceRecomputeData(false);
    ASSERT_NE(frieze.getMeshOverlayData(), nullptr);
    ZOR_Mesh& mesh = frieze.getMeshOverlayData()->m_mesh;
    ASSERT_EQ(mesh.m_elements.size(), 1u);
    EXPECT_EQ(mesh.m_materials[0].getMaterialType(), 6u);
    // Drawn white: the atlas texture has no pixels.
    mesh.m_materials[0].getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());

    for (const f32 amplitude : {0.0f, 1.0f})
    {
        SCOPED_TRACE(amplitude);
        VertexAnim anim = config.m_vtxAnim;
        anim.m_amplitudeX = amplitude;
        frieze.setMeshOverlayDataMatrix(anim);
        // Near the bottom the sprite stays; high on its left side it is
        // there only while its top corners stay put.
        expectProbes(drawFrieze(frieze), {{11, 9, true}, {9, 14, amplitude == 0.0f}, {4, 12, false}}, 0, 255, 0);
    }
    frieze.clearComputedData();
    releaseFrames();
}
} // namespace
} // namespace ZOR
