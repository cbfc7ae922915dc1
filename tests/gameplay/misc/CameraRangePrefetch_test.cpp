// The camera helpers (subject box, custom camera ranges, follow camera), the
// prefetch target and the detector-driven prefetcher, the entity, faction and
// always-active components, and the developers' character debugger and
// performance test.

#include "../../engine/components/ComponentTestSupport.h"

#include "LogLineCapture.h"

#include "GameplayHooksScope.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/scene/DepthRange.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/AABBPrefetchComponent.h"
#include "gameplay/Components/Misc/AlwaysActiveActorComponent.h"
#include "gameplay/Components/Misc/CameraSubjectComponent.h"
#include "gameplay/Components/Misc/CharacterDebuggerComponent.h"
#include "gameplay/Components/Misc/CustomCameraRangeComponent.h"
#include "gameplay/Components/Misc/EntityComponent.h"
#include "gameplay/Components/Misc/FactionComponent.h"
#include "gameplay/Components/Misc/FollowCamComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PerformanceTestComponent.h"
#include "gameplay/Components/Misc/PrefetchTargetComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/AIManager.h"

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Hands out test actors, still loading unless m_readyAtOnce, and keeps them.
class CameraPrefetchPools : public ActorSpawnPoolManager
{
public:
    ~CameraPrefetchPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        TestActor* actor = new TestActor();
        actor->setStatusBits(Pickable::Status_Loading, !m_readyAtOnce);
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<TestActor*> m_spawned;
    bool m_readyAtOnce = true;
};

class CameraRangePrefetchTest : public ComponentWorld
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    CameraRangePrefetchTest()
    {
        registerCameraPrefetchAndDebugComponents(m_components, m_componentTemplates);
        registerCameraSubjectComponent(m_components, m_componentTemplates);
        registerBehaviorTreeComponents(m_components, m_componentTemplates);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        setLinkComponentHooks(makeLinkComponentHooks());
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->createCamera();
        m_cameras = CameraControllerManager::create<CameraControllerManager>(1);
        m_cameras->init();
    }
    ~CameraRangePrefetchTest() override
    {
        CameraControllerManager::destroy();
        View::deleteAll();
        // The grid's actors leave their scene before they go.
        std::vector<Actor*> held(m_gridScene.getActors().begin(), m_gridScene.getActors().end());
        for (Actor* actor : held)
            m_gridScene.unregisterPickable(actor, false);
        m_gridScene.processUnregisterPending(false);
        for (TestActor* actor : m_pools.m_spawned)
            delete actor;
    }

    // A placed actor of a fresh template holding the component templates.
    TestActor* place(std::vector<ActorComponent_Template*> templates, std::vector<ActorComponent*> instance = {})
    {
        const std::string path = freshTemplatePath("camera");
        cookTemplate(path.c_str(), templates);
        return loadActor(path.c_str(), instance);
    }

    // A detector actor named "detector" in the scene, active and running.
    TestActor* addDetector(PhantomDetectorComponent** detectorOut)
    {
        auto* actor = new TestActor();
        m_actors.push_back(actor);
        auto* detector = new PhantomDetectorComponent();
        actor->addComponent(detector);
        actor->setUserFriendly(String8("detector"));
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        actor->setStatusBits(Pickable::Status_Active, true);
        *detectorOut = detector;
        return actor;
    }

    static void trigger(Actor* on, bool activated, bool fromCheckpoint = false)
    {
        EventTrigger event;
        event.setActivated(activated);
        event.setFromRetriggerOnCheckpoint(fromCheckpoint);
        on->onEvent(&event);
    }

    View* m_view = nullptr;
    CameraControllerManager* m_cameras = nullptr;
    CameraPrefetchPools m_pools;
    Scene m_gridScene;
};

// ---- camera subject, ranges and follow camera

TEST_F(CameraRangePrefetchTest, TheSubjectBoxIsTheTemplateBoxScaledAroundTheActor)
{
    TestActor* plain = place({new CameraSubjectComponent_Template()});
    plain->setPos(Vec3d(10.0f, 5.0f, 0.0f));
    plain->setScale(Vec2d(2.0f, 1.0f));
    const AABB box = plain->GetComponent<CameraSubjectComponent>()->getAABB();
    EXPECT_EQ(box.getMin(), Vec2d(8.0f, 4.0f));
    EXPECT_EQ(box.getMax(), Vec2d(12.0f, 6.0f));

    auto* tpl = new CameraSubjectComponent_Template();
    tpl->m_boxMin = Vec2d(-1.0f, 0.0f);
    tpl->m_boxMax = Vec2d(1.0f, 3.0f);
    tpl->m_boxOffset = Vec2d(0.5f, 1.0f);
    TestActor* shaped = place({tpl});
    shaped->setPos(Vec3d(0.0f, 0.0f, 2.0f));
    shaped->setScale(Vec2d(2.0f, 0.5f));
    const AABB offsetBox = shaped->GetComponent<CameraSubjectComponent>()->getAABB();
    EXPECT_EQ(offsetBox.getMin(), Vec2d(-1.0f, 0.5f));
    EXPECT_EQ(offsetBox.getMax(), Vec2d(3.0f, 2.0f));
}

// The first range component whose scene becomes active sets the margins of
// every view's camera; a second one changes nothing, neither on activation
// nor on deactivation; the first gives the former margins back.
TEST_F(CameraRangePrefetchTest, TheRangeMarginsAreSetByTheFirstComponentAndRestored)
{
    View* second = View::createView("second", View::MASK_3, false, 1, nullptr);
    second->createCamera();
    View::createView("no camera", View::MASK_4, false, 2, nullptr);
    Camera* cameras[] = {m_view->getCamera(), second->getCamera()};
    auto margins = [&](f32 update, f32 loading)
    {
        for (const Camera* camera : cameras)
        {
            EXPECT_EQ(camera->getUpdateMargin(), update);
            EXPECT_EQ(camera->getLoadingMargin(), loading);
        }
    };
    margins(9.0f, 20.0f);

    CustomCameraRangeComponent first;
    first.m_updateRange = 30.0f;
    first.m_loadingRange = 60.0f;
    CustomCameraRangeComponent other;
    first.onSceneActive();
    EXPECT_EQ(CustomCameraRangeComponent::getActiveComponent(), &first);
    margins(30.0f, 60.0f);
    other.onSceneActive();
    margins(30.0f, 60.0f);
    other.onSceneInactive();
    margins(30.0f, 60.0f);
    EXPECT_EQ(CustomCameraRangeComponent::getActiveComponent(), &first);

    first.onSceneInactive();
    margins(9.0f, 20.0f);
    EXPECT_EQ(CustomCameraRangeComponent::getActiveComponent(), nullptr);
    // The second does not take over; activated again, it applies its own.
    other.onSceneActive();
    margins(18.0f, 40.0f);
    other.onSceneInactive();
    margins(9.0f, 20.0f);
}

// A component destroyed while in force gives the margins back and no longer
// counts as in force, so that another can apply its own.
TEST_F(CameraRangePrefetchTest, ARangeComponentDestroyedInForceRestoresTheMargins)
{
    Camera* camera = m_view->getCamera();
    camera->setUpdateMargin(12.0f);
    camera->setLoadingMargin(25.0f);
    auto doomed = std::make_unique<CustomCameraRangeComponent>();
    doomed->onSceneActive();
    EXPECT_EQ(camera->getUpdateMargin(), 18.0f);
    doomed.reset();
    EXPECT_EQ(CustomCameraRangeComponent::getActiveComponent(), nullptr);
    EXPECT_EQ(camera->getUpdateMargin(), 12.0f);
    EXPECT_EQ(camera->getLoadingMargin(), 25.0f);

    CustomCameraRangeComponent next;
    next.m_updateRange = 5.0f;
    next.onSceneActive();
    EXPECT_EQ(camera->getUpdateMargin(), 5.0f);
    next.onSceneInactive();
    EXPECT_EQ(camera->getUpdateMargin(), 12.0f);
}

TEST_F(CameraRangePrefetchTest, FollowCamBindsOnTriggersAndKeepsItsOffsetAcrossACheckpoint)
{
    auto* follow = new FollowCamComponent();
    follow->m_keepDepth = true;
    TestActor* actor = place({new FollowCamComponent_Template()}, {follow});
    follow = actor->GetComponent<FollowCamComponent>();
    ASSERT_NE(follow, nullptr);
    const Vec3d cameraPos = m_cameras->getCameraData().m_position;
    actor->setPos(Vec3d(3.0f, 2.0f, 1.0f));

    trigger(actor, true);
    ASSERT_TRUE(follow->isBound());
    const CameraControllerManager::BindedObject* record = m_cameras->getBindObject(actor);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_keepZ);
    EXPECT_EQ(follow->getCameraOffset(), Vec3d(3.0f, 2.0f, 1.0f) - cameraPos);
    // A second activation leaves the record as it is.
    actor->setPos(Vec3d(9.0f, 9.0f, 1.0f));
    trigger(actor, true);
    EXPECT_EQ(m_cameras->getBindObject(actor)->m_offset, Vec3d(3.0f, 2.0f, 1.0f) - cameraPos);

    trigger(actor, false);
    EXPECT_FALSE(follow->isBound());
    EXPECT_EQ(m_cameras->getBindObject(actor), nullptr);
    trigger(actor, false);
    EXPECT_FALSE(follow->isBound());

    // The offset travels with checkpoint data only.
    FollowCamComponent restored;
    ASSERT_TRUE(readFields(restored, writeFields(*follow, ESerialize_Checkpoint_Save), ESerialize_Checkpoint_Load));
    EXPECT_EQ(restored.getCameraOffset(), follow->getCameraOffset());
    FollowCamComponent cooked;
    ASSERT_TRUE(readFields(cooked, writeFields(*follow, ESerialize_Data_Save), ESerialize_Data_Load));
    EXPECT_EQ(cooked.getCameraOffset(), Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(cooked.m_keepDepth);

    // Re-sent after a checkpoint restore: the saved offset is put back,
    // wherever the actor stands now.
    TestActor* again = place({new FollowCamComponent_Template()});
    FollowCamComponent* reloaded = again->GetComponent<FollowCamComponent>();
    reloaded->m_cameraOffset = Vec3d(7.0f, -1.0f, 0.0f);
    again->setPos(Vec3d(-4.0f, 0.0f, 0.0f));
    trigger(again, true, true);
    ASSERT_NE(m_cameras->getBindObject(again), nullptr);
    EXPECT_EQ(m_cameras->getBindObject(again)->m_offset, Vec3d(7.0f, -1.0f, 0.0f));
    EXPECT_EQ(reloaded->getCameraOffset(), Vec3d(7.0f, -1.0f, 0.0f));
    // Destruction unbinds.
    reloaded->onStartDestroy(false);
    EXPECT_EQ(m_cameras->getBindObject(again), nullptr);
}

// ---- prefetch

TEST_F(CameraRangePrefetchTest, ThePrefetchTargetGrowsItsActorsBoxByItsArea)
{
    TestActor* actor = place({new PrefetchTargetComponent_Template()});
    PrefetchTargetComponent* target = actor->GetComponent<PrefetchTargetComponent>();
    ASSERT_NE(target, nullptr);
    actor->setPos(Vec3d(20.0f, 4.0f, 3.0f));
    const AABB3d area = target->getAbsoluteAABB3d();
    EXPECT_LE(area.getMin().x, 19.0f);
    EXPECT_GE(area.getMax().x, 21.0f);
    EXPECT_LE(area.getMin().y, 3.0f);
    EXPECT_GE(area.getMax().y, 5.0f);
    target->Update(1.0f / 30.0f);
    const AABB3d& grown = actor->getAABB3d();
    EXPECT_LE(grown.getMin().x, 19.0f);
    EXPECT_GE(grown.getMax().x, 21.0f);
    EXPECT_LE(grown.getMin().y, 3.0f);
    EXPECT_GE(grown.getMax().y, 5.0f);
}

// The prefetch view lives while a linked detector detects: it is made at the
// first detection, polls readiness for at most 5 s of frame time (or until
// ready), follows the scene's activation and goes when the detector empties,
// is disabled, or the component is destroyed.
TEST_F(CameraRangePrefetchTest, ThePrefetchViewLivesWhileALinkedDetectorDetects)
{
    WorldManager worlds;
    // An always-active object not yet physically ready holds readiness back.
    Pickable blocker;
    worlds.requestUpdateElement(&blocker);
    worlds.getWorldUpdate().setAlwaysActive(&blocker, true);
    worlds.registerForUpdate(&blocker, false);

    PhantomDetectorComponent* detector = nullptr;
    TestActor* detectorActor = addDetector(&detector);
    auto* link = new LinkComponent();
    link->addChild(ObjectPath(String8("detector")));
    TestActor* actor = place(
        {new LinkComponent_Template(), new PrefetchTargetComponent_Template(), new AABBPrefetchComponent_Template()},
        {link});
    actor->setUserFriendly(String8("gate"));
    worlds.requestUpdateElement(actor);
    AABBPrefetchComponent* prefetch = actor->GetComponent<AABBPrefetchComponent>();
    ASSERT_NE(prefetch, nullptr);
    actor->GetComponent<LinkComponent>()->onSceneActive();
    prefetch->onSceneActive();
    EXPECT_TRUE(worlds.getWorldUpdate().isAlwaysActive(actor));
    const u32 viewsBefore = View::m_views.size();

    prefetch->Update(0.5f);
    EXPECT_EQ(prefetch->getPrefetchView(), nullptr) << "nothing detected";

    detector->m_actorsInside.push_back(ActorRef(actor->getRef()));
    prefetch->Update(0.5f);
    View* view = prefetch->getPrefetchView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(View::m_views.size(), viewsBefore + 1);
    EXPECT_TRUE(view->isActive());
    EXPECT_FALSE(view->isMainView());
    EXPECT_EQ(view->getName(), String8("gate"));
    EXPECT_FALSE(prefetch->isFrustumReady());
    EXPECT_FLOAT_EQ(prefetch->getReadyWaitTime(), 0.5f);
    for (int i = 0; i < 12; ++i)
        prefetch->Update(0.5f);
    EXPECT_FLOAT_EQ(prefetch->getReadyWaitTime(), 5.0f) << "polling stops after 5 s";
    EXPECT_EQ(prefetch->getPrefetchView(), view);

    prefetch->onSceneInactive();
    EXPECT_FALSE(view->isActive());
    EXPECT_FALSE(worlds.getWorldUpdate().isAlwaysActive(actor));
    prefetch->onSceneActive();
    EXPECT_TRUE(view->isActive());

    // Disabled, the detector no longer counts: the view goes.
    detector->m_disabled = true;
    prefetch->Update(0.5f);
    EXPECT_EQ(prefetch->getPrefetchView(), nullptr);
    EXPECT_EQ(prefetch->getReadyWaitTime(), 0.0f);
    EXPECT_EQ(View::m_views.size(), viewsBefore);

    // Detecting again, readiness is polled until the area is ready.
    detector->m_disabled = false;
    prefetch->Update(0.5f);
    ASSERT_NE(prefetch->getPrefetchView(), nullptr);
    blocker.setStatusBits(Pickable::Status_PhysicalReady, true);
    prefetch->Update(0.5f);
    EXPECT_TRUE(prefetch->isFrustumReady());
    prefetch->Update(0.5f);
    EXPECT_FLOAT_EQ(prefetch->getReadyWaitTime(), 1.0f);

    // A paused detector actor counts as gone.
    detectorActor->setIsRunning(false);
    prefetch->Update(0.5f);
    EXPECT_EQ(prefetch->getPrefetchView(), nullptr);
    detectorActor->setIsRunning(true);
    prefetch->Update(0.5f);
    ASSERT_NE(prefetch->getPrefetchView(), nullptr);
    prefetch->onStartDestroy(false);
    EXPECT_EQ(prefetch->getPrefetchView(), nullptr);
    EXPECT_EQ(View::m_views.size(), viewsBefore);

    prefetch->onSceneInactive();
    worlds.releaseUpdateElement(actor);
    worlds.unregisterForUpdate(&blocker);
    worlds.releaseUpdateElement(&blocker);
}

TEST_F(CameraRangePrefetchTest, APrefetcherWithoutLinksNeverMakesAView)
{
    TestActor* actor = place({new AABBPrefetchComponent_Template()});
    AABBPrefetchComponent* prefetch = actor->GetComponent<AABBPrefetchComponent>();
    actor->setPos(Vec3d(2.0f, 3.0f, 0.0f));
    actor->setScale(Vec2d(4.0f, 1.0f));
    const u32 viewsBefore = View::m_views.size();
    for (int i = 0; i < 3; ++i)
        prefetch->Update(0.5f);
    EXPECT_EQ(prefetch->getPrefetchView(), nullptr);
    EXPECT_EQ(View::m_views.size(), viewsBefore);
    // Its box holds the square of its scale around it.
    const AABB& box = actor->getAABB();
    EXPECT_LE(box.getMin().x, -2.0f);
    EXPECT_GE(box.getMax().x, 6.0f);
    EXPECT_LE(box.getMin().y, 2.0f);
    EXPECT_GE(box.getMax().y, 4.0f);
}

// ---- entity, faction, always-active

TEST_F(CameraRangePrefetchTest, EntityAndFactionComponentsFindTheirPartnersAndRegistration)
{
    // Registered only as the base of the behaviour-tree AI component.
    m_components.RegisterObject<EntityComponent>(EntityComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<EntityComponent_Template>(EntityComponent_Template::GetClassCRCStatic());
    TestActor* entity = place({new AnimLightComponent_Template(), new EntityComponent_Template()});
    EntityComponent* component = entity->GetComponent<EntityComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getAnimLightComponent(), entity->GetComponent<AnimLightComponent>());
    EXPECT_NE(component->getAnimLightComponent(), nullptr);
    EXPECT_EQ(component->getPhantomDetector(), nullptr);
    EXPECT_EQ(component->getPhantomComponent(), nullptr);

    AIManager::create();
    auto* tpl = new FactionComponent_Template();
    tpl->m_faction = 7;
    TestActor* actor = place({tpl});
    FactionComponent* faction = actor->GetComponent<FactionComponent>();
    const ActorRef ref(actor->getRef());
    actor->setDepth(2.2f);
    faction->onBecomeActive();
    ASSERT_TRUE(faction->isRegistered());
    const AIData* data = AIManager::s_instance->getAIData(ref, DepthRange(2.0f));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_faction, 7u);

    // Moved while active: registered under the new depth, faction kept.
    faction->onDepthChanged(2.2f, 5.0f);
    actor->setDepth(5.0f);
    EXPECT_EQ(AIManager::s_instance->getAIData(ref, DepthRange(2.0f)), nullptr);
    ASSERT_NE(AIManager::s_instance->getAIData(ref, DepthRange(5.0f)), nullptr);
    EXPECT_EQ(AIManager::s_instance->getAIData(ref, DepthRange(5.0f))->m_faction, 7u);

    faction->onBecomeInactive();
    EXPECT_FALSE(faction->isRegistered());
    EXPECT_EQ(AIManager::s_instance->getLayerCount(), 0u);
    // Moved while inactive: nothing until it becomes active.
    faction->onDepthChanged(5.0f, 8.0f);
    actor->setDepth(8.0f);
    EXPECT_EQ(AIManager::s_instance->getLayerCount(), 0u);
    faction->onBecomeActive();
    EXPECT_NE(AIManager::s_instance->getAIData(ref, DepthRange(8.0f)), nullptr);
    faction->onBecomeInactive();
    AIManager::destroy();

    // Without a manager the actor still counts as registered.
    faction->onBecomeActive();
    EXPECT_TRUE(faction->isRegistered());
    faction->onBecomeInactive();
    EXPECT_FALSE(faction->isRegistered());
}

TEST_F(CameraRangePrefetchTest, AlwaysActiveModeEndsByEventTimeOrLeavingTheScreen)
{
    WorldManager worlds;
    // Visible while the box starts left of x = 10.
    m_view->getCamera()->setFrustumPlane(0, Plane(Vec3d(1.0f, 0.0f, 0.0f), 10.0f));
    auto placeMode = [&](f32 duration, bool untilLeftScreen, bool sameEventBothWays)
    {
        auto* tpl = new AlwaysActiveActorComponent_Template();
        tpl->m_duration = duration;
        tpl->m_untilLeftScreen = untilLeftScreen;
        tpl->m_activateEvent = new EventTrigger();
        tpl->m_deactivateEvent = sameEventBothWays ? static_cast<Event*>(new EventTrigger()) : new EventGeneric();
        TestActor* actor = place({tpl});
        worlds.requestUpdateElement(actor);
        actor->setAABB(AABB(Vec2d(20.0f, 0.0f), Vec2d(21.0f, 1.0f)));
        return actor;
    };
    auto alwaysActive = [&](const Actor* actor) { return worlds.getWorldUpdate().isAlwaysActive(actor); };
    auto signal = [](Actor* actor)
    {
        EventGeneric event;
        actor->onEvent(&event);
    };

    // Duration 0: on until the next update.
    TestActor* brief = placeMode(0.0f, false, false);
    AlwaysActiveActorComponent* briefMode = brief->GetComponent<AlwaysActiveActorComponent>();
    trigger(brief, true);
    EXPECT_TRUE(alwaysActive(brief));
    briefMode->Update(0.1f);
    EXPECT_FALSE(alwaysActive(brief));
    EXPECT_FALSE(briefMode->isActive());

    // No limit: only the deactivating event ends it; a second activation
    // changes nothing.
    TestActor* lasting = placeMode(-1.0f, false, false);
    AlwaysActiveActorComponent* lastingMode = lasting->GetComponent<AlwaysActiveActorComponent>();
    trigger(lasting, true);
    for (int i = 0; i < 100; ++i)
        lastingMode->Update(1.0f);
    EXPECT_TRUE(alwaysActive(lasting));
    signal(lasting);
    EXPECT_FALSE(alwaysActive(lasting));

    // A time limit, not restarted by a second activation.
    TestActor* timed = placeMode(1.0f, false, false);
    AlwaysActiveActorComponent* timedMode = timed->GetComponent<AlwaysActiveActorComponent>();
    trigger(timed, true);
    timedMode->Update(0.6f);
    trigger(timed, true);
    EXPECT_FLOAT_EQ(timedMode->getElapsed(), 0.6f);
    timedMode->Update(0.6f);
    EXPECT_FALSE(alwaysActive(timed));

    // Until it has been on screen and left it.
    TestActor* seen = placeMode(-1.0f, true, false);
    AlwaysActiveActorComponent* seenMode = seen->GetComponent<AlwaysActiveActorComponent>();
    trigger(seen, true);
    seenMode->Update(0.1f);
    EXPECT_TRUE(alwaysActive(seen)) << "off screen, never seen";
    seen->setAABB(AABB(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f)));
    seenMode->Update(0.1f);
    EXPECT_TRUE(seenMode->wasSeenOnScreen());
    EXPECT_TRUE(alwaysActive(seen));
    trigger(seen, true);
    EXPECT_TRUE(seenMode->wasSeenOnScreen()) << "a second activation keeps the screen tracking";
    seen->setAABB(AABB(Vec2d(20.0f, 0.0f), Vec2d(21.0f, 1.0f)));
    seenMode->Update(0.1f);
    EXPECT_FALSE(alwaysActive(seen));
    // The cycle repeats from scratch.
    trigger(seen, true);
    EXPECT_FALSE(seenMode->wasSeenOnScreen());
    EXPECT_TRUE(alwaysActive(seen));

    // One class in both places: on and off within the same event.
    TestActor* both = placeMode(-1.0f, false, true);
    trigger(both, true);
    EXPECT_FALSE(alwaysActive(both));
    EXPECT_FALSE(both->GetComponent<AlwaysActiveActorComponent>()->isActive());

    for (TestActor* actor : {brief, lasting, timed, seen, both})
    {
        worlds.getWorldUpdate().setAlwaysActive(actor, false);
        worlds.releaseUpdateElement(actor);
    }
}

// ---- character debugger

// The trail's length comes from level data: a hostile one is bounded at
// load (one log line naming the field and the value), so the trail stops
// growing; an ordinary one is kept.
TEST_F(CameraRangePrefetchTest, CharacterDebuggerBoundsAHostileTrailLength)
{
    struct Row
    {
        u32 maxPoints;
        u32 kept;
        const char* logged; // empty: no log line
    } rows[] = {
        {0xFFFFFFFFu, CharacterDebuggerComponent::MaxTrailPoints,
         "asks maxPoints = 4294967295, above the limit of 16384"},
        {100u, 100u, ""},
    };
    for (const Row& row : rows)
    {
        ZOR::Test::LogLineCapture log;
        auto* tpl = new CharacterDebuggerComponent_Template();
        tpl->m_maxPoints = row.maxPoints;
        TestActor* actor = place({tpl});
        CharacterDebuggerComponent* debugger = actor->GetComponent<CharacterDebuggerComponent>();
        ASSERT_NE(debugger, nullptr);
        EXPECT_EQ(debugger->getMaxPoints(), row.kept);
        for (int i = 0; i < 3; ++i)
        {
            actor->setPos(Vec3d(static_cast<f32>(i), 0.0f, 0.0f));
            debugger->Update(1.0f / 30.0f);
        }
        EXPECT_EQ(debugger->getTrajectory().size(), 3u);
        if (row.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
    }
}

TEST_F(CameraRangePrefetchTest, CharacterDebuggerRecordsABoundedTrailNewestFirst)
{
    CheatManager cheats;
    CheatManager* previousCheats = Singletons::m_this->m_cheatManager;
    Singletons::m_this->m_cheatManager = &cheats;

    TestActor* actor = place({new CharacterDebuggerComponent_Template()});
    CharacterDebuggerComponent* debugger = actor->GetComponent<CharacterDebuggerComponent>();
    ASSERT_NE(debugger, nullptr);
    EXPECT_EQ(debugger->getMaxPoints(), 64u) << "the template's";
    actor->setPos(Vec3d(1.0f, 2.0f, 0.0f));
    for (int i = 0; i < 5; ++i)
        debugger->Update(1.0f / 30.0f);
    ASSERT_EQ(debugger->getTrajectory().size(), 1u) << "a character that does not move";
    EXPECT_EQ(debugger->getTrajectory()[0].pos, Vec3d(1.0f, 2.0f, 0.0f));
    EXPECT_NEAR(debugger->getTrajectory()[0].up.y, 1.0f, 1e-6f);
    EXPECT_EQ(debugger->getSnapshot().radius, 1.0f) << "no movement component";

    for (int i = 0; i < 100; ++i)
    {
        actor->setPos(Vec3d(static_cast<f32>(i), 0.0f, 0.0f));
        debugger->Update(1.0f / 30.0f);
    }
    ASSERT_EQ(debugger->getTrajectory().size(), 64u);
    EXPECT_EQ(debugger->getTrajectory().front().pos.x, 99.0f);
    EXPECT_EQ(debugger->getTrajectory().back().pos.x, 36.0f);

    // The growth switch applies from the update after it is seen.
    cheats.setCharacterDebugDisplay(true);
    actor->setAABB(AABB(Vec2d(99.0f, 0.0f)));
    debugger->Update(1.0f / 30.0f);
    EXPECT_EQ(actor->getAABB().getMin().x, 99.0f);
    debugger->Update(1.0f / 30.0f);
    EXPECT_EQ(actor->getAABB().getMin().x, 36.0f);

    // The marker signal, cleared by a checkpoint load.
    Singletons::m_this->m_frameNumber = 1234;
    EventGeneric marker;
    marker.setId(StringID(CharacterDebuggerComponent::MarkerId));
    actor->onEvent(&marker);
    EXPECT_TRUE(debugger->isMarkerReceived());
    EXPECT_EQ(debugger->getMarkerFrame(), 1234u);
    debugger->onCheckpointLoaded();
    EXPECT_FALSE(debugger->isMarkerReceived());

    // The debug chord clears the trail on every update.
    InputAdapter keys;
    keys.addListener(&cheats, 1);
    keys.queueEvent(InputAdapter::EventKey, CheatManager::DebugModifierA, InputAdapter::Pressed);
    keys.queueEvent(InputAdapter::EventKey, CheatManager::DebugModifierB, InputAdapter::Pressed);
    keys.queueEvent(InputAdapter::EventKey, CheatManager::DebugKey, InputAdapter::Pressed);
    keys.dispatchEventsToListeners();
    ASSERT_NE(cheats.getDebugMode(), 0u);
    debugger->Update(1.0f / 30.0f);
    EXPECT_EQ(debugger->getTrajectory().size(), 1u);

    Singletons::m_this->m_cheatManager = previousCheats;
}

// An animated component whose playing animations the test sets.
class DebuggedAnimated : public AnimatedComponent
{
public:
    u32 getNumAnimsPlaying() const override { return static_cast<u32>(m_playing.size()); }
    StringID getAnimsPlayingName(u32 index) const override { return m_playing[index]; }
    std::vector<StringID> m_playing;
};

// The names of the playing animations are fetched only while at least one
// plays; between two animations the last names stay recorded.
TEST_F(CameraRangePrefetchTest, CharacterDebuggerKeepsTheLastAnimationNamesWhileNonePlays)
{
    auto* debugger = new CharacterDebuggerComponent();
    debugger->m_queryAnimState = true;
    TestActor* actor = place({new CharacterDebuggerComponent_Template()}, {debugger});
    ASSERT_EQ(actor->GetComponent<CharacterDebuggerComponent>(), debugger);
    auto* animated = new DebuggedAnimated();
    animated->setActor(actor);
    actor->addComponent(animated);
    const StringID walk("walk");
    const StringID blink("blink");
    const StringID run("run");
    struct Step
    {
        std::vector<StringID> playing;
        u32 flags;
        std::vector<StringID> recorded;
    } steps[] = {
        {{walk, blink}, 0x1EFu, {walk, blink}},
        {{}, 0x1EFu, {walk, blink}},
        {{run}, 0x1EFu, {run}},
        {{walk}, 0x1E7u, {run}}, // the query switched off by its display flag
    };
    for (const Step& step : steps)
    {
        animated->m_playing = step.playing;
        debugger->m_displayFlags = step.flags;
        debugger->Update(1.0f / 30.0f);
        const vector<StringID>& names = debugger->getPlayingAnims();
        ASSERT_EQ(names.size(), step.recorded.size()) << step.playing.size() << " playing";
        for (u32 i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], step.recorded[i]) << i;
    }
}

// ---- performance test

struct CameraPrefetchGridCase
{
    const char* name;
    Vec3d step;
    Vec3d extent;
    // The positions spawned by each update after the first (which waits for
    // the pools), in order.
    std::vector<std::vector<Vec3d>> spawns;
};

TEST_F(CameraRangePrefetchTest, ThePerformanceTestGridSpawnsMirroredStepsUntilItsExtent)
{
    const CameraPrefetchGridCase cases[] = {
        {"along x",
         Vec3d(1, 0, 0),
         Vec3d(2, 0, 0),
         {{Vec3d(1, 0, 0), Vec3d(-1, 0, 0)}, {Vec3d(2, 0, 0), Vec3d(-2, 0, 0)}, {}}},
        {"no extent", Vec3d(1, 1, 1), Vec3d(0, 0, 0), {{}, {}}},
        // A zero step on an axis with an extent completes that axis at once
        // instead of spawning at the same place for ever.
        {"zero step", Vec3d(0, 0, 0), Vec3d(2, 0, 0), {{Vec3d(2, 0, 0), Vec3d(-2, 0, 0)}, {}, {}}},
        {"negative extent", Vec3d(-1, 0, 0), Vec3d(-1, 0, 0), {{Vec3d(1, 0, 0), Vec3d(-1, 0, 0)}, {}}},
        {"plane",
         Vec3d(1, 1, 0),
         Vec3d(2, 1, 0),
         {{Vec3d(1, 0, 0), Vec3d(-1, 0, 0)}, {Vec3d(2, 1, 0), Vec3d(-2, 1, 0), Vec3d(2, -1, 0), Vec3d(-2, -1, 0)}, {}}},
        {"cube",
         Vec3d(1, 1, 1),
         Vec3d(1, 1, 1),
         {{Vec3d(1, 1, 1), Vec3d(-1, 1, 1), Vec3d(1, -1, 1), Vec3d(1, 1, -1), Vec3d(-1, 1, -1), Vec3d(1, -1, -1),
           Vec3d(-1, -1, 1), Vec3d(-1, -1, -1)},
          {}}},
    };
    for (const CameraPrefetchGridCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* tpl = new PerformanceTestComponent_Template();
        tpl->m_actorPaths.push_back(Path("world/perf/crate.act"));
        tpl->m_step = c.step;
        tpl->m_extent = c.extent;
        const std::string path = freshTemplatePath("grid");
        cookTemplate(path.c_str(), {tpl});
        TestActor* owner = loadActor(path.c_str(), {}, false);
        m_gridScene.registerPickable(owner);
        owner->setPos(Vec3d(50.0f, 50.0f, 0.0f));
        PerformanceTestComponent* grid = owner->GetComponent<PerformanceTestComponent>();
        ASSERT_NE(grid, nullptr);
        grid->setSpawnPools(&m_pools);
        grid->onFinalizeLoad();
        m_pools.update(0.1f);
        grid->Update(0.1f);
        EXPECT_TRUE(grid->isReady());
        for (const std::vector<Vec3d>& expected : c.spawns)
        {
            const size_t before = m_pools.m_spawned.size();
            grid->Update(0.1f);
            std::vector<Vec3d> placed;
            for (size_t i = before; i < m_pools.m_spawned.size(); ++i)
            {
                EXPECT_EQ(m_pools.m_spawned[i]->getScene(), &m_gridScene);
                placed.push_back(m_pools.m_spawned[i]->getPos());
            }
            EXPECT_EQ(placed, expected);
            EXPECT_TRUE(grid->getPending().empty());
        }
        EXPECT_TRUE(grid->isComplete());
        grid->onStartDestroy(false);
    }
}

// Spawns wait for their actor to load; the ones still loading are destroyed
// with the component, and its pool requests end.
TEST_F(CameraRangePrefetchTest, ThePerformanceTestPlacesLoadedSpawnsAndDropsPendingOnes)
{
    auto* tpl = new PerformanceTestComponent_Template();
    const Path crate("world/perf/crate.act");
    const Path barrel("world/perf/barrel.act");
    const Path cart("world/perf/cart.act");
    const std::vector<Path> paths = {crate, Path(), barrel, cart};
    for (const Path& p : paths)
        tpl->m_actorPaths.push_back(p);
    tpl->m_step = Vec3d(1, 0, 0);
    tpl->m_extent = Vec3d(3, 0, 0);
    tpl->m_seed = 5;
    const std::string path = freshTemplatePath("grid");
    cookTemplate(path.c_str(), {tpl});
    TestActor* owner = loadActor(path.c_str(), {}, false);
    m_gridScene.registerPickable(owner);
    PerformanceTestComponent* grid = owner->GetComponent<PerformanceTestComponent>();
    grid->setSpawnPools(&m_pools);
    grid->onFinalizeLoad();
    EXPECT_EQ(m_pools.getPoolCount(), 3u) << "one pool per non-empty path";
    grid->Update(0.1f);
    EXPECT_FALSE(grid->isReady()) << "the pools' sources are not ready yet";
    m_pools.update(0.1f);
    grid->Update(0.1f);
    ASSERT_TRUE(grid->isReady());

    // Paths drawn by the seeded generator: state = state * 1664525 + 1013904223.
    u32 state = 5;
    for (int i = 0; i < 6; ++i)
    {
        state = state * 1664525u + 1013904223u;
        EXPECT_EQ(grid->getRandomPath(), paths[state % 4u]) << i;
    }

    m_pools.m_readyAtOnce = false;
    const size_t before = m_pools.m_spawned.size();
    grid->Update(0.1f);
    // Draws 6 and 7 pick the barrel and the empty path, which spawns nothing.
    ASSERT_EQ(grid->getPending().size(), 1u);
    ASSERT_EQ(m_pools.m_spawned.size(), before + 1);
    std::vector<TestActor*> loading(m_pools.m_spawned.begin() + static_cast<long>(before), m_pools.m_spawned.end());
    loading[0]->setStatusBits(Pickable::Status_Loading, false);
    grid->Update(0.1f);
    EXPECT_EQ(loading[0]->getScene(), &m_gridScene);
    EXPECT_EQ(loading[0]->getPos().x * loading[0]->getPos().x, 1.0f);

    const u32 pendingLeft = grid->getPending().size();
    ASSERT_GT(pendingLeft, 0u);
    grid->onStartDestroy(false);
    EXPECT_TRUE(grid->getPending().empty());
    u32 destroyed = 0;
    for (TestActor* actor : m_pools.m_spawned)
        destroyed += actor->m_destructionRequests;
    EXPECT_EQ(destroyed, pendingLeft);
    for (const Path& p : {crate, barrel, cart})
    {
        const ActorSpawnPoolManager::Pool* pool = m_pools.getPool(p);
        EXPECT_TRUE(pool == nullptr || pool->requests.empty());
    }
}
} // namespace
