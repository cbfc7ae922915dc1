// Dynamic atlas quads drawn through the GL adapter and read back: each quad
// shows its atlas entry of one texture, all quads go out in the one mesh draw
// through the shared sprite index buffer, and the next frame's quads come from
// the other buffer of the pair.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "core/object/ObjectRef.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/RenderPass.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"

#include <vector>

namespace ZOR
{
namespace
{
using Test::kBlue;
using Test::kGreen;
using Test::kRed;
using Test::kScreenHeight;
using Test::kScreenWidth;
using Test::kWhite;
using Test::kYellow;

// A loaded texture with the given atlas.
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("quadrants"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};

using Test::hex;

class AtlasDynamicDrawTest : public Test::GLScreenPassTest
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

    // Draws the object's mesh on a blue screen as its queued list entry.
    std::vector<u8> drawFrame(AtlasDynamicObject& object)
    {
        clearToBlue();
        object.draw(m_views, 0.0f, 0.0f, true, m_owner);
        const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*m_view)->m_mainList;
        EXPECT_EQ(list.getCount(), 1u);
        if (list.getCount() == 1)
            m_adapter->drawMesh(m_primitive, *static_cast<ZOR_Mesh*>(list[0].m_element));
        m_adapter->getZlistManager().reset(m_view->getZListViewID());
        m_view->setZListViewID(m_adapter->getZlistManager().getUnusedZListView());
        return readBack();
    }

    void expectColumns(const std::vector<u8>& pixels, const u32 (&colours)[4])
    {
        for (u32 column = 0; column < 4; ++column)
            for (const u32 x : {column * 16 + 2, column * 16 + 13})
                for (const u32 y : {10u, 21u})
                {
                    const u32 got = ZOR::Test::pixelAt(pixels, kScreenWidth, x, y);
                    EXPECT_EQ(got, colours[column])
                        << "pixel (" << x << ", " << y << "): " << hex(got) << ", expected " << hex(colours[column]);
                }
        // Outside the quads' rows the screen stays clear.
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kScreenWidth, 8, 4), kBlue);
        EXPECT_EQ(ZOR::Test::pixelAt(pixels, kScreenWidth, 40, 28), kBlue);
    }

    View* m_view = nullptr;
    vector<View*> m_views;
    ObjectRef m_owner;
};

TEST_F(AtlasDynamicDrawTest, QuadsShowTheirAtlasEntriesInOneDraw)
{
    // 4 x 4 texels: red, green on the first two rows, yellow, white below;
    // entries 0 to 3 are the quadrants' texel centres (min and max corners).
    UVAtlas atlas;
    const f32 lo[2] = {0.125f, 0.625f};
    for (i32 entry = 0; entry < 4; ++entry)
    {
        const f32 u = lo[entry % 2];
        const f32 v = lo[entry / 2];
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u, v));
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u + 0.25f, v + 0.25f));
    }
    AtlasTexture texture(&atlas);
    std::vector<u8> texels;
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 4; ++x)
        {
            const u32 rgba = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kYellow : kWhite);
            for (const u32 shift : {8u, 16u, 24u, 0u}) // BGRA bytes
                texels.push_back(static_cast<u8>(rgba >> shift));
        }
    m_adapter->loadFromMemory(texels.data(), Size(4.0f, 4.0f), &texture, Texture::PF_RGBA, false, 1);

    GFX_MATERIAL material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    AtlasDynamicObject object;
    object.initialize(material, 8);
    ASSERT_EQ(object.getNumIndices(), 4u);

    // Columns of 16 pixels, rows 8 to 24: entries 0, 1, 2 in the first three.
    const auto addColumn = [&](u32 column, i32 entry)
    {
        const f32 x0 = static_cast<f32>(column * 16);
        const f32 x1 = x0 + 16.0f;
        ASSERT_NE(object.addQuad(entry, Vec2d(x0, 8), Vec2d(x0, 24), Vec2d(x1, 24), Vec2d(x1, 8), 0.0f, 0xFFFFFFFFu),
                  nullptr);
    };
    addColumn(0, 0);
    addColumn(1, 1);
    addColumn(2, 2);
    const std::vector<u8> first = drawFrame(object);
    const ZOR_VertexBuffer* firstBuffer = object.getCurrentVertexBuffer();
    expectColumns(first, {kRed, kGreen, kYellow, kBlue});

    // The quads were dropped: the next frame draws only its own quad, from
    // the other buffer.
    addColumn(3, 3);
    const std::vector<u8> second = drawFrame(object);
    EXPECT_NE(object.getCurrentVertexBuffer(), firstBuffer);
    expectColumns(second, {kBlue, kBlue, kBlue, kWhite});
    object.clear();
    // The removed pair goes once the adapter's delay has passed.
    for (u32 frame = 0; frame < 4; ++frame)
        m_adapter->getVertexBufferManager().cleanEndOfFrame();
}
} // namespace
} // namespace ZOR
