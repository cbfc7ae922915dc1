// The reused movement, launch and level-object events.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kMovementEvents = {
    GAME_EVENT(QD2_EventWallJump, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryGeyserBehavior, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryCanJumpFromCurrent, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsReceivingHit, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventPushForce, [](PayloadWriter& w) { w.v2(0.0f, 0.0f); },
        [](Event& e) { static_cast<QD2_EventPushForce&>(e).setForce(Vec2d(3.0f, -4.0f)); }, Event),
    GAME_EVENT(QD2_EventSuperPunchLaunch, &noPayload, nullptr, Event),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventTriggerBounce),
    GAME_EVENT(QD2_EventQueryChildLaunch, &noPayload, nullptr, Event),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventChildLaunch),
    GAME_EVENT(QD2_EventChildLaunchAll, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTeleportUsed, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventDance, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventActivateStone, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventRescueFriendly, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsRescued, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAdversarialStartMatch, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventBulletLaunch, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventSetDirection, [](PayloadWriter& w) { w.v2(0.0f, 0.0f); },
        [](Event& e) { static_cast<QD2_EventSetDirection&>(e).setDirection(Vec2d(0.0f, -1.0f)); }, Event),
    GAME_EVENT(QD2_EventSnakeNetworkNodeReached, &noPayload, nullptr, Event),
    // breakOpen, immediate.
    GAME_EVENT(
        QD2_EventBreakableBreak, [](PayloadWriter& w) { w.b(true).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventBreakableBreak&>(e);
            x.setBreakOpen(false);
            x.setImmediate(true);
        },
        Event),
    GAME_EVENT(QD2_EventBreakableQuery, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsJumping, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventSetMaxSpeed, [](PayloadWriter& w) { w.f(0.0f).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventSetMaxSpeed&>(e);
            x.setMaxSpeed(12.0f);
            x.setMaxSpeedFlag(true);
        },
        Event),
    GAME_EVENT(QD2_EventGhostIntruderStartRecord, &noPayload, nullptr, Event),
    // EventTrigger's activated and activator.
    GAME_EVENT(
        QD2_EventGhostIntruderZoneTriggerStartDialog,
        [](PayloadWriter& w) { w.b(false).u(ObjectRef::InvalidRef.getValue()); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventGhostIntruderZoneTriggerStartDialog&>(e);
            x.setActivated(true);
            x.setActivator(ObjectRef(0x0BADu));
        },
        EventTrigger, Event),
    GAME_EVENT(QD2_EventGhostOnNewPlayerRecorded, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAddForceBone, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCutRope, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventMoveToListPos, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsMovement, kMovementEvents)

TEST(ReusedEventsMovement, PlainEventsWriteOnlyTheSender)
{
    QD2_EventTriggerBounce bounce;
    QD2_EventChildLaunch launch;
    QD2_EventWallJump wallJump;
    const Bytes sender = defaultSenderBytes();
    EXPECT_EQ(writeBinary(bounce, 0x80), sender);
    EXPECT_EQ(writeBinary(launch, 0x80), sender);
    EXPECT_EQ(writeBinary(wallJump, 0x80), sender);
}

TEST(ReusedEventsMovement, SetDirectionKeepsTheActivatorATriggerGives)
{
    QD2_EventSetDirection direction;
    EXPECT_EQ(direction.getActivator(), ObjectRef::InvalidRef);
    direction.setActivator(ObjectRef(0x51u));
    EXPECT_EQ(direction.getActivator(), ObjectRef(0x51u));
}

TEST(ReusedEventsMovement, UnansweredQueriesKeepTheirDefaults)
{
    TestEventFactory factory;
    factory.add(kMovementEvents);
    Actor door;
    QD2_EventBreakableQuery query;
    door.onEvent(&query);
    EXPECT_FALSE(query.getBroken());
    EXPECT_FALSE(query.getAnswered());
    EXPECT_FALSE(query.getSettled());
}

TEST(ReusedEventsMovement, RuntimeFieldsStartAtTheirDefaults)
{
    // The asker's position is set by the sender; unset, it is zero.
    PoisonedPlacement<QD2_EventQueryCanJumpFromCurrent> canJump;
    EXPECT_EQ(canJump->getPosition(), Vec2d::Zero());
    EXPECT_FALSE(canJump->getCanJump());
    PoisonedPlacement<QD2_EventQueryGeyserBehavior> geyser;
    EXPECT_FALSE(geyser->getGeyserBehavior());
    PoisonedPlacement<QD2_EventBreakableQuery> breakable;
    EXPECT_FALSE(breakable->getBroken());
    EXPECT_FALSE(breakable->getAnswered());
    EXPECT_FALSE(breakable->getSettled());
    PoisonedPlacement<QD2_EventSetDirection> direction;
    EXPECT_EQ(direction->getActivator(), ObjectRef::InvalidRef);
    PoisonedPlacement<QD2_EventGhostIntruderZoneTriggerStartDialog> dialog;
    EXPECT_FALSE(dialog->getFromRetriggerOnCheckpoint());
}
