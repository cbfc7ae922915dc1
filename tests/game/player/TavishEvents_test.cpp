// The player character's event handling: hits and deaths, game over, the
// dead state, hide and stealth counters, locking, the checkpoint option flags,
// the dog's teleport and the warning flare.

#include "TavishEventsWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

using namespace ZOR;
using namespace ZOR::TavishEventsTest;
using namespace ZOR::TavishState;

namespace
{
class TavishEventsTest : public TavishEventsWorld
{
protected:
    // A hit of that kind from a hitter on the given side of the character.
    void hit(u32 kind, bool hitterOnRight, bool avoidable = false)
    {
        Actor* hitter = actor(m_player->getPos() + Vec3d(hitterOnRight ? 3.0f : -3.0f, 0.0f, 0.0f));
        LKF_EventHit event;
        event.setHitType(static_cast<HitType>(kind));
        event.setAvoidable(avoidable);
        event.setSender(hitter->getRef());
        m_tavish->onEvent(&event);
    }
    void hidePlayer(bool hide, bool stealth)
    {
        LKF_EventHidePlayer event;
        event.setHide(hide);
        event.setSneakMode(stealth);
        m_tavish->onEvent(&event);
    }
    void lock(bool on, bool hide, LKF_EventLockPlayers::Facing facing)
    {
        LKF_EventLockPlayers event;
        event.setLock(on);
        event.setHide(hide);
        event.setFacing(facing);
        m_tavish->onEvent(&event);
    }
};

TEST_F(TavishEventsTest, HitKindAndSideGiveTheDeathKind)
{
    struct Case
    {
        u32 state;
        u32 kind;
        bool facingLeft;
        bool hitterOnRight;
        bool dies;
        u32 deathKind;
    };
    const Case cases[] = {
        {STATE_IDLE, 1, false, true, true, 1},     {STATE_IDLE, 1, false, false, true, 4},
        {STATE_IDLE, 1, true, true, true, 4},      {STATE_IDLE, 1, true, false, true, 1},
        {STATE_MOVE, 64, false, false, true, 3},   {STATE_IDLE, 33, false, false, true, 6},
        {STATE_IDLE, 256, false, true, true, 7},   {STATE_IDLE, 512, true, true, true, 8},
        {STATE_IDLE, 32, false, true, false, 0},   {STATE_IDLE, 128, false, true, false, 0},
        {STATE_GODEPTH, 1, false, true, false, 0}, {STATE_DRIVE, 2, false, true, false, 0},
        {STATE_DRIVE, 128, false, true, false, 0}, {STATE_DRIVE, 32, false, true, true, 1},
        {STATE_DRIVE, 64, false, false, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << std::hex << c.state << std::dec << " kind " << c.kind << " left "
                                        << c.facingLeft << " right " << c.hitterOnRight);
        setState(c.state);
        m_tavish->m_deathKind = 0;
        m_player->setIsFlipped(c.facingLeft);
        hit(c.kind, c.hitterOnRight);
        EXPECT_EQ(state(), c.dies ? STATE_DEAD : c.state);
        EXPECT_EQ(m_tavish->m_deathKind, c.deathKind);
    }
}

TEST_F(TavishEventsTest, AnAvoidableHitSparesOnlyAHiddenCharacter)
{
    m_tavish->setHidden(true);
    hit(1, true, true);
    EXPECT_EQ(state(), STATE_IDLE);
    hit(1, true, false);
    EXPECT_EQ(state(), STATE_DEAD);

    setState(STATE_IDLE);
    m_tavish->setHidden(false);
    hit(1, true, true);
    EXPECT_EQ(state(), STATE_DEAD);
}

TEST_F(TavishEventsTest, GameOverRestoresAtOnceOrKillsWithItsKind)
{
    LKF_EventGameOver restart;
    restart.setDeathKind(LKF_EventGameOver::restart);
    m_tavish->onEvent(&restart);
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_TRUE(manager().isSequencePlaying(&manager().getRestoreDeathSequence()));

    LKF_EventGameOver detected;
    detected.setDeathKind(LKF_EventGameOver::deathDetected);
    setState(STATE_GODEPTH);
    m_tavish->onEvent(&detected);
    EXPECT_EQ(state(), STATE_GODEPTH);
    setState(STATE_MOVE);
    m_tavish->onEvent(&detected);
    EXPECT_EQ(state(), STATE_DEAD);
    EXPECT_EQ(m_tavish->m_deathKind, 5u);
}

TEST_F(TavishEventsTest, WhileDeadOnlyTheDeathMarkerIsRecorded)
{
    setState(STATE_DEAD);
    m_tavish->m_walkTarget = Vec2d(4.0f, 0.0f);

    EventTeleport teleport;
    m_tavish->onEvent(&teleport);
    hidePlayer(true, true);
    lock(false, false, LKF_EventLockPlayers::faceLeft);
    AnimGameplayEvent other;
    other.m_name = StringID("MRK_OTHER");
    m_tavish->onEvent(&other);
    EXPECT_FALSE(m_tavish->m_deathMarker);

    EXPECT_EQ(state(), STATE_DEAD);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(4.0f, 0.0f));
    EXPECT_EQ(m_tavish->m_hideCount, 0);
    EXPECT_FALSE(m_tavish->getHidden());
    EXPECT_FALSE(m_player->isFlipped());

    AnimGameplayEvent marker;
    marker.m_name = StringID(0xB5E73F21u);
    m_tavish->onEvent(&marker);
    EXPECT_TRUE(m_tavish->m_deathMarker);
}

TEST_F(TavishEventsTest, HideRequestsAreCountedAndGlobalHidingIsNot)
{
    listen(LKF_EventDisableNPCCollision::GetClassCRCStatic());
    hidePlayer(true, true);
    hidePlayer(true, true);
    EXPECT_TRUE(m_tavish->getHidden());
    EXPECT_TRUE(m_tavish->m_stealth);
    ASSERT_EQ(m_tavish->m_colorFades.size(), 2u);
    EXPECT_EQ(m_tavish->m_colorFades.back().requester, LKF_Tavish::k_fadeHidden);

    hidePlayer(false, false);
    EXPECT_TRUE(m_tavish->getHidden());
    EXPECT_TRUE(m_tavish->m_stealth);
    hidePlayer(false, false);
    EXPECT_FALSE(m_tavish->getHidden());
    EXPECT_FALSE(m_tavish->m_stealth);
    EXPECT_FALSE(m_tavish->hasColorFadeRequest(LKF_Tavish::k_fadeHidden));
    EXPECT_EQ(m_recorder.count(LKF_EventDisableNPCCollision::GetClassCRCStatic()), 4u);

    hidePlayer(true, false);
    hidePlayer(true, false);
    EventHidePlayers show;
    show.setHide(false);
    m_tavish->onEvent(&show);
    EXPECT_FALSE(m_tavish->getHidden());
    EXPECT_EQ(m_tavish->m_hideCount, 2);
}

TEST_F(TavishEventsTest, AShowWithoutItsHideDoesNotMakeTheNextHideLast)
{
    hidePlayer(false, false);
    EXPECT_EQ(m_tavish->m_hideCount, 0);
    EXPECT_EQ(m_tavish->m_stealthCount, 0);
    hidePlayer(true, true);
    hidePlayer(false, false);
    EXPECT_FALSE(m_tavish->getHidden());
    EXPECT_FALSE(m_tavish->m_stealth);
}

TEST_F(TavishEventsTest, HidingInStealthStopsTheWalk)
{
    setState(STATE_MOVE);
    m_tavish->m_moveMode = 2;
    hidePlayer(true, true);
    EXPECT_EQ(m_tavish->m_moveMode, 3u);

    setState(STATE_HIT);
    m_tavish->m_moveMode = 2;
    hidePlayer(true, true);
    EXPECT_EQ(m_tavish->m_moveMode, 2u);
}

TEST_F(TavishEventsTest, LockAndUnlockSetStateFacingAndDepth)
{
    manager().setCameraZoomTarget(2.5f);
    lock(true, false, LKF_EventLockPlayers::keep);
    EXPECT_EQ(state(), STATE_LOCKED);
    EXPECT_FALSE(m_tavish->m_feedbackEnabled);
    EXPECT_FLOAT_EQ(manager().getCameraZoomTarget(), 1.0f);

    struct Case
    {
        LKF_EventLockPlayers::Facing facing;
        bool flippedBefore;
        bool flippedAfter;
    };
    const Case cases[] = {
        {LKF_EventLockPlayers::faceRight, true, false},
        {LKF_EventLockPlayers::faceLeft, false, true},
        {LKF_EventLockPlayers::keep, true, true},
        {LKF_EventLockPlayers::keep, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.facing));
        setState(STATE_LOCKED);
        m_player->setIsFlipped(c.flippedBefore);
        m_tavish->m_savedDepth = 4.0f;
        m_tavish->m_walkTarget = Vec2d(3.0f, 1.0f);
        lock(false, false, c.facing);
        EXPECT_EQ(state(), STATE_IDLE);
        EXPECT_EQ(m_player->isFlipped(), c.flippedAfter);
        EXPECT_FLOAT_EQ(m_player->getDepth(), 4.0f);
        EXPECT_EQ(m_tavish->m_savedDepth, LKF_Tavish::k_noSavedDepth);
        EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
        EXPECT_EQ(m_tavish->m_moveMode, 3u);
        EXPECT_TRUE(m_tavish->m_feedbackEnabled);
    }

    // Hiding with the lock hides the character and forgets what it climbs.
    m_tavish->m_climbableActor = m_player->getRef();
    lock(true, true, LKF_EventLockPlayers::keep);
    EXPECT_FLOAT_EQ(m_anim->getAlpha(), 0.0f);
    EXPECT_FALSE(m_tavish->m_climbableActor.isValid());
    lock(false, false, LKF_EventLockPlayers::keep);
    EXPECT_FLOAT_EQ(m_anim->getAlpha(), 1.0f);

    // An unlock while healing keeps the state.
    setState(STATE_HEAL);
    lock(false, false, LKF_EventLockPlayers::keep);
    EXPECT_EQ(state(), STATE_HEAL);
}

TEST_F(TavishEventsTest, ALockLetsGoOfTheUsedInteractiveUnlessItIsUsedUp)
{
    struct Case
    {
        const char* name;
        bool singleUse;
        bool used;
        bool reset;
    } cases[] = {{"reusable", false, false, true},
                 {"single use, not used yet", true, false, true},
                 {"used, reusable", false, true, true},
                 {"single use and used", true, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        setState(STATE_IDLE);
        LKF_InteractiveGenComponent* used = interactive(Vec3d(2.0f, 0.0f, 0.0f), 9);
        used->setSingleUse(c.singleUse);
        used->setActivated(c.used);
        used->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        used->setEnabled(false);
        m_tavish->m_interactionActor = used->getActor()->getRef();
        lock(true, false, LKF_EventLockPlayers::keep);
        EXPECT_EQ(used->getStatus(), LKF_InteractiveGenComponent::Status_Free);
        // The reset switches it off and enables it as at start.
        EXPECT_EQ(used->isEnabled(), c.reset);
        EXPECT_EQ(used->isActivated(), c.used && !c.reset);
        lock(false, false, LKF_EventLockPlayers::keep);
    }
}

TEST_F(TavishEventsTest, LockedOrPlayingAnAnimationSkipsTheLaterEvents)
{
    for (u32 locked : {STATE_LOCKED, STATE_LOCK_AND_PLAY_ANIM})
    {
        SCOPED_TRACE(locked);
        setState(locked);
        hit(1, true);
        EXPECT_EQ(state(), locked);
        EventNoHit noHit;
        noHit.setNoHit(true);
        m_tavish->onEvent(&noHit);
        EXPECT_FALSE(m_tavish->m_noHit);
    }
}

TEST_F(TavishEventsTest, OptionFlagsZeroValuesRestoreTheTemplate)
{
    tpl().m_slowSpeed = 1.25f;
    tpl().m_throwRange = Vec2d(2.0f, 3.0f);
    LKF_EventMPCFlag flags;
    flags.altWalkSpeed = 0.5f;
    flags.defaultAim = Vec2d(4.0f, 5.0f);
    flags.noWalk = true;
    flags.sad = true;
    flags.noPadMoveLeft = true;
    flags.characterAnimSet = true;
    m_tavish->onEvent(&flags);
    EXPECT_FLOAT_EQ(m_tavish->m_curSlowSpeed, 0.5f);
    EXPECT_EQ(m_tavish->m_throwLimits, Vec2d(4.0f, 5.0f));
    EXPECT_TRUE(m_tavish->m_optNoMove);
    EXPECT_TRUE(m_tavish->m_optSad);
    EXPECT_TRUE(m_tavish->m_optNoMoveLeft);
    EXPECT_FALSE(m_tavish->m_optFlagMode); // not character 3

    setCharacter(3);
    LKF_EventMPCFlag zero;
    zero.characterAnimSet = true;
    m_tavish->onEvent(&zero);
    EXPECT_FLOAT_EQ(m_tavish->m_curSlowSpeed, 1.25f);
    EXPECT_EQ(m_tavish->m_throwLimits, Vec2d(2.0f, 3.0f));
    EXPECT_FALSE(m_tavish->m_optNoMove);
    EXPECT_TRUE(m_tavish->m_optFlagMode);
}

TEST_F(TavishEventsTest, OptionFlagsThatSlowTheCharacterStopItsWalk)
{
    for (u32 from : {STATE_MOVE, STATE_GRAB})
    {
        SCOPED_TRACE(from);
        setState(from);
        LKF_EventMPCFlag flags;
        flags.sneakMode = true;
        m_tavish->onEvent(&flags);
        EXPECT_TRUE(m_tavish->m_stealth);
        EXPECT_EQ(state(), from == STATE_GRAB ? STATE_GRAB : STATE_IDLE);
    }
}

class TavishEventsDogTest : public TavishEventsTest
{
protected:
    TavishEventsDogTest()
    {
        m_controller = new (MemoryId::mId_Component) DOGController();
        m_dog = placeActor(Vec3d(-20.0f, 0.0f, 0.0f), {m_controller});
        manager().setDog(m_dog);
        m_player->setAngle(0.25f);
    }
    void teleport(bool follow, const Vec3d& position)
    {
        LKF_EventTeleportDog event;
        event.setDogActive(follow);
        event.setPosition(position);
        m_tavish->onEvent(&event);
    }
    Actor* m_dog = nullptr;
    DOGController* m_controller = nullptr;
};

TEST_F(TavishEventsDogTest, ANearZeroPositionPutsTheDogBesideTheCharacter)
{
    m_controller->m_dogDepth = 0.5f;
    for (const Vec3d& nearZero : {Vec3d(0.0f, 0.0f, 0.0f), Vec3d(0.09f, -0.09f, 0.05f)})
    {
        m_dog->setIsRunning(false);
        m_dog->setPos(Vec3d(-20.0f, 0.0f, 0.0f));
        m_tavish->m_walkTarget = Vec2d(5.0f, 5.0f);
        teleport(true, nearZero);
        EXPECT_TRUE(m_dog->isRunning());
        EXPECT_FLOAT_EQ(m_dog->getPos().x, 11.5f);
        EXPECT_FLOAT_EQ(m_dog->getPos().y, 2.0f);
        EXPECT_FLOAT_EQ(m_dog->getDepth(), 1.5f);
        EXPECT_FLOAT_EQ(m_dog->getAngle(), 0.25f);
        EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    }
}

TEST_F(TavishEventsDogTest, AGivenPositionIsTakenAsItIsAndNoFollowTakesTheDogOut)
{
    teleport(true, Vec3d(0.0f, 0.2f, 0.0f));
    EXPECT_EQ(m_dog->getPos(), Vec3d(0.0f, 0.2f, 0.0f));
    teleport(true, Vec3d(7.0f, 1.0f, 2.0f));
    EXPECT_EQ(m_dog->getPos(), Vec3d(7.0f, 1.0f, 2.0f));

    teleport(false, Vec3d(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(m_dog->isRunning());
    EXPECT_EQ(m_dog->getPos(), Vec3d(7.0f, 1.0f, 2.0f));
}

TEST_F(TavishEventsTest, TheWarningFlareDetectsTheCharacterOnceItIsVisible)
{
    listen(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic());
    LKF_EventFlare_EffectLightStatus light;
    light.setInLight(true);
    light.setDetectionDelay(1.0f);
    m_tavish->onEvent(&light);
    m_tavish->updateWarningFlare(0.6f);
    m_tavish->updateWarningFlare(0.3f);
    EXPECT_EQ(state(), STATE_IDLE);

    m_tavish->setHidden(true);
    m_tavish->updateWarningFlare(0.3f);
    m_tavish->updateWarningFlare(0.3f);
    EXPECT_EQ(state(), STATE_IDLE);
    EXPECT_TRUE(m_tavish->m_flareActive);
    EXPECT_EQ(m_recorder.count(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic()), 0u);

    m_tavish->setHidden(false);
    m_tavish->updateWarningFlare(0.01f);
    EXPECT_EQ(state(), STATE_DEAD);
    EXPECT_EQ(m_tavish->m_deathKind, 5u);
    EXPECT_FALSE(m_tavish->m_flareActive);
    EXPECT_EQ(m_recorder.count(LKF_EventFlare_PlayerIsDetected::GetClassCRCStatic()), 1u);

    // Leaving the light stops the countdown.
    setState(STATE_IDLE);
    light.setInLight(false);
    m_tavish->onEvent(&light);
    m_tavish->updateWarningFlare(5.0f);
    EXPECT_EQ(state(), STATE_IDLE);
}

TEST_F(TavishEventsTest, GenericEventsCancelInputAndSwitchDogOrders)
{
    Actor* activator = actor(Vec3d(0.0f, 0.0f, 0.0f));
    auto generic = [&](u32 id, bool value)
    {
        EventGeneric event;
        event.setId(StringID(id));
        event.setValue(value);
        event.setActivator(activator->getRef());
        m_tavish->onEvent(&event);
    };
    m_tavish->m_walkTarget = Vec2d(1.0f, 1.0f);
    m_tavish->m_touchHeld = true;
    m_tavish->m_touchHoldTime = 0.5f;
    m_tavish->m_padStick = Vec2d(0.5f, 0.0f);
    m_tavish->m_moveMode = 2;
    generic(0x2FF804B3u, false);
    EXPECT_EQ(m_tavish->m_walkTarget, Vec2d(0.0f, 0.0f));
    EXPECT_FALSE(m_tavish->m_touchHeld);
    EXPECT_FLOAT_EQ(m_tavish->m_touchHoldTime, -1.0f);
    EXPECT_EQ(m_tavish->m_padStick, Vec2d(0.0f, 0.0f));
    EXPECT_EQ(m_tavish->m_moveMode, 0u);

    generic(0x9FFF0EA7u, false);
    EXPECT_TRUE(m_tavish->m_optDogOrdersOff);
    generic(0x664E4004u, false);
    EXPECT_FALSE(m_tavish->m_optDogOrdersOff);
    generic(0x537E9C6Du, true);
    EXPECT_TRUE(m_tavish->m_digAllowed);

    generic(0x8BDA9977u, false);
    EXPECT_EQ(m_tavish->m_ignoredActor, ActorRef(activator->getRef()));
    EXPECT_FLOAT_EQ(m_tavish->m_ignoredTime, 2.0f);
    EXPECT_TRUE(m_tavish->m_ignoreActivatorOnce);
}

TEST_F(TavishEventsTest, ModeSwitchesPlayTheirSoundStateOnlyWhenTheyChange)
{
    RecordingAudio audio;
    auto flags = [&](bool stealth, bool walkOnly)
    {
        LKF_EventMPCFlag event;
        event.sneakMode = stealth;
        event.tired = walkOnly;
        m_tavish->onEvent(&event);
    };
    const u32 stealthOn = StringID("CDA15A1B-41FA-4CA0-A9D4-1BA460BDBB60").getId();
    const u32 stealthOff = StringID("DDC350F3-9DCA-4878-8097-8AB2AFE52A7C").getId();
    const u32 walkOn = StringID("93842A6E-BEE5-4314-BCB6-638BC0CE7FBC").getId();
    const u32 walkOff = StringID("A01804D4-75F3-40EB-9682-5A6975040A05").getId();
    flags(true, false);
    flags(true, true);
    flags(true, true);
    flags(false, false);
    EXPECT_EQ(audio.played, (std::vector<u32>{stealthOn, walkOn, stealthOff, walkOff}));

    // The hide requests' stealth plays them too, once per change.
    audio.played.clear();
    hidePlayer(true, true);
    hidePlayer(true, true);
    hidePlayer(false, false);
    hidePlayer(false, false);
    EXPECT_EQ(audio.played, (std::vector<u32>{stealthOn, stealthOff}));
}

// The vehicle option takes the checkpoint's first linked vehicle: linked
// actors without a vehicle are passed over, and without any vehicle the
// character stays as he is.
TEST_F(TavishEventsTest, TheVehicleOptionTakesTheCheckpointsFirstLinkedVehicle)
{
    Actor* plain = actor(Vec3d(13.0f, 0.0f, 1.0f));
    plain->setUserFriendly(String8("plain"));
    auto* component = new (MemoryId::mId_Component) LKF_Vehicle();
    Actor* vehicle = placeActor(Vec3d(14.0f, 0.0f, 1.0f), {component});
    vehicle->setUserFriendly(String8("vehicle"));
    LKF_EventMPCFlag flags;
    flags.startInVehicle = true;
    for (bool withVehicle : {false, true})
    {
        SCOPED_TRACE(withVehicle ? "a plain actor, then a vehicle" : "a plain actor only");
        auto* links = new (MemoryId::mId_Component) LinkComponent();
        links->addChild(ObjectPath(String8("plain")));
        if (withVehicle)
            links->addChild(ObjectPath(String8("vehicle")));
        Actor* checkpoint = placeActor(Vec3d(12.0f, 0.0f, 1.0f), {links});
        manager().setCurrentCheckpoint(checkpoint);
        m_tavish->m_interactionActor = ActorRef();

        setState(STATE_DRIVE);
        m_tavish->onEvent(&flags);
        EXPECT_FALSE(m_tavish->m_interactionActor.isValid());

        setState(STATE_IDLE);
        m_tavish->onEvent(&flags);
        EXPECT_EQ(m_tavish->m_interactionActor, withVehicle ? ActorRef(vehicle->getRef()) : ActorRef());
        EXPECT_EQ(state(), withVehicle ? STATE_DRIVE : STATE_IDLE);
        EXPECT_EQ(component->isDriverInside(), withVehicle);
        manager().setCurrentCheckpoint(nullptr);
    }
}

TEST_F(TavishEventsTest, DropItemLetsTheCarriedItemGoAndMayDeactivateOrDestroyIt)
{
    LKF_InteractiveGenComponent* item = interactive(Vec3d(10.0f, 3.0f, 1.0f), 8);
    Actor* itemActor = item->getActor();
    m_tavish->m_carriedItem = itemActor->getRef();
    item->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    item->activate();
    LKF_EventDropItem drop;
    drop.setDeactivateItem(true);
    m_tavish->onEvent(&drop);
    EXPECT_FALSE(m_tavish->m_carriedItem.isValid());
    EXPECT_EQ(item->getStatus(), LKF_InteractiveGenComponent::Status_Free);
    EXPECT_FALSE(item->isActivated());
    EXPECT_FALSE(itemActor->hasStatus(Pickable::Status_DestructionRequested));

    m_tavish->m_carriedItem = itemActor->getRef();
    LKF_EventDropItem destroy;
    destroy.setDestroyItem(true);
    m_tavish->onEvent(&destroy);
    EXPECT_TRUE(itemActor->hasStatus(Pickable::Status_DestructionRequested));
}

TEST_F(TavishEventsTest, ScriptedStatesCelebrationAndMenuTouches)
{
    struct Case
    {
        u32 from;
        LKF_EventLaunchExotic::ExoticKind kind;
        u32 to;
    };
    const Case exotic[] = {
        {STATE_IDLE, LKF_EventLaunchExotic::exoticA, STATE_SCRIPTED_WALK},
        {STATE_MOVE, LKF_EventLaunchExotic::exoticB, STATE_STRIKE_RUN},
        {STATE_STRIKE_RUN, LKF_EventLaunchExotic::stop, STATE_IDLE},
    };
    for (const Case& c : exotic)
    {
        SCOPED_TRACE(c.kind);
        setState(c.from);
        LKF_EventLaunchExotic event;
        event.setExoticKind(c.kind);
        m_tavish->onEvent(&event);
        EXPECT_EQ(state(), c.to);
    }

    m_tavish->m_savedDepth = 3.0f;
    LKF_EventLaunchCelebration celebrate;
    celebrate.setPlayLinkedSequence(true);
    m_tavish->onEvent(&celebrate);
    EXPECT_EQ(state(), STATE_CELEBRATE);
    EXPECT_TRUE(m_tavish->m_celebrateWithDog);
    EXPECT_FLOAT_EQ(m_player->getDepth(), 3.0f);

    // A menu touch stops a walk and leaves other states alone.
    m_player->onBecomeActive();
    for (u32 from : {STATE_MOVE, STATE_GRAB})
    {
        SCOPED_TRACE(from);
        setState(from);
        m_tavish->m_walkTarget = Vec2d(2.0f, 0.0f);
        LKF_EventWikiTouch touch;
        m_tavish->onEvent(&touch);
        EXPECT_EQ(state(), from == STATE_MOVE ? STATE_IDLE : from);
        EXPECT_EQ(m_tavish->m_walkTarget, from == STATE_MOVE ? Vec2d(0.0f, 0.0f) : Vec2d(2.0f, 0.0f));
    }
}
} // namespace
