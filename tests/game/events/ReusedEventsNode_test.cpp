// Reused events of node graphs, locks, rewards and bezier-tree heads.
#include "GameEventTestSupport.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"
#include "core/math/Margin.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
using NodeReached = QD2_EventNodeReached;

// activated, activator (the trigger's), then option1, option2, value1,
// vector, value2, value3 and the two margins.
void nodeReachedDefaults(PayloadWriter& w)
{
    w.b(false).u(ObjectRef::InvalidRef.getValue());
    w.b(false).b(false).f(0.0f).v2(0.0f, 0.0f).f(1.0f).f(1.0f);
    w.record(sizeof(Margin)).f(0.0f).f(0.0f).f(0.0f).f(0.0f);
    w.record(sizeof(Margin)).f(0.0f).f(0.0f).f(0.0f).f(0.0f);
}

const std::vector<GameEventCase> kNodeEvents = {
    GAME_EVENT(
        QD2_EventNodeReached, &nodeReachedDefaults,
        [](Event& e)
        {
            auto& x = static_cast<NodeReached&>(e);
            x.setActivated(true);
            x.setActivator(ObjectRef(0x0000BEEFu));
            x.setOption1(true);
            x.setOption2(true);
            x.setValue1(0.5f);
            x.setVector(Vec2d(1.0f, -2.0f));
            x.setValue2(3.0f);
            x.setValue3(4.0f);
            x.setMargin1(Margin(1.0f, 2.0f, 3.0f, 4.0f));
            x.setMargin2(Margin(5.0f, 6.0f, 7.0f, 8.0f));
        },
        EventTrigger, Event),
    GAME_EVENT(
        QD2_EventSetInitialNode, [](PayloadWriter& w) { w.b(true).b(false); },
        [](Event& e)
        {
            static_cast<QD2_EventSetInitialNode&>(e).setOption1(false);
            static_cast<QD2_EventSetInitialNode&>(e).setOption2(true);
        },
        Event),
    GAME_EVENT(QD2_EventSetNodeSelector, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventSetRuneRef, &noPayload, nullptr, Event),
    GAME_EVENT(
        QD2_EventQueryProjectileRewardAvailable, [](PayloadWriter& w) { w.b(false); },
        [](Event& e) { static_cast<QD2_EventQueryProjectileRewardAvailable&>(e).setAvailable(true); }, Event),
    GAME_EVENT(QD2_EventProjectileRewardGiven, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryBallCanScore, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventChangeLockData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryLockData, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryNodeStatus, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventBezierTreeHeadLocked, &noPayload, nullptr, Event),
    GAME_EVENT(QD2_EventQueryTopRewardStackActor, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedEventsNode, kNodeEvents)

// A filled node event in both forms: the trigger's fields after the sender,
// and in the load-in-place form a "sizeof" word ahead of the event and ahead
// of each margin. Read back, the trigger operations see the activator.
TEST(ReusedEventsNode, NodeReachedCarriesTheTriggerFieldsAndTwoMargins)
{
    NodeReached node;
    node.setSender(ObjectRef(0x00000007u));
    node.setActivated(true);
    node.setActivator(ObjectRef(0x0000BEEFu));
    node.setFromRetriggerOnCheckpoint(true);
    node.setValue2(2.0f);
    node.setMargin1(Margin(1.0f, 2.0f, 3.0f, 4.0f));
    node.setMargin2(Margin(5.0f, 6.0f, 7.0f, 8.0f));

    for (bool inPlace : {false, true})
    {
        PayloadWriter w;
        w.sizeRecords = inPlace;
        w.record(sizeof(NodeReached)).u(7).b(true).u(0x0000BEEFu);
        w.b(false).b(false).f(0.0f).v2(0.0f, 0.0f).f(2.0f).f(1.0f);
        w.record(sizeof(Margin)).f(1.0f).f(2.0f).f(3.0f).f(4.0f);
        w.record(sizeof(Margin)).f(5.0f).f(6.0f).f(7.0f).f(8.0f);
        EXPECT_EQ(inPlace ? writeInPlace(node, 0x80) : writeBinary(node, 0x80), w.out.bytes) << inPlace;
    }

    NodeReached copy;
    ASSERT_TRUE(readBinary(writeBinary(node, 0x80), copy, 0x40));
    EXPECT_TRUE(copy.getActivated());
    EXPECT_EQ(copy.getActivator().getValue(), 0x0000BEEFu);
    EXPECT_FALSE(copy.getFromRetriggerOnCheckpoint());
    EXPECT_EQ(copy.getMargin2(), Margin(5.0f, 6.0f, 7.0f, 8.0f));
    EXPECT_TRUE(copy.IsClassCRC(EventTrigger::GetClassCRCStatic()));
}

// The locker's class id is set by the constructor and never travels.
TEST(ReusedEventsNode, HeadLockedNamesTheLockerClass)
{
    const StringID locker("QD2_SliderHeadBranchComponent");
    QD2_EventBezierTreeHeadLocked locked(locker);
    EXPECT_EQ(locked.getLockerClassId(), locker);
    EXPECT_EQ(locked.getSender().getValue(), ObjectRef::InvalidRef.getValue());
    EXPECT_FALSE(QD2_EventBezierTreeHeadLocked().getLockerClassId().isValid());
    EXPECT_EQ(writeBinary(locked, 0x80), defaultSenderBytes());
}
