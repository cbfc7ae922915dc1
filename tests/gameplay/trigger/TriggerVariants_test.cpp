// The trigger variants: the death trigger's direct sends to unwatched
// children, marker events, the phantom trigger's choice of detector.

#include "TriggerTestSupport.h"

#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Trigger/AnimMarkerTriggerComponent.h"
#include "gameplay/Components/Trigger/DeathTriggerComponent.h"
#include "gameplay/Components/Trigger/Detector/EnemyDetectorComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Components/Trigger/PhantomTriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerOnButtonPressedComponent.h"
#include "gameplay/Managers/AIManager.h"

#include <algorithm>
#include <map>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class TriggerVariantsTest : public TriggerWorld
{
protected:
    TriggerVariantsTest()
    {
        m_components.RegisterObject<DeathTriggerComponent>(DeathTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<DeathTriggerComponent_Template>(
            DeathTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<AnimMarkerTriggerComponent>(AnimMarkerTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<AnimMarkerTriggerComponent_Template>(
            AnimMarkerTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<PhantomTriggerComponent>(PhantomTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<PhantomTriggerComponent_Template>(
            PhantomTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<TriggerOnButtonPressedComponent>(
            TriggerOnButtonPressedComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<TriggerOnButtonPressedComponent_Template>(
            TriggerOnButtonPressedComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<PhantomDetectorComponent>(PhantomDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<PhantomDetectorComponent_Template>(
            PhantomDetectorComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<EnemyDetectorComponent>(EnemyDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<EnemyDetectorComponent_Template>(
            EnemyDetectorComponent_Template::GetClassCRCStatic());
    }

    template <typename T>
    static T* withEvents(T* tpl)
    {
        tpl->m_onEnterEvent = generic("enter");
        tpl->m_onExitEvent = generic("exit");
        return tpl;
    }
};

TEST_F(TriggerVariantsTest, DeathTriggerTellsUnwatchedChildrenAtOnce)
{
    Recorder* watched = actor("watched");
    Recorder* other = actor("other");
    watched->m_prefix = "watched ";
    other->m_prefix = "other ";
    Recorder* a = actor("a");
    for (bool linked : {true, false})
    {
        SCOPED_TRACE(linked);
        auto* detector = new DetectorComponent();
        auto* trigger = new DeathTriggerComponent();
        trigger->m_delay = 2.0f;
        std::vector<ActorComponent_Template*> templates = {new DetectorComponent_Template(),
                                                           withEvents(new DeathTriggerComponent_Template())};
        std::vector<ActorComponent*> instance = {detector, trigger};
        if (linked)
        {
            templates.push_back(new LinkComponent_Template());
            instance.push_back(links({{"watched", {"Death"}}, {"other", {}}}));
        }
        owner("zone", templates, instance);
        take();
        setInside(detector, {a});
        trigger->Update(0.1f);
        EXPECT_EQ(take(), linked ? (Sends{"other enter:?", "enter:a"}) : (Sends{"enter:a"}));
        EXPECT_TRUE(trigger->getDelayedEvents().empty());
    }
}

TEST_F(TriggerVariantsTest, MarkerEventsGoOutWhateverTheOnceRule)
{
    auto* tpl = withEvents(new AnimMarkerTriggerComponent_Template());
    MarkerEvent withoutEvent;
    withoutEvent.m_marker = StringID("A");
    MarkerEvent withEvent;
    withEvent.m_marker = StringID("B");
    withEvent.m_event = generic("marker");
    tpl->m_markerEvents.push_back(withoutEvent);
    tpl->m_markerEvents.push_back(withEvent);
    auto* trigger = new AnimMarkerTriggerComponent();
    Recorder* zone = owner("zone", {tpl}, {trigger});
    take();
    trigger->setTriggered(true);
    for (const char* name : {"A", "B", "C", "B"})
    {
        AnimGameplayEvent marker;
        marker.m_name = StringID(name);
        zone->onEvent(&marker);
    }
    EXPECT_EQ(take(), (Sends{"marker:zone", "marker:zone"}));
}

TEST_F(TriggerVariantsTest, PhantomTriggerReadsThePhantomDetector)
{
    auto* first = new DetectorComponent();
    auto* phantom = new PhantomDetectorComponent();
    auto* trigger = new PhantomTriggerComponent();
    owner("zone",
          {new DetectorComponent_Template(), new PhantomDetectorComponent_Template(),
           withEvents(new PhantomTriggerComponent_Template())},
          {first, phantom, trigger});
    EXPECT_EQ(trigger->getDetector(), phantom);
}
// Pads whose buttons are held as set per controller.
class HeldButtons : public InputAdapter
{
public:
    void getGamePadButtons(u32, u32 pad, PressStatus* out, u32 count) const override
    {
        for (u32 i = 0; i < count; ++i)
            out[i] = pad < 2 && i < 32 && m_held[pad][i] ? (i % 2 == 0 ? Pressed : JustPressed) : Released;
    }
    bool m_held[2][32] = {};
};

TEST_F(TriggerVariantsTest, ButtonTriggerChecksOncePerHoldingPlayerInside)
{
    HeldButtons pads;
    Singletons::get().m_inputAdapter = &pads;
    auto* tpl = withEvents(new TriggerOnButtonPressedComponent_Template());
    tpl->m_buttons.push_back(2);
    tpl->m_buttons.push_back(5);
    auto* detector = new DetectorComponent();
    auto* trigger = new TriggerOnButtonPressedComponent();
    trigger->m_mode = TriggerComponent::Mode_Always;
    owner("zone", {new DetectorComponent_Template(), tpl}, {detector, trigger});
    Recorder* first = player(0, "first", Vec2d(0.0f, 0.0f));
    Recorder* second = player(1, "second", Vec2d(0.0f, 0.0f));
    take();
    setInside(detector, {first, second});
    pads.m_held[0][2] = true; // one button of two: nothing
    trigger->Update(0.1f);
    EXPECT_TRUE(take().empty());
    pads.m_held[0][5] = true;
    trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:first", "enter:second"}));
    pads.m_held[1][2] = pads.m_held[1][5] = true;
    trigger->Update(0.1f);
    EXPECT_EQ(take(), (Sends{"enter:first", "enter:second", "enter:first", "enter:second"}));
    setInside(detector, {});
    trigger->Update(0.1f);
    EXPECT_TRUE(take().empty()); // no exits: each check starts from nobody
    Singletons::get().m_inputAdapter = nullptr;
}
// A unit circle phantom of owner at (x, 0) in the world.
PhysPhantom* placePhantom(PhysWorld& world, PhysShape& shape, Actor* owner, f32 x, u32 filter)
{
    PhysPhantomInitCommonInfo info;
    info.m_shape = &shape;
    info.m_pos = Vec2d(x, 0.0f);
    info.m_owner = owner->getRef();
    info.m_collisionFilter = filter;
    PhysPhantom* phantom = world.allocPhantom(info);
    world.insertPhantom(phantom, 0.0f);
    phantom->updateAABB();
    return phantom;
}

TEST_F(TriggerVariantsTest, PhantomDetectorListsEachLiveOwnerOnce)
{
    PhysWorld world;
    Singletons::get().m_physWorld = &world;
    PhysShapeCircle unit;
    unit.setRadius(0.5f);
    Recorder* a = actor("a");
    Recorder* dead = actor("dead");
    dead->m_dead = true;
    std::vector<PhysPhantom*> phantoms;
    // Two phantoms of a (the first at x = 1), one of the dead actor, one
    // filtered out by its collision filter.
    struct Placed
    {
        Actor* owner;
        f32 x;
        u32 filter;
    };
    for (const Placed& p : {Placed{a, 1.0f, 4}, Placed{a, -1.0f, 4}, Placed{dead, 0.0f, 4}, Placed{a, 0.5f, 0}})
        phantoms.push_back(placePhantom(world, unit, p.owner, p.x, p.filter));
    auto* tpl = new PhantomDetectorComponent_Template();
    auto* box = new PhysShapeBox();
    box->setExtent(Vec2d(2.0f, 2.0f));
    tpl->m_shape = box;
    auto* detector = new PhantomDetectorComponent();
    owner("zone", {tpl}, {detector});
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"a"}));
    EXPECT_EQ(detector->m_contactPositions.size(), 1u);

    EventDisableCollision disable;
    detector->GetActor()->onEvent(&disable);
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
    EXPECT_TRUE(detector->m_contactPositions.empty());
    for (PhysPhantom* phantom : phantoms)
    {
        world.removePhantom(phantom);
        world.deallocPhantom(phantom);
    }
    Singletons::get().m_physWorld = nullptr;
}

// A faction table answering set bits for some pairs (a towards b), none
// for the others.
class PairFactionTable : public FactionManager_Template
{
public:
    u32 interactionsOf(u32 factionA, u32 factionB) const override
    {
        const auto found = m_bits.find({factionA, factionB});
        return found != m_bits.end() ? found->second : 0u;
    }
    std::map<std::pair<u32, u32>, u32> m_bits;
};

// The detector's faction is 3. Towards it the table makes faction 5 an
// enemy (the enemy test reads bit 0x20) and faction 6 only hittable
// (interaction 1, bit 0x2, which the range mode asks); an unregistered
// actor has faction 0, to which nothing answers.
TEST_F(TriggerVariantsTest, EnemyDetectorListsWhatTheFactionTableCallsEnemies)
{
    PhysWorld world;
    Singletons::get().m_physWorld = &world;
    AIManager::create();
    PairFactionTable table;
    table.m_bits[{3u, 5u}] = 0x20u;
    table.m_bits[{3u, 6u}] = 0x2u;
    PhysShapeCircle unit;
    unit.setRadius(0.5f);

    auto* tpl = new EnemyDetectorComponent_Template();
    tpl->m_faction = 3;
    auto* box = new PhysShapeBox();
    box->setExtent(Vec2d(2.0f, 2.0f));
    tpl->m_shape = box;
    auto* detector = new EnemyDetectorComponent();
    Recorder* zone = owner("zone", {tpl}, {detector});
    auto* loadedTemplate =
        const_cast<EnemyDetectorComponent_Template*>(static_cast<const EnemyDetectorComponent_Template*>(
            static_cast<const ActorComponent*>(detector)->getTemplate()));

    Recorder* enemy = actor("enemy");
    Recorder* hittable = actor("hittable");
    Recorder* stranger = actor("stranger");
    struct Placed
    {
        Actor* owner;
        f32 x;
        u32 faction; // 0: not registered
    };
    // The zone's own phantom, of an enemy faction, is never listed.
    const Placed placed[] = {{enemy, 1.0f, 5}, {hittable, -1.0f, 6}, {stranger, 0.5f, 0}, {zone, 0.0f, 5}};
    std::vector<PhysPhantom*> phantoms;
    for (const Placed& p : placed)
    {
        p.owner->set2DPos(Vec2d(p.x, 0.0f));
        phantoms.push_back(placePhantom(world, unit, p.owner, p.x, 4));
        if (p.faction != 0)
            AIManager::s_instance->addActor(ActorRef(p.owner->getRef()), DepthRange(p.owner->getDepth()))->m_faction =
                p.faction;
    }

    struct Case
    {
        const char* what;
        bool table;
        bool rangeMode;
        f32 hittableX;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"no table: nobody is an enemy", false, false, -1.0f, {}},
        {"touching phantoms: the enemy only", true, false, -1.0f, {"enemy"}},
        {"range: a hittable actor in the box lists the zone", true, true, -1.0f, {"zone"}},
        {"range: the hittable actor out of the box", true, true, 5.0f, {}},
        {"range without a table", false, true, -1.0f, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FactionManager::s_template = c.table ? &table : nullptr;
        loadedTemplate->m_rangeMode = c.rangeMode;
        hittable->set2DPos(Vec2d(c.hittableX, 0.0f));
        detector->Update(0.1f);
        EXPECT_EQ(names(detector->m_actorsInside), c.listed);
    }

    FactionManager::s_template = nullptr;
    for (PhysPhantom* phantom : phantoms)
    {
        world.removePhantom(phantom);
        world.deallocPhantom(phantom);
    }
    AIManager::destroy();
    Singletons::get().m_physWorld = nullptr;
}

// In-game information of a player's actor with set answers.
class FixedInGameInfo : public PlayerInGameInfo
{
public:
    bool isDetectable(const ObjectRef& byActor) const override { return byActor != m_hiddenFrom; }
    bool isDead() const override { return m_dead; }
    bool m_dead = false;
    ObjectRef m_hiddenFrom;
};

TEST_F(TriggerVariantsTest, PhantomDetectorAsksPlayersInGameInformation)
{
    PhysWorld world;
    Singletons::get().m_physWorld = &world;
    PhysShapeCircle unit;
    unit.setRadius(0.5f);
    Recorder* first = player(0, "first", Vec2d(0.0f, 0.0f));
    Recorder* second = player(1, "second", Vec2d(0.0f, 0.0f));
    FixedInGameInfo firstInfo;
    FixedInGameInfo secondInfo;
    first->m_inGameInfo = &firstInfo;
    second->m_inGameInfo = &secondInfo;
    // The second player's actor answers dead to the plain query too: with
    // in-game information that answer is not asked.
    second->m_dead = true;
    std::vector<PhysPhantom*> phantoms = {placePhantom(world, unit, first, 0.5f, 4),
                                          placePhantom(world, unit, second, -0.5f, 4)};
    auto* tpl = new PhantomDetectorComponent_Template();
    auto* box = new PhysShapeBox();
    box->setExtent(Vec2d(2.0f, 2.0f));
    tpl->m_shape = box;
    auto* detector = new PhantomDetectorComponent();
    Recorder* zone = owner("zone", {tpl}, {detector});
    auto* loadedTemplate =
        const_cast<PhantomDetectorComponent_Template*>(static_cast<const PhantomDetectorComponent_Template*>(
            static_cast<const ActorComponent*>(detector)->getTemplate()));

    // (second dead, hidden from the zone, touch-screen player, include
    // dead) -> listed actors.
    struct Case
    {
        bool dead;
        bool hidden;
        bool touch;
        bool includeDead;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {false, false, false, false, {"first", "second"}},
        {true, false, false, false, {"first"}},
        {true, false, false, true, {"first", "second"}},
        {false, true, false, true, {"first"}},
        {false, false, true, false, {"first"}},
    };
    for (const Case& c : cases)
    {
        secondInfo.m_dead = c.dead;
        secondInfo.m_hiddenFrom = c.hidden ? zone->getRef() : ObjectRef();
        if (c.touch)
            m_manager->getPlayer(1)->makeTouchScreenPlayer();
        loadedTemplate->m_includeDead = c.includeDead;
        detector->Update(0.1f);
        std::vector<std::string> listed = names(detector->m_actorsInside);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.listed) << c.dead << c.hidden << c.touch << c.includeDead;
    }
    EXPECT_EQ(m_manager->getPlayer(0)->getInGameInfo(), &firstInfo);
    for (PhysPhantom* phantom : phantoms)
    {
        world.removePhantom(phantom);
        world.deallocPhantom(phantom);
    }
    Singletons::get().m_physWorld = nullptr;
}
} // namespace
