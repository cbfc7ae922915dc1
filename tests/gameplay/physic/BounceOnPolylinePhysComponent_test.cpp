// The bouncing platform: bounce speed and boost off a floor, the users'
// weight damping the boost, hits, landing users, upright alignment, and
// paused (zero) steps that must neither lose the bounce nor divide by zero.

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Physic/BounceOnPolylinePhysComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ZOR
{
namespace
{
constexpr f32 Dt = 1.0f / 30.0f;

class BounceOnPolylineTest : public ::testing::Test
{
protected:
    BounceOnPolylineTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_world = std::make_unique<PhysWorld>();
        m_floor = std::make_unique<PolyLine>();
        m_floor->addPoint(Vec2d(-10, 0));
        m_floor->addPoint(Vec2d(10, 0));
        m_floor->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_floor.get(), 2, 0.0f);
        // No gravity unless a test asks for it: the numbers stay exact.
        m_template.m_gravityMultiplier = 0.0f;
    }
    ~BounceOnPolylineTest() override
    {
        m_component.reset();
        m_actor.reset();
        m_world->removeEnvironmentPolyLine(m_floor.get());
        m_floor.reset();
        m_world.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void load(Vec2d pos)
    {
        m_actor = std::make_unique<Actor>();
        m_actor->set2DPos(pos);
        m_component.reset(static_cast<BounceOnPolylinePhysComponent*>(m_template.createComponent()));
        m_component->setActor(m_actor.get());
        m_component->setTemplate(&m_template);
        m_component->onActorLoaded(Pickable::HotReloadType());
        m_component->onBecomeActive();
    }

    EventStickOnPolyline user(u32 id, bool sticks, Vec2d speed)
    {
        EventStickOnPolyline event;
        event.setSender(ObjectRef(id));
        event.setIsSticked(sticks);
        event.setSpeed(speed);
        return event;
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<PolyLine> m_floor;
    BounceOnPolylinePhysComponent_Template m_template;
    std::unique_ptr<Actor> m_actor;
    std::unique_ptr<BounceOnPolylinePhysComponent> m_component;
};

TEST_F(BounceOnPolylineTest, FallingOntoAFloorBouncesWithTheBoost)
{
    load(Vec2d(0, 0.9f)); // circle radius 0.65
    ASSERT_NE(m_component->getPhantom(), nullptr);
    EXPECT_FLOAT_EQ(m_component->getShape().getRadius(), 0.65f);
    m_component->setSpeed(Vec2d(0, -10));
    m_component->Update(Dt);
    // 7 kept by the restitution, raised to the boost speed 15; the object is
    // put back one radius above the floor.
    EXPECT_NEAR(m_component->getPendingBounceSpeed().x, 0.0f, 1e-5f);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().y, 15.0f, 1e-4f);
    EXPECT_NEAR(m_actor->get2DPos().y, 0.65f, 1e-4f);
    // The next step starts from the bounce speed.
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().y, 15.0f, 1e-3f);
    EXPECT_EQ(m_component->getPendingBounceSpeed(), Vec2d(0, 0));
}

TEST_F(BounceOnPolylineTest, HeavyUsersRemoveTheBoost)
{
    load(Vec2d(0, 0.9f));
    for (u32 i = 0; i < 9; ++i) // 0.82^9 < 0.17
    {
        EventStickOnPolyline lands = user(100 + i, true, Vec2d(0, 0));
        m_component->onEvent(&lands);
    }
    EXPECT_FLOAT_EQ(m_component->getUsersWeight(), 9.0f);
    m_component->setSpeed(Vec2d(0, -10));
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().y, 7.0f, 1e-4f);

    // One leaving (and a stranger leaving) changes the weight once.
    EventStickOnPolyline leaves = user(104, false, Vec2d(0, 0));
    EventStickOnPolyline stranger = user(999, false, Vec2d(0, 0));
    m_component->onEvent(&leaves);
    m_component->onEvent(&stranger);
    EXPECT_FLOAT_EQ(m_component->getUsersWeight(), 8.0f);
    EXPECT_EQ(m_component->getUserCount(), 8u);
}

TEST_F(BounceOnPolylineTest, AUserWeighsWhatItsMovementComponentSays)
{
    load(Vec2d(0, 0.9f));
    StickToPolylinePhysComponent_Template moverTemplate;
    moverTemplate.m_weight = 9.0f;
    Actor heavy;
    auto* mover = static_cast<StickToPolylinePhysComponent*>(moverTemplate.createComponent());
    mover->setTemplate(&moverTemplate);
    mover->setActor(&heavy);
    heavy.addComponent(mover);
    EventStickOnPolyline lands;
    lands.setSender(heavy.getRef());
    lands.setIsSticked(true);
    m_component->onEvent(&lands);
    EXPECT_FLOAT_EQ(m_component->getUsersWeight(), 9.0f);
    m_component->setSpeed(Vec2d(0, -10));
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().y, 7.0f, 1e-4f); // no boost
    lands.setIsSticked(false);
    m_component->onEvent(&lands);
    EXPECT_FLOAT_EQ(m_component->getUsersWeight(), 0.0f);
}

TEST_F(BounceOnPolylineTest, HitsAndLandingUsersPushForOneStep)
{
    load(Vec2d(0, 5));
    HitStim hit;
    SCollidableContact contact;
    contact.m_collidableRef = m_component->getPhantom()->getRef();
    hit.getContacts().push_back(contact);
    hit.setDirection(Vec2d(1, 0));
    hit.setHitLevel(2);
    m_component->onEvent(&hit);
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().x, 480.0f * Dt, 1e-3f);
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().x, 480.0f * Dt, 1e-3f); // no second push

    // A stim that names another collidable is ignored.
    HitStim miss;
    miss.getContacts().push_back(SCollidableContact());
    miss.setDirection(Vec2d(0, 1));
    m_component->onEvent(&miss);
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().y, 0.0f, 1e-5f);

    // A landing user passes its speed on over one logic step.
    EventStickOnPolyline lands = user(7, true, Vec2d(0, -3));
    m_component->processNewUser(&lands, Dt);
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().y, -3.0f, 1e-4f);
}

TEST_F(BounceOnPolylineTest, PausedStepsKeepTheBounceAndAddNoLandingSpeed)
{
    load(Vec2d(0, 0.9f));
    m_component->setSpeed(Vec2d(0, -10));
    m_component->Update(Dt);
    ASSERT_NEAR(m_component->getPendingBounceSpeed().y, 15.0f, 1e-4f);
    // The layer is paused: the bounce waits for the next step that moves.
    m_component->Update(0.0f);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().y, 15.0f, 1e-4f);
    m_component->Update(Dt);
    EXPECT_NEAR(m_component->getSpeed().y, 15.0f, 1e-3f);

    // A user landing while the logic step is 0 adds nothing.
    EventStickOnPolyline lands = user(7, true, Vec2d(4, 0));
    m_component->processNewUser(&lands, 0.0f);
    EXPECT_EQ(m_component->getForce(), Vec2d(0, 0));
    EXPECT_FLOAT_EQ(m_component->getUsersWeight(), 1.0f);
}

TEST_F(BounceOnPolylineTest, TurnsUprightByAFixedShareOfTheDifference)
{
    m_template.m_gravityMultiplier = 1.0f;
    m_world->m_defaultGravity = Vec2d(40, 0);
    load(Vec2d(0, 50));
    m_component->Update(Dt);
    EXPECT_NEAR(m_actor->getAngle(), 0.2f * 3.14159265f / 2.0f, 1e-4f);
}
TEST_F(BounceOnPolylineTest, BounceAndBoostOffFloorsSlopesAndCeilings)
{
    load(Vec2d(0, 5));
    ASSERT_EQ(m_world->m_defaultGravity.normalized(), Vec2d(0, -1));
    const f32 c30 = std::cos(3.14159265f / 6), s30 = std::sin(3.14159265f / 6);
    struct Case
    {
        const char* name;
        Vec2d speed;
        Vec2d normal;
        Vec2d pending;
    };
    const Case cases[] = {
        // 0.7 of (2.5, 5) kept, the normal part raised to 15.
        {"slanting onto a floor", Vec2d(3, -4), Vec2d(0, 1), Vec2d(2.1f, 15.0f)},
        // Kept (0, 24.5) is faster than the boost aims at.
        {"fast onto a floor", Vec2d(0, -35), Vec2d(0, 1), Vec2d(0, 24.5f)},
        {"under a ceiling", Vec2d(0, 10), Vec2d(0, -1), Vec2d(0, -7)},
        {"moving away", Vec2d(0, 5), Vec2d(0, 1), Vec2d(0, 0)},
        // Straight down onto a 30 degree slope: reflected about its normal
        // at 0.7 of 10, then (15 - 6.06) x cos 30 more along the normal.
        {"onto a slope", Vec2d(0, -10), Vec2d(-s30, c30),
         Vec2d(-7 * c30, 7 * s30) + Vec2d(-s30, c30) * ((15 - 7 * c30) * c30)},
    };
    for (const Case& c : cases)
    {
        m_component->computeBouncingSpeed(c.speed, c.normal);
        EXPECT_NEAR(m_component->getPendingBounceSpeed().x, c.pending.x, 1e-4f) << c.name;
        EXPECT_NEAR(m_component->getPendingBounceSpeed().y, c.pending.y, 1e-4f) << c.name;
    }

    // Past the floor's end at (10, 0): put back along its motion to one
    // radius (0.65) from the floor's line, bounced about the direction from
    // the end to the object, (0.8, 0.6).
    m_actor->set2DPos(Vec2d(10.4f, 0.3f));
    m_component->setSpeed(Vec2d(0, -5));
    SCollidableContact end;
    end.m_ownerRef = m_floor->getRef();
    end.m_edgeIndex = 0;
    end.m_contactPoint = Vec2d(10, 0);
    m_component->processContact(end);
    EXPECT_NEAR(m_actor->get2DPos().x, 10.4f, 1e-5f);
    EXPECT_NEAR(m_actor->get2DPos().y, 0.39f, 1e-5f);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().x, 3.36f + 0.8f * 7.74f, 1e-4f);
    EXPECT_NEAR(m_component->getPendingBounceSpeed().y, -0.98f + 0.6f * 7.74f, 1e-4f);

    // A hair (5e-6) above the floor, moving down and right: the line of
    // motion meets the floor 5e-6 further on, closer than a unit direction
    // can be taken from, so the object is put on that meeting point.
    m_actor->set2DPos(Vec2d(0.0f, 5e-6f));
    m_component->setSpeed(Vec2d(1, -1));
    SCollidableContact close;
    close.m_ownerRef = m_floor->getRef();
    close.m_edgeIndex = 0;
    close.m_contactPoint = Vec2d(0, 0);
    m_component->processContact(close);
    EXPECT_NEAR(m_actor->get2DPos().x, 5e-6f, 1e-7f);
    EXPECT_NEAR(m_actor->get2DPos().y, 0.0f, 1e-7f);
}

// A game of 3 local players and 13 in all.
class ThirteenSlotGame : public GameManager
{
public:
    ThirteenSlotGame()
    {
        m_config.maxLocalPlayers = 3;
        m_config.maxPlayers = 13;
    }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return &m_config; }
    GameManagerConfig_Template m_config;
};

TEST_F(BounceOnPolylineTest, LoadMakesRoomForAUserPerPlayerSlot)
{
    ThirteenSlotGame game;
    GameManager::s_instance = &game;
    game.loadTemplate();
    game.init();
    ASSERT_EQ(game.getPlayerSlotCount(), 13u);
    load(Vec2d(0, 5));
    EXPECT_GE(m_component->getUserCapacity(), 13u);
    m_component.reset();
    GameManager::s_instance = nullptr;
}
} // namespace
} // namespace ZOR
