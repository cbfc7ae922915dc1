// The reused bullet, pedestal and hit events.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
const std::vector<GameEventCase> kBulletEvents = {
    GAME_EVENT(QD2_EventFlyingPlatformReaction, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventFlyingPlatformDrived, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventFlyingPlatformDrived&>(e).setDriven(true); }, Event),
    GAME_EVENT(QD2_EventQueryHitType, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryHitWantedDir, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsHit, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQuerySnapData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryAIData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryHealth, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventInstantKill, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventDelayKill, [](PayloadWriter& w) { w.f(0.0f); },
        [](Event& e) { static_cast<QD2_EventDelayKill&>(e).setDelay(0.5f); }, Event),
    GAME_EVENT(QD2_EventShowTargets, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventHandsCaught, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventHandsRelease, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventProjSpowner, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryIsInPedestal, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventCheckPedestalSupport, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryPedestalInfo, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventReleasePedestal, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsBullet, kBulletEvents)

TEST(ReusedEventsBullet, HandsCaughtKeepsItsActivatorButACopyDoesNot)
{
    QD2_EventHandsCaught caught;
    EXPECT_EQ(caught.getActivator(), ObjectRef::InvalidRef);
    caught.setActivator(ObjectRef(0x42u));
    EXPECT_EQ(caught.getActivator(), ObjectRef(0x42u));

    std::unique_ptr<Event> copy(static_cast<Event*>(caught.CreateNewObject()));
    ASSERT_TRUE(readBinary(writeBinary(caught, 0x80), *copy, 0x40));
    EXPECT_EQ(copy->getActivator(), ObjectRef::InvalidRef);
}

TEST(ReusedEventsBullet, RuntimeFieldsStartAtTheirDefaults)
{
    PoisonedPlacement<QD2_EventCheckPedestalSupport> support;
    EXPECT_EQ(support->getSnapOffset(), Vec2d::Zero());
    EXPECT_FALSE(support->getSupported());
    EXPECT_FALSE(support->getFlag());
    PoisonedPlacement<QD2_EventQueryAIData> aiData;
    EXPECT_EQ(aiData->getSoftCollisionRadius(), 0.0f);
    PoisonedPlacement<QD2_EventQueryHealth> health;
    EXPECT_EQ(health->getHealth(), 0u);
    PoisonedPlacement<QD2_EventQueryIsHit> isHit;
    EXPECT_FALSE(isHit->getIsHit());
    PoisonedPlacement<QD2_EventQueryIsInPedestal> inPedestal;
    EXPECT_FALSE(inPedestal->getInPedestal());
    PoisonedPlacement<QD2_EventHandsCaught> caught;
    EXPECT_EQ(caught->getActivator(), ObjectRef::InvalidRef);
}
