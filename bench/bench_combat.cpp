// Combat objects: a fire patch 50 units long burning over its whole length,
// one frame (1/60 s) of it per iteration: its update (the curve's ray cast,
// the flame animation, the hits against a few actors standing in it) and its
// drawing (the flame row packed as Bezier patches, the hit shapes rebuilt),
// against a plain loop over the same patch points in the same run (the
// sub-patches' four control points placed along the line and packed). The
// allocations of the measured frames are counted (goal 0 once warm).

#include "BenchSupport.h"

#include "LKF/GPE/FirePatchAIComponent.h"
#include "core/object/IdServer.h"
#include "core/random/Seeder.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/GameplayEvents.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using Bench::runSceneVsFlat;

constexpr f32 FireBenchFrame = 1.0f / 60.0f;
constexpr f32 FireBenchLength = 50.0f;
constexpr u32 FireBenchTargets = 8;

struct FireBenchScene
{
    std::unique_ptr<IdServer> ids;
    ObjectFactory events{"fireBenchEvents"};
    ObjectFactory* previousEvents = nullptr;
    std::unique_ptr<PhysWorld> world;
    LKF_FirePatchAIComponent_Template tpl;
    std::unique_ptr<Actor> actor;
    LKF_FirePatchAIComponent* fire = nullptr;
    std::vector<std::unique_ptr<Actor>> targets;
    std::vector<PhysPhantom*> phantoms;
    PhysShapeCircle circle;
    vector<View*> noViews;
    std::vector<f32> packed;

    FireBenchScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        registerEngineEventClasses(events);
        registerGameplayEventClasses(events);
        previousEvents = getEventFactory();
        setEventFactory(&events);
        world = std::make_unique<PhysWorld>();
        Seeder::getSharedSeeder().setSeed(50);

        tpl.m_scaleMin = 0.8f;
        tpl.m_framePeriodMin = 1;
        tpl.m_framePeriodMax = 3;
        tpl.m_fireIgniteLast = 4;
        tpl.m_fireLoopFirst = 4;
        tpl.m_fireLoopLast = 12;
        tpl.m_fireEndLast = 16;
        tpl.m_stimStep = 1.0f;
        actor = std::make_unique<Actor>();
        actor->setPos(Vec3d(0.0f, 0.0f, 0.0f));
        fire = new LKF_FirePatchAIComponent();
        fire->setActor(actor.get());
        fire->setTemplate(&tpl);
        actor->addComponent(fire);
        fire->m_maxLength = FireBenchLength;
        fire->onActorLoaded(Pickable::HotReloadType_None);
        fire->onBecomeActive();

        circle.setRadius(0.5f);
        for (u32 i = 0; i < FireBenchTargets; ++i)
        {
            targets.push_back(std::make_unique<Actor>());
            Actor* target = targets.back().get();
            target->setPos(Vec3d(3.0f + 6.0f * static_cast<f32>(i), 0.0f, 0.0f));
            PhysPhantomInitCommonInfo info;
            info.m_shape = &circle;
            info.m_pos = target->get2DPos();
            info.m_owner = target->getRef();
            info.m_collisionFilter = LKF_FirePatchAIComponent::FireStimFilter;
            PhysPhantom* phantom = world->allocPhantom(info);
            world->insertPhantom(phantom, 0.0f);
            phantom->updateAABB();
            phantoms.push_back(phantom);
        }

        packed.resize(fire->getFireSubPatches().size() * BezierPatchParams::GeometryFloats);
        fire->receiveEvent(true);
        // Lit over the whole length, the flames past their ignition, the
        // containers' buffers sized.
        for (u32 f = 0; f < 600 && fire->getState() != LKF_FirePatchAIComponent::State_Burning; ++f)
            frame();
        for (u32 f = 0; f < 30; ++f)
            frame();
    }
    ~FireBenchScene()
    {
        for (PhysPhantom* phantom : phantoms)
        {
            world->removePhantom(phantom);
            world->deallocPhantom(phantom);
        }
        actor.reset();
        targets.clear();
        world.reset();
        setEventFactory(previousEvents);
        String8::deleteThreadsData();
    }

    // As in the engine's frame, the ids released during the last frame (the
    // curve's ray cast result) go back to the id server's free list first.
    void frame()
    {
        ids->updateThreadsData();
        fire->Update(FireBenchFrame);
        fire->batchPrimitives(noViews);
    }

    // The lit sub-patches' control points along the straight curve, through
    // the actor's place, packed as the patch container packs them.
    void flatFrame()
    {
        const Vec2d origin = actor->get2DPos();
        f32* out = packed.data();
        for (const LKF_FirePatchAIComponent::SubPatch& record : fire->getFireSubPatches())
        {
            if (record.m_phase == LKF_FirePatchAIComponent::Phase_Out)
                continue;
            const f32 step = record.m_length / 3.0f;
            for (u32 k = 0; k < 4; ++k)
            {
                const Vec2d p = origin + Vec2d(record.m_start + step * static_cast<f32>(k), record.m_offset);
                out[0] = p.x;
                out[1] = p.y;
                out[2] = static_cast<f32>(k) / 3.0f;
                out[3] = record.m_height;
                out += 4;
            }
            out[0] = 0.5f;
            out[1] = 1.0f;
            out[2] = 0.0f;
            out[3] = 0.0f;
            out += 4;
        }
        benchmark::DoNotOptimize(packed.data());
    }
};

void BM_FirePatchVsFlatLoop(benchmark::State& state)
{
    FireBenchScene scene;
    runSceneVsFlat(state, scene);
    state.counters["sub_patches"] = static_cast<double>(scene.fire->getFireSubPatches().size());
    state.SetLabel("a 50-unit fire patch burning everywhere vs a flat loop over its patch points");
}
BENCHMARK(BM_FirePatchVsFlatLoop)->Unit(benchmark::kMicrosecond);
} // namespace
} // namespace ZOR

ZOR_BENCH_MAIN({})
