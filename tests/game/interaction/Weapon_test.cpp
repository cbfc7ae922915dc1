// The manned weapon: the barrel turned by a finger only after it rested on
// the weapon, pad turning and its dead zone, firing and the reload clock,
// the player lock and the vehicle settings, the ballistic aim on a target
// (and the data that would take it out of range), and the hits that put it
// out of action.

#include "CombatWorld.h"
#include "SkeletalRig.h"

#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/Weapon.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameActions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
class WeaponTest : public CombatWorld
{
protected:
    LKF_Weapon* weapon(const char* projectile = "actors/shell.act")
    {
        Actor* actor = placed("weapon", Vec3d(0.0f, 0.0f, 0.0f));
        auto* component = add<LKF_Weapon>(actor, &m_template);
        component->m_inputEnabled = true;
        component->m_rotationStep = 0.2f;
        component->m_minAngle = 0.0f;
        component->m_maxAngle = 1.0f;
        component->m_projectilePath = Path(projectile);
        component->onFinalizeLoad();
        component->onBecomeActive();
        component->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        m_destroyOnExit.push_back(component);
        return component;
    }
    static void touch(LKF_Weapon* w, u32 state, const Vec2d& at)
    {
        TouchDataList touches;
        TouchData data;
        data.state = state;
        data.screenPos = at;
        touches.push_back(data);
        w->Receive(touches);
    }

    LKF_Weapon_Template m_template;
    TestClock m_clock;
};

TEST_F(WeaponTest, TheBarrelTurnsByTouchOnlyAfterTheHoldDelay)
{
    LKF_Weapon* w = weapon();
    EXPECT_EQ(w->getItemType(), LKF_Weapon::ItemType_Weapon);
    touch(w, TouchData::State_Began, Vec2d(2.5f, 0.0f));
    EXPECT_FALSE(w->isHolding()) << "2.5 units away";

    // Pressed, moved at once, released early: nothing.
    touch(w, TouchData::State_Began, Vec2d(1.0f, 0.0f));
    EXPECT_TRUE(w->isHolding());
    w->Update(0.2f);
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.0f) << "still within the hold delay";
    touch(w, TouchData::State_Ended, Vec2d(3.0f, 4.5f));
    EXPECT_FALSE(w->isHolding());
    EXPECT_TRUE(w->getProjectiles().empty());

    // Held, then released without a drag: no shot.
    touch(w, TouchData::State_Began, Vec2d(1.0f, 0.0f));
    w->Update(0.4f);
    touch(w, TouchData::State_Ended, Vec2d(1.0f, 0.0f));
    EXPECT_TRUE(w->getProjectiles().empty());

    // Held, dragged: the barrel turns towards the finger by at most a step
    // per touch; the release fires.
    touch(w, TouchData::State_Began, Vec2d(1.0f, 0.0f));
    w->Update(0.31f);
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f)); // 45 degrees from the muzzle
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.2f);
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f));
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f));
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f));
    touch(w, TouchData::State_Moved, Vec2d(3.0f, 4.5f));
    EXPECT_NEAR(w->GetCannonRawAngle(), 0.7853982f, 1e-5f) << "the last step is what is left";
    touch(w, TouchData::State_Moved, Vec2d(0.0f, 10.0f));
    touch(w, TouchData::State_Moved, Vec2d(0.0f, 10.0f));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 1.0f) << "never beyond the upper limit";
    EXPECT_TRUE(w->isDragged());
    touch(w, TouchData::State_Ended, Vec2d(0.0f, 10.0f));
    EXPECT_EQ(w->getProjectiles().size(), 1u);
    EXPECT_TRUE(w->isLaunchPending());

    // Not in use: touches are not taken.
    w->setStatus(LKF_InteractiveGenComponent::Status_Free);
    touch(w, TouchData::State_Began, Vec2d(1.0f, 0.0f));
    EXPECT_FALSE(w->isHolding());
}

TEST_F(WeaponTest, PadTurningFiringAndTheReloadClock)
{
    LKF_Weapon* w = weapon();
    w->Receive(0, 0.5f, StringID(GameActions::MoveY));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.0f) << "dead zone";
    w->Receive(0, 0.75f, StringID(GameActions::MoveY));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.15f);
    w->Receive(0, 0.25f, StringID(GameActions::CamY));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.2f) << "no dead zone on the second axis";
    w->Receive(0, 1.0f, StringID(GameActions::Down));
    w->Receive(0, 1.0f, StringID(GameActions::Down));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.0f) << "clamped at the lower limit";

    m_clock.now = 100.0;
    w->Receive(0, 1.0f, StringID(GameActions::PressButtonA));
    m_clock.now = 101.0;
    w->Receive(0, 1.0f, StringID(GameActions::FireAlt));
    EXPECT_EQ(w->getProjectiles().size(), 1u) << "reloading";
    m_clock.now = 102.5;
    w->Receive(0, 1.0f, StringID(GameActions::FireAlt));
    EXPECT_EQ(w->getProjectiles().size(), 2u);

    // The newest shell is placed and launched along the barrel.
    w->Update(0.1f);
    EXPECT_FALSE(w->isLaunchPending());
    const std::vector<Actor*> shells = pools().spawnedOf("shell");
    ASSERT_EQ(shells.size(), 2u);
    const LKF_Obus* shell = shells.back()->GetComponent<LKF_Obus>();
    EXPECT_EQ(shell->getLauncher(), ActorRef(w->getActor()->getRef()));
    EXPECT_NEAR(shells.back()->getPos().y, 1.5f, 1e-5f) << "at the muzzle";
}

// A fired grenade is guided from the muzzle to the target's position.
TEST_F(WeaponTest, AGrenadeIsGuidedFromTheMuzzleToTheTarget)
{
    LKF_Weapon* w = weapon("actors/grenade.act");
    Actor* target = placed("target", Vec3d(6.0f, 1.0f, 0.0f));
    w->SetTarget(ActorRef(target->getRef()));
    m_clock.now = 100.0;
    w->Receive(0, 1.0f, StringID(GameActions::PressButtonA));
    w->Update(0.1f);
    EXPECT_FALSE(w->isLaunchPending());
    const std::vector<Actor*> grenades = pools().spawnedOf("grenade");
    ASSERT_EQ(grenades.size(), 1u);
    const LKF_Grenade* grenade = grenades[0]->GetComponent<LKF_Grenade>();
    ASSERT_TRUE(grenade->isGuided());
    EXPECT_EQ(grenade->getGuideTarget(), Vec3d(6.0f, 1.0f, 0.0f));
    const Vec2d muzzle = w->GetCannonPos();
    EXPECT_EQ(grenade->getGuideOrigin(), Vec3d(muzzle.x, muzzle.y, 0.0f));
}

TEST_F(WeaponTest, TheEleventhProjectileSendsTheOldestAway)
{
    LKF_Weapon* w = weapon();
    for (int shot = 0; shot < 11; ++shot)
    {
        m_clock.now += 3.0;
        w->Receive(0, 1.0f, StringID(GameActions::PressButtonA));
    }
    const std::vector<Actor*> shells = pools().spawnedOf("shell");
    ASSERT_EQ(shells.size(), 11u);
    EXPECT_EQ(w->getProjectiles().size(), 10u);
    EXPECT_TRUE(gone(shells[0]));
    EXPECT_FALSE(gone(shells[1]));
    EXPECT_EQ(w->getProjectiles()[0], ActorRef(shells[1]->getRef()));
}

TEST_F(WeaponTest, ALockStopsThePadAndTheUnlockRestoresTheLatestSettings)
{
    LKF_Weapon* w = weapon();
    LKF_EventLockPlayers lock;
    lock.setLock(true);
    w->getActor()->onEvent(&lock);
    EXPECT_FALSE(w->m_canFire);
    EXPECT_FALSE(w->m_canRotate);
    w->Receive(0, 1.0f, StringID(GameActions::Up));
    EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), 0.0f);
    EXPECT_FALSE(w->CanFire());

    LKF_VehicleSettings_Evt settings;
    settings.setFireEnabled(false);
    settings.setAimEnabled(true);
    w->getActor()->onEvent(&settings);
    LKF_EventLockPlayers unlock;
    unlock.setLock(false);
    w->getActor()->onEvent(&unlock);
    EXPECT_FALSE(w->m_canFire);
    EXPECT_TRUE(w->m_canRotate);
}

// dx = 5, gravity scale 1: the aim is half the arc sine of dx / v; a speed
// of 0 or a target out of reach leaves the barrel where it is.
TEST_F(WeaponTest, TheBallisticAimStaysWithinTheArcSine)
{
    LKF_Weapon* w = weapon();
    w->setCannonAngle(0.3f);
    Actor* target = placed("target", Vec3d(5.0f, 0.0f, 0.0f));
    w->SetTarget(ActorRef(target->getRef()));
    Actor* projectile = placed("projectile", Vec3d(0.0f, 0.0f, 0.0f));
    add<StickToPolylinePhysComponent>(projectile);
    auto* shell = add<LKF_Obus>(projectile);
    const struct
    {
        f32 speed;
        f32 angle;
    } cases[] = {{0.0f, 0.3f},
                 {2.0f, 0.3f},
                 {10.0f, 0.5f * std::asin(0.5f)},
                 {5.0f, 0.5f * std::asin(1.0f)},
                 // A backward speed aims below the lowest angle: held at it.
                 {-10.0f, 0.0f}};
    for (const auto& c : cases)
    {
        w->setCannonAngle(0.3f);
        shell->m_launchSpeed = c.speed;
        w->aimBallistic(projectile);
        EXPECT_FALSE(std::isnan(w->GetCannonRawAngle())) << c.speed;
        EXPECT_FLOAT_EQ(w->GetCannonRawAngle(), c.angle) << c.speed;
    }
}

TEST_F(WeaponTest, ExplosionHitsPutItOutOfActionButNotItsOwnShells)
{
    LKF_Weapon* w = weapon();
    w->Receive(0, 1.0f, StringID(GameActions::PressButtonA));
    ASSERT_EQ(w->getProjectiles().size(), 1u);
    LKF_EventHit own;
    own.setHitType(HitType::explosion);
    own.setSender(w->getProjectiles()[0]);
    w->getActor()->onEvent(&own);
    EXPECT_TRUE(w->isEnabled()) << "its own shell";
    LKF_EventHit impact;
    impact.setHitType(HitType::impact);
    w->getActor()->onEvent(&impact);
    EXPECT_TRUE(w->isEnabled()) << "not an explosion";
    LKF_EventHit blast;
    blast.setHitType(HitType::explosion);
    w->getActor()->onEvent(&blast);
    EXPECT_FALSE(w->isEnabled());

    // With a breakable, only a broken one takes it out.
    LKF_Weapon* armoured = weapon();
    auto* breakable = add<LKF_Breakable>(armoured->getActor());
    armoured->onBecomeActive();
    armoured->getActor()->onEvent(&blast);
    EXPECT_TRUE(armoured->isEnabled());
    breakable->setBroken(true);
    armoured->getActor()->onEvent(&blast);
    EXPECT_FALSE(armoured->isEnabled());
}
// A broken weapon freezes: it stops updating, and so does its IK component,
// whose driven bones go back to the animation first.
TEST_F(WeaponTest, ABrokenWeaponHandsItsBarrelBoneBackAndFreezes)
{
    LKF_Weapon* w = weapon();
    Actor* actor = w->getActor();
    AnimLightComponent_Template animTemplate;
    auto* anim = add<AnimLightComponent>(actor, &animTemplate);
    auto* ik = add<BasicIKComponent>(actor);
    auto* breakable = add<LKF_Breakable>(actor);
    for (ActorComponent* component : {static_cast<ActorComponent*>(anim), static_cast<ActorComponent*>(ik)})
        component->onActorLoaded(Pickable::HotReloadType_None);
    test::SkeletalRig rig{{"root", "barrel"}};
    test::RigTrackDesc pose;
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
    rig.addTrack(pose);
    rig.attach(*anim);
    w->onBecomeActive();
    ik->setBoneAngle(StringID("barrel"), 0.5f);
    ASSERT_EQ(ik->getBoneAngles().size(), 1u);

    breakable->setBroken(true);
    w->Update(0.1f);
    EXPECT_TRUE(ik->getBoneAngles().empty());
    EXPECT_TRUE(ik->isUpdateDisabled());
    EXPECT_TRUE(w->isUpdateDisabled());
}
} // namespace
