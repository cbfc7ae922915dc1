// The dog's body: taking, refusing and releasing an item in its mouth, who
// may take what from whom, the sitting shadow, the movement physics over
// holes and swimming.

#include "DogFixture.h"
#include "DogTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;
using Status = LKF_InteractiveGenComponent::Status;

// An animation component that shows one sub-animation and has no request
// pending.
class ShownAnim : public AnimatedComponent
{
public:
    u32 getNumAnims() const override { return 1; }
    StringID getAnimsPlayingName(u32) const override { return m_shown; }
    StringID m_shown;
};

class DogBodyTest : public DogWorld
{
protected:
    void SetUp() override
    {
        DogTest::knowLevelOrders(m_game->eventClasses);
        makeMaster();
        makeDog(Vec3d(2.0f, 0.0f, 0.0f), {}, false);
        m_dogActor->onBecomeActive();
        m_dogActor->set2DPos(Vec2d(2.0f, 0.0f));
        m_dog->m_master = refOf(m_master);
        DogTest::listenToOwnOrders(*m_dogActor, *m_dog);
    }
    void TearDown() override
    {
        for (const std::unique_ptr<PolyLine>& line : m_ground)
            m_phys->removeEnvironmentPolyLine(line.get());
    }

    // Environment ground through the points, at depth 0.
    void addGround(std::vector<Vec2d> points)
    {
        m_ground.push_back(std::make_unique<PolyLine>());
        for (const Vec2d& p : points)
            m_ground.back()->addPoint(p);
        m_ground.back()->executeRecomputeData();
        m_phys->insertEnvironmentPolyLine(m_ground.back().get(), 2, 0.0f);
    }

    // An item the dog can carry (or not), with movement physics.
    Actor* placeCarriable(u32 itemType, bool carriable, bool breakable = false)
    {
        LKF_InteractiveGenComponent* interactive = breakable ? new (MemoryId::mId_Component) LKF_ThrowableAndBreakable()
                                                             : new (MemoryId::mId_Component)
                                                                   LKF_InteractiveGenComponent();
        interactive->setItemType(itemType);
        interactive->setCarriable(carriable);
        interactive->setFlags(0x11u | 0x08u);
        interactive->setUserMask(0x03u);
        interactive->setEntryOffset(Vec2d(0.6f, 0.0f));
        auto* phys = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
        phys->setTemplate(&m_physTemplate);
        return placeActor(Vec3d(3.0f, 0.0f, 0.0f), {interactive, phys});
    }

    static LKF_InteractiveGenComponent& interactiveOf(const Actor* actor)
    {
        return *LKF_InteractiveGenComponent::of(refOf(actor));
    }

    std::vector<std::unique_ptr<PolyLine>> m_ground;
};

TEST_F(DogBodyTest, ATakenItemIsFreedForTheMasterAndRestoredWhenReleased)
{
    Actor* vase = placeCarriable(2, false, true);
    LKF_InteractiveGenComponent& item = interactiveOf(vase);
    auto* breakable = vase->GetComponent<LKF_ThrowableAndBreakable>();

    m_dog->SetItemInMouth(true, refOf(vase));
    ASSERT_TRUE(m_dog->hasItemInMouth());
    EXPECT_EQ(m_dog->getItemInMouth(), refOf(vase));
    EXPECT_EQ(item.getStatus(), Status::Status_Free);
    EXPECT_TRUE(item.isGrabbed());
    EXPECT_EQ(item.getFlags(), 0x08u) << "option bits 0x01 and 0x10 cleared";
    EXPECT_EQ(item.getInteraction().m_mask, 0x02u);
    EXPECT_TRUE(vase->GetComponent<StickToPolylinePhysComponent>()->getDisabled());
    EXPECT_FALSE(breakable->isBreakable());
    EXPECT_FLOAT_EQ(m_dog->m_itemSavedEntryOffset, 0.6f);
    EXPECT_EQ(m_dogInteractive->getStatus(), Status::Status_Taken);

    item.setEntryOffset(Vec2d(-0.3f, 0.0f)); // changed while carried
    m_dog->SetItemInMouth(false, ActorRef());
    EXPECT_FALSE(m_dog->hasItemInMouth());
    EXPECT_FALSE(item.isGrabbed());
    EXPECT_FLOAT_EQ(item.getEntryOffset().x, 0.6f);
    EXPECT_EQ(item.getFlags(), 0x09u) << "only option bit 0x01 comes back";
    EXPECT_EQ(item.getInteraction().m_mask, 0x03u);
    EXPECT_TRUE(breakable->isBreakable());
    EXPECT_EQ(m_dogInteractive->getStatus(), Status::Status_Free);
}

TEST_F(DogBodyTest, AnItemTheDogCannotCarryIsRefusedWithACelebration)
{
    struct Case
    {
        const char* name;
        u32 itemType;
        bool carriable;
        bool taken;
    };
    const Case cases[] = {
        {"kept at the waist", 2, false, true},
        {"a carriable item", 4, true, true},
        {"neither", 4, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dog->SetItemInMouth(false, ActorRef());
        m_dog->SetActivity(DOG_Activity_Roaming);
        Actor* item = placeCarriable(c.itemType, c.carriable);
        m_dog->SetItemInMouth(true, refOf(item));
        EXPECT_EQ(m_dog->hasItemInMouth(), c.taken);
        EXPECT_EQ(m_dog->getItemInMouth().isValid(), c.taken);
        EXPECT_EQ(m_dogInteractive->getStatus(), c.taken ? Status::Status_Taken : Status::Status_Free);
        EXPECT_EQ(m_dog->getActivity(), c.taken ? DOG_Activity_Roaming : DOG_Activity_Obey_LD);
        if (!c.taken)
        {
            EXPECT_EQ(m_dog->m_ldAnim, StringID("CELEBRATION"));
            EXPECT_FLOAT_EQ(m_dog->m_ldAnimDuration, -1.0f);
        }
    }
}

TEST_F(DogBodyTest, TheItemInTheMouthCanBeTakenUnlessTheDogCrawlsOrTheMasterHoldsDanger)
{
    Actor* ball = placeCarriable(2, false);
    LKF_InteractiveGenComponent& item = interactiveOf(ball);
    m_dogInteractive->setEntryOffset(Vec2d(0.8f, 0.0f));
    m_dog->SetItemInMouth(true, refOf(ball));
    m_dogActor->setIsFlipped(true);

    m_dog->UpdateItemInMouth();
    EXPECT_EQ(item.getStatus(), Status::Status_Free);
    EXPECT_FLOAT_EQ(item.getEntryOffset().x, -0.6f);
    EXPECT_EQ(item.getShapeSize(), Vec2d(0.5f, 0.5f));
    EXPECT_EQ(m_dogInteractive->getStatus(), Status::Status_Taken);
    EXPECT_TRUE(ball->isFlipped()) << "the item turns with the dog";

    for (bool* crawlFlag : {&m_dog->m_crawl, &m_dog->m_crawlDanger})
    {
        *crawlFlag = true;
        m_dog->UpdateItemInMouth();
        EXPECT_EQ(item.getStatus(), Status::Status_Taken);
        *crawlFlag = false;
    }

    auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
    grenade->setFuseLimit(3.0f);
    grenade->setFuseTime(1.0f);
    Actor* armed = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {grenade});
    m_tavish->m_carriedItem = refOf(armed);
    m_dog->UpdateItemInMouth();
    EXPECT_EQ(item.getStatus(), Status::Status_Taken);
    EXPECT_EQ(m_dogInteractive->getStatus(), Status::Status_Free);
}

TEST_F(DogBodyTest, TheEmptyMouthedDogIsAvailableByWhatTheMasterHolds)
{
    Actor* plain = placeItem(2, Vec3d(0.0f, 0.0f, 0.0f));
    interactiveOf(plain).setFlags(0x01u);
    Actor* noDog = placeItem(2, Vec3d(0.0f, 0.0f, 0.0f));
    auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
    grenade->setFlags(0x01u);
    grenade->setFuseLimit(3.0f);
    grenade->setFuseTime(1.0f);
    Actor* armed = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {grenade});
    Actor* crate = placeItem(4, Vec3d(0.0f, 0.0f, 0.0f));

    struct Case
    {
        const char* name;
        const Actor* held;
        const Actor* heavy;
        bool walking;
        bool busy;
    };
    const Case cases[] = {
        {"nothing in hand", nullptr, nullptr, false, true},
        {"a heavy item", nullptr, crate, false, true},
        {"an item the dog may go for", plain, nullptr, false, false},
        {"the same while the dog walks", plain, nullptr, true, true},
        {"an item the dog may not go for", noDog, nullptr, false, true},
        {"an armed grenade", armed, nullptr, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_tavish->m_carriedItem = c.held != nullptr ? refOf(c.held) : ActorRef();
        m_tavish->m_heavyItem = c.heavy != nullptr ? refOf(c.heavy) : ActorRef();
        m_dog->m_currentAction = c.walking ? static_cast<State*>(&m_dog->m_actionGoto) : nullptr;
        m_dogInteractive->setSide(0);
        m_dog->UpdateItemInMouth();
        EXPECT_EQ(m_dogInteractive->getStatus(), c.busy ? Status::Status_Taken : Status::Status_Free);
        EXPECT_EQ(m_dogInteractive->getSide(), c.busy ? 0u : 2u) << "a free dog is given from its facing side";
    }
    m_dogActor->setIsFlipped(true);
    m_tavish->m_carriedItem = refOf(plain);
    m_tavish->m_heavyItem = ActorRef();
    m_dog->m_currentAction = nullptr;
    m_dog->UpdateItemInMouth();
    EXPECT_EQ(m_dogInteractive->getSide(), 1u);
}

TEST_F(DogBodyTest, AnItemThatIsGoneIsDropped)
{
    auto bone = std::make_unique<Actor>();
    auto* interactive = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
    interactive->setActor(bone.get());
    bone->addComponent(interactive);
    m_dog->SetItemInMouth(true, refOf(bone.get()));
    ASSERT_TRUE(m_dog->hasItemInMouth());
    bone.reset();
    m_dog->UpdateItemInMouth();
    EXPECT_FALSE(m_dog->hasItemInMouth());
    EXPECT_FALSE(m_dog->getItemInMouth().isValid());
}

// ---- the sitting shadow

class DogShadowTest : public DogBodyTest
{
protected:
    void SetUp() override
    {
        DogBodyTest::SetUp();
        m_dog->m_animComponent = &m_shown;
    }
    void TearDown() override
    {
        m_dog->m_animComponent = nullptr;
        DogBodyTest::TearDown();
    }
    ShownAnim m_shown;
};

TEST_F(DogShadowTest, TheSittingShadowLeansWithTheSlopeAndFadesWhenTheDogRises)
{
    // A slope rising to the right from x = 10 to x = 30.
    addGround({Vec2d(10.0f, 0.0f), Vec2d(30.0f, 10.0f)});
    const f32 normalY = 2.0f / std::sqrt(5.0f);
    struct Case
    {
        const char* name;
        f32 x;
        f32 y;
        bool facingLeft;
        f32 goalY;
    };
    const Case cases[] = {
        {"no ground", -20.0f, 0.5f, false, 0.0f},
        {"downhill of the dog", 20.0f, 5.5f, true, normalY * -0.1f},
        {"uphill of the dog", 20.0f, 5.5f, false, normalY * 0.105f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_dogActor->set2DPos(Vec2d(c.x, c.y));
        m_dogActor->setIsFlipped(c.facingLeft);
        m_dog->m_shadowBlend = 0.0f;
        m_dog->m_shadowOffset = Vec3d(0.0f, 0.0f, 0.0f);
        m_shown.m_shown = StringID("SIT_IDLE");
        m_dog->stepShadow(0.25f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowBlend, 0.25f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowOffset.x, -0.0625f);
        for (i32 i = 0; i < 8; ++i)
            m_dog->stepShadow(0.25f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowBlend, 1.0f);
        EXPECT_NEAR(m_dog->m_shadowOffset.x, -0.25f, 1e-6f);
        EXPECT_NEAR(m_dog->m_shadowOffset.y, c.goalY, 1e-6f);
        EXPECT_EQ(m_shown.m_shadowOffset, m_dog->m_shadowOffset);

        m_shown.m_shown = StringID("WALK");
        m_dog->stepShadow(0.5f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowBlend, 0.5f);
        EXPECT_NEAR(m_dog->m_shadowOffset.x, -0.125f, 1e-6f);
        m_dog->stepShadow(0.75f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowBlend, 0.0f);
        EXPECT_EQ(m_shown.m_shadowOffset, Vec3d(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(DogShadowTest, TheBlendIsFullAfterHalfASecondOfSittingUpdates)
{
    m_shown.m_shown = StringID("SIT_IDLE");
    for (i32 frame = 0; frame < 15; ++frame)
        dogStep(1.0f / 60.0f);
    EXPECT_NEAR(m_dog->m_shadowBlend, 0.5f, 1e-4f) << "a quarter of a second";
    for (i32 frame = 0; frame < 15; ++frame)
        dogStep(1.0f / 60.0f);
    EXPECT_NEAR(m_dog->m_shadowBlend, 1.0f, 1e-4f);
}

TEST_F(DogShadowTest, OnlyTheSittingAnimationsWithNothingPendingCount)
{
    struct Case
    {
        const char* shown;
        bool pending;
        bool sitting;
    };
    const Case cases[] = {
        {"SIT_IDLE", false, true}, {"TOSIT_IDLE", false, true}, {"WAITORDERTOSIT_IDLE", false, true},
        {"SIT_IDLE", true, false}, {"IDLE", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        m_shown.m_shown = StringID(c.shown);
        if (c.pending)
            m_shown.setAnim(StringID("WALK"));
        m_dog->m_shadowBlend = 0.5f;
        m_dog->stepShadow(0.1f);
        EXPECT_FLOAT_EQ(m_dog->m_shadowBlend, c.sitting ? 0.6f : 0.4f);
        m_shown.processAnim();
    }
}

// ---- the movement physics over holes

class DogGroundTest : public DogBodyTest
{
protected:
    void SetUp() override
    {
        DogBodyTest::SetUp();
        // Ground on both sides of a hole from x = 3 to x = 5.
        addGround({Vec2d(-50.0f, 0.0f), Vec2d(3.0f, 0.0f)});
        addGround({Vec2d(5.0f, 0.0f), Vec2d(50.0f, 0.0f)});
    }
    void standAt(f32 x) { m_dogActor->set2DPos(Vec2d(x, 0.5f)); }

    DogTest::MainView m_view;
};

TEST_F(DogGroundTest, OverAHoleThePhysicsStopsAndComesBackOnGroundOnScreen)
{
    m_dogPhysics->setSpeed(Vec2d(2.0f, -1.0f));
    standAt(4.0f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_TRUE(m_dogPhysics->getDisabled());
    EXPECT_TRUE(m_dog->m_physDisabledOffscreen);
    EXPECT_EQ(m_dogPhysics->getSpeed(), Vec2d(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_dog->m_offscreenTime, 0.0f);

    standAt(30.0f); // ground, off screen
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_TRUE(m_dogPhysics->getDisabled());
    EXPECT_FLOAT_EQ(m_dog->m_offscreenTime, 0.1f);

    standAt(1.0f); // ground, on screen
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_FALSE(m_dogPhysics->getDisabled());
    EXPECT_FALSE(m_dog->m_physDisabledOffscreen);

    // One ray on ground is enough.
    standAt(3.05f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_FALSE(m_dogPhysics->getDisabled());
}

TEST_F(DogGroundTest, PhysicsSwitchedOffElsewhereIsLeftAlone)
{
    // Switched off by someone else: the hole does not take it over...
    m_dogPhysics->setDisabled(true);
    standAt(4.0f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_FALSE(m_dog->m_physDisabledOffscreen);
    // ...and ground does not switch it back on.
    standAt(1.0f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_TRUE(m_dogPhysics->getDisabled());

    // In the Slave activity the ground test changes nothing either way.
    m_dogPhysics->setDisabled(false);
    m_dog->SetActivity(DOG_Activity_Slave);
    standAt(4.0f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_FALSE(m_dogPhysics->getDisabled());
    m_dog->m_physDisabledOffscreen = true;
    m_dogPhysics->setDisabled(true);
    standAt(1.0f);
    m_dog->UpdatePhysActivation(0.1f);
    EXPECT_TRUE(m_dogPhysics->getDisabled());
}

TEST_F(DogBodyTest, InWaterTheDogFloatsTowardsTheSurface)
{
    m_dogPhysics->updateCurrentGravity();
    const Vec2d gravity = m_dogPhysics->getCurrentGravity();
    ASSERT_NE(gravity, Vec2d(0.0f, 0.0f));
    m_dog->m_inWater = true;
    m_dog->m_waterSurfaceY = 1.4f;
    m_dogActor->set2DPos(Vec2d(2.0f, 0.0f));
    m_dogPhysics->setSpeed(Vec2d(1.5f, -2.0f));
    m_dogPhysics->resetForces();
    const Vec2d impulseBefore = m_dogPhysics->getImpulse();

    m_dog->UpdateSwim(1.0f / 30.0f);
    EXPECT_EQ(m_dogPhysics->getSpeed(), Vec2d(1.5f, 0.0f)) << "it does not sink";
    EXPECT_FLOAT_EQ(m_dogPhysics->m_swimFactor, 1.0f);
    EXPECT_FLOAT_EQ(m_dogPhysics->m_swimValue, 3.0f);
    EXPECT_EQ(m_dogPhysics->getForce(), gravity * -2.0f);
    // (1.4 - 0.4 - 0) x 2, for a frame twice the reference frame.
    EXPECT_NEAR(m_dogPhysics->getImpulse().y - impulseBefore.y, 4.0f, 1e-4f);

    m_dogPhysics->setSpeed(Vec2d(0.0f, 1.0f));
    m_dog->UpdateSwim(1.0f / 60.0f);
    EXPECT_EQ(m_dogPhysics->getSpeed(), Vec2d(0.0f, 1.0f)) << "rising is kept";

    m_dog->m_inWater = false;
    m_dog->UpdateSwim(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_dogPhysics->m_swimFactor, 0.0f);
}
} // namespace
} // namespace ZOR
