// The fleeing chest on scripted node graphs: it waits for its trigger,
// walks, brakes at a waiting link and goes on with a stored trigger; in
// think mode it searches its escape path (straight ahead first, never
// through the node it entered by, a bounded depth and bounded lists), and
// taps drop Quibs in bursts.

#include "CombatWorld.h"

#include "QD2/gameplay_2/AI/Misc/QD2_FixedAIComponent.h"
#include "QD2/gameplay_4/Chest/QD2_AIChest2Behavior.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "engine/events/EventManager.h"
#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"
#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
using namespace ZOR::CombatWorldTest;
using Chest = QD2_AIChest2Behavior;

constexpr u32 k_chestWaitTriggerType = 0x45761407u;
constexpr u32 k_chestThinkTag = 0x8CEBDD28u;

class ChestTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        if (LinkManager::s_instance == nullptr)
        {
            LinkManager::create();
            m_ownsLinkManager = true;
        }
    }
    void TearDown() override
    {
        CombatWorld::TearDown();
        if (m_ownsLinkManager)
            LinkManager::destroy();
    }

    // A node of that name (the node component's name too, for think
    // nodes) linking to the listed nodes; a link in m_thinkLinks carries
    // the think tag.
    TrajectoryNodeComponent* node(const char* name, f32 x, f32 y, const std::vector<const char*>& to,
                                  const char* nodeName = "")
    {
        Actor* actor = placed((m_prefix + name).c_str(), Vec3d(x, y, 0.0f));
        auto* links = add<LinkComponent>(actor);
        for (const char* child : to)
        {
            LinkComponent::ChildEntry& entry = links->addChild(ObjectPath(String8((m_prefix + child).c_str())));
            if (m_thinkLinks.count({name, child}) != 0)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(k_chestThinkTag);
                tag.m_value = String8("true");
                entry.addTag(tag);
            }
        }
        TrajectoryNodeComponent_Template& tpl = m_nodeTemplates.emplace_back();
        tpl.m_curvedEnds = false;
        tpl.m_name = StringID(nodeName);
        auto* node = add<TrajectoryNodeComponent>(actor, &tpl);
        node->onActorLoaded(Pickable::HotReloadType());
        m_links.push_back(links);
        m_nodes[name] = node;
        return node;
    }

    // The chest, starting at the named node (call after the nodes).
    Chest* chest(const char* start, QD2_AIChest2Behavior_Template* behavior)
    {
        for (LinkComponent* links : m_links)
            links->registerLinks();
        m_chestActor = placed((m_prefix + "chest").c_str(), m_nodes[start]->GetActor()->getPos());
        auto* links = add<LinkComponent>(m_chestActor);
        links->addChild(ObjectPath(String8((m_prefix + start).c_str())));
        m_followerTemplate.m_speed = 0.0f;
        m_followerTemplate.m_startOnLoad = true;
        // The chest's triggers are its own; they do not restart the path.
        m_followerTemplate.m_ignoreTriggerWhenActive = true;
        m_follower = add<TrajectoryFollowerComponent>(m_chestActor, &m_followerTemplate);
        QD2_FixedAIComponent_Template& aiTpl = m_aiTemplates.emplace_back();
        aiTpl.m_behavior = behavior;
        m_ai = add<QD2_FixedAIComponent>(m_chestActor, &aiTpl);
        m_follower->onActorLoaded(Pickable::HotReloadType());
        m_ai->onActorLoaded(Pickable::HotReloadType());
        m_destroyOnExit.push_back(m_ai);
        return static_cast<Chest*>(m_ai->getCurrentBehavior());
    }

    // One frame: the chest chooses, then its follower moves. Links listed
    // in m_linkTypes get that type (ids level data names by number).
    void step(f32 dt)
    {
        retype();
        m_ai->Update(dt);
        m_follower->Update(dt);
    }
    void retype()
    {
        TrajectoryData& data = m_follower->m_trajectory;
        const Actor* a = data.m_current.getActor();
        const Actor* b = data.m_next.getActor();
        if (a == nullptr || b == nullptr)
            return;
        const auto found = m_linkTypes.find({a->getUserFriendly().cStr(), b->getUserFriendly().cStr()});
        if (found != m_linkTypes.end())
            data.m_currentLink.m_type = found->second;
    }
    void trigger()
    {
        EventTrigger event;
        event.setActivated(true);
        m_chestActor->onEvent(&event);
    }
    std::vector<std::string> followerPath() const
    {
        std::vector<std::string> names;
        for (const ActorRef& ref : m_follower->m_path)
            names.emplace_back(ref.getActor() != nullptr ? ref.getActor()->getUserFriendly().cStr() : "?");
        return names;
    }

    // Starts a new graph beside the others (names get the prefix).
    void newGraph(const std::string& prefix)
    {
        m_prefix = prefix;
        m_nodes.clear();
        m_thinkLinks.clear();
        m_linkTypes.clear();
    }

    std::string m_prefix;
    std::deque<TrajectoryNodeComponent_Template> m_nodeTemplates;
    std::deque<QD2_FixedAIComponent_Template> m_aiTemplates;
    TrajectoryFollowerComponent_Template m_followerTemplate;
    std::vector<LinkComponent*> m_links;
    std::map<std::string, TrajectoryNodeComponent*> m_nodes;
    std::map<std::pair<std::string, std::string>, u32> m_linkTypes;
    std::map<std::pair<std::string, std::string>, bool> m_thinkLinks;
    Actor* m_chestActor = nullptr;
    TrajectoryFollowerComponent* m_follower = nullptr;
    QD2_FixedAIComponent* m_ai = nullptr;
    bool m_ownsLinkManager = false;
};

QD2_AIChest2Behavior_Template* chestTemplate()
{
    auto* tpl = new QD2_AIChest2Behavior_Template();
    tpl->m_walkMinSpeed = 2.0f;
    tpl->m_walkMaxSpeed = 4.0f;
    tpl->m_waitSpeed = 0.5f;
    tpl->m_thinkSpeed = 5.0f;
    tpl->m_useCamera = false;
    return tpl;
}

TEST_F(ChestTest, TheChestWaitsForItsTriggerWalksBrakesAndGoesOnWithAStoredTrigger)
{
    node("a", 0.0f, 0.0f, {"b"});
    node("b", 10.0f, 0.0f, {"c"});
    node("c", 20.0f, 0.0f, {"d"});
    node("d", 30.0f, 0.0f, {});
    m_linkTypes[{"b", "c"}] = k_chestWaitTriggerType;
    Chest* c = chest("a", chestTemplate());
    ASSERT_NE(c, nullptr);

    // Without a trigger the chest stays idle and put.
    for (int i = 0; i < 5; ++i)
        step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Idle);
    EXPECT_FLOAT_EQ(c->getTargetSpeed(), 0.0f);
    EXPECT_NEAR(m_chestActor->getPos().x, 0.0f, 1e-4f);

    // The first trigger only starts it: no pursuer gives the minimum speed.
    trigger();
    EXPECT_TRUE(c->isTriggered());
    EXPECT_EQ(c->getPendingTriggers(), 0u);
    step(1.0f);
    EXPECT_EQ(c->getState(), Chest::Walk);
    EXPECT_FLOAT_EQ(c->getTargetSpeed(), 2.0f);
    EXPECT_NEAR(m_chestActor->getPos().x, 2.0f, 1e-4f);

    // On the waiting link it brakes, then waits held before its end.
    bool braked = false;
    for (int i = 0; i < 40 && c->getState() != Chest::WaitTrigger; ++i)
    {
        step(0.5f);
        braked = braked || c->getState() == Chest::Brake;
    }
    EXPECT_TRUE(braked);
    ASSERT_EQ(c->getState(), Chest::WaitTrigger);
    EXPECT_FLOAT_EQ(c->getTargetSpeed(), 0.5f);
    EXPECT_TRUE(m_follower->m_clampToEnd);
    for (int i = 0; i < 40; ++i)
        step(0.5f);
    EXPECT_EQ(c->getState(), Chest::WaitTrigger);
    EXPECT_LE(m_chestActor->getPos().x, 20.0f + 1e-3f);
    EXPECT_EQ(m_follower->m_trajectory.getNextNode(), m_nodes["c"]);

    // A second trigger is stored, lets it walk on, and is used up when it
    // leaves the waiting link.
    trigger();
    EXPECT_EQ(c->getPendingTriggers(), 1u);
    step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Walk);
    for (int i = 0; i < 10 && m_follower->m_trajectory.getCurrentNode() != m_nodes["c"]; ++i)
        step(0.5f);
    step(0.5f);
    EXPECT_EQ(c->getPendingTriggers(), 0u);
    EXPECT_GT(m_chestActor->getPos().x, 20.0f);
}

TEST_F(ChestTest, AWaitingLinkRunOverWhileBrakingUsesNoTriggerItDoesNotHave)
{
    // The short waiting link a-b is passed in one update while the chest
    // still brakes; the count stays 0, so it brakes and waits at c-d.
    node("z", -10.0f, 0.0f, {"a"});
    node("a", 0.0f, 0.0f, {"b"});
    node("b", 0.5f, 0.0f, {"c"});
    node("c", 20.0f, 0.0f, {"d"});
    node("d", 30.0f, 0.0f, {});
    m_linkTypes[{"a", "b"}] = k_chestWaitTriggerType;
    m_linkTypes[{"c", "d"}] = k_chestWaitTriggerType;
    Chest* c = chest("z", chestTemplate());
    trigger();
    bool brakedOnShortLink = false;
    for (int i = 0; i < 60 && c->getState() != Chest::WaitTrigger; ++i)
    {
        step(0.5f);
        if (c->getState() == Chest::Brake && m_chestActor->getPos().x < 20.0f)
            brakedOnShortLink = true;
        EXPECT_EQ(c->getPendingTriggers(), 0u);
    }
    EXPECT_TRUE(brakedOnShortLink);
    ASSERT_EQ(c->getState(), Chest::WaitTrigger);
    EXPECT_EQ(m_follower->m_trajectory.getCurrentNode(), m_nodes["c"]);
}

TEST_F(ChestTest, ThinkModeTakesTheStraightestWayToAHidingNode)
{
    // e -> t (think) then, listed first, a side way up to a hiding node,
    // and straight on through s to another one.
    m_thinkLinks[{"t", "u"}] = true;
    m_thinkLinks[{"t", "s"}] = true;
    node("e", 0.0f, 0.0f, {"t"});
    node("t", 10.0f, 0.0f, {"u", "s"}, "Detect");
    node("u", 10.0f, 10.0f, {"hu"});
    node("hu", 10.0f, 20.0f, {}, "hide");
    node("s", 20.0f, 0.0f, {"hs"});
    node("hs", 30.0f, 0.0f, {}, "hide");
    Chest* c = chest("e", chestTemplate());
    trigger();
    for (int i = 0; i < 20 && !c->isThinkMode(); ++i)
        step(0.5f);
    ASSERT_TRUE(c->isThinkMode());
    // The detector-less watching node finds its way at once.
    EXPECT_EQ(c->getThinkEntryNode(), m_nodes["e"]->GetActor()->getRef());
    ASSERT_TRUE(m_follower->m_active);
    EXPECT_EQ(followerPath(), (std::vector<std::string>{"t", "s", "hs"}));
    step(0.5f);
    EXPECT_FLOAT_EQ(c->getTargetSpeed(), 5.0f);
}

TEST_F(ChestTest, TheEntryNodeIsNeverPartOfAnEscapePath)
{
    // Behind the entry node e lies the only other hiding node: once the
    // chest has hidden at h it finds no way out and stays hidden.
    m_thinkLinks[{"t", "s"}] = true;
    node("h0", -10.0f, 0.0f, {}, "hide");
    node("e", 0.0f, 0.0f, {"t", "h0"});
    node("t", 10.0f, 0.0f, {"s"}, "Detect");
    node("s", 20.0f, 0.0f, {"h"});
    node("h", 30.0f, 0.0f, {}, "hide");
    QD2_AIChest2Behavior_Template* tpl = chestTemplate();
    tpl->m_hideTime = 0.5f;
    Chest* c = chest("e", tpl);
    trigger();
    for (int i = 0; i < 60 && c->getState() != Chest::Hide; ++i)
        step(0.5f);
    ASSERT_EQ(c->getState(), Chest::Hide);
    EXPECT_NEAR(m_chestActor->getPos().x, 30.0f, 1e-3f);
    for (int i = 0; i < 6; ++i)
        step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Hide);
    EXPECT_FALSE(m_follower->m_active);
    EXPECT_NEAR(m_chestActor->getPos().x, 30.0f, 1e-3f);
}

TEST_F(ChestTest, TheSearchIsBoundedInDepth)
{
    // A chain of plain nodes after the think node ending at a hiding node:
    // a path of 16 nodes is found, one of 17 is not.
    for (const u32 length : {16u, 17u})
    {
        newGraph("g" + std::to_string(length) + "_");
        m_thinkLinks = {{{"t", "c1"}, true}};
        node("e", 0.0f, 0.0f, {"t"});
        node("t", 1.0f, 0.0f, {"c1"}, "Detect");
        for (u32 i = 1; i <= length; ++i)
        {
            const std::string name = "c" + std::to_string(i);
            const std::string next = "c" + std::to_string(i + 1);
            node(name.c_str(), 1.0f + f32(i), 0.0f,
                 i < length ? std::vector<const char*>{next.c_str()} : std::vector<const char*>{},
                 i == length ? "hide" : "");
        }
        QD2_AIChest2Behavior_Template* tpl = chestTemplate();
        tpl->m_walkMinSpeed = 0.5f;
        Chest* c = chest("e", tpl);
        trigger();
        for (int i = 0; i < 10 && !c->isThinkMode(); ++i)
            step(0.5f);
        ASSERT_TRUE(c->isThinkMode()) << length;
        EXPECT_EQ(m_follower->m_active, length == 16u) << length;
        if (length == 16u)
            EXPECT_EQ(m_follower->m_path.size(), 17u);
        else
            EXPECT_EQ(c->getState(), Chest::Watch);
    }
}

TEST_F(ChestTest, AFullNeighbourListIsSearchedAndAFullVisitedListFailsTheSearch)
{
    struct Case
    {
        const char* what;
        u32 width;     // plain children of the think node
        u32 fanout;    // plain children of each of them
        u32 hideUnder; // the child whose last child is the hiding node
        bool found;
    };
    // The think node's children, and the children of a single child, are
    // tried in their order. The think node, its single child and that
    // child's 62 children (the last one hiding) fill the visited list
    // exactly; a 63rd child overflows it.
    const Case cases[] = {
        {"small tree", 4, 3, 3, true},
        {"visited list exactly full", 1, 62, 0, true},
        {"visited list one over", 1, 63, 0, false},
        {"visited list overflows", 10, 7, 9, false},
        // With the entry node the think node has exactly as many
        // neighbours as one list holds; the hiding node is behind the
        // first child.
        {"neighbour list exactly full", 63, 0, 0, true},
        // One more: the list keeps the first 64, which are searched.
        {"more neighbours than a list holds", 64, 0, 0, true},
    };
    for (const Case& k : cases)
    {
        newGraph(std::string(k.what) + "_");
        std::vector<std::string> names;
        std::vector<const char*> children;
        for (u32 i = 0; i < k.width; ++i)
            names.push_back("w" + std::to_string(i));
        for (const std::string& n : names)
            children.push_back(n.c_str());
        for (const char* child : children)
            m_thinkLinks[{"t", child}] = true;
        node("e", 0.0f, 0.0f, {"t"});
        node("t", 1.0f, 0.0f, children, "Detect");
        for (u32 i = 0; i < k.width; ++i)
        {
            std::vector<std::string> grand;
            std::vector<const char*> grandPtrs;
            for (u32 j = 0; j < k.fanout; ++j)
                grand.push_back(names[i] + "_" + std::to_string(j));
            if (i == k.hideUnder && k.fanout == 0)
                grand.push_back(names[i] + "_hide");
            for (const std::string& g : grand)
                grandPtrs.push_back(g.c_str());
            node(names[i].c_str(), 2.0f, f32(i), grandPtrs);
            for (u32 j = 0; j < grand.size(); ++j)
            {
                const bool last = i == k.hideUnder && j + 1 == grand.size();
                node(grand[j].c_str(), 3.0f, f32(i) + 0.1f * f32(j), {}, last ? "hide" : "");
            }
        }
        Chest* c = chest("e", chestTemplate());
        trigger();
        for (int i = 0; i < 10 && !c->isThinkMode(); ++i)
            step(0.5f);
        ASSERT_TRUE(c->isThinkMode()) << k.what;
        EXPECT_EQ(m_follower->m_active, k.found) << k.what;
    }
}

TEST_F(ChestTest, TapsDropQuibsInBurstsUntilTheirLimit)
{
    struct Case
    {
        u32 maxTapQuibs;
        u32 dropsBeforeCooldown;
        bool dropsAfterCooldown;
    };
    const Case cases[] = {{0xFFFFFFFFu, 6, true}, {2u, 2, false}};
    for (const Case& k : cases)
    {
        newGraph("m" + std::to_string(k.maxTapQuibs) + "_");
        node("a", 0.0f, 0.0f, {"b"});
        node("b", 10.0f, 0.0f, {});
        QD2_AIChest2Behavior_Template* tpl = chestTemplate();
        tpl->m_maxTapQuibs = k.maxTapQuibs;
        Chest* c = chest("a", tpl);
        for (int i = 0; i < 10; ++i)
        {
            EventDRCTapped tap;
            m_chestActor->onEvent(&tap);
        }
        EXPECT_EQ(c->getTapDropCount(), k.dropsBeforeCooldown);
        EXPECT_TRUE(c->isTouched());
        for (int i = 0; i < 7; ++i)
            step(0.5f);
        EventDRCTapped tap;
        m_chestActor->onEvent(&tap);
        EXPECT_EQ(c->getTapDropCount(), k.dropsBeforeCooldown + (k.dropsAfterCooldown ? 1u : 0u));
    }
}
TEST_F(ChestTest, InThinkModeACrushBreaksTheChestAndItsTriggersGoToItsLinks)
{
    m_thinkLinks[{"t", "s"}] = true;
    node("e", 0.0f, 0.0f, {"t"});
    node("t", 1.0f, 0.0f, {"s"}, "Detect");
    node("s", 2.0f, 0.0f, {"h"});
    node("h", 3.0f, 0.0f, {}, "hide");
    QD2_AIChest2Behavior_Template* tpl = chestTemplate();
    tpl->m_breakEventsOnHit = true;
    auto* prototype = new EventTrigger();
    prototype->setActivated(true);
    tpl->m_breakEvents.push_back(prototype);
    Chest* c = chest("e", tpl);
    ItemWorldTest::ItemWorld::Recorder linked;
    addLinkedChild(m_chestActor, "lid", linked, {EventTrigger::GetClassCRCStatic()});

    // Before think mode the chest cannot be crushed.
    EventInteractionQuery query;
    m_chestActor->onEvent(&query);
    EXPECT_EQ(query.getInteraction(), 0u);
    EventCrushed crush;
    m_chestActor->onEvent(&crush);
    EXPECT_EQ(c->getState(), Chest::Idle);

    trigger();
    for (int i = 0; i < 10 && !c->isThinkMode(); ++i)
        step(0.5f);
    ASSERT_TRUE(c->isThinkMode());
    m_chestActor->onEvent(&query);
    EXPECT_EQ(query.getInteraction(), 1u);
    m_chestActor->onEvent(&crush);
    EXPECT_EQ(c->getState(), Chest::Break);
    EXPECT_EQ(c->getBreakEventsSent(), 1u);
    EXPECT_EQ(linked.classes.size(), 1u);
    step(0.5f);
    EXPECT_FLOAT_EQ(c->getTargetSpeed(), 0.0f);
    c->onActionFinished();
    EXPECT_EQ(c->getState(), Chest::Broken);
    // Broken is final: triggers and stuns change nothing.
    trigger();
    step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Broken);
}

TEST_F(ChestTest, AStunInterruptsTheWalkAndReturnsToIt)
{
    node("a", 0.0f, 0.0f, {"b"});
    node("b", 100.0f, 0.0f, {});
    QD2_AIChest2Behavior_Template* tpl = chestTemplate();
    tpl->m_stunOnTouch = true;
    tpl->m_stunTime = 1.0f;
    tpl->m_minSwipeLength = 2.0f;
    Chest* c = chest("a", tpl);
    trigger();
    step(0.5f);
    ASSERT_EQ(c->getState(), Chest::Walk);
    // A short swipe does not stun.
    EventDRCSwiped swipe;
    swipe.setStartedInside(true);
    swipe.setSwipeLength(1.0f);
    m_chestActor->onEvent(&swipe);
    EXPECT_EQ(swipe.getResult(), 1u);
    EXPECT_FALSE(c->isStunned());
    // A tap stuns and drops nothing.
    EventDRCTapped tap;
    m_chestActor->onEvent(&tap);
    EXPECT_EQ(tap.getResult(), 5u);
    EXPECT_EQ(c->getTapDropCount(), 0u);
    step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Stunned);
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Walk);
}
TEST_F(ChestTest, AWatchingChestLeavesOnlyAfterAPlayerStayedAndTurnsBackFromAWatchedDestination)
{
    m_thinkLinks[{"t", "s"}] = true;
    node("e", 0.0f, 0.0f, {"t"});
    TrajectoryNodeComponent* t = node("t", 1.0f, 0.0f, {"s"}, "Detect");
    node("s", 11.0f, 0.0f, {"d"});
    TrajectoryNodeComponent* d = node("d", 21.0f, 0.0f, {}, "Detect");
    auto* watchT = add<PlayerDetectorComponent>(t->GetActor());
    auto* watchD = add<PlayerDetectorComponent>(d->GetActor());
    Actor* player = addActor(50.0f, 50.0f);
    watchD->m_actorsInside.push_back(ActorRef(player->getRef()));
    QD2_AIChest2Behavior_Template* tpl = chestTemplate();
    tpl->m_detectDelay = 1.0f;
    tpl->m_reverseOnDetection = true;
    tpl->m_reverseCooldown = 1.0f;
    tpl->m_thinkSpeed = 1.0f;
    Chest* c = chest("e", tpl);
    trigger();
    for (int i = 0; i < 10 && !c->isThinkMode(); ++i)
        step(0.5f);
    // The only destination is watched: the chest watches at t.
    step(0.5f);
    ASSERT_EQ(c->getState(), Chest::Watch);
    EXPECT_FALSE(m_follower->m_active);
    // Nobody at t: it stays, even once the destination is free.
    watchD->m_actorsInside.clear();
    for (int i = 0; i < 4; ++i)
        step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Watch);
    // A player at t for the detection delay sends it on its way.
    watchT->m_actorsInside.push_back(ActorRef(player->getRef()));
    step(0.5f);
    EXPECT_FALSE(m_follower->m_active);
    step(0.5f);
    ASSERT_TRUE(m_follower->m_active);
    EXPECT_EQ(followerPath(), (std::vector<std::string>{"t", "s", "d"}));

    // A player shows up at the destination: once the cool-down is over the
    // chest turns back, and not again before the next cool-down.
    watchD->m_actorsInside.push_back(ActorRef(player->getRef()));
    step(0.5f);
    EXPECT_EQ(c->getState(), Chest::Walk);
    EXPECT_EQ(followerPath().front(), "t");
    step(0.5f);
    step(0.5f);
    EXPECT_EQ(followerPath().front(), "d");
}

// While it walks the chest is a camera subject: it tells the bullet platforms
// so by a broadcast with the status false, and true once it stops being one;
// the broadcast carries no sender.
TEST_F(ChestTest, ItsCameraSubjectBroadcastsCarryTheStatusAndNoSender)
{
    struct StatusListener : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* status = static_cast<const QD2_EventUpdateRegisteredSubjectStatus*>(event);
            statuses.push_back(status->getSubjectStatus());
            senders.push_back(status->getSender());
        }
        std::vector<bool> statuses;
        std::vector<ObjectRef> senders;
    } listener;
    EventManager broadcasts;
    broadcasts.registerEvent(QD2_EventUpdateRegisteredSubjectStatus::GetClassCRCStatic(), &listener);
    EventManager* previous = Singletons::get().m_eventManager;
    Singletons::get().m_eventManager = &broadcasts;

    node("a", 0.0f, 0.0f, {"b"});
    node("b", 10.0f, 0.0f, {});
    QD2_AIChest2Behavior_Template* tpl = chestTemplate();
    tpl->m_useCamera = true;
    Chest* c = chest("a", tpl);
    trigger();
    // The camera follows the state of the update before.
    step(1.0f);
    step(0.5f);
    const Chest::State_t walking = c->getState();
    c->onActorBecomeInactive();
    Singletons::get().m_eventManager = previous;

    EXPECT_EQ(walking, Chest::Walk);
    EXPECT_EQ(listener.statuses, (std::vector<bool>{false, true}));
    for (const ObjectRef& sender : listener.senders)
        EXPECT_EQ(sender.getValue(), ObjectRef::InvalidRef.getValue());
}
} // namespace
} // namespace ZOR
