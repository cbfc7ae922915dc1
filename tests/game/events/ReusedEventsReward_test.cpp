// The reused reward, Quib and health events.
#include "GameEventTestSupport.h"
#include "PoisonedPlacement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"
#include "core/math/MathTools.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
// count, spawnFlag, value1, angle1, value2, value3, angle2.
void defaultSpawnReward(PayloadWriter& w)
{
    w.u(1).b(true).f(100.0f).f(MTH_PI / 6.0f).f(0.0f).f(200.0f).f(0.0f);
}
void fillSpawnReward(Event& e)
{
    auto& x = static_cast<QD2_EventSpawnReward&>(e);
    x.setCount(3);
    x.setSpawnFlag(false);
    x.setValue1(1.0f);
    x.setAngle1(Angle(0.25f));
    x.setValue2(2.0f);
    x.setValue3(3.0f);
    x.setAngle2(Angle(-0.5f));
}

const std::vector<GameEventCase> kRewardEvents = {
    GAME_EVENT_AS_PLAIN_EVENT(QD2_EventQueryQuibCount),
    GAME_EVENT(QD2_EventQueryQuibStage, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQuibReveal, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventQuibsCageColor, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventQuibsCageColor&>(e).setColorFlag(true); }, Event),
    GAME_EVENT(QD2_EventSpawnReward, &defaultSpawnReward, &fillSpawnReward, Event),
    GAME_EVENT(
        QD2_EventSpawnRewardQuib,
        [](PayloadWriter& w)
        {
            defaultSpawnReward(w);
            w.b(false);
        },
        [](Event& e)
        {
            fillSpawnReward(e);
            static_cast<QD2_EventSpawnRewardQuib&>(e).setQuibFlag(true);
        },
        QD2_EventSpawnReward, Event),
    GAME_EVENT(QD2_EventSpawnRewardHeart, &defaultSpawnReward, &fillSpawnReward, QD2_EventSpawnReward, Event),
    GAME_EVENT(QD2_EventSpawnRewardTransfo, &defaultSpawnReward, &fillSpawnReward, QD2_EventSpawnReward, Event),
    GAME_EVENT(
        QD2_EventHUDEnable, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventHUDEnable&>(e).setEnable(true); }, Event),
    // powerUpId, powerUpFlag, powerUpVector.
    GAME_EVENT(
        QD2_EventPowerUp, [](PayloadWriter& w) { w.u(0xFFFFFFFFu).b(false).v3(0.0f, 0.0f, 0.0f); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventPowerUp&>(e);
            x.setPowerUpId(StringID("Speed"));
            x.setPowerUpFlag(true);
            x.setPowerUpVector(Vec3d(1.0f, 2.0f, 3.0f));
        },
        Event),
    GAME_EVENT(QD2_EventPowerUpRitual, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventQuibReachesScore, [](PayloadWriter& w) { w.u(0); },
        [](Event& e) { static_cast<QD2_EventQuibReachesScore&>(e).setScoreValue(50); }, Event),
    GAME_EVENT(QD2_EventQuibLeftScore, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventAddQuib, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventAddQuib&>(e).setAddFlag(true); }, Event),
    GAME_EVENT(QD2_EventChainedQuibTaken, &noPayload, nullptr, Event),
    // ejectionVector, ejectionValue, ejectionFlag, ejectionAngle.
    GAME_EVENT(
        QD2_EventQuibEjection, [](PayloadWriter& w) { w.v2(0.0f, 200.0f).f(0.0f).b(false).f(0.0f); },
        [](Event& e)
        {
            auto& x = static_cast<QD2_EventQuibEjection&>(e);
            x.setEjectionVector(Vec2d(10.0f, 0.0f));
            x.setEjectionValue(1.5f);
            x.setEjectionFlag(true);
            x.setEjectionAngle(Angle(0.75f));
        },
        Event),
    GAME_EVENT(QD2_EventRewardPickedUp, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventPlayPickingEffect, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSetBubblePrizeRewardNumber, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventRestoreDeath, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventAllowAppearFX, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryHeartNeeded, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventModifyHitPoint, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSetupHeartNfc, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSetFactScoreRecap, &noPayload, nullptr, Event),
};

class SpawnRewardSetup : public ::testing::Test
{
protected:
    SpawnRewardSetup()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_actor = std::make_unique<Actor>();
    }
    ~SpawnRewardSetup() override
    {
        m_actor.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<Actor> m_actor;
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsReward, kRewardEvents)

TEST_F(SpawnRewardSetup, OffsetTurnsWithTheActorOnly)
{
    m_actor->setPos(Vec3d(10.0f, 20.0f, 1.0f));
    QD2_EventSpawnRewardQuib reward;
    reward.setup(m_actor.get(), Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(reward.getPosition(), Vec3d(10.0f, 20.0f, 1.0f));
    EXPECT_EQ(reward.getScene(), m_actor->getScene());

    // A quarter turn: (1, 0, 2) becomes (0, 1, 2); flip and scale play no part.
    m_actor->setAngle(MTH_PIBY2);
    m_actor->setIsFlipped(true);
    m_actor->setScale(Vec2d(3.0f, 3.0f));
    reward.setup(m_actor.get(), Vec3d(1.0f, 0.0f, 2.0f));
    EXPECT_NEAR(reward.getPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(reward.getPosition().y, 21.0f, 1e-5f);
    EXPECT_EQ(reward.getPosition().z, 3.0f);

    // No actor: nothing changes.
    reward.setup(nullptr, Vec3d(5.0f, 5.0f, 5.0f));
    EXPECT_NEAR(reward.getPosition().y, 21.0f, 1e-5f);
}

TEST(ReusedEventsReward, RuntimeFieldsStartAtTheirDefaultsAndStayOutOfThePayload)
{
    PoisonedPlacement<QD2_EventSpawnRewardHeart> reward;
    EXPECT_EQ(reward->getScene(), nullptr);
    EXPECT_EQ(reward->getPosition(), Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(reward->getReceiver(), ObjectRef::InvalidRef);
    EXPECT_EQ(reward->getDirection(), Vec2d(1.0f, 0.0f));
    EXPECT_EQ(QD2_EventSpawnReward::getObjName(), nullptr);
    PoisonedPlacement<QD2_EventRewardPickedUp> picked;
    EXPECT_EQ(picked->getActivator(), ObjectRef::InvalidRef);
    picked->setActivator(ObjectRef(0x77u));
    EXPECT_EQ(picked->getActivator(), ObjectRef(0x77u));

    QD2_EventSpawnReward moved;
    moved.setPosition(Vec3d(1.0f, 2.0f, 3.0f));
    moved.setReceiver(ObjectRef(0x99u));
    moved.setDirection(Vec2d(0.0f, -1.0f));
    QD2_EventSpawnReward plain;
    EXPECT_EQ(writeBinary(moved, 0x80), writeBinary(plain, 0x80));
}
