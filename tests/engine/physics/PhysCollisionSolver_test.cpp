// The collision routines: circles, polygons and polylines against each
// other, the contact records they append, and ray casts.

#include "Vec2dExpect.h"

#include "core/math/Transform2d.h"
#include "engine/physics/Collision/PhysPolygonCollision.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
constexpr f32 kContactTolerance = 1e-4f;
using Test::expectNear;

PhysSweepInfo sweep(const PhysShape& shape, const Vec2d& from, const Vec2d& to, f32 angle = 0.0f)
{
    PhysSweepInfo info;
    PhysCollisionSolver::calculateSweepInfo(from, to, angle, &shape, info);
    return info;
}

PhysSweepInfo at(const PhysShape& shape, const Vec2d& pos, f32 angle = 0.0f)
{
    return sweep(shape, pos, pos, angle);
}

class CollisionTest : public ::testing::Test
{
protected:
    PolyLine& polyline(std::initializer_list<Vec2d> points)
    {
        m_lines.push_back(std::make_unique<PolyLine>());
        PolyLine& line = *m_lines.back();
        for (const Vec2d& p : points)
            line.addPoint(p);
        line.executeRecomputeData();
        return line;
    }

    std::vector<std::unique_ptr<PolyLine>> m_lines;
    PhysContactsContainer m_contacts;
};

struct Expected
{
    Vec2d contactPoint;
    Vec2d pos;
    Vec2d normal;
    u32 edge;
    f32 t;
};

void expectContact(const SCollidableContact& contact, const Expected& expected)
{
    expectNear(contact.m_contactPoint, expected.contactPoint, kContactTolerance);
    expectNear(contact.m_pos, expected.pos, kContactTolerance);
    expectNear(contact.m_normal, expected.normal, kContactTolerance);
    EXPECT_EQ(contact.m_edgeIndex, expected.edge);
    EXPECT_NEAR(contact.m_t, expected.t, 1e-4f);
    EXPECT_EQ(contact.m_collidableRef.getValue(), 0u);
}

constexpr u32 NoEdge = SCollidableContact::NoEdge;

TEST_F(CollisionTest, SweepInfoDescribesCirclesOnly)
{
    const PhysShapeCircle circle(1.0f);
    const PhysSweepInfo moving = sweep(circle, Vec2d(1, 1), Vec2d(4, 5), 0.5f);
    EXPECT_EQ(moving.m_movement, Vec2d(3, 4));
    EXPECT_FLOAT_EQ(moving.m_movementLength, 5.0f);
    expectNear(moving.m_movementDir, Vec2d(0.6f, 0.8f), 1e-6f);
    EXPECT_TRUE(moving.m_moving);
    EXPECT_EQ(moving.m_angle, 0.5f);
    const PhysSweepInfo tiny = sweep(circle, Vec2d(0, 0), Vec2d(1e-6f, 0));
    EXPECT_TRUE(tiny.m_moving);
    EXPECT_EQ(tiny.m_movementDir, Vec2d(0, 0));

    PhysShapeBox box;
    PhysSweepInfo other;
    other.m_prevPos = Vec2d(7, 7);
    other.m_moving = true;
    PhysCollisionSolver::calculateSweepInfo(Vec2d(0, 0), Vec2d(1, 0), 0.25f, &box, other);
    EXPECT_FALSE(other.m_moving);
    EXPECT_EQ(other.m_prevPos, Vec2d(7, 7));
    EXPECT_EQ(other.m_pos, Vec2d(1, 0));
    EXPECT_EQ(other.m_shape, &box);
}

TEST_F(CollisionTest, CirclesAgainstCircles)
{
    const PhysShapeCircle one(1.0f);
    struct Case
    {
        const char* name;
        PhysSweepInfo a, b;
        bool touch;
        Expected contact;
    };
    const Case cases[] = {
        {"resting, overlapping",
         at(one, Vec2d(0, 0)),
         at(one, Vec2d(1.5f, 0)),
         true,
         {Vec2d(0.5f, 0), Vec2d(0, 0), Vec2d(1, 0), NoEdge, 0.0f}},
        {"resting, apart", at(one, Vec2d(0, 0)), at(one, Vec2d(2.1f, 0)), false, {}},
        {"moving into a resting one",
         sweep(one, Vec2d(-10, 0), Vec2d(10, 0)),
         at(one, Vec2d(0, 1.5f)),
         true,
         {Vec2d(0, 0.5f), Vec2d(0, 0), Vec2d(0, 1), NoEdge, 0.5f}},
        {"moving past it", sweep(one, Vec2d(-10, 0), Vec2d(10, 0)), at(one, Vec2d(0, 2.5f)), false, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_contacts.clear();
        EXPECT_EQ(PhysCollisionSolver::collide(test.a, test.b, m_contacts), test.touch);
        ASSERT_EQ(m_contacts.size(), test.touch ? 1u : 0u);
        if (test.touch)
            expectContact(m_contacts[0], test.contact);
    }
}

TEST_F(CollisionTest, CirclesAgainstPolylines)
{
    const PhysShapeCircle one(1.0f);
    PhysShapePolyline ground;
    ground.setPolyline(&polyline({Vec2d(-2, 0), Vec2d(2, 0)}));

    // Falling through the middle of the edge: met at 0.4 of the move.
    ASSERT_TRUE(
        PhysCollisionSolver::collide(sweep(one, Vec2d(0, 5), Vec2d(0, -5)), at(ground, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    expectContact(m_contacts[0], {Vec2d(0, 0), Vec2d(0, 1.00001f), Vec2d(0, -1), 0, 0.399999f});

    // Seen from the polyline, the contact is still the circle's.
    m_contacts.clear();
    ASSERT_TRUE(PhysCollisionSolver::collide(at(ground, Vec2d(0, 0)), at(one, Vec2d(1, 0.5f)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    expectContact(m_contacts[0], {Vec2d(1, 0), Vec2d(1, 0.5f), Vec2d(0, -1), 0, 0.0f});

    // A resting circle over the corner of a zigzag meets both edges.
    PhysShapePolyline zigzag;
    zigzag.setPolyline(&polyline({Vec2d(-2, 2), Vec2d(0, 0), Vec2d(2, 2)}));
    m_contacts.clear();
    EXPECT_TRUE(PhysCollisionSolver::collide(at(one, Vec2d(0, 1.2f)), at(zigzag, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 2u);
    EXPECT_EQ(m_contacts[0].m_edgeIndex, 0u);
    EXPECT_EQ(m_contacts[1].m_edgeIndex, 1u);

    // Polylines never collide with polylines.
    m_contacts.clear();
    EXPECT_FALSE(PhysCollisionSolver::collide(at(zigzag, Vec2d(0, 0)), at(ground, Vec2d(0, 0)), m_contacts));
    EXPECT_TRUE(m_contacts.empty());
}

TEST_F(CollisionTest, APolylineStopsAtAFullArray)
{
    // A comb of 40 short edges under a wide circle.
    PolyLine& comb = polyline({});
    for (u32 i = 0; i <= 40; ++i)
        comb.addPoint(Vec2d(static_cast<f32>(i) * 0.1f - 2.0f, (i % 2) * 0.1f));
    comb.executeRecomputeData();
    PhysShapePolyline shape;
    shape.setPolyline(&comb);
    const PhysShapeCircle wide(3.0f);
    EXPECT_TRUE(PhysCollisionSolver::collide(at(wide, Vec2d(0, 1)), at(shape, Vec2d(0, 0)), m_contacts));
    EXPECT_EQ(m_contacts.size(), CollidableContactMax);
    EXPECT_EQ(m_contacts[30].m_edgeIndex, 30u);
    // A full array takes nothing more; the routine reports no new contact.
    EXPECT_FALSE(PhysCollisionSolver::collide(at(wide, Vec2d(0, 1)), at(shape, Vec2d(0, 0)), m_contacts));
}

TEST_F(CollisionTest, CirclesAndPolygons)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(1, 1));
    PhysShapePolygon bare;
    struct Case
    {
        const char* name;
        PhysSweepInfo a, b;
        bool touch;
        Expected contact;
    };
    const PhysShapeCircle half(0.5f);
    const PhysShapeCircle small(0.1f);
    const Case cases[] = {
        {"touching the right edge",
         at(half, Vec2d(0.8f, 0)),
         at(box, Vec2d(0, 0)),
         true,
         {Vec2d(1, 0), Vec2d(0.8f, 0), Vec2d(1, 0), NoEdge, 1.0f}},
        {"deep inside: the first edge",
         at(small, Vec2d(0, 0)),
         at(box, Vec2d(0, 0)),
         true,
         {Vec2d(-1, 0), Vec2d(0, 0), Vec2d(1, 0), NoEdge, 1.0f}},
        {"polygon first",
         at(box, Vec2d(0, 0)),
         at(half, Vec2d(0.8f, 0)),
         true,
         {Vec2d(1, 0), Vec2d(0.8f, 0), Vec2d(1, 0), NoEdge, 1.0f}},
        {"turned box: the nearest edge point",
         at(half, Vec2d(0.3f, 1.3f)),
         at(box, Vec2d(0, 0), 0.7853982f),
         true,
         {Vec2d(0.2071068f, 1.2071068f), Vec2d(0.3f, 1.3f), Vec2d(-0.7071068f, -0.7071068f), NoEdge, 1.0f}},
        {"apart", at(half, Vec2d(1.6f, 0)), at(box, Vec2d(0, 0)), false, {}},
        {"moving circles are tested at the end",
         sweep(half, Vec2d(-5, 0), Vec2d(5, 0)),
         at(box, Vec2d(0, 0)),
         false,
         {}},
        {"a polygon without edges",
         at(half, Vec2d(4, 4)),
         at(bare, Vec2d(0, 0)),
         true,
         {Vec2d(0, 0), Vec2d(4, 4), Vec2d(0, 0), NoEdge, 1.0f}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_contacts.clear();
        EXPECT_EQ(PhysCollisionSolver::collide(test.a, test.b, m_contacts), test.touch);
        ASSERT_EQ(m_contacts.size(), test.touch ? 1u : 0u);
        if (test.touch)
            expectContact(m_contacts[0], test.contact);
    }
}

TEST_F(CollisionTest, PolygonsAgainstPolygons)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(0.5f, 0.5f));
    ASSERT_TRUE(PhysCollisionSolver::collide(at(box, Vec2d(0, 0)), at(box, Vec2d(0.9f, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 2u);
    expectContact(m_contacts[0], {Vec2d(0.4f, -0.5f), Vec2d(0, 0), Vec2d(1, 0), NoEdge, 1.0f});
    expectContact(m_contacts[1], {Vec2d(0.4f, 0.5f), Vec2d(0, 0), Vec2d(1, 0), NoEdge, 1.0f});

    // The other way round the normal still points from a to b.
    m_contacts.clear();
    ASSERT_TRUE(PhysCollisionSolver::collide(at(box, Vec2d(0.9f, 0)), at(box, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 2u);
    expectNear(m_contacts[0].m_normal, Vec2d(-1, 0), kContactTolerance);
    expectNear(m_contacts[0].m_pos, Vec2d(0.9f, 0), kContactTolerance);

    // A small box resting on a big one: the big one holds the reference face.
    PhysShapeBox floor;
    floor.setExtent(Vec2d(3, 0.5f));
    m_contacts.clear();
    ASSERT_TRUE(PhysCollisionSolver::collide(at(box, Vec2d(1, 0.95f)), at(floor, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 2u);
    for (const SCollidableContact& contact : m_contacts)
    {
        expectNear(contact.m_normal, Vec2d(0, -1), kContactTolerance);
        EXPECT_NEAR(contact.m_contactPoint.y, 0.5f, 1e-5f);
    }
    EXPECT_NEAR(m_contacts[0].m_contactPoint.x, 1.5f, 1e-5f);
    EXPECT_NEAR(m_contacts[1].m_contactPoint.x, 0.5f, 1e-5f);

    for (const Vec2d& apart : {Vec2d(1.1f, 0), Vec2d(0, -1.01f), Vec2d(1.2f, 0.8f)})
    {
        m_contacts.clear();
        EXPECT_FALSE(PhysCollisionSolver::collide(at(box, Vec2d(0, 0)), at(box, apart), m_contacts));
        EXPECT_TRUE(m_contacts.empty());
    }
    // A box turned 45 degrees is apart along its own face normal.
    m_contacts.clear();
    EXPECT_FALSE(
        PhysCollisionSolver::collide(at(box, Vec2d(0, 0)), at(box, Vec2d(1.25f, 0.0f), 0.7853982f), m_contacts));
    EXPECT_TRUE(PhysCollisionSolver::collide(at(box, Vec2d(0, 0)), at(box, Vec2d(1.1f, 0.0f), 0.7853982f), m_contacts));
}

TEST_F(CollisionTest, PolygonSeparationHelpers)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(0.5f, 0.5f));
    const Transform2d xfA = makeShapeTransform(Vec2d(0, 0), 0.0f);
    const Transform2d xfB = makeShapeTransform(Vec2d(0.9f, 0), 0.0f);
    u32 edge = 99;
    EXPECT_NEAR(FindMaxSeparation(&box, xfA, &box, xfB, &edge), -0.1f, 1e-5f);
    EXPECT_EQ(edge, 2u); // the right face
    EXPECT_NEAR(EdgeSeparation(&box, xfA, 0, &box, xfB), -1.9f, 1e-5f);

    ClipVertex in[2];
    in[0].m_pos = Vec2d(0, -1);
    in[0].m_incidentVertex = 0;
    in[1].m_pos = Vec2d(0, 1);
    in[1].m_incidentVertex = 1;
    ClipVertex out[2];
    ASSERT_EQ(ClipSegmentToLine(in, Vec2d(0, 1), 0.5f, out), 2u);
    EXPECT_EQ(out[0].m_pos, Vec2d(0, -1));
    EXPECT_EQ(out[1].m_pos, Vec2d(0, 0.5f));
    EXPECT_EQ(out[1].m_incidentVertex, 1u); // the ids of the point cut away
    EXPECT_EQ(ClipSegmentToLine(in, Vec2d(0, 1), -2.0f, out), 0u);
}

TEST_F(CollisionTest, PolylinesAgainstPolygons)
{
    PhysShapeBox box;
    box.setExtent(Vec2d(1, 1));
    PhysShapePolyline ground;
    // A vee dipping through the box's bottom edge.
    ground.setPolyline(&polyline({Vec2d(-3, 0), Vec2d(0, -2), Vec2d(3, 0)}));
    ASSERT_TRUE(PhysCollisionSolver::collide(at(ground, Vec2d(0, 0)), at(box, Vec2d(0, -0.5f)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 4u);
    // Box edges in order (left, top, right, bottom), each against the
    // polyline's edges in order: the bottom edge is crossed twice.
    const Vec2d points[] = {Vec2d(-1, -4.0f / 3.0f), Vec2d(1, -4.0f / 3.0f), Vec2d(-0.75f, -1.5f), Vec2d(0.75f, -1.5f)};
    const u32 edges[] = {0, 1, 0, 1};
    for (u32 i = 0; i < 4; ++i)
    {
        expectNear(m_contacts[i].m_contactPoint, points[i], kContactTolerance);
        EXPECT_EQ(m_contacts[i].m_edgeIndex, edges[i]);
    }
    for (const SCollidableContact& contact : m_contacts)
    {
        expectNear(contact.m_pos, Vec2d(0, -0.5f), kContactTolerance);
        EXPECT_EQ(contact.m_t, 1.0f);
        // The side opposite to the edge's normal.
        const Vec2d dir = ground.getPolyline()->getEdgeAt(contact.m_edgeIndex).m_direction;
        expectNear(contact.m_normal, Vec2d(dir.y, -dir.x), kContactTolerance);
    }
    // The same from the polygon's side; and a box wholly above gives nothing.
    m_contacts.clear();
    EXPECT_TRUE(PhysCollisionSolver::collide(at(box, Vec2d(0, -0.5f)), at(ground, Vec2d(0, 0)), m_contacts));
    EXPECT_EQ(m_contacts.size(), 4u);
    m_contacts.clear();
    EXPECT_FALSE(PhysCollisionSolver::collide(at(box, Vec2d(0, 3)), at(ground, Vec2d(0, 0)), m_contacts));
    EXPECT_TRUE(m_contacts.empty());
}

TEST_F(CollisionTest, CirclesAgainstMovingPolylines)
{
    PolyLine& platform = polyline({Vec2d(-2, 0), Vec2d(2, 0)});
    PhysShapeMovingPolyline shape(&platform);
    const PhysShapeCircle one(1.0f);

    // Not moved: the plain polyline test (radius with its tolerance).
    EXPECT_TRUE(PhysCollisionSolver::collide(at(one, Vec2d(0, 1)), at(shape, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);

    // The platform rises 3 under a resting circle: the swept area meets it.
    platform.translate(Vec2d(0, 3));
    shape.updateMoved();
    ASSERT_TRUE(shape.isMoved());
    m_contacts.clear();
    ASSERT_TRUE(PhysCollisionSolver::collide(at(one, Vec2d(0.5f, 1.5f)), at(shape, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    expectContact(m_contacts[0], {Vec2d(0.5f, 3), Vec2d(0.5f, 1.5f), Vec2d(0, 1), 0, 0.0f});
    // Beside the swept area, nothing.
    m_contacts.clear();
    EXPECT_FALSE(PhysCollisionSolver::collide(at(one, Vec2d(4, 1.5f)), at(shape, Vec2d(0, 0)), m_contacts));

    // A moving circle is tested as a capsule: met in its middle.
    m_contacts.clear();
    ASSERT_TRUE(
        PhysCollisionSolver::collide(sweep(one, Vec2d(-6, 1.5f), Vec2d(6, 1.5f)), at(shape, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    expectContact(m_contacts[0], {Vec2d(0, 3), Vec2d(0, 1.5f), Vec2d(0, 1), 0, 0.5f});
}

// A small resting circle deep inside the area an edge swept, far from the
// triangles' sides: only the point-in-triangle test finds it, so each
// triangle must be put in clockwise order. The edge rises 10, or turns about
// its middle (the old and new edges cross there: two triangles meeting at
// the crossing).
TEST_F(CollisionTest, AMovingPolylineSweepsItsEdgesAsClockwiseTriangles)
{
    struct Case
    {
        const char* name;
        Vec2d newStart;
        Vec2d newEnd;
        Vec2d centre;
        Expected contact;
    };
    const Case cases[] = {
        {"risen", Vec2d(-2, 10), Vec2d(2, 10), Vec2d(-1, 5), {Vec2d(-1, 10), Vec2d(-1, 5), Vec2d(0, 1), 0, 0.0f}},
        {"turned",
         Vec2d(-2, -1),
         Vec2d(2, 1),
         Vec2d(1.5f, 0.2f),
         {Vec2d(1.28f, 0.64f), Vec2d(1.5f, 0.2f), Vec2d(-0.4472136f, 0.8944272f), 0, 0.0f}},
    };
    const PhysShapeCircle small(0.05f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PolyLine& platform = polyline({Vec2d(-2, 0), Vec2d(2, 0)});
        PhysShapeMovingPolyline shape(&platform);
        platform.setPosAt(c.newStart, 0);
        platform.setPosAt(c.newEnd, 1);
        platform.executeRecomputeData();
        shape.updateMoved();
        m_contacts.clear();
        ASSERT_TRUE(PhysCollisionSolver::collide(at(small, c.centre), at(shape, Vec2d(0, 0)), m_contacts));
        ASSERT_EQ(m_contacts.size(), 1u);
        expectContact(m_contacts[0], c.contact);
    }
}

TEST_F(CollisionTest, AMovingPolylineWhosePointCountChangedSweepsTheEdgesBothHave)
{
    PolyLine& platform = polyline({Vec2d(-2, 0), Vec2d(0, 0)});
    PhysShapeMovingPolyline shape(&platform);
    // Two more points since the last sync, the last edge right under the
    // circle; only edge 0 has an earlier place to sweep from.
    platform.addPoint(Vec2d(2, 0));
    platform.addPoint(Vec2d(4, 0));
    platform.executeRecomputeData();
    shape.updateMoved();
    ASSERT_TRUE(shape.isMoved());
    const PhysShapeCircle one(1.0f);
    EXPECT_FALSE(PhysCollisionSolver::collide(at(one, Vec2d(3, 0.5f)), at(shape, Vec2d(0, 0)), m_contacts));
    EXPECT_TRUE(PhysCollisionSolver::collide(at(one, Vec2d(-1, 0.5f)), at(shape, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    EXPECT_EQ(m_contacts[0].m_edgeIndex, 0u);
    // Once synchronised, every edge is tested again.
    shape.sync();
    m_contacts.clear();
    EXPECT_TRUE(PhysCollisionSolver::collide(at(one, Vec2d(3, 0.5f)), at(shape, Vec2d(0, 0)), m_contacts));
    ASSERT_EQ(m_contacts.size(), 1u);
    EXPECT_EQ(m_contacts[0].m_edgeIndex, 2u);
}

TEST_F(CollisionTest, RayCasts)
{
    const PhysShapeCircle unit(1.0f);
    PhysShapeBox box;
    box.setExtent(Vec2d(1, 1));
    PhysShapePolyline zigzag;
    zigzag.setPolyline(&polyline({Vec2d(3, -1), Vec2d(2, 1), Vec2d(1, -1), Vec2d(-1, 1), Vec2d(-3, -1)}));
    struct Case
    {
        const char* name;
        const PhysShape* shape;
        Vec2d from, to, pos;
        f32 angle;
        bool hit;
        f32 enterT, exitT;
        u32 enterEdge, exitEdge;
    };
    const Case cases[] = {
        {"through a circle", &unit, Vec2d(-2, 0), Vec2d(2, 0), Vec2d(0, 0), 0, true, 0.25f, 0.75f, NoEdge, NoEdge},
        {"out of a circle", &unit, Vec2d(0, 0), Vec2d(2, 0), Vec2d(0, 0), 0, true, 0.0f, 0.5f, NoEdge, NoEdge},
        {"beside a circle", &unit, Vec2d(-2, 1.5f), Vec2d(2, 1.5f), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
        {"short of a circle", &unit, Vec2d(-4, 0), Vec2d(-2, 0), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
        {"through a box", &box, Vec2d(-3, 0), Vec2d(3, 0), Vec2d(0, 0), 0, true, 1.0f / 3, 2.0f / 3, NoEdge, NoEdge},
        {"out of a box", &box, Vec2d(0, 0), Vec2d(4, 0), Vec2d(0, 0), 0, true, 0.0f, 0.25f, NoEdge, NoEdge},
        {"into a box", &box, Vec2d(-3, 0), Vec2d(0, 0), Vec2d(0, 0), 0, true, 2.0f / 3, 1.0f, NoEdge, NoEdge},
        {"a turned, moved box", &box, Vec2d(5.2f, -3), Vec2d(5.2f, 3), Vec2d(5, 0), 0.7853982f, true, 0.5f - 0.2023689f,
         0.5f + 0.2023689f, NoEdge, NoEdge},
        {"beside a box", &box, Vec2d(-3, 2), Vec2d(3, 2), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
        {"across a zigzag", &zigzag, Vec2d(-3.5f, 0), Vec2d(3.5f, 0), Vec2d(9, 9), 1.0f, true, 1.5f / 7, 6.0f / 7, 3,
         0},
        {"a ray of no length at a circle's centre", &unit, Vec2d(0, 0), Vec2d(0, 0), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
        {"a ray of no length in a box", &box, Vec2d(0, 0), Vec2d(0, 0), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
        {"a ray of no length on a polyline", &zigzag, Vec2d(1, -1), Vec2d(1, -1), Vec2d(0, 0), 0, false, 0, 0, 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        RayCastContacts contacts;
        ASSERT_EQ(PhysCollisionSolver::rayCast(test.from, test.to, test.shape, test.pos, test.angle, contacts),
                  test.hit);
        ASSERT_EQ(contacts.size(), test.hit ? 1u : 0u);
        if (!test.hit)
            continue;
        EXPECT_NEAR(contacts[0].m_enterT, test.enterT, 1e-5f);
        EXPECT_NEAR(contacts[0].m_exitT, test.exitT, 1e-5f);
        EXPECT_EQ(contacts[0].m_enterEdge, test.enterEdge);
        EXPECT_EQ(contacts[0].m_exitEdge, test.exitEdge);
    }
    // The circle routine alone refuses a ray of no length too.
    RayCastContacts contacts;
    EXPECT_FALSE(PhysCollisionSolver::rayCast(Vec2d(0, 0.5f), Vec2d(0, 0.5f), unit, Vec2d(0, 0), 0.0f, contacts));
    EXPECT_TRUE(contacts.empty());
}
} // namespace
} // namespace ZOR
