// Trails drawn through the GL adapter and read back: the ribbon shows its
// colour between its edges and nowhere else, and a trail longer than the
// adapter's strip limit draws only its newest 64 cross-sections.

#include "GLAdapterFixture.h"
#include "GLDrawRecorder.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/Trail.h"
#include "engine/display/Primitives/Trail_Template.h"
#include "engine/display/RenderPass.h"

#include <vector>

namespace ZOR
{
namespace
{
using Test::kBlue;
using Test::kRed;
using Test::kScreenHeight;
using Test::kScreenWidth;

using Test::hex;

class TrailDrawTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearToBlue();
        viewScreenPixels(m_pass);
        // The material has no texture: white leaves the colour as drawn.
        bindWhiteTexture();
        // A red ribbon 16 wide, opaque from head to tail.
        m_template.m_startWidth = 16.0f;
        m_template.m_endWidth = 16.0f;
        m_template.m_color = Color(1, 0, 0, 1);
    }

    void expectPixels(const std::vector<u8>& pixels, std::initializer_list<std::pair<u32, u32>> at, u32 colour)
    {
        for (const auto& [x, y] : at)
        {
            const u32 got = ZOR::Test::pixelAt(pixels, kScreenWidth, x, y);
            EXPECT_EQ(got, colour) << "pixel (" << x << ", " << y << "): " << hex(got) << ", expected " << hex(colour);
        }
    }

    RenderPassContext m_pass;
    Trail_Template m_template;
    Trail m_trail;
};

TEST_F(TrailDrawTest, TheRibbonCoversTheStripBetweenItsEdges)
{
    m_template.m_nbFrames = 8;
    m_trail.setTemplate(&m_template);
    ASSERT_TRUE(m_trail.initData());
    // Along x at y = 16: edges at y = 8 and y = 24, from x = 4 to x = 52.
    for (const f32 x : {4.0f, 20.0f, 36.0f, 52.0f})
        m_trail.addPoint(Vec3d(x, 16.0f, 0.0f), 0.0f);
    m_trail.update();
    m_trail.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    const std::vector<u8> pixels = readBack();
    expectPixels(pixels, {{6, 9}, {28, 16}, {50, 22}, {12, 12}}, kRed);
    expectPixels(pixels, {{28, 5}, {28, 27}, {2, 16}, {56, 16}, {60, 2}}, kBlue);
}

TEST_F(TrailDrawTest, ALongTrailIsCutAtTheAdaptersStripLimit)
{
    // 100 points half a pixel apart from x = 0 to x = 49.5 (head): 200
    // vertices, of which the adapter takes 128, the 64 newest points, down
    // to x = 18.
    m_template.m_nbFrames = 100;
    m_trail.setTemplate(&m_template);
    ASSERT_TRUE(m_trail.initData());
    for (u32 i = 0; i < 100; ++i)
        m_trail.addPoint(Vec3d(0.5f * static_cast<f32>(i), 16.0f, 0.0f), 0.0f);
    m_trail.update();
    ZOR::Test::DrawElementsRecorder recorder;
    {
        // The adapter warns of the points it leaves out.
        ZOR::Test::LogLineCapture quiet;
        m_trail.directDraw(m_pass, m_adapter, 0.0f, 0.0f, 0.0f);
    }
    EXPECT_EQ(m_trail.getVertices().size(), 200u);
    // 128 x 6 indices per segment between the 64 cross-sections.
    EXPECT_EQ(recorder.m_counts, std::vector<u32>{(64 * 6 - 6) * 128});
    const std::vector<u8> pixels = readBack();
    expectPixels(pixels, {{20, 16}, {30, 12}, {48, 20}}, kRed);
    expectPixels(pixels, {{10, 16}, {4, 16}, {16, 12}, {56, 16}}, kBlue);
}
} // namespace
} // namespace ZOR
