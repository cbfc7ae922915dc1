// The fluid component on a loaded actor: the grid follows the actor every
// update, the fluid steps only while the main view's camera sees the actor,
// its box covers the grid, and its particle mesh holds one quad per
// particle.

#include "../../engine/components/ComponentTestSupport.h"

#include "GameplayHooksScope.h"
#include "PlainGFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_VertexBuffer.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulationComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/hooks/FluidCharacterHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ZOR
{
using namespace ZOR::componentstest;

namespace
{
class FluidComponentTest : public ComponentWorld
{
protected:
    FluidComponentTest()
    {
        m_components.RegisterObject<QD2_FluidSimulationComponent>(QD2_FluidSimulationComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<QD2_FluidSimulationComponent_Template>(
            QD2_FluidSimulationComponent_Template::GetClassCRCStatic());
        m_gfx.setResolution(1024, 768, false);
    }
    // The actors go while the adapter that holds their buffers still exists.
    ~FluidComponentTest() override
    {
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        if (m_view != nullptr)
            View::deleteView(m_view);
    }

    // A main view whose camera looks at (x, y) from 12 units in front.
    void lookAt(f32 x, f32 y)
    {
        if (m_view == nullptr)
        {
            m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
            m_view->createCamera();
            m_view->setMainView();
            m_view->setCurrentView();
        }
        m_view->getCamera()->setPosition(Vec3d(x, y, 12.0f));
        m_view->apply();
    }

    // A 20 x 10 fluid of half-unit cells at the actor, pouring 60 particles
    // a second from (5, 3) once active.
    QD2_FluidSimulationComponent* makeFluid(Actor*& actor)
    {
        auto* tpl = new QD2_FluidSimulationComponent_Template();
        tpl->m_cellSize = 0.5f;
        tpl->m_maxRadiusFactor = 0.5f;
        auto* fluid = new QD2_FluidSimulationComponent();
        fluid->m_particleCapacity = 64;
        fluid->getSimulation().m_spawnRate = 60;
        const std::string path = freshTemplatePath("fluid");
        cookTemplate(path.c_str(), {tpl});
        actor = loadActor(path.c_str(), {fluid});
        fluid->onSceneActive();
        fluid->getSimulation().m_spawnPos = Vec2d(5.0f, 3.0f);
        return fluid;
    }

    ZOR::Test::PlainGFXAdapter m_gfx;
    View* m_view = nullptr;
};
} // namespace

TEST_F(FluidComponentTest, StepsOnlyWhileTheMainCameraSeesIt)
{
    Actor* actor = nullptr;
    QD2_FluidSimulationComponent* fluid = makeFluid(actor);
    ASSERT_NE(fluid, nullptr);
    ASSERT_TRUE(fluid->getSimulation().isAllocated());
    fluid->Update(1.0f / 30.0f);
    EXPECT_EQ(fluid->getSimulation().getParticleCount(), 0u) << "no main view: not seen";

    lookAt(100.0f, 0.0f);
    fluid->Update(1.0f / 30.0f);
    EXPECT_EQ(fluid->getSimulation().getParticleCount(), 0u) << "the camera looks elsewhere";

    lookAt(5.0f, 2.5f);
    for (u32 i = 0; i < 10; ++i)
        fluid->Update(1.0f / 30.0f);
    EXPECT_EQ(fluid->getSimulation().getParticleCount(), 10u);

    // Moved out of sight: the grid and the box follow the actor. The update
    // that sees the move still steps (the box grows before the grid moves),
    // the next does not.
    actor->setPos(Vec3d(200.0f, 0.0f, 0.0f));
    fluid->Update(1.0f / 30.0f);
    EXPECT_EQ(fluid->getSimulation().m_gridOrigin, Vec2d(200.0f, 0.0f));
    const u32 count = fluid->getSimulation().getParticleCount();
    const Vec2d before = fluid->getSimulation().getParticle(0)->m_pos;
    fluid->Update(1.0f / 30.0f);
    EXPECT_EQ(fluid->getSimulation().getParticleCount(), count);
    EXPECT_EQ(fluid->getSimulation().getParticle(0)->m_pos, before);
    EXPECT_EQ(actor->getAABB().getMin(), Vec2d(200.0f, 0.0f));
    EXPECT_EQ(actor->getAABB().getMax(), Vec2d(210.0f, 5.0f));
}

// The mesh holds four vertices per particle of the capacity; a fluid
// without particles queues nothing.
TEST_F(FluidComponentTest, ParticleMeshIsSizedForTheCapacity)
{
    Actor* actor = nullptr;
    QD2_FluidSimulationComponent* fluid = makeFluid(actor);
    const ZOR_Mesh& mesh = fluid->getParticleMesh();
    ASSERT_EQ(mesh.m_elements.size(), 1u);
    ASSERT_NE(mesh.m_vertexBuffer, nullptr);
    EXPECT_EQ(mesh.m_vertexBuffer->m_nVertex, 4u * 64u);
    EXPECT_NE(mesh.m_vertexBufferPair[1], nullptr) << "a pair, filled in turn";
    lookAt(5.0f, 2.5f);
    vector<View*> views;
    views.push_back(m_view);
    fluid->batchPrimitives(views);
    EXPECT_EQ(mesh.m_elements[0].m_count, 4u) << "nothing drawn without particles";
    (void)actor;
}
} // namespace ZOR

namespace ZOR
{
namespace
{
// The main character's fluid list as the character keeps it: each fluid once.
std::vector<QD2_SoftCollisionSimulationFluid*> s_characterFluids;
bool listInCharacter(Actor*, QD2_SoftCollisionSimulationFluid* fluid)
{
    if (std::find(s_characterFluids.begin(), s_characterFluids.end(), fluid) == s_characterFluids.end())
        s_characterFluids.push_back(fluid);
    return true;
}
void unlistFromCharacter(Actor*, QD2_SoftCollisionSimulationFluid* fluid)
{
    s_characterFluids.erase(std::remove(s_characterFluids.begin(), s_characterFluids.end(), fluid),
                            s_characterFluids.end());
}
} // namespace

// The character empties its fluid list at a checkpoint load; the pool is
// listed again the next time it becomes active.
TEST_F(FluidComponentTest, APoolIsListedForTheCharacterAgainAfterItsCheckpointLoad)
{
    GameManager game;
    GameManager* previousGame = GameManager::s_instance;
    GameManager::s_instance = &game;
    ZOR::Test::GameplayHooksScope hooks;
    FluidCharacterHooks fluids;
    fluids.listFluid = &listInCharacter;
    fluids.unlistFluid = &unlistFromCharacter;
    setFluidCharacterHooks(fluids);
    s_characterFluids.clear();

    Actor* actor = nullptr;
    QD2_FluidSimulationComponent* fluid = makeFluid(actor);
    Actor character;
    game.setMainActivePlayer(ActorRef(character.getRef()));

    fluid->onBecomeActive();
    std::vector<size_t> counts{s_characterFluids.size()};
    fluid->onBecomeActive();
    counts.push_back(s_characterFluids.size());
    s_characterFluids.clear(); // the character's checkpoint load
    fluid->onBecomeInactive();
    fluid->onBecomeActive();
    counts.push_back(s_characterFluids.size());
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1}));

    (void)actor;
    game.setMainActivePlayer(ActorRef());
    GameManager::s_instance = previousGame;
}
namespace
{
// Each character's own fluid list.
std::vector<std::pair<Actor*, QD2_SoftCollisionSimulationFluid*>> s_listings;
bool listFor(Actor* character, QD2_SoftCollisionSimulationFluid* fluid)
{
    const auto entry = std::make_pair(character, fluid);
    if (std::find(s_listings.begin(), s_listings.end(), entry) == s_listings.end())
        s_listings.push_back(entry);
    return true;
}
void unlistFor(Actor* character, QD2_SoftCollisionSimulationFluid* fluid)
{
    s_listings.erase(std::remove(s_listings.begin(), s_listings.end(), std::make_pair(character, fluid)),
                     s_listings.end());
}
} // namespace

// A character that stops being the main one keeps the pool in its list;
// the pool leaves every list that holds it when its components are cleared
// (the characters would otherwise keep a pointer to a freed pool).
TEST_F(FluidComponentTest, EveryCharacterThatListedThePoolKeepsItUntilThePoolGoes)
{
    GameManager game;
    GameManager* previousGame = GameManager::s_instance;
    GameManager::s_instance = &game;
    ZOR::Test::GameplayHooksScope hooks;
    FluidCharacterHooks fluids;
    fluids.listFluid = &listFor;
    fluids.unlistFluid = &unlistFor;
    setFluidCharacterHooks(fluids);
    s_listings.clear();

    Actor* actor = nullptr;
    QD2_FluidSimulationComponent* fluid = makeFluid(actor);
    QD2_SoftCollisionSimulationFluid* pool = &fluid->getSimulation();
    Actor first;
    Actor second;
    game.setMainActivePlayer(ActorRef(first.getRef()));
    fluid->onBecomeActive();
    fluid->onBecomeInactive();
    game.setMainActivePlayer(ActorRef(second.getRef()));
    fluid->onBecomeActive();
    using Listing = std::pair<Actor*, QD2_SoftCollisionSimulationFluid*>;
    EXPECT_EQ(s_listings, (std::vector<Listing>{{&first, pool}, {&second, pool}}));
    fluid->onActorClearComponents();
    EXPECT_TRUE(s_listings.empty());

    game.setMainActivePlayer(ActorRef());
    GameManager::s_instance = previousGame;
}

// The composite quad covers the particles' box grown by 4 x atlas scale x
// radius factor on every side, each frame's size scaled on its own.
TEST_F(FluidComponentTest, CompositeQuadCoversTheParticlesWithAMargin)
{
    Actor* actor = nullptr;
    QD2_FluidSimulationComponent* fluid = makeFluid(actor);
    ASSERT_NE(fluid, nullptr);
    actor->setDepth(2.0f);
    QD2_FluidSimulation& simulation = fluid->getSimulation();
    simulation.m_atlasScale = 1.5f;
    simulation.m_particleMin = Vec2d(1.0f, 2.0f);
    simulation.m_particleMax = Vec2d(4.0f, 3.0f);
    fluid->m_quadScaleB = Vec2d(2.0f, 0.5f);
    Vec3d centre;
    Vec2d sizeA;
    Vec2d sizeB;
    fluid->getRenderQuadInfo(centre, sizeA, sizeB);
    // Margin 1.5 x 0.5 x 4 = 3: the box runs from (-2, -1) to (7, 6).
    EXPECT_EQ(centre, Vec3d(2.5f, 2.5f, 2.0f));
    EXPECT_EQ(sizeA, Vec2d(9.0f, 7.0f));
    EXPECT_EQ(sizeB, Vec2d(18.0f, 3.5f));
}

} // namespace ZOR
