// A water edge drawn through the GL adapter from its draw record: the level
// fills its quad up to the surface, which follows the sampled heights; a
// water frieze queues its levels and they draw where the frieze stands.

#include "EngineObjects.h"
#include "GLAdapterFixture.h"
#include "GLCallCounter.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "engine/display/FluidToDraw.h"
#include "engine/display/FullFluidToDraw.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/View.h"
#include "engine/display/frieze/DataFluid.h"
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
using Test::kScreenWidth;

class FluidDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_errorCapture.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorCapture.reset();
        GLScreenPassTest::TearDown();
    }

    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorCapture;
};

// Edges of one water volume side by side, in pixels: x 8 + 24 e to
// 32 + 24 e, lower side at y 4, upper side at y 20; their records.
void buildWater(DataFluid& fluid, u32 edges)
{
    FriseConfig config;
    for (u32 e = 0; e < edges; ++e)
    {
        EdgeFluid edge;
        const f32 x0 = 8.0f + 24.0f * f32(e);
        edge.m_corners[0] = Vec2d(x0, 4.0f);
        edge.m_corners[1] = Vec2d(x0, 20.0f);
        edge.m_corners[2] = Vec2d(x0 + 24.0f, 4.0f);
        edge.m_corners[3] = Vec2d(x0 + 24.0f, 20.0f);
        edge.m_pointCount = 4;
        edge.m_length = 24.0f;
        edge.m_faceLength = 24.0f;
        edge.m_faceHeight = 16.0f;
        for (ColorInteger& color : edge.m_colors)
            color = ColorInteger(255, 0, 0, 255);
        fluid.m_edgeFluids.push_back(edge);
    }
    fluid.m_layers.push_back(FluidFriseLayer());
    fluid.computeEdgeFluidLevels(0, 0, false);
    fluid.checkElevationMapInitialization(config.m_fluid);
}

struct FluidProbe
{
    u32 x, y;
    bool water;
};

// Red water where a probe says so, the blue clear colour elsewhere.
template <size_t N>
void expectWater(const std::vector<u8>& pixels, const FluidProbe (&probes)[N])
{
    for (const FluidProbe& p : probes)
    {
        if (p.water)
            EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, p.x, p.y), 255, 0, 0, 3))
                << "pixel (" << p.x << ", " << p.y << ")";
        else
            EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, p.x, p.y), 0, 0, 255, 3))
                << "pixel (" << p.x << ", " << p.y << ")";
    }
}

vector<FluidToDraw> recordsOf(const DataFluid& fluid, const GFX_MATERIAL& material)
{
    vector<FluidToDraw> records;
    for (const EdgeFluidLevel& level : fluid.m_edgeFluidLevels)
    {
        FluidToDraw record;
        fluid.m_edgeFluids[level.m_edgeIndex].FillFluidToDraw(&level.m_drawData, level.m_layers, level.m_transform,
                                                              level.m_extentFactor, record);
        record.m_material = &material;
        records.push_back(record);
    }
    return records;
}

TEST_F(FluidDrawTest, LevelFillsItsQuadUpToTheSampledSurface)
{
    // The first of two edges has its surface raised by a quarter of the
    // quad (4 pixels).
    DataFluid fluid;
    buildWater(fluid, 2);
    for (u32 k = 0; k <= 4; ++k)
        fluid.m_edgeFluids[0].points(0, 0)[k].m_height = 0.75f;
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    const vector<FluidToDraw> records = recordsOf(fluid, material);
    clearToBlue();
    m_adapter->drawFluid(m_primitive, records, 0);
    const std::vector<u8> pixels = readBack();
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;

    const FluidProbe probes[] = {
        {12, 8, true},  {20, 18, true},  {20, 22, true}, {44, 8, true},   {44, 18, true},  // in the water
        {4, 10, false}, {60, 10, false}, {20, 2, false}, {20, 26, false}, {44, 22, false}, // around it
    };
    expectWater(pixels, probes);
    // Both variants draw with the default pixel program and its texture define.
    const ShaderGroupIds& pct = m_adapter->getShaderIds().getGroup(ShaderGroup_RenderPCT);
    for (u32 variant = 0; variant < 2; ++variant)
    {
        m_adapter->drawFluid(m_primitive, records, variant);
        EXPECT_EQ(m_adapter->getPixelShaderEntry(), pct.m_pixelEntries[RenderPCT_PS_default]) << variant;
        EXPECT_EQ(m_adapter->getPixelShaderDefines(), pct.m_defines[RenderPCT_TEXTURE]) << variant;
    }
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;
}
TEST_F(FluidDrawTest, DrawStateIsAppliedOncePerBatch)
{
    // A copied water: the batch's state differs from the pass's.
    // Past the first record, a record costs its registers and its draw only.
    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    material.setBlendMode(GFX_BLEND_COPY);
    u32 stateCalls[2] = {};
    u32 draws[2] = {};
    const u32 edges[2] = {1, 4};
    for (u32 run = 0; run < 2; ++run)
    {
        DataFluid fluid;
        buildWater(fluid, edges[run]);
        const vector<FluidToDraw> records = recordsOf(fluid, material);
        // The program is linked and the caches filled before counting.
        m_adapter->drawFluid(m_primitive, records, 0);
        ZOR::Test::GLCallCounter counter;
        m_adapter->drawFluid(m_primitive, records, 0);
        draws[run] = counter.count(GLFunctionIndex::glDrawElements);
        stateCalls[run] = counter.total() - draws[run] - counter.count(GLFunctionIndex::glUniform4fv);
    }
    EXPECT_EQ(draws[0], 1u);
    EXPECT_EQ(draws[1], 4u);
    EXPECT_EQ(stateCalls[1], stateCalls[0]);
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;
}

class TestFrise : public Frise
{
public:
    void setConfig(const FriseConfig* config) { m_template = config; }
};

TEST_F(FluidDrawTest, WaterFriezeQueuesItsLevelsAndDrawsThemWhereItStands)
{
    View* view = createListView();
    vector<View*> views;
    views.push_back(view);
    // Water 3 by 2 units drawn 8 pixels a unit from (8, 4): x 8 to 32, y 4
    // up to its surface at rest on the upper side, y 20.
    FriseConfig config;
    config.m_buildMethod = FriseConfig::BuildMethod_Fluid;
    config.m_fluid.m_pointSpacing = 0.5f;
    // The water finds its frieze through the id server.
    EngineObjects engine(false);
    TestFrise frieze;
    frieze.setConfig(&config);
    frieze.setPos(Vec3d(8.0f, 4.0f, 0.0f));
    frieze.setScale(Vec2d(8.0f, 8.0f));
    frieze.m_meshFluidData = new Frise::MeshFluidData();
    DataFluid& fluid = frieze.m_meshFluidData->m_fluid;
    fluid.setFrieze(&frieze);
    fluid.m_layers.push_back(FluidFriseLayer());
    EdgeFluid edge;
    edge.m_corners[0] = Vec2d(0.0f, 0.0f);
    edge.m_corners[1] = Vec2d(0.0f, 2.0f);
    edge.m_corners[2] = Vec2d(3.0f, 0.0f);
    edge.m_corners[3] = Vec2d(3.0f, 2.0f);
    for (ColorInteger& color : edge.m_colors)
        color = ColorInteger(255, 0, 0, 255);
    edge.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    edge.updateData(&config, EdgeFluid::Update_PointCount);
    fluid.m_edgeFluids.push_back(edge);
    fluid.computeEdgeFluidLevels(0, 0, false);
    fluid.computeAABB(frieze.m_meshFluidData->m_localAabb);
    frieze.updateFluidData(frieze.getCurrentTransform());

    // Nothing to draw before the first step.
    frieze.batchPrimitives(views);
    const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*view)->m_mainList;
    EXPECT_EQ(list.getCount(), 0u);
    frieze.processUpdateFluid(&config, 1.0f / 60.0f);
    frieze.batchPrimitives(views);
    ASSERT_EQ(list.getCount(), 1u);
    clearToBlue();
    list[0].m_element->directDraw(m_pass, m_adapter, 0.0f, list[0].m_depth, 0.0f);
    const std::vector<u8> pixels = readBack();
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;
    const FluidProbe probes[] = {
        {10, 6, true},  {30, 18, true},  {20, 12, true},                  // in the water
        {4, 10, false}, {36, 10, false}, {20, 2, false}, {20, 23, false}, // around it
    };
    expectWater(pixels, probes);

    // A primitive without records draws nothing.
    FullFluidToDraw empty;
    ZOR::Test::GLCallCounter counter;
    empty.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(counter.total(), 0u);
    m_adapter->getZlistManager().resetAll();
}
} // namespace
} // namespace ZOR
