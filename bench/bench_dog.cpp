// Dog benchmark: one frame of a level where the dog, in order mode, looks
// over 200 registered interactives (all on screen, all valid targets) for
// the four it shows order buttons over. The frame is the world's frame (the
// interaction manager's update and the interactives' updates) plus the dog
// controller's update, timed against the same world's frame without the
// dog. Figures: ratio (with / without), frame_us, dog_us (the difference),
// allocs_per_frame (goal 0: the interest pass reuses its copy of the
// interaction table, and no state or action switch allocates) and
// buttons_shown (4: the pass found its targets).
#include "../tests/support/PlainGFXAdapter.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/StateMachineTemplates.h"

#include "BenchActor.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 kInteractives = 200;
constexpr f32 kDogStep = 1.0f / 60.0f;

// A graphics adapter that draws nothing: the screen size and the views'
// matrices are all the frame needs.
using ScreenAdapter = Test::PlainGFXAdapter;

struct DogLevel
{
    DogLevel()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        ids = std::make_unique<IdServer>();
        Singletons::m_this->m_eventManager = &events;
        gameManager = std::make_unique<LKF_GameManager>();
        GameManager::s_instance = gameManager.get();
        InteractionManager::createSingleton();
        world = std::make_unique<PhysWorld>();
        ground.addPoint(Vec2d(-100.0f, 0.0f));
        ground.addPoint(Vec2d(100.0f, 0.0f));
        ground.executeRecomputeData();
        world->insertEnvironmentPolyLine(&ground, 2, 0.0f);

        // A 1280 x 720 screen seen from 10 units in front of depth 0.
        adapter.setResolution(1280, 720, false);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        view->setMainView();
        view->setCurrentView();
        view->apply();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, 10.0f));

        for (u32 id : TavishState::k_allStates)
        {
            auto* state = new WithAnimState_Template();
            state->m_id = StringID(id);
            state->m_anim = StringID(id);
            playerTemplate.m_stateMachineTemplate.m_states.push_back(state);
        }
        auto* masterAnim = new (MemoryId::mId_Component) AnimatedComponent();
        auto* masterPhysics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        masterPhysics->setTemplate(&physicsTemplate);
        player = new (MemoryId::mId_Component) LKF_Tavish();
        player->setTemplate(&playerTemplate);
        master = place(Vec3d(0.0f, 0.0f, 0.0f), {masterAnim, masterPhysics, player});
        player->onFinalizeLoad();
        player->onBecomeActive();
        gameManager->setMainActivePlayer(ActorRef(master->getRef()));

        // The interactives, spread over the screen, some made by a container.
        Actor* container = place(Vec3d(0.0f, -5.0f, 0.0f), {});
        for (u32 i = 0; i < kInteractives; ++i)
        {
            auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
            interactive->setItemType(2u + i % 5u);
            interactive->setUserMask(LKF_InteractiveGenComponent::User_Dog | LKF_InteractiveGenComponent::User_Player);
            if (i % 4 == 0)
                interactive->setSpawnerRef(ActorRef(container->getRef()));
            const f32 x = -6.0f + 12.0f * static_cast<f32>(i) / static_cast<f32>(kInteractives);
            interactives.push_back(interactive);
            Actor* actor = place(Vec3d(x, 0.2f * static_cast<f32>(i % 5), 0.0f), {interactive});
            actor->onBecomeActive();
        }

        auto* dogAnim = new (MemoryId::mId_Component) AnimatedComponent();
        auto* dogPhysics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        dogPhysics->setTemplate(&physicsTemplate);
        auto* fx = new (MemoryId::mId_Component) FXControllerComponent();
        dog = new (MemoryId::mId_Component) DOGController();
        dog->setTemplate(&dogTemplate);
        dogActor = place(Vec3d(2.0f, 0.0f, 0.0f), {dogAnim, dogPhysics, fx, dog});
        gameManager->setDog(dogActor);
        dogPhysics->onActorLoaded(Pickable::HotReloadType());
        dog->onActorLoaded(Pickable::HotReloadType());
        dog->onFinalizeLoad();
        dog->onBecomeActive();
        // The four buttons as their pool would give them.
        for (const BoutonSlot& slot : DogOrders::Slots)
        {
            Actor* button = place(Vec3d(0.0f, 0.0f, 0.0f), {});
            button->onBecomeActive();
            dog->m_boutons.push_back(BoutonConfig::forSlot(slot, ActorRef(button->getRef())));
        }
    }
    ~DogLevel()
    {
        dog->onBecomeInactive();
        player->onBecomeInactive();
        // The scene deletes the actors whose destruction was asked for (the
        // dog's buttons go with it).
        for (std::unique_ptr<Actor>& actor : actors)
        {
            if (actor->hasStatus(Pickable::Status_DestructionRequested))
                (void)actor.release();
            else
                scene.unregisterPickable(actor.get(), false);
        }
        scene.processUnregisterPending(false);
        actors.clear(); // an actor deletes its components
        gameManager->setDog(nullptr);
        InteractionManager::destroy();
        View::deleteAll();
        world->removeEnvironmentPolyLine(&ground);
        world.reset();
        gameManager.reset();
        Singletons::m_this->m_eventManager = nullptr;
        ids.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    Actor* place(const Vec3d& pos, std::vector<ActorComponent*> components)
    {
        return Bench::placeActor(actors, scene, pos, components);
    }

    // The world's frame without the dog. As in the engine's frame, the ids
    // released during the last frame go back to the id server's free list.
    void worldFrame()
    {
        ids->updateThreadsData();
        InteractionManager::s_instance->update(kDogStep);
        for (LKF_InteractiveGenComponent* interactive : interactives)
            interactive->Update(kDogStep);
    }

    void frame()
    {
        worldFrame();
        dog->Update(kDogStep);
    }

    u32 buttonsShown() const
    {
        u32 shown = 0;
        for (const BoutonConfig& bouton : dog->m_boutons)
            shown += bouton.m_shown ? 1u : 0u;
        return shown;
    }

    ScreenAdapter adapter;
    EventManager events;
    std::unique_ptr<IdServer> ids;
    std::unique_ptr<LKF_GameManager> gameManager;
    std::unique_ptr<PhysWorld> world;
    PolyLine ground;
    Scene scene;
    LKF_Tavish_Template playerTemplate;
    StickToPolylinePhysComponent_Template physicsTemplate;
    DOGController_Template dogTemplate;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<LKF_InteractiveGenComponent*> interactives;
    Actor* master = nullptr;
    Actor* dogActor = nullptr;
    LKF_Tavish* player = nullptr;
    DOGController* dog = nullptr;
};

void BM_DogOrderModeFrameVsWorldWithoutDog(benchmark::State& state)
{
    DogLevel level;
    // Warm-up: the dog meets its master, order mode starts, the buttons
    // find their targets and every buffer reaches its size.
    for (u32 i = 0; i < 30; ++i)
        level.frame();
    level.dog->DogOrderActiveVision(true);
    for (u32 i = 0; i < 600; ++i)
        level.frame();
    const Bench::Interleaved totals = Bench::runInterleaved(
        state, [&] { level.frame(); }, [&] { level.worldFrame(); });
    Bench::setControllerCounters(state, totals, "dog_us");
    state.counters["buttons_shown"] = static_cast<double>(level.buttonsShown());
}
BENCHMARK(BM_DogOrderModeFrameVsWorldWithoutDog)->Unit(benchmark::kMicrosecond);
} // namespace

ZOR_BENCH_MAIN({})
