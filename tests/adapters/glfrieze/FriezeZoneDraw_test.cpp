// Friezes of the zone and sector build methods drawn through the GL adapter
// with a texture sheet whose upper half is red and lower half green: bands
// come from the upper half, corner tiles, caps and patches from the lower
// half, and roundness fans fill the outer side of a corner.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"
#include "TestFrise.h"

#include "core/log/Log.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
class ZoneSheetTexture : public Texture
{
public:
    ZoneSheetTexture() : Texture(Path("sheet")) { m_physicallyLoaded = true; }
};

enum Colour : u8
{
    Red,
    Green,
    Blue, // the background
};

struct ZoneProbe
{
    u32 x, y;
    Colour colour;
};

class FriezeZoneDrawTest : public Test::GLScreenPassTest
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
        // 16 x 16 texels, rows from v = 0: red above v = 0.5, green below.
        std::vector<u8> texels;
        for (u32 y = 0; y < 16; ++y)
            for (u32 x = 0; x < 16; ++x)
            {
                const bool upper = y < 8;
                texels.insert(texels.end(), {0, u8(upper ? 0 : 255), u8(upper ? 255 : 0), 255}); // BGRA
            }
        m_sheet = std::make_unique<ZoneSheetTexture>();
        m_adapter->loadFromMemory(texels.data(), Size(16.0f, 16.0f), m_sheet.get(), Texture::PF_RGBA, false, 1);
    }
    void TearDown() override
    {
        m_log.reset();
        GLScreenPassTest::TearDown();
    }

    void setUpConfig(FriseConfig& config, u32 method)
    {
        config.m_buildMethod = method;
        config.m_height = 1.0f;
        config.m_width = 1.0f;
        FriseTextureConfig texture;
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("sheet.tga");
        texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_sheet.get());
        config.m_textures.push_back(texture);
        config.m_textureIndexBySector.resize(FriseConfig::SectorCount);
        for (u32 i = 0; i < FriseConfig::SectorCount; ++i)
            config.m_textureIndexBySector[i] = 0;
    }

    // Builds the frieze of points (8 pixels a unit, from origin), draws it
    // and checks the probes.
    void drawAndCheck(const FriseConfig& config, const std::vector<Vec2d>& points, bool loop, const Vec2d& origin,
                      std::initializer_list<ZoneProbe> probes)
    {
        m_log->clear();
        TestFrise frieze;
        frieze.setConfig(&config);
        for (const Vec2d& point : points)
            frieze.m_pointList.addPoint(point);
        frieze.m_pointList.setLoop(loop);
        frieze.m_pointList.checkLoop();
        frieze.setPos(Vec3d(origin.x, origin.y, 0.0f));
        frieze.setScale(Vec2d(8.0f, 8.0f));
        frieze.forceRecomputeData(false);
        ASSERT_NE(frieze.getMeshStaticData(), nullptr);
        frieze.batchPrimitives(m_views);

        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        ASSERT_GE(list.getCount(), 1u);
        clearToBlue();
        for (u32 i = 0; i < list.getCount(); ++i)
            list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
        const std::vector<u8> pixels = readBack();
        for (const std::string& line : m_log->lineList(LogLevel::Error))
            ADD_FAILURE() << line;
        for (const ZoneProbe& p : probes)
        {
            const u32 pixel = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y);
            const u8 r = p.colour == Red ? 255 : 0;
            const u8 g = p.colour == Green ? 255 : 0;
            const u8 b = p.colour == Blue ? 255 : 0;
            EXPECT_TRUE(ZOR::Test::rgbNear(pixel, r, g, b, 24)) << "pixel (" << p.x << ", " << p.y << ")";
        }
        m_adapter->getZlistManager().resetAll();
        for (u32 frame = 0; frame < 5; ++frame)
            m_adapter->getVertexBufferManager().cleanEndOfFrame();
    }

    View* m_view = nullptr;
    vector<View*> m_views;
    std::unique_ptr<ZoneSheetTexture> m_sheet;
    std::optional<ZOR::Test::LogLineCapture> m_log;
};

TEST_F(FriezeZoneDrawTest, PipeBandBetweenItsCaps)
{
    // Six units along x from (8, 16): caps on the first and last unit.
    FriseConfig config;
    setUpConfig(config, FriseConfig::BuildMethod_Pipe);
    drawAndCheck(config, {{0, 0}, {6, 0}}, false, {8, 16},
                 {{12, 16, Green}, {32, 16, Red}, {52, 16, Green}, {4, 16, Blue}, {60, 16, Blue}, {32, 26, Blue}});
}

TEST_F(FriezeZoneDrawTest, ArchiStripsWithCornerTiles)
{
    // A clockwise rectangle, 5 x 2 units, its top edge at y 24.
    for (const u32 method : {u32(FriseConfig::BuildMethod_Archi), u32(FriseConfig::BuildMethod_ArchiSimple)})
    {
        SCOPED_TRACE(method);
        FriseConfig config;
        setUpConfig(config, method);
        drawAndCheck(config, {{0, 0}, {5, 0}, {5, -2}, {0, -2}}, true, {8, 24},
                     {{28, 24, Red}, {49, 23, Green}, {28, 16, Blue}, {60, 28, Blue}});
    }
}

TEST_F(FriezeZoneDrawTest, RoundnessFanFillsTheOuterCorner)
{
    // Right, then down: with one step a corner the fan is one triangle
    // from the inner corner to the two bands' outer ends, (44, 20), (44, 28)
    // and (52, 20) on screen.
    FriseConfig config;
    setUpConfig(config, FriseConfig::BuildMethod_Roundness);
    drawAndCheck(config, {{0, 0}, {5, 0}, {5, -2}}, false, {8, 24},
                 {{28, 24, Red}, {46, 22, Red}, {48, 12, Red}, {50, 26, Blue}, {28, 14, Blue}});
}

TEST_F(FriezeZoneDrawTest, PipePatchCoversTheJoint)
{
    // Right then down; the patch square lies on the joint at (48, 24).
    FriseConfig config;
    setUpConfig(config, FriseConfig::BuildMethod_PipePatchSimple);
    drawAndCheck(config, {{0, 0}, {5, 0}, {5, -2}}, false, {8, 24}, {{24, 24, Red}, {50, 24, Green}, {28, 14, Blue}});
}
} // namespace
} // namespace ZOR
