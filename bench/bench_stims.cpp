// Stims benchmark: one update of the stims manager delivering 300 stims (100
// with each shape kind: circle, box, polygon), each sweeping through 31
// phantoms of 31 actors, against the same 300 phantom sweeps made directly
// on the physics world (the manager's own cost is the difference: pooling,
// filtering, delivery and notifications). Figures: ratio (update / sweeps
// alone) and allocs_per_update (goal 0 once warm).
//
// Link manager: 100,000 cycles of adding a parent's links to 8 children and
// removing them again, against the same cycles on two
// std::unordered_multimap (children and parents). Figures: ratio and
// allocs_per_cycle (goal 0 once warm).
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/StimsManager.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kPerKind = 100;
constexpr u32 kTargets = CollidableContactMax;

// An actor that only counts what it receives.
class CountingActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        benchmark::DoNotOptimize(event);
        ++m_received;
    }
    u64 m_received = 0;
};

struct StimScene
{
    StimScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        ids = std::make_unique<IdServer>();
        world = std::make_unique<PhysWorld>();
        stims = std::make_unique<StimsManager>();
        sender = std::make_unique<CountingActor>();
        target.setRadius(0.5f);
        circle.setRadius(0.25f);
        // Polygons are tested at their end place: they span the row.
        const f32 half = static_cast<f32>(kTargets) * 0.5f + 0.5f;
        box.setExtent(Vec2d(half, 0.25f));
        // Clockwise for a y-up frame.
        const Vec2d corners[] = {Vec2d(-half, 0.0f), Vec2d(-half + 1.0f, 0.4f), Vec2d(half, 0.0f),
                                 Vec2d(half - 1.0f, -0.4f)};
        polygon.setPoints(corners, 4);
        polygon.buildEdges();
        for (u32 i = 0; i < kTargets; ++i)
        {
            actors.push_back(std::make_unique<CountingActor>());
            PhysPhantomInitCommonInfo info;
            info.m_shape = &target;
            info.m_pos = Vec2d(1.0f + static_cast<f32>(i), 0.0f);
            info.m_owner = actors.back()->getRef();
            info.m_collisionFilter = 2;
            PhysPhantom* phantom = world->allocPhantom(info);
            world->insertPhantom(phantom, 0.0f);
            phantom->updateAABB();
            phantoms.push_back(phantom);
        }
    }
    ~StimScene()
    {
        stims.reset();
        for (PhysPhantom* phantom : phantoms)
        {
            world->removePhantom(phantom);
            world->deallocPhantom(phantom);
        }
        world.reset();
        actors.clear();
        sender.reset();
        ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    const PhysShape* shapeOf(u32 kind) const
    {
        return kind == 0   ? static_cast<const PhysShape*>(&circle)
               : kind == 1 ? static_cast<const PhysShape*>(&box)
                           : static_cast<const PhysShape*>(&polygon);
    }

    // Circles sweep along the row; polygons stand over it.
    static Vec2d fromOf(u32 kind)
    {
        return kind == 0 ? Vec2d(0.0f, 0.0f) : Vec2d(static_cast<f32>(kTargets) * 0.5f + 0.5f, 0.0f);
    }
    static Vec2d toOf(u32 kind) { return kind == 0 ? Vec2d(static_cast<f32>(kTargets) + 2.0f, 0.0f) : fromOf(kind); }

    void sendAndUpdate()
    {
        for (u32 kind = 0; kind < 3; ++kind)
        {
            for (u32 i = 0; i < kPerKind; ++i)
            {
                HitStim* hit = stims->requestStim<HitStim>(shapeOf(kind));
                if (hit == nullptr)
                    continue;
                hit->setSender(sender->getRef());
                hit->setPrevPos(fromOf(kind));
                hit->setPos(toOf(kind));
                stims->sendStim(hit);
            }
        }
        stims->update(1.0f / 60.0f);
    }

    u64 sweepsAlone() const
    {
        u64 contacts = 0;
        for (u32 kind = 0; kind < 3; ++kind)
        {
            for (u32 i = 0; i < kPerKind; ++i)
            {
                PhysContactsContainer found;
                world->collidePhantoms(fromOf(kind), toOf(kind), 0.0f, shapeOf(kind), 0.0f,
                                       StimsManager::StimCollisionFilter, found);
                contacts += found.size();
            }
        }
        return contacts;
    }

    std::unique_ptr<IdServer> ids;
    std::unique_ptr<PhysWorld> world;
    std::unique_ptr<StimsManager> stims;
    std::unique_ptr<CountingActor> sender;
    std::vector<std::unique_ptr<CountingActor>> actors;
    std::vector<PhysPhantom*> phantoms;
    PhysShapeCircle target;
    PhysShapeCircle circle;
    PhysShapeBox box;
    PhysShapePolygon polygon;
};

void BM_StimsUpdateVsPhantomSweeps(benchmark::State& state)
{
    StimScene scene;
    // Warm-up: the stim rings and the delivery lists reach their size.
    scene.sendAndUpdate();
    scene.sendAndUpdate();
    const u64 contacts = scene.sweepsAlone();
    const u64 before = scene.sender->m_received;
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { scene.sendAndUpdate(); }, [&] { benchmark::DoNotOptimize(scene.sweepsAlone()); });
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["update_us"] = totals.ours / iterations * 1e6;
    state.counters["allocs_per_update"] = static_cast<double>(totals.allocations) / iterations;
    state.counters["contacts_per_sweep"] = static_cast<double>(contacts) / (3.0 * kPerKind);
    state.counters["notifies_per_update"] = static_cast<double>(scene.sender->m_received - before) / iterations;
}
BENCHMARK(BM_StimsUpdateVsPhantomSweeps)->Unit(benchmark::kMicrosecond);
constexpr u32 kCycles = 100000;
constexpr u32 kChildren = 8;
constexpr u32 kParents = 64;

void BM_LinkCyclesVsUnorderedMultimap(benchmark::State& state)
{
    LinkManager links;
    std::unordered_multimap<u32, u32> children;
    std::unordered_multimap<u32, u32> parents;
    auto ours = [&]
    {
        for (u32 cycle = 0; cycle < kCycles; ++cycle)
        {
            const ObjectRef parent(1 + cycle % kParents);
            for (u32 c = 0; c < kChildren; ++c)
                links.addLink(parent, ObjectRef(1000 + (cycle + c) % 256));
            links.removeChildLinks(parent);
        }
    };
    auto baseline = [&]
    {
        for (u32 cycle = 0; cycle < kCycles; ++cycle)
        {
            const u32 parent = 1 + cycle % kParents;
            for (u32 c = 0; c < kChildren; ++c)
            {
                const u32 child = 1000 + (cycle + c) % 256;
                children.emplace(parent, child);
                parents.emplace(child, parent);
            }
            auto range = children.equal_range(parent);
            for (auto it = range.first; it != range.second; ++it)
            {
                auto back = parents.equal_range(it->second);
                for (auto b = back.first; b != back.second; ++b)
                {
                    if (b->second == parent)
                    {
                        parents.erase(b);
                        break;
                    }
                }
            }
            children.erase(parent);
        }
    };
    ours(); // warm: the lists reach their size
    const Bench::Interleaved totals = Bench::runInterleaved(state, ours, baseline);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0.0;
    state.counters["allocs_per_cycle"] = static_cast<double>(totals.allocations) / (iterations * kCycles);
}
BENCHMARK(BM_LinkCyclesVsUnorderedMultimap)->Unit(benchmark::kMillisecond);
} // namespace

ZOR_BENCH_MAIN({})
