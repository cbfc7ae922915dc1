// The teleport portal's side of the page sequence: where a portal leads, its
// doors, its answers to the door queries and the page teleport it starts.

#include "../gamemanager/GameManagerTestSupport.h"
#include "EngineObjects.h"

#include "QD2/gameplay_1/Teleport/QD2_PagePortalComponent.h"
#include "QD2/gameplay_1/Teleport/QD2_TeleportPortalComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/VirtualLinkComponent.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"
#include "gameplay/Managers/VirtualLinksManager.h"
#include "gameplay/RegionsManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

using namespace ZOR;
using namespace ZOR::GameManagerTest;

namespace
{
// A door: answers whether it is open and settled, keeps the break requests.
class BreakableDoorActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(QD2_EventBreakableQuery::GetClassCRCStatic()))
        {
            auto* query = static_cast<QD2_EventBreakableQuery*>(event);
            query->setAnswered(answers);
            query->setBroken(open);
            query->setSettled(settled);
        }
        else if (event->IsClassCRC(QD2_EventBreakableBreak::GetClassCRCStatic()))
        {
            const auto* request = static_cast<const QD2_EventBreakableBreak*>(event);
            breaks.emplace_back(request->getBreakOpen(), request->getImmediate());
        }
        else if (event->IsClassCRC(EventActivateCheckpoint::GetClassCRCStatic()))
        {
            ++activations;
        }
        else if (event->IsClassCRC(QD2_EventQueryTeleport::GetClassCRCStatic()))
        {
            static_cast<QD2_EventQueryTeleport*>(event)->setAllowed(acceptsTeleport);
        }
        Actor::onEvent(event);
    }
    bool answers = false;
    bool open = false;
    bool settled = false;
    u32 activations = 0;
    bool acceptsTeleport = true;
    std::vector<std::pair<bool, bool>> breaks;
    std::vector<Vec3d> teleports;
    void teleportTo(const Vec3d& pos) override
    {
        teleports.push_back(pos);
        Actor::teleportTo(pos);
    }
};

// A shape detector holding the actors the test puts in it.
class HoldingDetector : public ShapeDetectorComponent
{
public:
    void hold(ActorRef actor) { m_actorsInside.push_back(actor); }
};

struct LinkSpec
{
    const char* name;
    u32 tag; // 0: untagged
};

const u32 kDoor = QD2_TeleportPortalComponent::sDoorTag;
const u32 kAltDoor = QD2_TeleportPortalComponent::sDoorAltTag;

class PortalTest : public ::testing::Test
{
protected:
    // The portal listens only to events the event factory knows.
    PortalTest()
    {
        m_events.RegisterObject<EventTrigger>(EventTrigger::GetClassCRCStatic());
        m_events.RegisterObject<QD2_EventQueryDoorData>(QD2_EventQueryDoorData::GetClassCRCStatic());
        m_events.RegisterObject<QD2_EventOpenDoor>(QD2_EventOpenDoor::GetClassCRCStatic());
        m_events.RegisterObject<QD2_EventPageTeleportProcess>(QD2_EventPageTeleportProcess::GetClassCRCStatic());
        m_events.RegisterObject<QD2_EventQueryDoorState>(QD2_EventQueryDoorState::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
    }
    ~PortalTest() override
    {
        setEventFactory(m_previousEvents);
        m_game.manager->stopAllSequences(true);
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
    }

    BreakableDoorActor* place(const char* name, const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        m_actors.push_back(std::make_unique<BreakableDoorActor>());
        BreakableDoorActor* actor = m_actors.back().get();
        actor->setUserFriendly(String8(name));
        actor->setPos(pos);
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        return actor;
    }

    void addLinks(Actor* actor, std::initializer_list<LinkSpec> links)
    {
        auto* component = new LinkComponent();
        component->setActor(actor);
        actor->addComponent(component);
        for (const LinkSpec& link : links)
        {
            LinkComponent::ChildEntry& entry = component->addChild(ObjectPath(String8(link.name)));
            if (link.tag != 0)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(link.tag);
                entry.addTag(tag);
            }
        }
    }

    void addCheckpoint(Actor* actor)
    {
        auto* component = new CheckpointComponent();
        component->setActor(actor);
        actor->addComponent(component);
    }

    QD2_TeleportPortalComponent* makePortal(Actor* actor)
    {
        auto* component = new QD2_TeleportPortalComponent();
        component->setActor(actor);
        actor->addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType_None);
        return component;
    }

    EngineObjects m_objects{false};
    ObjectFactory m_events{"portalEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    Game m_game;
    Scene m_scene;
    // Before the actors: their components point at them.
    std::deque<QD2_TeleportPortalComponent_Template> m_portalTemplates;
    std::vector<std::unique_ptr<BreakableDoorActor>> m_actors;
};

TEST_F(PortalTest, TheDestinationIsTheFirstUntaggedLinkWithoutACheckpoint)
{
    BreakableDoorActor* withCheckpointA = place("cpA");
    BreakableDoorActor* withCheckpointB = place("cpB");
    BreakableDoorActor* plain = place("plain");
    place("tagged");
    addCheckpoint(withCheckpointA);
    addCheckpoint(withCheckpointB);

    BreakableDoorActor* first = place("first");
    addLinks(first, {{"tagged", kDoor}, {"cpA", 0}, {"missing", 0}, {"plain", 0}});
    EXPECT_EQ(AIUtils::findDestinationPortalActor(first), plain);

    BreakableDoorActor* second = place("second");
    addLinks(second, {{"cpA", 0}, {"cpB", 0}, {"tagged", kDoor}});
    EXPECT_EQ(AIUtils::findDestinationPortalActor(second), withCheckpointB);

    BreakableDoorActor* third = place("third");
    addLinks(third, {{"tagged", kDoor}});
    EXPECT_EQ(AIUtils::findDestinationPortalActor(third), nullptr);
    EXPECT_EQ(AIUtils::findDestinationPortalActor(place("unlinked")), nullptr);
    EXPECT_EQ(AIUtils::findDestinationPortalActor(nullptr), nullptr);
}

// A portal on a virtual-link channel leads to the first other receiver of
// that channel, whatever its placed links say.
TEST_F(PortalTest, AVirtualLinkNamesTheDestinationOverThePlacedLinks)
{
    std::unique_ptr<VirtualLinksManager> ownManager;
    if (VirtualLinksManager::getInstance() == nullptr)
        ownManager = std::make_unique<VirtualLinksManager>();
    VirtualLinkComponent_Template broadcaster;
    broadcaster.setChannel(StringID("portal_pair"));
    broadcaster.setIsBroadcaster(true);
    VirtualLinkComponent_Template receiver;
    receiver.setChannel(StringID("portal_pair"));
    VirtualLinkComponent_Template elsewhere;
    elsewhere.setChannel(StringID("other_pair"));
    std::vector<VirtualLinkComponent*> links;
    auto addVirtualLink = [&](Actor* actor, const VirtualLinkComponent_Template& tpl)
    {
        auto* component = new VirtualLinkComponent();
        component->setActor(actor);
        component->setTemplate(&tpl);
        actor->addComponent(component);
        component->onFinalizeLoad();
        links.push_back(component);
        return component;
    };

    BreakableDoorActor* plain = place("plain");
    BreakableDoorActor* portal = place("portal");
    addLinks(portal, {{"plain", 0}});
    VirtualLinkComponent* own = addVirtualLink(portal, broadcaster);
    addVirtualLink(place("other"), elsewhere);
    BreakableDoorActor* destination = place("destination");
    addVirtualLink(destination, receiver);

    own->onSceneActive();
    ASSERT_EQ(own->getReceivers().size(), 1u) << "the portal itself and other channels are not receivers";
    EXPECT_EQ(AIUtils::findDestinationPortalActor(portal), destination);

    // Without receivers the placed links decide again.
    BreakableDoorActor* lonely = place("lonely");
    addLinks(lonely, {{"plain", 0}});
    VirtualLinkComponent_Template silent;
    silent.setChannel(StringID("nobody_listens"));
    silent.setIsBroadcaster(true);
    addVirtualLink(lonely, silent)->onSceneActive();
    EXPECT_EQ(AIUtils::findDestinationPortalActor(lonely), plain);

    for (VirtualLinkComponent* link : links)
        link->onStartDestroy(false);
}

TEST_F(PortalTest, DoorsCountAsOpenOnlyWhenOneAnswersOpen)
{
    BreakableDoorActor* door = place("door");
    BreakableDoorActor* portalActor = place("portal");
    addLinks(portalActor, {{"door", kDoor}});
    QD2_TeleportPortalComponent* portal = makePortal(portalActor);

    EXPECT_FALSE(portal->areDoorsOpened()); // a door that never answers
    door->answers = true;
    EXPECT_FALSE(portal->areDoorsOpened());
    door->open = true;
    EXPECT_TRUE(portal->areDoorsOpened());
    EXPECT_TRUE(makePortal(place("alone"))->areDoorsOpened()); // no links at all

    // The door state copies the first door's answers.
    QD2_EventQueryDoorState state;
    door->settled = false;
    portalActor->onEvent(&state);
    EXPECT_TRUE(state.getDoorFlag());
    EXPECT_FALSE(state.getCanProceed());

    portal->openPortal();
    portal->closePortal();
    EXPECT_EQ(door->breaks, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}}));
}

TEST_F(PortalTest, TheDoorDataPutTheExitUnderThePortalAtTheRequestedDepth)
{
    BreakableDoorActor* portalActor = place("portal", Vec3d(4.0f, 6.0f, 1.0f));
    portalActor->setIsFlipped(true);
    makePortal(portalActor);
    QD2_EventQueryDoorData query;
    query.m_depth = 2.5f;
    query.m_useDepth = true;
    portalActor->onEvent(&query);
    ASSERT_TRUE(query.m_hasExitPositions);
    EXPECT_FLOAT_EQ(query.m_exitPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(query.m_exitPosition.z, 2.5f);
    EXPECT_TRUE(query.m_exitPosition == query.m_walkOutPosition);
    EXPECT_FLOAT_EQ(query.m_doorPosition.y, 7.0f);
    EXPECT_TRUE(query.m_hasFlip && query.m_flipped);
}

TEST_F(PortalTest, APageTeleportOpensAndClosesTheDestinationsDoors)
{
    BreakableDoorActor* destinationDoor = place("destinationDoor");
    BreakableDoorActor* destination = place("destination");
    addLinks(destination, {{"destinationDoor", kAltDoor}});
    makePortal(destination);
    BreakableDoorActor* start = place("start");
    addLinks(start, {{"destination", 0}});
    QD2_TeleportPortalComponent* portal = makePortal(start);

    QD2_EventPageTeleportProcess process;
    process.setBegin(true);
    start->onEvent(&process);
    process.setBegin(false);
    start->onEvent(&process);
    EXPECT_EQ(destinationDoor->breaks, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
    Vec3d end(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(portal->getEndPosition(end));
}

TEST_F(PortalTest, ATriggerStartsThePageSequenceAndActivatesTheLinkedCheckpoint)
{
    BreakableDoorActor* traveller = place("traveller");
    BreakableDoorActor* checkpoint = place("checkpoint");
    addCheckpoint(checkpoint);
    place("destination");
    BreakableDoorActor* start = place("start");
    addLinks(start, {{"checkpoint", 0}, {"destination", 0}});
    makePortal(start);

    EventTrigger trigger;
    trigger.setActivated(true);
    trigger.setActivator(traveller->getRef());
    start->onEvent(&trigger);
    LKF_GameManager& game = *m_game.manager;
    EXPECT_TRUE(game.isPlayingPageSequence());
    EXPECT_EQ(game.getPlayingPageSequenceInitPortal(), start->getRef());
    EXPECT_EQ(checkpoint->activations, 1u);

    // Another portal starts nothing while this page sequence plays.
    BreakableDoorActor* other = place("other");
    addLinks(other, {{"destination", 0}});
    makePortal(other);
    other->onEvent(&trigger);
    EXPECT_EQ(game.getPlayingPageSequenceInitPortal(), start->getRef());
}

TEST_F(PortalTest, AnActorInThePortalsShapeEntersOnlyWhileItsDoorsAreOpen)
{
    BreakableDoorActor* traveller = place("traveller");
    BreakableDoorActor* door = place("door");
    place("destination");
    BreakableDoorActor* start = place("start");
    addLinks(start, {{"door", kDoor}, {"destination", 0}});
    auto* detector = new HoldingDetector();
    detector->setActor(start);
    start->addComponent(detector);
    detector->hold(traveller->getRef());
    QD2_TeleportPortalComponent* portal = makePortal(start);

    portal->Update(0.1f);
    EXPECT_FALSE(m_game.manager->isPlayingPageSequence());
    door->answers = door->open = true;
    portal->Update(0.1f);
    EXPECT_TRUE(m_game.manager->isPlayingPageSequence());
}
TEST_F(PortalTest, AOneWayPortalLetsInOnlyActivatorsBehindIt)
{
    struct Case
    {
        Vec3d activator;
        f32 actorAngle;
        f32 directionAngle; // of the template, added to the actor's
        bool flipped;
        bool enters;
    };
    // The portal at the origin; angle 0, not flipped, points right.
    const f32 quarter = 1.5707964f;
    const Case cases[] = {
        {Vec3d(-1.0f, 0.0f, 0.0f), 0.0f, 0.0f, false, true},
        {Vec3d(1.0f, 0.0f, 0.0f), 0.0f, 0.0f, false, false},
        {Vec3d(0.0f, 3.0f, 0.0f), 0.0f, 0.0f, false, false},
        {Vec3d(1.0f, 0.0f, 0.0f), 0.0f, 0.0f, true, true},      // flipped: points left
        {Vec3d(3.0f, -2.0f, 0.0f), 0.0f, quarter, false, true}, // points up
        {Vec3d(-3.0f, 2.0f, 0.0f), 0.0f, quarter, false, false},
        {Vec3d(3.0f, 2.0f, 0.0f), quarter, 0.0f, true, true}, // points down
    };
    place("destination");
    for (const Case& c : cases)
    {
        BreakableDoorActor* traveller = place("traveller", c.activator);
        BreakableDoorActor* start = place("start");
        start->setAngle(c.actorAngle);
        start->setIsFlipped(c.flipped);
        addLinks(start, {{"destination", 0}});
        QD2_TeleportPortalComponent_Template& tpl = m_portalTemplates.emplace_back();
        tpl.m_directionAngle = c.directionAngle;
        auto* portal = new QD2_TeleportPortalComponent();
        portal->setActor(start);
        portal->setTemplate(&tpl);
        start->addComponent(portal);
        portal->onActorLoaded(Pickable::HotReloadType_None);
        portal->setOneWay(true);
        EventTrigger trigger;
        trigger.setActivated(true);
        trigger.setActivator(traveller->getRef());
        start->onEvent(&trigger);
        EXPECT_EQ(m_game.manager->isPlayingPageSequence(), c.enters)
            << c.activator.x << "," << c.activator.y << " angle " << c.actorAngle << "+" << c.directionAngle
            << (c.flipped ? " flipped" : "");
        m_game.manager->stopAllSequences(true);
    }
}

TEST_F(PortalTest, TeleportTargetsMoveTheActivatorInLinkOrderWithoutASequence)
{
    BreakableDoorActor* traveller = place("traveller");
    place("first", Vec3d(5.0f, 1.0f, 0.0f));
    place("second", Vec3d(-3.0f, 2.0f, 0.0f));
    place("destination");
    BreakableDoorActor* start = place("start");
    const u32 target = QD2_TeleportPortalComponent::sTeleportTargetTag;
    addLinks(start, {{"first", target}, {"destination", 0}, {"second", target}});
    EXPECT_TRUE(makePortal(start)->hasTeleportTargets());

    EventTrigger trigger;
    trigger.setActivated(true);
    trigger.setActivator(traveller->getRef());
    start->onEvent(&trigger);
    ASSERT_EQ(traveller->teleports.size(), 2u);
    EXPECT_TRUE(traveller->teleports[0] == Vec3d(5.0f, 1.0f, 0.0f));
    EXPECT_TRUE(traveller->teleports[1] == Vec3d(-3.0f, 2.0f, 0.0f));
    EXPECT_FALSE(m_game.manager->isPlayingPageSequence());
}

// A detection shape placed by the test.
class PlacedShapeDetector : public ShapeDetectorComponent
{
public:
    void place(PhysShape* shape, const Vec2d& pos)
    {
        m_currentShape = shape;
        m_basePos = pos;
    }
};

// Portals over collision polylines in a physics world, with water regions.
class PortalGroundTest : public PortalTest
{
protected:
    PortalGroundTest()
    {
        m_previousRegions = Singletons::get().m_regionsManager;
        Singletons::get().m_regionsManager = &m_regions;
        m_box.setExtent(Vec2d(2.0f, 1.0f)); // 4 wide, 2 high
    }
    ~PortalGroundTest() override
    {
        for (auto& line : m_lines)
            m_physics.removeEnvironmentPolyLine(line.get());
        Singletons::get().m_regionsManager = m_previousRegions;
    }

    PolyLine* line(std::initializer_list<Vec2d> points, bool inWorld = true, bool loop = false)
    {
        m_lines.push_back(std::make_unique<PolyLine>());
        PolyLine* made = m_lines.back().get();
        for (const Vec2d& p : points)
            made->addPoint(p);
        made->setLoop(loop);
        made->executeRecomputeData();
        if (inWorld)
            m_physics.insertEnvironmentPolyLine(made, 2, 0.0f);
        return made;
    }

    // A page portal at pos with the box shape centred on it.
    QD2_PagePortalComponent* makePagePortal(Actor* actor, bool withShape = true)
    {
        if (withShape)
        {
            auto* detector = new PlacedShapeDetector();
            detector->setActor(actor);
            actor->addComponent(detector);
            detector->place(&m_box, actor->get2DPos());
        }
        auto* component = new QD2_PagePortalComponent();
        component->setActor(actor);
        actor->addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType_None);
        return component;
    }

    static void expectNear(const Vec3d& got, const Vec3d& want, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
    }

    PhysWorld m_physics;
    RegionsManager m_regions;
    RegionsManager* m_previousRegions = nullptr;
    PhysShapeBox m_box;
    std::vector<std::unique_ptr<PolyLine>> m_lines;
};

TEST_F(PortalGroundTest, TheExitAndWalkOutPointsLieBesideTheShapeOnTheGround)
{
    line({Vec2d(-20.0f, -1.0f), Vec2d(40.0f, -1.0f)});
    // Water over x from 10 to 30.
    PolyLine* pool =
        line({Vec2d(10.0f, -0.5f), Vec2d(30.0f, -0.5f), Vec2d(30.0f, 5.0f), Vec2d(10.0f, 5.0f)}, false, true);
    m_regions.addRegion(pool->getRef(), StringID(AIUtils::SwimRegionId), DepthRange(0.0f));

    struct Case
    {
        const char* name;
        f32 x;
        bool flipped;
        Vec3d exit;
        Vec3d walkOut;
    };
    const Case cases[] = {
        {"on the ground", 0.0f, false, Vec3d(2.0f, -1.0f, 0.0f), Vec3d(4.0f, -1.0f, 0.0f)},
        {"flipped", 0.0f, true, Vec3d(-2.0f, -1.0f, 0.0f), Vec3d(-4.0f, -1.0f, 0.0f)},
        {"in water", 18.0f, false, Vec3d(20.0f, 0.0f, 0.0f), Vec3d(22.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        BreakableDoorActor* actor = place(c.name, Vec3d(c.x, 0.0f, 0.0f));
        actor->setIsFlipped(c.flipped);
        makePagePortal(actor);
        QD2_EventQueryDoorData query;
        query.m_depth = 7.0f; // not used: both points stay at the portal's depth
        query.m_useDepth = true;
        actor->onEvent(&query);
        ASSERT_TRUE(query.m_hasExitPositions) << c.name;
        expectNear(query.m_exitPosition, c.exit, c.name);
        expectNear(query.m_walkOutPosition, c.walkOut, c.name);
        expectNear(query.m_doorPosition, Vec3d(c.x, 1.0f, 0.0f), c.name);
        EXPECT_TRUE(query.m_hasDoorPosition && query.m_hasFlip) << c.name;
        EXPECT_EQ(query.m_flipped, c.flipped) << c.name;
    }
}

TEST_F(PortalGroundTest, GroundIsLookedForWithinTheShapeHeightPlusThreeAndNeverOnItsDoors)
{
    // The door's polyline just under the exit, the ground below it.
    BreakableDoorActor* door = place("door");
    line({Vec2d(-20.0f, -0.5f), Vec2d(20.0f, -0.5f)})->setOwnerActor(door);
    line({Vec2d(-20.0f, -4.5f), Vec2d(20.0f, -4.5f)});
    BreakableDoorActor* actor = place("portal");
    addLinks(actor, {{"door", kDoor}});
    QD2_PagePortalComponent* portal = makePagePortal(actor);
    Vec3d exit(0.0f, 0.0f, 0.0f);
    Vec3d walkOut(0.0f, 0.0f, 0.0f);
    portal->getUniversalExitPos(exit, walkOut, true);
    expectNear(exit, Vec3d(2.0f, -4.5f, 0.0f), "the door is not ground");

    // Ground 5.5 below is out of the 5 long ray: the points keep their
    // height.
    line({Vec2d(40.0f, -5.5f), Vec2d(60.0f, -5.5f)});
    BreakableDoorActor* high = place("high", Vec3d(50.0f, 0.0f, 0.0f));
    QD2_PagePortalComponent* highPortal = makePagePortal(high);
    highPortal->getUniversalExitPos(exit, walkOut, true);
    expectNear(exit, Vec3d(52.0f, 0.0f, 0.0f), "too far above the ground");
    expectNear(walkOut, Vec3d(54.0f, 0.0f, 0.0f), "too far above the ground");

    // Without a shape the exit is the portal's own place and the ray is 3
    // long.
    line({Vec2d(70.0f, -4.5f), Vec2d(90.0f, -4.5f)});
    BreakableDoorActor* bare = place("bare", Vec3d(80.0f, -2.0f, 0.0f));
    QD2_PagePortalComponent* barePortal = makePagePortal(bare, false);
    AABB box;
    EXPECT_FALSE(barePortal->getShapeAABB(box));
    barePortal->getUniversalExitPos(exit, walkOut, true);
    expectNear(exit, Vec3d(80.0f, -4.5f, 0.0f), "no shape");
    expectNear(walkOut, Vec3d(82.0f, -4.5f, 0.0f), "no shape");
}

TEST_F(PortalGroundTest, EntriesAskTheActorAndNeedNoDestination)
{
    BreakableDoorActor* traveller = place("traveller");
    BreakableDoorActor* actor = place("portal", Vec3d(3.0f, 4.0f, 0.0f));
    QD2_PagePortalComponent* portal = makePagePortal(actor, false);
    Vec3d end(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(portal->getEndPosition(end));
    EXPECT_TRUE(end == Vec3d(3.0f, 4.0f, 0.0f)); // its own place without a destination

    traveller->acceptsTeleport = false;
    portal->processPortalEnter(traveller);
    EXPECT_FALSE(m_game.manager->isPlayingPageSequence());
    traveller->acceptsTeleport = true;
    portal->processPortalEnter(traveller);
    EXPECT_TRUE(m_game.manager->isPlayingPageSequence());
}
} // namespace

namespace
{
TEST_F(PortalGroundTest, AnExitIsPutOnTheHighestUpwardEdgeWithinReach)
{
    line({Vec2d(-10.0f, -3.0f), Vec2d(10.0f, -3.0f)});
    line({Vec2d(-10.0f, -1.0f), Vec2d(10.0f, -1.0f)});
    line({Vec2d(10.0f, -0.5f), Vec2d(-10.0f, -0.5f)}); // runs right to left: faces down
    struct Case
    {
        Vec3d from;
        bool found;
        f32 y;
    };
    const Case cases[] = {
        {Vec3d(0.0f, 0.0f, 0.0f), true, -1.0f},
        {Vec3d(0.0f, 2.0f, 0.0f), true, -1.0f},
        {Vec3d(0.0f, 3.5f, 0.0f), false, 3.5f}, // nothing within 4
        {Vec3d(20.0f, 0.0f, 0.0f), false, 0.0f},
    };
    for (const Case& c : cases)
    {
        Vec3d pos = c.from;
        EXPECT_EQ(AIUtils::adjustPosToCollision(pos, QD2_TeleportPortalComponent::ExitSearchDistance), c.found)
            << c.from.x << "," << c.from.y;
        EXPECT_NEAR(pos.y, c.y, 1e-4f) << c.from.x << "," << c.from.y;
        EXPECT_FLOAT_EQ(pos.x, c.from.x);
    }
}
// The page portal's data is the teleport portal's, then its walk-out
// distance.
TEST_F(PortalGroundTest, APagePortalsDataReadsBackAfterTheTeleportPortals)
{
    const auto bytesOf = [](IRTTIObject& object)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary serializer(&archive, false);
        object.Serialize(&serializer, ESerialize_Data_Save);
        return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
    };
    QD2_PagePortalComponent portal;
    EXPECT_FLOAT_EQ(portal.getWalkOutDistance(), 2.0f);
    portal.setOneWay(true);
    portal.setWalkOutDistance(3.5f);
    const std::vector<u8> bytes = bytesOf(portal);
    QD2_TeleportPortalComponent teleport;
    teleport.setOneWay(true);
    EXPECT_EQ(bytes.size(), bytesOf(teleport).size() + 4);

    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    QD2_PagePortalComponent back;
    back.Serialize(&serializer, ESerialize_Data_Load);
    ASSERT_FALSE(serializer.hasFailed());
    EXPECT_TRUE(back.isOneWay());
    EXPECT_FLOAT_EQ(back.getWalkOutDistance(), 3.5f);

    QD2_PagePortalComponent_Template tpl;
    ActorComponent* made = tpl.createComponent();
    EXPECT_NE(IRTTIObject::SafeDynamicCast<QD2_PagePortalComponent>(made, QD2_PagePortalComponent::GetClassCRCStatic()),
              nullptr);
    delete made;
}
} // namespace
