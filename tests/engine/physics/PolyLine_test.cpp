// Polylines: loop changes, recomputation, copies, connections, the
// point-inside ray test and the cooked form.

#include "CookedBytes.h"
#include "core/math/Vec3d.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/physics/PolyLine.h"

#include <gtest/gtest.h>

#include "engine/physics/PolyLineBodyHooks.h"
#include <memory>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
void fill(PolyLine& line, std::initializer_list<Vec2d> points, bool recompute = true)
{
    for (const Vec2d& p : points)
        line.addPoint(p);
    if (recompute)
        line.executeRecomputeData();
}

std::vector<Vec2d> positions(const PolyLine& line)
{
    std::vector<Vec2d> out;
    for (u32 i = 0; i < line.getPosCount(); ++i)
        out.push_back(line.getPosAt(i));
    return out;
}

TEST(PolyLineTest, LoopRequestsApplyAtTheNextRecompute)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2d> points;
        bool startClosed;
        std::vector<bool> requests;
        bool loop;
        std::vector<Vec2d> result;
    };
    const Vec2d a(0, 0), b(2, 0), c(2, 1), d(0, 1);
    const Case cases[] = {
        {"two points close onto the first", {a, b}, false, {true}, true, {a, b, a}},
        {"one point drops the request", {a}, false, {true}, false, {a}},
        {"asking for the current state does not cancel", {a, b, c}, false, {true, false}, true, {a, b, c, a}},
        {"ends already within 1e-5 add no point", {a, b, c, Vec2d(0, 5e-6f)}, false, {true}, true, {a, b, c, a}},
        {"opening four points drops the last", {a, b, c, a}, true, {false}, false, {a, b, c}},
        {"opening two points drops nothing", {a, b}, true, {false}, false, {a, b}},
        {"the state already asked for is no request", {a, b, c, d}, false, {false}, false, {a, b, c, d}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PolyLine line;
        for (const Vec2d& p : test.points)
            line.addPoint(p);
        line.forceLoop(test.startClosed);
        for (bool request : test.requests)
            line.setLoop(request);
        line.executeRecomputeData();
        EXPECT_EQ(line.isLooping(), test.loop);
        EXPECT_EQ(positions(line), test.result);
        EXPECT_FALSE(line.getPointList().m_loopChangePending);
    }
    // A closed segment runs there and back.
    PolyLine line;
    fill(line, {a, b}, false);
    line.setLoop(true);
    line.executeRecomputeData();
    EXPECT_FLOAT_EQ(line.getPointList().m_totalLength, 4.0f);
}

TEST(PolyLineTest, RecomputeDerivesEdgesAndBox)
{
    PolyLine empty;
    EXPECT_TRUE(empty.isRecomputePending());
    empty.executeRecomputeData();
    EXPECT_TRUE(empty.isRecomputePending());
    EXPECT_EQ(empty.getAABB().getMin(), Vec2d(0, 0));

    PolyLine line;
    fill(line, {Vec2d(1, 1), Vec2d(4, 5), Vec2d(4, 5), Vec2d(-2, 3)});
    EXPECT_FALSE(line.isRecomputePending());
    EXPECT_EQ(line.getEdgeAt(0).m_vector, Vec2d(3, 4));
    EXPECT_FLOAT_EQ(line.getEdgeAt(0).m_length, 5.0f);
    EXPECT_EQ(line.getEdgeAt(0).m_direction, Vec2d(0.6f, 0.8f));
    Vec3d normal(9, 9, 9);
    EXPECT_TRUE(line.getEdgeAt(0).getNormalZPlane(normal));
    EXPECT_EQ(normal, Vec3d(-0.8f, 0.6f, 0.0f));
    // A zero-length edge has no direction and no normal.
    EXPECT_EQ(line.getEdgeAt(1).m_direction, Vec2d(0, 0));
    EXPECT_FALSE(line.getEdgeAt(1).getNormalZPlane(normal));
    EXPECT_FLOAT_EQ(line.getPointList().m_totalLength, 5.0f + 0.0f + std::sqrt(40.0f));
    EXPECT_EQ(line.getAABB().getMin(), Vec2d(-2, 1));
    EXPECT_EQ(line.getAABB().getMax(), Vec2d(4, 5));

    line.translate(Vec2d(1, -1));
    EXPECT_EQ(line.getPosAt(3), Vec2d(-1, 2));
    EXPECT_EQ(line.getAABB().getMin(), Vec2d(-1, 0));
    EXPECT_EQ(line.getEdgeAt(0).m_vector, Vec2d(3, 4));
}

TEST(PolyLineTest, CopiesAndConnections)
{
    PolyLine previous, line, next;
    fill(previous, {Vec2d(-2, 0), Vec2d(0, 0.05f)});
    fill(line, {Vec2d(0, 0), Vec2d(2, 0)});
    fill(next, {Vec2d(2.05f, 0), Vec2d(4, 0)});
    line.getConnection().setPrevious_DontConnectPoints(&previous);
    next.getConnection().setPrevious(&line, Vec2d(2, 0));
    EXPECT_EQ(previous.getConnection().m_next, &line);
    EXPECT_EQ(line.getConnection().m_previous, &previous);
    EXPECT_EQ(line.getConnection().m_next, &next);
    // Joining moved next's first point and kept where it was.
    EXPECT_EQ(next.getPosAt(0), Vec2d(2, 0));
    EXPECT_FLOAT_EQ(next.getEdgeAt(0).m_length, 2.0f);
    EXPECT_EQ(next.getConnection().m_savedStartPos, Vec2d(2.05f, 0));
    EXPECT_EQ(line.getPosAt(0), Vec2d(0, 0));

    // A copy takes points and box, never the connection.
    line.copyFrom(&previous);
    EXPECT_EQ(positions(line), positions(previous));
    EXPECT_EQ(line.getAABB().getMax(), previous.getAABB().getMax());
    EXPECT_EQ(line.getConnection().m_previous, &previous);
    EXPECT_EQ(line.getConnection().m_next, &next);

    // Undoing the joins puts next's first point back.
    line.resetConnection();
    EXPECT_EQ(previous.getConnection().m_next, nullptr);
    EXPECT_EQ(next.getConnection().m_previous, nullptr);
    EXPECT_EQ(line.getConnection().m_previous, nullptr);
    EXPECT_EQ(next.getPosAt(0), Vec2d(2.05f, 0));
    EXPECT_FLOAT_EQ(next.getEdgeAt(0).m_length, 1.95f);
}

TEST(PolyLineTest, StickedActorsAreListedOnce)
{
    PolyLine line;
    line.addStickedActor(ActorRef(0x10u));
    line.addStickedActor(ActorRef(0x20u));
    line.addStickedActor(ActorRef(0x10u));
    line.removeStickedActor(ActorRef(0x30u));
    ASSERT_EQ(line.getStickedActors().size(), 2u);
    line.removeStickedActor(ActorRef(0x10u));
    ASSERT_EQ(line.getStickedActors().size(), 1u);
    EXPECT_EQ(line.getStickedActors()[0].getValue(), 0x20u);
}

TEST(PolyLineTest, OwnerDestructionReleasesTheIdOnce)
{
    ThreadInfo::registerThreadEngineIndex(0);
    {
        IdServer ids;
        auto line = std::make_unique<PolyLine>();
        const ObjectRef ref = line->getRef();
        ASSERT_NE(ref.getValue(), 0u);
        EXPECT_EQ(ids.getObject(ref.getValue()), line.get());
        line->onStartDestroy();
        EXPECT_TRUE(line->isUnregistered());
        EXPECT_EQ(ids.getObject(ref.getValue()), nullptr);
        // The slot may serve another object before the polyline goes.
        PolyLine other;
        line->onStartDestroy();
        line.reset();
        EXPECT_EQ(ids.getObject(other.getRef().getValue()), &other);
    }
    ThreadInfo::unregisterThreadEngineIndex();
}

struct BodyCalls
{
    static inline std::vector<std::pair<const PhysCollidable*, bool>> s_calls;
    static void changed(PhysCollidable* body, bool now) { s_calls.emplace_back(body, now); }
    static bool inWorld(const PhysCollidable* body) { return body != nullptr; }
};

TEST(PolyLineTest, TheBodyHearsOfEveryChangeOfBox)
{
    PolyLineBodyHooks hooks;
    hooks.aabbChanged = &BodyCalls::changed;
    hooks.isInWorld = &BodyCalls::inWorld;
    setPolyLineBodyHooks(hooks);
    BodyCalls::s_calls.clear();
    PolyLine line, source;
    fill(source, {Vec2d(0, 0), Vec2d(1, 0)});
    fill(line, {Vec2d(0, 0), Vec2d(1, 1)});
    EXPECT_FALSE(line.isCollisionActive());
    EXPECT_TRUE(BodyCalls::s_calls.empty());
    int body = 0;
    PhysCollidable* fake = reinterpret_cast<PhysCollidable*>(&body);
    line.setPhysBody(fake);
    EXPECT_TRUE(line.isCollisionActive());
    line.executeRecomputeData();
    line.translate(Vec2d(1, 0));
    line.copyFrom(&source);
    using Call = std::pair<const PhysCollidable*, bool>;
    EXPECT_EQ(BodyCalls::s_calls, (std::vector<Call>{{fake, false}, {fake, true}, {fake, false}}));
    setPolyLineBodyHooks({});
    EXPECT_FALSE(line.isCollisionActive());
}

enum class Ray
{
    Nearest,
    Right,
    Left,
    Up,
    Down
};

bool inside(const PolyLine& line, Ray ray, const Vec2d& p)
{
    switch (ray)
    {
    case Ray::Right:
        return line.isPointInside_right(p);
    case Ray::Left:
        return line.isPointInside_left(p);
    case Ray::Up:
        return line.isPointInside_up(p);
    case Ray::Down:
        return line.isPointInside_down(p);
    default:
        return line.isPointInside(p);
    }
}

TEST(PolyLineTest, PointInsideCountsTheCrossingsOfARay)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2d> points;
        Ray ray;
        Vec2d p;
        bool inside;
    };
    const std::vector<Vec2d> squareUp = {Vec2d(0, 0), Vec2d(0, 1), Vec2d(1, 1), Vec2d(1, 0)};
    const std::vector<Vec2d> squareRight = {Vec2d(0, 0), Vec2d(1, 0), Vec2d(1, 1), Vec2d(0, 1)};
    // A diamond: each ray from a point on an axis runs through a vertex the
    // outline passes through, which must count once.
    const std::vector<Vec2d> diamond = {Vec2d(0, -1), Vec2d(1, 0), Vec2d(0, 1), Vec2d(-1, 0)};
    const std::vector<Vec2d> closedDiamond = {Vec2d(0, -1), Vec2d(1, 0), Vec2d(0, 1), Vec2d(-1, 0), Vec2d(0, -1)};
    const Case cases[] = {
        {"outside the box", squareUp, Ray::Nearest, Vec2d(1.5f, 0.5f), false},
        {"fewer than two points", {Vec2d(0, 0)}, Ray::Nearest, Vec2d(0, 0), false},
        {"down ray crosses the closing segment", squareUp, Ray::Nearest, Vec2d(0.5f, 0.2f), true},
        {"left ray crosses the closing segment", squareRight, Ray::Nearest, Vec2d(0.2f, 0.5f), true},
        {"right ray at the centre", squareRight, Ray::Nearest, Vec2d(0.5f, 0.5f), true},
        {"through a vertex, right", diamond, Ray::Nearest, Vec2d(0.5f, 0), true},
        {"through a vertex, left", diamond, Ray::Nearest, Vec2d(-0.5f, 0), true},
        {"through a vertex, up", diamond, Ray::Nearest, Vec2d(0, 0.5f), true},
        {"through a vertex, down", diamond, Ray::Nearest, Vec2d(0, -0.5f), true},
        {"through the closing vertex, left", closedDiamond, Ray::Left, Vec2d(-0.5f, 0), true},
        {"through the closing vertex, down", closedDiamond, Ray::Down, Vec2d(0, -0.5f), true},
        {"through the far vertex, right", diamond, Ray::Right, Vec2d(-0.5f, 0), true},
        {"through the far vertex, up", diamond, Ray::Up, Vec2d(0, -0.5f), true},
        // A ray grazing a vertex where the outline turns back stays outside.
        {"grazing the top, right", diamond, Ray::Right, Vec2d(-0.5f, 1), false},
        {"grazing the side, up", diamond, Ray::Up, Vec2d(1, -0.5f), false},
        {"beside the diamond", diamond, Ray::Nearest, Vec2d(0.8f, 0.8f), false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        PolyLine line;
        for (const Vec2d& p : test.points)
            line.addPoint(p);
        line.executeRecomputeData();
        EXPECT_EQ(inside(line, test.ray, test.p), test.inside);
    }
}

TEST(PolyLineTest, CookedFormKeepsDerivedDataAndTheJoin)
{
    // Two points, laid out by hand: per point pos, scale, switchTexture,
    // holeMode, then the cooked vector, direction, length and material;
    // loop and total length; the box; the join.
    CookedBytes::Writer fixture;
    fixture.u32v(2);
    fixture.vec(0, 0).f32v(1.0f).u32v(0).u32v(0).vec(3, 4).vec(0.6f, 0.8f).f32v(5.0f).u32v(0x1234u);
    fixture.vec(3, 4).f32v(0.5f).u32v(1).u32v(3).vec(0, 0).vec(0, 0).f32v(0.0f).u32v(0xFFFFFFFFu);
    fixture.u32v(0).f32v(5.0f);
    fixture.vec(0, 0).vec(3, 4);
    fixture.u32v(7).vec(-1, -2);

    PolyLine read;
    ASSERT_TRUE(CookedBytes::read(fixture.bytes(), read));
    EXPECT_EQ(positions(read), (std::vector<Vec2d>{Vec2d(0, 0), Vec2d(3, 4)}));
    EXPECT_EQ(read.getEdgeAt(0).m_direction, Vec2d(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(read.getEdgeAt(0).m_length, 5.0f);
    EXPECT_EQ(read.getEdgeAt(0).m_gameMaterial, StringID(0x1234u));
    EXPECT_EQ(read.getEdgeAt(1).m_holeMode, 3u);
    EXPECT_TRUE(read.getEdgeAt(1).m_switchTexture);
    EXPECT_FLOAT_EQ(read.getEdgeAt(1).m_scale, 0.5f);
    EXPECT_FALSE(read.isLooping());
    EXPECT_FLOAT_EQ(read.getPointList().m_totalLength, 5.0f);
    EXPECT_EQ(read.getAABB().getMax(), Vec2d(3, 4));
    EXPECT_EQ(read.getConnection().m_previousIndex, 7);
    EXPECT_EQ(read.getConnection().m_savedStartPos, Vec2d(-1, -2));
    EXPECT_EQ(read.getConnection().m_owner, &read);

    // The writer lays it out the same way.
    EXPECT_EQ(CookedBytes::write(read), fixture.bytes());

    // A count the data cannot hold fails the read.
    CookedBytes::Writer truncated;
    truncated.u32v(1000).vec(0, 0);
    PolyLine bad;
    EXPECT_FALSE(CookedBytes::read(truncated.bytes(), bad));
}
} // namespace
} // namespace ZOR
