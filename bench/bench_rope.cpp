// Ropes: 100 ropes of 20 bodies hanging from their owners, each frame (1/30 s)
// stepping every rope's own fixed steps and the physics world that moves
// their bodies, against a plain loop over the same bodies (integration under
// gravity and one pass of distance constraints per fixed step) in the same
// run; the allocations of the measured frames are counted.

#include "BenchSupport.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Misc/Rope/Rope.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Bench::runSceneVsFlat;

constexpr f32 RopeBenchFrame = 1.0f / 30.0f;
constexpr u32 RopeBenchRopes = 100;
constexpr u32 RopeBenchBodies = 20;

struct RopeBenchFlatBody
{
    Vec2d pos, speed;
};

struct RopeBenchScene
{
    std::unique_ptr<IdServer> ids;
    ObjectFactory events{"ropeBenchEvents"};
    ObjectFactory* previousEvents = nullptr;
    std::unique_ptr<PhysWorld> world;
    std::vector<std::unique_ptr<Actor>> owners;
    std::vector<std::unique_ptr<Rope>> ropes;
    std::vector<RopeBenchFlatBody> flat;

    RopeBenchScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        ids = std::make_unique<IdServer>();
        registerEngineEventClasses(events);
        registerGameplayEventClasses(events);
        previousEvents = getEventFactory();
        setEventFactory(&events);
        world = std::make_unique<PhysWorld>();
        for (u32 i = 0; i < RopeBenchRopes; ++i)
        {
            owners.push_back(std::make_unique<Actor>());
            Actor* owner = owners.back().get();
            owner->setPos(Vec3d(static_cast<f32>(i % 10) * 5.0f, static_cast<f32>(i / 10) * 25.0f, 0.0f));
            Rope::RopeInitData data;
            data.m_owner = owner;
            data.m_defaultLength = static_cast<f32>(RopeBenchBodies - 1);
            data.m_segmentLength = 1.0f;
            // Swinging a little from the start, so the work is not a rope at rest.
            data.m_direction = Vec2d(0.3f, -1.0f).normalized();
            data.m_startBind.init(ActorRef(owner->getRef()), Rope::RopeBind::Type_ActorPos, StringID(), true,
                                  Rope::NoIndex);
            data.m_initFlags |= Rope::InitFlag_SwingPlatform;
            ropes.push_back(std::make_unique<Rope>());
            ropes.back()->init(data);
            ropes.back()->registerPhysics();
        }
        for (const auto& rope : ropes)
            for (u32 b = 0; b < rope->getSection(0).getBodyCount(); ++b)
            {
                const PhysBody* body = rope->getSection(0).m_platform->getBody(b);
                flat.push_back({body->m_pos, body->m_speed});
            }
        // Warm up: the first frames size the curves and the world's lists.
        for (u32 f = 0; f < 4; ++f)
            frame();
    }
    ~RopeBenchScene()
    {
        ropes.clear();
        world.reset();
        owners.clear();
        setEventFactory(previousEvents);
    }

    void frame()
    {
        for (const auto& rope : ropes)
            rope->update(RopeBenchFrame);
        world->update(RopeBenchFrame);
    }

    // Two fixed steps of plain integration and one pass of distance
    // constraints, rope by rope, the first body held.
    void flatFrame()
    {
        const f32 step = RopeBenchFrame / 2.0f;
        for (u32 s = 0; s < 2; ++s)
        {
            for (u32 r = 0; r < RopeBenchRopes; ++r)
            {
                RopeBenchFlatBody* rope = flat.data() + r * RopeBenchBodies;
                for (u32 b = 1; b < RopeBenchBodies; ++b)
                {
                    rope[b].speed.y -= 40.0f * step;
                    rope[b].pos += rope[b].speed * step;
                }
                for (u32 b = 1; b < RopeBenchBodies; ++b)
                {
                    const Vec2d d = rope[b].pos - rope[b - 1].pos;
                    const f32 l = d.norm();
                    if (l > 0.00001f)
                        rope[b].pos = rope[b - 1].pos + d * (1.0f / l);
                }
            }
        }
        benchmark::DoNotOptimize(flat.data());
    }
};

void BM_RopesVsFlatLoop(benchmark::State& state)
{
    RopeBenchScene scene;
    runSceneVsFlat(state, scene);
    state.SetLabel("100 ropes of 20 bodies vs a flat loop");
}
BENCHMARK(BM_RopesVsFlatLoop)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace ZOR

ZOR_BENCH_MAIN({})
