// The reused level-object events.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/IEventListener.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kLevelObjectEvents = {
    // enable, radius.
    GAME_EVENT(
        QD2_EventDigEnable, [](PayloadWriter& w) { w.b(true).f(-1.0f); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventDigEnable&>(e);
            x.setEnable(false);
            x.setRadius(0.0f);
        },
        Event),
    GAME_EVENT(
        QD2_EventCharmstubOfferEnd, [](PayloadWriter& w) { w.i(-1); },
        [](Event& e) { static_cast<QD2_EventCharmstubOfferEnd&>(e).setValue(3); }, Event),
    GAME_EVENT(QD2_EventAlwaysActive_Start, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAlwaysActive_Stop, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventPageTeleportProcess, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCaughtInPipe, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventEnterZDoor, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventExitZDoor, &noPayload, nullptr, QD2_EventEnterZDoor, Event),
    GAME_EVENT(QD2_EventStargateTrigger, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventStargateFinished, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventStargateActivationQuery, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventScaleTunnelTrigger, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventScaleFunnelTrigger, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventMoveOnPolylineFromNautilus, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryWindTunnelInfo, &noPayload, nullptr, Event),
};

struct Counting : IEventListener
{
    void onEvent(Event*) override { ++calls; }
    int calls = 0;
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsLevelObject, kLevelObjectEvents)

TEST(ReusedEventsLevelObject, DigEnableCheckpointBytes)
{
    QD2_EventDigEnable dig;
    EXPECT_EQ(writeBinary(dig, 0x8), (Bytes{0x00, 0x00, 0x00, 0x01, 0xBF, 0x80, 0x00, 0x00}));
}

TEST(ReusedEventsLevelObject, ExitZDoorReachesEnterListenersOnly)
{
    // Actors take registrations for classes the event factory knows.
    TestEventFactory factory;
    factory.add(kLevelObjectEvents);
    Actor actor;
    Counting onEnter, onExit;
    actor.registerEvent(QD2_EventEnterZDoor::GetClassCRCStatic(), &onEnter);
    actor.registerEvent(QD2_EventExitZDoor::GetClassCRCStatic(), &onExit);
    QD2_EventExitZDoor exit;
    actor.onEvent(&exit);
    EXPECT_EQ(onEnter.calls, 1);
    EXPECT_EQ(onExit.calls, 1);
    QD2_EventEnterZDoor enter;
    actor.onEvent(&enter);
    EXPECT_EQ(onEnter.calls, 2);
    EXPECT_EQ(onExit.calls, 1);
}

TEST(ReusedEventsLevelObject, RuntimeFieldsStartAtTheirDefaults)
{
    PoisonedPlacement<QD2_EventPageTeleportProcess> page;
    EXPECT_TRUE(page->getBegin());
    PoisonedPlacement<QD2_EventQueryWindTunnelInfo> wind;
    EXPECT_EQ(wind->getTunnelVector1(), Vec2d::Zero());
    EXPECT_EQ(wind->getTunnelVector2(), Vec2d::Zero());
    EXPECT_EQ(wind->getTunnelValue(), 0xFFFFFFFFu);
}
