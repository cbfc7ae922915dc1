// Followers travelling node networks: speed and overshoot, corners, end of
// the path, teleport rings and looping networks.

#include "../../engine/components/ComponentTestSupport.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trajectory/TrajectoryFollowerComponent.h"
#include "gameplay/Components/Trajectory/TrajectoryNodeComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/GameManagerConfig_Template.h"
#include "gameplay/Managers/LinkManager.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
class TrajectoryWorld : public ComponentWorld
{
protected:
    TrajectoryWorld()
    {
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<TrajectoryNodeComponent>(TrajectoryNodeComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TrajectoryNodeComponent_Template>(
            TrajectoryNodeComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<TrajectoryFollowerComponent>(TrajectoryFollowerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TrajectoryFollowerComponent_Template>(
            TrajectoryFollowerComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
    }

    // Links to the named actors, each with the given tags ("name=value").
    static LinkComponent* links(const std::vector<std::pair<const char*, std::map<std::string, std::string>>>& to)
    {
        auto* link = new LinkComponent();
        for (const auto& child : to)
        {
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(child.first)));
            for (const auto& tag : child.second)
            {
                LinkComponent::TagValue value;
                value.m_tag = StringID(tag.first.c_str());
                value.m_value = String8(tag.second.c_str());
                entry.addTag(value);
            }
        }
        return link;
    }

    Actor* named(const char* name, std::vector<ActorComponent_Template*> templates,
                 std::vector<ActorComponent*> instance, const Vec3d& pos)
    {
        const std::string path = freshTemplatePath(name);
        cookTemplate(path.c_str(), std::move(templates));
        Actor* a = loadActor<TestActor>(path.c_str(), std::move(instance), false);
        a->setUserFriendly(String8(name));
        a->setPos(pos);
        m_scene.registerPickable(a);
        return a;
    }

    // A node with sharp corners linking to the given nodes.
    TrajectoryNodeComponent* node(const char* name, const Vec3d& pos,
                                  const std::vector<std::pair<const char*, std::map<std::string, std::string>>>& to)
    {
        auto* tpl = new TrajectoryNodeComponent_Template();
        tpl->m_curvedEnds = false;
        auto* node = new TrajectoryNodeComponent();
        named(name, {new LinkComponent_Template(), tpl}, {links(to), node}, pos);
        return node;
    }

    TrajectoryFollowerComponent* follower(const char* start, f32 speed,
                                          void (*setup)(TrajectoryFollowerComponent_Template&) = nullptr)
    {
        auto* tpl = new TrajectoryFollowerComponent_Template();
        tpl->m_speed = speed;
        if (setup != nullptr)
            setup(*tpl);
        tpl->m_startOnLoad = true;
        auto* follower = new TrajectoryFollowerComponent();
        m_followerActor =
            named("follower", {new LinkComponent_Template(), tpl}, {links({{start, {}}}), follower}, Vec3d::Zero());
        return follower;
    }

    static void expectAt(const Actor* actor, f32 x, f32 y)
    {
        EXPECT_NEAR(actor->getPos().x, x, 1e-4f);
        EXPECT_NEAR(actor->getPos().y, y, 1e-4f);
    }

    Actor* m_followerActor = nullptr;
};

TEST_F(TrajectoryWorld, FollowerWalksTheNetworkAndStopsAtEachPassedNode)
{
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(10.f, 0.f, 0.f), {{"c", {}}});
    node("c", Vec3d(10.f, 10.f, 0.f), {});
    TrajectoryFollowerComponent* f = follower("a", 4.f);

    f->Update(1.f);
    ASSERT_TRUE(f->m_active);
    expectAt(m_followerActor, 4.f, 0.f);
    EXPECT_NEAR(f->m_trajectory.m_progress.m_ratio, 0.4f, 1e-5f);
    f->Update(1.f);
    expectAt(m_followerActor, 8.f, 0.f);
    // The overshoot past b is dropped: the follower waits at b's start.
    f->Update(1.f);
    expectAt(m_followerActor, 10.f, 0.f);
    f->Update(1.f);
    expectAt(m_followerActor, 10.f, 4.f);
    EXPECT_NEAR(m_followerActor->getAngle(), 3.1415927f / 2.f, 1e-4f);
    f->Update(2.f);
    EXPECT_TRUE(f->m_reachedEnd);
    f->Update(1.f);
    expectAt(m_followerActor, 10.f, 10.f);
}

TEST_F(TrajectoryWorld, LinkSpeedAndOverrideAndTeleport)
{
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {{"Speed", "2"}}}});
    node("b", Vec3d(10.f, 0.f, 0.f), {{"c", {{"type", "Teleport"}}}});
    node("c", Vec3d(50.f, 0.f, 0.f), {{"d", {}}});
    node("d", Vec3d(60.f, 0.f, 0.f), {});
    TrajectoryFollowerComponent* f = follower("a", 100.f);
    f->Update(1.f);
    expectAt(m_followerActor, 2.f, 0.f);
    f->setRuntimeSpeed(10.f, true);
    f->Update(1.f);
    // Past b; the teleport segment is passed in the same update.
    expectAt(m_followerActor, 50.f, 0.f);
}

TEST_F(TrajectoryWorld, WithoutPursuersThePursuerSpeedTakesItsFarEnd)
{
    // No pursuing player: the distance is unbounded, so the ratio is 1
    // measured from the player and 0 measured from the follower.
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(100.f, 0.f, 0.f), {});
    TrajectoryFollowerComponent* fromFollower = follower("a", 50.f,
                                                         [](TrajectoryFollowerComponent_Template& t)
                                                         {
                                                             t.m_pursuerRange = 5.f;
                                                             t.m_pursuerSpeedNear = 2.f;
                                                             t.m_pursuerSpeedFar = 6.f;
                                                         });
    fromFollower->Update(1.f);
    EXPECT_FLOAT_EQ(fromFollower->m_targetSpeed, 2.f);
    TrajectoryFollowerComponent* fromPlayer = follower("a", 50.f,
                                                       [](TrajectoryFollowerComponent_Template& t)
                                                       {
                                                           t.m_pursuerRange = 5.f;
                                                           t.m_pursuerFromPlayer = true;
                                                           t.m_pursuerSpeedNear = 2.f;
                                                           t.m_pursuerSpeedFar = 6.f;
                                                       });
    fromPlayer->Update(1.f);
    EXPECT_FLOAT_EQ(fromPlayer->m_targetSpeed, 6.f);
}

TEST_F(TrajectoryWorld, CameraRelativeFollowersAddTheCameraMovement)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    view->createCamera();
    ASSERT_NE(view->getCamera(), nullptr);
    view->getCamera()->setPosition(Vec3d(100.f, 50.f, 10.f));
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(10.f, 0.f, 0.f), {});
    TrajectoryFollowerComponent* f =
        follower("a", 1.f, [](TrajectoryFollowerComponent_Template& t) { t.m_cameraRelative = true; });
    f->Update(1.f);
    expectAt(m_followerActor, 1.f, 0.f);
    view->getCamera()->setPosition(Vec3d(103.f, 48.f, 10.f));
    f->Update(1.f);
    expectAt(m_followerActor, 5.f, -2.f);
    View::deleteView(view);
}

TEST_F(TrajectoryWorld, LoopingNetworksEndEachUpdateAndEachWalk)
{
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {{"type", "Teleport"}}}});
    node("b", Vec3d(10.f, 0.f, 0.f), {{"a", {{"type", "Teleport"}}}});
    TrajectoryNodeComponent* outside = node("outside", Vec3d(5.f, 5.f, 0.f), {});
    TrajectoryFollowerComponent* f = follower("a", 1.f);
    f->Update(1.f);
    EXPECT_TRUE(f->m_active);
    EXPECT_FALSE(f->m_reachedEnd);
    f->Update(1.f);
    EXPECT_FALSE(f->nodeIsInMyNetwork(outside));
    EXPECT_TRUE(f->nodeIsInMyNetwork(f->m_trajectory.getNextNode()));
}

TEST_F(TrajectoryWorld, ParentQueriesSkipDisabledAndOneWayLinks)
{
    LinkManager::create();
    TrajectoryNodeComponent* b = node("b", Vec3d::Zero(), {});
    TrajectoryNodeComponent* a = node("a", Vec3d::Zero(), {{"b", {}}});
    TrajectoryNodeComponent* c = node("c", Vec3d::Zero(), {{"b", {{"disabled", "true"}}}});
    TrajectoryNodeComponent* d = node("d", Vec3d::Zero(), {{"b", {{"OneWay", "true"}}}});
    TrajectoryNodeComponent* e = node("e", Vec3d::Zero(), {{"b", {}}});
    for (TrajectoryNodeComponent* parent : {a, c, d, e})
        LinkManager::s_instance->addLink(parent->GetActor()->getRef(), b->GetActor()->getRef());
    TrajectoryNodeComponent::NodeList parents;
    b->getParentNodes(parents, false);
    EXPECT_EQ(std::vector<TrajectoryNodeComponent*>(parents.begin(), parents.end()),
              (std::vector<TrajectoryNodeComponent*>{a, e}));
    parents.clear();
    b->getParentNodes(parents, true);
    EXPECT_EQ(parents.size(), 1u);
    // Child queries skip the disabled link only.
    TrajectoryNodeComponent::NodeList children;
    c->getChildNodes(children, false);
    d->getChildNodes(children, false);
    EXPECT_EQ(std::vector<TrajectoryNodeComponent*>(children.begin(), children.end()),
              (std::vector<TrajectoryNodeComponent*>{b}));
    LinkManager::destroy();
}

TEST_F(TrajectoryWorld, ListedPathsAreFollowedAndReversed)
{
    TrajectoryNodeComponent* a = node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    TrajectoryNodeComponent* b = node("b", Vec3d(10.f, 0.f, 0.f), {{"c", {}}});
    TrajectoryNodeComponent* c = node("c", Vec3d(20.f, 0.f, 0.f), {});
    TrajectoryFollowerComponent* f = follower("a", 4.f);
    f->m_activateNextUpdate = false;
    const auto refOf = [](TrajectoryNodeComponent* n) { return ActorRef(n->GetActor()->getRef()); };

    TrajectoryFollowerComponent::NodeList one;
    one.push_back(refOf(a));
    f->activate(one);
    f->reverse();
    EXPECT_EQ(f->m_path.size(), 1u);
    EXPECT_EQ(f->m_trajectory.getCurrentNode(), a);
    // Against the links' direction: c to b to a, leftwards.
    TrajectoryFollowerComponent::NodeList path;
    for (TrajectoryNodeComponent* n : {c, b, a})
        path.push_back(refOf(n));
    f->activate(path);
    EXPECT_TRUE(m_followerActor->isFlipped());
    f->Update(1.f);
    expectAt(m_followerActor, 16.f, 0.f);
    f->reverse();
    EXPECT_EQ(f->m_trajectory.getCurrentNode(), b);
    EXPECT_EQ(f->m_trajectory.getNextNode(), c);
    EXPECT_FLOAT_EQ(f->m_trajectory.m_progress.m_distance, 6.f);
    EXPECT_FLOAT_EQ(f->m_trajectory.m_progress.m_ratio, 0.6f);
    EXPECT_FLOAT_EQ(f->m_currentSpeed, 0.f);
    EXPECT_FALSE(m_followerActor->isFlipped());
}

TEST_F(TrajectoryWorld, ZeroLengthSegmentsArePassedAtOnce)
{
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(0.f, 0.f, 0.f), {{"c", {}}});
    node("c", Vec3d(0.f, 10.f, 0.f), {});
    TrajectoryFollowerComponent* f = follower("a", 4.f);
    f->Update(1.f);
    expectAt(m_followerActor, 0.f, 0.f);
    f->Update(1.f);
    expectAt(m_followerActor, 0.f, 4.f);
}
// The game manager of a level with a current checkpoint.
class CheckpointManager : public GameManager
{
public:
    explicit CheckpointManager(const GameManagerConfig_Template* config) : m_given(config) { s_instance = this; }
    const GameManagerConfig_Template* loadConfig(const Path&) override { return m_given; }
    const GameManagerConfig_Template* m_given;
};

TEST_F(TrajectoryWorld, CheckpointLoadRestartsAtTheCheckpointsNodeOfTheNetwork)
{
    node("a", Vec3d(0.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(10.f, 0.f, 0.f), {{"c", {}}});
    node("c", Vec3d(10.f, 10.f, 0.f), {});
    node("elsewhere", Vec3d(50.f, 50.f, 0.f), {});
    TrajectoryFollowerComponent* f =
        follower("a", 4.f, [](TrajectoryFollowerComponent_Template& t) { t.m_restartAtCheckpoint = true; });
    GameManagerConfig_Template config;
    auto manager = std::make_unique<CheckpointManager>(&config);
    manager->loadTemplate();
    manager->init();
    // The checkpoint links a node outside the network, then b: b is taken.
    Actor* checkpoint = named("checkpoint", {new LinkComponent_Template()}, {links({{"elsewhere", {}}, {"b", {}}})},
                              Vec3d(0.f, 0.f, 0.f));
    manager->setCurrentCheckpoint(checkpoint);
    f->onCheckpointLoaded();
    expectAt(m_followerActor, 10.f, 0.f);
    ASSERT_NE(f->m_startNode, nullptr);
    EXPECT_EQ(f->m_startNode->GetActor()->getUserFriendly(), String8("b"));

    // The start at load goes from b towards c.
    f->Update(1.f);
    expectAt(m_followerActor, 10.f, 4.f);

    // Without the option the follower stays where it is.
    TrajectoryFollowerComponent* plain = follower("a", 4.f);
    plain->Update(1.f);
    plain->onCheckpointLoaded();
    expectAt(m_followerActor, 4.f, 0.f);
}

TEST_F(TrajectoryWorld, AnimationInputsFollowTheTravel)
{
    m_components.RegisterObject<AnimatedComponent>(AnimatedComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<AnimatedComponent_Template>(AnimatedComponent_Template::GetClassCRCStatic());
    node("a", Vec3d(10.f, 0.f, 0.f), {{"b", {}}});
    node("b", Vec3d(0.f, 0.f, 0.f), {});
    // Inputs by id: ratio, orientation, speed max, play rate.
    const u32 ratio = 0x99057A36u, orient = 0xE61DA77Bu, speedMax = 0xCEC2FEF1u, playRate = 0x141129AFu;
    auto* animTpl = new AnimatedComponent_Template();
    animTpl->m_inputDescs.push_back(InputDesc(StringID(ratio), InputType_Float));
    animTpl->m_inputDescs.push_back(InputDesc(StringID(orient), InputType_Float));
    animTpl->m_inputDescs.push_back(InputDesc(StringID(speedMax), InputType_U32));
    animTpl->m_inputDescs.push_back(InputDesc(StringID(playRate), InputType_Float));
    auto* tpl = new TrajectoryFollowerComponent_Template();
    tpl->m_speed = 2.f;
    tpl->m_startOnLoad = true;
    tpl->m_orientInput = true;
    tpl->m_inputSmoothing = 2.f;
    tpl->m_speedMaxInput = true;
    tpl->m_speedMaxRef = 4.f;
    tpl->m_playRateInput = true;
    tpl->m_playRateMin = 0.f;
    tpl->m_playRateMax = 1.f;
    auto* f = new TrajectoryFollowerComponent();
    auto* anim = new AnimatedComponent();
    m_followerActor =
        named("follower", {new LinkComponent_Template(), animTpl, tpl}, {links({{"a", {}}}), anim, f}, Vec3d::Zero());
    ASSERT_EQ(anim->getInputUpdater(), f);
    auto input = [anim](u32 id) -> const Input& { return anim->getInputs()[anim->findInputIndex(StringID(id))]; };

    // Moving left: the orientation goes toward 1 at the smoothing rate.
    f->Update(0.25f);
    f->updateAnimInput();
    EXPECT_NEAR(input(ratio).getValueF32(), f->m_trajectory.m_progress.m_ratio, 1e-6f);
    EXPECT_GT(input(ratio).getValueF32(), 0.f);
    EXPECT_NEAR(input(orient).getValueF32(), 0.5f, 1e-5f);
    // Below the reference speed 4 the play rate is the speed's share of it.
    EXPECT_NEAR(input(playRate).getValueF32(), f->m_currentSpeed / 4.f, 1e-5f);
    EXPECT_LT(input(playRate).getValueF32(), 1.f);
    EXPECT_EQ(input(speedMax).getValueU32(), 0u);
    for (u32 i = 0; i < 12; ++i)
        f->Update(0.25f);
    f->updateAnimInput();
    EXPECT_GT(input(orient).getValueF32(), 0.9f);
    EXPECT_EQ(input(speedMax).getValueU32(), 0u);

    // A skipped frame writes nothing.
    f->m_skipAnimInputs = true;
    f->m_orient = 0.f;
    f->updateAnimInput();
    EXPECT_GT(input(orient).getValueF32(), 0.9f);
    EXPECT_FALSE(f->m_skipAnimInputs);
}
} // namespace
