// The reused player and movement events.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Player.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kPlayerEvents = {
    GAME_EVENT(
        QD2_EventPlayerScore, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        [](Event& e) { static_cast<QD2_EventPlayerScore&>(e).setScore(1200); }, Event),
    GAME_EVENT(
        QD2_EventPlayerChangeTeam, [](PayloadWriter& w) { w.u(0xFFFFFFFFu).u(0xFFFFFFFFu); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventPlayerChangeTeam&>(e);
            x.setValue1(1);
            x.setValue2(2);
        },
        Event),
    GAME_EVENT(
        QD2_EventSwipe, [](PayloadWriter& w) { w.f(0.0f); },
        [](Event& e) { static_cast<QD2_EventSwipe&>(e).setAngle(Angle(1.5f)); }, Event),
    GAME_EVENT(QD2_EventPlayLockAnim, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventHangOnCharacter, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryHangInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventHangCoopJump, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryStanceInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventMoveToPoint, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventResetMoveToPoint, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryReachedMoveToPoint, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventDisableInput, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventStopPlayer, [](PayloadWriter& w) { w.b(false).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventStopPlayer&>(e);
            x.setFlag1(true);
            x.setFlag2(true);
        },
        Event),
    GAME_EVENT(
        QD2_EventPlayAnimState, [](PayloadWriter& w) { w.u(0xFFFFFFFFu); },
        [](Event& e) { static_cast<QD2_EventPlayAnimState&>(e).setAnimState(StringID("Jump")); }, Event),
    // float1, float2, float3, ref, vector3, vector2, flag1 to flag4.
    GAME_EVENT(
        QD2_EventBounceToLayer,
        [](PayloadWriter& w)
        {
            w.f(5.0f).f(1.0f).f(2.0f).u(ObjectRef::InvalidRef.getValue()).v3(0.0f, 0.0f, 0.0f).v2(0.0f, 0.0f);
            w.b(false).b(false).b(true).b(false);
        },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventBounceToLayer&>(e);
            x.setFloat1(-5.0f);
            x.setFloat2(0.5f);
            x.setFloat3(3.0f);
            x.setRef(ObjectRef(0x00A0B0C0u));
            x.setVector3(Vec3d(1.0f, 2.0f, 3.0f));
            x.setVector2(Vec2d(4.0f, 5.0f));
            x.setFlag1(true);
            x.setFlag2(true);
            x.setFlag3(false);
            x.setFlag4(true);
        },
        Event),
    GAME_EVENT(QD2_EventJumpToPos, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventBTJumpToPos, &noPayload, nullptr, QD2_EventJumpToPos, Event),
    GAME_EVENT(QD2_EventQueryJumpOutOfFrameData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryDisableAirControlInfo, &noPayload, nullptr, Event),
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventPlayerHpChanged),
    GAME_EVENT(QD2_EventSnapDance, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsPlayer, kPlayerEvents)

TEST(ReusedEventsPlayer, BounceToLayerDataFormIsFiftySixBytes)
{
    QD2_EventBounceToLayer bounce;
    EXPECT_EQ(writeBinary(bounce, 0x80).size(), 56u);
    QD2_EventPlayerChangeTeam team;
    EXPECT_EQ(writeBinary(team, 0x8), Bytes(8, 0xFF));
}

TEST(ReusedEventsPlayer, JumpToPosCarriesNothingThroughACopy)
{
    QD2_EventJumpToPos jump(ObjectRef(0x1234u), 7, 2.5f);
    jump.setFromPlatform(true);
    EXPECT_EQ(jump.getTarget(), ObjectRef(0x1234u));
    EXPECT_EQ(jump.getIndex(), 7u);
    EXPECT_EQ(jump.getValue(), 2.5f);

    // A delayed delivery's copy: written as data, read into a new object.
    std::unique_ptr<Event> copy(static_cast<Event*>(jump.CreateNewObject()));
    ASSERT_TRUE(readBinary(writeBinary(jump, 0x80), *copy, 0x40));
    const auto& arrived = static_cast<const QD2_EventJumpToPos&>(*copy);
    EXPECT_EQ(arrived.getTarget(), ObjectRef::InvalidRef);
    EXPECT_EQ(arrived.getIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(arrived.getValue(), 0.0f);
    EXPECT_FALSE(arrived.getFromPlatform());
}

TEST(ReusedEventsPlayer, RuntimeFieldsStartAtTheirDefaults)
{
    PoisonedPlacement<QD2_EventBTJumpToPos> jump;
    EXPECT_EQ(jump->getTarget(), ObjectRef::InvalidRef);
    EXPECT_EQ(jump->getIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(jump->getValue(), 0.0f);
    EXPECT_FALSE(jump->getFromPlatform());
    PoisonedPlacement<QD2_EventQueryReachedMoveToPoint> reached;
    EXPECT_FALSE(reached->getReached());
}
