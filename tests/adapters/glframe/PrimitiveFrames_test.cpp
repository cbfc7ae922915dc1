// The drawing layer's quad, mesh and view-frame helpers drawn through the GL
// adapter and read back: a mesh from real vertex and index buffers, 2D quads
// turned about their pivot and flipped to the 2D space, 3D quads with their
// texture orientation, the frame-blend border and the view frame's cells.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/Quad3DPrim.h"
#include "engine/display/Primitives/QuadFrameBlendPrim.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/RenderPass.h"
#include "engine/display/Texture.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 HalfPi = 1.57079632679f;

// Vertex colours (red in the lowest byte) and the same colours as read back
// (0xRRGGBBAA).
constexpr u32 VRed = 0xFF0000FFu;
constexpr u32 VGreen = 0xFF00FF00u;
constexpr u32 VWhite = 0xFFFFFFFFu;

struct VertexPC
{
    f32 x, y, z;
    u32 color;
};

// A texture the views and materials accept as loaded.
class LoadedTexture : public Texture
{
public:
    explicit LoadedTexture(const char* name) : Texture(Path(name)) { m_physicallyLoaded = true; }
};

// Pixels as read back (0xRRGGBBAA) to the BGRA bytes the adapter uploads.
std::vector<u8> bgraOf(const std::vector<u32>& rgba)
{
    std::vector<u8> out;
    for (u32 p : rgba)
    {
        out.push_back(static_cast<u8>(p >> 8));
        out.push_back(static_cast<u8>(p >> 16));
        out.push_back(static_cast<u8>(p >> 24));
        out.push_back(static_cast<u8>(p));
    }
    return out;
}

// Channels within the tolerance; the alpha channel only when asked (blends
// leave the destination alpha to the blend mode's alpha factors).
bool near(u32 got, u32 want, u32 tolerance, bool withAlpha)
{
    for (u32 shift = withAlpha ? 0 : 8; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((got >> shift) & 0xFFu);
        const int b = static_cast<int>((want >> shift) & 0xFFu);
        if (std::abs(a - b) > static_cast<int>(tolerance))
            return false;
    }
    return true;
}

using Test::hex;

// Lets the tests set the 2D render size the adapter flips 2D quads against.
struct Viewport2DAccess : GFXAdapter_OpenGLES2
{
    static constexpr auto member() { return &Viewport2DAccess::m_viewport2D; }
};

class PrimitiveFrameTest : public Test::GLAdapterTest
{
protected:
    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearToBlue();
        viewScreenPixels(m_pass);
        bindWhiteTexture();
    }

    // A texture of w x h pixels given row by row (first row at v = 0).
    std::unique_ptr<LoadedTexture> makeTexture(const char* name, u32 w, u32 h, const std::vector<u32>& rgba)
    {
        auto texture = std::make_unique<LoadedTexture>(name);
        const std::vector<u8> bytes = bgraOf(rgba);
        m_adapter->loadFromMemory(bytes.data(), Size(static_cast<f32>(w), static_cast<f32>(h)), texture.get(),
                                  Texture::PF_RGBA, false, 1);
        return texture;
    }

    // 4 x 4 texels: red, green on the first two rows, yellow, white below.
    std::unique_ptr<LoadedTexture> makeQuadrants()
    {
        std::vector<u32> texels;
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 4; ++x)
                texels.push_back(y < 2 ? (x < 2 ? ZOR::Test::kRed : ZOR::Test::kGreen)
                                       : (x < 2 ? ZOR::Test::kYellow : ZOR::Test::kWhite));
        return makeTexture("quadrants", 4, 4, texels);
    }

    void set2DSize(f32 w, f32 h)
    {
        f32(&viewport)[4] = static_cast<GFXAdapter*>(m_adapter)->*Viewport2DAccess::member();
        viewport[2] = w;
        viewport[3] = h;
    }

    u32 pixel(const std::vector<u8>& pixels, u32 x, u32 y) const
    {
        return ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, x, y);
    }

    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};

struct Sample
{
    u32 x;
    u32 y;
    u32 colour;
};

// Flat colours exact; a tolerance (blends) compares red, green and blue.
void expectPixels(const std::vector<u8>& pixels, const std::vector<Sample>& samples, u32 tolerance = 0)
{
    for (const Sample& s : samples)
    {
        const u32 got = ZOR::Test::pixelAt(pixels, ZOR::Test::kScreenWidth, s.x, s.y);
        EXPECT_TRUE(near(got, s.colour, tolerance, tolerance == 0))
            << "pixel (" << s.x << ", " << s.y << "): " << hex(got) << ", expected " << hex(s.colour);
    }
}

// Element 0 draws the left half from an index buffer whose first three
// indices are skipped (start 3); element 1 draws the right half from six
// plain vertices starting at vertex 4. On a textured format the element whose
// material has no texture is skipped. The mesh's matrix places it.
TEST_F(PrimitiveFrameTest, MeshElementsDrawFromTheirVertexAndIndexBuffers)
{
    const auto green = makeTexture("green", 2, 2, std::vector<u32>(4, ZOR::Test::kGreen));
    struct Case
    {
        const char* what;
        bool textured;
        f32 moveY;
        std::vector<Sample> samples;
    };
    const std::vector<Case> cases = {
        {"format 3",
         false,
         0.0f,
         {{4, 4, ZOR::Test::kRed},
          {28, 28, ZOR::Test::kRed},
          {4, 28, ZOR::Test::kRed},
          {28, 4, ZOR::Test::kRed},
          {36, 4, ZOR::Test::kGreen},
          {60, 28, ZOR::Test::kGreen}}},
        {"format 7",
         true,
         0.0f,
         {{4, 4, ZOR::Test::kBlue},
          {28, 28, ZOR::Test::kBlue},
          {36, 4, ZOR::Test::kGreen},
          {60, 28, ZOR::Test::kGreen}}},
        {"moved up by 16",
         false,
         16.0f,
         {{4, 4, ZOR::Test::kBlue}, {60, 12, ZOR::Test::kBlue}, {4, 20, ZOR::Test::kRed}, {60, 20, ZOR::Test::kGreen}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool textured = c.textured;
        clearToBlue();
        const f32 quads[2][4] = {{0, 0, 32, 32}, {32, 0, 64, 32}};
        const u32 colours[2] = {VRed, VGreen};
        // Corners: (x0, y1), (x0, y0), (x1, y1), (x1, y0) for the strip-like
        // index order; the right half as two plain triangles.
        std::vector<VertexPCT> pct;
        std::vector<VertexPC> pc;
        const auto add = [&](f32 x, f32 y, u32 colour, f32 u, f32 v)
        {
            VertexPCT vertex;
            vertex.setData(Vec3d(x, y, 0.0f), Vec2d(u, v), textured ? VWhite : colour);
            pct.push_back(vertex);
            pc.push_back({x, y, 0.0f, colour});
        };
        const f32* l = quads[0];
        add(l[0], l[3], colours[0], 0, 1);
        add(l[0], l[1], colours[0], 0, 0);
        add(l[2], l[3], colours[0], 1, 1);
        add(l[2], l[1], colours[0], 1, 0);
        const f32* r = quads[1];
        const f32 right[6][2] = {{r[0], r[3]}, {r[0], r[1]}, {r[2], r[3]}, {r[2], r[3]}, {r[0], r[1]}, {r[2], r[1]}};
        for (const auto& corner : right)
            add(corner[0], corner[1], colours[1], 0.5f, 0.5f);

        const u32 format = textured ? VertexFormat_PCT : VertexFormat_PC;
        const u32 stride = textured ? sizeof(VertexPCT) : sizeof(VertexPC);
        ZOR_VertexBuffer* vertices =
            m_adapter->createVertexBuffer(10, static_cast<i32>(format), stride, false, VB_T_NONE);
        ASSERT_NE(vertices, nullptr);
        void* out = nullptr;
        m_adapter->LockVertexBuffer(vertices, &out, 0, 10 * stride, 0);
        ASSERT_NE(out, nullptr);
        std::memcpy(out, textured ? static_cast<const void*>(pct.data()) : static_cast<const void*>(pc.data()),
                    10 * stride);
        m_adapter->UnlockVertexBuffer(vertices);

        ZOR_IndexBuffer* indices = m_adapter->createIndexBuffer(9, false);
        ASSERT_NE(indices, nullptr);
        void* indexOut = nullptr;
        m_adapter->LockIndexBuffer(indices, &indexOut);
        ASSERT_NE(indexOut, nullptr);
        const u16 indexData[9] = {0, 0, 0, 0, 1, 2, 2, 1, 3};
        std::memcpy(indexOut, indexData, sizeof indexData);
        m_adapter->UnlockIndexBuffer(indices);

        ZOR_Mesh mesh;
        mesh.m_vertexBuffer = vertices;
        mesh.m_2DTransform.setTranslation(Vec3d(0.0f, c.moveY, 0.0f));
        GFX_MATERIAL untextured;
        GFX_MATERIAL withTexture;
        withTexture.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, green.get());
        // Textured: the indexed element's material has no texture.
        mesh.m_materials.push_back(untextured);
        mesh.m_materials.push_back(withTexture);
        ZOR_MeshElement indexed;
        indexed.m_indexBuffer = indices;
        indexed.m_materialIndex = 0;
        indexed.m_startIndex = 3;
        indexed.m_count = 6;
        ZOR_MeshElement plain;
        plain.m_materialIndex = textured ? 1 : 0;
        plain.m_startVertex = 4;
        plain.m_vertexCount = 6;
        mesh.m_elements.push_back(indexed);
        mesh.m_elements.push_back(plain);

        m_adapter->drawMesh(m_primitive, mesh);
        expectPixels(readBack(), c.samples);
        m_adapter->removeVertexBuffer(vertices);
        m_adapter->removeIndexBuffer(indices);
    }
}

// A 16 x 8 quad at (8, 4) in 2D space (y down): turned about its pivot, then
// flipped against the screen height, or against the height the 2D width gives
// when the screen is relatively taller than the 2D space.
TEST_F(PrimitiveFrameTest, Quad2DTurnsAboutItsPivotAndFlipsToThe2DSpace)
{
    struct Case
    {
        const char* what;
        f32 angle;
        Vec2d pivot;
        f32 width2D;
        f32 height2D;
        std::vector<Sample> inside;
        std::vector<Sample> outside;
    };
    // Unturned, on a 64 x 32 2D space: x 8..24, y-up 20..28.
    // +90 degrees about (8, 12): x' = 8 + dy, y' = 12 - dx -> x 0..8, y-up 20..32.
    // -90 degrees about (8, 12): x' = 8 - dy, y' = 12 + dx -> x 8..16, y-up 4..20.
    // 2D space 128 x 32: flipped against 16 -> y-up 4..12.
    const std::vector<Case> cases = {
        {"unturned",
         0.0f,
         Vec2d(8, 12),
         64,
         32,
         {{9, 21, ZOR::Test::kRed}, {23, 27, ZOR::Test::kRed}},
         {{9, 18, ZOR::Test::kBlue}, {25, 24, ZOR::Test::kBlue}}},
        {"+90",
         HalfPi,
         Vec2d(8, 12),
         64,
         32,
         {{1, 21, ZOR::Test::kRed}, {7, 31, ZOR::Test::kRed}},
         {{10, 24, ZOR::Test::kBlue}, {12, 10, ZOR::Test::kBlue}}},
        {"-90",
         -HalfPi,
         Vec2d(8, 12),
         64,
         32,
         {{9, 5, ZOR::Test::kRed}, {15, 19, ZOR::Test::kRed}},
         {{4, 24, ZOR::Test::kBlue}, {20, 24, ZOR::Test::kBlue}}},
        {"taller screen",
         0.0f,
         Vec2d(0, 0),
         128,
         32,
         {{9, 5, ZOR::Test::kRed}, {23, 11, ZOR::Test::kRed}},
         {{9, 21, ZOR::Test::kBlue}, {9, 14, ZOR::Test::kBlue}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        clearToBlue();
        set2DSize(c.width2D, c.height2D);
        DrawCallContext dc(&m_primitive);
        m_adapter->drawQuad2D(dc, 8.0f, 4.0f, 16.0f, 8.0f, 0.0f, c.angle, c.pivot, VRed, nullptr, nullptr, nullptr);
        const std::vector<u8> pixels = readBack();
        expectPixels(pixels, c.inside);
        expectPixels(pixels, c.outside);
    }
}

// Textured 2D quads: uv0 at the first corner (top-left in 2D space), uv1 at
// the opposite one; the quad's alpha blends over the clear colour.
TEST_F(PrimitiveFrameTest, Quad2DMapsItsTextureRectangleAndBlends)
{
    const auto quadrants = makeQuadrants();
    set2DSize(64, 32);
    DrawCallContext dc(&m_primitive);
    m_adapter->drawQuad2D(dc, 0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f, Vec2d(0, 0), VWhite, quadrants.get(), nullptr,
                          nullptr);
    // The same texture turned upside down by its texture rectangle.
    const Vec2d uv0(0.0f, 1.0f);
    const Vec2d uv1(1.0f, 0.0f);
    DrawCallContext flipped(&m_primitive);
    m_adapter->drawQuad2D(flipped, 32.0f, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f, Vec2d(0, 0), VWhite, quadrants.get(), &uv0,
                          &uv1);
    std::vector<u8> pixels = readBack();
    expectPixels(pixels, {{8, 24, ZOR::Test::kRed},
                          {24, 24, ZOR::Test::kGreen},
                          {8, 8, ZOR::Test::kYellow},
                          {24, 8, ZOR::Test::kWhite}});
    expectPixels(pixels, {{40, 24, ZOR::Test::kYellow},
                          {56, 24, ZOR::Test::kWhite},
                          {40, 8, ZOR::Test::kRed},
                          {56, 8, ZOR::Test::kGreen}});

    // Half-transparent red over blue.
    clearToBlue();
    DrawCallContext blended(&m_primitive);
    m_adapter->drawQuad2D(blended, 0.0f, 0.0f, 64.0f, 32.0f, 0.0f, 0.0f, Vec2d(0, 0), 0x800000FFu, nullptr, nullptr,
                          nullptr);
    pixels = readBack();
    expectPixels(pixels, {{32, 16, 0x80007FFFu}}, 1);
}

// A 3D quad at (32, 16), 24 x 12: its texture rectangle maps (u0, v1) to the
// bottom-left corner and (u1, v0) to the top-right one; a turn about z of 90
// degrees makes it 12 x 24; without a material its own blend mode applies.
TEST_F(PrimitiveFrameTest, Quad3DPlacesTurnsAndMapsItsTexture)
{
    const auto quadrants = makeQuadrants();
    GFX_MATERIAL material;
    {
        SCOPED_TRACE("textured");
        Quad3DPrim quad;
        quad.m_pos = Vec3d(32.0f, 16.0f, 0.0f);
        quad.m_size = Vec2d(24.0f, 12.0f);
        quad.m_color = VWhite;
        quad.m_material = &material;
        m_adapter->SetTexture(0, quadrants.get(), false);
        DrawCallContext dc(&m_primitive);
        m_adapter->draw3DQuad(dc, &quad);
        const std::vector<u8> pixels = readBack();
        // Texture row 0 (v = 0) at the top.
        expectPixels(pixels, {{26, 19, ZOR::Test::kRed},
                              {38, 19, ZOR::Test::kGreen},
                              {26, 13, ZOR::Test::kYellow},
                              {38, 13, ZOR::Test::kWhite},
                              {32, 24, ZOR::Test::kBlue},
                              {18, 16, ZOR::Test::kBlue}});
    }
    {
        // Half a turn about x, then the move: upside down at the same place.
        SCOPED_TRACE("half a turn about x");
        clearToBlue();
        Quad3DPrim quad;
        quad.m_pos = Vec3d(32.0f, 16.0f, 0.0f);
        quad.m_size = Vec2d(24.0f, 12.0f);
        quad.m_angleX = 2.0f * HalfPi;
        quad.m_color = VWhite;
        quad.m_material = &material;
        m_adapter->SetTexture(0, quadrants.get(), false);
        DrawCallContext dc(&m_primitive);
        m_adapter->draw3DQuad(dc, &quad);
        expectPixels(readBack(), {{26, 19, ZOR::Test::kYellow},
                                  {38, 19, ZOR::Test::kWhite},
                                  {26, 13, ZOR::Test::kRed},
                                  {38, 13, ZOR::Test::kGreen}});
    }
    {
        SCOPED_TRACE("turned, no material");
        clearToBlue();
        m_adapter->SetTexture(0, m_adapter->getWhiteOpaqueTexture(), false);
        Quad3DPrim quad;
        quad.m_pos = Vec3d(32.0f, 16.0f, 0.0f);
        quad.m_size = Vec2d(24.0f, 12.0f);
        quad.m_angle = HalfPi;
        quad.m_color = VRed;
        quad.m_blendMode = GFX_BLEND_COPY;
        DrawCallContext dc(&m_primitive);
        m_adapter->draw3DQuad(dc, &quad);
        const std::vector<u8> pixels = readBack();
        expectPixels(pixels, {{27, 5, ZOR::Test::kRed},
                              {37, 27, ZOR::Test::kRed},
                              {32, 16, ZOR::Test::kRed},
                              {22, 16, ZOR::Test::kBlue},
                              {42, 16, ZOR::Test::kBlue}});
    }
    {
        SCOPED_TRACE("alpha blend mode");
        clearToBlue();
        Quad3DPrim quad;
        quad.m_pos = Vec3d(32.0f, 16.0f, 0.0f);
        quad.m_size = Vec2d(24.0f, 12.0f);
        quad.m_color = 0x800000FFu;
        quad.m_blendMode = GFX_BLEND_ALPHA;
        DrawCallContext dc(&m_primitive);
        m_adapter->draw3DQuad(dc, &quad);
        expectPixels(readBack(), {{32, 16, 0x80007FFFu}}, 1);
    }
}

// Inner rectangle 16 x 8 in red, outer 48 x 24 whose edge is green, centred
// at (32, 16): the inside is flat red, the band on every side blends red to
// green with no gap, the outside keeps the clear colour. Drawn with a
// material and a white texture, the picture is the same.
TEST_F(PrimitiveFrameTest, FrameBlendQuadFillsTheInsideAndBlendsTheBand)
{
    GFX_MATERIAL material;
    for (const bool withMaterial : {false, true})
    {
        SCOPED_TRACE(withMaterial ? "material" : "no material");
        clearToBlue();
        QuadFrameBlendPrim quad;
        quad.m_pos = Vec3d(32.0f, 16.0f, 0.0f);
        quad.m_size = Vec2d(16.0f, 8.0f);
        quad.m_color = VRed;
        quad.m_outerSize = Vec2d(48.0f, 24.0f);
        quad.m_outerColor = VGreen;
        quad.m_blendMode = GFX_BLEND_COPY;
        quad.m_material = withMaterial ? &material : nullptr;
        DrawCallContext dc(&m_primitive);
        m_adapter->drawFrameBlendQuad(dc, &quad);
        const std::vector<u8> pixels = readBack();
        expectPixels(pixels, {{32, 16, ZOR::Test::kRed}, {25, 13, ZOR::Test::kRed}, {39, 19, ZOR::Test::kRed}});
        expectPixels(pixels, {{7, 16, ZOR::Test::kBlue},
                              {57, 16, ZOR::Test::kBlue},
                              {32, 2, ZOR::Test::kBlue},
                              {32, 29, ZOR::Test::kBlue}});
        // Band pixels on each side and in the corners: red + green = 255, no blue.
        const Sample band[] = {{10, 16, 0}, {54, 16, 0}, {32, 6, 0}, {32, 26, 0}, {10, 6, 0}, {53, 25, 0}};
        u32 greenest = 0;
        for (const Sample& s : band)
        {
            const u32 got = pixel(pixels, s.x, s.y);
            const u32 red = got >> 24;
            const u32 green = (got >> 16) & 0xFFu;
            EXPECT_EQ((got >> 8) & 0xFFu, 0u) << "(" << s.x << ", " << s.y << ") " << hex(got);
            EXPECT_NEAR(static_cast<int>(red + green), 255, 2) << "(" << s.x << ", " << s.y << ") " << hex(got);
            EXPECT_GT(green, 64u) << "(" << s.x << ", " << s.y << ") is in the outer part of the band";
            greenest = std::max(greenest, green);
        }
        EXPECT_GT(greenest, 160u);
    }
}

// The view frame: a frame texture around the whole 64 x 32 view. Borders of
// 10% draw the eight border cells and leave the centre; borders whose
// opposite sides reach 90% draw one quad over the whole frame.
TEST_F(PrimitiveFrameTest, ViewFrameDrawsItsBorderCellsOrOneQuad)
{
    View* view = View::createView("framed", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
    view->computeViewport();
    ASSERT_EQ(view->getViewportWidth(), ZOR::Test::kScreenWidth);

    // No frame texture: nothing drawn.
    m_adapter->drawViewFrame(*view);
    expectPixels(readBack(), {{32, 16, ZOR::Test::kBlue}, {1, 1, ZOR::Test::kBlue}});

    // Top half red, bottom half green: the cells' texture coordinates follow
    // their place in the frame.
    std::vector<u32> texels(20, ZOR::Test::kRed);
    std::fill(texels.begin() + 10, texels.end(), ZOR::Test::kGreen);
    const auto frame = makeTexture("frame", 1, 20, texels);
    view->setFrameTexture(frame.get());
    const i32 tenPercent[8] = {0, 0, 0, 0, 10, 10, 10, 10};
    view->setFrameParams(tenPercent);
    // Depth cleared to the near plane: the frame draws with no depth test.
    glDepthMask(GL_TRUE);
    glClearDepthf(0.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(1.0f);
    // The adapter's colour clear puts the depth state back as it caches it.
    m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 0.0f, 0.0f, 1.0f, 1.0f);
    m_adapter->drawViewFrame(*view);
    std::vector<u8> pixels = readBack();
    // Frame cells: x < 6.4 or x > 57.6, y < 3.2 or y > 28.8 (y up: the top
    // cells at y-up 29..31).
    expectPixels(pixels, {{32, 16, ZOR::Test::kBlue}, {20, 10, ZOR::Test::kBlue}, {44, 22, ZOR::Test::kBlue}});
    expectPixels(pixels, {{1, 30, ZOR::Test::kRed},
                          {32, 30, ZOR::Test::kRed},
                          {62, 30, ZOR::Test::kRed},
                          {1, 1, ZOR::Test::kGreen},
                          {32, 1, ZOR::Test::kGreen},
                          {62, 1, ZOR::Test::kGreen}});
    for (const u32 y : {8u, 16u, 24u})
    {
        for (const u32 x : {2u, 61u})
        {
            const u32 got = pixel(pixels, x, y);
            EXPECT_NE(got, ZOR::Test::kBlue) << "side cell (" << x << ", " << y << ")";
            EXPECT_EQ((got >> 8) & 0xFFu, 0u) << "side cell (" << x << ", " << y << ") " << hex(got);
        }
    }

    clearToBlue();
    const i32 wide[8] = {0, 0, 0, 0, 50, 10, 45, 10};
    view->setFrameParams(wide);
    m_adapter->drawViewFrame(*view);
    pixels = readBack();
    for (const u32 y : {2u, 16u, 30u})
    {
        const u32 got = pixel(pixels, 32, y);
        EXPECT_NE(got, ZOR::Test::kBlue) << "one quad over the frame covers (32, " << y << ")";
    }
    expectPixels(pixels, {{32, 30, ZOR::Test::kRed}, {32, 1, ZOR::Test::kGreen}});
    view->setFrameTexture(nullptr);
}
} // namespace
} // namespace ZOR
