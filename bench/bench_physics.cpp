// The physics of a level slice: 40 static polylines of 50 edges, 10 moving
// polylines, 20 chains of 20 particles (380 constraints), 60 phantoms, 10
// gravity zones, spread over three depth islands. Each benchmark measures one
// per-frame cost and counts the allocations of the measured part: the
// world's step (one 1/30 s frame) against Box2D stepping the same world
// (Step(1/30, 8, 3)), and each kind of query (60 per frame) against a flat
// loop over the same bodies, in the same run.

#include "BenchSupport.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"

#include <cmath>
#include <memory>
#include <vector>

// The test build compiles this code without linking it: there the header is
// enough.
#if defined(ZOR_BOX2D_BASELINE) || (defined(ZOR_BENCH_CODE_ONLY) && __has_include(<box2d/box2d.h>))
#define ZOR_WITH_BOX2D 1
#include <box2d/box2d.h>
#else
#define ZOR_WITH_BOX2D 0
#endif

namespace ZOR
{
namespace
{
using Bench::Interleaved;
using Bench::runInterleaved;
using Bench::setFrameCounters;

constexpr f32 FrameDt = 1.0f / 30.0f;

struct Slice
{
    std::unique_ptr<IdServer> ids;
    std::unique_ptr<PhysWorld> world;
    std::vector<std::unique_ptr<PolyLine>> lines;
    std::vector<std::unique_ptr<Actor>> zoneActors;
    PhysForceModifierBox_Template zoneTemplate;
    std::vector<std::unique_ptr<PhysForceModifier>> zones;
    std::vector<std::unique_ptr<PhysShapePolyline>> lineShapes;
    std::vector<PhysBody*> movingLines;
    std::vector<PhysBody*> bodies;
    PhysShapeCircle particle{0.1f};
    PhysShapeCircle probe{0.5f};
    PhysShapeCircle trigger{1.0f};
    u32 frame = 0;

    Slice()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        ids = std::make_unique<IdServer>();
        world = std::make_unique<PhysWorld>();
        for (u32 i = 0; i < 50; ++i)
        {
            lines.push_back(std::make_unique<PolyLine>());
            for (u32 k = 0; k <= 50; ++k)
                lines.back()->addPoint(Vec2d(static_cast<f32>(i % 10) * 60.0f + static_cast<f32>(k),
                                             static_cast<f32>(i / 10) * 20.0f + std::sin(static_cast<f32>(k)) * 0.5f));
            lines.back()->executeRecomputeData();
            const f32 z = static_cast<f32>(i % 3);
            if (i < 40)
            {
                world->insertEnvironmentPolyLine(lines.back().get(), 2, z);
                continue;
            }
            // The last ten are bodies of their own, moved every frame.
            lineShapes.push_back(std::make_unique<PhysShapePolyline>());
            lineShapes.back()->setPolyline(lines.back().get());
            PhysBodyInitCommonInfo info;
            info.m_isStatic = true;
            info.m_collisionFilter = 2;
            PhysBody* b = world->allocBody(lineShapes.back().get(), info);
            world->insertBody(b, z);
            movingLines.push_back(b);
        }
        for (u32 c = 0; c < 20; ++c)
        {
            PhysBody* previous = nullptr;
            for (u32 k = 0; k < 20; ++k)
            {
                PhysBodyInitCommonInfo info;
                info.m_isStatic = k == 0;
                info.m_pos = Vec2d(static_cast<f32>(c) * 30.0f + static_cast<f32>(k) * 0.5f, 10.0f);
                info.m_collisionFilter = 1;
                PhysBody* b = world->allocBody(&particle, info);
                world->insertBody(b, static_cast<f32>(c % 3));
                bodies.push_back(b);
                if (previous != nullptr)
                {
                    PhysConstraintInitCommonInfo cinfo;
                    cinfo.m_bodyA = previous;
                    cinfo.m_bodyB = b;
                    cinfo.m_length = 0.5f;
                    world->insertConstraint(world->allocConstraint(cinfo), ConstraintSolverIterationPrecision_Medium);
                }
                previous = b;
            }
        }
        for (u32 i = 0; i < 60; ++i)
        {
            PhysPhantomInitCommonInfo info;
            info.m_pos = Vec2d(static_cast<f32>(i) * 10.0f, 5.0f);
            info.m_shape = &trigger;
            info.m_collisionFilter = 2;
            PhysPhantom* phantom = world->allocPhantom(info);
            world->insertPhantom(phantom, static_cast<f32>(i % 3));
            phantom->updateAABB();
        }
        zoneTemplate.m_width = 20.0f;
        zoneTemplate.m_height = 20.0f;
        zoneTemplate.m_forceVector = Vec2d(0, -20);
        for (u32 i = 0; i < 10; ++i)
        {
            zoneActors.push_back(std::make_unique<Actor>());
            zoneActors.back()->set2DPos(Vec2d(static_cast<f32>(i) * 60.0f, 10.0f));
            zones.push_back(std::make_unique<PhysForceModifierBox>());
            zones.back()->setTemplate(&zoneTemplate);
            world->addGravityModifier(zoneActors.back()->getRef(), zones.back().get(), static_cast<f32>(i % 3));
        }
        step(); // islands' bounds refreshed once
    }

    ~Slice()
    {
        for (u32 i = 0; i < 40; ++i)
            world->removeEnvironmentPolyLine(lines[i].get());
        world.reset();
        zoneActors.clear();
        ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void step()
    {
        ++frame;
        const f32 dy = std::sin(static_cast<f32>(frame) * 0.1f) * 0.2f;
        for (PhysBody* line : movingLines)
            line->setPos(Vec2d(0.0f, dy));
        world->update(FrameDt);
    }

    u32 queries(u32 kind)
    {
        u32 found = 0;
        for (u32 i = 0; i < 60; ++i)
        {
            const Vec2d from(static_cast<f32>(i) * 10.0f, 25.0f);
            const Vec2d to = from + Vec2d(0.0f, -30.0f);
            const f32 z = static_cast<f32>(i % 3);
            if (kind == 1)
            {
                PhysContactsContainer contacts;
                world->checkEncroachment(from, to, 0.0f, &probe, 2, z, contacts);
                found += contacts.size();
            }
            else if (kind == 2)
            {
                RayCastContacts contacts;
                world->rayCastEnvironment(from, to, 2, z, contacts);
                found += contacts.size();
            }
            else
            {
                PhysContactsContainer contacts;
                world->collidePhantoms(from, to, 0.0f, &probe, z, 2, contacts);
                found += contacts.size();
            }
        }
        return found;
    }
};

// The level slice of Slice as a Box2D world: the same polylines as chain
// shapes (the moving ones on kinematic bodies placed every frame), the same
// particles as circles of radius 0.1 (the first of each chain static) tied
// by rigid distance joints, the phantoms as static sensors, the depth
// islands as collision categories and the gravity zones as forces the
// baseline applies before each step, the way a Box2D user would. The
// particles collide with nothing, as in the engine's step. Sleeping is off:
// the engine integrates every body every step, so Box2D does too.
#if ZOR_WITH_BOX2D
struct Box2DSlice
{
    struct Zone
    {
        b2Vec2 min, max;
        u32 island;
    };

    b2World world{b2Vec2(PhysWorld::DefaultGravity.x, PhysWorld::DefaultGravity.y)};
    std::vector<b2Body*> movingLines;
    std::vector<b2Body*> particles;
    std::vector<u32> particleIslands;
    std::vector<Zone> zones;
    b2Vec2 zoneGravity{0.0f, -20.0f};
    u32 frame = 0;

    static u16 category(u32 island) { return static_cast<u16>(2u << island); }

    Box2DSlice()
    {
        world.SetAllowSleeping(false);
        for (u32 i = 0; i < 50; ++i)
        {
            std::vector<b2Vec2> points;
            for (u32 k = 0; k <= 50; ++k)
                points.emplace_back(static_cast<f32>(i % 10) * 60.0f + static_cast<f32>(k),
                                    static_cast<f32>(i / 10) * 20.0f + std::sin(static_cast<f32>(k)) * 0.5f);
            const u32 n = static_cast<u32>(points.size());
            b2ChainShape chain;
            chain.CreateChain(points.data(), static_cast<int32>(n), points[0] + (points[0] - points[1]),
                              points[n - 1] + (points[n - 1] - points[n - 2]));
            b2BodyDef bodyDef;
            bodyDef.type = i < 40 ? b2_staticBody : b2_kinematicBody;
            b2Body* body = world.CreateBody(&bodyDef);
            b2FixtureDef fixture;
            fixture.shape = &chain;
            fixture.filter.categoryBits = category(i % 3);
            fixture.filter.maskBits = category(i % 3);
            body->CreateFixture(&fixture);
            if (i >= 40)
                movingLines.push_back(body);
        }
        b2CircleShape particle;
        particle.m_radius = 0.1f;
        for (u32 c = 0; c < 20; ++c)
        {
            b2Body* previous = nullptr;
            for (u32 k = 0; k < 20; ++k)
            {
                b2BodyDef bodyDef;
                bodyDef.type = k == 0 ? b2_staticBody : b2_dynamicBody;
                bodyDef.position.Set(static_cast<f32>(c) * 30.0f + static_cast<f32>(k) * 0.5f, 10.0f);
                b2Body* body = world.CreateBody(&bodyDef);
                b2FixtureDef fixture;
                fixture.shape = &particle;
                fixture.density = 1.0f;
                fixture.filter.categoryBits = category(c % 3);
                fixture.filter.maskBits = 0;
                body->CreateFixture(&fixture);
                if (k != 0)
                {
                    particles.push_back(body);
                    particleIslands.push_back(c % 3);
                }
                if (previous != nullptr)
                {
                    b2DistanceJointDef joint;
                    joint.Initialize(previous, body, previous->GetPosition(), body->GetPosition());
                    world.CreateJoint(&joint);
                }
                previous = body;
            }
        }
        b2CircleShape trigger;
        trigger.m_radius = 1.0f;
        for (u32 i = 0; i < 60; ++i)
        {
            b2BodyDef bodyDef;
            bodyDef.position.Set(static_cast<f32>(i) * 10.0f, 5.0f);
            b2Body* body = world.CreateBody(&bodyDef);
            b2FixtureDef fixture;
            fixture.shape = &trigger;
            fixture.isSensor = true;
            fixture.filter.categoryBits = category(i % 3);
            fixture.filter.maskBits = category(i % 3);
            body->CreateFixture(&fixture);
        }
        for (u32 i = 0; i < 10; ++i)
        {
            const b2Vec2 centre(static_cast<f32>(i) * 60.0f, 10.0f);
            zones.push_back({centre - b2Vec2(10.0f, 10.0f), centre + b2Vec2(10.0f, 10.0f), i % 3});
        }
        step();
    }

    void step()
    {
        ++frame;
        const f32 dy = std::sin(static_cast<f32>(frame) * 0.1f) * 0.2f;
        for (b2Body* line : movingLines)
            line->SetTransform(b2Vec2(0.0f, dy), 0.0f);
        // The first zone of the body's island holding it gives its gravity.
        const b2Vec2 zonePull = zoneGravity - world.GetGravity();
        for (u32 i = 0; i < particles.size(); ++i)
        {
            b2Body* body = particles[i];
            const b2Vec2 p = body->GetPosition();
            for (const Zone& zone : zones)
            {
                if (zone.island != particleIslands[i] || p.x < zone.min.x || p.y < zone.min.y || p.x > zone.max.x ||
                    p.y > zone.max.y)
                    continue;
                body->ApplyForceToCenter(body->GetMass() * zonePull, false);
                break;
            }
        }
        world.Step(FrameDt, 8, 3);
    }
};
#endif

void BM_PhysicsStep(benchmark::State& state)
{
    Slice slice;
#if ZOR_WITH_BOX2D
    Box2DSlice box2d;
#endif
    u64 frames = 0;
    const Interleaved totals = runInterleaved(
        state,
        [&]
        {
            ++frames;
            slice.step();
        },
        [&]
        {
#if ZOR_WITH_BOX2D
            box2d.step();
#endif
        });
    const double f = static_cast<double>(frames);
    state.counters["frame_us"] = totals.ours * 1e6 / f;
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / f;
#if ZOR_WITH_BOX2D
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["box2d_frame_us"] = totals.baseline * 1e6 / f;
    state.SetLabel("step vs Box2D");
#else
    state.SetLabel("step (built without Box2D: no baseline)");
#endif
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

struct FlatBody
{
    Vec2d pos, speed;
};

void BM_PhysicsQueriesVsFlatLoop(benchmark::State& state)
{
    const u32 kind = static_cast<u32>(state.range(0));
    Slice slice;
    std::vector<FlatBody> flat;
    for (const PhysBody* b : slice.bodies)
        flat.push_back({b->m_pos, b->m_speed});
    u64 frames = 0;
    u32 found = 0;
    const Interleaved totals = runInterleaved(
        state,
        [&]
        {
            ++frames;
            found += slice.queries(kind);
        },
        [&]
        {
            // Two fixed steps of plain integration over the same bodies.
            for (u32 s = 0; s < 2; ++s)
                for (FlatBody& b : flat)
                {
                    b.speed.y -= 40.0f * PhysWorld::FixedStep;
                    b.pos += b.speed * PhysWorld::FixedStep;
                }
            benchmark::DoNotOptimize(flat.data());
        });
    benchmark::DoNotOptimize(found);
    setFrameCounters(state, totals, static_cast<double>(frames));
    state.SetLabel(kind == 1 ? "encroachment" : kind == 2 ? "raycast" : "phantoms");
}
BENCHMARK(BM_PhysicsQueriesVsFlatLoop)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace ZOR

ZOR_BENCH_MAIN({})
