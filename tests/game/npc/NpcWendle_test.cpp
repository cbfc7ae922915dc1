// The character base (halt rules, animation restart, registry) and the
// guard: its roaming back and forth between its limits, its sight of the
// player (halt, shoot), its death on a punch, the final knock-out states and
// the spawner's placement.

#include "../player/TavishFixture.h"

#include "../../support/SkeletalRig.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "LKF/GPE/Torchlight.h"
#include "LKF/LDonly/NPCSpawnerComponent.h"
#include "LKF/NPC/LKF_NPC_Manager.h"
#include "LKF/NPC/Npc.h"
#include "LKF/NPC/Wendle.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/archive/ArchiveMemory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/View.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Environment/PointsCollisionComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace ZOR
{
namespace
{
using namespace WendleState;

constexpr f32 k_dt = 1.0f / 60.0f;

// A clock the test advances: the state machines count time in a state only
// while the system time moves.
class NpcTestClock : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    f64 getTime() override { return now; }
    f64 now = 1.0;
};

// The player controller counting the hits it receives (and keeping them from
// its own reactions).
class HitCountingTavish : public LKF_Tavish
{
public:
    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
        {
            ++hits;
            lastKind = static_cast<i32>(static_cast<LKF_EventHit*>(event)->getHitType());
            return;
        }
        LKF_Tavish::onEvent(event);
    }
    u32 hits = 0;
    i32 lastKind = 0;
};

// A points collision that counts the collision orders it receives.
class CountingPoints : public PointsCollisionComponent
{
public:
    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(EventDisableCollision::GetClassCRCStatic()))
        {
            ++orders;
            lastDisable = static_cast<EventDisableCollision*>(event)->getDisable();
        }
    }
    u32 orders = 0;
    bool lastDisable = false;
};

// Counts the events of one class it is registered for, by id.
class GenericLog : public IEventListener
{
public:
    void onEvent(Event* event) override
    {
        if (event != nullptr && event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
            ids.push_back(static_cast<EventGeneric*>(event)->getId().getId());
    }
    std::vector<u32> ids;
};

// The guard's movement, whose ground direction a test can set (it is never
// stepped here).
class GuardPhys : public StickToPolylinePhysComponent
{
public:
    void setGroundDir(const Vec2d& dir) { m_currentGroundDir = dir; }
};

// The base with its machine and points collision reachable.
class TestNpc : public Npc
{
public:
    using Npc::m_pointsCollision;
    using Npc::m_stateMachine;
};

// The guard's animations: looping ones and short ones that end.
const char* const k_loopAnims[] = {"STAND", "WALK", "WALK2", "RUN", "HALT", "SHOOT", "DEAD", "SCAREDGRENADE_LOOP"};
const char* const k_shortAnims[] = {"HALF_TURN", "SURPRISE", "SCAREDGRENADE_ENTER", "SCAREDGRENADE_END"};

class NpcWorld : public TavishTest::TavishWorld
{
protected:
    NpcWorld()
    {
        m_previousSystem = Singletons::m_this->m_systemAdapter;
        Singletons::m_this->m_systemAdapter = &m_clock;
        LKF_NPC_Manager::createSingleton();
        // The events the guard listens to on its actor are known classes.
        ObjectFactory& events = m_game->eventClasses;
        events.RegisterObject<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic());
        events.RegisterObject<PunchStim>(PunchStim::GetClassCRCStatic());
        events.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
        events.RegisterObject<LKF_EventSound>(LKF_EventSound::GetClassCRCStatic());
        events.RegisterObject<LKF_EventNPCRoaming>(LKF_EventNPCRoaming::GetClassCRCStatic());
        events.RegisterObject<LKF_EventDisturbedMe>(LKF_EventDisturbedMe::GetClassCRCStatic());
        events.RegisterObject<LKF_EventPLayWithMe>(LKF_EventPLayWithMe::GetClassCRCStatic());
        Seeder::getSharedSeeder().setSeed(7);
        // Every state of the guard, each with an animation of its own name
        // where the rig has one.
        for (u32 id : k_allStates)
        {
            auto* state = new WithAnimState_Template();
            state->m_id = StringID(id);
            if (id == STATE_HALT)
                state->m_anim = StringID("HALT");
            else if (id == STATE_SHOOT)
                state->m_anim = StringID("SHOOT");
            else if (id == STATE_SURPRISE)
                state->m_anim = StringID("SURPRISE");
            m_wendleTemplate.m_stateMachineTemplate.m_states.push_back(state);
        }
    }
    ~NpcWorld() override
    {
        LKF_NPC_Manager::destroy();
        Singletons::m_this->m_systemAdapter = m_previousSystem;
    }

    LKF_Tavish* newController() override { return new (MemoryId::mId_Component) HitCountingTavish(); }

    // The player at pos, the main active player.
    HitCountingTavish* makePlayer(const Vec3d& pos)
    {
        auto* player = static_cast<HitCountingTavish*>(makeCharacter(pos));
        manager().setMainActivePlayer(ActorRef(m_character->getRef()));
        return player;
    }

    // A guard at pos with an animation rig (the bones B_Sight and B_Head:
    // it looks ahead, or back when not lookingAhead), its physics and the
    // given points collision and further components (no link component
    // unless given), loaded, ready and active.
    Wendle* makeGuard(const Vec3d& pos, bool lookingAhead = true, PointsCollisionComponent* points = nullptr,
                      const std::function<void(Wendle&)>& setup = {}, std::vector<ActorComponent*> extra = {})
    {
        m_guardAnim = new (MemoryId::mId_Component) AnimatedComponent();
        m_guardPhys = new (MemoryId::mId_Component) GuardPhys();
        m_guardPhys->setTemplate(&m_physTemplate);
        m_guard = new (MemoryId::mId_Component) Wendle();
        m_guard->setTemplate(&m_wendleTemplate);
        std::vector<ActorComponent*> parts{m_guardAnim, m_guardPhys};
        if (points != nullptr)
            parts.push_back(points);
        parts.insert(parts.end(), extra.begin(), extra.end());
        parts.push_back(m_guard);
        m_guardActor = placeActor(pos, parts);
        if (setup)
            setup(*m_guard);
        m_rig = std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root", "B_Head", "B_Sight"}, false);
        const i16 sightX = lookingAhead ? 1 : -1;
        for (const char* name : k_loopAnims)
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}, {{0, 0, 2, 0}}, {{0, sightX, 2, 0}}};
            track.lastFrame = 30;
            m_rig->addTrack(track);
        }
        for (const char* name : k_shortAnims)
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}, {{0, 0, 2, 0}}, {{0, sightX, 2, 0}}};
            track.lastFrame = 6;
            m_rig->addTrack(track);
        }
        m_rig->attach(*m_guardAnim);
        // No blend tree: the requested animations play directly.
        m_guardAnim->m_directPlay = 1;
        m_guardAnim->setFlag(AnimLightComponent::Flag_TimeInDirectPlay, true);
        SubAnimSet& set = m_guardAnim->getSubAnimSet();
        for (u32 i = 0; i < set.getSubAnimCount(); ++i)
        {
            auto* anim = const_cast<SubAnim_Template*>(set.getSubAnimAt(static_cast<i32>(i))->getTemplate());
            anim->m_loop = std::none_of(std::begin(k_shortAnims), std::end(k_shortAnims),
                                        [anim](const char* name) { return anim->m_name == StringID(name); });
        }
        m_guardAnim->Update(0.0f);
        m_guard->onFinalizeLoad();
        m_guard->onResourceLoaded();
        m_guard->onResourceReady();
        m_guardActor->onBecomeActive();
        return m_guard;
    }

    // One frame: the clock, the guard's animation, the guard, then its
    // movement (the speed it asked its physics for, along the flat floor).
    void frame(f32 dt = k_dt)
    {
        m_clock.now += dt;
        m_guardAnim->Update(dt);
        m_guard->Update(dt);
        m_guardActor->set2DPos(m_guardActor->get2DPos() + m_guardPhys->getSpeed() * dt);
    }

    f32 guardX() const { return m_guardActor->get2DPos().x; }

    // A link from the actor's link component to another actor, with tags.
    static void linkTo(Actor* from, const Actor* to, std::initializer_list<u32> tags)
    {
        LinkComponent::ChildEntry& entry = from->GetComponent<LinkComponent>()->addRuntimeChild(to);
        for (u32 tag : tags)
        {
            LinkComponent::TagValue value;
            value.m_tag = StringID(tag);
            entry.addTag(value);
        }
    }

    NpcTestClock m_clock;
    SystemAdapter* m_previousSystem = nullptr;
    Wendle_Template m_wendleTemplate;
    std::unique_ptr<test::SkeletalRig> m_rig;
    AnimatedComponent* m_guardAnim = nullptr;
    GuardPhys* m_guardPhys = nullptr;
    Wendle* m_guard = nullptr;
    Actor* m_guardActor = nullptr;
};

// ---------------------------------------------------------------- the base

TEST_F(NpcWorld, HaltDependsOnBothFactionsAndEqualFactionsLetThePlayerThrough)
{
    HitCountingTavish* player = makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
    BasicStateMachine_Template states;
    for (u32 id : {STATE_STAND, NpcState::STATE_HALT, NpcState::STATE_HALT_STOP})
    {
        auto* state = new BasicState_Template();
        state->m_id = StringID(id);
        states.m_states.push_back(state);
    }
    struct Case
    {
        u32 npcFaction;
        u32 playerFaction;
        u32 expected; // the state after a halt; STATE_STAND: none
    };
    const Case cases[] = {
        {0, 3, NpcState::STATE_HALT},      {0, 0, NpcState::STATE_HALT}, {2, 0, NpcState::STATE_HALT},
        {2, 3, NpcState::STATE_HALT_STOP}, {2, 1, NpcState::STATE_HALT}, {2, 2, STATE_STAND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.npcFaction << " against " << c.playerFaction);
        TestNpc npc;
        CountingPoints points;
        npc.m_pointsCollision = &points;
        npc.m_stateMachine.initialize(&npc, &states);
        npc.m_stateMachine.changeState(STATE_STAND);
        npc.setFaction(c.npcFaction);
        player->m_faction = c.playerFaction;
        npc.ChangeStateToHalt();
        EXPECT_EQ(npc.getCurrentStateId(), c.expected);
        const bool sameSide = c.expected == STATE_STAND;
        EXPECT_EQ(points.orders, sameSide ? 1u : 0u);
        EXPECT_EQ(npc.isCollisionDisabled(), sameSide);
        // A second call sends nothing more; the close attack behaves alike.
        npc.ChangeStateCloseAttack();
        EXPECT_EQ(points.orders, sameSide ? 1u : 0u);
        EXPECT_EQ(npc.getCurrentStateId(), c.expected);
    }
}

TEST_F(NpcWorld, CharactersRegisterWhileActive)
{
    Wendle* first = makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    Wendle* second = makeGuard(Vec3d(6.0f, 0.0f, 0.0f));
    Wendle* third = makeGuard(Vec3d(7.0f, 0.0f, 0.0f));
    ASSERT_EQ(LKF_NPC_Manager::s_instance->getNPCCount(), 3u);
    EXPECT_EQ(LKF_NPC_Manager::s_instance->getNPC(0), first);
    // The last one takes the place of the one that leaves.
    first->onBecomeInactive();
    ASSERT_EQ(LKF_NPC_Manager::s_instance->getNPCCount(), 2u);
    EXPECT_EQ(LKF_NPC_Manager::s_instance->getNPC(0), third);
    EXPECT_EQ(LKF_NPC_Manager::s_instance->getNPC(1), second);
    second->onBecomeInactive();
    third->onBecomeInactive();
    EXPECT_EQ(LKF_NPC_Manager::s_instance->getNPCCount(), 0u);

    // Without physics or animation the helpers do nothing.
    TestNpc bare;
    bare.setSpeed(3.0f);
    bare.playAnim(StringID("WALK"));
}

// ---------------------------------------------------------------- the guard

TEST_F(NpcWorld, TheGuardWalksItsLimitsStandsHalfTurnsAndWalksBack)
{
    // No links (not even a link component): it roams its position plus and
    // minus the bounce distance.
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr,
              [](Wendle& guard)
              {
                  guard.m_startMode = Wendle::Mode_Roaming;
                  guard.m_idleTime = 0.5f;
              });
    ASSERT_TRUE(m_guard->isRoamingActive());
    EXPECT_FLOAT_EQ(m_guard->getLeftLimit().m_pos.x, 4.0f);
    EXPECT_FLOAT_EQ(m_guard->getRightLimit().m_pos.x, 6.0f);
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
    EXPECT_TRUE(m_guard->isFacingLeft());

    // The trace: x at every frame over 6 seconds.
    std::vector<f32> xs;
    for (u32 i = 0; i < 360; ++i)
    {
        frame();
        xs.push_back(guardX());
    }
    // It stands its idle time, half-turns, walks right at its walk speed to
    // the right limit, stands, half-turns and walks back left.
    u32 firstMove = 0;
    while (firstMove + 1 < xs.size() && xs[firstMove + 1] == xs[firstMove])
        ++firstMove;
    EXPECT_GT(firstMove, 30u) << "stood its idle time (0.5 s) and turned first";
    EXPECT_GT(xs[firstMove + 1], xs[firstMove]) << "then walks right";
    EXPECT_NEAR(xs[firstMove + 2] - xs[firstMove + 1], 2.0f * k_dt, 1e-4f);
    const f32 highest = *std::max_element(xs.begin(), xs.end());
    EXPECT_NEAR(highest, 6.0f, 0.1f) << "stops at its right limit";
    const size_t atTop = static_cast<size_t>(std::max_element(xs.begin(), xs.end()) - xs.begin());
    u32 stood = 0;
    for (size_t i = atTop; i < xs.size() && xs[i] == highest; ++i)
        ++stood;
    EXPECT_GT(stood, 30u) << "stands there";
    EXPECT_LT(xs.back(), highest - 0.5f) << "and walks back";
    EXPECT_TRUE(m_guard->isFacingLeft());
    EXPECT_TRUE(m_guardActor->isFlipped()) << "the flip follows the facing";
    EXPECT_GE(*std::min_element(xs.begin(), xs.end()), 3.9f);
}

// A route of two points: the start (0.5 away, near enough to need no extra
// visit) and a second point reached through a stop-once link, then back.
TEST_F(NpcWorld, ARoamingNetworkLoopsAndItsStopOnceLinkStopsTheGuardOnlyTheFirstTime)
{
    constexpr u32 k_start = 0xD1710A85u, k_point = 0x64A669EAu, k_end = 0x77EC5FD2u, k_stopOnce = 0xA716A083u;
    Actor* first = placeActor(Vec3d(4.5f, 0.0f, 0.0f), {new (MemoryId::mId_Component) LinkComponent()});
    Actor* second = placeActor(Vec3d(7.0f, 0.0f, 0.0f), {new (MemoryId::mId_Component) LinkComponent()});
    linkTo(first, second, {k_point, k_stopOnce});
    linkTo(second, first, {k_end});
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr,
              [first](Wendle& guard)
              {
                  guard.m_startMode = Wendle::Mode_Roaming;
                  guard.m_idleTime = 0.2f;
                  linkTo(guard.GetActor(), first, {k_start});
              },
              {new (MemoryId::mId_Component) LinkComponent()});
    const auto& network = m_guard->getRoamingNetwork();
    ASSERT_EQ(network.size(), 2u);
    EXPECT_EQ(network[0].m_point, first);
    EXPECT_EQ(network[0].m_flags, 0u) << "the end link back to the start carries no flag";
    EXPECT_EQ(network[1].m_point, second);
    EXPECT_EQ(network[1].m_flags, u32(Wendle::Point_StopOnce));

    // To the start, then to the second point, where it stops roaming.
    f32 lowest = guardX();
    for (u32 i = 0; i < 600 && m_guard->getMode() == Wendle::Mode_Roaming; ++i)
    {
        frame();
        lowest = std::min(lowest, guardX());
    }
    EXPECT_LT(lowest, 4.71f) << "reached the start first";
    ASSERT_EQ(m_guard->getMode(), u32(Wendle::Mode_Standing));
    EXPECT_FALSE(m_guard->isRoamingActive());
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
    EXPECT_NEAR(guardX(), 7.0f, 0.2f);
    EXPECT_EQ(network[1].m_flags, 0u);
    EXPECT_EQ(m_guard->getCurrentPointIndex(), 0u) << "the route loops back to its first point";

    // Sent roaming again, it goes round without stopping at the second point.
    m_guard->ActivateRoaming(true, true);
    f32 highest = guardX();
    lowest = guardX();
    for (u32 i = 0; i < 900; ++i)
    {
        frame();
        ASSERT_EQ(m_guard->getMode(), u32(Wendle::Mode_Roaming)) << "frame " << i;
        if (lowest < 4.71f)
            highest = std::max(highest, guardX());
        lowest = std::min(lowest, guardX());
    }
    EXPECT_LT(lowest, 4.71f);
    EXPECT_GT(highest, 6.79f) << "back at the second point";
}

// Two linked limits; the left one has its own idle time (0.1 s) and turns
// the guard at once (turn kind 1), the right one uses the guard's (1 s) and
// the half turn.
TEST_F(NpcWorld, AnEnhancedLimitGivesItsIdleTimeAndTurnsTheGuardWithoutTheHalfTurn)
{
    constexpr u32 k_limit = 0xF58EAE5Cu; // ROAMINGLIMIT
    auto* enhanced = new (MemoryId::mId_Component) WendleEnhancedRoamingLimit();
    enhanced->m_turnKind = 1;
    enhanced->m_idleTime = 0.1f;
    Actor* left = placeActor(Vec3d(3.0f, 0.0f, 0.0f), {enhanced});
    Actor* right = placeActor(Vec3d(7.0f, 0.0f, 0.0f));
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr,
              [left, right](Wendle& guard)
              {
                  guard.m_startMode = Wendle::Mode_Roaming;
                  guard.m_idleTime = 1.0f;
                  linkTo(guard.GetActor(), left, {k_limit});
                  linkTo(guard.GetActor(), right, {k_limit});
              },
              {new (MemoryId::mId_Component) LinkComponent()});
    EXPECT_FLOAT_EQ(m_guard->getLeftLimit().m_pos.x, 3.0f);
    EXPECT_EQ(m_guard->getLeftLimit().m_actor.getActor(), left);
    EXPECT_FLOAT_EQ(m_guard->getRightLimit().m_pos.x, 7.0f);
    EXPECT_EQ(m_guard->getRightLimit().m_actor.getActor(), nullptr);
    ASSERT_TRUE(m_guard->isFacingLeft());
    EXPECT_FLOAT_EQ(m_guard->getIdleTimer(), 0.1f) << "facing the enhanced limit";

    // Over 8 s: the frames it stands at each end and whether it half-turns.
    u32 atLeft = 0, atRight = 0;
    bool halfTurnAtLeft = false, halfTurnAtRight = false;
    f32 last = guardX();
    for (u32 i = 0; i < 480; ++i)
    {
        frame();
        const SubAnim* sub = m_guardAnim->getCurSubAnim(0);
        const bool turning = sub != nullptr && sub->getTemplate()->m_name == StringID("HALF_TURN");
        const bool still = guardX() == last;
        if (guardX() < 3.2f)
        {
            atLeft += still ? 1 : 0;
            halfTurnAtLeft |= turning;
        }
        if (guardX() > 6.8f)
        {
            atRight += still ? 1 : 0;
            halfTurnAtRight |= turning;
        }
        last = guardX();
    }
    EXPECT_GT(atRight, 60u) << "its own idle time at the plain limit";
    EXPECT_TRUE(halfTurnAtRight);
    EXPECT_GT(atLeft, 0u) << "it got back to the enhanced limit";
    EXPECT_LT(atLeft, 12u) << "0.1 s there";
    EXPECT_FALSE(halfTurnAtLeft);
}

// A start point that leads nowhere gives no route: the guard roams its
// limits, as for a broken route, and never walks off past them. A far start
// (4 away, at 9) is visited first when it lies between the limits (linked
// at 0 and 20) and leaves the route once reached; beyond them (no limit
// links: the guard's position 5 plus and minus the bounce distance) it is
// left out. A near start (0.5 away) is not visited.
TEST_F(NpcWorld, AStartPointWithoutARouteGivesLimitsRoamingAfterAFarStartBetweenThem)
{
    constexpr u32 k_limit = 0xF58EAE5Cu;
    struct Case
    {
        const char* name;
        f32 startX;
        bool linkedLimits;
        bool visited;
        f32 left;
        f32 right;
    };
    const Case cases[] = {
        {"far start, limits at 0 and 20", 9.0f, true, true, 0.0f, 20.0f},
        {"far start beyond the limits at 4 and 6", 9.0f, false, false, 4.0f, 6.0f},
        {"near start, limits at 4 and 6", 5.5f, false, false, 4.0f, 6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Actor* start = placeActor(Vec3d(c.startX, 0.0f, 0.0f));
        Actor* left = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
        Actor* right = placeActor(Vec3d(20.0f, 0.0f, 0.0f));
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr,
                  [&](Wendle& guard)
                  {
                      guard.m_startMode = Wendle::Mode_Roaming;
                      guard.m_idleTime = 0.2f;
                      linkTo(guard.GetActor(), start, {0x59E0D9D3u}); // ROAMINGNETWORKSTART
                      if (c.linkedLimits)
                      {
                          linkTo(guard.GetActor(), left, {k_limit});
                          linkTo(guard.GetActor(), right, {k_limit});
                      }
                  },
                  {new (MemoryId::mId_Component) LinkComponent()});
        EXPECT_FLOAT_EQ(m_guard->getLeftLimit().m_pos.x, c.left);
        EXPECT_FLOAT_EQ(m_guard->getRightLimit().m_pos.x, c.right);
        const auto& network = m_guard->getRoamingNetwork();
        ASSERT_EQ(network.size(), c.visited ? 1u : 0u);
        if (c.visited)
        {
            EXPECT_EQ(network[0].m_point, start);
        }
        // Well past the arrival at the start (2 s): 25 s of roaming.
        f32 lowest = guardX(), highest = guardX();
        bool atStart = false;
        for (u32 i = 0; i < 1500; ++i)
        {
            frame();
            atStart |= !network.empty() && std::fabs(guardX() - c.startX) < 0.2f;
            lowest = std::min(lowest, guardX());
            highest = std::max(highest, guardX());
        }
        EXPECT_TRUE(network.empty());
        EXPECT_EQ(atStart, c.visited);
        EXPECT_GE(lowest, c.left - 0.1f);
        EXPECT_NEAR(highest, c.right, 0.1f);
    }
}

// A route that goes round between two points for ever is broken: the guard
// roams its limits instead. Its far start (at 9) is still visited first when
// it lies between the limits (linked at 0 and 20); beyond them (no limit
// links: its position 5 plus and minus the bounce distance) it is left out,
// as the guard would walk on away from its limits from there.
TEST_F(NpcWorld, ABrokenRouteGivesLimitsRoamingAfterAFarStartBetweenThem)
{
    constexpr u32 k_point = 0x64A669EAu, k_limit = 0xF58EAE5Cu;
    for (const bool linkedLimits : {true, false})
    {
        SCOPED_TRACE(linkedLimits ? "limits at 0 and 20" : "limits at 4 and 6");
        Actor* start = placeActor(Vec3d(9.0f, 0.0f, 0.0f), {new (MemoryId::mId_Component) LinkComponent()});
        Actor* next = placeActor(Vec3d(10.0f, 0.0f, 0.0f), {new (MemoryId::mId_Component) LinkComponent()});
        Actor* left = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
        Actor* right = placeActor(Vec3d(20.0f, 0.0f, 0.0f));
        linkTo(start, next, {k_point});
        linkTo(next, start, {k_point});
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr,
                  [=](Wendle& guard)
                  {
                      guard.m_startMode = Wendle::Mode_Roaming;
                      guard.m_idleTime = 0.2f;
                      linkTo(guard.GetActor(), start, {0x59E0D9D3u}); // ROAMINGNETWORKSTART
                      if (linkedLimits)
                      {
                          linkTo(guard.GetActor(), left, {k_limit});
                          linkTo(guard.GetActor(), right, {k_limit});
                      }
                  },
                  {new (MemoryId::mId_Component) LinkComponent()});
        EXPECT_FLOAT_EQ(m_guard->getLeftLimit().m_pos.x, linkedLimits ? 0.0f : 4.0f);
        EXPECT_FLOAT_EQ(m_guard->getRightLimit().m_pos.x, linkedLimits ? 20.0f : 6.0f);
        const auto& network = m_guard->getRoamingNetwork();
        ASSERT_EQ(network.size(), linkedLimits ? 1u : 0u);
        f32 lowest = guardX(), highest = guardX();
        bool atStart = false;
        for (u32 i = 0; i < 900; ++i)
        {
            frame();
            atStart |= !network.empty() && std::fabs(guardX() - 9.0f) < 0.2f;
            lowest = std::min(lowest, guardX());
            highest = std::max(highest, guardX());
        }
        EXPECT_TRUE(network.empty());
        EXPECT_EQ(atStart, linkedLimits);
        EXPECT_GE(lowest, linkedLimits ? -0.1f : 3.9f);
        EXPECT_NEAR(highest, linkedLimits ? 20.0f : 6.0f, 0.1f);
    }
}

TEST_F(NpcWorld, TheGuardHaltsAPlayerInFrontAndShootsHimAfterTheDelayEveryFrame)
{
    // No view at all (headless) counts as on screen.
    ASSERT_TRUE(View::m_views.empty());
    HitCountingTavish* player = makePlayer(Vec3d(0.5f, 0.0f, 0.1f));
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
    frame();
    EXPECT_FALSE(m_guard->isOffScreen());
    EXPECT_TRUE(m_guard->isPlayerSeen()) << "4.5 ahead, same depth, looking his way";
    frame();
    ASSERT_EQ(m_guard->getCurrentStateId(), STATE_HALT);
    // Not close (3.0): no strike; shot only after more than 3 s in the halt.
    u32 frames = 0;
    while (m_guard->getCurrentStateId() == STATE_HALT && frames < 400)
    {
        frame();
        ++frames;
    }
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_SHOOT);
    EXPECT_NEAR(frames * k_dt, 3.0f, 3.0f * k_dt);
    EXPECT_EQ(player->hits, 0u);
    // In the shoot state: a hit on every frame once 0.1 s have passed.
    for (u32 i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(player->hits, 0u) << "not before 0.1 s";
    for (u32 i = 0; i < 10; ++i)
        frame();
    EXPECT_GE(player->hits, 9u);
    EXPECT_EQ(player->lastKind, 1);

    // Hidden within reach of the shot: the guard is annoyed instead.
    player->setHidden(true);
    frame();
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_ANNOY);
}

TEST_F(NpcWorld, TheGuardDoesNotSeeAPlayerBehindItsSightOnAnotherPlaneOrOutOfReach)
{
    struct Case
    {
        const char* what;
        Vec3d player;
        bool lookingAhead;
        bool seen;
    };
    const Case cases[] = {
        {"in front, same plane", Vec3d(2.0f, 0.0f, 0.0f), true, true},
        {"looking the other way", Vec3d(2.0f, 0.0f, 0.0f), false, false},
        {"another plane", Vec3d(2.0f, 0.0f, 0.5f), true, false},
        {"too far ahead", Vec3d(-3.0f, 0.0f, 0.0f), true, false},
        {"too high", Vec3d(3.0f, 2.5f, 0.0f), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        makePlayer(c.player);
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f), c.lookingAhead);
        frame();
        EXPECT_EQ(m_guard->isPlayerSeen(), c.seen);
        m_guard->onBecomeInactive();
    }
}

// In front the player is close within 3.0 at once; behind, within 1.0, only
// once he has stayed there longer than 0.8 s: 48 frames of 1/60 s add up to
// just under 0.8 in float32, 49 to 0.8167, so he is close in the 50th.
TEST_F(NpcWorld, BehindItThePlayerIsNoticedOnlyAfterStayingCloseLongerThanTheRearDelay)
{
    struct Case
    {
        const char* what;
        f32 playerX;          // the guard at 5, facing left
        u32 earliest, latest; // the first frame he is close; 0: never
    };
    const Case cases[] = {
        {"2.9 in front", 2.1f, 1, 1},
        {"0.9 behind", 5.9f, 50, 50},
        {"1.1 behind", 6.1f, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        makePlayer(Vec3d(c.playerX, 0.0f, 0.0f));
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
        u32 firstClose = 0;
        for (u32 i = 1; i <= 120 && firstClose == 0; ++i)
        {
            frame();
            if (m_guard->isPlayerClose())
                firstClose = i;
        }
        EXPECT_GE(firstClose, c.earliest);
        EXPECT_LE(firstClose, c.latest);
        if (c.playerX > 5.0f && firstClose != 0)
        {
            EXPECT_TRUE(m_guard->isPlayerSeen()) << "noticed behind it, whatever its sight";
        }
        m_guard->onBecomeInactive();
    }
}

// A breaking object is heard within its radius (strictly) on the guard's
// plane; its ignore-distance flag drops the radius but not the plane.
TEST_F(NpcWorld, ABreakingObjectIsHeardWithinItsRadiusOrWhenItIgnoresTheDistance)
{
    makePlayer(Vec3d(-20.0f, 0.0f, 0.0f));
    LKF_ThrowableAndBreakable_Template breakableTemplate;
    breakableTemplate.m_soundAreaRadius = 4.0f;
    struct Case
    {
        const char* what;
        Vec3d source; // the guard at (5, 0, 0)
        bool ignore;
        bool heard;
    };
    const Case cases[] = {
        {"3.9 away", Vec3d(1.1f, 0.0f, 0.0f), false, true},
        {"4.5 away", Vec3d(0.5f, 0.0f, 0.0f), false, false},
        {"4.5 away, distance ignored", Vec3d(0.5f, 0.0f, 0.0f), true, true},
        {"on another plane, distance ignored", Vec3d(3.0f, 0.0f, 0.5f), true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* breakable = new (MemoryId::mId_Component) LKF_ThrowableAndBreakable();
        breakable->setTemplate(&breakableTemplate);
        const Actor* source = placeActor(c.source, {breakable});
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
        ASSERT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
        LKF_EventSound noise;
        noise.setActivator(ObjectRef(source->getRef()));
        noise.setIgnore(c.ignore);
        m_guard->onEvent(&noise);
        EXPECT_EQ(m_guard->getCurrentStateId(), c.heard ? STATE_HEAR_SOUND : STATE_STAND);
        m_guard->onBecomeInactive();
    }
}

TEST_F(NpcWorld, AWallHidesThePlayerUnlessItIsHisOwn)
{
    // A wall between the guard (x 5) and the player (x 2), in the sight
    // rays' collision filter.
    PolyLine wall;
    wall.addPoint(Vec2d(3.5f, -1.0f));
    wall.addPoint(Vec2d(3.5f, 3.0f));
    wall.executeRecomputeData();
    m_phys->insertEnvironmentPolyLine(&wall, 2, 0.0f);
    Actor* other = placeActor(Vec3d(3.5f, 0.0f, 0.0f));
    struct Case
    {
        const char* what;
        int owner; // 0 none, 1 the player, 2 another actor
        bool seen;
    };
    const Case cases[] = {
        {"a wall of no actor", 0, false}, {"the player's own", 1, true}, {"another actor's", 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        makePlayer(Vec3d(2.0f, 0.0f, 0.0f));
        wall.setOwnerActorRef(c.owner == 1   ? ActorRef(m_character->getRef())
                              : c.owner == 2 ? ActorRef(other->getRef())
                                             : ActorRef());
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
        frame();
        EXPECT_EQ(m_guard->isPlayerSeen(), c.seen);
        m_guard->onBecomeInactive();
    }
    m_phys->removeEnvironmentPolyLine(&wall);
}

TEST_F(NpcWorld, APunchKillsTheGuardWhichSlidesBackAndStaysDown)
{
    makePlayer(Vec3d(4.0f, 0.0f, 0.0f));
    CountingPoints* points = new (MemoryId::mId_Component) CountingPoints();
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, points);
    ASSERT_TRUE(m_guard->isFacingLeft());
    // It last walked a slope rising 0.6 for 0.8 along x.
    m_guardPhys->setGroundDir(Vec2d(0.8f, 0.6f));
    PunchStim punch;
    m_guardActor->onEvent(&punch);
    EXPECT_EQ(m_guard->getHitPoints(), 0);
    ASSERT_EQ(m_guard->getCurrentStateId(), STATE_DEAD);
    // Facing left, it slides right: 2.0 decaying by (1 - dt) each frame.
    f32 expected = 2.0f;
    for (u32 i = 0; i < 30; ++i)
    {
        frame();
        expected *= 1.0f - k_dt;
        ASSERT_NEAR(m_guardPhys->getSpeed().x, expected, 1e-4f) << "frame " << i;
        ASSERT_EQ(m_guardPhys->getSpeed().y, 0.0f);
    }
    EXPECT_GT(guardX(), 5.5f);
    EXPECT_NEAR(m_guardActor->getAngle(), 0.6435011f, 1e-5f) << "it lies along the ground it last walked";
    EXPECT_TRUE(m_guard->isKnockedOut());
    EXPECT_TRUE(points->lastDisable);
    EXPECT_TRUE(m_guardPhys->getDisabled());
    // Final: no transition leaves it, and perception stops.
    for (u32 i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_DEAD);
    EXPECT_FALSE(m_guard->isPlayerSeen());
    // A later hit changes nothing.
    LKF_EventHit hit;
    hit.setSender(ObjectRef(m_character->getRef()));
    hit.setHitType(HitType::impact);
    m_guardActor->onEvent(&hit);
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_DEAD);
}

// A game with the dog lasts while the requests keep coming.
TEST_F(NpcWorld, PlayingWithTheDogEndsInTheFirstFrameWithoutANewRequest)
{
    makePlayer(Vec3d(-20.0f, 0.0f, 0.0f));
    const Actor* dog = placeActor(Vec3d(4.0f, 0.0f, 0.0f));
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    LKF_EventPLayWithMe play;
    play.setPlayer(ObjectRef(dog->getRef()));
    m_guard->onEvent(&play);
    ASSERT_EQ(m_guard->getCurrentStateId(), STATE_PLAYWITHDOG);
    for (u32 i = 0; i < 5; ++i)
    {
        frame();
        ASSERT_EQ(m_guard->getCurrentStateId(), STATE_PLAYWITHDOG) << "frame " << i;
        m_guard->onEvent(&play);
    }
    frame();
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_PLAYWITHDOG) << "the last request still counts";
    frame();
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
}

// A grenade it hears within the grenade's alert radius surprises the guard,
// which runs to its flee point, cowers for the fear duration (4 s) or, once
// the grenade has gone off, only for the recovery time (0.5 s), then is
// annoyed with its collision back.
TEST_F(NpcWorld, AGrenadeFrightensTheGuardWhichRecoversSoonerOnceItHasExploded)
{
    for (bool explodes : {false, true})
    {
        SCOPED_TRACE(explodes ? "it explodes" : "it lies there");
        makePlayer(Vec3d(-20.0f, 0.0f, 0.0f));
        auto* usable = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        usable->setItemType(1);
        auto* grenade = new (MemoryId::mId_Component) LKF_Grenade();
        grenade->setAlertRadius(1.5f);
        const Actor* source = placeActor(Vec3d(4.0f, 0.0f, 0.0f), {usable, grenade});
        CountingPoints* points = new (MemoryId::mId_Component) CountingPoints();
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, points);
        LKF_EventSound noise;
        noise.setActivator(ObjectRef(source->getRef()));
        m_guard->onEvent(&noise);
        ASSERT_EQ(m_guard->getCurrentStateId(), STATE_SURPRISE);
        u32 frames = 0;
        while (m_guard->getCurrentStateId() != STATE_SCARED && frames++ < 120)
            frame();
        ASSERT_EQ(m_guard->getCurrentStateId(), STATE_SCARED);
        EXPECT_TRUE(m_guard->isCollisionDisabled());
        // It flees, then cowers where it stopped.
        f32 last = guardX();
        u32 still = 0;
        for (frames = 0; still < 3 && frames < 240; ++frames)
        {
            frame();
            still = guardX() == last ? still + 1 : 0;
            last = guardX();
        }
        ASSERT_EQ(still, 3u) << "it came to a stop";
        if (explodes)
            grenade->setExploded(true);
        frames = 0;
        while (m_guard->getCurrentStateId() == STATE_SCARED && frames < 600)
        {
            frame();
            ++frames;
            ASSERT_EQ(guardX(), last) << "it cowers on the spot";
        }
        EXPECT_EQ(m_guard->getCurrentStateId(), STATE_ANNOY);
        EXPECT_FALSE(m_guard->isCollisionDisabled());
        const f32 cowered = frames * k_dt;
        if (explodes)
            EXPECT_LT(cowered, 1.5f) << "0.5 s of recovery and the short animations";
        else
            EXPECT_GT(cowered, 4.0f) << "its whole fear";
        m_guard->onBecomeInactive();
    }
}

TEST_F(NpcWorld, AnAfraidGuardStaysWhileItsDangerStaysAndFleesAgainWhenItMoves)
{
    makePlayer(Vec3d(-20.0f, 0.0f, 0.0f));
    Actor* danger = placeActor(Vec3d(4.0f, 0.0f, 0.0f), {});
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    // A noise from a plain actor makes it the guard's target.
    LKF_EventSound noise;
    noise.setActivator(ObjectRef(danger->getRef()));
    m_guard->onEvent(&noise);
    m_guard->getStateMachine().changeState(STATE_AFRAID);
    // The state's entry sets its fear time.
    m_guard->StateMachine_UpdateStates(0.0f);
    // Without ground under it the flight leads to the danger's own place.
    for (u32 i = 0; i < 30; ++i)
        frame();
    ASSERT_EQ(m_guard->getCurrentStateId(), STATE_AFRAID);
    EXPECT_NEAR(guardX(), 4.0f, 0.1f);
    const f32 arrived = guardX();
    frame();
    EXPECT_EQ(guardX(), arrived) << "it stays while the danger stays";
    // The danger moves 2 away: still within the flee distance, so the flight
    // leads there again.
    danger->set2DPos(Vec2d(6.0f, 0.0f));
    for (u32 i = 0; i < 60; ++i)
        frame();
    ASSERT_EQ(m_guard->getCurrentStateId(), STATE_AFRAID);
    EXPECT_NEAR(guardX(), 6.0f, 0.1f);
}

TEST_F(NpcWorld, HitsAndHitPoints)
{
    makePlayer(Vec3d(0.0f, 0.0f, 0.0f));
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    // Ready: the template's hit points, and the movement collides with the
    // sight filter (0x402) rather than the default 2.
    EXPECT_EQ(m_guard->getHitPoints(), 1);
    EXPECT_EQ(m_guardPhys->getCollisionFilter(), 0x402u);
    struct Case
    {
        i32 before, after;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}})
    {
        m_guard->setHitPoints(c.before);
        m_guard->setHit();
        EXPECT_EQ(m_guard->getHitPoints(), c.after) << c.before;
    }
    // A harmless hit (kind 32) changes nothing; the player's hit from behind
    // knocks the guard out.
    m_guard->setHitPoints(1);
    // The player stands behind it (right of it, the guard facing left).
    m_character->setPos(Vec3d(7.0f, 0.0f, 0.0f));
    LKF_EventHit hit;
    hit.setSender(ObjectRef(m_character->getRef()));
    hit.setHitType(HitType::harmless);
    m_guardActor->onEvent(&hit);
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
    hit.setHitType(HitType::impact);
    m_guardActor->onEvent(&hit);
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_HITBACK);
}

// Slot 6 goes to the linked children tagged DEATH, slot 7 to the others;
// without a link component the slot is broadcast instead.
TEST_F(NpcWorld, TheSlotEventsForLinkedChildrenFollowTheDeathTag)
{
    auto withSlots = [](Wendle& guard)
    {
        auto* death = new EventGeneric();
        death->setId(StringID(0x600Du));
        auto* play = new EventGeneric();
        play->setId(StringID(0x700Du));
        guard.m_events[6] = death;
        guard.m_events[7] = play;
    };
    GenericLog broadcasts;
    m_game->events.registerEvent(EventGeneric::GetClassCRCStatic(), &broadcasts);

    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr, withSlots);
    m_guard->SendEventToChildren(Wendle::Children_Play);
    EXPECT_EQ(broadcasts.ids, (std::vector<u32>{0x700Du})) << "no link component: broadcast once";
    m_guard->onBecomeInactive();

    broadcasts.ids.clear();
    auto* links = new (MemoryId::mId_Component) LinkComponent();
    struct Child
    {
        const char* name;
        const char* tag; // null: untagged
        std::vector<u32> expected;
    };
    const Child children[] = {
        {"dying", "DEATH", {0x600Du}}, {"plain", nullptr, {0x700Du}}, {"other", "DOOR", {0x700Du}}};
    GenericLog logs[3];
    for (u32 i = 0; i < 3; ++i)
    {
        Actor* child = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
        child->setUserFriendly(String8(children[i].name));
        child->registerEvent(EventGeneric::GetClassCRCStatic(), &logs[i]);
        LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8(children[i].name)));
        if (children[i].tag != nullptr)
        {
            LinkComponent::TagValue tag;
            tag.m_tag = StringID(children[i].tag);
            entry.addTag(tag);
        }
    }
    links->addChild(ObjectPath(String8("nobody"))); // resolves to nothing
    makeGuard(Vec3d(8.0f, 0.0f, 0.0f), true, nullptr, withSlots, {links});
    m_guard->SendEventToChildren(Wendle::Children_Play);
    m_guard->SendEventToChildren(Wendle::Children_Death);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(logs[i].ids, children[i].expected) << children[i].name;
    EXPECT_TRUE(broadcasts.ids.empty());
    m_game->events.unregisterEvent(EventGeneric::GetClassCRCStatic(), &broadcasts);
}

// Who hits and how: another actor surprises the guard unless its hit is of
// kind 16; a grenade counts only with bit 1 (value 2) of its kind; a sender
// that does not resolve is ignored; the player facing it is blocked.
TEST_F(NpcWorld, AHitIsAnsweredByWhoSentItAndItsKind)
{
    struct Case
    {
        const char* what;
        int sender; // 0 an actor, 1 a grenade, 2 none that resolves, 3 the player
        HitType kind;
        u32 expected;
    };
    const Case cases[] = {
        {"an actor's impact", 0, HitType::impact, STATE_SURPRISE},
        {"an actor's kind 16", 0, HitType::hitFlag16, STATE_HITBACK},
        {"a grenade's impact", 1, HitType::impact, STATE_STAND},
        {"a grenade's explosion", 1, HitType::explosion, STATE_HITBACK},
        {"a grenade's kind 14", 1, HitType::hitFlags14, STATE_HITBACK},
        {"a sender gone", 2, HitType::impact, STATE_STAND},
        {"the player face to face", 3, HitType::impact, STATE_BLOCKATTACK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The player left of the guard, facing right (not flipped); the
        // guard faces left (flipped after its first frame).
        makePlayer(Vec3d(4.0f, 0.0f, 0.0f));
        makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, nullptr, [](Wendle& guard) { guard.m_startMode = 0; });
        m_character->setPos(Vec3d(-10.0f, 0.0f, 0.0f)); // out of sight for the first frame
        frame();
        m_character->setPos(Vec3d(4.0f, 0.0f, 0.0f));
        ASSERT_TRUE(m_guardActor->isFlipped());
        ASSERT_EQ(m_guard->getCurrentStateId(), STATE_STAND);
        const Actor* sender = c.sender == 0 ? placeActor(Vec3d(8.0f, 0.0f, 0.0f))
                              : c.sender == 1
                                  ? placeActor(Vec3d(8.0f, 0.0f, 0.0f), {new (MemoryId::mId_Component) LKF_Grenade()})
                              : c.sender == 3 ? m_character
                                              : nullptr;
        LKF_EventHit hit;
        hit.setSender(sender != nullptr ? ObjectRef(sender->getRef()) : ObjectRef(ObjectRef::InvalidRef));
        hit.setHitType(c.kind);
        m_guardActor->onEvent(&hit);
        EXPECT_EQ(m_guard->getCurrentStateId(), c.expected);
        m_guard->onBecomeInactive();
    }
}

TEST_F(NpcWorld, AGuardSavedKnockedOutComesBackStunnedWithoutPhysicsOrCollision)
{
    makePlayer(Vec3d(4.0f, 0.0f, 0.0f));
    CountingPoints* points = new (MemoryId::mId_Component) CountingPoints();
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f), true, points, [](Wendle& guard) { guard.m_knockedOut = true; });
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STUN);
    EXPECT_TRUE(m_guardPhys->getDisabled());
    EXPECT_TRUE(points->lastDisable);
    EXPECT_TRUE(m_guard->isCollisionDisabled());
    for (u32 i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_STUN);
    EXPECT_EQ(m_guard->getHitPoints(), 0);
    EXPECT_FALSE(m_guard->isPlayerSeen()) << "no perception once knocked out";

    // A template of no hit points never gives a first state.
    m_wendleTemplate.m_hitPoints = 0;
    makeGuard(Vec3d(8.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_guard->getStateMachine().m_currentState, nullptr);
}

// A checkpoint keeps the knocked-out flag only: the faction is scene data.
TEST_F(NpcWorld, CheckpointsCarryTheKnockedOutFlagAndNotTheFaction)
{
    Wendle written;
    written.setFaction(2);
    written.m_knockedOut = true;
    ArchiveMemory out;
    {
        CSerializerObjectBinary serializer(&out, false);
        written.Serialize(&serializer, ESerialize_Checkpoint_Save);
        ASSERT_FALSE(serializer.hasFailed());
    }
    Wendle read;
    read.setFaction(1);
    ArchiveMemory in(out.getData(), static_cast<i32>(out.getLength()));
    CSerializerObjectBinary serializer(&in, false);
    read.Serialize(&serializer, ESerialize_Checkpoint_Load);
    EXPECT_FALSE(serializer.hasFailed());
    EXPECT_EQ(serializer.getBytesLeft(), 0u);
    EXPECT_TRUE(read.m_knockedOut);
    EXPECT_EQ(read.getFaction(), 1u);
}

// An area of effect reaches a guard strictly inside its circle, around its
// centre or, without one, around its sender; it needs an actor as sender and
// the reactive kind.
TEST_F(NpcWorld, AnAreaOfEffectReachesAGuardStrictlyInsideIt)
{
    makePlayer(Vec3d(-20.0f, 0.0f, 0.0f));
    makeGuard(Vec3d(5.0f, 0.0f, 0.0f));
    const Actor* source = placeActor(Vec3d(2.0f, 0.0f, 0.0f));
    const u32 calm = m_guard->getCurrentStateId();
    ASSERT_NE(calm, STATE_HEAR_SOUND);

    LKF_EventAreaOfEffect onTheEdge;
    onTheEdge.setSender(ObjectRef(source->getRef()));
    onTheEdge.setRadius(3.0f); // around the sender, the guard 3 away
    m_guard->onEvent(&onTheEdge);
    EXPECT_EQ(m_guard->getCurrentStateId(), calm);

    LKF_EventAreaOfEffect otherKind;
    otherKind.setSender(ObjectRef(source->getRef()));
    otherKind.setRadius(3.5f);
    otherKind.setKind(static_cast<LKF_EventAreaOfEffect::Kind>(1));
    m_guard->onEvent(&otherKind);
    EXPECT_EQ(m_guard->getCurrentStateId(), calm);

    LKF_EventAreaOfEffect noSender;
    noSender.setRadius(100.0f);
    m_guard->onEvent(&noSender);
    EXPECT_EQ(m_guard->getCurrentStateId(), calm);

    LKF_EventAreaOfEffect aroundItsCentre;
    aroundItsCentre.setSender(ObjectRef(source->getRef()));
    aroundItsCentre.setCenter(Vec2d(5.5f, 0.0f));
    aroundItsCentre.setRadius(0.6f);
    m_guard->onEvent(&aroundItsCentre);
    EXPECT_EQ(m_guard->getCurrentStateId(), STATE_HEAR_SOUND);
}

TEST_F(NpcWorld, TheTorchSwitchesItsActorAndTellsItsReach)
{
    auto* torch = new (MemoryId::mId_Component) LKF_Torchlight();
    torch->m_farDetectionOffset = Vec3d(-4.5f, 1.0f, 0.0f);
    Actor* actor = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {torch});
    m_game->eventClasses.RegisterObject<LKF_EventActivateTorchLight>(LKF_EventActivateTorchLight::GetClassCRCStatic());
    torch->onFinalizeLoad();
    EXPECT_FLOAT_EQ(torch->getDistanceDetection(), 4.5f);
    LKF_EventActivateTorchLight off;
    off.setLightOn(false);
    actor->onEvent(&off);
    EXPECT_FALSE(actor->isEnabled());
    LKF_EventActivateTorchLight on;
    on.setLightOn(true);
    actor->onEvent(&on);
    EXPECT_TRUE(actor->isEnabled());
    EXPECT_TRUE(torch->isActivated());
}

// Pools that hand out guards of one template, still loading, standing by
// their own start mode.
class GuardPools : public ActorSpawnPoolManager
{
public:
    explicit GuardPools(const Wendle_Template& tpl) : m_template(tpl) {}
    ~GuardPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        actors.push_back(std::make_unique<Actor>());
        Actor* actor = actors.back().get();
        auto* guard = new (MemoryId::mId_Component) Wendle();
        guard->setTemplate(&m_template);
        guard->setStartMode(Wendle::Mode_Standing);
        guard->setActor(actor);
        actor->addComponent(guard);
        actor->setStatusBits(Pickable::Status_Loading, true);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    const Wendle_Template& m_template;
    mutable std::vector<std::unique_ptr<Actor>> actors;
};

// A roaming start among the spawner's links makes every guard it spawned
// roam from that point (mode 1) once the guard has finished loading.
TEST_F(NpcWorld, TheSpawnerHandsItsRoamingStartToTheGuardsOnceLoaded)
{
    GuardPools pools(m_wendleTemplate);
    Actor* start = placeActor(Vec3d(20.0f, 0.0f, 0.0f));
    start->setUserFriendly(String8("start"));
    auto* links = new (MemoryId::mId_Component) LinkComponent();
    LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8("start")));
    for (const char* name : {"ROAMINGSTART", "ROAMINGSTARTWALK"})
    {
        LinkComponent::TagValue tag;
        tag.m_tag = StringID(name);
        entry.addTag(tag);
    }
    auto* spawner = new (MemoryId::mId_Component) LKF_NPCSpawnerComponent();
    spawner->getSpawner().setSpawnPools(&pools);
    spawner->m_npcPath = Path("world/npc/guard.act");
    spawner->m_count = 2;
    spawner->m_spawnTrigger = LKF_NPCSpawnerComponent::Trigger_OnActive;
    placeActor(Vec3d(10.0f, 0.0f, 0.0f), {links, spawner});
    spawner->onFinalizeLoad();
    spawner->onBecomeActive();
    std::vector<Actor*> spawned;
    for (const LKF_NPCSpawnerComponent::stNPCSpawnInfo& info : spawner->getSpawned())
        spawned.push_back(info.m_actor.getActor());
    ASSERT_EQ(spawned.size(), 2u);
    ASSERT_NE(spawned[0], nullptr);
    ASSERT_NE(spawned[1], nullptr);

    spawner->Update(k_dt);
    EXPECT_FALSE(spawner->isAllInitialized()) << "still loading";
    for (Actor* actor : spawned)
    {
        EXPECT_NE(actor->GetComponent<Wendle>()->getMode(), u32(Wendle::Mode_Roaming));
        actor->setStatusBits(Pickable::Status_Loading, false);
        actor->setStatusBits(Pickable::Status_Finalized, true);
    }
    spawner->Update(k_dt);
    EXPECT_TRUE(spawner->isAllInitialized());
    for (Actor* actor : spawned)
    {
        const Wendle* guard = actor->GetComponent<Wendle>();
        EXPECT_EQ(guard->getMode(), u32(Wendle::Mode_Roaming));
        EXPECT_TRUE(guard->isRoamingActive());
        EXPECT_TRUE(guard->isStartWalking());
        EXPECT_EQ(guard->getRoamingStart(), ObjectRef(start->getRef()));
    }

    spawner->getSpawner().clear();
    for (const auto& actor : pools.actors)
        if (actor->getScene() != nullptr)
            actor->getScene()->unregisterPickable(actor.get(), false);
    m_scene.processUnregisterPending(false);
}

TEST_F(NpcWorld, TheSpawnerPlacesItsCharactersSideBySide)
{
    auto* spawner = new (MemoryId::mId_Component) LKF_NPCSpawnerComponent();
    spawner->m_npcPath = Path("world/npc/guard.act");
    spawner->m_count = 3;
    spawner->m_spacing = Vec2d(2.0f, 0.0f);
    spawner->m_spawnTrigger = LKF_NPCSpawnerComponent::Trigger_OnEvent;
    placeActor(Vec3d(10.0f, 1.0f, 0.0f), {spawner});
    spawner->onBecomeActive();
    spawner->onCheckpointLoaded();
    EXPECT_EQ(spawner->getSpawner().getPendingCount(), 0u) << "only an EventSpawn spawns";
    EventSpawn spawn;
    spawner->onEvent(&spawn);
    ASSERT_EQ(spawner->getSpawner().getPendingCount(), 3u);
    const f32 xs[] = {10.0f, 8.0f, 12.0f};
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(spawner->getSpawner().getPending(i)->m_position.x, xs[i]);
        EXPECT_FLOAT_EQ(spawner->getSpawner().getPending(i)->m_position.y, 1.0f);
    }
    // No pool gives actors here: the entries never resolve and never
    // become initialised.
    spawner->updateInformationAtSpawned();
    EXPECT_FALSE(spawner->isAllInitialized());
    spawner->getSpawner().clear();
}
} // namespace
} // namespace ZOR
