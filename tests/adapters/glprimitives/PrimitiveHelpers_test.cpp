// The drawing layer's primitive helpers on the GL adapter: the registers the
// shader-driven primitives send, their bounds, the spline batches, and
// quads, triangles, trails and Bezier ribbons drawn and read back.

#include "GLAdapterFixture.h"
#include "GLDrawRecorder.h"
#include "LogLineCapture.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/math/Spline.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FluidToDraw.h"
#include "engine/display/GFXAdapter_shaderBuffer.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "engine/display/ZOR_shader.h"

#include <cstring>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Common = GFXAdapter_Common<GFXAdapter_OpenGLES2>;

constexpr u32 Blue = 0x0000FFFFu;
constexpr u32 Red = 0xFF0000FFu;
constexpr u32 Green = 0x00FF00FFu;

class PrimitiveHelpersTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearToBlue();
        viewScreenPixels(m_pass);
        // Textured programs sample unit 0: white leaves the colours as drawn.
        bindWhiteTexture();
    }

    const f32* reg(u32 index) const { return m_adapter->getVertexRegister(index); }
    void expectRegister(u32 index, f32 x, f32 y, f32 z, f32 w) const
    {
        const f32* r = reg(index);
        EXPECT_EQ(r[0], x) << "register " << index;
        EXPECT_EQ(r[1], y) << "register " << index;
        EXPECT_EQ(r[2], z) << "register " << index;
        EXPECT_EQ(r[3], w) << "register " << index;
    }
    u32 pixel(const std::vector<u8>& pixels, u32 x, u32 y) const { return ZOR::Test::pixelAt(pixels, 64, x, y); }

    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};

Spline makeSpline(u32 count)
{
    Spline spline;
    for (u32 i = 0; i < count; ++i)
        spline.AddSplinePoint(Spline::SplinePoint(Vec3d(f32(i), f32(2 * i), 0.5f), f32(i) * 0.25f), true);
    return spline;
}

TEST(SplineBatches, EverySegmentIsSentOnceWithTheEndsDoubled)
{
    // Point counts, and the batch sizes: the sequence (first and last point
    // doubled) in batches of at most 18 that overlap by three points.
    struct Case
    {
        u32 points;
        std::vector<u32> sizes;
    };
    const Case cases[] = {{2, {4}}, {5, {7}}, {16, {18}}, {17, {18, 4}}, {40, {18, 18, 12}}};
    for (const Case& c : cases)
    {
        const Spline spline = makeSpline(c.points);
        vector<f32> registers;
        vector<u32> sizes;
        const u32 batches = Common::buildSplineBatches(spline, registers, sizes);
        ASSERT_EQ(batches, c.sizes.size()) << c.points << " points";
        std::vector<u32> got(sizes.begin(), sizes.end());
        EXPECT_EQ(got, c.sizes) << c.points << " points";

        // Each batch draws the segments between its second and last-but-one
        // register: over all batches they must be the spline's segments, in
        // order, each once.
        std::vector<f32> drawnStarts;
        u32 offset = 0;
        for (u32 b = 0; b < batches; ++b)
        {
            for (u32 k = 1; k + 2 < sizes[b]; ++k)
                drawnStarts.push_back(registers[(offset + k) * 4 + 0]);
            // The segment's end is the next point.
            offset += sizes[b];
        }
        ASSERT_EQ(drawnStarts.size(), c.points - 1) << c.points << " points";
        for (u32 i = 0; i < drawnStarts.size(); ++i)
            EXPECT_EQ(drawnStarts[i], f32(i)) << c.points << " points, segment " << i;
        // First register = first point, last register = last point.
        EXPECT_EQ(registers[0], 0.0f);
        EXPECT_EQ(registers[registers.size() - 4], f32(c.points - 1));
    }
}

TEST(SplineBatches, TheParameterCarriesTheStepFlag)
{
    Spline spline;
    spline.AddSplinePoint(Spline::SplinePoint(Vec3d(0, 0, 0), 2.0f, Spline::interp_linear), true);
    spline.AddSplinePoint(Spline::SplinePoint(Vec3d(1, 0, 0), 3.0f, Spline::interp_constant), true);
    vector<f32> registers;
    vector<u32> sizes;
    ASSERT_EQ(Common::buildSplineBatches(spline, registers, sizes), 1u);
    EXPECT_EQ(registers[3], 2.0f);
    EXPECT_EQ(registers[3 * 4 + 3], -4.0f);
}

TEST_F(PrimitiveHelpersTest, TheNewProgramsOfTheDefaultGroupCompile)
{
    ZOR_shader* group = m_adapter->getShaderManager().getShaderGroup(m_adapter->getDefaultShaderGroupKey());
    ASSERT_NE(group, nullptr);
    const u64 zinject = group->getDefineID("ZINJECT");
    for (const char* entry : {"default_PCT_Patch_VS", "default_PCT_BezierPatch_VS", "spline_PCT_VS", "trail_PCT_VS"})
    {
        const u8 id = group->getEntryID(entry, false);
        ASSERT_NE(id, 255) << entry;
        EXPECT_NE(group->getVertexShaderBinary(id, 0), nullptr) << entry;
        EXPECT_NE(group->getVertexShaderBinary(id, zinject), nullptr) << entry << " with ZINJECT";
    }
}

TEST_F(PrimitiveHelpersTest, ScreenQuadsAndTrianglesAreDrawnWhereTheySay)
{
    DrawCallContext quad(&m_primitive);
    m_adapter->drawScreenQuadC(quad, 8.0f, 4.0f, 16.0f, 8.0f, 0.0f, 0xFF0000FFu, 0.0f, true);
    DrawCallContext triangle(&m_primitive);
    m_adapter->drawTriangle(triangle, Vec2d(32, 0), Vec2d(64, 0), Vec2d(64, 32), 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(pixel(pixels, 10, 6), Red);
    EXPECT_EQ(pixel(pixels, 23, 11), Red);
    EXPECT_EQ(pixel(pixels, 25, 6), Blue);
    EXPECT_EQ(pixel(pixels, 10, 13), Blue);
    EXPECT_EQ(pixel(pixels, 62, 2), Green);
    EXPECT_EQ(pixel(pixels, 34, 30), Blue);
}

TEST_F(PrimitiveHelpersTest, ScreenQuadOffsetShiftsLeftAndUp)
{
    // Offset 4: x - 4 and y + 4, so the quad covers (4..20, 8..16).
    DrawCallContext quad(&m_primitive);
    m_adapter->drawScreenQuadC(quad, 8.0f, 4.0f, 16.0f, 8.0f, 0.0f, 0xFF0000FFu, 4.0f, true);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(pixel(pixels, 5, 9), Red);
    EXPECT_EQ(pixel(pixels, 19, 15), Red);
    EXPECT_EQ(pixel(pixels, 21, 9), Blue);
    EXPECT_EQ(pixel(pixels, 5, 6), Blue);
}

// A mesh's block of four registers is in registers 30 to 33 when its
// element draws; a mesh without one leaves them as they were.
TEST_F(PrimitiveHelpersTest, MeshExtraRegistersReachTheVertexRegisters)
{
    struct VertexPC
    {
        f32 x, y, z;
        u32 color;
    };
    const VertexPC triangle[3] = {{0, 0, 0, 0xFF0000FFu}, {32, 0, 0, 0xFF0000FFu}, {0, 32, 0, 0xFF0000FFu}};
    ZOR_VertexBuffer* vertices =
        m_adapter->createVertexBuffer(3, static_cast<i32>(VertexFormat_PC), sizeof(VertexPC), false, VB_T_NONE);
    ASSERT_NE(vertices, nullptr);
    void* out = nullptr;
    m_adapter->LockVertexBuffer(vertices, &out, 0, sizeof(triangle), 0);
    ASSERT_NE(out, nullptr);
    std::memcpy(out, triangle, sizeof(triangle));
    m_adapter->UnlockVertexBuffer(vertices);

    const f32 block[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const f32 before[4][4] = {{-1, -1, -1, -1}, {-2, -2, -2, -2}, {-3, -3, -3, -3}, {-4, -4, -4, -4}};
    for (const bool carried : {true, false})
    {
        SCOPED_TRACE(carried ? "with a block" : "without a block");
        clearToBlue();
        m_adapter->setVertexShaderConstantF(30, &before[0][0], 4);
        ZOR_Mesh mesh;
        mesh.m_vertexBuffer = vertices;
        mesh.addElementAndMaterial();
        mesh.m_elements[0].m_vertexCount = 3;
        if (carried)
            mesh.setExtraRegisters(block);
        m_adapter->drawMesh(m_primitive, mesh);
        EXPECT_EQ(pixel(readBack(), 4, 4), Red) << "the element was not drawn";
        const f32(&expected)[4][4] = carried ? block : before;
        for (u32 r = 0; r < 4; ++r)
            expectRegister(30 + r, expected[r][0], expected[r][1], expected[r][2], expected[r][3]);
    }
    m_adapter->removeVertexBuffer(vertices);
}

// A trail of cross-sections (x, 4)-(x, 28) along x.
SafeArray<Vec3d> trailPoints(u32 count)
{
    SafeArray<Vec3d> points;
    for (u32 i = 0; i < count; ++i)
    {
        const f32 x = f32(i / 2) * 32.0f;
        points.push_back(Vec3d(x, (i % 2) == 0 ? 4.0f : 28.0f, f32(i) * 0.001f));
    }
    return points;
}

TEST_F(PrimitiveHelpersTest, TrailRegistersAndIndexCounts)
{
    // Points given, pairs sent (an odd last point makes a pair of its own,
    // points past 128 are left out), the segment count in register 23, and
    // the indices drawn: 128 x 6 per segment between whole pairs (32 rows
    // of the 4-wide grid).
    struct Case
    {
        u32 points;
        u32 pairs;
        u32 segments;
        std::vector<u32> draws;
    };
    const Case cases[] = {{2, 0, 0, {}},     {5, 3, 2, {768}},       {7, 4, 3, {1536}},
                          {8, 4, 3, {2304}}, {128, 64, 63, {48384}}, {200, 64, 63, {48384}}};
    for (const Case& c : cases)
    {
        const SafeArray<Vec3d> points = trailPoints(c.points);
        GFX_MATERIAL material;
        ZOR::Test::DrawElementsRecorder recorder;
        m_adapter->drawTrail3D(m_primitive, &material, Color(1, 0, 0, 1), points, 0.25f, 0.75f, 0.5f);
        EXPECT_EQ(recorder.m_counts, c.draws) << c.points << " points";
        if (c.pairs == 0)
            continue;
        for (u32 k = 0; k < c.pairs; ++k)
        {
            // The odd last point is its own partner.
            const bool whole = 2 * k + 1 < c.points;
            expectRegister(Common::PrimitiveFirstListRegister + k, points[2 * k].x, 4.0f,
                           whole ? points[2 * k + 1].x : points[2 * k].x, whole ? 28.0f : 4.0f);
        }
        // Depths of the pairs' first points, four per register.
        for (u32 k = 0; k < c.pairs; ++k)
            EXPECT_EQ(reg(Common::PrimitiveSecondListRegister + k / 4)[k % 4], points[2 * k].z) << "pair " << k;
        expectRegister(22, 0.25f, 0.75f, 0.0f, 0.0f);
        expectRegister(23, 4.0f, f32(c.segments), 0.5f, 0.0f);
        expectRegister(12, 1.0f, 0.0f, 0.0f, 1.0f);
    }
}

TEST_F(PrimitiveHelpersTest, TrailIsDrawnBetweenItsPairs)
{
    GFX_MATERIAL material;
    m_adapter->drawTrail3D(m_primitive, &material, Color(1, 0, 0, 1), trailPoints(6), 1.0f, 1.0f, 0.0f);
    const std::vector<u8> pixels = readBack();
    EXPECT_EQ(pixel(pixels, 32, 16), Red);
    EXPECT_EQ(pixel(pixels, 2, 5), Red);
    EXPECT_EQ(pixel(pixels, 32, 30), Blue);
    EXPECT_EQ(pixel(pixels, 32, 1), Blue);
}

TEST_F(PrimitiveHelpersTest, ABentTrailFollowsItsCrossSections)
{
    // Cross-sections (0, 2)-(0, 10), (32, 20)-(32, 28), (64, 2)-(64, 10):
    // halfway along each segment the ribbon spans y = 11 to 19. Of five
    // points only the first segment is drawn.
    const Vec3d all[6] = {{0, 2, 0}, {0, 10, 0}, {32, 20, 0}, {32, 28, 0}, {64, 2, 0}, {64, 10, 0}};
    for (const u32 count : {6u, 5u})
    {
        SCOPED_TRACE(testing::Message() << count << " points");
        clearToBlue();
        SafeArray<Vec3d> points;
        for (u32 i = 0; i < count; ++i)
            points.push_back(all[i]);
        GFX_MATERIAL material;
        m_adapter->drawTrail3D(m_primitive, &material, Color(1, 0, 0, 1), points, 1.0f, 1.0f, 0.0f);
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(pixel(pixels, 2, 6), Red);
        EXPECT_EQ(pixel(pixels, 16, 15), Red);
        EXPECT_EQ(pixel(pixels, 16, 7), Blue);
        EXPECT_EQ(pixel(pixels, 16, 23), Blue);
        EXPECT_EQ(pixel(pixels, 32, 24), count == 6 ? Red : Blue);
        EXPECT_EQ(pixel(pixels, 32, 15), Blue);
        EXPECT_EQ(pixel(pixels, 48, 15), count == 6 ? Red : Blue);
        EXPECT_EQ(pixel(pixels, 48, 7), Blue);
        EXPECT_EQ(pixel(pixels, 48, 23), Blue);
        EXPECT_EQ(pixel(pixels, 60, 26), Blue);
    }
}

TEST_F(PrimitiveHelpersTest, TrailAlphaRunsFromStartToEndOverItsSegments)
{
    // Cross-sections at x = 4, 30 and 56, y 8 to 24, alpha 1 at the head and
    // 0 after the last segment, red blended over blue. Five points make
    // three pairs, two segments, of which the first is drawn: it ends at
    // half the fade.
    for (const u32 count : {6u, 5u})
    {
        SCOPED_TRACE(testing::Message() << count << " points");
        clearToBlue();
        SafeArray<Vec3d> points;
        for (u32 i = 0; i < count; ++i)
            points.push_back(Vec3d(4.0f + 26.0f * f32(i / 2), (i % 2) == 0 ? 8.0f : 24.0f, 0.0f));
        GFX_MATERIAL material;
        m_adapter->drawTrail3D(m_primitive, &material, Color(1, 0, 0, 1), points, 1.0f, 0.0f, 0.0f);
        const std::vector<u8> pixels = readBack();
        for (const u32 x : {5u, 17u, 26u, 43u, 54u})
        {
            if (count == 5 && x > 30)
            {
                EXPECT_EQ(pixel(pixels, x, 16), Blue) << "x " << x;
                continue;
            }
            const f32 alpha = 1.0f - (f32(x) + 0.5f - 4.0f) / 52.0f;
            EXPECT_TRUE(ZOR::Test::rgbNear(pixel(pixels, x, 16), u32(alpha * 255.0f + 0.5f), 0,
                                           u32((1.0f - alpha) * 255.0f + 0.5f), 3))
                << "x " << x;
        }
    }
}

// One straight ribbon from (8, 16) to (56, 16), 16 wide, red.
void fillRibbon(GFXAdapter_shaderBuffer& buffer)
{
    buffer.clear();
    const f32 geometry[20] = {8, 16, 0, 16, 24, 16, 0.25f, 16, 40, 16, 0.75f, 16, 56, 16, 1, 16, 0.5f, 1, 0, 0};
    for (u32 i = 0; i < 20; ++i)
        buffer.m_first[i] = geometry[i];
    const f32 colours[8] = {1, 0, 0, 1, 1, 0, 0, 1};
    for (u32 i = 0; i < 8; ++i)
        buffer.m_second[i] = colours[i];
    buffer.m_firstFloatCount = 20;
    buffer.m_secondFloatCount = 8;
    buffer.m_firstRegisterCount = 5;
    buffer.m_secondRegisterCount = 2;
}

TEST_F(PrimitiveHelpersTest, BezierRibbonIsDrawnInOneDrawOrPerPatch)
{
    // Null divisions: one draw of the whole grid; per-patch divisions: one
    // draw of that patch's rows.
    struct Case
    {
        bool perPatch;
        u32 indices;
        u32 vertices;
    };
    // The draw covers (h + 1) x (v + 1) grid vertices, with the patch's own
    // rows per patch.
    const Case cases[] = {{false, 2 * 8 * 6, 3 * 9}, {true, 2 * 6 * 4, 3 * 5}};
    for (const Case& c : cases)
    {
        clearToBlue();
        GFXAdapter_shaderBuffer buffer;
        fillRibbon(buffer);
        GFX_MATERIAL material;
        u32 hDiv = 2;
        u32 vDiv = 8;
        Matrix44 identity = Matrix44::Identity();
        m_adapter->prepareShaderBezierPatch(m_primitive, &identity, 0.0f, hDiv, vDiv);
        DrawCallContext dc(&m_primitive);
        ASSERT_TRUE(m_adapter->setGfxMaterial(dc, material));
        u32 divisions[1] = {4};
        ZOR::Test::DrawElementsRecorder recorder;
        m_adapter->shaderBezierPatchSendBuffer(dc, &buffer, material, hDiv, vDiv, false,
                                               c.perPatch ? divisions : nullptr);
        EXPECT_EQ(recorder.m_counts, std::vector<u32>{c.indices}) << "per patch " << c.perPatch;
        EXPECT_EQ(m_adapter->getCurrentVertexCount(), c.vertices) << "per patch " << c.perPatch;
        expectRegister(23, c.perPatch ? 2.0f : 1.0f, 0.0f, 0.0f, 0.0f);
        const std::vector<u8> pixels = readBack();
        EXPECT_EQ(pixel(pixels, 32, 16), Red) << "per patch " << c.perPatch;
        EXPECT_EQ(pixel(pixels, 10, 20), Red) << "per patch " << c.perPatch;
        EXPECT_EQ(pixel(pixels, 32, 26), Blue) << "per patch " << c.perPatch;
        EXPECT_EQ(pixel(pixels, 4, 16), Blue) << "per patch " << c.perPatch;
    }
}

TEST_F(PrimitiveHelpersTest, PatchListsFromDataStayInTheirRegisterRanges)
{
    // A first list longer than the 128 registers before register 158 would
    // run into the second list: it is cut (with a log line) and only the
    // patches it holds whole are drawn.
    GFXAdapter_shaderBuffer buffer;
    for (u32 i = 0; i < GFXAdapter_shaderBuffer::ListFloats; ++i)
    {
        buffer.m_first[i] = 1.0f;
        buffer.m_second[i] = 2.0f;
    }
    buffer.m_firstRegisterCount = 200;
    buffer.m_secondRegisterCount = 16;
    GFX_MATERIAL material;
    u32 hDiv = 2;
    u32 vDiv = 2;
    Matrix44 identity = Matrix44::Identity();
    m_adapter->prepareShaderPatch(m_primitive, &identity, 0.5f, hDiv, vDiv);
    DrawCallContext dc(&m_primitive);
    ZOR::Test::LogLineCapture log;
    ZOR::Test::DrawElementsRecorder recorder;
    m_adapter->shaderPatchSendBuffer(dc, &buffer, material, hDiv, vDiv);
    EXPECT_GT(log.errors, 0);
    expectRegister(157, 1.0f, 1.0f, 1.0f, 1.0f);
    expectRegister(158, 2.0f, 2.0f, 2.0f, 2.0f);
    expectRegister(173, 2.0f, 2.0f, 2.0f, 2.0f);
    expectRegister(22, 0.5f, 0.5f, 0.5f, 0.5f);
    expectRegister(23, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(recorder.m_counts, std::vector<u32>{2 * 2 * 16 * 6});
    EXPECT_EQ(m_adapter->getCurrentVertexCount(), 16u * 3 * 3);
}
TEST_F(PrimitiveHelpersTest, FluidRecordsFillTheirRegistersAndStopAtTheSampleGroups)
{
    // 200 samples would run past the 65 sample groups: 129 are drawn, with
    // a log line, and the register after the groups keeps its value.
    const f32 marker[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    m_adapter->setVertexShaderConstantF(95, marker, 1);
    GFX_MATERIAL material;
    FluidToDraw fluid;
    fluid.m_material = &material;
    fluid.m_sampleCount = 200;
    for (u32 g = 0; g < FluidToDraw::SampleGroupMax; ++g)
        for (u32 k = 0; k < 4; ++k)
            fluid.m_sampleGroups[g][k] = 3.0f;
    for (u32 i = 0; i < FluidToDraw::ColorCount; ++i)
        for (u32 k = 0; k < 4; ++k)
            fluid.m_colors[i][k] = f32(i);
    fluid.m_startSkew = 7.0f;
    fluid.m_endSkew = 8.0f;
    fluid.m_uvs[3] = Vec2d(0.5f, 0.25f);
    vector<FluidToDraw> fluids;
    fluids.push_back(fluid);
    ZOR::Test::LogLineCapture log;
    m_adapter->drawFluid(m_primitive, fluids, 0);
    EXPECT_GT(log.errors, 0);
    expectRegister(30, 3.0f, 3.0f, 3.0f, 3.0f);
    expectRegister(94, 3.0f, 3.0f, 3.0f, 3.0f);
    expectRegister(95, 5.0f, 5.0f, 5.0f, 5.0f);
    for (u32 i = 0; i < 12; ++i)
        expectRegister(158 + i, f32(i), f32(i), f32(i), f32(i));
    // 22: the grid's 128 rows; 23: 128 segments and the two skews; 25: the
    // last two corners' texture coordinates.
    expectRegister(22, 128.0f, 128.0f, 128.0f, 128.0f);
    expectRegister(23, 128.0f, 7.0f, 8.0f, 0.0f);
    expectRegister(25, 0.0f, 0.0f, 0.5f, 0.25f);
}
} // namespace
} // namespace ZOR
