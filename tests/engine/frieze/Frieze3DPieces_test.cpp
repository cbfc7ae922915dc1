// A 3D frieze lays out pieces of synthetic 3D meshes along its curve: how
// many fit and by how much they stretch, which end pieces are used, how a
// vertex bends onto the curve, the pieces' boxes, the collision along the
// curve, and the meshes it refuses.

#include "Frieze3DTestMesh.h"
#include "LogLineCapture.h"

#include "TestFrise.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/display/frieze/3d/Frieze3DBuildData.h"
#include "engine/display/frieze/3d/Frieze3DRuntimeData.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/frieze/FriseData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace ZOR;
using mesh3dtest::MemoryResources;
using test::quadMeshFile;

namespace
{
class Frieze3DPiecesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { String8::createThreadsData(); }
    static void TearDownTestSuite() { String8::deleteThreadsData(); }
    void SetUp() override
    {
        config.m_buildMethod = FriseConfig::BuildMethod_Frieze3D;
        config.m_textures.resize(1);
    }
    void TearDown() override
    {
        frieze.getResourceContainer().unloadResources();
        frieze.getResourceContainer().clear();
        for (int i = 0; i < 3; ++i)
            resources.frame();
    }

    // Builds the frieze through the points, then loads the meshes named by
    // the configuration (files given to 'resources') as a scene would.
    Frieze3DRuntimeData& build(std::initializer_list<Vec2d> points, bool loop = false)
    {
        frieze.setConfig(&config);
        frieze.m_pointList = PolyPointList();
        for (const Vec2d& p : points)
            frieze.m_pointList.addPoint(p);
        if (loop)
            frieze.m_pointList.addPoint(*points.begin());
        frieze.m_pointList.forceLoop(loop);
        frieze.forceRecomputeData(false);
        for (const Path* path :
             {&config.m_frieze3d.m_meshMiddle, &config.m_frieze3d.m_meshStart, &config.m_frieze3d.m_meshStop})
        {
            if (!path->isEmpty())
                frieze.addResource(Resource::ResourceType_Mesh3D, *path);
        }
        resources.load(frieze.getResourceContainer());
        frieze.onResourceLoaded();
        EXPECT_NE(frieze.getFrieze3DRuntimeData(), nullptr);
        return *frieze.getFrieze3DRuntimeData();
    }
    void meshes(const char* middle, const char* start = nullptr, const char* stop = nullptr)
    {
        config.m_frieze3d.m_meshMiddle = Path(middle);
        config.m_frieze3d.m_meshStart = start != nullptr ? Path(start) : Path();
        config.m_frieze3d.m_meshStop = stop != nullptr ? Path(stop) : Path();
    }

    InMemoryFileManager files;
    MemoryResources resources{files};
    FriseConfig config;
    TestFrise frieze;
    ZOR::Test::LogLineCapture m_log;
};

// 'M', 'S' and 'E' for the middle, start and end pieces, in curve order.
std::string kinds(const Frieze3DRuntimeData& data)
{
    std::string out;
    for (const Frieze3DRuntimeData::Frieze3DMesh& piece : data.m_meshes)
        out += piece.m_ref == &data.m_refStart ? 'S' : piece.m_ref == &data.m_refStop ? 'E' : 'M';
    return out;
}

TEST_F(Frieze3DPiecesTest, PiecesCoverTheCurveWithTheNearestCount)
{
    resources.add("mid.m3d", quadMeshFile(0, 3, -0.5f, 0.5f, 0, -1.0f, 2.0f));
    resources.add("start.m3d", quadMeshFile(0, 2, -0.5f, 0.5f, 0, -3.0f, 0.0f));
    resources.add("stop.m3d", quadMeshFile(0, 2, -0.5f, 0.5f));
    struct Case
    {
        const char* what;
        f32 length;
        bool ends;
        const char* pieces;
        f32 stretch;
    };
    const Case cases[] = {
        // 9 is nearer 10 than 12: three middle pieces stretched to 10.
        {"length 10", 10.0f, false, "MMM", 10.0f / 9.0f},
        // 10.5 is as near 9 as 12: the shorter count wins.
        {"length 10.5", 10.5f, false, "MMM", 10.5f / 9.0f},
        {"start and end", 10.0f, true, "SMME", 1.0f},
        // Start (2) and end (2) alone cover 4 of 3.5; no middle is counted.
        {"ends only", 3.5f, true, "SE", 3.5f / 4.0f},
        {"ends too long", 1.0f, true, "", 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        meshes("mid.m3d", c.ends ? "start.m3d" : nullptr, c.ends ? "stop.m3d" : nullptr);
        const Frieze3DRuntimeData& data = build({Vec2d(0, 0), Vec2d(c.length, 0)});
        EXPECT_EQ(kinds(data), c.pieces);
        if (data.m_meshes.empty())
            continue;
        EXPECT_NEAR(data.m_stretch, c.stretch, 1e-4f);
        EXPECT_NEAR(data.m_refMiddle.m_scaledLength, 3.0f * c.stretch, 1e-4f);
        // Z range: the middle piece's, and the start piece's when used.
        EXPECT_EQ(data.m_zMin, c.ends ? -3.0f : -1.0f);
        EXPECT_EQ(data.m_zMax, 2.0f);
        EXPECT_EQ(frieze.m_zMin, data.m_zMin);
        // The pieces start where the one before ends.
        f32 distance = 0.0f;
        for (const Frieze3DRuntimeData::Frieze3DMesh& piece : data.m_meshes)
        {
            EXPECT_EQ(piece.m_firstCurve, 0u);
            EXPECT_NEAR(piece.m_startDistance, distance, 1e-3f);
            EXPECT_TRUE(piece.m_needsRefine);
            EXPECT_FALSE(piece.m_isGenerated);
            distance += piece.m_ref->m_scaledLength;
        }
        EXPECT_NEAR(distance, c.length, 1e-3f);
    }
    for (const std::string& line : m_log.lineList(LogLevel::Error))
        ADD_FAILURE() << line;
}

TEST_F(Frieze3DPiecesTest, ALoopUsesMiddlePiecesOnly)
{
    resources.add("mid.m3d", quadMeshFile(0, 3, -0.5f, 0.5f));
    resources.add("end.m3d", quadMeshFile(0, 2, -0.5f, 0.5f));
    meshes("mid.m3d", "end.m3d", "end.m3d");
    const Frieze3DRuntimeData& data = build({Vec2d(0, 0), Vec2d(10, 0), Vec2d(10, 10), Vec2d(0, 10)}, true);
    ASSERT_NE(data.m_meshes.size(), 0u);
    EXPECT_EQ(kinds(data), std::string(data.m_meshes.size(), 'M'));
}

TEST_F(Frieze3DPiecesTest, VerticesBendOntoTheCurve)
{
    resources.add("mid.m3d", quadMeshFile(0, 3, -0.5f, 0.5f));
    meshes("mid.m3d");
    struct Case
    {
        const char* what;
        Vec2d from, to;
        bool orient;
        Vec3d vertex; // of the second piece
        Vec3d bent;
        Vec2d size; // of the second piece's exact box
    };
    const Case cases[] = {
        {"rightwards", Vec2d(0, 0), Vec2d(9, 0), true, Vec3d(1.5f, 0.5f, 0.25f), Vec3d(4.5f, 0.5f, 0.25f), Vec2d(3, 1)},
        // Leftwards: turned with the curve, or kept upright and mirrored.
        {"leftwards, turned", Vec2d(9, 0), Vec2d(0, 0), true, Vec3d(1.5f, 0.5f, 0), Vec3d(4.5f, -0.5f, 0), Vec2d(3, 1)},
        {"leftwards, upright", Vec2d(9, 0), Vec2d(0, 0), false, Vec3d(1.5f, 0.5f, 0), Vec3d(4.5f, -0.5f, 0),
         Vec2d(3, 1)},
        // Upwards: turned, the mesh's y points to -x; upright, it stays y
        // and the piece stands on the line.
        {"upwards, turned", Vec2d(0, 0), Vec2d(0, 9), true, Vec3d(1.5f, 0.5f, 0), Vec3d(-0.5f, 4.5f, 0), Vec2d(1, 3)},
        {"upwards, upright", Vec2d(0, 0), Vec2d(0, 9), false, Vec3d(1.5f, 0.5f, 0), Vec3d(0, 5.0f, 0), Vec2d(0, 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        config.m_frieze3d.m_orientAlongCurve = c.orient;
        Frieze3DRuntimeData& data = build({c.from, c.to});
        ASSERT_EQ(data.m_meshes.size(), 3u);
        Frieze3DRuntimeData::Frieze3DMesh& piece = data.m_meshes[1];
        const Vec3d bent = data.bendVertex(*frieze.getFrieze3DBuildData(), piece, c.vertex);
        // The length table maps distance to parameter piecewise linearly.
        EXPECT_NEAR(bent.x, c.bent.x, 0.02f);
        EXPECT_NEAR(bent.y, c.bent.y, 0.02f);
        EXPECT_EQ(bent.z, c.bent.z);

        // The exact box: the bent quad, inside the coarse one.
        const AABB3d coarse = piece.m_aabbLocal;
        data.m_boxChanged = false;
        piece.refineAABB(*frieze.getFrieze3DBuildData(), data);
        EXPECT_TRUE(data.m_boxChanged);
        EXPECT_FALSE(piece.m_needsRefine);
        const Vec3d lo = piece.m_aabbLocal.getMin();
        const Vec3d hi = piece.m_aabbLocal.getMax();
        EXPECT_TRUE(coarse.contains(piece.m_aabbLocal));
        EXPECT_NEAR(hi.x - lo.x, c.size.x, 0.05f);
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 0.05f);
    }
}

TEST_F(Frieze3DPiecesTest, APieceSpanningTwoCurvesBoundsBothParts)
{
    resources.add("mid.m3d", quadMeshFile(0, 3, -0.5f, 0.5f));
    meshes("mid.m3d");
    const Frieze3DRuntimeData& data = build({Vec2d(0, 0), Vec2d(2, 0), Vec2d(2, 2)});
    const Frieze3DBuildData& curve = *frieze.getFrieze3DBuildData();
    ASSERT_EQ(curve.m_curves.size(), 2u);
    ASSERT_EQ(data.m_meshes.size(), 1u);
    const AABB3d& box = data.m_meshes[0].m_aabbLocal;
    for (u32 i = 0; i < 2; ++i)
    {
        const AABB part = curve.m_curves[i].getBoundingBox(0.0f, 1.0f);
        EXPECT_TRUE(box.get2D().contains(part)) << "curve " << i;
    }
    // Widened by the piece's height across the curve.
    EXPECT_NEAR(box.getMin().y, curve.m_curves[0].getBoundingBox(0, 1).m_min.y - 1.0f, 1e-4f);
    // The frieze's box takes the pieces' boxes.
    EXPECT_TRUE(frieze.getAABB().contains(data.m_aabbWorld));
    EXPECT_TRUE(data.m_aabbWorld.contains(box.get2D()));
}

TEST_F(Frieze3DPiecesTest, CollisionFollowsTheCurveWhenAsked)
{
    resources.add("mid.m3d", quadMeshFile(0, 3, -0.5f, 0.5f));
    meshes("mid.m3d");
    for (const bool reverse : {false, true})
    {
        config.m_collision.m_build = true;
        config.m_collision.m_flipCollision = reverse;
        build({Vec2d(0, 0), Vec2d(9, 0)});
        ASSERT_NE(frieze.getCollisionData(), nullptr);
        ASSERT_EQ(frieze.getCollisionData()->m_polylines.size(), 1u);
        const PolyLine& line = *frieze.getCollisionData()->m_polylines[0];
        ASSERT_EQ(line.getPosCount(), 2u);
        EXPECT_NEAR(line.getPosAt(0).x, reverse ? 9.0f : 0.0f, 1e-4f);
        EXPECT_NEAR(line.getPosAt(1).x, reverse ? 0.0f : 9.0f, 1e-4f);
    }
    // A closed curve's sampled collision ends on its first point, so the
    // clean-up of every build's collision makes it a loop; it keeps every
    // sample the simplification kept.
    config.m_collision.m_flipCollision = false;
    build({Vec2d(0, 0), Vec2d(6, 0), Vec2d(6, 6), Vec2d(0, 6)}, true);
    ASSERT_NE(frieze.getCollisionData(), nullptr);
    ASSERT_EQ(frieze.getCollisionData()->m_polylines.size(), 1u);
    const PolyLine& closed = *frieze.getCollisionData()->m_polylines[0];
    EXPECT_TRUE(closed.isLooping());
    PolyPointList sampled;
    frieze.getFrieze3DBuildData()->generateCollision(sampled, false);
    ASSERT_EQ(closed.getPosCount(), sampled.getPosCount());
    for (u32 i = 0; i < sampled.getPosCount(); ++i)
        EXPECT_EQ(closed.getPosAt(i), sampled.getPosAt(i)) << i;
    EXPECT_NEAR((closed.getPosAt(closed.getPosCount() - 1) - closed.getPosAt(0)).norm(), 0.0f, 1e-4f);

    config.m_collision.m_build = false;
    build({Vec2d(0, 0), Vec2d(9, 0)});
    EXPECT_EQ(frieze.getCollisionData(), nullptr);
}

TEST_F(Frieze3DPiecesTest, LayoutsNeedingMiddlePiecesOnlyAskThemForALength)
{
    // Start and end pieces that cover the curve need no middle piece, so one
    // of no length does not stop the frieze; a curve longer than the most
    // pieces a frieze may hold gets that many, stretched over all of it.
    resources.add("flat.m3d", quadMeshFile(1, 1, -0.5f, 0.5f));
    resources.add("end.m3d", quadMeshFile(0, 2, -0.5f, 0.5f));
    resources.add("tiny.m3d", quadMeshFile(0, 0.001f, -0.5f, 0.5f));
    meshes("flat.m3d", "end.m3d", "end.m3d");
    const Frieze3DRuntimeData& ends = build({Vec2d(0, 0), Vec2d(3.5f, 0)});
    EXPECT_EQ(kinds(ends), "SE");
    EXPECT_NEAR(ends.m_stretch, 3.5f / 4.0f, 1e-5f);

    m_log.clear();
    meshes("tiny.m3d");
    const Frieze3DRuntimeData& tiny = build({Vec2d(0, 0), Vec2d(9, 0)});
    EXPECT_EQ(tiny.m_meshes.size(), Frieze3DRuntimeData::MaxPieces);
    EXPECT_NEAR(tiny.m_stretch * 0.001f * f32(tiny.m_meshes.size()), 9.0f, 1e-2f);
    EXPECT_EQ(m_log.warnings, 1);
}

TEST_F(Frieze3DPiecesTest, UnusableMeshesLayOutNothing)
{
    struct Case
    {
        const char* what;
        std::string file;
        bool logged;
    };
    const Case cases[] = {
        {"names a missing texture configuration", quadMeshFile(0, 3, -0.5f, 0.5f, 4), true},
        {"has no length", quadMeshFile(1, 1, -0.5f, 0.5f), true},
        {"is not a mesh", std::string("\0\0\0\x0A\xFF\xFF\xFF\xFF", 8), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_log.clear();
        const std::string name = std::string("bad") + std::to_string(&c - cases) + ".m3d";
        resources.add(name.c_str(), c.file);
        meshes(name.c_str());
        const Frieze3DRuntimeData& data = build({Vec2d(0, 0), Vec2d(9, 0)});
        EXPECT_TRUE(data.m_meshes.empty());
        if (c.logged)
        {
            EXPECT_EQ(m_log.errors, 1);
        }
    }
}
} // namespace
