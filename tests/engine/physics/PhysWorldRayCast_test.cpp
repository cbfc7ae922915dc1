// Ray casts against the environment polylines of the physics world: the
// nearest and farthest crossed edges of a polyline, the depth island and
// collision filter that pick the polylines, and the full contact array.

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class PhysWorldRayCastTest : public ::testing::Test
{
protected:
    PhysWorldRayCastTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
    }
    ~PhysWorldRayCastTest() override
    {
        m_polylines.clear();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PolyLine* polyline(std::vector<Vec2d> points, u32 filter = 2, f32 z = 0.0f)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        line->executeRecomputeData();
        m_world.insertEnvironmentPolyLine(line, filter, z);
        return line;
    }

    std::unique_ptr<IdServer> m_ids;
    PhysWorld m_world;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
};

TEST_F(PhysWorldRayCastTest, ContactHoldsTheNearestAndFarthestEdges)
{
    // A zigzag crossed by a horizontal ray four times: edge 3 first (0.2),
    // edge 0 last (0.8).
    PolyLine* line = polyline({Vec2d(3, -1), Vec2d(2, 1), Vec2d(1, -1), Vec2d(-1, 1), Vec2d(-3, -1)});
    ASSERT_EQ(line->getEdgeCount(), 4u);
    EXPECT_FLOAT_EQ(line->getPointList().m_totalLength, 2 * std::sqrt(5.0f) + 2 * std::sqrt(8.0f));
    RayCastContacts contacts;
    ASSERT_TRUE(m_world.rayCastEnvironment(Vec2d(-3.5f, 0), Vec2d(3.5f, 0), 2, 0.0f, contacts));
    ASSERT_EQ(contacts.size(), 1u);
    const SRayCastContact& contact = contacts[0];
    EXPECT_EQ(contact.m_enterEdge, 3u);
    EXPECT_EQ(contact.m_exitEdge, 0u);
    EXPECT_NEAR(contact.m_enterT, 1.5f / 7.0f, 1e-6f);
    EXPECT_NEAR(contact.m_exitT, 6.0f / 7.0f, 1e-6f);
    EXPECT_NE(contact.m_collidableRef, line->getRef()); // the polyline's body
    EXPECT_EQ(contact.m_ownerRef, line->getRef());
}

TEST_F(PhysWorldRayCastTest, DepthFilterAndBoxPickThePolylines)
{
    polyline({Vec2d(-1, 0), Vec2d(1, 0)}, 2, 0.4f);   // island 0
    polyline({Vec2d(-1, -1), Vec2d(1, -1)}, 2, 0.5f); // island 1
    polyline({Vec2d(-1, -2), Vec2d(1, -2)}, 4, 0.0f); // other filter
    polyline({Vec2d(5, -5), Vec2d(6, 5)}, 2, 0.0f);   // away from the ray
    struct Case
    {
        u32 filter;
        f32 z;
        u32 contacts;
    };
    const Case cases[] = {{2, -0.4f, 1}, {2, 1.0f, 1}, {6, 0.0f, 2}, {4, 0.0f, 1}, {1, 0.0f, 0}, {2, 7.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.filter << " " << c.z);
        RayCastContacts contacts;
        EXPECT_EQ(m_world.rayCastEnvironment(Vec2d(0, 1), Vec2d(0, -3), c.filter, c.z, contacts), c.contacts != 0);
        EXPECT_EQ(contacts.size(), c.contacts);
    }
    // Contacts follow insertion order, unsorted, and are appended.
    RayCastContacts contacts;
    m_world.rayCastEnvironment(Vec2d(0, 1), Vec2d(0, -3), 6, 0.0f, contacts);
    EXPECT_NEAR(contacts[0].m_enterT, 0.25f, 1e-6f);
    EXPECT_NEAR(contacts[1].m_enterT, 0.75f, 1e-6f);
    m_world.rayCastEnvironment(Vec2d(0, 1), Vec2d(0, -3), 2, 0.0f, contacts);
    EXPECT_EQ(contacts.size(), 3u);
}

TEST_F(PhysWorldRayCastTest, AFullArrayTakesNoMoreContacts)
{
    for (u32 i = 0; i < 20; ++i)
        polyline({Vec2d(-1, -static_cast<f32>(i) * 0.1f), Vec2d(1, -static_cast<f32>(i) * 0.1f)});
    RayCastContacts contacts;
    EXPECT_TRUE(m_world.rayCastEnvironment(Vec2d(0, 1), Vec2d(0, -5), 2, 0.0f, contacts));
    EXPECT_EQ(contacts.size(), RayCastContactMax);
    // The first fifteen polylines inserted.
    EXPECT_EQ(contacts[14].m_ownerRef, m_polylines[14]->getRef());
    // Removed polylines are no longer found; short polylines never are.
    for (const auto& line : m_polylines)
        m_world.removeEnvironmentPolyLine(line.get());
    polyline({Vec2d(0, 0)});
    RayCastContacts none;
    EXPECT_FALSE(m_world.rayCastEnvironment(Vec2d(0, 1), Vec2d(0, -5), 2, 0.0f, none));
    EXPECT_EQ(m_world.getEnvironmentPolyLineCount(), 1u);
}
TEST_F(PhysWorldRayCastTest, EnvironmentPolylinesKnowTheirBodyAndItsBoxFollowsTheirEdits)
{
    PolyLine* line = polyline({Vec2d(-1, 0), Vec2d(1, 0)});
    ASSERT_NE(line->getPhysBody(), nullptr);
    EXPECT_NE(line->getPhysShape(), nullptr);
    EXPECT_TRUE(line->isCollisionActive());
    auto hits = [&](f32 y)
    {
        RayCastContacts contacts;
        return m_world.rayCastEnvironment(Vec2d(0, y - 1), Vec2d(0, y + 1), 2, 0.0f, contacts);
    };
    ASSERT_TRUE(hits(0));

    // Points moved and recomputed: the box is refreshed by the next step.
    line->setPosAt(Vec2d(-1, 10), 0);
    line->setPosAt(Vec2d(1, 10), 1);
    line->executeRecomputeData();
    m_world.updateFixedDT(PhysWorld::FixedStep);
    EXPECT_TRUE(hits(10));
    EXPECT_FALSE(hits(0));

    // A translation refreshes it at once.
    line->translate(Vec2d(0, -30));
    EXPECT_TRUE(hits(-20));
    EXPECT_FALSE(hits(10));

    m_world.removeEnvironmentPolyLine(line);
    EXPECT_EQ(line->getPhysBody(), nullptr);
    EXPECT_FALSE(line->isCollisionActive());
}

TEST_F(PhysWorldRayCastTest, APolylineDestroyedInTheWorldLeavesIt)
{
    polyline({Vec2d(-1, 0), Vec2d(1, 0)});
    PolyLine* kept = polyline({Vec2d(-1, 5), Vec2d(1, 5)});
    m_polylines.erase(m_polylines.begin());
    // The world no longer reads the destroyed polyline's edges.
    RayCastContacts contacts;
    EXPECT_FALSE(m_world.rayCastEnvironment(Vec2d(0, -1), Vec2d(0, 1), 2, 0.0f, contacts));
    m_world.updateFixedDT(PhysWorld::FixedStep);
    EXPECT_TRUE(m_world.rayCastEnvironment(Vec2d(0, 4), Vec2d(0, 6), 2, 0.0f, contacts));
    EXPECT_NE(kept->getPhysBody(), nullptr);
}
} // namespace
} // namespace ZOR
