// Reused events of bosses, creatures, prisoners and bullet platforms.
#include "GameEventTestSupport.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kBossEvents = {
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventChangeClimbingPolyine),
    // number (i32), value.
    GAME_EVENT(
        QD2_EventShooterBossDataSet, [](PayloadWriter& w) { w.i(0).f(0.0f); },
        [](Event& e)
        {
            static_cast<QD2_EventShooterBossDataSet&>(e).setNumber(-7);
            static_cast<QD2_EventShooterBossDataSet&>(e).setValue(2.5f);
        },
        Event),
    GAME_EVENT(QD2_EventHurtBounce, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventBossOceanFireMissile, [](PayloadWriter& w) { w.u(0); },
        [](Event& e) { static_cast<QD2_EventBossOceanFireMissile&>(e).setNumber(3); }, Event),
    GAME_EVENT(QD2_EventDisablePhysic, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryPrisoner, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCommandAttackStart, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCommandAttackStop, &noPayload, nullptr, Event),
    // vector, option.
    GAME_EVENT(
        QD2_EventEjection, [](PayloadWriter& w) { w.v2(0.0f, 0.0f).b(false); },
        [](Event& e)
        {
            static_cast<QD2_EventEjection&>(e).setVector(Vec2d(-4.0f, 6.5f));
            static_cast<QD2_EventEjection&>(e).setOption(true);
        },
        Event),
    GAME_EVENT(QD2_EventPreparePrisonerSpawning, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventBossThurbHit, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventOrangeContact, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventTickled, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventGrowLight, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventChangeState, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsBounceToLayer, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventShieldGlobalActivation, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventShieldGlobalActivation&>(e).setActivate(true); }, Event),
    GAME_EVENT(
        QD2_EventTickleRewarded, [](PayloadWriter& w) { w.u(0); },
        [](Event& e) { static_cast<QD2_EventTickleRewarded&>(e).setNumber(12); }, Event),
    GAME_EVENT(QD2_EventAutoPimbleAction, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAutoPimbleGyroForced, &noPayload, nullptr, Event),
    GAME_EVENT_CODE_ONLY(
        QD2_EventDrcInsensitive, [](PayloadWriter& w) { w.f(0.0f); },
        [](Event& e) { static_cast<QD2_EventDrcInsensitive&>(e).setValue(0.4f); }, Event),
    GAME_EVENT_CODE_ONLY(QD2_EventDRCGrab, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsBoss, kBossEvents)

// The shield constructor sets the sender and the flag, nothing else; the
// drag event's position and flags never travel.
TEST(ReusedEventsBoss, ShieldConstructorAndDragFields)
{
    const QD2_EventShieldGlobalActivation wake(ObjectRef(0x00000042u), true);
    EXPECT_EQ(wake.getSender().getValue(), 0x00000042u);
    EXPECT_TRUE(wake.getActivate());
    EXPECT_EQ(wake.getActivator().getValue(), ObjectRef::InvalidRef.getValue());

    QD2_EventDRCGrab grab;
    EXPECT_FALSE(grab.getGrabbed());
    EXPECT_FALSE(grab.getDragged());
    EXPECT_EQ(grab.getPosition(), Vec2d(0.0f, 0.0f));
    grab.setGrabbed(true);
    grab.setDragged(true);
    grab.setPosition(Vec2d(3.0f, 4.0f));
    EXPECT_EQ(writeBinary(grab, 0x80), defaultSenderBytes());
}

// Nobody answers the prisoner query: the answer stays false.
TEST(ReusedEventsBoss, PrisonerQueryIsNeverAnswered)
{
    Actor actor;
    QD2_EventQueryPrisoner query;
    actor.onEvent(&query);
    EXPECT_FALSE(query.getIsPrisoner());
}
