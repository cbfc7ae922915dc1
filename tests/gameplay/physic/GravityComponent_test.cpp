// Gravity zones placed by an actor's component: the cooked template read
// through the game interface's zone factory, the zones in the world while
// the actor is active, following the actor, and gone with the component.

#include "../../engine/physics/CookedBytes.h"

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysForceModifier.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Physic/GravityComponent.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
// Base zone fields as cooked, with the force (0, fy) and the falloff given.
void cookBase(CookedBytes::Writer& out, f32 fy, f32 gradient)
{
    out.u32v(0).vec(0, fy).f32v(0).f32v(gradient).u32v(0);
    out.f32v(0).f32v(0).f32v(1).f32v(1).vec(0, 0).f32v(0);
}

class GravityComponentTest : public ::testing::Test
{
protected:
    GravityComponentTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_game = gameplay::createGameInterface();
        m_game->initFactories();
    }
    ~GravityComponentTest() override
    {
        m_component.reset();
        m_template.reset();
        m_actor.reset();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // A 4 x 4 box pulling up at 7 (falloff 1.5: none), then a circle of
    // radius 1 pulling down at 3 (falloff 0.5), around an actor at (10, 0).
    void makeActor()
    {
        CookedBytes::Writer bytes;
        bytes.u32v(2);
        bytes.u32v(PhysForceModifierBox_Template::GetClassCRCStatic());
        cookBase(bytes, 7, 1.5f);
        bytes.f32v(4).f32v(4);
        bytes.u32v(PhysForceModifierCircle_Template::GetClassCRCStatic());
        cookBase(bytes, -3, 0.5f);
        bytes.f32v(1).f32v(0).f32v(0);
        m_template = std::make_unique<GravityComponent_Template>();
        ASSERT_TRUE(CookedBytes::read(bytes.bytes(), *m_template));

        m_actor = std::make_unique<Actor>();
        m_actor->set2DPos(Vec2d(10, 0));
        m_component.reset(static_cast<GravityComponent*>(m_template->createComponent()));
        ASSERT_NE(m_component, nullptr);
        m_component->setActor(m_actor.get());
        m_component->setTemplate(m_template.get());
        m_component->onActorLoaded(Pickable::HotReloadType());
    }

    Vec2d gravityAt(Vec2d pos) const { return m_world->getGravity(pos, 0.0f); }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    GameInterface* m_game = nullptr;
    std::unique_ptr<GravityComponent_Template> m_template;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<GravityComponent> m_component;
};

TEST_F(GravityComponentTest, RegisteredThroughTheGameInterfaceAndReadsItsZones)
{
    EXPECT_NE(m_game->getComponentsFactory()->getClassInfo(GravityComponent::GetClassCRCStatic()), nullptr);
    EXPECT_NE(m_game->getComponentTemplatesFactory()->getClassInfo(GravityComponent_Template::GetClassCRCStatic()),
              nullptr);
    makeActor();
    ASSERT_EQ(m_template->getModifiers().size(), 2u);
    ASSERT_EQ(m_component->getModifiers().size(), 2u);
    const PhysForceModifier* box = m_component->getModifiers()[0];
    const PhysForceModifier* circle = m_component->getModifiers()[1];
    EXPECT_TRUE(box->IsClassCRC(PhysForceModifierBox::GetClassCRCStatic()));
    EXPECT_EQ(box->getTemplate(), m_template->getModifiers()[0]);
    EXPECT_EQ(box->getGradient(), 0.0f); // 1.5 counts as none
    EXPECT_TRUE(circle->IsClassCRC(PhysForceModifierCircle::GetClassCRCStatic()));
    EXPECT_EQ(circle->getGradient(), 0.5f);
    // The actor's bounds cover the zones.
    EXPECT_LE(m_actor->getAABB().getMin().x, 8.0f);
    EXPECT_GE(m_actor->getAABB().getMax().y, 2.0f);
}

TEST_F(GravityComponentTest, ZonesAreInTheWorldWhileActiveAndFollowTheActor)
{
    makeActor();
    EXPECT_EQ(gravityAt(Vec2d(10, 1.5f)), PhysWorld::DefaultGravity); // loaded, not active
    m_component->onBecomeActive();
    m_component->onBecomeActive(); // once only
    EXPECT_TRUE(m_component->isRegistered());
    // The box comes first: it wins over the circle inside both.
    EXPECT_EQ(gravityAt(Vec2d(10, 0.5f)), Vec2d(0, 7));
    EXPECT_EQ(gravityAt(Vec2d(10, 1.5f)), Vec2d(0, 7));
    EXPECT_EQ(m_world->getGravity(Vec2d(10, 0.5f), 1.0f), PhysWorld::DefaultGravity); // other depth

    m_actor->set2DPos(Vec2d(30, 0));
    m_component->Update(1.0f / 60.0f);
    EXPECT_EQ(gravityAt(Vec2d(10, 0.5f)), PhysWorld::DefaultGravity);
    EXPECT_EQ(gravityAt(Vec2d(30, 0.5f)), Vec2d(0, 7));
    EXPECT_GE(m_actor->getAABB().getMax().x, 32.0f);

    m_component->onBecomeInactive();
    EXPECT_FALSE(m_component->isRegistered());
    EXPECT_EQ(gravityAt(Vec2d(30, 0.5f)), PhysWorld::DefaultGravity);
    m_component->onBecomeActive();
    EXPECT_EQ(gravityAt(Vec2d(30, 0.5f)), Vec2d(0, 7));

    // Destroyed while active: the world no longer holds its zones.
    m_component.reset();
    EXPECT_EQ(gravityAt(Vec2d(30, 0.5f)), PhysWorld::DefaultGravity);
}

TEST_F(GravityComponentTest, ReloadingReplacesTheRegisteredZones)
{
    makeActor();
    m_component->onBecomeActive();
    m_component->onActorLoaded(Pickable::HotReloadType());
    EXPECT_TRUE(m_component->isRegistered());
    // The world reads only live zones (a freed one would be caught here).
    EXPECT_EQ(gravityAt(Vec2d(10, 0.5f)), Vec2d(0, 7));
    m_component->onBecomeInactive();
    EXPECT_EQ(gravityAt(Vec2d(10, 0.5f)), PhysWorld::DefaultGravity);
}
} // namespace
