// Wind zones placed by an actor's component: the cooked template (read from
// hand-written bytes through the game interface's zone factory), the zones
// in the world with the template's wind kind, and the strength chosen at load
// and shown on the linked friezes (texture scrolling, fade).

#include "../../engine/physics/CookedBytes.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectPath.h"
#include "core/random/Seeder.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/WindComponent.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
// A frieze whose configuration the test sets.
class ConfiguredFrise : public Frise
{
public:
    void setConfig(const FriseConfig* config) { m_template = config; }
};

// Records the fades a frieze passes on to its listeners.
struct ShowRecorder : public Actor
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
        {
            const EventShow* show = static_cast<const EventShow*>(event);
            shows.push_back({show->getAlpha(), show->getFadeDuration()});
        }
    }
    std::vector<std::pair<f32, f32>> shows;
};

class WindComponentTest : public ::testing::Test
{
protected:
    WindComponentTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_game = gameplay::createGameInterface();
        m_game->initFactories();
        m_scene = std::make_unique<Scene>();
        m_listener = std::make_unique<ShowRecorder>();
        m_config.m_textures.resize(1);
    }
    ~WindComponentTest() override
    {
        m_component.reset();
        m_actor.reset();
        m_scene.reset();
        m_listener.reset();
        m_template.reset();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // The template's cooked bytes: one 4 x 4 box zone of the force and
    // strength variation given, then allowReversed, allowOff, startOn and
    // windKind.
    void cookTemplate(Vec2d force, f32 variation, bool startOn)
    {
        m_component.reset();
        m_actor.reset();
        CookedBytes::Writer bytes;
        bytes.u32v(1);
        bytes.u32v(PhysForceModifierBox_Template::GetClassCRCStatic());
        bytes.u32v(0).vec(force.x, force.y).f32v(variation).f32v(1.5f).u32v(0);
        bytes.f32v(0).f32v(0).f32v(1).f32v(1).vec(0, 0).f32v(0);
        bytes.f32v(4).f32v(4);
        bytes.u32v(0).u32v(1).u32v(startOn ? 1 : 0).u32v(1);
        m_template = std::make_unique<WindComponent_Template>();
        ASSERT_TRUE(CookedBytes::read(bytes.bytes(), *m_template));
    }

    // The wind's actor at (10, 0), linked to a frieze "fan" (with a texture
    // configuration), loaded.
    void makeActor(bool linked = true)
    {
        m_actor = std::make_unique<Actor>();
        m_actor->set2DPos(Vec2d(10, 0));
        m_actor->setScene(m_scene.get());
        ConfiguredFrise* frieze = new ConfiguredFrise();
        frieze->setUserFriendly(String8("fan"));
        frieze->setConfig(&m_config);
        frieze->addEventListener(ActorRef(m_listener->getRef()));
        m_scene->registerPickable(frieze); // the scene owns it
        if (linked)
        {
            LinkComponent* link = new LinkComponent();
            link->addChild(ObjectPath(String8("fan")));
            link->addChild(ObjectPath(String8("nothing")));
            link->setActor(m_actor.get());
            m_actor->addComponent(link);
        }
        m_component.reset(static_cast<WindComponent*>(m_template->createComponent()));
        ASSERT_NE(m_component, nullptr);
        m_component->setActor(m_actor.get());
        m_component->setTemplate(m_template.get());
        m_component->onActorLoaded(Pickable::HotReloadType());
        m_component->onFinalizeLoad();
    }

    f32 strength() const { return m_template->getModifiers()[0]->m_strength; }
    const Vec2d& scroll() const { return m_config.m_textures[0].m_scrollUV; }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    GameInterface* m_game = nullptr;
    FriseConfig m_config;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<ShowRecorder> m_listener;
    std::unique_ptr<WindComponent_Template> m_template;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<WindComponent> m_component;
};

TEST_F(WindComponentTest, RegisteredZonesPushWithTheWindKindAndTheFriezeShowsTheWind)
{
    EXPECT_NE(m_game->getComponentsFactory()->getClassInfo(WindComponent::GetClassCRCStatic()), nullptr);
    EXPECT_NE(m_game->getComponentTemplatesFactory()->getClassInfo(WindComponent_Template::GetClassCRCStatic()),
              nullptr);
    cookTemplate(Vec2d(-300, 0), 0.0f, true);
    EXPECT_FALSE(m_template->m_allowReversed);
    EXPECT_EQ(m_template->m_windKind, 1u);
    makeActor();
    const vector<u32>& allowed = m_component->getAllowedStates();
    EXPECT_EQ(std::vector<u32>(allowed.begin(), allowed.end()),
              (std::vector<u32>{WindComponent::WindState_On, WindComponent::WindState_Off}));
    EXPECT_EQ(strength(), 1.0f);
    // Both layers scroll against the wind's x, a hundredth of it.
    EXPECT_EQ(scroll(), Vec2d(3, 0));
    EXPECT_EQ(m_config.m_textures[0].m_scrollUV2, Vec2d(3, 0));
    ASSERT_EQ(m_listener->shows.size(), 1u);
    EXPECT_EQ(m_listener->shows[0], std::make_pair(1.0f, 1.0f));

    PhysActorForces forces;
    m_world->getWindForces(Vec2d(10, 1), Vec2d(0, 0), 0.0f, forces);
    EXPECT_EQ(forces.size(), 0u); // not active yet
    m_component->onBecomeActive();
    m_world->getWindForces(Vec2d(10, 1), Vec2d(0, 0), 0.0f, forces);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].m_force, Vec2d(-300, 0));
    EXPECT_EQ(forces[0].m_flags, 1u);
    m_component->onBecomeInactive();
    forces.clear();
    m_world->getWindForces(Vec2d(10, 1), Vec2d(0, 0), 0.0f, forces);
    EXPECT_EQ(forces.size(), 0u);
}

TEST_F(WindComponentTest, StrengthByStateShownOnTheFrieze)
{
    struct Case
    {
        const char* name;
        Vec2d force;
        u32 state;
        f32 strength;
        Vec2d scroll;
        f32 alpha;
    };
    const Case cases[] = {
        {"on", Vec2d(-300, 0), WindComponent::WindState_On, 1.0f, Vec2d(3, 0), 1.0f},
        {"reversed", Vec2d(-300, 0), WindComponent::WindState_Reversed, -1.0f, Vec2d(-3, 0), 1.0f},
        {"off", Vec2d(-300, 0), WindComponent::WindState_Off, 0.0f, Vec2d(0, 0), 0.0f},
        {"a light wind still shows", Vec2d(0.5f, 0.5f), WindComponent::WindState_On, 1.0f, Vec2d(-0.005f, 0), 1.0f},
        {"too light to show", Vec2d(0.005f, 0.005f), WindComponent::WindState_On, 1.0f, Vec2d(-0.00005f, 0), 0.0f},
    };
    for (const Case& c : cases)
    {
        cookTemplate(c.force, 0.0f, true);
        makeActor();
        m_listener->shows.clear();
        m_component->UpdateWind(c.state);
        EXPECT_EQ(strength(), c.strength) << c.name;
        EXPECT_FLOAT_EQ(scroll().x, c.scroll.x) << c.name;
        ASSERT_EQ(m_listener->shows.size(), 1u) << c.name;
        EXPECT_EQ(m_listener->shows[0].first, c.alpha) << c.name;
        m_component.reset();
        m_actor.reset();
        m_scene = std::make_unique<Scene>();
    }
}

TEST_F(WindComponentTest, AFriezeLinkedByItsAbsolutePathShowsTheWind)
{
    cookTemplate(Vec2d(-300, 0), 0.0f, true);
    Scene elsewhere;
    elsewhere.setPath(Path("world/elsewhere.isc"));
    m_scene->setPath(Path("world/here.isc"));
    ConfiguredFrise* frieze = new ConfiguredFrise();
    frieze->setUserFriendly(String8("far fan"));
    frieze->setConfig(&m_config);
    frieze->addEventListener(ActorRef(m_listener->getRef()));
    elsewhere.registerPickable(frieze); // the scene owns it
    m_actor = std::make_unique<Actor>();
    m_actor->setScene(m_scene.get());
    LinkComponent* link = new LinkComponent();
    link->setActor(m_actor.get());
    m_actor->addComponent(link);
    ASSERT_TRUE(link->addRuntimeChild(frieze).m_path.isAbsolute());
    m_component.reset(static_cast<WindComponent*>(m_template->createComponent()));
    m_component->setActor(m_actor.get());
    m_component->setTemplate(m_template.get());
    m_component->onActorLoaded(Pickable::HotReloadType());
    m_component->onFinalizeLoad();
    EXPECT_EQ(scroll(), Vec2d(3, 0));
    ASSERT_EQ(m_listener->shows.size(), 1u);
    EXPECT_EQ(m_listener->shows[0], std::make_pair(1.0f, 1.0f));
    m_component.reset();
    m_actor.reset();
}

TEST_F(WindComponentTest, StartingOffRegistersAStillWindAndFadesTheFriezeOut)
{
    cookTemplate(Vec2d(-300, 0), 0.0f, false);
    makeActor();
    EXPECT_EQ(m_component->getWindState(), WindComponent::WindState_Off);
    EXPECT_EQ(strength(), 0.0f);
    ASSERT_EQ(m_listener->shows.size(), 1u);
    EXPECT_EQ(m_listener->shows[0], std::make_pair(0.0f, 1.0f));
    m_component->onBecomeActive();
    PhysActorForces forces;
    m_world->getWindForces(Vec2d(10, 1), Vec2d(0, 0), 0.0f, forces);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_EQ(forces[0].m_force, Vec2d(0, 0));
    m_component->onBecomeInactive();
}

TEST_F(WindComponentTest, RandomisedStrengthAndWhatLeavesItAlone)
{
    // Seed 0: the first draw is the state 1013904223's top 23 bits,
    // 1980281 / 2^23.
    Seeder::getSharedSeeder().setSeed(0);
    cookTemplate(Vec2d(-300, 0), 30.0f, true);
    makeActor();
    const f32 x = 1980281.0f / 8388608.0f;
    EXPECT_FLOAT_EQ(strength(), (300.0f + 60.0f * x - 30.0f) / 300.0f);

    // A zone without force has nothing to randomise.
    cookTemplate(Vec2d(0, 0), 30.0f, true);
    makeActor();
    EXPECT_EQ(strength(), 1.0f);

    // Without links the template keeps the strength it had, and nothing is
    // shown.
    cookTemplate(Vec2d(-300, 0), 0.0f, false);
    const_cast<PhysForceModifier_Template*>(m_template->getModifiers()[0])->m_strength = 0.25f;
    m_listener->shows.clear();
    makeActor(false);
    EXPECT_EQ(strength(), 0.25f);
    EXPECT_TRUE(m_listener->shows.empty());
}
} // namespace
