// The spawners: the timed spawner's timetable (start delay, period, bursts,
// count-only mode, spawns counted once their actor is ready), its component
// (start and stop events, timetable set by event, pausing its actor when
// done) and the modifier that sends it a timetable; the event-driven group
// spawner (groups of linked points forwards, backwards and back and forth,
// cycles, commands, requests aimed at an activator); the actor spawn
// component's attached actors (placement at the owner, at a bone or its
// end, delayed spawn, clearing, forwarded events and forces); the timed
// spawner hosted in the classic AI (behaviours following the timetable,
// hits and death).

#include "../../engine/components/ComponentTestSupport.h"

#include "core/object/ObjectPath.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/AI/TimedSpawnerAIComponent.h"
#include "gameplay/Components/Common/ActorSpawnComponent.h"
#include "gameplay/Components/Common/OnEventSpawnerComponent.h"
#include "gameplay/Components/Common/TimedSpawner.h"
#include "gameplay/Components/Common/TimedSpawnerComponent.h"
#include "gameplay/Components/Common/TimedSpawnerModifierComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include "SkeletalRig.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace spawnerstest
{
const Path k_spawneePath("world/spawnee.tpl");

// An actor that records the generic ids it receives.
class SpawnersRecorder : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_classes.push_back(event->GetObjectClassCRC());
        if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
        {
            m_ids.push_back(static_cast<EventGeneric*>(event)->getId());
            m_senders.push_back(event->getSender());
            m_activators.push_back(event->getActivator());
        }
        TestActor::onEvent(event);
    }
    std::vector<StringID> m_ids;
    std::vector<ObjectRef> m_senders;
    std::vector<ObjectRef> m_activators;
    std::vector<u32> m_classes;
    u32 count(u32 classId) const { return static_cast<u32>(std::count(m_classes.begin(), m_classes.end(), classId)); }
};

// Hands out test actors, still loading (or ready at once with
// m_readyAtOnce), and keeps them.
class SpawnersHeldPools : public ActorSpawnPoolManager
{
public:
    ~SpawnersHeldPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        SpawnersRecorder* actor = new SpawnersRecorder();
        actor->setStatusBits(Pickable::Status_Loading, !m_readyAtOnce);
        actor->setUserFriendly(String8("spawnee"));
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<SpawnersRecorder*> m_spawned;
    bool m_readyAtOnce = true;
};

class SpawnersTest : public ComponentWorld
{
protected:
    SpawnersTest()
    {
        registerSpawnerComponents(m_components, m_componentTemplates);
        registerEngineHeldGameplayEventClasses(m_events);
        registerGameplayEventClasses(m_events);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
    }
    ~SpawnersTest() override
    {
        // Out of the pools before they go (the fixture's actors go later).
        for (TimedSpawner* spawner : m_timedSpawners)
            spawner->destroy();
        // The scene would delete the actors it still holds.
        std::vector<Actor*> held(m_spawnScene.getActors().begin(), m_spawnScene.getActors().end());
        for (Actor* actor : held)
            m_spawnScene.unregisterPickable(actor, false);
        m_spawnScene.processUnregisterPending(false);
        for (TestActor* actor : m_pools.m_spawned)
            delete actor;
    }

    // The spawned actors placed in the scene, in spawn order (the pool's
    // source actor never is).
    std::vector<SpawnersRecorder*> placed() const
    {
        std::vector<SpawnersRecorder*> actors;
        for (SpawnersRecorder* actor : m_pools.m_spawned)
            if (actor->getScene() == &m_spawnScene)
                actors.push_back(actor);
        return actors;
    }

    static void loaded(Actor* actor) { actor->setStatusBits(Pickable::Status_Loading, false); }

    static TimedSpawnerData timetable(f32 initialDelay, f32 period, i32 perBurst, i32 bursts, f32 burstDelay)
    {
        TimedSpawnerData data;
        data.m_initialDelay = initialDelay;
        data.m_spawnPeriod = period;
        data.m_spawnsPerBurst = perBurst;
        data.m_burstCount = bursts;
        data.m_burstDelay = burstDelay;
        return data;
    }

    // A placed timed spawner of a fresh template, its pools set, declared.
    TimedSpawnerComponent* timedSpawner(TimedSpawnerComponent_Template* t, SpawnersRecorder** actorOut = nullptr)
    {
        const std::string path = freshTemplatePath("timed");
        cookTemplate(path.c_str(), {t});
        auto* actor = loadActor<SpawnersRecorder>(path.c_str(), {}, false);
        m_spawnScene.registerPickable(actor);
        actor->setPos(Vec3d(4.0f, 5.0f, 0.5f));
        actor->setAngle(0.25f);
        auto* component = actor->GetComponent<TimedSpawnerComponent>();
        if (component != nullptr)
        {
            component->getTimedSpawner().getSpawner().setSpawnPools(&m_pools);
            m_timedSpawners.push_back(&component->getTimedSpawner());
            component->onFinalizeLoad();
        }
        if (actorOut != nullptr)
            *actorOut = actor;
        return component;
    }

    SpawnersHeldPools m_pools;
    std::vector<TimedSpawner*> m_timedSpawners;
    // Made once the id server runs, so that its reference resolves (the
    // spawner finds its scene by reference).
    Scene m_spawnScene;
};

// Places the owner at (10, 20) and poses it with the rig, whose "hand"
// starts 2 along and 1 up from the owner; null without an animation.
AnimLightComponent* placeWithHandBone(Actor& owner, test::SkeletalRig& rig)
{
    owner.setPos(Vec3d(10.0f, 20.0f, 0.0f));
    test::RigTrackDesc pose;
    pose.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}}};
    pose.lastFrame = 30;
    rig.addTrack(pose);
    AnimLightComponent* anim = owner.GetComponent<AnimLightComponent>();
    if (anim == nullptr)
        return nullptr;
    rig.attach(*anim);
    anim->Update(1.0f / 30.0f);
    return anim;
}

// The updates (from 1) at which a count-only spawner spawns, and the one at
// which it finishes (0: not within the run), stepping 0.25 s.
struct TimetableCase
{
    const char* name;
    TimedSpawnerData data;
    u32 updates;
    std::vector<u32> spawns;
    u32 finishedAt;
};

TEST_F(SpawnersTest, TimetableFollowsDelaysPeriodsAndBursts)
{
    const TimetableCase cases[] = {
        // For ever: the first spawn at the first update, then whenever more
        // than the period has gone by (1.0 s is not yet more).
        {"defaults", timetable(0.0f, 1.0f, -1, -1, 0.0f), 16, {1, 6, 11, 16}, 0},
        // The start delay must be exceeded; a burst delay only reached: the
        // next burst's first spawn comes in the update that reaches it.
        {"two bursts of three", timetable(0.5f, 1.0f, 3, 2, 2.0f), 40, {3, 8, 13, 21, 26, 31}, 31},
        {"no burst", timetable(0.0f, 1.0f, 0, 0, 0.0f), 8, {}, 1},
        {"burst count 0 is one burst", timetable(0.0f, 1.0f, 2, 0, 0.0f), 20, {1, 6}, 6},
        {"burst count 1", timetable(0.0f, 1.0f, 2, 1, 0.0f), 20, {1, 6}, 6},
        // No bursts with a burst count: done at the first active update.
        {"no bursts but counted", timetable(0.0f, 1.0f, -1, 0, 0.0f), 8, {1}, 1},
        // Finished also before the start delay has passed.
        {"nothing to do, long delay", timetable(5.0f, 1.0f, 0, 0, 0.0f), 8, {}, 1},
        {"unlimited bursts", timetable(0.0f, 0.5f, 1, -1, 0.5f), 9, {1, 3, 5, 7, 9}, 0},
    };
    TestActor* owner = loadActor("world/none.tpl", {}, false);
    for (const TimetableCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TimedSpawner spawner;
        spawner.setCountOnly(true);
        spawner.initialize(owner, &c.data, nullptr);
        EXPECT_EQ(spawner.getNextSpawnDelay(), FLT_MAX); // inactive
        spawner.setActivate(true, true);
        std::vector<u32> spawns;
        u32 finishedAt = 0;
        for (u32 update = 1; update <= c.updates; ++update)
        {
            spawner.update(0.25f);
            if (spawner.hasSpawnedThisFrame())
                spawns.push_back(update);
            if (finishedAt == 0 && spawner.isFinished())
            {
                finishedAt = update;
                EXPECT_FALSE(spawner.isActive());
            }
        }
        EXPECT_EQ(spawns, c.spawns);
        EXPECT_EQ(finishedAt, c.finishedAt);
    }
    // Without an owner nothing is set up nor activated.
    TimedSpawner orphan;
    const TimedSpawnerData data;
    orphan.initialize(nullptr, &data, nullptr);
    orphan.setActivate(true, true);
    EXPECT_FALSE(orphan.isActive());
}

TEST_F(SpawnersTest, NextSpawnDelayCountsStartDelayPeriodAndBurstPause)
{
    TestActor* owner = loadActor("world/none.tpl", {}, false);
    const TimedSpawnerData data = timetable(1.0f, 2.0f, 1, -1, 3.0f);
    TimedSpawner spawner;
    spawner.setCountOnly(true);
    spawner.initialize(owner, &data, nullptr);
    spawner.setActivate(true, true);
    // The timer starts full: only the start delay is left.
    EXPECT_FLOAT_EQ(spawner.getNextSpawnDelay(), 1.0f);
    spawner.update(0.5f);
    EXPECT_FLOAT_EQ(spawner.getNextSpawnDelay(), 0.5f);
    spawner.update(0.75f); // spawns: the burst of one is complete
    ASSERT_TRUE(spawner.hasSpawnedThisFrame());
    EXPECT_FLOAT_EQ(spawner.getNextSpawnDelay(), 3.0f);
    spawner.update(1.0f);
    EXPECT_FLOAT_EQ(spawner.getNextSpawnDelay(), 2.0f);
}

// A spawn counts when its actor is ready: while it loads the timer runs on,
// and a burst is complete only once its actors are in the scene.
TEST_F(SpawnersTest, SpawnsCountOnceTheirActorsAreReady)
{
    m_pools.m_readyAtOnce = false;
    TestActor* owner = loadActor("world/none.tpl", {}, false);
    m_spawnScene.registerPickable(owner);
    owner->setPos(Vec3d(1.0f, 2.0f, 3.0f));
    const TimedSpawnerData data = timetable(0.0f, 1.0f, 2, 1, 0.0f);
    EventGeneric hello;
    hello.setId(StringID("hello"));
    TimedSpawner spawner;
    spawner.getSpawner().setSpawnPools(&m_pools);
    spawner.initialize(owner, &data, &hello);
    spawner.declareSpawnee(k_spawneePath, 1, 10);
    ASSERT_NE(m_pools.getPool(k_spawneePath), nullptr);
    spawner.setActivate(true, true);

    spawner.update(0.5f); // requested, still loading
    ASSERT_EQ(spawner.getSpawner().getPendingCount(), 1u);
    EXPECT_EQ(spawner.getSpawnedInBurst(), 0);
    EXPECT_EQ(spawner.getLastSpawned(), nullptr);
    spawner.update(0.5f);
    spawner.update(0.75f); // 1.25 s since the request: a second one
    ASSERT_EQ(spawner.getSpawner().getPendingCount(), 2u);
    EXPECT_EQ(spawner.getSpawnedInBurst(), 0);
    EXPECT_FALSE(spawner.isFinished());
    EXPECT_TRUE(placed().empty());

    for (TestActor* actor : m_pools.m_spawned)
        loaded(actor);
    spawner.update(0.25f);
    EXPECT_EQ(spawner.getSpawnedInBurst(), 2);
    const std::vector<SpawnersRecorder*> actors = placed();
    ASSERT_EQ(actors.size(), 2u);
    EXPECT_EQ(spawner.getLastSpawned(), actors[1]);
    EXPECT_TRUE(spawner.isFinished());
    for (TestActor* actor : actors)
        EXPECT_EQ(actor->getPos(), Vec3d(1.0f, 2.0f, 3.0f));
    spawner.update(0.25f);
    EXPECT_EQ(spawner.getLastSpawned(), nullptr); // this frame's only
    spawner.destroy();
    EXPECT_TRUE(m_pools.getPool(k_spawneePath)->requests.empty());
}

// Reuse mode: the first spawn makes the actor, later ones reset it, move it
// to the spawner and send it the spawn event at once.
TEST_F(SpawnersTest, ReuseModeResetsAndMovesTheOneActor)
{
    SpawnersRecorder* owner = loadActor<SpawnersRecorder>("world/none.tpl", {}, false);
    m_spawnScene.registerPickable(owner);
    owner->setPos(Vec3d(1.0f, 2.0f, 0.0f));
    const TimedSpawnerData data = timetable(0.0f, 1.0f, -1, -1, 0.0f);
    EventGeneric hello;
    hello.setId(StringID("hello"));
    TimedSpawner spawner;
    spawner.getSpawner().setSpawnPools(&m_pools);
    spawner.initialize(owner, &data, &hello);
    spawner.setReuseActor(true);
    spawner.declareSpawnee(k_spawneePath, 1, 1);
    spawner.setActivate(true, true);
    spawner.update(0.5f);
    ASSERT_EQ(placed().size(), 1u);
    TestActor* actor = placed()[0];
    EXPECT_EQ(spawner.getLastSpawned(), actor); // ready at once
    const size_t made = m_pools.m_spawned.size();
    actor->setPos(Vec3d(9.0f, 9.0f, 0.0f));
    actor->setEnabled(false);
    owner->setPos(Vec3d(3.0f, 4.0f, 0.0f));
    spawner.update(1.5f);
    EXPECT_EQ(m_pools.m_spawned.size(), made);
    EXPECT_EQ(spawner.getLastSpawned(), actor);
    EXPECT_EQ(actor->getPos(), Vec3d(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(actor->isEnabled());
    EXPECT_EQ(spawner.getSpawnedInBurst(), 2);
    spawner.destroy();
}

TEST_F(SpawnersTest, ComponentSpawnsItsTimetableThenPausesItsActor)
{
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    t->m_data = timetable(0.5f, 1.0f, 3, 2, 2.0f);
    auto* hello = new EventGeneric();
    hello->setId(StringID("hello"));
    t->m_spawnEventTemplate = hello;
    SpawnersRecorder* actor = nullptr;
    TimedSpawnerComponent* component = timedSpawner(t, &actor);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(actor->isRunning()); // no start event: running from load
    for (u32 update = 1; update <= 40 && actor->isRunning(); ++update)
        component->Update(0.25f);
    ASSERT_EQ(placed().size(), 6u);
    EXPECT_TRUE(component->getTimedSpawner().isFinished());
    EXPECT_FALSE(actor->isRunning());
    for (SpawnersRecorder* spawned : placed())
    {
        EXPECT_EQ(spawned->getScene(), &m_spawnScene);
        EXPECT_EQ(spawned->getPos(), Vec3d(4.0f, 5.0f, 0.5f));
        EXPECT_FLOAT_EQ(spawned->getAngle(), 0.25f);
        EXPECT_FALSE(spawned->isFlipped());
    }
}

// The spawned actors get a copy of the spawn event, its sender the spawner.
TEST_F(SpawnersTest, SpawnedActorsReceiveTheSpawnEvent)
{
    m_pools.m_readyAtOnce = false;
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    auto* hello = new EventGeneric();
    hello->setId(StringID("hello"));
    t->m_spawnEventTemplate = hello;
    SpawnersRecorder* actor = nullptr;
    TimedSpawnerComponent* component = timedSpawner(t, &actor);
    ASSERT_NE(component, nullptr);
    component->Update(0.1f);
    ASSERT_EQ(component->getTimedSpawner().getSpawner().getPendingCount(), 1u);
    // The pools give plain test actors: a listener on each watches the
    // delivered copy.
    struct Probe : IEventListener
    {
        void onEvent(Event* event) override
        {
            ids.push_back(static_cast<EventGeneric*>(event)->getId());
            senders.push_back(event->getSender());
        }
        std::vector<StringID> ids;
        std::vector<ObjectRef> senders;
    } probe;
    for (TestActor* spawned : m_pools.m_spawned)
    {
        spawned->registerEvent(EventGeneric::GetClassCRCStatic(), &probe);
        loaded(spawned);
    }
    component->Update(0.1f);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_EQ(probe.ids, (std::vector<StringID>{StringID("hello")}));
    EXPECT_EQ(probe.senders, (std::vector<ObjectRef>{actor->getRef()}));
    for (TestActor* spawned : m_pools.m_spawned)
        spawned->unregisterEvent(EventGeneric::GetClassCRCStatic(), &probe);
}

TEST_F(SpawnersTest, StartAndStopEventsOfOneClassTellTheirIdsApart)
{
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    auto* start = new EventGeneric();
    start->setId(StringID("A"));
    auto* stop = new EventGeneric();
    stop->setId(StringID("B"));
    t->m_startEvent = start;
    t->m_stopEvent = stop;
    SpawnersRecorder* actor = nullptr;
    TimedSpawnerComponent* component = timedSpawner(t, &actor);
    ASSERT_NE(component, nullptr);
    // Waiting for its start: paused, inactive.
    EXPECT_FALSE(actor->isRunning());
    EXPECT_FALSE(component->getTimedSpawner().isActive());

    EventGeneric a;
    a.setId(StringID("A"));
    EventGeneric b;
    b.setId(StringID("B"));
    actor->onEvent(&b); // of the start class, not its id: ignored
    EXPECT_FALSE(component->getTimedSpawner().isActive());
    actor->onEvent(&a);
    EXPECT_TRUE(actor->isRunning());
    EXPECT_TRUE(component->getTimedSpawner().isActive());
    component->Update(0.1f);
    EXPECT_EQ(placed().size(), 1u);
    // An id B is tested against the start event only, and ignored.
    actor->onEvent(&b);
    EXPECT_TRUE(component->getTimedSpawner().isActive());
    EXPECT_TRUE(actor->isRunning());
    // After a checkpoint the spawner waits for its start again.
    component->onCheckpointLoaded();
    EXPECT_FALSE(actor->isRunning());
}

TEST_F(SpawnersTest, StopEventOfItsOwnClassPausesTheSpawner)
{
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    t->m_stopEvent = new EventTrigger();
    SpawnersRecorder* actor = nullptr;
    TimedSpawnerComponent* component = timedSpawner(t, &actor);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->getTimedSpawner().isActive());
    EventTrigger trigger;
    actor->onEvent(&trigger);
    EXPECT_FALSE(component->getTimedSpawner().isActive());
    EXPECT_FALSE(actor->isRunning());
}

// A timetable set by event replaces the working one for good (template
// edits no longer apply) and keeps the counters: the next spawn follows the
// new period.
TEST_F(SpawnersTest, TimetableSetByEventChangesTheNextPeriodOnly)
{
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    t->m_data = timetable(0.0f, 1.0f, -1, -1, 0.0f);
    SpawnersRecorder* actor = nullptr;
    TimedSpawnerComponent* component = timedSpawner(t, &actor);
    ASSERT_NE(component, nullptr);
    component->Update(0.25f);
    ASSERT_EQ(placed().size(), 1u);
    component->Update(0.25f);

    EventTimedSpawnerDataSet set;
    set.setSpawnPeriod(3.0f);
    actor->onEvent(&set);
    EXPECT_TRUE(component->isDataSetByEvent());
    EXPECT_FLOAT_EQ(component->getWorkingData().m_spawnPeriod, 3.0f);
    // 0.25 s ran before the event: the spawn comes once 3 s are exceeded.
    for (u32 i = 0; i < 11; ++i)
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 1u); // 3.0 s: not more
    component->Update(0.25f);
    EXPECT_EQ(placed().size(), 2u);
    EXPECT_FALSE(component->getTimedSpawner().isFinished());
}

// The modifier sends its timetable (the instance's or the template's) to its
// linked spawners on every trigger, activating or not.
TEST_F(SpawnersTest, ModifierSendsItsTimetableToLinkedSpawners)
{
    auto* t = new TimedSpawnerComponent_Template();
    t->m_spawnPath = k_spawneePath;
    TimedSpawnerComponent* spawnerComponent = timedSpawner(t);
    ASSERT_NE(spawnerComponent, nullptr);
    spawnerComponent->GetActor()->setUserFriendly(String8("spawner"));

    for (bool useInstance : {true, false})
    {
        SCOPED_TRACE(useInstance);
        auto* mt = new TimedSpawnerModifierComponent_Template();
        mt->m_useInstanceData = useInstance;
        mt->m_listenToTrigger = true;
        mt->m_data = timetable(1.0f, 7.0f, 2, 3, 4.0f);
        const std::string path = freshTemplatePath("modifier");
        cookTemplate(path.c_str(), {new LinkComponent_Template(), mt});
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8("spawner")));
        auto* modifier = new TimedSpawnerModifierComponent();
        modifier->getInstanceData() = timetable(0.5f, 5.0f, 1, 2, 3.0f);
        TestActor* actor = loadActor(path.c_str(), {link, modifier}, false);
        m_spawnScene.registerPickable(actor);
        EventTrigger off; // not activating: sent all the same
        actor->onEvent(&off);
        const TimedSpawnerData& working = spawnerComponent->getWorkingData();
        EXPECT_FLOAT_EQ(working.m_spawnPeriod, useInstance ? 5.0f : 7.0f);
        EXPECT_FLOAT_EQ(working.m_initialDelay, useInstance ? 0.5f : 1.0f);
        EXPECT_EQ(working.m_spawnsPerBurst, useInstance ? 1 : 2);
        EXPECT_EQ(working.m_burstCount, useInstance ? 2 : 3);
        EXPECT_FLOAT_EQ(working.m_burstDelay, useInstance ? 3.0f : 4.0f);
    }
}

// The cooked template: the path, the five values, the two switches and the
// three events, in that order.
TEST_F(SpawnersTest, TemplateReadsBackItsFieldsInOrder)
{
    TimedSpawnerComponent_Template written;
    written.m_spawnPath = k_spawneePath;
    written.m_data = timetable(0.5f, 2.0f, 3, 1, 0.25f);
    written.m_useInstanceData = true;
    written.m_reuseSpawnedActor = true;
    written.m_stopEvent = new EventTrigger();
    const std::string bytes = writeFields(written, ESerialize_Data_Save);
    TimedSpawnerComponent_Template read;
    ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
    EXPECT_TRUE(read.m_spawnPath == k_spawneePath);
    EXPECT_FLOAT_EQ(read.m_data.m_initialDelay, 0.5f);
    EXPECT_FLOAT_EQ(read.m_data.m_spawnPeriod, 2.0f);
    EXPECT_EQ(read.m_data.m_spawnsPerBurst, 3);
    EXPECT_EQ(read.m_data.m_burstCount, 1);
    EXPECT_FLOAT_EQ(read.m_data.m_burstDelay, 0.25f);
    EXPECT_TRUE(read.m_useInstanceData);
    EXPECT_TRUE(read.m_reuseSpawnedActor);
    EXPECT_EQ(read.m_startEvent, nullptr);
    ASSERT_NE(read.m_stopEvent, nullptr);
    EXPECT_TRUE(read.m_stopEvent->IsClassCRC(EventTrigger::GetClassCRCStatic()));
    EXPECT_EQ(read.m_spawnEventTemplate, nullptr);
}

// ---- event-driven group spawner

class GroupSpawnerTest : public SpawnersTest
{
protected:
    struct Point
    {
        const char* name;
        f32 x;
        const char* group;          // null: untagged
        const char* bone = nullptr; // the owner's bone to spawn at instead
    };

    // An owner at (0, 5) linked to the points (placed at (x, 0)), with an
    // EventGeneric "spawned" to send to every spawned actor.
    OnEventSpawnerComponent* groupSpawner(const std::vector<Point>& points, const EventSpawn* initial = nullptr)
    {
        auto* link = new LinkComponent();
        for (const Point& p : points)
        {
            TestActor* actor = loadActor("world/none.tpl", {}, false);
            actor->setUserFriendly(String8(p.name));
            actor->setPos(Vec3d(p.x, 0.0f, 0.0f));
            m_spawnScene.registerPickable(actor);
            m_pointNames[p.x] = p.name;
            LinkComponent::ChildEntry& entry = link->addChild(ObjectPath(String8(p.name)));
            if (p.group != nullptr)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(OnEventSpawner::GroupTagId);
                tag.m_value = String8(p.group);
                entry.addTag(tag);
            }
            if (p.bone != nullptr)
            {
                LinkComponent::TagValue tag;
                tag.m_tag = StringID(OnEventSpawner::BoneTagId);
                tag.m_value = String8(p.bone);
                entry.addTag(tag);
            }
        }
        auto* component = new OnEventSpawnerComponent();
        component->m_actorPath = k_spawneePath;
        auto* spawned = new EventGeneric();
        spawned->setId(StringID("spawned"));
        component->m_eventsToSend.push_back(spawned);
        if (initial != nullptr)
        {
            component->m_hasInitialSpawn = true;
            cloneEventInto(const_cast<EventSpawn*>(initial), &component->m_initialSpawn);
        }
        const std::string path = freshTemplatePath("group");
        std::vector<ActorComponent_Template*> templates = {new LinkComponent_Template()};
        if (m_withAnim)
            templates.push_back(new AnimLightComponent_Template());
        templates.push_back(new OnEventSpawnerComponent_Template());
        cookTemplate(path.c_str(), templates);
        m_owner = loadActor(path.c_str(), {link, component}, false);
        m_owner->setUserFriendly(String8("owner"));
        m_owner->setPos(Vec3d(0.0f, 5.0f, 0.0f));
        m_spawnScene.registerPickable(m_owner);
        component->getOnEventSpawner().getSpawner().setSpawnPools(&m_pools);
        component->onFinalizeLoad();
        m_groupSpawners.push_back(component);
        return component;
    }
    ~GroupSpawnerTest() override
    {
        for (OnEventSpawnerComponent* component : m_groupSpawners)
            component->getOnEventSpawner().destroy();
    }

    static EventSpawn request(EventSpawn::Pattern pattern, i32 cycles)
    {
        EventSpawn spawn;
        spawn.setPattern(pattern);
        spawn.setCycleCount(cycles);
        return spawn;
    }

    // The point of each spawn made so far, by name, in spawn order.
    std::vector<std::string> spawnPoints() const
    {
        std::vector<std::string> names;
        for (SpawnersRecorder* actor : placed())
        {
            auto found = m_pointNames.find(actor->getPos().x);
            names.push_back(found != m_pointNames.end() ? found->second : "?");
        }
        return names;
    }

    // Updates until the spawner has nothing left to run (or the limit),
    // stepping 0.25 s; the update count.
    u32 runToEnd(OnEventSpawnerComponent* component, u32 limit = 200)
    {
        u32 updates = 0;
        do
        {
            component->Update(0.25f);
            ++updates;
        } while (updates < limit && (!component->getOnEventSpawner().isFinished() || component->getQueuedCount() != 0));
        return updates;
    }

    TestActor* m_owner = nullptr;
    // The owner gets a skeletal animation (before the spawner) when set.
    bool m_withAnim = false;
    std::map<f32, std::string> m_pointNames{{0.0f, "owner"}};
    std::vector<OnEventSpawnerComponent*> m_groupSpawners;
};

TEST_F(GroupSpawnerTest, GroupsRunForwardsBackwardsAndBackAndForth)
{
    struct Case
    {
        const char* name;
        std::vector<Point> points;
        EventSpawn::Pattern pattern;
        i32 cycles;
        std::vector<std::string> spawns;
    };
    const std::vector<Point> twoGroups = {
        {"a", 1.0f, "0"}, {"plain", 9.0f, nullptr}, {"b", 2.0f, "0"}, {"c", 3.0f, "1"}};
    const Case cases[] = {
        {"forward, two cycles", twoGroups, EventSpawn::Pattern_Forward, 2, {"a", "b", "c", "a", "b", "c"}},
        // Starts at the highest group and counts its elements.
        {"backward", twoGroups, EventSpawn::Pattern_Backward, 1, {"c", "a", "b"}},
        // One forward and one backward pass per cycle asked.
        {"back and forth", twoGroups, EventSpawn::Pattern_BackAndForth, 1, {"a", "b", "c", "c", "a", "b"}},
        // A group without points is passed over.
        {"empty group", {{"a", 1.0f, "0"}, {"c", 3.0f, "2"}}, EventSpawn::Pattern_Forward, 1, {"a", "c"}},
        // No tagged child: the owner is the only point, one spawn a cycle.
        {"no tagged point", {{"plain", 9.0f, nullptr}}, EventSpawn::Pattern_Forward, 3, {"owner", "owner", "owner"}},
        {"zero cycles refused", twoGroups, EventSpawn::Pattern_Forward, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t before = placed().size();
        OnEventSpawnerComponent* component = groupSpawner(c.points);
        EventSpawn spawn = request(c.pattern, c.cycles);
        m_owner->onEvent(&spawn);
        runToEnd(component, 100);
        std::vector<std::string> spawns = spawnPoints();
        spawns.erase(spawns.begin(), spawns.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(spawns, c.spawns);
        // A refused request blocks the queue until a flush.
        EXPECT_EQ(component->getQueuedCount(), c.cycles == 0 ? 1u : 0u);
        EventSpawnCommand flush;
        m_owner->onEvent(&flush);
        EXPECT_EQ(component->getQueuedCount(), 0u);
    }
}

// The timing: one spawn an update within a group, the group delay after
// each group, the start delay at the start of each cycle.
TEST_F(GroupSpawnerTest, GroupDelayAndStartDelayPaceTheSpawns)
{
    OnEventSpawnerComponent* component = groupSpawner({{"a", 1.0f, "0"}, {"b", 2.0f, "0"}, {"c", 3.0f, "1"}});
    EventSpawn spawn = request(EventSpawn::Pattern_Forward, 2);
    spawn.setStartDelay(0.5f);
    m_owner->onEvent(&spawn);
    std::vector<u32> at;
    for (u32 update = 1; update <= 30; ++update)
    {
        const size_t before = placed().size();
        component->Update(0.25f);
        if (placed().size() > before)
            at.push_back(update);
    }
    // Update 1 takes the request; the cycle waits 0.5 s, spawns a and b,
    // waits 0.5 s, spawns c, waits 0.5 s, then the second cycle starts over.
    EXPECT_EQ(at, (std::vector<u32>{3, 4, 7, 11, 12, 15}));
    EXPECT_TRUE(component->getOnEventSpawner().isFinished());
    for (SpawnersRecorder* actor : placed())
        EXPECT_EQ(actor->m_ids, (std::vector<StringID>{StringID("spawned")}));
}

// Pause for a time, pause until resumed, stop, restart: the group position
// is kept; a restart while nothing runs leaves the spawner ready for the
// next request.
TEST_F(GroupSpawnerTest, CommandsPauseResumeAndRestart)
{
    OnEventSpawnerComponent* component = groupSpawner({{"a", 1.0f, "0"}, {"b", 2.0f, "0"}, {"c", 3.0f, "1"}});
    EventSpawn spawn = request(EventSpawn::Pattern_Forward, 1);
    m_owner->onEvent(&spawn);
    component->Update(0.25f); // takes the request
    component->Update(0.25f);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a"}));

    EventSpawnCommand pause;
    pause.setCommand(EventSpawnCommand::Command_Pause);
    pause.setPauseTime(1.0f);
    m_owner->onEvent(&pause);
    for (u32 i = 0; i < 4; ++i) // 1 s: the last of them resumes
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_TRUE(component->getOnEventSpawner().isRunning());
    component->Update(0.25f);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a", "b"}));

    pause.setPauseTime(0.0f); // until resumed
    m_owner->onEvent(&pause);
    for (u32 i = 0; i < 20; ++i)
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 2u);
    EventSpawnCommand resume;
    resume.setCommand(EventSpawnCommand::Command_Resume);
    m_owner->onEvent(&resume);
    runToEnd(component);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a", "b", "c"}));

    // Stopped and restarted while idle: the next request still runs.
    EventSpawnCommand stop;
    stop.setCommand(EventSpawnCommand::Command_Stop);
    m_owner->onEvent(&stop);
    EventSpawnCommand restart;
    restart.setCommand(EventSpawnCommand::Command_Restart);
    m_owner->onEvent(&restart);
    m_owner->onEvent(&spawn);
    runToEnd(component);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

// A request aimed at an actor replaces a running untargeted one at the next
// update; its spawns face the activator and carry it in their events.
TEST_F(GroupSpawnerTest, TargetedRequestPreemptsAndAimsItsSpawns)
{
    OnEventSpawnerComponent* component = groupSpawner({{"a", 1.0f, "0"}, {"b", 2.0f, "0"}});
    TestActor* target = loadActor("world/none.tpl", {}, false);
    target->setPos(Vec3d(1.0f, 4.0f, 0.0f));
    m_spawnScene.registerPickable(target);

    EventSpawn forever = request(EventSpawn::Pattern_Forward, -1);
    m_owner->onEvent(&forever);
    component->Update(0.25f); // takes the request
    component->Update(0.25f);
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_FALSE(placed()[0]->m_activators.at(0).isValid());

    EventSpawn aimed = request(EventSpawn::Pattern_Forward, 1);
    aimed.setHasActivator(true);
    aimed.setActivator(target->getRef());
    m_owner->onEvent(&aimed);
    // An untargeted request waits behind a running one.
    EventSpawn later = request(EventSpawn::Pattern_Forward, 1);
    m_owner->onEvent(&later);
    component->Update(0.25f); // b of the first, then the aimed one takes over
    ASSERT_NE(component->getOnEventSpawner().getSpawnData(), nullptr);
    EXPECT_TRUE(component->getOnEventSpawner().getSpawnData()->getHasActivator());
    EXPECT_EQ(component->getQueuedCount(), 1u);
    component->Update(0.25f);
    const std::vector<SpawnersRecorder*> actors = placed();
    ASSERT_EQ(actors.size(), 3u);
    SpawnersRecorder* aimedSpawn = actors[2];
    EXPECT_EQ(aimedSpawn->getPos(), Vec3d(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(aimedSpawn->getAngle(), 1.5707963f, 1e-5f); // straight up to the target
    EXPECT_EQ(aimedSpawn->m_activators, (std::vector<ObjectRef>{target->getRef()}));
    // Then the queued untargeted one once the aimed one is done.
    runToEnd(component);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
}

// A point tagged with a bone of the owner's skeleton spawns at that bone;
// a bone the skeleton lacks holds its group back.
TEST_F(GroupSpawnerTest, APointTaggedWithABoneSpawnsAtThatBone)
{
    m_withAnim = true;
    OnEventSpawnerComponent* component =
        groupSpawner({{"a", 1.0f, "0", "hand"}, {"b", 3.0f, "1", "tail"}, {"c", 4.0f, "2"}});
    test::SkeletalRig rig({"root", "hand"});
    AnimLightComponent* anim = placeWithHandBone(*m_owner, rig);
    ASSERT_NE(anim, nullptr);

    EventSpawn spawn = request(EventSpawn::Pattern_Forward, 1);
    m_owner->onEvent(&spawn);
    for (u32 i = 0; i < 20; ++i)
        component->Update(0.25f);
    const std::vector<SpawnersRecorder*> actors = placed();
    ASSERT_EQ(actors.size(), 1u);
    EXPECT_NEAR(actors[0]->getPos().x, 12.0f, 1e-3f);
    EXPECT_NEAR(actors[0]->getPos().y, 21.0f, 1e-3f);
    // Group 1 waits for its "tail"; group 2 never comes.
    EXPECT_FALSE(component->getOnEventSpawner().isFinished());
    EXPECT_EQ(component->getOnEventSpawner().getGroupIndex(), 1u);
}

// Cooked placed data: the path, the events, the switch, then the initial
// request only in scene-data passes and only with the switch set.
TEST_F(GroupSpawnerTest, InitialRequestIsSceneDataAndQueuesAtLoad)
{
    OnEventSpawnerComponent written;
    written.m_actorPath = k_spawneePath;
    written.m_hasInitialSpawn = true;
    written.m_initialSpawn.setCycleCount(3);
    written.m_initialSpawn.setPattern(EventSpawn::Pattern_Backward);
    written.m_eventsToSend.push_back(new EventTrigger());
    OnEventSpawnerComponent read;
    ASSERT_TRUE(readFields(read, writeFields(written, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_TRUE(read.m_actorPath == k_spawneePath);
    ASSERT_EQ(read.m_eventsToSend.size(), 1u);
    EXPECT_TRUE(read.m_eventsToSend[0]->IsClassCRC(EventTrigger::GetClassCRCStatic()));
    EXPECT_TRUE(read.m_hasInitialSpawn);
    EXPECT_EQ(read.m_initialSpawn.getCycleCount(), 3);
    EXPECT_EQ(read.m_initialSpawn.getPattern(), EventSpawn::Pattern_Backward);
    // Without the switch, or outside scene-data passes, it is not written.
    OnEventSpawnerComponent plain;
    plain.m_actorPath = k_spawneePath;
    plain.m_eventsToSend.push_back(new EventTrigger());
    plain.m_hasInitialSpawn = true;
    EXPECT_NE(writeFields(written, ESerialize_Data_Save), writeFields(plain, ESerialize_Data_Save));
    EXPECT_EQ(writeFields(written, ESerialize_Checkpoint_Save), writeFields(plain, ESerialize_Checkpoint_Save));
    written.m_hasInitialSpawn = false;
    plain.m_hasInitialSpawn = false;
    EXPECT_EQ(writeFields(written, ESerialize_Data_Save), writeFields(plain, ESerialize_Data_Save));

    // Loaded with it, the spawner starts it at the first update.
    EventSpawn initial = request(EventSpawn::Pattern_Forward, 2);
    OnEventSpawnerComponent* component = groupSpawner({{"a", 1.0f, "0"}}, &initial);
    EXPECT_EQ(component->getQueuedCount(), 1u);
    runToEnd(component);
    EXPECT_EQ(spawnPoints(), (std::vector<std::string>{"a", "a"}));
}

// ---- actor spawn component

class AttachedActorsTest : public SpawnersTest
{
protected:
    static ActorSpawnComponent_Template::SpawnData entry(const Vec3d& offset = Vec3d(0.0f, 0.0f, 0.0f))
    {
        ActorSpawnComponent_Template::SpawnData data;
        data.m_actorPath = k_spawneePath;
        data.m_offset = offset;
        return data;
    }

    // An owner of the entries in the spawn scene, its pools set, finalized
    // (optionally with a skeletal animation before the spawn component).
    ActorSpawnComponent* owner(ActorSpawnComponent_Template* t, bool withAnim = false)
    {
        const std::string path = freshTemplatePath("attached");
        std::vector<ActorComponent_Template*> entries;
        if (withAnim)
            entries.push_back(new AnimLightComponent_Template());
        entries.push_back(t);
        cookTemplate(path.c_str(), entries);
        m_owner = loadActor<SpawnersRecorder>(path.c_str(), {}, false);
        m_spawnScene.registerPickable(m_owner);
        auto* component = m_owner->GetComponent<ActorSpawnComponent>();
        if (component != nullptr)
        {
            component->setSpawnPools(&m_pools);
            component->onFinalizeLoad();
            m_attached.push_back(component);
        }
        return component;
    }
    ~AttachedActorsTest() override
    {
        for (ActorSpawnComponent* component : m_attached)
            component->clear(true);
    }

    SpawnersRecorder* attached(ActorSpawnComponent* component, u32 index) const
    {
        return static_cast<SpawnersRecorder*>(component->getSpawnStates()[index].m_actor.getActor());
    }

    SpawnersRecorder* m_owner = nullptr;
    std::vector<ActorSpawnComponent*> m_attached;
};

// At the owner plus the offset, with its angle, scale and flip as asked; an
// entry keeping its depth follows in x and y only; an entry without path
// has no actor.
TEST_F(AttachedActorsTest, AttachedActorsFollowTheOwner)
{
    auto* t = new ActorSpawnComponent_Template();
    t->m_spawns.push_back(entry(Vec3d(1.0f, 2.0f, 0.5f)));
    ActorSpawnComponent_Template::SpawnData own = entry(Vec3d(-1.0f, 0.0f, 0.0f));
    own.m_keepOwnDepth = true;
    own.m_copyAngle = false;
    own.m_copyScale = false;
    own.m_copyFlip = false;
    t->m_spawns.push_back(own);
    ActorSpawnComponent_Template::SpawnData none;
    t->m_spawns.push_back(none);
    ActorSpawnComponent* component = owner(t);
    ASSERT_NE(component, nullptr);
    m_owner->setPos(Vec3d(10.0f, 20.0f, 1.0f));
    m_owner->setAngle(0.3f);
    m_owner->setScale(Vec2d(2.0f, 2.0f));
    m_owner->setIsFlipped(true);

    component->Update(0.1f);
    ASSERT_TRUE(component->isSpawned());
    SpawnersRecorder* first = attached(component, 0);
    SpawnersRecorder* second = attached(component, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(attached(component, 2), nullptr);
    EXPECT_EQ(first->getScene(), &m_spawnScene);
    EXPECT_TRUE(component->getSpawnStates()[0].m_registered);
    EXPECT_EQ(first->getPos(), Vec3d(11.0f, 22.0f, 1.5f));
    EXPECT_FLOAT_EQ(first->getAngle(), 0.3f);
    EXPECT_EQ(first->getScale(), Vec2d(2.0f, 2.0f));
    EXPECT_TRUE(first->isFlipped());
    EXPECT_FALSE(second->isFlipped());
    EXPECT_FLOAT_EQ(second->getAngle(), 0.0f);
    EXPECT_NE(second->getScale(), Vec2d(2.0f, 2.0f));

    // Spawned once only; every frame places them again.
    const size_t made = m_pools.m_spawned.size();
    second->setPos(Vec3d(0.0f, 0.0f, 7.0f));
    m_owner->setPos(Vec3d(-5.0f, 3.0f, 2.0f));
    component->Update(0.1f);
    EXPECT_EQ(m_pools.m_spawned.size(), made);
    EXPECT_EQ(first->getPos(), Vec3d(-4.0f, 5.0f, 2.5f));
    EXPECT_EQ(second->getPos(), Vec3d(-6.0f, 3.0f, 7.0f));
}

// Delayed: nothing exists until EventUndelaySpawn, then the actors come at
// the next update.
TEST_F(AttachedActorsTest, DelayedSpawnWaitsForItsEvent)
{
    auto* t = new ActorSpawnComponent_Template();
    t->m_delaySpawn = true;
    t->m_spawns.push_back(entry());
    ActorSpawnComponent* component = owner(t);
    ASSERT_NE(component, nullptr);
    for (u32 i = 0; i < 5; ++i)
        component->Update(0.1f);
    component->onBecomeActive();
    EXPECT_FALSE(component->isSpawned());
    EXPECT_EQ(attached(component, 0), nullptr);
    EventUndelaySpawn undelay;
    m_owner->onEvent(&undelay);
    EXPECT_EQ(attached(component, 0), nullptr);
    component->Update(0.1f);
    ASSERT_NE(attached(component, 0), nullptr);
    EXPECT_EQ(attached(component, 0)->getScene(), &m_spawnScene);
}

// A bone name places the actor at the bone's origin; a trailing "*" at its
// end.
TEST_F(AttachedActorsTest, BoneNamesPlaceAtTheOriginOrTheEnd)
{
    auto* t = new ActorSpawnComponent_Template();
    ActorSpawnComponent_Template::SpawnData origin = entry();
    origin.m_boneName = String8("hand");
    ActorSpawnComponent_Template::SpawnData end = entry();
    end.m_boneName = String8("hand*");
    ActorSpawnComponent_Template::SpawnData missing = entry();
    missing.m_boneName = String8("tail");
    t->m_spawns.push_back(origin);
    t->m_spawns.push_back(end);
    t->m_spawns.push_back(missing);
    ActorSpawnComponent* component = owner(t, true);
    ASSERT_NE(component, nullptr);
    test::SkeletalRig rig({"root", "hand"});
    AnimLightComponent* anim = placeWithHandBone(*m_owner, rig);
    ASSERT_NE(anim, nullptr);
    component->onResourceReady();
    const i32 hand = anim->getBoneIndex(StringID("hand"));
    ASSERT_EQ(hand, 1);
    EXPECT_EQ(component->getSpawnStates()[0].m_boneIndex, 1u);
    EXPECT_FALSE(component->getSpawnStates()[0].m_useBoneEnd);
    EXPECT_EQ(component->getSpawnStates()[1].m_boneIndex, 1u);
    EXPECT_TRUE(component->getSpawnStates()[1].m_useBoneEnd);
    EXPECT_EQ(component->getSpawnStates()[2].m_boneIndex, ActorSpawnComponent::NoBone);

    component->Update(1.0f / 30.0f);
    Vec2d start, tip;
    ASSERT_TRUE(anim->getBonePos(1u, start, false));
    ASSERT_TRUE(anim->getBonePos(1u, tip, true));
    EXPECT_NEAR(start.x, 12.0f, 1e-3f);
    EXPECT_NEAR(start.y, 21.0f, 1e-3f);
    ASSERT_NE(tip, start);
    ASSERT_NE(attached(component, 0), nullptr);
    ASSERT_NE(attached(component, 1), nullptr);
    EXPECT_NEAR(attached(component, 0)->getPos().x, start.x, 1e-4f);
    EXPECT_NEAR(attached(component, 0)->getPos().y, start.y, 1e-4f);
    EXPECT_NEAR(attached(component, 1)->getPos().x, tip.x, 1e-4f);
    EXPECT_NEAR(attached(component, 1)->getPos().y, tip.y, 1e-4f);
    // A bone the skeleton lacks: at the owner.
    EXPECT_EQ(attached(component, 2)->getPos(), Vec3d(10.0f, 20.0f, 0.0f));
}

// A point of one of the animation's polylines places the actor at the
// point's current position, turned as its bone; a point the polyline does
// not have leaves the actor where it is.
TEST_F(AttachedActorsTest, PolylinePointPlacesAtThePointOnItsBone)
{
    auto* t = new ActorSpawnComponent_Template();
    ActorSpawnComponent_Template::SpawnData onPoint = entry(Vec3d(0.0f, 1.0f, 0.0f));
    onPoint.m_polylineId = StringID("line");
    onPoint.m_pointId = StringID("tip");
    ActorSpawnComponent_Template::SpawnData missing = entry();
    missing.m_polylineId = StringID("line");
    missing.m_pointId = StringID("nowhere");
    t->m_spawns.push_back(onPoint);
    t->m_spawns.push_back(missing);
    ActorSpawnComponent* component = owner(t, true);
    ASSERT_NE(component, nullptr);
    m_owner->setPos(Vec3d(10.0f, 20.0f, 0.0f));
    test::SkeletalRig rig({"root", "hand"}, true, {test::RigPolyline{"line", {{"root", 0.0f}, {"hand", 0.0f}}}});
    rig.skeleton().m_polylineBank->m_polylines[0].m_pointIndex.set(StringID("tip").getId(), 1);
    test::RigTrackDesc pose;
    pose.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, 0}}};
    pose.lastFrame = 30;
    pose.polylines = {"line"};
    rig.addTrack(pose);
    AnimLightComponent* anim = m_owner->GetComponent<AnimLightComponent>();
    ASSERT_NE(anim, nullptr);
    rig.attach(*anim);
    anim->Update(1.0f / 30.0f);
    component->Update(1.0f / 30.0f);
    ASSERT_NE(attached(component, 0), nullptr);
    ASSERT_NE(attached(component, 1), nullptr);
    Vec2d hand;
    ASSERT_TRUE(anim->getBonePos(1u, hand, false));
    f32 handAngle = 0.0f;
    ASSERT_TRUE(anim->getBoneAngle(1u, handAngle));
    EXPECT_NEAR(attached(component, 0)->getPos().x, hand.x, 1e-3f);
    EXPECT_NEAR(attached(component, 0)->getPos().y, hand.y + 1.0f, 1e-3f);
    EXPECT_NEAR(attached(component, 0)->getAngle(), handAngle, 1e-5f);
    // Not moved from where the pool put it.
    EXPECT_NE(attached(component, 1)->getPos(), Vec3d(10.0f, 20.0f, 0.0f));
}

// clear(false) lets an actor kept alive by its KeepAliveComponent die by
// itself (EventDie); others, and every actor with clear(true), are
// destroyed. The references are emptied either way.
TEST_F(AttachedActorsTest, ClearDestroysOrLetsKeptAliveActorsDie)
{
    for (bool destroyNow : {false, true})
    {
        SCOPED_TRACE(destroyNow);
        auto* t = new ActorSpawnComponent_Template();
        t->m_spawns.push_back(entry());
        t->m_spawns.push_back(entry());
        ActorSpawnComponent* component = owner(t);
        ASSERT_NE(component, nullptr);
        component->Update(0.1f);
        SpawnersRecorder* kept = attached(component, 0);
        SpawnersRecorder* plain = attached(component, 1);
        ASSERT_NE(kept, nullptr);
        ASSERT_NE(plain, nullptr);
        kept->addComponent(new KeepAliveComponent()); // the actor's from now on
        component->clear(destroyNow);
        EXPECT_EQ(kept->count(EventDie::GetClassCRCStatic()), destroyNow ? 0u : 1u);
        EXPECT_EQ(kept->m_destructionRequests, destroyNow ? 1u : 0u);
        EXPECT_EQ(plain->m_destructionRequests, 1u);
        EXPECT_EQ(plain->count(EventDie::GetClassCRCStatic()), 0u);
        EXPECT_EQ(attached(component, 0), nullptr);
        EXPECT_FALSE(component->getSpawnStates()[1].m_actor.isValid());
    }
}

// Collision switches reach the attached actors; a force on one of them goes
// to the owner's polyline point only when its entry names one.
TEST_F(AttachedActorsTest, CollisionSwitchesAndForcesPassThrough)
{
    auto* t = new ActorSpawnComponent_Template();
    ActorSpawnComponent_Template::SpawnData onPoint = entry();
    onPoint.m_polylineId = StringID("rope");
    onPoint.m_pointId = StringID("end");
    t->m_spawns.push_back(entry());
    t->m_spawns.push_back(onPoint);
    ActorSpawnComponent* component = owner(t);
    ASSERT_NE(component, nullptr);
    component->Update(0.1f);
    SpawnersRecorder* plain = attached(component, 0);
    SpawnersRecorder* hooked = attached(component, 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(hooked, nullptr);

    EventDisableCollision disable;
    m_owner->onEvent(&disable);
    EXPECT_EQ(plain->count(EventDisableCollision::GetClassCRCStatic()), 1u);
    EXPECT_EQ(hooked->count(EventDisableCollision::GetClassCRCStatic()), 1u);

    struct TransferProbe : IEventListener
    {
        void onEvent(Event* event) override { transfers.push_back(*static_cast<EventForceTransfer*>(event)); }
        std::vector<EventForceTransfer> transfers;
    } probe;
    m_owner->registerEvent(EventForceTransfer::GetClassCRCStatic(), &probe);
    EventForceOnActor onPlain(plain->getRef(), Vec2d(1.0f, 1.0f), Vec2d(0.0f, -5.0f));
    m_owner->onEvent(&onPlain);
    EXPECT_TRUE(probe.transfers.empty());
    EventForceOnActor onHooked(hooked->getRef(), Vec2d(2.0f, 3.0f), Vec2d(4.0f, -5.0f));
    m_owner->onEvent(&onHooked);
    ASSERT_EQ(probe.transfers.size(), 1u);
    EXPECT_EQ(probe.transfers[0].getPolylineRef(), StringID("rope"));
    EXPECT_EQ(probe.transfers[0].getPointId(), StringID("end"));
    EXPECT_EQ(probe.transfers[0].getApplyPos(), Vec2d(2.0f, 3.0f));
    EXPECT_EQ(probe.transfers[0].getForce(), Vec2d(4.0f, -5.0f));
    m_owner->unregisterEvent(EventForceTransfer::GetClassCRCStatic(), &probe);
}

// The cooked template: the delay switch, the entries (each its nine fields
// in order) and the always-active switch.
TEST_F(AttachedActorsTest, TemplateReadsBackItsEntries)
{
    ActorSpawnComponent_Template written;
    written.m_delaySpawn = true;
    ActorSpawnComponent_Template::SpawnData data = entry(Vec3d(1.0f, 2.0f, 3.0f));
    data.m_boneName = String8("arm*");
    data.m_polylineId = StringID("p");
    data.m_pointId = StringID("q");
    data.m_copyScale = false;
    data.m_keepOwnDepth = true;
    written.m_spawns.push_back(data);
    written.m_alwaysActiveWithOwner = true;
    ActorSpawnComponent_Template read;
    ASSERT_TRUE(readFields(read, writeFields(written, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_TRUE(read.m_delaySpawn);
    EXPECT_TRUE(read.m_alwaysActiveWithOwner);
    ASSERT_EQ(read.m_spawns.size(), 1u);
    const ActorSpawnComponent_Template::SpawnData& back = read.m_spawns[0];
    EXPECT_TRUE(back.m_actorPath == k_spawneePath);
    EXPECT_STREQ(back.m_boneName.cStr(), "arm*");
    EXPECT_EQ(back.m_polylineId, StringID("p"));
    EXPECT_EQ(back.m_pointId, StringID("q"));
    EXPECT_FALSE(back.m_copyScale);
    EXPECT_TRUE(back.m_copyFlip);
    EXPECT_TRUE(back.m_copyAngle);
    EXPECT_EQ(back.m_offset, Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(back.m_keepOwnDepth);
}

// ---- timed spawner with AI behaviours

// A behaviour that counts its activations and finishes when told.
class SpawnersTestBehavior : public AIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnersTestBehavior, AIBehavior)

public:
    void onActivate() override { ++m_activations; }
    void finish() { finishBehavior(); }
    u32 m_activations = 0;
};

class SpawnersTestBehavior_Template : public TemplateAIBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnersTestBehavior_Template, TemplateAIBehavior)
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(SpawnersTestBehavior)
};

// A hit reaction that takes every hit and 40 health from its component.
class SpawnersTestHitBehavior : public AIReceiveHitBehavior
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnersTestHitBehavior, AIReceiveHitBehavior)

public:
    void onActivate() override {}
    void setData(HitStim*) override
    {
        const i32 health = m_aiComponent->getHealth();
        m_aiComponent->setHealth(health > 40 ? health - 40 : 0);
    }
    bool canReceiveHit(HitStim*) override { return true; }
    void finish() { finishBehavior(); }
};

class SpawnersTestHitBehavior_Template : public AIReceiveHitBehavior_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnersTestHitBehavior_Template, AIReceiveHitBehavior_Template)
    ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(SpawnersTestHitBehavior)
};

class TimedSpawnerAITest : public SpawnersTest
{
protected:
    TimedSpawnerAITest() : m_behaviorTemplates("aiBehaviors")
    {
        m_behaviorTemplates.RegisterObject<SpawnersTestBehavior_Template>(
            SpawnersTestBehavior_Template::GetClassCRCStatic());
        m_behaviorTemplates.RegisterObject<SpawnersTestHitBehavior_Template>(
            SpawnersTestHitBehavior_Template::GetClassCRCStatic());
        m_previousBehaviors = getAIBehaviorTemplateFactory();
        setAIBehaviorTemplateFactory(&m_behaviorTemplates);
    }
    ~TimedSpawnerAITest() override
    {
        for (TimedSpawnerAIComponent* component : m_aiSpawners)
            component->getTimedSpawner().destroy();
        setAIBehaviorTemplateFactory(m_previousBehaviors);
    }

    static TemplateAIBehavior* behavior() { return new SpawnersTestBehavior_Template(); }

    // The template with all four behaviours (the hit reaction and death
    // with withHits), cooked and loaded into the spawn scene.
    TimedSpawnerAIComponent* aiSpawner(TimedSpawnerAIComponent_Template* t, bool withHits = false,
                                       TimedSpawnerAIComponent* instance = nullptr)
    {
        t->m_inactiveBehavior = behavior();
        t->m_activeBehavior = behavior();
        t->m_prepareBehavior = behavior();
        t->m_spawnBehavior = behavior();
        if (withHits)
        {
            t->m_receiveHitBehavior = new SpawnersTestHitBehavior_Template();
            t->m_deathBehavior = behavior();
        }
        const std::string path = freshTemplatePath("aispawner");
        cookTemplate(path.c_str(), {t});
        std::vector<ActorComponent*> instanceComponents;
        if (instance != nullptr)
            instanceComponents.push_back(instance);
        m_owner = loadActor<SpawnersRecorder>(path.c_str(), instanceComponents, false);
        m_spawnScene.registerPickable(m_owner);
        auto* component = m_owner->GetComponent<TimedSpawnerAIComponent>();
        if (component != nullptr)
        {
            component->getTimedSpawner().getSpawner().setSpawnPools(&m_pools);
            m_aiSpawners.push_back(component);
            component->onFinalizeLoad();
        }
        return component;
    }

    ObjectFactory m_behaviorTemplates;
    ObjectFactory* m_previousBehaviors = nullptr;
    SpawnersRecorder* m_owner = nullptr;
    std::vector<TimedSpawnerAIComponent*> m_aiSpawners;
};

// Without a spawn path it is a timer: with a 2 s period and a prepare time of
// 0.5 s the prepare behaviour starts half a second before each spawn, and
// the spawn behaviour replaces it (restarted) at every counted spawn.
TEST_F(TimedSpawnerAITest, BehavioursFollowTheTimetableOfAPureTimer)
{
    auto* t = new TimedSpawnerAIComponent_Template();
    t->m_spawner.m_data.m_spawnPeriod = 2.0f;
    t->m_prepareTime = 0.5f;
    TimedSpawnerAIComponent* component = aiSpawner(t);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->getTimedSpawner().getCountOnly());
    EXPECT_EQ(component->getCurrentBehavior(), component->getActiveBehavior());
    std::string timeline;
    for (u32 update = 1; update <= 19; ++update)
    {
        component->Update(0.25f);
        const AIBehavior* current = component->getCurrentBehavior();
        timeline += current == component->getSpawnBehavior()     ? 'S'
                    : current == component->getPrepareBehavior() ? 'P'
                    : current == component->getActiveBehavior()  ? 'A'
                                                                 : '?';
    }
    // Spawns at updates 1, 10 and 19 (more than 2 s after the last).
    EXPECT_EQ(timeline, "SSSSSSPPPSSSSSSPPPS");
    EXPECT_EQ(static_cast<SpawnersTestBehavior*>(component->getSpawnBehavior())->m_activations, 3u);
    EXPECT_TRUE(placed().empty());
}

TEST_F(TimedSpawnerAITest, HitsSuspendSpawningAndDeathEndsIt)
{
    auto* t = new TimedSpawnerAIComponent_Template();
    t->m_spawner.m_spawnPath = k_spawneePath;
    t->m_spawner.m_startEvent = new EventTrigger();
    t->m_spawner.m_stopEvent = new EventTrigger();
    TimedSpawnerAIComponent* component = aiSpawner(t, true);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getCurrentBehavior(), component->getInactiveBehavior());
    EventTrigger on;
    on.setActivated(true);
    m_owner->onEvent(&on);
    EXPECT_TRUE(component->getTimedSpawner().isActive());
    EXPECT_EQ(component->getCurrentBehavior(), component->getActiveBehavior());
    component->Update(0.25f);
    EXPECT_EQ(placed().size(), 1u);

    // A hit from the spawner's own actor is ignored.
    HitStim own;
    own.setSender(m_owner->getRef());
    m_owner->onEvent(&own);
    EXPECT_EQ(component->getHealth(), 100);

    SpawnersRecorder* attacker = loadActor<SpawnersRecorder>("world/none.tpl", {}, false);
    struct SuccessProbe : IEventListener
    {
        void onEvent(Event* event) override
        {
            changed.push_back(static_cast<EventHitSuccessful*>(event)->getHitFlagB());
        }
        std::vector<bool> changed;
    } probe;
    attacker->registerEvent(EventHitSuccessful::GetClassCRCStatic(), &probe);
    HitStim hit;
    hit.setSender(attacker->getRef());
    m_owner->onEvent(&hit);
    EXPECT_EQ(component->getCurrentBehavior(), component->getReceiveHitBehavior());
    EXPECT_EQ(component->getHealth(), 60);
    EXPECT_EQ(probe.changed, (std::vector<bool>{true}));
    // The spawner does not advance during the reaction.
    for (u32 i = 0; i < 8; ++i)
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 1u);
    static_cast<SpawnersTestHitBehavior*>(component->getReceiveHitBehavior())->finish();
    EXPECT_EQ(component->getCurrentBehavior(), component->getActiveBehavior());
    for (u32 i = 0; i < 5; ++i)
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 2u);

    // Two more hits: the second leaves no health, its end brings death.
    m_owner->onEvent(&hit);
    static_cast<SpawnersTestHitBehavior*>(component->getReceiveHitBehavior())->finish();
    m_owner->onEvent(&hit);
    EXPECT_EQ(component->getHealth(), 0);
    static_cast<SpawnersTestHitBehavior*>(component->getReceiveHitBehavior())->finish();
    EXPECT_EQ(component->getCurrentBehavior(), component->getDeathBehavior());
    // Dead: start, stop and hits are ignored and nothing more spawns.
    EventTrigger off;
    m_owner->onEvent(&off);
    m_owner->onEvent(&hit);
    EXPECT_EQ(component->getCurrentBehavior(), component->getDeathBehavior());
    for (u32 i = 0; i < 20; ++i)
        component->Update(0.25f);
    EXPECT_EQ(placed().size(), 2u);
    attacker->unregisterEvent(EventHitSuccessful::GetClassCRCStatic(), &probe);
}

// When the bursts are done, the end of any behaviour brings the inactive one.
TEST_F(TimedSpawnerAITest, TheLastBurstLeadsToTheInactiveBehaviour)
{
    auto* t = new TimedSpawnerAIComponent_Template();
    t->m_spawner.m_data = timetable(0.0f, 0.5f, 1, 0, 0.0f);
    TimedSpawnerAIComponent* component = aiSpawner(t);
    ASSERT_NE(component, nullptr);
    component->Update(0.25f); // the one spawn, and done
    EXPECT_TRUE(component->getTimedSpawner().isFinished());
    EXPECT_EQ(component->getCurrentBehavior(), component->getSpawnBehavior());
    static_cast<SpawnersTestBehavior*>(component->getSpawnBehavior())->finish();
    EXPECT_EQ(component->getCurrentBehavior(), component->getInactiveBehavior());
}

// The placed actor's timetable becomes the working one at the updates only:
// the spawner starts with the default one's timer (1 s), so with an instance
// period of 3 s and steps of 0.5 s the first spawn comes at the fifth update.
TEST_F(TimedSpawnerAITest, TheInstanceTimetableTakesOverAtTheFirstUpdate)
{
    auto* t = new TimedSpawnerAIComponent_Template();
    t->m_spawner.m_useInstanceData = true;
    t->m_spawner.m_data = timetable(0.0f, 0.25f, -1, -1, 0.0f);
    auto* instance = new TimedSpawnerAIComponent();
    instance->getInstanceData() = timetable(0.0f, 3.0f, -1, -1, 0.0f);
    TimedSpawnerAIComponent* component = aiSpawner(t, false, instance);
    ASSERT_EQ(component, instance);
    EXPECT_FLOAT_EQ(component->getWorkingData().m_spawnPeriod, 1.0f) << "the default timetable until then";
    std::vector<u32> spawns;
    for (u32 update = 1; update <= 12; ++update)
    {
        component->Update(0.5f);
        if (component->getTimedSpawner().hasSpawnedThisFrame())
            spawns.push_back(update);
    }
    EXPECT_FLOAT_EQ(component->getWorkingData().m_spawnPeriod, 3.0f);
    EXPECT_EQ(spawns, (std::vector<u32>{5, 12}));
}

// With EventTrigger as start and stop event, an activating trigger starts
// and a deactivating one stops the spawner.
TEST_F(TimedSpawnerAITest, TriggersOfOneClassStartAndStop)
{
    auto* t = new TimedSpawnerAIComponent_Template();
    t->m_spawner.m_startEvent = new EventTrigger();
    t->m_spawner.m_stopEvent = new EventTrigger();
    TimedSpawnerAIComponent* component = aiSpawner(t);
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->getTimedSpawner().isActive());
    EventTrigger on;
    on.setActivated(true);
    EventTrigger off;
    for (u32 round = 0; round < 2; ++round)
    {
        m_owner->onEvent(&on);
        EXPECT_TRUE(component->getTimedSpawner().isActive());
        EXPECT_EQ(component->getCurrentBehavior(), component->getActiveBehavior());
        m_owner->onEvent(&off);
        EXPECT_FALSE(component->getTimedSpawner().isActive());
        EXPECT_EQ(component->getCurrentBehavior(), component->getInactiveBehavior());
    }
}
} // namespace spawnerstest
