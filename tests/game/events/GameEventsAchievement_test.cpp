// Achievement and statistics events: identity, golden payloads written from
// the class descriptions, round trips, creation from data for the classes
// level data sends, and the game-and-watch death that is an EventGeneric in
// C++ but a plain Event to class tests and in its payload.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kAchievementEvents = {
    GAME_EVENT(LKF_EventPlatoonSaved, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventTractorDestroyed, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventGlimmerOfHope, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventKingOfTheHill, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventYpresSong, &noPayload, nullptr, Event),
    GAME_EVENT(LKF_EventLaundryBags, &noPayload, nullptr, Event),
    // Its chain skips EventGeneric: only its own id and Event's answer.
    GAME_EVENT(LKF_EventGameAndWatchIsDead, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(
        LKF_EventKeldHealed, [](PayloadWriter& w) { w.u(0xFFFFFFFFu).b(false); },
        FILL(LKF_EventKeldHealed, x.setMissedCount(0); x.setHealed(true)), Event),
    GAME_EVENT_CODE_ONLY(
        LKF_EventTaxiMissionDone, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        FILL(LKF_EventTaxiMissionDone, x.setHitCount(0)), Event),
    GAME_EVENT_CODE_ONLY(LKF_EventGermanStealthKill, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(
        LKF_EventPetOrder, [](PayloadWriter& w) { w.b(false); }, FILL(LKF_EventPetOrder, x.setPetting(true)), Event),
};

} // namespace

GAME_EVENT_CATALOGUE_TESTS(AchievementEvents, kAchievementEvents)

TEST(AchievementEvents, GameAndWatchDeathIsNoGenericSignal)
{
    TestEventFactory factory;
    factory.add(kAchievementEvents);

    LKF_EventGameAndWatchIsDead dead;
    EXPECT_FALSE(dead.getId().isValid());
    // The activator of EventGeneric, copied from the fatal hit.
    dead.setActivator(ObjectRef(0x0A0Bu));
    EXPECT_EQ(dead.getActivator().getValue(), 0x0A0Bu);

    Actor actor;
    CountingListener generic, own;
    actor.registerEvent(EventGeneric::GetClassCRCStatic(), &generic);
    actor.registerEvent(LKF_EventGameAndWatchIsDead::GetClassCRCStatic(), &own);
    actor.onEvent(&dead);
    EXPECT_EQ(generic.calls, 0);
    EXPECT_EQ(own.calls, 1);

    EventManager manager;
    CountingListener broadcastGeneric;
    manager.registerEvent(EventGeneric::GetClassCRCStatic(), &broadcastGeneric);
    manager.broadcastEvent(&dead);
    EXPECT_EQ(broadcastGeneric.calls, 0);

    // Whatever its generic fields hold, data carries the sender alone.
    dead.setId(StringID(0x1234u));
    dead.setValue(true);
    dead.setSender(ObjectRef(0x0506u));
    EXPECT_EQ(writeBinary(dead, 0x80), PayloadWriter().u(0x0506u).out.bytes);
    EXPECT_TRUE(writeBinary(dead, 0x8).empty());
}
