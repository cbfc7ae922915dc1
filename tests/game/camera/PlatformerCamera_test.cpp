#include "../../engine/camera/InGameCameraTestSupport.h"

#include "LKF/Basic/LKF_CameraControllerManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/GPE/LKF_ViewportComponent.h"
#include "QD2/gameplay_1/Camera/QD2_CameraLimiterComponent.h"
#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "QD2/gameplay_1/Camera/QD2_PlatformerCameraComponent.h"
#include "core/object/ObjectFactory.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"

#include <cmath>

using namespace ZOR;
using namespace ZOR::cameratest;

namespace
{
// The in-game stage with the game's camera manager and a platformer camera
// whose template the tests tune; zone actors dispatch the limiter query.
class PlatformerStage : public InGameStage
{
protected:
    PlatformerStage() : m_events("platformerEvents")
    {
        CameraControllerManager::destroy();
        m_game = CameraControllerManager::create<LKF_CameraControllerManager>(1);
        m_manager = m_game;
        m_manager->init();
        m_events.RegisterObject<QD2_EventQueryCameraLimiter>(QD2_EventQueryCameraLimiter::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        CamModifier_Template& t = m_platformTemplate.m_modifierTemplate;
        t = m_cameraTemplate.m_modifierTemplate;
        m_platformTemplate.m_secondMargin = 3.0f;
        m_platformTemplate.m_leadSecondMargin = 7.0f;
        m_platformTemplate.m_thirdValue = 4.0f;
        m_platformTemplate.m_leadThirdValue = 5.0f;
    }
    ~PlatformerStage() override
    {
        if (m_platform != nullptr)
            m_platform->onStartDestroy(false);
        for (Actor* actor : m_zoneActors)
            actor->unregisterEvent(QD2_EventQueryCameraLimiter::GetClassCRCStatic(), m_limiter.get());
        setEventFactory(m_previousEvents);
    }

    QD2_PlatformerCameraComponent* startPlatformer()
    {
        Actor* actor = addActor(Vec3d(0.0f, 0.0f, 0.0f));
        m_platform = std::make_unique<QD2_PlatformerCameraComponent>();
        m_platform->setActor(actor);
        m_platform->setTemplate(&m_platformTemplate);
        m_platform->onFinalizeLoad();
        m_platform->onSceneActive();
        return m_platform.get();
    }

    CameraModifierComponent* addLimitedZone(f32 angle, const QD2_CameraLimiterComponent_Template* limiter)
    {
        CameraModifierComponent* zone = addZone(Vec3d(0.0f, 0.0f, 0.0f), Vec2d(40.0f, 40.0f), CamModifier(), angle);
        if (limiter != nullptr)
        {
            m_limiter = std::make_unique<QD2_CameraLimiterComponent>();
            m_limiter->setActor(zone->getActor());
            m_limiter->setTemplate(limiter);
            m_limiter->onActorLoaded(Pickable::HotReloadType_None);
            m_zoneActors.push_back(zone->getActor());
        }
        return zone;
    }

    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    LKF_CameraControllerManager* m_game = nullptr;
    QD2_PlatformerCameraComponent_Template m_platformTemplate;
    std::unique_ptr<QD2_PlatformerCameraComponent> m_platform;
    std::unique_ptr<QD2_CameraLimiterComponent> m_limiter;
    std::vector<Actor*> m_zoneActors;
};
} // namespace

using PlatformerCameraTest = PlatformerStage;

TEST_F(PlatformerCameraTest, WithoutALimiterTheTemplateAnswersOrientedByTheZone)
{
    struct Case
    {
        f32 angle;
        bool lead;
        bool left;
        bool right;
        f32 second[4]; // left, right, top, bottom
        f32 third;
    } const cases[] = {
        {0.0f, false, true, false, {3.0f, 100.0f, 100.0f, 100.0f}, 4.0f},
        {0.0f, true, true, false, {7.0f, 100.0f, 100.0f, 100.0f}, 5.0f},
        {MTH_PI / 4.0f, false, true, false, {3.0f, 100.0f, 100.0f, 3.0f}, 4.0f},
        {MTH_PI, false, false, true, {100.0f, 3.0f, 100.0f, 100.0f}, 4.0f},
    };
    QD2_PlatformerCameraComponent* camera = startPlatformer();
    EXPECT_EQ(m_manager->getMainCameraController(), camera);
    for (const Case& c : cases)
    {
        CameraModifierComponent* zone = addLimitedZone(c.angle, nullptr);
        Actor* subject = addActor(Vec3d(1.0f, 1.0f, 0.0f));
        m_manager->registerSubject(subject->getRef(), 0.0f, true, true, c.lead, true);
        step();
        ASSERT_TRUE(m_game->isCameraLimiterAnswered()) << c.angle;
        const QD2_CameraLimiterData& data = m_game->getCameraLimiterData();
        EXPECT_EQ(data.m_limitSides[0], c.left);
        EXPECT_EQ(data.m_limitSides[1], c.right);
        EXPECT_FALSE(data.m_limitSides[2] || data.m_limitSides[3]);
        EXPECT_EQ(data.m_limitMargins.m_left, -1.0f);
        EXPECT_EQ(data.m_secondMargins.m_left, c.second[0]);
        EXPECT_EQ(data.m_secondMargins.m_right, c.second[1]);
        EXPECT_EQ(data.m_secondMargins.m_top, c.second[2]);
        EXPECT_EQ(data.m_secondMargins.m_bottom, c.second[3]);
        EXPECT_EQ(data.m_thirdValue, c.third);
        EXPECT_EQ(data.m_zoneBox, zone->getModifierAABBMax());
        EXPECT_TRUE(data.m_zoneConstraintSides[0] && data.m_zoneConstraintSides[3]);
        // Live subjects move freely in height.
        EXPECT_TRUE(camera->getControllers()[0].m_stance.has(InGameCameraComponent::SubjectStance::VerticalFree));
        m_manager->unregisterSubject(subject->getRef());
        zone->onStartDestroy(false);
        step();
    }
    // No zone: unanswered, the defaults stay.
    EXPECT_FALSE(m_game->isCameraLimiterAnswered());
    EXPECT_EQ(m_game->getCameraLimiterData().m_thirdValue, 2.0f);
}

TEST_F(PlatformerCameraTest, AZoneLimiterAnswersWithItsOwnSettings)
{
    QD2_CameraLimiterComponent_Template limiter;
    limiter.m_limitsEnabled = false;
    limiter.m_ignoreZoneConstraints = true;
    limiter.m_thirdValue = 9.0f;
    limiter.m_secondMargins.m_left = 2.5f;
    startPlatformer();
    addLimitedZone(0.0f, &limiter);
    Actor* subject = addActor(Vec3d(1.0f, 1.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, true, true, true);
    step();
    ASSERT_TRUE(m_game->isCameraLimiterAnswered());
    const QD2_CameraLimiterData& data = m_game->getCameraLimiterData();
    // Limits off: margins and sides stay as the query had them.
    EXPECT_FALSE(data.m_limitsEnabled);
    EXPECT_EQ(data.m_limitMargins.m_left, 0.0f);
    EXPECT_FALSE(data.m_limitSides[0]);
    EXPECT_EQ(data.m_secondMargins.m_left, 2.5f);
    EXPECT_EQ(data.m_secondMargins.m_right, 1.0f);
    for (bool side : data.m_zoneConstraintSides)
        EXPECT_FALSE(side);
    EXPECT_EQ(data.m_thirdValue, 9.0f); // the limiter's, whatever the lead state
    m_manager->unregisterSubject(subject->getRef());
}

TEST_F(PlatformerCameraTest, PageSequencesKeepADepartingPlayersController)
{
    LKF_GameManager game;
    GameManager::s_instance = &game;
    QD2_PlatformerCameraComponent* camera = startPlatformer();
    Actor* subject = addActor(Vec3d(0.0f, 0.0f, 0.0f));
    Actor* other = addActor(Vec3d(2.0f, 0.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, true, false, true);
    m_manager->registerSubject(other->getRef(), 0.0f, true, true, false, true);
    step();
    // A page turn between two portals: nobody is held by it alone; the
    // restore after a death holds every player.
    Actor* portal = addActor(Vec3d(10.0f, 0.0f, 0.0f));
    game.triggerPageSequence(portal->getRef(), portal->getRef());
    ASSERT_TRUE(game.isPlayingPageSequence());
    EXPECT_FALSE(camera->isPlayingPageSequence(subject->getRef()));
    game.triggerRestoreDeath(subject->getRef());
    EXPECT_TRUE(camera->isPlayingPageSequence(subject->getRef()));
    game.setMainActivePlayer(subject->getRef());
    EXPECT_EQ(camera->getMainActivePlayer(), subject);
    m_manager->unregisterSubject(subject->getRef());
    step(3);
    ASSERT_EQ(camera->getControllers().size(), 2u);
    EXPECT_TRUE(camera->getControllers()[0].m_keepAlive);
    EXPECT_FALSE(camera->getControllers()[0].isRegistered());
    EXPECT_EQ(camera->getControllers()[0].m_weight, 0.0f);
    game.stopAllSequences(true);
    EXPECT_FALSE(camera->isPlayingPageSequence(subject->getRef()));
    m_manager->unregisterSubject(other->getRef());
}

TEST_F(PlatformerCameraTest, AMainCameraOffsetMovesTheZoneLookAt)
{
    m_game->setMainCamOffset(Vec3d(1.0f, 2.0f, 0.0f)); // no in-game camera: nothing
    startPlatformer();
    CameraModifierComponent* zone = addLimitedZone(0.0f, nullptr);
    const Vec3d before = zone->getModifier().m_lookAtOffset;
    Actor* subject = addActor(Vec3d(1.0f, 1.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, true, false, true);
    step();
    m_game->setMainCamOffset(Vec3d(1.0f, -2.0f, 0.5f));
    EXPECT_EQ(zone->getModifier().m_lookAtOffset, before + Vec3d(1.0f, -2.0f, 0.5f));
    m_manager->unregisterSubject(subject->getRef());
}

TEST_F(PlatformerCameraTest, AGameViewportMovesTheCameraByItsOffsetWhileOn)
{
    startPlatformer();
    CameraModifierComponent* zone = addLimitedZone(0.0f, nullptr);
    Actor* subject = addActor(Vec3d(1.0f, 1.0f, 0.0f));
    m_manager->registerSubject(subject->getRef(), 0.0f, true, true, false, true);
    step();
    const Vec3d start = zone->getModifier().m_lookAtOffset;
    struct Row
    {
        Vec3d offset;
        bool on;
        Vec3d expected; // from the start
    };
    const Row rows[] = {
        {Vec3d(0.0f, 0.0f, 0.0f), true, Vec3d(0.0f, 0.0f, 0.0f)},   // no offset: nothing
        {Vec3d(2.0f, -1.0f, 0.5f), true, Vec3d(2.0f, -1.0f, 0.5f)}, // switched on
        {Vec3d(2.0f, -1.0f, 0.5f), false, Vec3d(0.0f, 0.0f, 0.0f)}, // switched off: back
        {Vec3d(1.0f, 1.0f, 0.0f), false, Vec3d(-1.0f, -1.0f, 0.0f)},
    };
    LKF_ViewportComponent viewport;
    for (const Row& row : rows)
    {
        viewport.setViewOffset(row.offset);
        EventViewport event;
        event.setViewport(&viewport);
        event.setActive(row.on);
        m_game->onEvent(&event);
        EXPECT_EQ(zone->getModifier().m_lookAtOffset, start + row.expected) << row.on;
    }
    // Another component's viewport event moves nothing.
    QD2_CameraLimiterComponent other;
    EventViewport event;
    event.setViewport(&other);
    event.setActive(true);
    m_game->onEvent(&event);
    EXPECT_EQ(zone->getModifier().m_lookAtOffset, start + Vec3d(-1.0f, -1.0f, 0.0f));
    m_manager->unregisterSubject(subject->getRef());
}
