// Movement benchmark: 64 characters walking on a dense level (240 polylines
// of bumps, slopes and steps), each frame one UpdateFixedDT per character
// with scripted pushes that turn them round now and then. Two cases:
//   static   the characters use the static contact processing;
//   moving   they use the moving-environment processing, over 32 platforms
//            that move every frame (the sub-steps meet them where they are).
// Each is timed against a flat loop issuing, in the same run, the same number
// of circle sweeps through the world (the queries the characters made in one
// frame, counted on the world): the ratio is the cost of the mover's own
// work per query. Figures: ratio, frame_us, queries_per_frame,
// allocs_per_frame (goal 0 once the edge memories and sticked-actor lists
// have grown), sticked (characters on the ground at the end).
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kCharacters = 64;
constexpr u32 kGroundPieces = 240;
constexpr u32 kPlatforms = 32;
constexpr f32 kStep = 1.0f / 60.0f;

struct MovementLevel
{
    explicit MovementLevel(bool moving)
    {
        ThreadInfo::registerThreadEngineIndex(0);
        ids = std::make_unique<IdServer>();
        world = std::make_unique<PhysWorld>();
        // Ground pieces of 4 points (a bump, a slope or a step), end to end
        // and connected, from x = 0.
        f32 x = 0.0f;
        for (u32 i = 0; i < kGroundPieces; ++i)
        {
            const f32 h = 0.3f * static_cast<f32>(i % 5);
            PolyLine* piece = addPolyline({Vec2d(x, 0), Vec2d(x + 1.5f, h), Vec2d(x + 3, h), Vec2d(x + 4, 0)});
            if (i > 0)
                piece->setPrevious(polylines[polylines.size() - 2].get());
            world->insertEnvironmentPolyLine(piece, 2, 0.0f);
            x += 4.0f;
        }
        if (moving)
        {
            // Platforms just above the ground, rising and sinking.
            for (u32 i = 0; i < kPlatforms; ++i)
            {
                const f32 px = 10.0f + 30.0f * static_cast<f32>(i);
                PolyLine* platform = addPolyline({Vec2d(px, 2.0f), Vec2d(px + 6, 2.0f)});
                world->insertEnvironmentPolyLine(platform, 2, 0.0f);
                movingShapes.push_back(std::make_unique<PhysShapeMovingPolyline>(platform));
                staticShapes.push_back(platform->getPhysShape());
                platform->setPhysShape(movingShapes.back().get());
                platforms.push_back(platform);
            }
        }
        tpl.m_dynamicEnvironment = moving;
        tpl.m_groundFriction = 0.2f;
        for (u32 i = 0; i < kCharacters; ++i)
        {
            actors.push_back(std::make_unique<Actor>());
            actors.back()->set2DPos(Vec2d(20.0f + 14.0f * static_cast<f32>(i), 3.0f));
            movers.emplace_back(static_cast<StickToPolylinePhysComponent*>(tpl.createComponent()));
            movers.back()->setActor(actors.back().get());
            movers.back()->setTemplate(&tpl);
            movers.back()->onActorLoaded(Pickable::HotReloadType());
        }
    }
    ~MovementLevel()
    {
        movers.clear();
        actors.clear();
        for (u32 i = 0; i < platforms.size(); ++i)
            platforms[i]->setPhysShape(staticShapes[i]);
        for (const std::unique_ptr<PolyLine>& polyline : polylines)
            world->removeEnvironmentPolyLine(polyline.get());
        movingShapes.clear();
        world.reset();
        polylines.clear();
        ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    PolyLine* addPolyline(std::initializer_list<Vec2d> points)
    {
        polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* polyline = polylines.back().get();
        for (const Vec2d& p : points)
            polyline->addPoint(p);
        polyline->executeRecomputeData();
        return polyline;
    }

    // One frame: the platforms move, then every character steps.
    void frame()
    {
        ++frameIndex;
        const f32 dy = 0.02f * std::sin(0.05f * static_cast<f32>(frameIndex));
        for (u32 i = 0; i < platforms.size(); ++i)
        {
            movingShapes[i]->sync();
            platforms[i]->translate(Vec2d(0.0f, dy));
            movingShapes[i]->updateMoved();
        }
        // Pushed one way for two seconds, then the other.
        const f32 push = (frameIndex / 120) % 2 == 0 ? 14.0f : -14.0f;
        for (const std::unique_ptr<StickToPolylinePhysComponent>& mover : movers)
        {
            mover->addForce(Vec2d(push, 0.0f));
            mover->UpdateFixedDT(kStep);
        }
    }

    // The same number of circle sweeps, each a short move at a character.
    u64 flatQueries(u32 count) const
    {
        const PhysShapeCircle circle(1.0f);
        u64 contacts = 0;
        for (u32 q = 0; q < count; ++q)
        {
            const Vec2d from = actors[q % kCharacters]->get2DPos();
            PhysContactsContainer found;
            world->checkEncroachment(from, from + Vec2d(0.05f, -0.05f), 0.0f, &circle, 2, 0.0f, found);
            contacts += found.size();
        }
        return contacts;
    }

    std::unique_ptr<IdServer> ids;
    std::unique_ptr<PhysWorld> world;
    std::vector<std::unique_ptr<PolyLine>> polylines;
    std::vector<PolyLine*> platforms;
    std::vector<std::unique_ptr<PhysShapeMovingPolyline>> movingShapes;
    std::vector<PhysShape*> staticShapes;
    StickToPolylinePhysComponent_Template tpl;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<std::unique_ptr<StickToPolylinePhysComponent>> movers;
    u32 frameIndex = 0;
};

void runMovement(benchmark::State& state, bool moving)
{
    MovementLevel level(moving);
    // Warm-up: landings, turns, and the first use of the edge memories and
    // of each polyline's sticked-actor list (they grow then, never after).
    for (u32 i = 0; i < 3000; ++i)
        level.frame();
    const u32 before = level.world->getEncroachmentQueryCount();
    level.frame();
    const u32 perFrame = level.world->getEncroachmentQueryCount() - before;
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { level.frame(); }, [&] { benchmark::DoNotOptimize(level.flatQueries(perFrame)); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["frame_us"] = totals.ours / iterations * 1e6;
    state.counters["queries_per_frame"] = static_cast<double>(perFrame);
    state.counters["allocs_per_frame"] = static_cast<double>(totals.allocations) / iterations;
    u32 sticked = 0;
    for (const std::unique_ptr<StickToPolylinePhysComponent>& mover : level.movers)
        sticked += mover->isSticked() ? 1u : 0u;
    state.counters["sticked"] = static_cast<double>(sticked);
}

void BM_MovementStaticVsFlatQueries(benchmark::State& state)
{
    runMovement(state, false);
}
BENCHMARK(BM_MovementStaticVsFlatQueries)->Unit(benchmark::kMicrosecond);

void BM_MovementMovingEnvironmentVsFlatQueries(benchmark::State& state)
{
    runMovement(state, true);
}
BENCHMARK(BM_MovementMovingEnvironmentVsFlatQueries)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({})
