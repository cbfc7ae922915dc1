// A static mesh vertex component drawn through the GL adapter and read back:
// a full-format (VertexPNC3T) group drawn by the frieze vertex program and a
// 24-byte group beside it, each quad in its element's tint, placed by the
// actor, and nothing drawn around them.

#include "GLAdapterFixture.h"
#include "LogLineCapture.h"
#include "PixelColours.h"

#include "engine/actors/Actor.h"
#include "engine/actors/components/StaticMeshVertexComponent.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <optional>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Test::kScreenWidth;

// A unit quad (0, 0) to (1, 1) moved by x0 along x, white, with UVs over the
// whole texture; the full format's animation block holds values that the
// program must not turn into movement.
StaticMeshElement quad(f32 depth, f32 x0, const Color& tint, bool full)
{
    StaticMeshElement element;
    element.m_pos = Vec3d(0.0f, 0.0f, depth);
    element.m_color = tint;
    element.m_fullVertexFormat = full;
    const f32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    element.m_vertices.resize(4);
    for (u32 i = 0; i < 4; ++i)
    {
        VertexPNC3T& v = element.m_vertices[i];
        v.m_pos = Vec3d(x0 + corners[i][0], corners[i][1], 0.0f);
        v.m_color = ColorInteger(0xFFFFFFFFu);
        v.m_uv = Vec2d(corners[i][0], corners[i][1]);
        v.m_uv2 = GFX_Vector4{3.0f, 2.0f, 1.0f, 0.5f};
        v.m_uv3 = GFX_Vector4{0.75f, 0.5f, 0.25f, 1.0f};
    }
    for (u16 i : {0, 1, 2, 0, 2, 3})
        element.m_indices.push_back(i);
    return element;
}

class StaticMeshDrawTest : public Test::GLScreenPassTest
{
protected:
    void SetUp() override
    {
        GLScreenPassTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_view = createListView();
        m_views.push_back(m_view);
        m_errorCapture.emplace(m_errors);
    }
    void TearDown() override
    {
        m_errorCapture.reset();
        if (m_adapter)
            for (u32 frame = 0; frame < 5; ++frame)
                m_adapter->getVertexBufferManager().cleanEndOfFrame();
        GLScreenPassTest::TearDown();
    }

    View* m_view = nullptr;
    vector<View*> m_views;

    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorCapture;
};

TEST_F(StaticMeshDrawTest, FullFormatAndPlainGroupsDrawTheirTintedQuads)
{
    Actor actor;
    // Mesh units to pixels: 20 pixels a unit, from (4, 6).
    actor.setPos(Vec3d(4.0f, 6.0f, 0.0f));
    actor.setScale(Vec2d(20.0f, 20.0f));
    StaticMeshVertexComponent_Template tpl;
    StaticMeshVertexComponent component;
    component.getElements().push_back(quad(0.0f, 0.0f, Color(1.0f, 0.0f, 0.0f, 1.0f), true));
    component.getElements().push_back(quad(1.0f, 1.5f, Color(0.0f, 1.0f, 0.0f, 1.0f), false));
    component.setTemplate(&tpl);
    component.setActor(&actor);
    component.onActorLoaded(Pickable::HotReloadType_None);
    ASSERT_EQ(component.getMeshes().size(), 2u);
    ASSERT_NE(component.getMeshes()[0].m_vertexBuffer, nullptr);
    EXPECT_EQ(component.getMeshes()[0].m_vertexBuffer->m_vertexFormat, static_cast<i32>(VertexFormat_PNC3T));
    EXPECT_EQ(component.getMeshes()[1].m_vertexBuffer->m_vertexFormat, static_cast<i32>(VertexFormat_PCT));
    // The material's texture: white, so the quads show their colours.
    component.getMaterial().getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_adapter->getWhiteOpaqueTexture());
    component.Update(0.0f);
    component.batchPrimitives(m_views);

    const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
    ASSERT_EQ(list.getCount(), 2u);
    clearToBlue();
    for (u32 i = 0; i < list.getCount(); ++i)
        list[i].m_element->directDraw(m_pass, m_adapter, 0.0f, list[i].m_depth, 0.0f);
    const std::vector<u8> pixels = readBack();
    for (const std::string& line : m_errors)
        ADD_FAILURE() << line;

    struct Probe
    {
        u32 x, y;
        u32 r, g, b;
    };
    // The tint factor of 1.0 is 255: colours come out at 254 of 255.
    const Probe probes[] = {
        {6, 8, 254, 0, 0},   {21, 23, 254, 0, 0}, // full-format quad: x 4 to 24, y 6 to 26
        {36, 8, 0, 254, 0},  {51, 23, 0, 254, 0}, // 24-byte quad: x 34 to 54
        {29, 16, 0, 0, 255}, {58, 16, 0, 0, 255}, // between and after them
        {14, 2, 0, 0, 255},  {14, 29, 0, 0, 255}, // below and above
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ZOR::Test::rgbNear(ZOR::Test::pixelAt(pixels, kScreenWidth, p.x, p.y), p.r, p.g, p.b, 3))
            << "pixel (" << p.x << ", " << p.y << ")";
}
} // namespace
} // namespace ZOR
