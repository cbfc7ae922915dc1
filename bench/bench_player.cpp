// Player benchmark: one frame of a level of 200 ground edges where the
// playable character stands among 50 interactive objects, all listed by its
// interaction detector (the busiest case of the interaction choice: every
// frame it weighs all of them and shows the best one's bubble). The frame is
// the world's update (the character's physics step, its animation, the
// interactives) plus the player controller's update, timed against the same
// world's frame without the controller. Figures: ratio (with / without),
// frame_us, player_us (the difference) and allocs_per_frame (goal 0: the
// controller's frame allocates nothing once running).
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventManager.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include "BenchActor.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kEdges = 200;
constexpr u32 kInteractives = 50;
constexpr f32 kPlayerStep = 1.0f / 60.0f;

struct PlayerLevel
{
    PlayerLevel()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        Singletons::m_this->m_eventManager = &events;
        world = std::make_unique<PhysWorld>();
        // 200 edges of gentle bumps from x = -100.
        for (u32 i = 0; i <= kEdges; ++i)
            ground.addPoint(Vec2d(-100.0f + static_cast<f32>(i), 0.05f * static_cast<f32>(i % 3)));
        ground.executeRecomputeData();
        world->insertEnvironmentPolyLine(&ground, 2, 0.0f);

        // Every state of the controller, each playing an animation of its id.
        for (u32 id : TavishState::k_allStates)
        {
            auto* state = new WithAnimState_Template();
            state->m_id = StringID(id);
            state->m_anim = StringID(id);
            playerTemplate.m_stateMachineTemplate.m_states.push_back(state);
        }

        // The interactives, on both sides of the character, of mixed
        // priorities and kinds.
        for (u32 i = 0; i < kInteractives; ++i)
        {
            auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
            interactive->setItemType(i % 2 == 0 ? 6u : 8u);
            interactive->setInteractKind(i % 2 == 0 ? LKF_InteractiveGenComponent::Kind_Use
                                                    : LKF_InteractiveGenComponent::Kind_Grab);
            interactive->setPriorityOverride(1 + i % 3);
            if (i % 2 == 0)
                interactive->setUserMask(LKF_InteractiveGenComponent::User_Player);
            const f32 x = -6.0f + 12.0f * static_cast<f32>(i) / static_cast<f32>(kInteractives);
            interactives.push_back(interactive);
            place(Vec3d(x, 0.0f, 0.0f), {interactive});
            interactive->onBecomeActive();
        }

        anim = new (MemoryId::mId_Component) AnimatedComponent();
        physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        physics->setTemplate(&physicsTemplate);
        detector = new (MemoryId::mId_Component) PhantomDetectorComponent();
        player = new (MemoryId::mId_Component) LKF_Tavish();
        player->setTemplate(&playerTemplate);
        character = place(Vec3d(0.0f, 0.5f, 0.0f), {anim, physics, detector, player});
        physics->onActorLoaded(Pickable::HotReloadType());
        for (Actor* actor : others)
            detector->m_actorsInside.push_back(actor->getRef());
        player->onFinalizeLoad();
        player->onBecomeActive();
    }
    ~PlayerLevel()
    {
        player->onBecomeInactive();
        for (std::unique_ptr<Actor>& actor : actors)
            scene.unregisterPickable(actor.get(), false);
        scene.processUnregisterPending(false);
        actors.clear(); // an actor deletes its components
        world->removeEnvironmentPolyLine(&ground);
        world.reset();
        Singletons::m_this->m_eventManager = nullptr;
        ids.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* place(const Vec3d& pos, std::vector<ActorComponent*> components)
    {
        Actor* actor = Bench::placeActor(actors, scene, pos, components);
        if (components.size() == 1)
            others.push_back(actor);
        return actor;
    }

    // The world's frame without the player controller. As in the engine's
    // frame, the ids released during the last frame (the controller's ray
    // cast results) go back to the id server's free list first.
    void worldFrame()
    {
        ids->updateThreadsData();
        physics->UpdateFixedDT(kPlayerStep);
        anim->Update(kPlayerStep);
        for (LKF_InteractiveGenComponent* interactive : interactives)
            interactive->Update(kPlayerStep);
    }

    void frame()
    {
        worldFrame();
        player->Update(kPlayerStep);
    }

    EventManager events;
    std::unique_ptr<IdServer> ids;
    std::unique_ptr<PhysWorld> world;
    PolyLine ground;
    Scene scene;
    LKF_Tavish_Template playerTemplate;
    StickToPolylinePhysComponent_Template physicsTemplate;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Actor*> others;
    std::vector<LKF_InteractiveGenComponent*> interactives;
    Actor* character = nullptr;
    AnimatedComponent* anim = nullptr;
    StickToPolylinePhysComponent* physics = nullptr;
    PhantomDetectorComponent* detector = nullptr;
    LKF_Tavish* player = nullptr;
};

void BM_PlayerFrameVsWorldWithoutPlayer(benchmark::State& state)
{
    PlayerLevel level;
    // Warm-up: landing on the ground, the best interactive's bubble chosen,
    // every list at its size.
    for (u32 i = 0; i < 120; ++i)
        level.frame();
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { level.frame(); }, [&] { level.worldFrame(); });
    Bench::setControllerCounters(state, totals, "player_us");
    // 1 when the choice found a best interactive among the 50 (it must).
    ActorRef padBest;
    bool dropAllowed = true;
    state.counters["best_found"] =
        level.player->findBestInteraction(false, padBest, dropAllowed, false).isValid() ? 1 : 0;
}
BENCHMARK(BM_PlayerFrameVsWorldWithoutPlayer)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({})
