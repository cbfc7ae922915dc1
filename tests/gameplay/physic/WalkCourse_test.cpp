// The walk course: one character on a level of a flat floor, a 30 degree
// slope, a second polyline connected to the first and ending in a convex
// 90 degree corner, a lower floor ending in a concave wall, a one-way
// platform and a moving platform, driven by scripted pushes for 300 frames. Its trace (polyline,
// edge, distance along it, position, speed, events) is compared frame by
// frame with tests/data/movement/walk_course.golden, written by an
// independent model of the movement rules (walk_course.py next to it).

#include "TestData.h"

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"
#include "gameplay/Components/Physic/DynModifiers.h"
#include "gameplay/Components/Physic/DynamicComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 OneWayMaterial = 0x0E1A7u;

// The course's character: records the events its mover sends it.
struct Walker : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventBlockedByPolyline::GetClassCRCStatic()))
        {
            const EventBlockedByPolyline* blocked = static_cast<EventBlockedByPolyline*>(event);
            events.push_back("blocked " + nameOf(blocked->getPolyline()) + " " +
                             std::to_string(blocked->getEdgeIndex()));
        }
        Actor::onEvent(event);
    }
    std::string nameOf(const ObjectRef& ref) const
    {
        for (u32 i = 0; i < polylines.size(); ++i)
        {
            if (polylines[i]->getRef() == ref)
                return std::string(1, static_cast<char>('A' + i));
        }
        return "?";
    }
    std::vector<const PolyLine*> polylines;
    std::vector<std::string> events;
};

// The polylines' owner: hears sticking, leaving and edge changes.
struct Owner : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
        {
            const EventStickOnPolyline* stick = static_cast<EventStickOnPolyline*>(event);
            walker->events.push_back(std::string(stick->getIsSticked() ? "stick " : "leave ") +
                                     walker->nameOf(stick->getPolyline()) + " " +
                                     std::to_string(stick->getEdgeIndex()));
        }
        else if (event->IsClassCRC(EventStickOnPolylineChangeEdge::GetClassCRCStatic()))
        {
            const EventStickOnPolylineChangeEdge* change = static_cast<EventStickOnPolylineChangeEdge*>(event);
            walker->events.push_back("edge " + walker->nameOf(change->getPolyline()) + " " +
                                     std::to_string(change->getEdgeIndex()));
        }
    }
    Walker* walker = nullptr;
};

struct Frame
{
    u32 index = 0;
    std::string polyline;
    i32 edge = -1;
    f32 relDist = 0.0f;
    Vec2d pos;
    Vec2d speed;
    std::string events;
};

std::vector<Frame> readGolden()
{
    std::ifstream in(Test::testDataFolder() + "/movement/walk_course.golden");
    std::vector<Frame> frames;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        Frame f;
        fields >> f.index >> f.polyline >> f.edge >> f.relDist >> f.pos.x >> f.pos.y >> f.speed.x >> f.speed.y;
        std::getline(fields >> std::ws, f.events);
        frames.push_back(f);
    }
    return frames;
}

// The pushes of the course, by frame (as in walk_course.py): walk, climb
// the slope, coast over the corner and fall, brake under the one-way
// platform, jump up through it, walk along it and off its end, and push
// against the wall, jump onto the moving platform and ride it.
Vec2d push(u32 frame)
{
    struct Push
    {
        u32 end;
        Vec2d force;
    };
    static const Push pushes[] = {{40, Vec2d(12, 0)},  {75, Vec2d(40, 0)},   {121, Vec2d(0, 0)},   {152, Vec2d(-12, 0)},
                                  {158, Vec2d(0, 0)},  {160, Vec2d(0, 500)}, {185, Vec2d(3, 0)},   {240, Vec2d(16, 0)},
                                  {258, Vec2d(20, 0)}, {260, Vec2d(0, 500)}, {286, Vec2d(-16, 0)}, {296, Vec2d(20, 0)},
                                  {300, Vec2d(0, 0)}};
    for (const Push& p : pushes)
    {
        if (frame < p.end)
            return p.force;
    }
    return Vec2d(0, 0);
}

// The moving platform's height, set before each frame's step.
f32 platformHeight(u32 frame)
{
    return 0.8f + 0.3f * std::sin(0.05f * static_cast<f32>(frame));
}

class WalkCourseTest : public ::testing::Test
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    WalkCourseTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        static GameMaterial_Template s_oneWay;
        s_oneWay.setSolid(false);
        ZOR::Test::setEngineHookEntry(&GameMaterialHooks::find,
                                      [](const StringID& id) -> const GameMaterial_Template*
                                      { return id == StringID(OneWayMaterial) ? &s_oneWay : nullptr; });
        m_walker = std::make_unique<Walker>();
        m_owner = std::make_unique<Owner>();
        m_owner->walker = m_walker.get();
    }
    ~WalkCourseTest() override
    {
        m_mover.reset();
        m_bounce.reset();
        m_projectile.reset();
        m_others.clear();
        for (const std::unique_ptr<PolyLine>& polyline : m_polylines)
            m_world->removeEnvironmentPolyLine(polyline.get());
        m_polylines.clear();
        m_walker.reset();
        m_owner.reset();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PolyLine* polyline(std::vector<Vec2d> points, bool oneWay = false)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        for (const Vec2d& p : points)
            line->addPoint(p);
        if (oneWay)
            line->getPointList().setGameMaterial(StringID(OneWayMaterial));
        line->executeRecomputeData();
        line->setOwnerActor(m_owner.get());
        m_walker->polylines.push_back(line);
        return line;
    }

    void buildCourse()
    {
        const f32 c = std::cos(3.14159265f / 6), s = std::sin(3.14159265f / 6);
        PolyLine* a = polyline({Vec2d(-2, 0), Vec2d(2, 0), Vec2d(2 + 3 * c, 3 * s), Vec2d(7, 1.5f)});
        PolyLine* b = polyline({Vec2d(7, 1.5f), Vec2d(10, 1.5f), Vec2d(10, -2)});
        b->setPrevious(a);
        polyline({Vec2d(9, -2), Vec2d(27, -2), Vec2d(27, 3)});
        polyline({Vec2d(17, 0.5f), Vec2d(20, 0.5f)}, true);
        m_platform = polyline({Vec2d(23, platformHeight(0)), Vec2d(25.5f, platformHeight(0))});
        // A yard below the course for a bouncing object and a projectile.
        polyline({Vec2d(30, -10), Vec2d(40, -10)});
        for (const std::unique_ptr<PolyLine>& line : m_polylines)
            m_world->insertEnvironmentPolyLine(line.get(), 2, 0.0f);
        m_template.m_radius = 0.5f;
        m_template.m_groundFriction = 0.2f;
        m_walker->set2DPos(Vec2d(-1, 1.5f));
        m_mover.reset(static_cast<StickToPolylinePhysComponent*>(m_template.createComponent()));
        m_mover->setActor(m_walker.get());
        m_mover->setTemplate(&m_template);
        m_mover->onActorLoaded(Pickable::HotReloadType());

        m_others.push_back(std::make_unique<Actor>());
        m_others.back()->set2DPos(Vec2d(32, -7));
        m_bounce.reset(static_cast<BounceOnPolylinePhysComponent*>(m_bounceTemplate.createComponent()));
        m_bounce->setActor(m_others.back().get());
        m_bounce->setTemplate(&m_bounceTemplate);
        m_bounce->onActorLoaded(Pickable::HotReloadType());
        m_bounce->onBecomeActive();

        m_others.push_back(std::make_unique<Actor>());
        m_others.back()->set2DPos(Vec2d(34, -6));
        m_projectile = std::make_unique<DynamicComponent>();
        auto* ray = new DynModifier_ColliderRayTrace();
        ray->m_extraLength = 0.25f;
        m_projectile->addModifier(new BasicDynModifier());
        m_projectile->addModifier(ray);
        m_projectile->addModifier(new DynModifier_OnCollisionStick());
        m_projectile->setActor(m_others.back().get());
        m_projectile->setTemplate(&m_projectileTemplate);
        m_projectile->onActorLoaded(Pickable::HotReloadType());
        m_projectile->onResourceReady();
        m_projectile->setSpeed(Vec2d(6, 4));
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<Walker> m_walker;
    std::unique_ptr<Owner> m_owner;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    StickToPolylinePhysComponent_Template m_template;
    std::unique_ptr<StickToPolylinePhysComponent> m_mover;
    PolyLine* m_platform = nullptr;
    std::vector<std::unique_ptr<Actor>> m_others;
    BounceOnPolylinePhysComponent_Template m_bounceTemplate;
    std::unique_ptr<BounceOnPolylinePhysComponent> m_bounce;
    DynamicComponent_Template m_projectileTemplate;
    std::unique_ptr<DynamicComponent> m_projectile;
};

TEST_F(WalkCourseTest, TraceMatchesTheModelOfTheRules)
{
    const std::vector<Frame> golden = readGolden();
    ASSERT_EQ(golden.size(), 300u);
    buildCourse();
    u32 mismatches = 0;
    bool bounced = false;
    for (u32 frame = 0; frame < 300 && mismatches < 5; ++frame)
    {
        m_walker->events.clear();
        m_platform->translate(Vec2d(0, platformHeight(frame) - m_platform->getPosAt(0).y));
        m_mover->addForce(push(frame));
        m_mover->UpdateFixedDT(1.0f / 60.0f);
        m_bounce->Update(1.0f / 60.0f);
        m_projectile->Update(1.0f / 60.0f);
        bounced = bounced || m_bounce->getPendingBounceSpeed().y > 0.0f;
        Frame got;
        got.index = frame;
        const bool sticked = m_mover->isSticked();
        got.polyline = sticked ? m_walker->nameOf(m_mover->getStickedPolylineRef()) : "-";
        got.edge = sticked ? static_cast<i32>(m_mover->getStickedEdgeIndex()) : -1;
        got.relDist = sticked ? m_mover->m_relDist : 0.0f;
        got.pos = m_walker->get2DPos();
        got.speed = m_mover->getSpeed();
        for (const std::string& e : m_walker->events)
            got.events += (got.events.empty() ? "" : ";") + e;
        if (got.events.empty())
            got.events = ".";
        const Frame& want = golden[frame];
        const bool same = got.polyline == want.polyline && got.edge == want.edge &&
                          std::fabs(got.relDist - want.relDist) < 2e-3f && std::fabs(got.pos.x - want.pos.x) < 2e-3f &&
                          std::fabs(got.pos.y - want.pos.y) < 2e-3f && std::fabs(got.speed.x - want.speed.x) < 5e-3f &&
                          std::fabs(got.speed.y - want.speed.y) < 5e-3f && got.events == want.events;
        if (!same)
        {
            ++mismatches;
            ADD_FAILURE() << "frame " << frame << ": got " << got.polyline << " " << got.edge << " " << got.relDist
                          << " (" << got.pos.x << ", " << got.pos.y << ") (" << got.speed.x << ", " << got.speed.y
                          << ") " << got.events << "; want " << want.polyline << " " << want.edge << " " << want.relDist
                          << " (" << want.pos.x << ", " << want.pos.y << ") (" << want.speed.x << ", " << want.speed.y
                          << ") " << want.events;
        }
    }
    // In the same world, the bouncing object bounced off the yard and stays
    // above it; the projectile flew, landed on the yard and stopped.
    EXPECT_TRUE(bounced);
    EXPECT_GT(m_others[0]->get2DPos().y, -10.0f);
    EXPECT_EQ(m_projectile->getSpeed(), Vec2d(0, 0));
    EXPECT_GT(m_others[1]->get2DPos().x, 34.0f);
    EXPECT_NEAR(m_others[1]->get2DPos().y, -9.75f, 0.05f);
}
} // namespace
} // namespace ZOR
