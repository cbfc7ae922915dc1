// A 3D frieze drawn through the GL adapter: pieces of a synthetic mesh laid
// along its points, placed by the frieze's position and scale; a piece gets
// its vertex buffer while a camera sees it and loses it when none does. A 2D
// frieze with mesh elements draws a synthetic mesh in each slot of its band.

#include "../../engine/frieze/Frieze3DTestMesh.h"
#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"
#include "TestFrise.h"

#include "core/log/Log.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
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
class Frieze3DDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_view->createCamera();
        m_view->setActive(true);
        m_views.push_back(m_view);
        m_log.emplace();
    }
    void TearDown() override
    {
        m_log.reset();
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    // A texture configuration drawn with the white texture.
    void addWhiteTexture(FriseConfig& config)
    {
        FriseTextureConfig texture;
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("white.tga");
        Texture* white = m_adapter->getWhiteOpaqueTexture();
        white->newClient();
        texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, white);
        config.m_textures.push_back(texture);
    }

    // A straight frieze from (0, 0) to (3, 0) at 8 pixels a unit from
    // (8, 8): its band covers x 8 to 32, y 4 to 12.
    static void placeLine(TestFrise& frieze, const FriseConfig& config)
    {
        frieze.setConfig(&config);
        frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
        frieze.m_pointList.addPoint(Vec2d(3.0f, 0.0f));
        frieze.setPos(Vec3d(8.0f, 8.0f, 0.0f));
        frieze.setScale(Vec2d(8.0f, 8.0f));
        frieze.forceRecomputeData(false);
    }

    // Draws the queued primitives on a blue screen: drawn probes show white,
    // the others the blue screen. Logged errors fail the test.
    struct Probe
    {
        u32 x, y;
        bool drawn;
    };
    void expectDrawn(const std::vector<Probe>& probes)
    {
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        clearToBlue();
        for (u32 i = 0; i < list.getCount(); ++i)
            list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
        const std::vector<u8> pixels = readBack();
        for (const std::string& line : m_log->lineList(LogLevel::Error))
            ADD_FAILURE() << line;
        for (const Probe& p : probes)
        {
            const u32 got = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y);
            EXPECT_TRUE(p.drawn ? ZOR::Test::rgbNear(got, 255, 255, 255, 3) : ZOR::Test::rgbNear(got, 0, 0, 255, 3))
                << "pixel (" << p.x << ", " << p.y << ") " << ZOR::Test::hex(got);
        }
        m_adapter->getZlistManager().resetAll();
    }

    // The frieze's resources released and their unload run.
    static void unload(TestFrise& frieze, mesh3dtest::MemoryResources& resources)
    {
        frieze.getResourceContainer().unloadResources();
        frieze.getResourceContainer().clear();
        for (int i = 0; i < 3; ++i)
            resources.frame();
    }

    View* m_view = nullptr;
    vector<View*> m_views;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(Frieze3DDrawTest, PiecesAreDrawnAlongThePointsWhileACameraSeesThem)
{
    mesh3dtest::MemoryResources resources(m_files);
    // A unit square piece centred on the line, three along a curve of 3.
    resources.add("meshes/piece.m3d", test::quadMeshFile(0, 1, -0.5f, 0.5f));

    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Frieze3D;
    config.m_frieze3d.m_meshMiddle = Path("meshes/piece.m3d");
    addWhiteTexture(config);

    TestFrise frieze;
    placeLine(frieze, config);
    frieze.addResource(Resource::ResourceType_Mesh3D, config.m_frieze3d.m_meshMiddle);
    resources.load(frieze.getResourceContainer());
    frieze.onResourceLoaded();
    ASSERT_NE(frieze.getFrieze3DRuntimeData(), nullptr);
    Frieze3DRuntimeData& pieces = *frieze.getFrieze3DRuntimeData();
    ASSERT_EQ(pieces.m_meshes.size(), 3u);

    frieze.batchPrimitives(m_views);
    ASSERT_EQ(m_adapter->getZlistManager().getNode(*m_view)->m_mainList.getCount(), 3u);
    for (const Frieze3DRuntimeData::Frieze3DMesh& piece : pieces.m_meshes)
    {
        EXPECT_TRUE(piece.m_isGenerated);
        EXPECT_FALSE(piece.m_needsRefine);
    }
    expectDrawn({
        {10, 8, true},
        {20, 5, true},
        {30, 11, true}, // the three pieces
        {4, 8, false},
        {36, 8, false},
        {20, 2, false},
        {20, 16, false},
    });

    // A camera looking elsewhere: nothing is queued and the buffers go.
    FrustumDesc away;
    away.m_planes[FrustumDesc::Plane_Left] = Plane(Vec3d(-1.0f, 0.0f, 0.0f), -1000.0f);
    m_view->getCamera()->setViewFrustum(away);
    frieze.batchPrimitives(m_views);
    EXPECT_EQ(m_adapter->getZlistManager().getNode(*m_view)->m_mainList.getCount(), 0u);
    for (const Frieze3DRuntimeData::Frieze3DMesh& piece : pieces.m_meshes)
        EXPECT_FALSE(piece.m_isGenerated);
    m_adapter->getZlistManager().resetAll();
    unload(frieze, resources);
}

TEST_F(Frieze3DDrawTest, MeshElementsPaveTheBandSlotBySlot)
{
    mesh3dtest::MemoryResources resources(m_files);
    // A right triangle: fitted to a slot, it covers its lower start half.
    resources.add("meshes/tile.m3d", test::triangleMeshFile(0, 1, 0, 1));

    FriseConfig config;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    config.m_mesh3d.m_scale = 1.0f;
    Mesh3dData entry;
    entry.m_uvMin = Vec2d(-100.0f, -100.0f);
    entry.m_uvMax = Vec2d(100.0f, 100.0f);
    Mesh3dDataElement element;
    element.m_pathA = Path("meshes/tile.m3d");
    entry.m_elements.push_back(element);
    config.m_mesh3d.m_meshes.push_back(entry);
    addWhiteTexture(config);

    // Three slots of 8 x 8 pixels; before the mesh is loaded they are
    // empty.
    TestFrise frieze;
    placeLine(frieze, config);
    EXPECT_EQ(frieze.getMeshStaticData(), nullptr);
    frieze.addResource(Resource::ResourceType_Mesh3D, element.m_pathA);
    resources.load(frieze.getResourceContainer());
    frieze.onResourceLoaded();
    ASSERT_NE(frieze.getMeshStaticData(), nullptr);

    frieze.batchPrimitives(m_views);
    ASSERT_EQ(m_adapter->getZlistManager().getNode(*m_view)->m_mainList.getCount(), 1u);
    std::vector<Probe> probes = {{4, 8, false}, {36, 8, false}, {20, 2, false}, {20, 14, false}};
    for (u32 slot = 0; slot < 3; ++slot)
    {
        const u32 x = 8 + 8 * slot;
        probes.push_back({x + 2, 6, true});   // lower start half
        probes.push_back({x + 6, 10, false}); // upper end half
    }
    expectDrawn(probes);

    frieze.clearComputedData();
    unload(frieze, resources);
}
} // namespace
} // namespace ZOR
