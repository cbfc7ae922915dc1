// Camera benchmark: the end-of-update camera step (the camera controller
// manager with an in-game camera following 8 moving subjects among 30
// modifier zones, some constrained, some with border bands) against a flat
// loop over the same subjects and zones doing the union of the subjects'
// boxes and the containment test of every subject in every zone. Ours and
// the baseline alternate each iteration; the allocations the camera step
// makes after warm-up are counted through the engine's memory hooks (goal:
// none).
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/display/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr int kSubjects = 8;
constexpr int kZones = 30;
constexpr f32 kDt = 1.0f / 30.0f;

struct CameraScene
{
    CameraScene()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        idServer = std::make_unique<IdServer>();
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        world.setFlag(World::Flag_Active | World::Flag_AllowUpdate, true);
        scene.setWorld(&world);
        manager = CameraControllerManager::create<CameraControllerManager>(1);
        manager->init();

        CamModifier_Template& t = cameraTemplate.m_modifierTemplate;
        t.m_lookAtOffset = Vec3d(0.0f, 0.0f, 13.0f);
        t.m_lookAtOffsetMax = Vec3d(0.0f, 0.0f, 22.0f);
        t.m_baseBlendAtSpeedMin = Vec2d(0.2f, 0.2f);
        t.m_baseBlendAtSpeedMax = Vec2d(0.8f, 0.8f);
        t.m_baseBlendSpeedMax = Vec2d(20.0f, 20.0f);
        t.m_decenteringDepthMax = 30.0f;
        t.m_speedAverageBlend = Vec2d(0.1f, 0.1f);
        t.m_decenteringBlendAtSpeedMax = Vec2d(0.1f, 0.1f);
        // Ten zones a row, three rows, 20 x 12 each; every other one
        // constrained at its left and bottom, every third one with a band.
        for (int i = 0; i < kZones; ++i)
        {
            const f32 x = -100.0f + 20.0f * f32(i % 10);
            const f32 y = -12.0f + 12.0f * f32(i / 10);
            Actor* actor = addActor(Vec3d(x + 10.0f, y + 6.0f, 0.0f));
            actor->setScale(Vec2d(20.0f, 12.0f));
            auto zone = std::make_unique<CameraModifierComponent>();
            zone->setActor(actor);
            zone->setTemplate(&zoneTemplate);
            CamModifier& modifier = zone->getModifier();
            const bool constrained = (i % 2) == 0;
            modifier.m_constraintLeftIsActive = modifier.m_constraintBottomIsActive = constrained;
            modifier.m_constraintRightIsActive = modifier.m_constraintTopIsActive = false;
            modifier.m_borderBlendingStart = (i % 3) == 0 ? 3.0f : 0.0f;
            modifier.m_blendTime = 1.0f;
            modifier.m_lookAtOffset = Vec3d(0.0f, 0.0f, 12.0f + f32(i % 4));
            zone->onActorLoaded(Pickable::HotReloadType_None);
            zone->onFinalizeLoad();
            zone->onSceneActive();
            zones.push_back(std::move(zone));
        }
        Actor* cameraActor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
        camera = std::make_unique<InGameCameraComponent>();
        camera->setActor(cameraActor);
        camera->setTemplate(&cameraTemplate);
        camera->onFinalizeLoad();
        manager->setMainCameraController(camera.get(), 1.0f);
        for (int i = 0; i < kSubjects; ++i)
        {
            Actor* subject = addActor(Vec3d(-60.0f + 3.0f * f32(i), 0.0f, 0.0f));
            subjects.push_back(subject);
            manager->registerSubject(subject->getRef(), 0.5f, i == 0, i == 0, false, i == 0);
        }
    }
    ~CameraScene()
    {
        camera->onStartDestroy(false);
        for (auto& zone : zones)
            zone->onStartDestroy(false);
        CameraControllerManager::destroy();
        for (auto& actor : actors)
            actor->setScene(nullptr);
        actors.clear();
        View::deleteAll();
        idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* addActor(const Vec3d& position)
    {
        actors.push_back(std::make_unique<Actor>());
        actors.back()->setScene(&scene);
        actors.back()->setPos(position);
        return actors.back().get();
    }

    // The subjects walk right and bob, and wrap round the zones' span.
    void moveSubjects(u64 frame)
    {
        for (int i = 0; i < kSubjects; ++i)
        {
            const f32 t = f32(frame % 1200) * kDt;
            const f32 x = -60.0f + 3.0f * f32(i) + 5.0f * t;
            const f32 y = 3.0f * std::sin(t + f32(i));
            subjects[static_cast<size_t>(i)]->setPos(Vec3d(x, y, 0.0f));
        }
        for (auto& zone : zones)
            zone->Update(kDt);
    }

    std::unique_ptr<IdServer> idServer;
    World world;
    Scene scene;
    CameraControllerManager* manager = nullptr;
    InGameCameraComponent_Template cameraTemplate;
    CameraModifierComponent_Template zoneTemplate;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<std::unique_ptr<CameraModifierComponent>> zones;
    std::unique_ptr<InGameCameraComponent> camera;
    std::vector<Actor*> subjects;
};

// The least the step does: the union of the subjects' boxes and which zone
// holds each subject.
__attribute__((noinline)) u32 flatUnionAndContainment(const std::vector<Actor*>& subjects,
                                                      const std::vector<AABB>& zoneBoxes, AABB& unionBox)
{
    u32 hits = 0;
    unionBox = AABB(subjects[0]->get2DPos());
    for (const Actor* subject : subjects)
    {
        const Vec2d p = subject->get2DPos();
        const AABB box(p - Vec2d(0.5f, 0.5f), p + Vec2d(0.5f, 0.5f));
        unionBox.grow(box);
        for (const AABB& zone : zoneBoxes)
            hits += zone.contains(box.getCenter()) ? 1u : 0u;
    }
    return hits;
}

void BM_CameraStepVsFlatLoop(benchmark::State& state)
{
    CameraScene scene;
    std::vector<AABB> zoneBoxes;
    for (const auto& zone : scene.zones)
        zoneBoxes.push_back(zone->getModifierAABBMax());
    u64 frame = 0;
    // Warm-up: every list reaches its size, every zone has been entered.
    for (; frame < 1200; ++frame)
    {
        scene.moveSubjects(frame);
        CameraControllerManager::onEndUpdateProcess(3, kDt);
    }
    AABB unionBox;
    u32 hits = 0;
    double ours = 0;
    double baseline = 0;
    u64 allocations = 0;
    bool oursFirst = true;
    auto step = [&] { CameraControllerManager::onEndUpdateProcess(3, kDt); };
    auto flat = [&] { hits += flatUnionAndContainment(scene.subjects, zoneBoxes, unionBox); };
    for (auto _ : state)
    {
        scene.moveSubjects(frame++);
        auto measureOurs = [&]
        {
            Bench::AllocationCounter::count = 0;
            Bench::AllocationCounter::install();
            ours += Bench::timed(step);
            Bench::AllocationCounter::restore();
            allocations += Bench::AllocationCounter::count;
        };
        if (oursFirst)
        {
            measureOurs();
            baseline += Bench::timed(flat);
        }
        else
        {
            baseline += Bench::timed(flat);
            measureOurs();
        }
        oursFirst = !oursFirst;
    }
    benchmark::DoNotOptimize(hits);
    benchmark::DoNotOptimize(unionBox);
    const double frames = static_cast<double>(state.iterations());
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["step_us"] = ours * 1e6 / frames;
    state.counters["flat_us"] = baseline * 1e6 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_CameraStepVsFlatLoop);
} // namespace

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
