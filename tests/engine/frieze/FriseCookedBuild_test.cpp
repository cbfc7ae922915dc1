// A frieze built for cooking, written in its cooked scene form and read back
// as a cooked frieze: the build results come back as they were, with no
// build; what of the configuration reaches such a build; and the cooked
// links between the collision polylines of friezes.

#include <gtest/gtest.h>

#include <string>

#include "TestFrise.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

namespace ZOR
{
namespace
{
std::string writeCooked(Frise& frise)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    frise.Serialize(&writer, ESerialize_Data_Save);
    return std::string(reinterpret_cast<const char*>(archive.getData()), size_t(archive.getLength()));
}

bool readCooked(Frise& frise, const std::string& bytes)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()));
    archive.setPosition(0);
    archive.setReading(true);
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    frise.Serialize(&reader, ESerialize_Data_Load);
    return !reader.hasFailed();
}

void setBandConfig(FriseConfig& config)
{
    config.m_height = 1.0f;
    config.m_width = 1.0f;
    config.m_collision.m_build = true;
    FriseTextureConfig texture;
    texture.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("band.tga");
    config.m_textures.push_back(texture);
    FriseTextureConfig fill;
    fill.m_gfxMaterial.getTexturePath(TextureSetSubID(0)) = Path("fill.tga");
    config.m_textures.push_back(fill);
    config.m_fill.m_fillTextureIndex = 1;
}

TEST(FriseCookedBuild, CookedResultsReloadUnchangedWithoutABuild)
{
    FriseConfig config;
    setBandConfig(config);
    TestFrise cooked;
    cooked.setConfig(&config);
    for (const Vec2d& p : {Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4), Vec2d(0, 4)})
        cooked.m_pointList.addPoint(p);
    cooked.m_pointList.setLoop(true);
    cooked.forceRecomputeData(true);
    ASSERT_NE(cooked.getMeshBuildData(), nullptr);
    ASSERT_NE(cooked.getCollisionData(), nullptr);
    const Frise::MeshBuildData& built = *cooked.getMeshBuildData();
    ASSERT_FALSE(built.m_staticVertices.empty());
    ASSERT_EQ(built.m_staticIndexLists.size(), 2u); // band and fill
    // Built for cooking: polylines without owner or body.
    for (PolyLine* polyline : cooked.getCollisionData()->m_polylines)
    {
        EXPECT_EQ(polyline->getOwnerFrieze(), nullptr);
        EXPECT_EQ(polyline->getPhysBody(), nullptr);
    }
    cooked.m_isCooked = true;
    const std::string bytes = writeCooked(cooked);

    TestFrise loaded;
    ASSERT_TRUE(readCooked(loaded, bytes));
    loaded.setConfig(&config);
    EXPECT_TRUE(loaded.isCooked());
    ASSERT_NE(loaded.getMeshBuildData(), nullptr);
    const Frise::MeshBuildData& read = *loaded.getMeshBuildData();
    ASSERT_EQ(read.m_staticVertices.size(), built.m_staticVertices.size());
    for (u32 i = 0; i < read.m_staticVertices.size(); ++i)
    {
        EXPECT_EQ(read.m_staticVertices[i].m_pos.x, built.m_staticVertices[i].m_pos.x);
        EXPECT_EQ(read.m_staticVertices[i].m_pos.y, built.m_staticVertices[i].m_pos.y);
        EXPECT_EQ(read.m_staticVertices[i].m_uv.x, built.m_staticVertices[i].m_uv.x);
        EXPECT_EQ(read.m_staticVertices[i].m_color, built.m_staticVertices[i].m_color);
    }
    ASSERT_EQ(read.m_staticIndexLists.size(), built.m_staticIndexLists.size());
    for (u32 k = 0; k < read.m_staticIndexLists.size(); ++k)
    {
        EXPECT_EQ(read.m_staticIndexLists[k].m_textureConfigIndex, built.m_staticIndexLists[k].m_textureConfigIndex);
        ASSERT_EQ(read.m_staticIndexLists[k].m_indices.size(), built.m_staticIndexLists[k].m_indices.size());
        for (u32 i = 0; i < read.m_staticIndexLists[k].m_indices.size(); ++i)
            EXPECT_EQ(read.m_staticIndexLists[k].m_indices[i], built.m_staticIndexLists[k].m_indices[i]);
    }
    ASSERT_NE(loaded.getCollisionData(), nullptr);
    const auto& lists = loaded.getCollisionData()->m_localPointLists;
    ASSERT_EQ(lists.size(), cooked.getCollisionData()->m_localPointLists.size());
    for (u32 k = 0; k < lists.size(); ++k)
    {
        const PolyPointList& original = cooked.getCollisionData()->m_localPointLists[k];
        ASSERT_EQ(lists[k].getPosCount(), original.getPosCount());
        EXPECT_EQ(lists[k].isLooping(), original.isLooping());
        for (u32 i = 0; i < lists[k].getPosCount(); ++i)
            EXPECT_EQ(lists[k].getPosAt(i), original.getPosAt(i));
    }

    // Restoring a cooked frieze builds nothing: with its points gone, the
    // cooked results are still what it has.
    loaded.m_pointList.m_points.clear();
    loaded.executeRecomputeDataCooked();
    EXPECT_FALSE(loaded.isRecomputePending());
    ASSERT_NE(loaded.getMeshStaticData(), nullptr);
    ASSERT_NE(loaded.getCollisionData(), nullptr);
    EXPECT_EQ(loaded.getCollisionData()->m_polylines.size(), lists.size());
    for (PolyLine* polyline : loaded.getCollisionData()->m_polylines)
        EXPECT_EQ(polyline->getOwnerFrieze(), &loaded);
    // The meshes hold their own copy; the build data is released.
    EXPECT_EQ(loaded.getMeshBuildData(), nullptr);
}

TEST(FriseCookedBuild, ConfigurationRoundsTheFillAndCollisionCorners)
{
    // The same square loop with square corners, then with the fill's and the
    // collision's corners rounded: each rounded corner adds points to the
    // fill polygon and to the collision outline.
    struct Counts
    {
        size_t fillIndices;
        u32 collisionPoints;
    };
    auto build = [](bool roundFill, bool roundCollision)
    {
        FriseConfig config;
        setBandConfig(config);
        config.m_fill.m_isSmoothFill = roundFill;
        config.m_fill.m_smoothFill = 6.0f;
        config.m_collision.m_isSmoothCollision = roundCollision;
        config.m_collision.m_smoothCollision = 6.0f;
        TestFrise frise;
        frise.setConfig(&config);
        for (const Vec2d& p : {Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4), Vec2d(0, 4)})
            frise.m_pointList.addPoint(p);
        frise.m_pointList.setLoop(true);
        frise.forceRecomputeData(true);
        Counts counts{0, 0};
        if (const Frise::MeshBuildData* data = frise.getMeshBuildData())
        {
            for (const Frise::IndexList& list : data->m_staticIndexLists)
            {
                if (list.m_textureConfigIndex == 1)
                    counts.fillIndices = list.m_indices.size();
            }
        }
        if (const Frise::CollisionData* collision = frise.getCollisionData())
        {
            for (const PolyPointList& list : collision->m_localPointLists)
                counts.collisionPoints += list.getPosCount();
        }
        return counts;
    };
    const Counts square = build(false, false);
    const Counts roundedFill = build(true, false);
    const Counts roundedCollision = build(false, true);
    ASSERT_GT(square.fillIndices, 0u);
    ASSERT_GT(square.collisionPoints, 0u);
    EXPECT_GT(roundedFill.fillIndices, square.fillIndices);
    EXPECT_EQ(roundedFill.collisionPoints, square.collisionPoints);
    EXPECT_EQ(roundedCollision.fillIndices, square.fillIndices);
    EXPECT_GT(roundedCollision.collisionPoints, square.collisionPoints);
}

TEST(FriseCookedBuild, CookedPreviousIndexOutsideTheListIsIgnored)
{
    // Two friezes with one open polyline each; the second starts where the
    // first ends. The index is cooked as u32 and read as i32.
    struct Case
    {
        i32 previousIndex;
        bool joined;
    };
    const Case cases[] = {
        {0, true},
        {-1, false},
        {2, false},                // the list holds two polylines
        {i32(0x80000000u), false}, // 2^31 read as negative
        {0x7FFFFFFF, false},
    };
    for (const Case& c : cases)
    {
        TestFrise a;
        TestFrise b;
        vector<Frise*, MemoryId::mId_Vector> friezes;
        for (TestFrise* frise : {&a, &b})
        {
            frise->m_collisionData = new Frise::CollisionData();
            frise->m_collisionData->m_polylines.push_back(new PolyLine());
            friezes.push_back(frise);
        }
        PolyLine& first = *a.m_collisionData->m_polylines[0];
        PolyLine& second = *b.m_collisionData->m_polylines[0];
        first.addPoint(Vec2d(0, 0));
        first.addPoint(Vec2d(2, 0));
        second.addPoint(Vec2d(2.05f, 0));
        second.addPoint(Vec2d(4, 0));
        second.getConnection().m_previousIndex = c.previousIndex;
        Frise::checkConnectionsDataCooked(friezes);
        EXPECT_EQ(second.getConnection().m_previous == &first, c.joined) << c.previousIndex;
        if (c.joined)
        {
            EXPECT_EQ(first.getConnection().m_next, &second);
        }
        first.resetConnection();
        second.resetConnection();
    }
}
} // namespace
} // namespace ZOR

namespace ZOR
{
namespace
{
TEST(FriseCookedBuild, UnvalidatedSmoothnessIsClampedAsValidationWould)
{
    // A cooked configuration is read without validation: a smoothness past
    // 10 builds as 10 does.
    auto fillIndices = [](f32 smooth)
    {
        FriseConfig config;
        setBandConfig(config);
        config.m_fill.m_isSmoothFill = true;
        config.m_fill.m_smoothFill = smooth;
        TestFrise frise;
        frise.setConfig(&config);
        for (const Vec2d& p : {Vec2d(0, 0), Vec2d(4, 0), Vec2d(4, 4), Vec2d(0, 4)})
            frise.m_pointList.addPoint(p);
        frise.m_pointList.setLoop(true);
        frise.forceRecomputeData(true);
        size_t count = 0;
        if (const Frise::MeshBuildData* data = frise.getMeshBuildData())
        {
            for (const Frise::IndexList& list : data->m_staticIndexLists)
            {
                if (list.m_textureConfigIndex == 1)
                    count = list.m_indices.size();
            }
        }
        return count;
    };
    const size_t atTen = fillIndices(10.0f);
    ASSERT_GT(atTen, 0u);
    EXPECT_EQ(fillIndices(1e30f), atTen);
    EXPECT_EQ(fillIndices(500.0f), atTen);
}
} // namespace
} // namespace ZOR
