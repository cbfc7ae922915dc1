// Reused events of level objects, creatures and the sling shot.
#include "GameEventTestSupport.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Creature.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kCreatureEvents = {
    GAME_EVENT(QD2_EventBindRope, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSetHideCage, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryCanStack, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryPimbleCanInteract, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventStack, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSpawnFromLeafScrew, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventLeafScrewRewardIsGiven, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventMagicCurveSetState, &noPayload, nullptr, Event),
    // releaser, releaseFlag.
    GAME_EVENT(
        QD2_EventReleasePrisoner, [](PayloadWriter& w) { w.u(ObjectRef::InvalidRef.getValue()).b(false); },
        [](Event& e)
        {
            static_cast<QD2_EventReleasePrisoner&>(e).setReleaser(ObjectRef(0x0A0B0C0Du));
            static_cast<QD2_EventReleasePrisoner&>(e).setReleaseFlag(true);
        },
        Event),
    GAME_EVENT(
        QD2_EventTicklePrisoner, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventTicklePrisoner&>(e).setTickle(true); }, Event),
    GAME_EVENT(QD2_EventSnap, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventSwitchDragonState, [](PayloadWriter& w) { w.u(1); },
        [](Event& e) { static_cast<QD2_EventSwitchDragonState&>(e).setState(3); }, Event),
    GAME_EVENT(
        QD2_EventDragonDeathZoneActivation, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventDragonDeathZoneActivation&>(e).setActive(true); }, Event),
    GAME_EVENT(
        QD2_EventDragonSwitchAnimation, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        [](Event& e) { static_cast<QD2_EventDragonSwitchAnimation&>(e).setAnimation(StringID("ROAR")); }, Event),
    GAME_EVENT(QD2_EventSlingShot, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSlingShotInit, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSlingShotUnlockPimble, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQuerySimulationInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryCanReceiveHit, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventRequestInteractivity, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventInteraction, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSlingShotCaught, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSlingShotRelease, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsAnimFinished, &noPayload, nullptr, Event),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventQueryCanBeAttacked),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventAttackGranted),
    GAME_EVENT(
        QD2_EventSetSpikyFlower, [](PayloadWriter& w) { w.u(0); },
        [](Event& e) { static_cast<QD2_EventSetSpikyFlower&>(e).setState(2); }, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsCreature, kCreatureEvents)

// The two classes that keep Event's Serialize write, in every form, the very
// bytes of a plain Event with the same sender; their answers never travel.
TEST(ReusedEventsCreature, AttackEventsAreWrittenAsAPlainEvent)
{
    Event plain;
    plain.setSender(ObjectRef(0x11223344u));
    QD2_EventQueryCanBeAttacked query;
    query.setSender(ObjectRef(0x11223344u));
    query.setCanBeAttacked(false);
    QD2_EventAttackGranted granted;
    granted.setSender(ObjectRef(0x11223344u));
    for (u32 flags : {0x8u, 0x80u})
    {
        EXPECT_EQ(writeInPlace(query, flags), writeInPlace(plain, flags)) << flags;
        EXPECT_EQ(writeBinary(query, flags), writeBinary(plain, flags)) << flags;
        EXPECT_EQ(writeInPlace(granted, flags), writeInPlace(plain, flags)) << flags;
    }
    QD2_EventQueryCanBeAttacked copy;
    ASSERT_TRUE(readBinary(writeBinary(query, 0x80), copy, 0x40));
    EXPECT_TRUE(copy.getCanBeAttacked());
    EXPECT_EQ(copy.getSender().getValue(), 0x11223344u);
}

// Nobody in the program answers these queries: sent to an actor with no
// listener they come back with their defaults.
TEST(ReusedEventsCreature, UnansweredQueriesKeepTheirDefaults)
{
    Actor actor;
    QD2_EventQueryCanReceiveHit receiveHit;
    QD2_EventQueryCanBeAttacked attacked;
    QD2_EventQueryCanStack stack;
    QD2_EventQueryPimbleCanInteract interact;
    QD2_EventQueryIsAnimFinished finished;
    for (Event* query : std::initializer_list<Event*>{&receiveHit, &attacked, &stack, &interact, &finished})
        actor.onEvent(query);
    EXPECT_TRUE(receiveHit.getCanReceiveHit());
    EXPECT_TRUE(attacked.getCanBeAttacked());
    EXPECT_FALSE(stack.getCanStack());
    EXPECT_FALSE(interact.getCanInteract());
    EXPECT_FALSE(finished.getFinished());
}
