// The soft-collision component on an actor: where its particles spawn (the
// first linked actor, else the origin), its touch registration, the touch
// events it hands to the simulation, the box it keeps around its grid and a
// second scene activation.

#include "../../engine/components/ComponentTestSupport.h"

#include "gameplay/AI/SoftCollisionSimulation/QD2_SoftCollisionComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
using namespace ZOR::componentstest;

namespace
{
class SoftCollisionComponentTest : public ComponentWorld
{
protected:
    SoftCollisionComponentTest()
    {
        m_template.m_cellSize = 0.5f;
        // The actor routes only events of classes its factory knows.
        m_events.RegisterObject<EventDRCInteract>(EventDRCInteract::GetClassCRCStatic());
        m_events.RegisterObject<EventDRCTapped>(EventDRCTapped::GetClassCRCStatic());
        m_previousManager = DRCInteractManager::ms_instance;
        DRCInteractManager::ms_instance = &m_touches;
    }
    // The actors go while their template and the touch manager still exist.
    ~SoftCollisionComponentTest() override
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
        DRCInteractManager::ms_instance = m_previousManager;
    }

    // A scene actor named name at pos; the world deletes it.
    TestActor* addActor(const char* name, const Vec2d& pos)
    {
        auto* actor = new TestActor();
        m_actors.push_back(actor);
        actor->setUserFriendly(String8(name));
        actor->set2DPos(pos);
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        return actor;
    }

    // The component on a new actor at pos (a 20 x 10 grid of half-unit
    // cells there), linked first to linkTo when given, loaded and made
    // scene-active.
    QD2_SoftCollisionComponent* makeSoft(const Vec2d& pos, const char* linkTo = nullptr)
    {
        m_owner = addActor("soft", pos);
        if (linkTo != nullptr)
        {
            auto* link = new LinkComponent();
            link->addChild(ObjectPath(String8(linkTo)));
            link->setActor(m_owner);
            m_owner->addComponent(link);
        }
        auto* soft = new QD2_SoftCollisionComponent();
        soft->m_particleCapacity = 16;
        soft->setActor(m_owner);
        soft->setTemplate(&m_template);
        m_owner->addComponent(soft);
        soft->onActorLoaded(Pickable::HotReloadType_None);
        soft->onSceneActive();
        return soft;
    }

    u32 registrations() const
    {
        u32 count = 0;
        for (const DRCInteractManager::InteractActor& entry : m_touches.getActors())
            count += entry.actor == m_owner ? 1u : 0u;
        return count;
    }

    QD2_SoftCollisionComponent_Template m_template;
    DRCInteractManager m_touches;
    DRCInteractManager* m_previousManager = nullptr;
    TestActor* m_owner = nullptr;
};
} // namespace

TEST_F(SoftCollisionComponentTest, ParticlesSpawnAtTheFirstLinkedActorElseAtTheOrigin)
{
    addActor("spout", Vec2d(3.0f, 4.0f));
    struct Case
    {
        const char* link;
        Vec2d spawn;
    };
    const Case cases[] = {
        {nullptr, Vec2d(0.0f, 0.0f)},  // no link component
        {"spout", Vec2d(3.0f, 4.0f)},  // the linked actor's place at load
        {"nobody", Vec2d(0.0f, 0.0f)}, // a link that names nothing
    };
    for (const Case& c : cases)
    {
        QD2_SoftCollisionComponent* soft = makeSoft(Vec2d(1.0f, 2.0f), c.link);
        SCOPED_TRACE(c.link != nullptr ? c.link : "(none)");
        EXPECT_EQ(soft->getSimulation().m_spawnPoint, c.spawn);
        EXPECT_EQ(soft->getSimulation().m_gridOrigin, Vec2d(1.0f, 2.0f)) << "the grid starts at the actor";
    }
}

TEST_F(SoftCollisionComponentTest, TouchRegistrationFollowsActivityOnce)
{
    QD2_SoftCollisionComponent* soft = makeSoft(Vec2d(0.0f, 0.0f));
    soft->onBecomeInactive();
    EXPECT_EQ(registrations(), 0u) << "inactive before ever active: nothing";
    soft->onBecomeActive();
    soft->onBecomeActive();
    EXPECT_EQ(registrations(), 1u) << "active twice registers once";
    EXPECT_TRUE(soft->isRegisteredForTouch());
    soft->onBecomeInactive();
    EXPECT_EQ(registrations(), 0u);
    EXPECT_FALSE(soft->isRegisteredForTouch());
    soft->onBecomeInactive();
    EXPECT_EQ(registrations(), 0u);
}

// A touch sent to the actor reaches the simulation through the component's
// listener registration; another event does not touch it.
TEST_F(SoftCollisionComponentTest, TouchEventsOnTheActorReachTheSimulation)
{
    QD2_SoftCollisionComponent* soft = makeSoft(Vec2d(0.0f, 0.0f));
    soft->getSimulation().setSpawnPoint(Vec2d(5.0f, 2.5f));
    for (u32 i = 0; i < 3; ++i)
        soft->Update(1.0f / 60.0f);
    ASSERT_GT(soft->getSimulation().getParticleCount(), 0u);
    const Vec2d at = soft->getSimulation().getParticle(0)->m_pos;

    EventDRCTapped other;
    m_owner->onEvent(&other);
    EXPECT_FALSE(soft->getSimulation().m_touchCaught);
    EXPECT_EQ(soft->getSimulation().m_caughtCount, 0u);

    EventDRCInteract touch; // no main view: the screen point is the world point
    TouchData data;
    data.state = TouchData::State_Began;
    data.screenPos = at;
    touch.setTouch(data);
    m_owner->onEvent(&touch);
    EXPECT_TRUE(soft->getSimulation().m_touchCaught);
    EXPECT_GT(soft->getSimulation().m_caughtCount, 0u);
    EXPECT_EQ(touch.getResult(), 4u) << "the touch is taken";
    EXPECT_EQ(soft->getSimulation().m_touchPoint, at);

    data.state = TouchData::State_Ended;
    touch.setTouch(data);
    m_owner->onEvent(&touch);
    EXPECT_FALSE(soft->getSimulation().m_touchCaught);
}

TEST_F(SoftCollisionComponentTest, TheBoxCoversTheActorAndTheWholeGrid)
{
    QD2_SoftCollisionComponent* soft = makeSoft(Vec2d(2.0f, 1.0f));
    soft->Update(1.0f / 60.0f);
    EXPECT_EQ(m_owner->getAABB().getMin(), Vec2d(2.0f, 1.0f));
    EXPECT_EQ(m_owner->getAABB().getMax(), Vec2d(12.0f, 6.0f));
    // The grid stays where it was placed; the box still holds the actor.
    m_owner->set2DPos(Vec2d(-5.0f, 8.0f));
    soft->Update(1.0f / 60.0f);
    EXPECT_EQ(soft->getSimulation().m_gridOrigin, Vec2d(2.0f, 1.0f));
    EXPECT_EQ(m_owner->getAABB().getMin(), Vec2d(-5.0f, 1.0f));
    EXPECT_EQ(m_owner->getAABB().getMax(), Vec2d(12.0f, 8.0f));
}

// A second scene activation starts the simulation over (fresh arrays, no
// particles kept in the old cell lists); clearing the components frees it.
TEST_F(SoftCollisionComponentTest, ASecondActivationStartsOverAndClearingFreesIt)
{
    QD2_SoftCollisionComponent* soft = makeSoft(Vec2d(0.0f, 0.0f));
    soft->getSimulation().setSpawnPoint(Vec2d(5.0f, 2.5f));
    soft->Update(1.0f / 60.0f);
    ASSERT_GT(soft->getSimulation().getParticleCount(), 0u);
    soft->onSceneActive();
    EXPECT_TRUE(soft->getSimulation().isAllocated());
    EXPECT_EQ(soft->getSimulation().getParticleCount(), 0u);
    soft->Update(1.0f / 60.0f);
    EXPECT_GT(soft->getSimulation().getParticleCount(), 0u);
    soft->onActorClearComponents();
    EXPECT_FALSE(soft->getSimulation().isAllocated());
    soft->Update(1.0f / 60.0f); // idle once freed
}
} // namespace ZOR
