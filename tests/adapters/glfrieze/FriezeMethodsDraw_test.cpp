// Friezes of the extremity, frame, atlas and string methods drawn through
// the GL adapter with test texture sheets: each part of the frieze shows the
// rows its method gives it (the extremity's band the upper half, its caps the
// lower half; each side of a frame its own band row), an atlas frieze the
// texels of its atlas entry, and a string its liquid along the line.

#include "EngineObjects.h"
#include "GLAdapterFixture.h"
#include "PixelColours.h"
#include "TestFrise.h"

#include "core/log/Log.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 Magenta = 0xFF00FFFFu;

class RowSheetTexture : public Texture
{
public:
    RowSheetTexture() : Texture(Path("rows")) { m_physicallyLoaded = true; }
};

// A sheet carrying an atlas, for the atlas method.
class AtlasSheetTexture : public Texture
{
public:
    explicit AtlasSheetTexture(const UVAtlas* atlas) : Texture(Path("atlas"))
    {
        m_uvAtlas = atlas;
        m_physicallyLoaded = true;
    }
};

struct RowProbe
{
    u32 x, y;
    u32 rgba;
};

class FriezeMethodsDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_views.push_back(m_view);
    }

    // A 4-texel wide sheet of one colour per row, row 0 at V 0.
    void loadSheet(const std::vector<u32>& rows)
    {
        std::vector<u8> texels;
        for (u32 rgba : rows)
            for (u32 x = 0; x < 4; ++x)
                for (const u32 shift : {8u, 16u, 24u, 0u}) // BGRA bytes
                    texels.push_back(static_cast<u8>(rgba >> shift));
        m_adapter->loadFromMemory(texels.data(), Size(4.0f, f32(rows.size())), &m_sheet, Texture::PF_RGBA, false, 1);
    }

    void setUpConfig(FriseConfig& config, u32 method)
    {
        config.m_buildMethod = method;
        config.m_height = 1.0f;
        config.m_width = 1.0f;
        FriseTextureConfig texture;
        texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("rows.tga");
        texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &m_sheet);
        config.m_textures.push_back(texture);
    }

    // Builds the frieze at (x, y) with 8 pixels a unit (with the given atlas
    // entry), draws it alone on blue and checks the probes (within the blend
    // of the sheet's filtering with the next row).
    void drawAndProbe(const FriseConfig& config, std::initializer_list<Vec2d> points, bool loop, Vec2d at,
                      std::initializer_list<RowProbe> probes, u32 atlasIndex = 0)
    {
        TestFrise frieze;
        frieze.setConfig(&config);
        for (const Vec2d& p : points)
            frieze.m_pointList.addPoint(p);
        if (loop)
            frieze.m_pointList.addPoint(*points.begin());
        frieze.m_atlasIndex = atlasIndex;
        frieze.setPos(Vec3d(at.x, at.y, 0.0f));
        frieze.setScale(Vec2d(8.0f, 8.0f));
        frieze.forceRecomputeData(false);
        ASSERT_NE(frieze.getMeshStaticData(), nullptr);
        drawQueued(frieze, probes);
        frieze.setConfig(nullptr);
    }

    // Queues the built frieze, draws its one primitive alone on blue and
    // checks the probes.
    void drawQueued(TestFrise& frieze, std::initializer_list<RowProbe> probes)
    {
        frieze.batchPrimitives(m_views);
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        ASSERT_EQ(list.getCount(), 1u);
        clearToBlue();
        list[0].m_element->directDraw(m_pass, m_adapter, 0.0f, list[0].m_depth, 0.0f);
        const std::vector<u8> pixels = readBack();
        for (const RowProbe& p : probes)
            EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, p.x, p.y),
                                           u8(p.rgba >> 24), u8(p.rgba >> 16), u8(p.rgba >> 8), 24))
                << "pixel (" << p.x << ", " << p.y << ")";
        m_adapter->getZlistManager().resetAll();
        for (u32 frame = 0; frame < 5; ++frame)
            m_adapter->getVertexBufferManager().cleanEndOfFrame();
    }

    RowSheetTexture m_sheet;
    View* m_view = nullptr;
    vector<View*> m_views;
};

TEST_F(FriezeMethodsDrawTest, ExtremityBandShowsTheUpperHalfAndItsCapsTheLowerHalf)
{
    loadSheet({ZOR::Test::kRed, ZOR::Test::kRed, ZOR::Test::kGreen, ZOR::Test::kGreen});
    // Width 1: the caps take the outer quarter unit at each end (half a unit
    // for the simple method). A line of 5 units from x 8 to 48 at y 16: caps
    // at x 8 to 10 and 46 to 48 (8 to 12 and 44 to 48).
    struct Case
    {
        u32 method;
        u32 capPixels;
    };
    for (const Case& c : {Case{FriseConfig::BuildMethod_Extremity, 2}, Case{FriseConfig::BuildMethod_Extremity2, 2},
                          Case{FriseConfig::BuildMethod_ExtremitySimple, 4}})
    {
        SCOPED_TRACE(c.method);
        FriseConfig config;
        setUpConfig(config, c.method);
        drawAndProbe(config, {Vec2d(0.0f, 0.0f), Vec2d(5.0f, 0.0f)}, false, Vec2d(8.0f, 16.0f),
                     {{8 + c.capPixels / 2, 16, ZOR::Test::kGreen},
                      {48 - c.capPixels / 2, 16, ZOR::Test::kGreen},
                      {14, 16, ZOR::Test::kRed},
                      {28, 16, ZOR::Test::kRed},
                      {42, 16, ZOR::Test::kRed},
                      {6, 16, 0x0000FFFFu},
                      {50, 16, 0x0000FFFFu},
                      {28, 24, 0x0000FFFFu}});
    }
}

TEST_F(FriezeMethodsDrawTest, AtlasFriezeShowsItsEntrysTexels)
{
    // An 8 x 8 sheet of four 4 x 4 quarters: red and green above (V below
    // 0.5), yellow and white below. Entry 0 is the upper left quarter,
    // entry 1 the lower right; the frieze's atlas index chooses.
    const u32 quarters[2][2] = {{ZOR::Test::kRed, ZOR::Test::kGreen}, {ZOR::Test::kYellow, ZOR::Test::kWhite}};
    std::vector<u8> texels;
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x)
            for (const u32 shift : {8u, 16u, 24u, 0u}) // BGRA bytes
                texels.push_back(static_cast<u8>(quarters[y / 4][x / 4] >> shift));
    UVAtlas atlas;
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    atlas.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    atlas.m_uvData[1].m_uvs.push_back(Vec2d(0.5f, 0.5f));
    atlas.m_uvData[1].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    AtlasSheetTexture sheet(&atlas);
    m_adapter->loadFromMemory(texels.data(), Size(8.0f, 8.0f), &sheet, Texture::PF_RGBA, false, 1);
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Atlas;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    FriseTextureConfig texture;
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("atlas.tga");
    texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &sheet);
    config.m_textures.push_back(texture);
    // The entry keeps its proportions: a square entry along a line 2 units
    // long from (8, 16) makes a band 2 high, x 8 to 24 and y 8 to 24.
    // Probes stay half a texel inside the entry, clear of the filtering
    // with its neighbours.
    for (const u32 entry : {0u, 1u})
    {
        SCOPED_TRACE(entry);
        const u32 colour = entry == 0 ? ZOR::Test::kRed : ZOR::Test::kWhite;
        drawAndProbe(config, {Vec2d(0.0f, 0.0f), Vec2d(2.0f, 0.0f)}, false, Vec2d(8.0f, 16.0f),
                     {{16, 16, colour},
                      {11, 11, colour},
                      {21, 21, colour},
                      {11, 21, colour},
                      {4, 16, 0x0000FFFFu},
                      {28, 16, 0x0000FFFFu},
                      {16, 4, 0x0000FFFFu},
                      {16, 28, 0x0000FFFFu}},
                     entry);
    }
}

TEST_F(FriezeMethodsDrawTest, StringFriezeDrawsItsWaterLine)
{
    // A string 5 units long from (8, 16), its band 1 high: after one step
    // the liquid at rest fills the band along the line, x 8 to 48 and y 12
    // to 20, in the texture's colour.
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_String;
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    config.m_fluid.m_layers.resize(1); // one water layer
    FriseTextureConfig texture;
    texture.m_color = ColorInteger(255, 0, 0, 255);
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("white.tga");
    texture.m_gfxMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    config.m_textures.push_back(texture);
    // The water finds its frieze through the id server.
    EngineObjects engine(false);
    TestFrise frieze;
    frieze.setConfig(&config);
    frieze.m_pointList.addPoint(Vec2d(0.0f, 0.0f));
    frieze.m_pointList.addPoint(Vec2d(5.0f, 0.0f));
    frieze.setPos(Vec3d(8.0f, 16.0f, 0.0f));
    frieze.setScale(Vec2d(8.0f, 8.0f));
    frieze.forceRecomputeData(false);
    ASSERT_NE(frieze.m_meshFluidData, nullptr);
    frieze.processUpdateFluid(&config, 1.0f / 60.0f);
    drawQueued(frieze, {{10, 16, ZOR::Test::kRed},
                        {28, 13, ZOR::Test::kRed},
                        {28, 19, ZOR::Test::kRed},
                        {46, 16, ZOR::Test::kRed},
                        {28, 9, 0x0000FFFFu},
                        {28, 23, 0x0000FFFFu},
                        {4, 16, 0x0000FFFFu},
                        {52, 16, 0x0000FFFFu}});
    frieze.setConfig(nullptr);
}

TEST_F(FriezeMethodsDrawTest, FrameSidesShowTheirOwnBandRows)
{
    // Rows of V 0 to 0.5: side 0, side 1, side 3, side 2; corners below.
    loadSheet({ZOR::Test::kRed, ZOR::Test::kGreen, ZOR::Test::kYellow, ZOR::Test::kWhite, Magenta, Magenta, Magenta,
               Magenta});
    FriseConfig config;
    setUpConfig(config, FriseConfig::BuildMethod_Frame);
    // A rectangle from (8, 4) to (48, 24), drawn counter-clockwise: bottom
    // side 0, right side 2, top side 3, left side 1.
    drawAndProbe(config, {Vec2d(0.0f, 0.0f), Vec2d(5.0f, 0.0f), Vec2d(5.0f, 2.5f), Vec2d(0.0f, 2.5f)}, true,
                 Vec2d(8.0f, 4.0f),
                 {{28, 4, ZOR::Test::kRed},
                  {48, 14, ZOR::Test::kWhite},
                  {28, 24, ZOR::Test::kYellow},
                  {8, 14, ZOR::Test::kGreen},
                  {28, 14, 0x0000FFFFu}});
}
} // namespace
} // namespace ZOR
