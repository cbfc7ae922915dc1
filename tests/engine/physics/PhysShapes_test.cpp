// Physics shapes: polygon edges, boxes, flips, bounds, copies, moving
// polylines and the cooked form.

#include "CookedBytes.h"
#include "LogLineCapture.h"
#include "core/math/AABB.h"
#include "core/object/ObjectFactory.h"
#include "engine/physics/PhysShapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
std::vector<Vec2d> list(const PhysShapePolygon::Points& points)
{
    return std::vector<Vec2d>(points.begin(), points.end());
}

TEST(PhysShapesTest, BoxCornersEdgesAndCentroid)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(1, 2));
    EXPECT_EQ(list(box.getVertex()), (std::vector<Vec2d>{Vec2d(-1, -2), Vec2d(-1, 2), Vec2d(1, 2), Vec2d(1, -2)}));
    EXPECT_EQ(list(box.getNormals()), (std::vector<Vec2d>{Vec2d(-1, 0), Vec2d(0, 1), Vec2d(1, 0), Vec2d(0, -1)}));
    EXPECT_EQ(list(box.getEdges()), (std::vector<Vec2d>{Vec2d(0, 1), Vec2d(1, 0), Vec2d(0, -1), Vec2d(-1, 0)}));
    EXPECT_EQ(std::vector<f32>(box.getEdgeLengths().begin(), box.getEdgeLengths().end()),
              (std::vector<f32>{4, 2, 4, 2}));
    EXPECT_EQ(box.getCentroid(), Vec2d(0, 0));
    EXPECT_TRUE(box.isValid());
    EXPECT_TRUE(box.isPointInside(Vec2d(1, 2)));
    EXPECT_TRUE(box.isPointInside(Vec2d(0.5f, -1.5f)));
    EXPECT_FALSE(box.isPointInside(Vec2d(1.01f, 0)));

    // The same extent again rebuilds nothing: the flipped corners stay.
    box.setFlipped(true);
    const std::vector<Vec2d> flipped = list(box.getVertex());
    box.setExtent(Vec2d(1, 2));
    EXPECT_EQ(list(box.getVertex()), flipped);
}

TEST(PhysShapesTest, FlipMirrorsAndKeepsTheWinding)
{
    PhysShapePolygon polygon;
    const Vec2d corners[] = {Vec2d(0, 0), Vec2d(0, 1), Vec2d(2, 1), Vec2d(2, 0)};
    polygon.setPoints(corners, 4);
    EXPECT_EQ(polygon.getCentroid(), Vec2d(1, 0.5f));
    polygon.setFlipped(true);
    const std::vector<Vec2d> mirrored = {Vec2d(0, 0), Vec2d(-2, 0), Vec2d(-2, 1), Vec2d(0, 1)};
    EXPECT_EQ(list(polygon.getVertex()), mirrored);
    EXPECT_EQ(polygon.getCentroid(), Vec2d(-1, 0.5f));
    EXPECT_TRUE(polygon.isPointInside(Vec2d(-1, 0.5f)));
    polygon.setFlipped(true);
    EXPECT_EQ(list(polygon.getVertex()), mirrored);
    EXPECT_TRUE(polygon.isFlipped());
}

TEST(PhysShapesTest, ARepeatedCornerGivesAnEmptyEdge)
{
    PhysShapePolygon polygon;
    const Vec2d corners[] = {Vec2d(-1, -1), Vec2d(-1, 1), Vec2d(-1, 1), Vec2d(1, 1), Vec2d(1, -1)};
    polygon.setPoints(corners, 5);
    EXPECT_EQ(polygon.getNormals()[1], Vec2d(0, 0));
    EXPECT_EQ(polygon.getEdges()[1], Vec2d(0, 0));
    EXPECT_EQ(polygon.getEdgeLengths()[1], 0.0f);
    EXPECT_TRUE(polygon.isPointInside(Vec2d(0.9f, 0.9f)));
    EXPECT_FALSE(polygon.isPointInside(Vec2d(0, 1.1f)));
    // Validity: two corners for a polygon, a positive radius for a circle.
    PhysShapePolygon single;
    single.setPoints(corners, 1);
    EXPECT_FALSE(single.isValid());
    EXPECT_FALSE(PhysShapeCircle(0.0f).isValid());
    EXPECT_TRUE(PhysShapeCircle(0.1f).isValid());
}

TEST(PhysShapesTest, BoundsOfTheSweep)
{
    struct Case
    {
        const char* name;
        const PhysShape* shape;
        Vec2d pos;
        Vec2d prevPos;
        f32 angle;
        Vec2d min;
        Vec2d max;
    };
    PhysShapeBox square;
    square.setExtent(Vec2d(0.5f, 0.5f));
    PhysShapeBox wide;
    wide.setExtent(Vec2d(2, 1));
    PhysShapePolygon empty;
    PhysShapeCircle circle(1.0f);
    const Case cases[] = {
        {"square swept along x", &square, Vec2d(0, 0), Vec2d(10, 0), 0.0f, Vec2d(-0.5f, -0.5f), Vec2d(10.5f, 0.5f)},
        {"box turned a quarter", &wide, Vec2d(1, 1), Vec2d(1, 1), 1.5707964f, Vec2d(0, -1), Vec2d(2, 3)},
        {"polygon without corners", &empty, Vec2d(3, -1), Vec2d(1, 2), 0.0f, Vec2d(1, -1), Vec2d(3, 2)},
        {"circle ignores the angle", &circle, Vec2d(0, 0), Vec2d(-2, 1), 1.0f, Vec2d(-3, -1), Vec2d(1, 2)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        AABB box;
        test.shape->calculateAABB(test.pos, test.prevPos, test.angle, box);
        EXPECT_NEAR(box.getMin().x, test.min.x, 1e-5f);
        EXPECT_NEAR(box.getMin().y, test.min.y, 1e-5f);
        EXPECT_NEAR(box.getMax().x, test.max.x, 1e-5f);
        EXPECT_NEAR(box.getMax().y, test.max.y, 1e-5f);
    }
}

TEST(PhysShapesTest, CopiesKeepTheClassAndScale)
{
    const PhysShapeCircle circle(1.5f);
    struct Case
    {
        Vec2d scale;
        f32 radius;
    };
    // The larger component, made positive for a mirrored owner.
    const Case cases[] = {{Vec2d(-2, 1), 1.5f}, {Vec2d(-2, -3), 3.0f}, {Vec2d(3, 2), 4.5f}, {Vec2d(-0.5f, -4), 0.75f}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.scale.x << ", " << test.scale.y);
        PhysShapeCircle copy;
        PhysShape::CopyShapeScaled(&circle, &copy, test.scale);
        EXPECT_FLOAT_EQ(copy.getRadius(), test.radius);
    }

    // Shapes of other classes are left alone.
    PhysShapePolygon polygon;
    PhysShape::CopyShape(&circle, &polygon);
    PhysShape::CopyShapeScaled(&circle, &polygon, Vec2d(2, 2));
    EXPECT_EQ(polygon.getVertexCount(), 0u);
    PhysShapeBox box;
    box.setExtent(Vec2d(1, 1));
    PhysShape::CopyShape(&box, &polygon);
    EXPECT_EQ(polygon.getVertexCount(), 0u);

    PhysShapeBox boxCopy;
    PhysShape::CopyShape(&box, &boxCopy);
    EXPECT_EQ(boxCopy.getExtent(), Vec2d(1, 1));
    EXPECT_EQ(list(boxCopy.getVertex()), list(box.getVertex()));
    PhysShape::CopyShapeScaled(&box, &boxCopy, Vec2d(2, 3));
    EXPECT_EQ(boxCopy.getExtent(), Vec2d(2, 3));
    EXPECT_EQ(boxCopy.getVertex()[2], Vec2d(2, 3));

    PhysShapePolygon triangle;
    const Vec2d corners[] = {Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 0)};
    triangle.setPoints(corners, 3);
    triangle.setFlipped(true);
    PhysShapePolygon scaled;
    PhysShape::CopyShapeScaled(&triangle, &scaled, Vec2d(2, 3));
    EXPECT_EQ(list(scaled.getVertex()), (std::vector<Vec2d>{Vec2d(0, 0), Vec2d(-2, 0), Vec2d(0, 3)}));
    EXPECT_EQ(scaled.getEdgeCount(), 3u);
    EXPECT_FALSE(scaled.isFlipped());
    PhysShapePolygon same;
    PhysShape::CopyShape(&triangle, &same);
    EXPECT_TRUE(same.isFlipped());
    EXPECT_EQ(same.getCentroid(), triangle.getCentroid());
}

TEST(PhysShapesTest, MovingPolylineFollowsItsSource)
{
    PolyLine source;
    source.addPoint(Vec2d(0, 0));
    source.addPoint(Vec2d(2, 0));
    source.executeRecomputeData();
    PhysShapeMovingPolyline shape(&source);
    EXPECT_FALSE(shape.isMoved());
    EXPECT_EQ(shape.getPreviousState().getPosCount(), 2u);

    source.setPosAt(Vec2d(2, 1), 1);
    source.executeRecomputeData();
    shape.updateMoved();
    EXPECT_TRUE(shape.isMoved());
    AABB box;
    shape.calculateAABB(Vec2d(0, 0), Vec2d(0, 0), 0.0f, box);
    EXPECT_EQ(box.getMax(), Vec2d(2, 1));
    EXPECT_EQ(box.getMin(), Vec2d(0, 0));
    shape.sync();
    EXPECT_FALSE(shape.isMoved());
    EXPECT_EQ(shape.getPreviousState().getPosAt(1), Vec2d(2, 1));

    // A point added where one already was still counts as a move.
    source.addPoint(Vec2d(2, 1));
    shape.updateMoved();
    EXPECT_TRUE(shape.isMoved());
}

class PhysShapesCookedTest : public ::testing::Test
{
protected:
    // A polygon: corner count and corners, then the cooked normals, edges
    // and edge lengths with the counts given.
    static CookedBytes::Writer polygon(const std::vector<Vec2d>& corners, u32 normals, u32 edges, u32 lengths)
    {
        CookedBytes::Writer out;
        out.u32v(static_cast<u32>(corners.size()));
        for (const Vec2d& c : corners)
            out.vec(c.x, c.y);
        out.u32v(normals);
        for (u32 i = 0; i < normals; ++i)
            out.vec(9, 9);
        out.u32v(edges);
        for (u32 i = 0; i < edges; ++i)
            out.vec(9, 9);
        out.u32v(lengths);
        for (u32 i = 0; i < lengths; ++i)
            out.f32v(9);
        return out;
    }

    ZOR::Test::LogLineCapture m_log;
};

TEST_F(PhysShapesCookedTest, PolygonEdgeDataIsKeptOrRebuilt)
{
    const std::vector<Vec2d> square = {Vec2d(-1, -1), Vec2d(-1, 1), Vec2d(1, 1), Vec2d(1, -1)};
    struct Case
    {
        const char* name;
        u32 normals, edges, lengths;
        bool kept;
        u32 logLines;
    };
    const Case cases[] = {
        {"cooked edge data is taken as it is", 4, 4, 4, true, 0},
        {"no cooked edges: derived", 0, 0, 0, false, 0},
        {"fewer normals", 2, 4, 4, false, 1},
        {"fewer edges", 4, 1, 4, false, 1},
        {"fewer lengths", 4, 4, 3, false, 1},
        {"more of everything", 6, 6, 6, false, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_log.clear();
        PhysShapePolygon read;
        ASSERT_TRUE(CookedBytes::read(polygon(square, test.normals, test.edges, test.lengths).bytes(), read));
        EXPECT_EQ(list(read.getVertex()), square);
        ASSERT_EQ(read.getNormals().size(), 4u);
        ASSERT_EQ(read.getEdges().size(), 4u);
        ASSERT_EQ(read.getEdgeLengths().size(), 4u);
        if (test.kept)
        {
            EXPECT_EQ(read.getNormals()[0], Vec2d(9, 9));
            EXPECT_EQ(read.getCentroid(), Vec2d(0, 0));
        }
        else
        {
            EXPECT_EQ(read.getNormals()[0], Vec2d(-1, 0));
            EXPECT_EQ(read.getEdges()[3], Vec2d(-1, 0));
            EXPECT_EQ(read.getEdgeLengths()[2], 2.0f);
        }
        EXPECT_EQ(m_log.lineList().size(), test.logLines);
    }
    // Edge data without corners is dropped.
    m_log.clear();
    PhysShapePolygon none;
    ASSERT_TRUE(CookedBytes::read(polygon({}, 1, 1, 1).bytes(), none));
    EXPECT_EQ(none.getEdgeCount(), 0u);
    EXPECT_EQ(none.getNormals().size(), 0u);
    EXPECT_EQ(m_log.lineList().size(), 1u);
}

TEST_F(PhysShapesCookedTest, ShapesReadThroughTheFactory)
{
    ObjectFactory factory("physShapes");
    PhysShape::registerFactoryClasses(factory);
    ASSERT_EQ(factory.getClassCount(), 4u);

    // A box as a polymorphic member: class id, the polygon's fields, then
    // the extent, which does not rebuild the corners.
    CookedBytes::Writer box;
    box.u32v(PhysShapeBox::GetClassCRCStatic());
    box.u32v(2).vec(0, 0).vec(1, 0).u32v(0).u32v(0).u32v(0);
    box.vec(5, 5);
    ArchiveMemory archive(box.bytes().data(), static_cast<i32>(box.bytes().size()));
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    PhysShape* shape = nullptr;
    reader.SerializeObject("shape", shape, &factory, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()));
    const PhysShapeBox* read = static_cast<const PhysShapeBox*>(shape);
    EXPECT_EQ(read->getExtent(), Vec2d(5, 5));
    EXPECT_EQ(list(read->getVertex()), (std::vector<Vec2d>{Vec2d(0, 0), Vec2d(1, 0)}));
    EXPECT_EQ(read->getEdgeCount(), 2u);
    delete shape;

    CookedBytes::Writer circle;
    circle.f32v(0.75f);
    PhysShapeCircle readCircle;
    ASSERT_TRUE(CookedBytes::read(circle.bytes(), readCircle));
    EXPECT_EQ(readCircle.getRadius(), 0.75f);
    EXPECT_EQ(CookedBytes::write(readCircle), circle.bytes());
    EXPECT_TRUE(m_log.lines.empty());
}
} // namespace
} // namespace ZOR
