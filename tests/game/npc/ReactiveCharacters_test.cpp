// Reactive background characters on navigation node graphs: the walk and
// its timing, node passes per frame, branches, signals and waits, hits and
// waits on request.

#include "ReactiveWorld.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"

#include <cmath>

using namespace ZOR;
using namespace ZOR::ReactiveWorldTest;

namespace
{
constexpr f32 k_reactiveFrame = 1.0f / 30.0f;

using ReactiveCharacterTest = ReactiveWorld;

TEST_F(ReactiveCharacterTest, AWalkerReachesTheLastNodeWithinOneFramePerPassedNodeOfItsPredictedTime)
{
    // Straight stretches and a turn; the last node holds the walker there.
    LKF_NavigationNode* a = node("a", Vec3d(0.0f, 0.0f, 0.0f));
    LKF_NavigationNode* b = node("b", Vec3d(10.0f, 0.0f, 0.0f));
    LKF_NavigationNode* c = node("c", Vec3d(25.0f, 0.0f, 0.0f));
    LKF_NavigationNode* d = node("d", Vec3d(25.0f, 15.0f, 0.0f), LKF_NavigationNode::WaitForTime);
    chain({a, b, c, d});
    LKF_Actor_Rea* rea = character(a, Vec3d(-3.0f, 0.0f, 0.0f));
    rea->m_walkSpeed = 10.0f;
    start(rea);
    EXPECT_EQ(rea->GetActor()->getPos(), Vec3d(0.0f, 0.0f, 0.0f)) << "placed on its first node";
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_AtNode));
    EXPECT_EQ(b->getTargetRef(), ActorRef(rea->GetActor()->getRef())) << "the nodes know their walker";
    rea->Update(k_reactiveFrame);
    ASSERT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Moving)) << "sets out";

    // The rounded corners make the path a little shorter than 40 units.
    const f32 predicted = 40.0f / 10.0f / k_reactiveFrame;
    u32 frames = 0;
    while (frames < 200 && rea->getCurrentNode() != d)
    {
        rea->Update(k_reactiveFrame);
        ++frames;
        if (rea->getCurrentNode() != d)
        {
            EXPECT_LT(rea->GetActor()->getPos().x, 25.0f + 1e-3f);
        }
    }
    ASSERT_EQ(rea->getCurrentNode(), d);
    EXPECT_LE(f32(frames), predicted + 2.0f) << "b and c each cost at most a frame";
    EXPECT_GE(f32(frames), predicted - 15.0f);
    rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_AtNode));
    EXPECT_NEAR(rea->GetActor()->getPos().x, 25.0f, 1e-4f);
    EXPECT_NEAR(rea->GetActor()->getPos().y, 15.0f, 1e-4f);
    // A negative wait holds it there for good.
    for (u32 i = 0; i < 100; ++i)
        rea->Update(1.0f);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_AtNode));
}

TEST_F(ReactiveCharacterTest, AFramePassesAtMostFiveNodesAndNodesWithinTheToleranceAreNotWalked)
{
    std::vector<LKF_NavigationNode*> nodes;
    for (u32 i = 0; i < 9; ++i)
        nodes.push_back(node(("n" + std::to_string(i)).c_str(), Vec3d(f32(i), 0.0f, 0.0f),
                             i == 8 ? LKF_NavigationNode::WaitForTime : LKF_NavigationNode::Pass));
    for (u32 i = 0; i + 1 < nodes.size(); ++i)
        link(nodes[i]->GetActor(), nodes[i + 1]->GetActor());
    LKF_Actor_Rea* rea = character(nodes[0]);
    rea->m_walkSpeed = 100.0f;
    start(rea);
    rea->Update(1.0f); // leaves n0
    rea->Update(1.0f);
    EXPECT_EQ(rea->getCurrentNode(), nodes[5]) << "five arrivals in one frame";
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Moving));

    // Nodes 0.5 apart with a tolerance of 1: arrived without a step.
    LKF_NavigationNode* p = node("p", Vec3d(100.0f, 0.0f, 0.0f));
    LKF_NavigationNode* q = node("q", Vec3d(100.5f, 0.5f, 0.0f), LKF_NavigationNode::WaitForTime);
    chain({p, q});
    m_nodes = {p, q};
    LKF_Actor_Rea* close = character(p);
    close->m_walkSpeed = 0.001f;
    close->m_arriveTolerance = 1.0f;
    start(close);
    close->Update(k_reactiveFrame);
    close->Update(k_reactiveFrame);
    EXPECT_EQ(close->getCurrentNode(), q);
    EXPECT_EQ(close->getState(), u32(LKF_Actor_Rea::State_AtNode));
}

TEST_F(ReactiveCharacterTest, NodeGraphsBranchQueryAndPlaceSafely)
{
    LKF_NavigationNode* fork = node("fork", Vec3d(0.0f, 0.0f, 0.0f));
    LKF_NavigationNode* left = node("left", Vec3d(-5.0f, 0.0f, 0.0f));
    LKF_NavigationNode* right = node("right", Vec3d(5.0f, 0.0f, 0.0f));
    LKF_NavigationNode* alone = node("alone", Vec3d(0.0f, 5.0f, 0.0f), LKF_NavigationNode::FollowPlayerOnPath);
    link(fork->GetActor(), left->GetActor(), {{"GoLeft", "1"}});
    link(fork->GetActor(), right->GetActor(), {{"GoRight", "1"}});
    link(alone->GetActor(), right->GetActor());
    link(right->GetActor(), alone->GetActor());
    for (LKF_NavigationNode* n : m_nodes)
        n->onFinalizeLoad();

    EXPECT_EQ(fork->GetActor()->getScale(), Vec2d(0.01f, 0.01f));
    EXPECT_EQ(alone->GetActor()->getScale(), Vec2d(1.0f, 1.0f));
    EXPECT_EQ(fork->getNextNavNodeComponent(), left) << "first child without a DEFAULT tag";
    EXPECT_EQ(alone->getNextNavNodeComponent(), right);

    LKF_EventActorRea_ChangeSpeedDirection change;
    change.setBranchTag(StringID("GoRight"));
    change.setSpeed(3.0f);
    fork->onEvent(&change);
    EXPECT_EQ(fork->getNextNavNodeComponent(), right);
    EXPECT_EQ(fork->m_nodeSpeed, 3.0f);
    change.setBranchTag(StringID("Nowhere"));
    change.setSpeed(-1.0f);
    fork->onEvent(&change);
    EXPECT_EQ(fork->getNextNavNodeComponent(), right) << "an unknown tag keeps the branch";
    EXPECT_EQ(fork->m_nodeSpeed, 3.0f);
    EventGeneric toLeft;
    toLeft.setId(StringID("GoLeft"));
    fork->onEvent(&toLeft);
    EXPECT_EQ(fork->getNextNavNodeComponent(), left);

    // Only follow nodes without a backward block have a way back.
    EXPECT_EQ(alone->getPrevNavNodeComponent(), right);
    alone->m_blockBackward = true;
    EXPECT_EQ(alone->getPrevNavNodeComponent(), nullptr);
    for (u32 type : {0u, 1u, 2u, 3u})
    {
        right->m_nodeType = type;
        EXPECT_EQ(right->getPrevNavNodeComponent(), nullptr) << type;
    }

    // The right/alone cycle: both walks end and leave no mark.
    right->m_blockEventReceived = true;
    alone->m_blockEventReceived = true;
    right->resetIsBlockByEventFlag();
    EXPECT_FALSE(alone->m_blockEventReceived);
    EXPECT_EQ(right->checkAndReturnNode(alone), alone);
    EXPECT_EQ(right->checkAndReturnNode(fork), nullptr);
    EXPECT_FALSE(right->m_visiting);
    EXPECT_FALSE(alone->m_visiting);

    // Placing on the 10-unit segment from left to fork... to right.
    TrajectoryData data;
    data.init(nullptr, left, fork, nullptr);
    Vec3d pos;
    Vec3d dir;
    bool flipped = false;
    TrajectorySegment segment;
    data.buildSegment(segment);
    data.m_progress.m_distance = segment.getTotalLength();
    EXPECT_EQ(left->move(data, false, pos, dir, flipped), 2u);
    EXPECT_NEAR(pos.x, 0.0f, 1e-4f);
    data.m_progress.m_distance = segment.getTotalLength() + 0.01f;
    EXPECT_EQ(left->move(data, true, pos, dir, flipped), 2u) << "clamped to the end";
    data.m_progress.m_distance = segment.getTotalLength() + 0.01f;
    EXPECT_EQ(left->move(data, false, pos, dir, flipped), 0u);
    EXPECT_EQ(data.m_progress.m_distance, 0.0f);
    data.m_progress.m_distance = -0.01f;
    EXPECT_EQ(left->move(data, false, pos, dir, flipped), 1u);
    EXPECT_EQ(data.m_progress.m_distance, 0.0f);
}

TEST_F(ReactiveCharacterTest, WaitNodesReleaseOnTheirEventAndSignalsCountOnlyFromTheRightNodes)
{
    LKF_NavigationNode* a = node("a", Vec3d(0.0f, 0.0f, 0.0f), LKF_NavigationNode::WaitForEvent);
    LKF_NavigationNode* b = node("b", Vec3d(2.0f, 0.0f, 0.0f), LKF_NavigationNode::WaitForTime);
    LKF_NavigationNode* c = node("c", Vec3d(4.0f, 0.0f, 0.0f));
    LKF_NavigationNode* far = node("far", Vec3d(9.0f, 0.0f, 0.0f));
    chain({a, b, c, far});
    auto* open = new EventGeneric();
    open->setId(StringID("OPEN"));
    a->setWaitEvent(open);
    a->m_resetSignalOnArrive = false;
    b->m_waitTime = 0.5f;
    LKF_Actor_Rea* rea = character(a);
    start(rea);
    Actor* self = rea->GetActor();

    rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_AtNode)) << "waits for the event";
    // A release from another node than the current one, a beat from a node
    // two away: no signal, the walker stays.
    EventGeneric signal;
    signal.setId(StringID(LKF_NavigationNode::NodeReleaseSignal));
    signal.setSender(refOf(b));
    self->onEvent(&signal);
    signal.setId(StringID(LKF_NavigationNode::TempoBeatSignal));
    signal.setSender(refOf(c));
    self->onEvent(&signal);
    EXPECT_FALSE(rea->getSignal());
    rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_AtNode));

    // The node's own event releases it: the node signals its walker.
    EventGeneric other;
    other.setId(StringID("CLOSE"));
    a->GetActor()->onEvent(&other);
    EXPECT_FALSE(a->m_released);
    a->GetActor()->onEvent(open);
    EXPECT_TRUE(a->m_released);
    EXPECT_TRUE(rea->getSignal());
    EXPECT_EQ(a->getNodeType(), u32(LKF_NavigationNode::Pass)) << "released and keeping its signal";
    rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Moving));
    for (u32 i = 0; i < 10 && rea->getState() == LKF_Actor_Rea::State_Moving; ++i)
        rea->Update(k_reactiveFrame);
    ASSERT_EQ(rea->getCurrentNode(), b);
    EXPECT_EQ(a->getNodeType(), u32(LKF_NavigationNode::WaitForEvent)) << "leaving ends the release";
    EXPECT_FALSE(rea->getSignal()) << "cleared on arrival";
    // Beats count from the previous, current and next nodes only.
    for (const auto& [sender, counts] : {std::pair{refOf(far), false}, std::pair{refOf(a), true},
                                         std::pair{refOf(b), true}, std::pair{refOf(c), true}})
    {
        rea->changeStateToAtPos(b);
        signal.setSender(sender);
        self->onEvent(&signal);
        EXPECT_EQ(rea->getSignal(), counts);
    }
    // A wait for time, then on to the end of the chain, then idle.
    for (u32 i = 0; i < 90 && rea->getState() != LKF_Actor_Rea::State_Idle; ++i)
        rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Idle));
    EXPECT_EQ(rea->getCurrentNode(), far);

    // A node reset releases the walker too, when it has one.
    LKF_EventReset reset;
    b->setTargetRef(ActorRef());
    b->GetActor()->onEvent(&reset);
    EXPECT_FALSE(b->m_released);
    b->setTargetRef(ActorRef(self->getRef()));
    b->GetActor()->onEvent(&reset);
    EXPECT_TRUE(b->m_released);
}

TEST_F(ReactiveCharacterTest, OnAFollowStretchTheWalkerGoesAfterThePlayerAndStopsInItsZone)
{
    LKF_NavigationNode* a = node("a", Vec3d(0.0f, 0.0f, 0.0f));
    LKF_NavigationNode* b = node("b", Vec3d(10.0f, 0.0f, 0.0f), LKF_NavigationNode::FollowPlayerOnPath);
    chain({a, b});
    LKF_Actor_Rea* rea = character(a);
    rea->m_acceleration = 10.0f;
    rea->m_followInner = 2.0f;
    rea->m_followOuter = 2.0f;
    start(rea);
    Actor* self = rea->GetActor();
    rea->Update(0.1f); // sets out
    rea->Update(0.1f);
    EXPECT_EQ(rea->getSpeed(), 0.0f) << "no player: the speed stays as it is";
    EXPECT_EQ(self->getPos().x, 0.0f);

    Actor* player = addActor("player", Vec3d(30.0f, 0.0f, 0.0f));
    m_game.setMainActivePlayer(ActorRef(player->getRef()));
    rea->Update(0.1f);
    EXPECT_FLOAT_EQ(rea->getSpeed(), 1.0f) << "accelerates towards the player";
    EXPECT_NEAR(self->getPos().x, 0.1f, 1e-4f);
    for (u32 i = 0; i < 9; ++i)
        rea->Update(0.1f);
    EXPECT_FLOAT_EQ(rea->getSpeed(), 10.0f) << "up to the walk speed";

    // Inside a zone whose bounds meet, at once down to the stop speed.
    player->setPos(Vec3d(self->getPos().x + 1.0f, 0.0f, 0.0f));
    rea->Update(0.1f);
    EXPECT_FLOAT_EQ(rea->getSpeed(), rea->m_stopSpeed);

    // The end of the stretch holds it.
    player->setPos(Vec3d(30.0f, 0.0f, 0.0f));
    for (u32 i = 0; i < 40; ++i)
        rea->Update(0.1f);
    EXPECT_EQ(rea->getSpeed(), 0.0f);
    EXPECT_NEAR(self->getPos().x, 10.0f, 1e-3f);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Moving));
}

TEST_F(ReactiveCharacterTest, ACharacterWithoutNodesStaysIdleAndIsDestroyedWhenAskedTo)
{
    LKF_Actor_Rea* rea = character(nullptr);
    start(rea);
    rea->Update(k_reactiveFrame);
    EXPECT_EQ(rea->getState(), u32(LKF_Actor_Rea::State_Idle));
    EXPECT_TRUE(rea->GetActor()->isEnabled());
    rea->m_destroyAtEnd = true;
    rea->Update(k_reactiveFrame);
    EXPECT_FALSE(rea->GetActor()->isEnabled()) << "a level's actor is only disabled";
}

class ReactiveHitTest : public ReactiveWorld
{
protected:
    // A hittable character waiting at a node, and a hitter at that depth
    // offset.
    void SetUp() override
    {
        ReactiveWorld::SetUp();
        LKF_NavigationNode* a = node("a", Vec3d(0.0f, 0.0f, 1.0f), LKF_NavigationNode::WaitForTime);
        m_rea = character(a, Vec3d(0.0f, 0.0f, 1.0f));
        m_reaTemplate.m_defaultHitAnim = StringID("HIT");
        m_reaTemplate.m_defaultSignDuration = 2.0f;
        m_rea->m_hittable = true;
        auto* hitEvent = new EventGeneric();
        hitEvent->setId(StringID("OUCH"));
        m_rea->getOnHitSender().setEvent(hitEvent);
        m_rea->getOnHitSender().m_once = false;
        start(m_rea);
        m_rea->GetActor()->registerEvent(EventGeneric::GetClassCRCStatic(), &m_self);
    }
    void hit(f32 depth, HitType type = HitType::impact)
    {
        Actor* hitter = addActor("hitter", Vec3d(1.0f, 0.0f, 1.0f + depth));
        LKF_EventHit event;
        event.setHitType(type);
        event.setSender(hitter->getRef());
        m_rea->GetActor()->onEvent(&event);
    }
    LKF_Actor_Rea* m_rea = nullptr;
    Recorder m_self;
};

TEST_F(ReactiveHitTest, HitsWithinTheDepthWindowAreTakenOnceWithASignAndResume)
{
    const struct
    {
        f32 depth;
        HitType type;
        bool taken;
    } cases[] = {
        {0.06f, HitType::impact, false},
        {-0.06f, HitType::impact, false},
        {0.0f, HitType::harmless, false},
        {0.05f, HitType::impact, true},
    };
    for (const auto& c : cases)
    {
        hit(c.depth, c.type);
        EXPECT_EQ(m_rea->getState() == LKF_Actor_Rea::State_Hit, c.taken) << c.depth;
    }
    EXPECT_TRUE(m_rea->wasHit());
    EXPECT_EQ(m_signs.classes.size(), 1u);
    EXPECT_EQ(m_self.countId(StringID("OUCH").getId()), 1u);
    // Hit again while hit: the senders fire, no second sign.
    hit(0.0f);
    EXPECT_EQ(m_signs.classes.size(), 1u);
    EXPECT_EQ(m_self.countId(StringID("OUCH").getId()), 2u);
    // Without an animation the hit ends at the next update: back at the node.
    m_rea->Update(k_reactiveFrame);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_AtNode));
    // Hit avoidance is configurable.
    m_rea->m_avoidHitTypes.push_back(u32(HitType::explosion));
    hit(0.0f, HitType::explosion);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_AtNode));
}

TEST_F(ReactiveHitTest, WaitsOnRequestEndAndAHitDuringAWaitResumesIt)
{
    LKF_EventActorRea_Wait stop;
    stop.setWait(false);
    m_rea->GetActor()->onEvent(&stop);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_AtNode)) << "not waiting: nothing";

    LKF_EventActorRea_Wait wait;
    wait.setDuration(0.1f);
    m_rea->GetActor()->onEvent(&wait);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Waiting));
    hit(0.0f);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Hit));
    EXPECT_TRUE(m_signs.classes.empty()) << "no sign for a hit during a wait";
    m_rea->Update(k_reactiveFrame);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Waiting));
    for (u32 i = 0; i < 4; ++i)
        m_rea->Update(k_reactiveFrame);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_AtNode)) << "the wait ran out";

    // A wait without a duration lasts until a wait event ends it.
    wait.setDuration(-1.0f);
    m_rea->GetActor()->onEvent(&wait);
    for (u32 i = 0; i < 30; ++i)
        m_rea->Update(1.0f);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Waiting));
    m_rea->GetActor()->onEvent(&stop);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_AtNode));

    // Characters that stop after a hit ignore waits while hit.
    m_rea->m_stopAfterHit = true;
    hit(0.0f);
    m_rea->GetActor()->onEvent(&wait);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Hit));
    m_rea->Update(k_reactiveFrame);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Idle));
    m_rea->GetActor()->onEvent(&wait);
    EXPECT_EQ(m_rea->getState(), u32(LKF_Actor_Rea::State_Idle)) << "idle characters take no waits";
}
} // namespace

namespace
{
std::vector<u8> reactiveWrite(ActorComponent& component)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, ESerialize_Data_Save);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

// Reads the bytes (or their first `length`) into the component; true when
// they were read whole and nothing is left.
bool reactiveRead(const std::vector<u8>& bytes, ActorComponent& component, size_t length)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(length));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

TEST(ReactiveDataTest, NodesAndCharactersReadBackWhatTheyWroteAndRefuseTruncatedData)
{
    ObjectFactory events("reactiveDataEvents");
    registerEngineEventClasses(events);
    ObjectFactory* previous = getEventFactory();
    setEventFactory(&events);
    for (u32 type = 0; type <= 5; ++type)
    {
        for (const bool extras : {false, true})
        {
            LKF_NavigationNode written;
            written.m_nodeType = type;
            written.m_nodeSpeed = 2.5f;
            written.m_waitAnim = StringID("WAIT");
            written.m_metronomeType = extras ? 1u : 4u;
            written.m_tempoAnim = StringID("TEMPO");
            written.m_playAt = 5;
            written.m_playAtCue = StringID("CUE");
            written.m_waitTime = 3.0f;
            written.m_ownFollowZone = extras;
            written.m_followOuter = 4.0f;
            if (extras)
            {
                auto* wait = new EventGeneric();
                wait->setId(StringID("GO"));
                written.setWaitEvent(wait);
                written.setBlockEvent(new EventTrigger());
                written.m_spawnPath = Path("actors/walker.act");
                written.m_useSpawnColor2 = true;
                written.m_spawnColor2 = Color(0.5f, 0.25f, 0.125f, 1.0f);
            }
            const std::vector<u8> bytes = reactiveWrite(written);
            LKF_NavigationNode read;
            ASSERT_TRUE(reactiveRead(bytes, read, bytes.size())) << type << extras;
            EXPECT_EQ(reactiveWrite(read), bytes);
            EXPECT_EQ(read.m_nodeSpeed, 2.5f);
            EXPECT_EQ(read.getBlockEvent() != nullptr, extras);
            const bool hasWaitAnim = type != 0;
            EXPECT_EQ(read.m_waitAnim, hasWaitAnim ? StringID("WAIT") : StringID()) << type;
            LKF_NavigationNode truncated;
            EXPECT_FALSE(reactiveRead(bytes, truncated, bytes.size() - 1)) << type << extras;
        }
    }

    for (const bool hittable : {false, true})
    {
        LKF_Actor_Rea written;
        written.m_walkSpeed = 4.0f;
        written.m_hittable = hittable;
        written.m_avoidHitTypes.push_back(2);
        written.m_spawnPath = Path("actors/shell.act");
        written.m_orientationMode = LKF_Actor_Rea::Orientation_ModeLink;
        written.m_orientationLink.m_tag = StringID("AIM");
        written.m_hideIfHitAtCheckpoint = true;
        const std::vector<u8> bytes = reactiveWrite(written);
        LKF_Actor_Rea read;
        ASSERT_TRUE(reactiveRead(bytes, read, bytes.size())) << hittable;
        EXPECT_EQ(reactiveWrite(read), bytes);
        EXPECT_EQ(read.m_avoidHitTypes.size(), hittable ? 1u : 0u);
        EXPECT_EQ(read.m_orientationLink.m_tag, StringID("AIM"));
        EXPECT_TRUE(read.m_hideIfHitAtCheckpoint);
        LKF_Actor_Rea truncated;
        EXPECT_FALSE(reactiveRead(bytes, truncated, bytes.size() / 2));
    }
    setEventFactory(previous);
    String8::deleteThreadsData();
}
} // namespace
