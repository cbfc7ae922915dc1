// The render box's nine-slice geometry without a graphics device: indices,
// vertex grid and corner slots, atlas regions turned and repeated along the
// edges, size changes, colour fade, shadow placement and decoration choice.

#include "BigEndianBytes.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace ZOR;

namespace
{
// A loaded texture carrying an atlas.
class AtlasTexture : public Texture
{
public:
    explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("box"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};

class RenderBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        // Nine entries: entry k spans u from k/9 to (k+1)/9 and v from 0 to
        // 0.5.
        for (i32 k = 0; k < 9; ++k)
        {
            m_atlas.m_uvData[k].m_uvs.push_back(Vec2d(k / 9.0f, 0.0f));
            m_atlas.m_uvData[k].m_uvs.push_back(Vec2d((k + 1) / 9.0f, 0.5f));
        }
        m_texture = std::make_unique<AtlasTexture>(&m_atlas);
        m_tpl.m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, m_texture.get());
        m_actor = std::make_unique<Actor>();
    }
    void TearDown() override
    {
        m_box.reset();
        m_tpl.m_material.getTextureSet().clean();
        m_actor.reset();
        m_texture.reset();
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    RenderBoxComponent& load(Vec2d size = Vec2d(2.0f, 1.0f))
    {
        m_box = std::make_unique<RenderBoxComponent>();
        m_box->m_size = size;
        m_box->setTemplate(&m_tpl);
        m_box->setActor(m_actor.get());
        m_box->onActorLoaded(Pickable::HotReloadType_None);
        return *m_box;
    }
    void useAtlas()
    {
        for (u32 k = 0; k < 9; ++k)
            m_tpl.m_cellUVIndices[k] = k;
    }

    std::unique_ptr<IdServer> m_idServer;
    UVAtlas m_atlas;
    std::unique_ptr<AtlasTexture> m_texture;
    RenderBoxComponent_Template m_tpl;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<RenderBoxComponent> m_box;
};

TEST(RenderBoxTables, IndicesMakeOneQuadPerCellInCellOrder)
{
    u16 indices[RenderBoxComponent::IndexCount];
    RenderBoxComponent::fillIndices(indices, 36);
    // Cell 0 of the overlay box, then cell 4 (band 1, pair 1: f = 36 + 14).
    const u16 first[6] = {36, 37, 42, 37, 42, 43};
    const u16 centre[6] = {50, 51, 56, 51, 56, 57};
    for (u32 i = 0; i < 6; ++i)
    {
        EXPECT_EQ(indices[i], first[i]);
        EXPECT_EQ(indices[24 + i], centre[i]);
    }
    for (u16 index : indices)
        EXPECT_LT(index, 72);
}

TEST(RenderBoxTables, EveryVertexOwnsItsCellCorner)
{
    const u32 expected[36] = {0,  3,  4,  7,  8,  11, 1,  2,  5,  6,  9,  10, 12, 15, 16, 19, 20, 23,
                              13, 14, 17, 18, 21, 22, 24, 27, 28, 31, 32, 35, 25, 26, 29, 30, 33, 34};
    for (u32 v = 0; v < 36; ++v)
        EXPECT_EQ(RenderBoxComponent::cornerSlot(v), expected[v]) << "vertex " << v;
}

TEST(RenderBoxTables, CellRotationsTurnTheCornersByQuarters)
{
    const Vec2d a(0, 0), b(0, 1), c(1, 1), d(1, 0);
    struct Case
    {
        i32 degrees;
        Vec2d first; // new corner 0
    };
    // 90 takes old corner 3 into 0, 180 old 2, 270 old 1; 450 is 90, -90
    // is 270, 45 changes nothing.
    const Case cases[] = {{90, d}, {450, d}, {180, c}, {270, b}, {-90, b}, {45, a}, {0, a}};
    for (const Case& test : cases)
    {
        Vec2d corners[4] = {a, b, c, d};
        RenderBoxComponent::processRotate(corners, test.degrees);
        EXPECT_EQ(corners[0], test.first) << test.degrees;
    }
}

TEST(RenderBoxTables, EdgeRepeatCountsRoundHalvesUpAndNeverRunAway)
{
    struct Case
    {
        f32 length;
        f32 scaleX;
        f32 regionWidth;
        f32 expectedFarU;
    };
    // Region u from 0.25 to 0.25 + width; the far corners move to
    // 0.25 + count x width.
    const Case cases[] = {
        {0.4f, 1.0f, 1.0f, 1.25f},  // 0.4 repeats once
        {2.5f, 1.0f, 1.0f, 3.25f},  // 2.5 three times
        {2.4f, 1.0f, 1.0f, 2.25f},  // 2.4 twice
        {1.0f, 2.0f, 0.25f, 0.75f}, // 1 / (0.25 x 2) = 2
        {3.0f, 0.0f, 0.25f, 0.5f},  // a tile scale of 0 repeats once
        {3.0f, 1.0f, 0.0f, 0.25f},  // a region with no width repeats once
    };
    for (const Case& test : cases)
    {
        Vec2d corners[4] = {Vec2d(0.25f, 0.0f), Vec2d(0.25f, 1.0f), Vec2d(0.25f + test.regionWidth, 1.0f),
                            Vec2d(0.25f + test.regionWidth, 0.0f)};
        RenderBoxComponent::processTile(corners, true, 0, test.length, test.scaleX, 1.0f);
        EXPECT_FLOAT_EQ(corners[3].x, test.expectedFarU) << test.length << " " << test.scaleX;
        EXPECT_FLOAT_EQ(corners[2].x, test.expectedFarU);
        EXPECT_EQ(corners[0], Vec2d(0.25f, 0.0f));
        EXPECT_TRUE(std::isfinite(corners[2].y));
    }
    // A left cell repeats along v (q0 -> q1), a turned one along u.
    Vec2d side[4] = {Vec2d(0, 0), Vec2d(0, 0.5f), Vec2d(1, 0.5f), Vec2d(1, 0)};
    RenderBoxComponent::processTile(side, false, 0, 2.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(side[1].y, 2.0f);
    Vec2d turned[4] = {Vec2d(0, 0), Vec2d(0, 0.5f), Vec2d(1, 0.5f), Vec2d(1, 0)};
    RenderBoxComponent::processTile(turned, false, 90, 2.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(turned[1].x, 0.0f);
    EXPECT_FLOAT_EQ(turned[1].y, 0.5f);
}

TEST_F(RenderBoxTest, NarrowBoxGrowsToItsBordersWithAnEmptyCentreColumn)
{
    RenderBoxComponent& box = load(Vec2d(0.3f, 1.0f));
    EXPECT_FLOAT_EQ(box.getBoxWidth(), 0.5f);
    EXPECT_FLOAT_EQ(box.getBoxHeight(), 1.0f);
    const vector<RenderBoxComponent::Vertex>& v = box.getVertices();
    ASSERT_EQ(v.size(), 36u);
    // Columns 1 to 4 all lie on grid line 0.5; rows 1, 2 at 0.25 and 3, 4 at
    // 0.75 of the height.
    for (u32 c = 1; c <= 4; ++c)
        EXPECT_FLOAT_EQ(v[c].u0, 0.5f);
    EXPECT_FLOAT_EQ(v[12].v0, 0.25f);
    EXPECT_FLOAT_EQ(v[18].v0, 0.75f);
    EXPECT_FLOAT_EQ(v[0].x, -0.25f);
    EXPECT_FLOAT_EQ(v[35].x, 0.25f);
    EXPECT_FLOAT_EQ(v[35].y, 0.5f);
    EXPECT_EQ(v[7].color, 0xFFFFFFFFu);
    // No atlas entries named: the second pair is the normalised position.
    EXPECT_FLOAT_EQ(v[35].u1, 1.0f);
    EXPECT_FLOAT_EQ(v[7].v1, v[7].v0);
}

TEST_F(RenderBoxTest, CellsTakeTheirAtlasRegionsUnlessOneIndexIsMissing)
{
    useAtlas();
    m_tpl.m_cellUVRotations[8] = 180;
    RenderBoxComponent& box = load();
    const vector<RenderBoxComponent::Vertex>& v = box.getVertices();
    // Vertex 0 is the top-left corner of cell 0, vertex 35 the bottom-right
    // corner of cell 8, turned by 180: its region's top-left.
    EXPECT_FLOAT_EQ(v[0].u1, 0.0f);
    EXPECT_FLOAT_EQ(v[0].v1, 0.0f);
    EXPECT_FLOAT_EQ(v[35].u1, 8.0f / 9.0f);
    EXPECT_FLOAT_EQ(v[35].v1, 0.0f);
    // The centre cell's bottom-right (vertex 21) is its region's.
    EXPECT_FLOAT_EQ(v[21].u1, 5.0f / 9.0f);
    EXPECT_FLOAT_EQ(v[21].v1, 0.5f);

    m_tpl.m_cellUVIndices[4] = 0xFFFFFFFFu;
    m_tpl.m_tileTop = true;
    RenderBoxComponent& plain = load();
    EXPECT_FLOAT_EQ(plain.getVertices()[21].u1, plain.getVertices()[21].u0);
    EXPECT_FLOAT_EQ(plain.getVertices()[3].u1, plain.getVertices()[3].u0);
}

TEST_F(RenderBoxTest, TopEdgeRepeatsAlongTheCentreWidth)
{
    useAtlas();
    m_tpl.m_tileTop = true;
    // Centre width 3.5 - 0.5 = 3 over a region 1/9 wide at scale 9: three
    // times.
    m_tpl.m_tileScaleX = 9.0f;
    RenderBoxComponent& box = load(Vec2d(3.5f, 1.0f));
    // Cell 1's top-right corner is vertex 3 (slot 7).
    EXPECT_FLOAT_EQ(box.getVertices()[3].u1, 1.0f / 9.0f + 3.0f / 9.0f);
    m_tpl.m_tileScaleX = 0.0f;
    RenderBoxComponent& zero = load(Vec2d(3.5f, 1.0f));
    EXPECT_FLOAT_EQ(zero.getVertices()[3].u1, 2.0f / 9.0f);
}

TEST_F(RenderBoxTest, SizeChangesBelowTheToleranceRecomputeNothing)
{
    m_tpl.m_addBordersToSize = true;
    RenderBoxComponent& box = load(Vec2d(2.0f, 1.0f));
    // 1.5 inner + 0.5 borders is the present size.
    box.setSize(Vec2d(1.5f + 5e-6f, 0.5f));
    EXPECT_FLOAT_EQ(box.getSize().x, 2.0f);
    box.setSize(Vec2d(2.5f, 0.5f));
    EXPECT_FLOAT_EQ(box.getSize().x, 3.0f);
    EXPECT_FLOAT_EQ(box.getBoxWidth(), 3.0f);
    EXPECT_FLOAT_EQ(box.getVertices()[5].x, 1.5f);
}

TEST_F(RenderBoxTest, ColourFadesLinearlyAndIgnoresZeroDuration)
{
    RenderBoxComponent& box = load();
    box.setColor(Color(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    box.Update(0.5f);
    EXPECT_FLOAT_EQ(box.getGFXPrimitiveParam().m_colorFactor.m_r, 1.0f);
    box.setColor(Color(0.0f, 0.0f, 0.0f, 1.0f), 2.0f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getGFXPrimitiveParam().m_colorFactor.m_r, 0.5f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getGFXPrimitiveParam().m_colorFactor.m_r, 0.0f);
    box.Update(1.0f);
    EXPECT_FLOAT_EQ(box.getGFXPrimitiveParam().m_colorFactor.m_g, 0.0f);
}

TEST_F(RenderBoxTest, ShadowAndHighlightSwitchesFollowTheTemplate)
{
    m_tpl.m_shadowBoxOffset = Vec3d(0.1f, -0.1f, 0.0f);
    m_tpl.m_shadowBoxAlpha = 0.5f;
    m_tpl.m_shadowStaysInPlace = true;
    m_tpl.m_highlightAlpha = 0.5f;
    m_actor->setPos(Vec3d(100.0f, 50.0f, 0.0f));
    m_actor->setScale(Vec2d(2.0f, 2.0f));
    RenderBoxComponent& box = load();
    ASSERT_TRUE(box.isShadowOn());
    ASSERT_TRUE(box.isHighlightOn());
    // Its mesh waits for a box computed at highlight alpha 0 (drawn test).
    EXPECT_TRUE(box.getHighlightMesh().m_elements.empty());

    // The shadow stays at the actor, the box moves by minus its offset.
    box.updateMeshInfo(true);
    EXPECT_FLOAT_EQ(box.getShadowMesh().m_2DPos.x, 100.0f);
    EXPECT_FLOAT_EQ(box.getMesh().m_2DPos.x, 100.0f - 0.2f);
    EXPECT_FLOAT_EQ(box.getMesh().m_2DPos.y, 50.0f + 0.2f);
    EXPECT_FLOAT_EQ(box.getMesh().m_2DScale.x, 128.0f);

    // Disabled parts ignore their setters.
    m_tpl.m_shadowBoxAlpha = 0.0f;
    m_tpl.m_highlightAlpha = 0.0f;
    RenderBoxComponent& plain = load();
    plain.setShadowOffset(Vec3d(1.0f, 1.0f, 0.0f));
    plain.setHighlightAlpha(1.0f);
    EXPECT_EQ(plain.getBoxShadowOffset(), Vec3d(0.1f, -0.1f, 0.0f));
    EXPECT_FLOAT_EQ(plain.getHighlightAlpha(), 0.0f);
}

TEST_F(RenderBoxTest, DecorationLookupsNeedExactlyOneMatch)
{
    RenderSingleAnimData tail;
    tail.m_state = 2;
    RenderSingleAnimData any;
    m_tpl.m_animParts.push_back(tail);
    m_tpl.m_animParts.push_back(any);
    RenderBoxComponent& box = load();
    RenderSingleAnimData out;
    EXPECT_TRUE(box.getUnicRenderSingleAnimDataWithState(2, out));
    EXPECT_EQ(out.m_state, 2u);
    EXPECT_FALSE(box.getUnicRenderSingleAnimDataWithState(3, out));
    m_tpl.m_animParts.push_back(tail);
    EXPECT_FALSE(box.getUnicRenderSingleAnimDataWithState(2, out));
}

TEST_F(RenderBoxTest, CellCoordinatesPlaceOnTheBox)
{
    m_actor->setPos(Vec3d(10.0f, 20.0f, 0.0f));
    RenderBoxComponent& box = load(Vec2d(2.0f, 1.0f));
    // Cell 0 at (0, 0): the box's top-left, 64 pixels a unit; cell 8 at
    // (1, 1) its bottom-right; the centre of cell 4 the box's centre.
    EXPECT_EQ(box.getGlobalPosFromAMVLocalPos(Vec3d(0, 0, 0)), Vec3d(10.0f - 64.0f, 20.0f - 32.0f, 0.0f));
    EXPECT_EQ(box.getGlobalPosFromAMVLocalPos(Vec3d(1, 1, 8)), Vec3d(10.0f + 64.0f, 20.0f + 32.0f, 0.0f));
    EXPECT_EQ(box.getGlobalPosFromAMVLocalPos(Vec3d(0.5f, 0.5f, 3.6f)), Vec3d(10.0f, 20.0f, 0.0f));
}
// The cooked instance fields, laid out by hand: the size is one value whose
// meaning follows the percent flag, and the UV repeat is absent in percent
// mode.
TEST_F(RenderBoxTest, CookedInstanceFieldsFollowTheirOrder)
{
    for (const bool percent : {false, true})
    {
        SCOPED_TRACE(percent);
        RenderBoxComponent written;
        written.m_sizePercent = Vec2d(50.0f, 60.0f);
        written.m_usePercentSize = percent;
        (percent ? written.m_percentBase : written.m_size) = Vec2d(3.0f, 2.0f);
        written.m_boxOffset = Vec2d(4.0f, 5.0f);
        written.m_uvOffset = Vec2d(0.5f, 0.25f);
        written.m_uvRepeat = Vec2d(2.0f, 3.0f);
        written.m_uvScrollStart = Vec2d(0.125f, 0.75f);
        written.m_uvRotation = Angle(0.3f);
        written.m_uvScrollSpeed = Vec2d(1.0f, -2.0f);
        written.m_uvRotationSpeed = Angle(0.4f);
        written.m_uvPivot = Vec2d(0.5f, 0.5f);
        ArchiveMemory archive;
        CSerializerObjectBinary writer(&archive, false);
        written.Serialize(&writer, ESerialize_Data_Save);
        const std::string bytes(reinterpret_cast<const char*>(archive.getData()),
                                static_cast<size_t>(archive.getLength()));

        BigEndianBytes expected;
        expected.f32be(50.0f).f32be(60.0f).u32be(percent ? 1 : 0).f32be(3.0f).f32be(2.0f);
        expected.f32be(4.0f).f32be(5.0f).f32be(0.5f).f32be(0.25f);
        if (!percent)
            expected.f32be(2.0f).f32be(3.0f);
        expected.f32be(0.125f).f32be(0.75f).f32be(0.3f).f32be(1.0f).f32be(-2.0f).f32be(0.4f);
        expected.f32be(0.5f).f32be(0.5f);
        EXPECT_NE(bytes.find(expected.data), std::string::npos);

        ArchiveMemory reading(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary reader(&reading, false);
        RenderBoxComponent read;
        read.Serialize(&reader, ESerialize_Data_Load);
        EXPECT_FALSE(reader.hasFailed());
        EXPECT_EQ(read.m_usePercentSize, percent);
        EXPECT_EQ(percent ? read.m_percentBase : read.m_size, Vec2d(3.0f, 2.0f));
        EXPECT_EQ(read.m_uvRepeat, percent ? Vec2d(1.0f, 1.0f) : Vec2d(2.0f, 3.0f));
        EXPECT_EQ(read.m_uvPivot, Vec2d(0.5f, 0.5f));
    }
}
} // namespace
