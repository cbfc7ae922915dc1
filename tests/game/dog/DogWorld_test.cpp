// The dog in a headless world with a scripted master: the dog's whole update
// runs every frame (perception, orders, activity steps, states, actions) and
// its movement physics moves it along the floor. The master is a player
// character that the tests move by hand.

#include "DogFixture.h"

#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Receptacle.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"

#include <cmath>
#include <vector>

namespace ZOR
{
namespace
{
using DogTest::DogWorld;

constexpr f32 Frame = 1.0f / 60.0f;
// Radius of the bodies' movement physics.
constexpr f32 Radius = 0.5f;

// An animated component without animation data: a requested animation
// plays at once and loops.
class PlayingAnim : public AnimatedComponent
{
public:
    void processAnim() override
    {
        if (!m_animToSet.isValid())
            return;
        m_playing = m_animToSet;
        m_animToSet.invalidate();
    }
    u32 getNumAnimsPlaying() const override { return m_playing.isValid() ? 1u : 0u; }
    StringID getAnimsPlayingName(u32) const override { return m_playing; }
    StringID getLastAnimSet() const override { return m_playing; }
    bool isInTransition() const override { return false; }
    bool isAnimToPlayFinished() const override { return false; }

private:
    StringID m_playing;
};

class DogWorldTest : public DogWorld
{
protected:
    AnimatedComponent* newDogAnim() override { return new (MemoryId::mId_Component) PlayingAnim(); }

    DogWorldTest()
    {
        // The floor is part of the physics world; the bodies stand on it.
        m_phys->insertEnvironmentPolyLine(m_floor.get(), 2, 0.0f);
        m_physTemplate.m_radius = Radius;
        makeMaster(Vec3d(0.0f, Radius, 0.0f));
        makeDog(Vec3d(2.0f, Radius, 0.0f), {}, false);
        // The walk sets the dog's speed every frame: the ground's friction
        // (level data) is kept below what a walk gains in a frame.
        m_dogPhysics->m_groundFrictionMultiplier = 0.2f;
        // The actor becomes active with its components, as the scene
        // activates it.
        m_dogActor->onBecomeActive();
    }
    ~DogWorldTest() override
    {
        removeItemPhantoms();
        m_dog->onStartDestroy(false);
        m_phys->removeEnvironmentPolyLine(m_floor.get());
    }

    // One frame of the dog and of its movement physics.
    void frame()
    {
        m_dog->Update(Frame);
        m_dogAnim->processAnim();
        m_dogPhysics->Update(Frame);
    }
    void runFor(f32 seconds)
    {
        for (f32 t = 0.0f; t < seconds; t += Frame)
            frame();
    }
    // Runs until the condition holds or the time is out; whether it held.
    template <typename Condition>
    bool runUntil(f32 seconds, Condition condition)
    {
        for (f32 t = 0.0f; t < seconds; t += Frame)
        {
            if (condition())
                return true;
            frame();
        }
        return condition();
    }

    // The player's order: the dog's actor receives it as the player sends it.
    void order(const Actor* target)
    {
        LKF_EventObey obey;
        obey.setOrderKind(LKF_EventObey::act);
        obey.setSender(refOf(m_master));
        obey.setActivator(refOf(target));
        m_dogActor->onEvent(&obey);
    }

    u32 activity() const { return m_dog->getActivity(); }
    f32 dogX() const { return m_dogActor->get2DPos().x; }
};

TEST_F(DogWorldTest, TheDogStartsWaitingForTheMapThenRoamsAfterFiveSeconds)
{
    runFor(4.9f);
    EXPECT_TRUE(m_dog->m_initialised);
    EXPECT_EQ(activity(), u32(DOG_Activity_WaitingInitMap));
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateWait);
    runFor(0.2f);
    EXPECT_EQ(activity(), u32(DOG_Activity_Roaming));
    frame();
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateRoaming);
}

TEST_F(DogWorldTest, AWaitingDogRoamsAfterOneSecond)
{
    frame();
    m_dog->SetActivity(DOG_Activity_Waiting);
    runFor(0.9f);
    EXPECT_EQ(activity(), u32(DOG_Activity_Waiting));
    runFor(0.2f);
    EXPECT_EQ(activity(), u32(DOG_Activity_Roaming));
}

TEST_F(DogWorldTest, EachActivityRunsItsState)
{
    frame();
    const struct
    {
        u32 activity;
        const State* state;
    } cases[] = {
        {DOG_Activity_Waiting, &m_dog->m_stateWait},
        {DOG_Activity_Roaming, &m_dog->m_stateRoaming},
        {DOG_Activity_Playing, &m_dog->m_statePlaying},
        {DOG_Activity_Digging, &m_dog->m_stateScent},
        {DOG_Activity_BeCaress, &m_dog->m_stateDoAction},
        {DOG_Activity_Slave, &m_dog->m_stateSlave},
        {DOG_Activity_Obey, &m_dog->m_stateWaitOrder},
        {DOG_Activity_Grabbing, &m_dog->m_stateGrab},
        {DOG_Activity_Follow, &m_dog->m_stateFollow},
        {DOG_Activity_Disturb, &m_dog->m_stateDoAction},
        {DOG_Activity_Flee, &m_dog->m_stateFlee},
        {DOG_Activity_Refuse, &m_dog->m_stateDoAction},
        {DOG_Activity_ConfrontGuard, &m_dog->m_stateConfront},
        {DOG_Activity_Danger, &m_dog->m_stateDoAction},
        {DOG_Activity_PlayWithMaster, &m_dog->m_stateDoAction},
        {DOG_Activity_GoThere, &m_dog->m_stateDoAction},
        {DOG_Activity_ICannot, &m_dog->m_stateDoAction},
        {DOG_Activity_ICannotWait, &m_dog->m_stateDoAction},
        {DOG_Activity_WaitingInitMap, &m_dog->m_stateWait},
        {DOG_Activity_GoDepth, &m_dog->m_stateGoDepth},
        {DOG_Activity_Pulling, &m_dog->m_statePull},
        {DOG_Activity_Locked, &m_dog->m_stateWait},
        {DOG_Activity_Activate, &m_dog->m_stateActivate},
        {DOG_Activity_Exchange, &m_dog->m_stateExchange},
    };
    // The lever and the receptacle states need their target.
    auto* lever = new (MemoryId::mId_Component) LKF_Lever();
    lever->setItemType(9);
    Actor* leverActor = placeActor(Vec3d(4.0f, Radius, 0.0f), {lever});
    auto* receptacle = new (MemoryId::mId_Component) LKF_Receptacle();
    receptacle->setItemType(9);
    Actor* receptacleActor = placeActor(Vec3d(4.0f, Radius, 0.0f), {receptacle});
    for (const auto& c : cases)
    {
        m_dog->m_grabTarget = c.activity == DOG_Activity_Activate   ? refOf(leverActor)
                              : c.activity == DOG_Activity_Exchange ? refOf(receptacleActor)
                                                                    : ActorRef();
        m_dog->m_activity = c.activity;
        m_dog->m_activityTime = 0.0f;
        m_dog->StateActionController::update(Frame);
        EXPECT_EQ(m_dog->m_currentState, c.state) << "activity " << c.activity;
    }
}

TEST_F(DogWorldTest, AnOrderTakesTheDogToItsTargetWhereItWaits)
{
    frame();
    const f32 startX = dogX();
    Actor* crate = placeItem(2, Vec3d(6.0f, Radius, 0.0f));
    crate->onBecomeActive();
    order(crate);
    ASSERT_EQ(activity(), u32(DOG_Activity_Obey));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(crate));
    EXPECT_EQ(m_dog->m_obeyTargetPos, Vec2d(6.0f, Radius));
    runFor(1.0f);
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateWaitOrder);
    EXPECT_EQ(m_dog->m_currentAction, &m_dog->m_actionGoto);
    EXPECT_EQ(m_dog->m_targetPos, Vec2d(6.0f, Radius));
    EXPECT_TRUE(m_dog->IsInWaitingOrder() || m_dog->m_stateWaitOrder.m_phase >= 3);
    EXPECT_GT(dogX(), startX) << "the dog walks towards the crate";
    // At the crate the dog stops and waits there.
    EXPECT_TRUE(runUntil(5.0f, [&] { return m_dog->m_currentAction == &m_dog->m_actionWait; }));
    runFor(0.5f);
    EXPECT_NEAR(dogX(), 6.0f, 0.25f);
    EXPECT_EQ(activity(), u32(DOG_Activity_Obey));
}

TEST_F(DogWorldTest, ACallBackLandsATenthShortOfTheMaster)
{
    frame();
    m_dogActor->set2DPos(Vec2d(5.0f, Radius));
    m_master->set2DPos(Vec2d(1.0f, Radius));
    order(m_master);
    ASSERT_EQ(activity(), u32(DOG_Activity_Obey));
    EXPECT_NEAR(m_dog->m_obeyTargetPos.x, 1.1f, 1e-5f);
    EXPECT_NEAR(m_dog->m_obeyTargetPos.y, Radius, 1e-5f);
}

TEST_F(DogWorldTest, AGrenadeInTheFearBoxMakesTheDogFlee)
{
    frame();
    m_dog->SetActivity(DOG_Activity_Roaming);
    auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
    grenade->setFuseLimit(3.0f);
    grenade->setFuseTime(1.0f);
    Actor* thrown = placeActor(Vec3d(dogX() + 1.5f, Radius, 0.0f), {grenade});
    addPhantom(thrown);
    frame();
    EXPECT_EQ(activity(), u32(DOG_Activity_Flee));
    EXPECT_EQ(m_dog->m_dangerSource, refOf(thrown));
    frame();
    EXPECT_EQ(m_dog->m_currentState, &m_dog->m_stateFlee);

    // Once it has exploded the dog goes back to roaming.
    grenade->setExploded(true);
    frame();
    EXPECT_EQ(activity(), u32(DOG_Activity_Roaming));
}

TEST_F(DogWorldTest, AnOrderReceivedWhilePullingIsCarriedOutWhenPullingEnds)
{
    frame();
    Actor* crate = placeItem(2, Vec3d(-4.0f, 0.0f, 0.0f));
    crate->onBecomeActive();
    m_dog->SetActivity(DOG_Activity_Pulling);
    order(crate);
    EXPECT_EQ(activity(), u32(DOG_Activity_Pulling));
    EXPECT_EQ(m_dog->m_bufferedOrder, refOf(crate));

    // The pull ends (as its state ends it): the next frame carries the order
    // out.
    m_dog->SetActivity(DOG_Activity_Waiting);
    frame();
    EXPECT_EQ(activity(), u32(DOG_Activity_Obey));
    EXPECT_EQ(m_dog->m_obeyTarget, refOf(crate));
    EXPECT_FALSE(m_dog->m_bufferedOrder.isValid());
}
} // namespace
} // namespace ZOR
