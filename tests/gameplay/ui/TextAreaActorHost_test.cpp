// The in-game host of a text area's embedded actors: actors come from the
// spawn pools with the owner as requester, wait hidden and bound to the
// owner until loaded, active and boxed, receive the area's show and view
// mask, and give their request back when destroyed.

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/scene/WorldLoadInfo.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/UI/TextAreaActorHost.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZOR
{
namespace
{
const Path IconPath("actors/icon.act");

// A bare actor that can sort the components it was given into its update
// and draw lists.
class BareActor : public Actor
{
public:
    void listComponents() { onLoadProcessComponents(HotReloadType_None); }
};

// Bare actors, still loading; the test deletes them.
class BarePools : public ActorSpawnPoolManager
{
public:
    ~BarePools() override
    {
        flushPools();
        for (Actor* actor : m_spawned)
            delete actor;
    }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        Actor* actor = new BareActor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<Actor*> m_spawned;
};

// Records the show alphas and view masks its actor receives.
class EventRecorder : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventRecorder, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
            shows.push_back(static_cast<EventShow*>(event)->getAlpha());
        else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
            masks.push_back(static_cast<EventViewportVisibility*>(event)->getViewMask());
    }
    std::vector<f32> shows;
    std::vector<u32> masks;
};

// Counts the times its actor has it queue its primitives.
class DrawCounter : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DrawCounter, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void batchPrimitives(const vector<View*>&) override { ++draws; }
    u32 draws = 0;
};

class TextAreaActorHostTest : public ::testing::Test
{
protected:
    TextAreaActorHostTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_ids = new IdServer();
        m_events.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_events.RegisterObject<EventViewportVisibility>(EventViewportVisibility::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        m_pools = new BarePools();
        m_owner = new Actor();
        m_host.setOwner(m_owner);
        m_host.setSpawnPools(m_pools);
    }
    ~TextAreaActorHostTest() override
    {
        delete m_pools;
        delete m_owner;
        delete m_ids;
        setEventFactory(m_previousEvents);
        ThreadInfo::unregisterThreadEngineIndex();
    }

    // The spawned actor, with a recorder listening for both events.
    Actor* spawned(u32 handle, EventRecorder& recorder)
    {
        Actor* actor = m_host.getActor(handle);
        if (actor != nullptr)
        {
            actor->registerEvent(EventShow::GetClassCRCStatic(), &recorder);
            actor->registerEvent(EventViewportVisibility::GetClassCRCStatic(), &recorder);
        }
        return actor;
    }

    IdServer* m_ids = nullptr;
    ObjectFactory m_events{"textAreaActorHostTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    BarePools* m_pools = nullptr;
    Actor* m_owner = nullptr;
    TextAreaActorHost m_host;
};

TEST_F(TextAreaActorHostTest, ActorsWaitHiddenAndBoundUntilTheyAreReady)
{
    const u32 handle = m_host.spawnActor(IconPath, Vec3d(5.0f, 6.0f, 0.0f));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(m_pools->getPool(IconPath)->requests.size(), 1u);
    EXPECT_EQ(m_pools->getPool(IconPath)->requests[0].requester, m_owner->getRef());
    EventRecorder recorder;
    Actor* actor = spawned(handle, recorder);
    ASSERT_NE(actor, nullptr);

    // Still being created: not ready, and not touched.
    EXPECT_FALSE(m_host.isReady(handle, Vec3d(7.0f, 8.0f, 0.0f), false));
    EXPECT_TRUE(recorder.shows.empty());
    m_host.sendViewportVisibility(handle, 0x2u);
    EXPECT_TRUE(recorder.masks.empty());

    // Loaded but not active: kept at the area's place, hidden, bound.
    actor->setStatusBits(Pickable::Status_Loading, false);
    actor->setStatusBits(Pickable::Status_Loaded, true);
    EXPECT_FALSE(m_host.isReady(handle, Vec3d(7.0f, 8.0f, 0.0f), false));
    EXPECT_EQ(actor->getPos(), Vec3d(7.0f, 8.0f, 0.0f));
    EXPECT_EQ(recorder.shows, std::vector<f32>{0.0f});
    EXPECT_EQ(actor->getBoundParent(), m_owner);

    actor->setStatusBits(Pickable::Status_Active, true);
    actor->setAABB(AABB(Vec2d(6.0f, 7.0f), Vec2d(9.0f, 10.0f)));
    EXPECT_TRUE(m_host.isReady(handle, Vec3d(7.0f, 8.0f, 0.0f), false));
    AABB box;
    Vec2d scale;
    m_host.measure(handle, box, scale);
    EXPECT_EQ(box.m_min, Vec2d(-1.0f, -1.0f));
    EXPECT_EQ(box.m_max, Vec2d(2.0f, 2.0f));
    m_host.sendViewportVisibility(handle, 0x2u);
    m_host.sendShow(handle, 1.0f);
    EXPECT_EQ(recorder.masks, std::vector<u32>{0x2u});
    EXPECT_EQ(recorder.shows.back(), 1.0f);

    m_host.place(handle, Vec3d(1.0f, 2.0f, 3.0f), Vec2d(2.0f, 2.0f), 0.5f, 1.0f);
    EXPECT_EQ(actor->getPos(), Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(actor->getAngle(), 0.5f);

    // Measured and then hidden by its area: ready as it is, neither moved,
    // enabled nor shown again.
    m_host.setEnabled(handle, false);
    actor->setStatusBits(Pickable::Status_Active, false);
    const size_t shows = recorder.shows.size();
    EXPECT_TRUE(m_host.isReady(handle, Vec3d(7.0f, 8.0f, 0.0f), true));
    EXPECT_EQ(actor->getPos(), Vec3d(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(actor->isEnabled());
    EXPECT_EQ(recorder.shows.size(), shows);

    // Destroyed: the request goes back and the handle is dead.
    m_host.destroyActor(handle);
    EXPECT_TRUE(actor->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_FALSE(m_host.isAlive(handle));
    const ActorSpawnPoolManager::Pool* pool = m_pools->getPool(IconPath);
    EXPECT_TRUE(pool == nullptr || pool->requests.empty());
}

// Drawn by its area, an actor's graphic and text box components take the
// area's depth; an actor its world does not draw queues its primitives once
// its animation, if it has one, is loaded.
TEST_F(TextAreaActorHostTest, DrawnActorsTakeTheAreasDepthOnceTheirAnimationIsLoaded)
{
    const u32 handle = m_host.spawnActor(IconPath, Vec3d(0.0f, 0.0f, 0.0f));
    auto* actor = static_cast<BareActor*>(m_host.getActor(handle));
    ASSERT_NE(actor, nullptr);
    actor->setStatusBits(Pickable::Status_Loading, false);
    actor->setStatusBits(Pickable::Status_Loaded, true);
    auto* counter = new DrawCounter();
    actor->addComponent(counter);
    actor->listComponents();
    auto* box = new TextBoxComponent();
    actor->addComponent(box);

    const vector<View*> views;
    m_host.draw(handle, views, 2.5f, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(box->m_drawDepthOffset, 2.5f);
    EXPECT_EQ(counter->draws, 1u);

    auto* animation = new AnimLightComponent();
    actor->addComponent(animation);
    ASSERT_FALSE(animation->isLoaded());
    m_host.draw(handle, views, 4.0f, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(animation->getInstanceDepthOffset(), 4.0f);
    EXPECT_FLOAT_EQ(box->m_drawDepthOffset, 4.0f);
    EXPECT_EQ(counter->draws, 1u) << "an animation not loaded has nothing to draw";
    m_host.destroyActor(handle);
}

TEST_F(TextAreaActorHostTest, NothingIsSpawnedWithoutOwnerOrPools)
{
    TextAreaActorHost lone;
    EXPECT_EQ(lone.spawnActor(IconPath, Vec3d(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_FALSE(lone.isAlive(1));
    EXPECT_EQ(m_host.spawnActor(Path(), Vec3d(0.0f, 0.0f, 0.0f)), 0u);
}
} // namespace
} // namespace ZOR
