// The game's small level mechanisms: the tilting platform, the
// throttle-driven fan motor, the motion-chosen animations and the game's
// viewport, the music cue activator, the screen-side trajectory follower and
// the torch.

#include "FxPlayRecorder.h"
#include "ItemWorld.h"
#include "PlainGFXAdapter.h"
#include "SkeletalRig.h"

#include "LKF/Activators/WwiseActivatorComponent.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/BasculePlatformComponent.h"
#include "LKF/GPE/CustomAnimComponent.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/LKF_ViewportComponent.h"
#include "LKF/GPE/MoteurVentilateur.h"
#include "LKF/GPE/ScreenSideTrajectoryFollowerComponent.h"
#include "LKF/GPE/Torchlight.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WwiseEvents.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace ZOR;

namespace
{
constexpr f32 Step = 1.0f / 60.0f;

class BasculeTest : public ItemWorldTest::ItemWorld
{
protected:
    LKF_BasculePlatformComponent* makePlatform(bool returnToRest, f32 startAngle = 0.0f)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* platform = add<LKF_BasculePlatformComponent>(actor, &m_template);
        platform->m_returnToRest = returnToRest;
        platform->m_angle = startAngle;
        platform->onActorLoaded(Pickable::HotReloadType_None);
        platform->onFinalizeLoad();
        platform->onBecomeActive();
        return platform;
    }
    // A draggable standing at (x, y) that lands on the platform.
    Actor* land(LKF_BasculePlatformComponent* platform, f32 x, f32 y, f32 weight, const Vec2d& speed)
    {
        auto* crate = addItem<LKF_DraggableObject>(x, y, 0);
        EventStickOnPolyline stick;
        stick.setSender(crate->getActor()->getRef());
        stick.setIsSticked(true);
        stick.setWeight(weight);
        stick.setPos(Vec2d(x, y));
        stick.setSpeed(speed);
        platform->onEvent(&stick);
        return crate->getActor();
    }
    static void run(LKF_BasculePlatformComponent* platform, u32 frames)
    {
        for (u32 i = 0; i < frames; ++i)
            platform->Update(Step);
    }

    LKF_BasculePlatformComponent_Template m_template;
};

TEST_F(BasculeTest, AWeightOnOneSideTiltsThePlatformToItsTargetAndLeavingLevelsItAgain)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    Actor* crate = land(platform, 2.0f, 0.0f, 1.0f, Vec2d(0.0f, -3.0f));
    ASSERT_EQ(platform->m_users.size(), 1u);
    run(platform, 600);
    // Torque 1 (gravity down, arm along +x): target 0.05 × 1.
    EXPECT_NEAR(platform->m_angle, 0.05f, 1e-4f);
    EXPECT_NEAR(platform->m_angularSpeed, 0.0f, 1e-4f);
    EXPECT_NEAR(platform->getActor()->getAngle(), -0.05f, 1e-4f) << "the actor turns by minus the tilt";

    EventStickOnPolyline leave;
    leave.setSender(crate->getRef());
    leave.setIsSticked(false);
    platform->onEvent(&leave);
    EXPECT_TRUE(platform->m_users.empty());
    run(platform, 600);
    EXPECT_NEAR(platform->m_angle, 0.0f, 1e-4f) << "back to level with the spring";
}

TEST_F(BasculeTest, AHeavyWeightStopsAtTheLimitWithNoSpeed)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    land(platform, -2.0f, 0.0f, 10.0f, Vec2d(0.0f, 0.0f));
    f32 lowest = 0.0f;
    for (u32 i = 0; i < 600; ++i)
    {
        platform->Update(Step);
        lowest = std::min(lowest, platform->m_angle);
        ASSERT_GE(platform->m_angle, -0.1f - 1e-6f) << "frame " << i;
        ASSERT_LE(platform->m_angle, 0.1f + 1e-6f) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(platform->m_angle, -0.1f);
    EXPECT_EQ(platform->m_angularSpeed, 0.0f);
}

TEST_F(BasculeTest, AnEmptyPlatformWithoutReturnToRestGoesToTheLimitOfItsSideAndStaysThere)
{
    struct Case
    {
        f32 start, end;
    };
    // Exactly 0 selects the lower limit; a platform at its negative limit
    // stays there (the signed clamp does not turn -0.1 into 2π - 0.1).
    for (const Case& c : {Case{0.0f, -0.1f}, Case{0.02f, 0.1f}, Case{-0.1f, -0.1f}, Case{-0.03f, -0.1f}})
    {
        LKF_BasculePlatformComponent* platform = makePlatform(false, c.start);
        run(platform, 600);
        EXPECT_FLOAT_EQ(platform->m_angle, c.end) << c.start;
        EXPECT_EQ(platform->m_angularSpeed, 0.0f) << c.start;
    }
}

TEST_F(BasculeTest, LandingsAddTheirImpulseOnlyFromQualifyingActorsAwayFromThePivot)
{
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    // Arm (2, 2): cross = √½, α = π/4; impulse = 3 × 1 × 1 × 0.005 × √8 × sin(π/4) = 0.03.
    land(platform, 2.0f, 2.0f, 1.0f, Vec2d(0.0f, -3.0f));
    EXPECT_NEAR(platform->m_angularAccel, 0.03f, 1e-6f);

    platform->m_angularAccel = 0.0f;
    land(platform, 0.0f, 0.0f, 5.0f, Vec2d(0.0f, -3.0f));
    EXPECT_EQ(platform->m_angularAccel, 0.0f) << "a user on the pivot lands without impulse";
    EXPECT_EQ(platform->m_users.size(), 2u);
    platform->m_torque = 0.0f;
    platform->applyWeightFromPoint(Vec2d(0.0f, 0.0f), 5.0f);
    EXPECT_EQ(platform->m_torque, 0.0f) << "nor weight";

    Actor* stranger = addActor(3.0f, 0.0f);
    EventStickOnPolyline stick;
    stick.setSender(stranger->getRef());
    stick.setIsSticked(true);
    stick.setWeight(1.0f);
    platform->onEvent(&stick);
    EXPECT_EQ(platform->m_users.size(), 2u) << "an actor that is not a character, dog or draggable is ignored";
}

TEST_F(BasculeTest, ALinkedFriezeForwardsItsUsersAndIsCarriedByTheTilt)
{
    Actor* actor = addActor(0.0f, 0.0f);
    m_scene.registerPickable(actor);
    auto* links = add<LinkComponent>(actor);
    auto* platform = add<LKF_BasculePlatformComponent>(actor, &m_template);
    auto* frieze = new Frise();
    frieze->setUserFriendly(String8("plank_frieze"));
    frieze->setLocalInitialPos(Vec3d(2.0f, 0.0f, 0.0f));
    frieze->setPos(Vec3d(2.0f, 0.0f, 0.0f));
    m_scene.registerPickable(frieze);
    links->addChild(ObjectPath(String8("plank_frieze")));
    platform->onActorLoaded(Pickable::HotReloadType_None);
    platform->onFinalizeLoad();

    auto* crate = addItem<LKF_DraggableObject>(2.0f, 0.0f, 0);
    EventStickOnPolyline stick;
    stick.setSender(crate->getActor()->getRef());
    stick.setIsSticked(true);
    stick.setWeight(1.0f);
    frieze->onEvent(&stick);
    ASSERT_EQ(platform->m_users.size(), 1u) << "the frieze passed the landing on";
    run(platform, 600);
    ASSERT_NEAR(platform->m_angle, 0.05f, 1e-4f);
    // The actor turned by minus the tilt about its own position: so did the
    // frieze.
    const f32 a = platform->m_angle;
    EXPECT_NEAR(frieze->getPos().x, 2.0f * std::cos(a), 1e-5f);
    EXPECT_NEAR(frieze->getPos().y, -2.0f * std::sin(a), 1e-5f);
    EXPECT_NEAR(frieze->getAngle(), -a, 1e-5f);

    platform->onStartDestroy(false);
    frieze->onEvent(&stick);
    EXPECT_EQ(platform->m_users.size(), 1u) << "unbound: nothing more is forwarded";
    m_scene.unregisterPickable(frieze, false);
    m_scene.unregisterPickable(actor, false);
    m_scene.processUnregisterPending(false);
    delete frieze;
}

TEST_F(BasculeTest, WithoutAnAnimatedComponentTheActorItselfShowsTheTilt)
{
    m_template.m_animInput = StringID("Tilt");
    LKF_BasculePlatformComponent* platform = makePlatform(true);
    // Without an animated component the input is not used and the actor turns.
    platform->applyAngle(0.05f);
    EXPECT_FLOAT_EQ(platform->getActor()->getAngle(), -0.05f);
}

class FanMotorTest : public ItemWorldTest::ItemWorld
{
protected:
    // A motor at (2, 0, 0) with "SLOW" at (0, 0, 0) and "FAST" at (10, 4, 2)
    // (or linked the other way round), an animation component, and the three
    // band animations.
    LKF_MoteurVentilateur* makeMotor(bool fastFirst = false, const char* name = "motor")
    {
        Actor* actor = addActor(2.0f, 0.0f);
        actor->setUserFriendly(String8(name));
        m_anims = add<AnimLightComponent>(actor);
        auto* motor = add<LKF_MoteurVentilateur>(actor);
        motor->m_slowAnim = StringID("Slow");
        motor->m_midAnim = StringID("Mid");
        motor->m_fastAnim = StringID("Fast");
        const char* tags[2] = {"SLOW", "FAST"};
        const Vec3d places[2] = {Vec3d(0.0f, 0.0f, 0.0f), Vec3d(10.0f, 4.0f, 2.0f)};
        for (u32 i = 0; i < 2; ++i)
        {
            const u32 k = fastFirst ? 1 - i : i;
            char child[32];
            std::snprintf(child, sizeof(child), "%s_%s%u", name, tags[k], ++m_names);
            addLinkedChild(actor, child, m_quiet, {}, StringID(tags[k]))->setPos(places[k]);
        }
        motor->onFinalizeLoad();
        motor->onBecomeActive();
        return motor;
    }
    static void wheel(LKF_MoteurVentilateur* motor, f32 percent)
    {
        LKF_EventGeneric info;
        info.setId(StringID("WHEELINFO"));
        info.setFloatValue(percent);
        motor->onEvent(&info);
    }

    AnimLightComponent* m_anims = nullptr;
    Recorder m_quiet;
    u32 m_names = 0;
};

TEST_F(FanMotorTest, TheThrottleGlidesTheMotorBetweenItsMarkersAndADropSlowsTheGlide)
{
    LKF_MoteurVentilateur* motor = makeMotor();
    Actor* actor = motor->getActor();
    wheel(motor, 50.0f);
    EXPECT_EQ(m_anims->getLastAnimSet(), StringID("Mid"));
    motor->Update(0.1f);
    // Target (5, 2, 1); speed-up rate 3 × 0.1.
    EXPECT_NEAR(actor->getPos().x, 2.0f + 3.0f * 0.3f, 1e-5f);
    EXPECT_NEAR(actor->getPos().y, 0.6f, 1e-5f);
    EXPECT_NEAR(actor->getPos().z, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(motor->getGlideRate(), 3.0f);

    wheel(motor, 20.0f);
    EXPECT_EQ(m_anims->getLastAnimSet(), StringID("Slow"));
    const Vec3d before = actor->getPos();
    motor->Update(0.1f);
    EXPECT_EQ(motor->getBand(), LKF_MoteurVentilateur::Band_Slow);
    EXPECT_FLOAT_EQ(motor->getGlideRate(), 0.5f) << "after a drop to a lower band";
    EXPECT_NEAR(actor->getPos().x, before.x + (2.0f - before.x) * 0.05f, 1e-5f);

    wheel(motor, 90.0f);
    EXPECT_EQ(m_anims->getLastAnimSet(), StringID("Fast"));
    motor->Update(0.1f);
    EXPECT_FLOAT_EQ(motor->getGlideRate(), 3.0f);
}

TEST_F(FanMotorTest, AFullOrEmptyThrottleMovesTheTargetButNoAnimation)
{
    struct Case
    {
        f32 percent;
        Vec3d target;
    };
    for (const Case& c : {Case{0.0f, Vec3d(0.0f, 0.0f, 0.0f)}, Case{100.0f, Vec3d(10.0f, 4.0f, 2.0f)},
                          Case{150.0f, Vec3d(15.0f, 6.0f, 3.0f)}})
    {
        LKF_MoteurVentilateur* motor = makeMotor();
        wheel(motor, c.percent);
        EXPECT_FALSE(motor->getCurrentAnim().isValid()) << c.percent;
        EXPECT_FALSE(m_anims->getLastAnimSet().isValid()) << c.percent;
        motor->Update(1.0f / 3.0f); // rate × dt = 1: on the target at once
        EXPECT_NEAR(motor->getActor()->getPos().x, c.target.x, 1e-4f) << c.percent;
        EXPECT_NEAR(motor->getActor()->getPos().y, c.target.y, 1e-4f) << c.percent;
        EXPECT_NEAR(motor->getActor()->getPos().z, c.target.z, 1e-4f) << c.percent;
    }
}

TEST_F(FanMotorTest, AnInactiveMotorRecordsTheThrottleButStaysPut)
{
    LKF_MoteurVentilateur* motor = makeMotor();
    EventActivate activate;
    motor->onEvent(&activate);
    ASSERT_FALSE(motor->isActive());
    wheel(motor, 80.0f);
    EXPECT_FLOAT_EQ(motor->getThrottle(), 0.8f);
    EXPECT_EQ(m_anims->getLastAnimSet(), StringID("Fast"));
    motor->Update(0.1f);
    EXPECT_EQ(motor->getActor()->getPos(), Vec3d(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(motor->getBand(), LKF_MoteurVentilateur::Band_Mid) << "the band waits for an active update";
    motor->onEvent(&activate);
    EXPECT_TRUE(motor->isActive());

    LKF_MoteurVentilateur* sail = makeMotor(false, "big_zeppelinsail_1");
    sail->onEvent(&activate);
    EXPECT_TRUE(sail->isActive()) << "a zeppelin sail cannot be switched off";
}

TEST_F(FanMotorTest, AFastMarkerLinkedBeforeTheSlowOneIsNotFound)
{
    LKF_MoteurVentilateur* motor = makeMotor(true);
    wheel(motor, 100.0f);
    motor->Update(1.0f / 3.0f);
    // slow = (0, 0, 0); fast = the motor's own (2, 0, 0).
    EXPECT_NEAR(motor->getActor()->getPos().x, 2.0f, 1e-5f);
}

TEST_F(FanMotorTest, ACheckpointPutsTheMotorOnItsMidMarkerWithAMiddleThrottle)
{
    LKF_MoteurVentilateur* motor = makeMotor();
    motor->m_activeAtStart = false;
    addLinkedChild(motor->getActor(), "motor_MID", m_quiet, {}, StringID("MID"))->setPos(Vec3d(4.0f, 1.0f, 0.5f));
    wheel(motor, 90.0f);
    motor->onCheckpointLoaded();
    EXPECT_EQ(motor->getActor()->getPos(), Vec3d(4.0f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(motor->getThrottle(), 0.5f);
    EXPECT_FALSE(motor->isActive());
    EXPECT_EQ(motor->getCurrentAnim(), StringID("Fast")) << "the animation is kept";
}

class CustomAnimTest : public ItemWorldTest::ItemWorld
{
protected:
    // An actor with a loaded animation (tracks idle, left, right, hit, jump),
    // an effect controller and the component.
    void build()
    {
        registerItemEvents<LKF_CustomAnimEvt>();
        m_actor = addActor(0.0f, 0.0f);
        m_anim = add<AnimLightComponent>(m_actor, &m_animTemplate);
        FxPlayRecorder::addControls(m_fxTemplate, {StringID(LKF_CustomAnimComponent::HitFx)});
        m_fx = add<FXControllerComponent>(m_actor, &m_fxTemplate);
        m_audio.addSoundComponent(*m_actor, {StringID(LKF_CustomAnimComponent::HitFx)});
        m_custom = add<LKF_CustomAnimComponent>(m_actor);
        m_custom->m_animIdle = StringID("idle");
        m_custom->m_animLeft = StringID("left");
        m_custom->m_animRight = StringID("right");
        m_custom->m_animHit = StringID("hit");
        for (ActorComponent* component : m_actor->getComponents())
            component->onActorLoaded(Pickable::HotReloadType_None);
        for (const char* name : {"idle", "left", "right", "hit", "jump"})
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}};
            track.lastFrame = 30;
            m_rig.addTrack(track);
        }
        m_rig.attach(*m_anim);
        m_anim->Update(0.0f);
        m_custom->onBecomeActive();
    }
    // Moves the actor by dx and runs one update of the component and then
    // of the animation; the animation then playing.
    StringID step(f32 dx, f32 dt = Step)
    {
        m_actor->setPos(m_actor->getPos() + Vec3d(dx, 0.0f, 0.0f));
        m_custom->Update(dt);
        const f32 rate =
            m_anim->getNumAnimsPlaying() > 0 ? m_anim->getSubAnimsToPlay()[0].m_subAnimFrameInfo.m_playRate : 0.0f;
        m_anim->Update(0.0f);
        m_rate = rate;
        return m_anim->getAnimsPlayingName(0);
    }
    void TearDown() override
    {
        if (m_custom != nullptr)
            m_custom->onStartDestroy(false);
        if (m_fx != nullptr)
            m_fx->onStartDestroy(false);
        ItemWorld::TearDown();
    }

    FxPlayRecorder m_audio;
    test::SkeletalRig m_rig{{"root"}};
    AnimLightComponent_Template m_animTemplate;
    FXControllerComponent_Template m_fxTemplate;
    Actor* m_actor = nullptr;
    AnimLightComponent* m_anim = nullptr;
    FXControllerComponent* m_fx = nullptr;
    LKF_CustomAnimComponent* m_custom = nullptr;
    f32 m_rate = 0.0f;
};

TEST_F(CustomAnimTest, TheActorsMotionChoosesTheAnimationAndItsRate)
{
    build();
    EXPECT_EQ(step(0.05f), StringID("right"));
    EXPECT_EQ(step(0.05f), StringID("right"));
    EXPECT_NEAR(m_rate, 0.05f / Step, 1e-3f) << "|dx| / (referenceSpeed × dt)";
    EXPECT_EQ(step(-0.05f), StringID("left"));
    // 0.005 units a second stays under minSpeed 0.01.
    EXPECT_EQ(step(0.005f * Step), StringID("idle"));
    EXPECT_EQ(step(0.0f), StringID("idle"));
    EXPECT_FLOAT_EQ(m_rate, 1.0f);
}

TEST_F(CustomAnimTest, HitsPlayTheEffectAndTheHitAnimationUnlessHarmless)
{
    build();
    LKF_EventHit harmless;
    harmless.setHitType(HitType::harmless);
    m_actor->onEvent(&harmless);
    EXPECT_TRUE(FxPlayRecorder::playing(*m_fx).empty());
    EXPECT_NE(m_anim->getLastAnimSet(), StringID("hit"));

    LKF_EventHit hit;
    hit.setHitType(HitType::impact);
    m_actor->onEvent(&hit);
    EXPECT_EQ(FxPlayRecorder::playing(*m_fx), std::vector<StringID>{StringID(LKF_CustomAnimComponent::HitFx)});
    m_anim->Update(0.0f);
    EXPECT_EQ(m_anim->getAnimsPlayingName(0), StringID("hit"));
    EXPECT_EQ(step(0.05f), StringID("hit")) << "the motion waits for the hit to finish";
}

TEST_F(CustomAnimTest, TheCustomEventPlaysAnyAnimationAndTheEffectOnRequest)
{
    build();
    LKF_CustomAnimEvt onlyAnim;
    onlyAnim.setAnimation(StringID("jump"));
    m_actor->onEvent(&onlyAnim);
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID("jump"));
    EXPECT_TRUE(FxPlayRecorder::playing(*m_fx).empty());
    LKF_CustomAnimEvt onlyFx;
    onlyFx.setEffect(StringID("any"));
    m_actor->onEvent(&onlyFx);
    EXPECT_EQ(m_anim->getLastAnimSet(), StringID("jump"));
    EXPECT_EQ(FxPlayRecorder::playing(*m_fx).size(), 1u);
}

class ViewportTest : public ItemWorldTest::ItemWorld
{
protected:
    struct Heard : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* viewport = static_cast<const EventViewport*>(event);
            states.push_back(viewport->getActive());
            senders.push_back(viewport->getViewport());
        }
        std::vector<bool> states;
        std::vector<ActorComponent*> senders;
    };
    void SetUp() override
    {
        ItemWorld::SetUp();
        registerItemEvents<LKF_EventActivateViewport>();
        m_previousManager = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_manager;
        m_manager.registerEvent(EventViewport::GetClassCRCStatic(), &m_heard);
    }
    void TearDown() override
    {
        m_manager.unregisterEvent(EventViewport::GetClassCRCStatic(), &m_heard);
        Singletons::get().m_eventManager = m_previousManager;
        ItemWorld::TearDown();
    }
    LKF_ViewportComponent* makeViewport(i32 layout)
    {
        auto* viewport = add<LKF_ViewportComponent>(addActor(0.0f, 0.0f));
        viewport->m_layout = layout;
        viewport->m_viewportCenter = Vec2d(0.3f, 0.6f);
        viewport->m_viewportSize = Vec2d(0.2f, 0.4f);
        viewport->onActorLoaded(Pickable::HotReloadType_None);
        viewport->onFinalizeLoad();
        return viewport;
    }

    EventManager m_manager;
    EventManager* m_previousManager = nullptr;
    Heard m_heard;
};

TEST_F(ViewportTest, LayoutsPickTheirPresetRectangleAndSevenKeepsTheData)
{
    struct Case
    {
        i32 layout;
        f32 minX, maxX, minY, maxY;
        Vec2d center;
        u32 sizeX, sizeY;
    };
    const Case cases[] = {
        {0, 0.0f, 0.35f, 0.0f, 0.35f, Vec2d(0.175f, 0.175f), 0x3EB33333u, 0x3EB33333u},
        {1, 0.325f, 0.675f, 0.0f, 0.35f, Vec2d(0.5f, 0.175f), 0x3EB33334u, 0x3EB33333u},
        {2, 0.65f, 1.0f, 0.0f, 0.35f, Vec2d(0.825f, 0.175f), 0x3EB33334u, 0x3EB33333u},
        {3, 0.0f, 0.35f, 0.65f, 1.0f, Vec2d(0.175f, 0.825f), 0x3EB33333u, 0x3EB33334u},
        {4, 0.325f, 0.675f, 0.65f, 1.0f, Vec2d(0.5f, 0.825f), 0x3EB33334u, 0x3EB33334u},
        {5, 0.65f, 1.0f, 0.65f, 1.0f, Vec2d(0.825f, 0.825f), 0x3EB33334u, 0x3EB33334u},
        {6, 0.0f, 1.0f, 0.0f, 1.0f, Vec2d(0.5f, 0.5f), 0x3F800000u, 0x3F800000u},
    };
    for (const Case& c : cases)
    {
        LKF_ViewportComponent* viewport = makeViewport(c.layout);
        EXPECT_EQ(viewport->m_oldViewportMinX, c.minX) << c.layout;
        EXPECT_EQ(viewport->m_oldViewportMaxX, c.maxX) << c.layout;
        EXPECT_EQ(viewport->m_oldViewportMinY, c.minY) << c.layout;
        EXPECT_EQ(viewport->m_oldViewportMaxY, c.maxY) << c.layout;
        EXPECT_EQ(viewport->m_viewportCenter, c.center) << c.layout;
        EXPECT_EQ(std::bit_cast<u32>(viewport->m_viewportSize.x), c.sizeX) << c.layout;
        EXPECT_EQ(std::bit_cast<u32>(viewport->m_viewportSize.y), c.sizeY) << c.layout;
        EXPECT_EQ(viewport->m_parentViewName, String8("main")) << c.layout;
    }
    for (i32 layout : {7, 9, -1})
    {
        LKF_ViewportComponent* kept = makeViewport(layout);
        EXPECT_EQ(kept->m_viewportCenter, Vec2d(0.3f, 0.6f)) << layout;
        EXPECT_EQ(kept->m_viewportSize, Vec2d(0.2f, 0.4f)) << layout;
    }
}

TEST_F(ViewportTest, EverySwitchIsBroadcastOnceAndTheEventSwitches)
{
    LKF_ViewportComponent* viewport = makeViewport(6);
    ASSERT_FALSE(viewport->isActive());
    viewport->setActive(true);
    viewport->setActive(true);
    LKF_EventActivateViewport off;
    off.setActive(false);
    viewport->getActor()->onEvent(&off);
    EXPECT_FALSE(viewport->isActive());
    EXPECT_EQ(m_heard.states, (std::vector<bool>{true, false})) << "no broadcast without a change";
    ASSERT_EQ(m_heard.senders.size(), 2u);
    EXPECT_EQ(m_heard.senders[0], viewport);
}

class MusicCueTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_previousManager = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_manager;
    }
    void TearDown() override
    {
        ItemWorld::TearDown();
        Singletons::get().m_eventManager = m_previousManager;
    }
    void cue(const char* name)
    {
        EventMusicCustomCue event;
        event.m_cueId = StringID(name);
        m_manager.broadcastEvent(&event);
    }

    EventManager m_manager;
    EventManager* m_previousManager = nullptr;
};

TEST_F(MusicCueTest, TheNamedCueSendsTheSameEventToTheLinkedActorsWhileActive)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* activator = add<WwiseActivatorComponent>(actor);
    Recorder door;
    addLinkedChild(actor, "cue_door", door, {EventGeneric::GetClassCRCStatic()});
    activator->m_cueName = StringID("DRUMS");
    auto* go = new EventGeneric();
    go->setId(StringID("GO"));
    activator->setCueEvent(go);
    activator->onFinalizeLoad();

    cue("DRUMS");
    EXPECT_TRUE(door.ids.empty()) << "not active yet";
    activator->onBecomeActive();
    cue("DRUMS");
    cue("STRINGS");
    cue("DRUMS");
    EXPECT_EQ(door.ids, (std::vector<StringID>{StringID("GO"), StringID("GO")}));
    EXPECT_EQ(activator->getCueEvent(), go) << "one event object, sent every time";
    // The event goes as it was loaded: with no sender, or with its own.
    const ObjectRef cooked(0x00C0FFEEu);
    ASSERT_NE(cooked, actor->getRef());
    go->setSender(cooked);
    cue("DRUMS");
    EXPECT_EQ(door.senders, (std::vector<ObjectRef>{ObjectRef(), ObjectRef(), cooked}));
    activator->onBecomeInactive();
    cue("DRUMS");
    EXPECT_EQ(door.ids.size(), 3u);

    // No event, or no links: nothing to send.
    activator->setCueEvent(nullptr);
    activator->onBecomeActive();
    cue("DRUMS");
    EXPECT_EQ(door.ids.size(), 3u);
    auto* lonely = add<WwiseActivatorComponent>(addActor(5.0f, 0.0f));
    lonely->m_cueName = StringID("DRUMS");
    lonely->setCueEvent(new EventGeneric());
    lonely->onFinalizeLoad();
    lonely->onBecomeActive();
    cue("DRUMS");
    EXPECT_EQ(door.ids.size(), 3u);
}

class ScreenSideFollowerTest : public ItemWorldTest::ItemWorld
{
protected:
    // A 1024 x 768 screen seen from 10 units in front of depth 0, centred
    // on x.
    void makeScreen(f32 x)
    {
        m_gfx.setResolution(1024, 768, false);
        View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        view->createCamera();
        view->setMainView();
        view->setCurrentView();
        view->apply();
        view->getCamera()->setPosition(Vec3d(x, 0.0f, 10.0f));
    }
    void TearDown() override
    {
        View::deleteAll();
        ItemWorld::TearDown();
    }
    // The follower's run-time speed after one update with the actor at x.
    f32 speedAt(f32 fraction, f32 x)
    {
        auto* follower = add<LKF_ScreenSideTrajectoryFollowerComponent>(addActor(x, 0.0f), &m_template);
        follower->m_screenFraction = fraction;
        follower->m_targetSpeed = -1.0f;
        follower->Update(Step);
        EXPECT_TRUE(follower->m_speedOverride);
        return follower->m_targetSpeed;
    }

    ZOR::Test::PlainGFXAdapter m_gfx;
    LKF_ScreenSideTrajectoryFollowerComponent_Template m_template;
};

TEST_F(ScreenSideFollowerTest, TheFollowerWaitsPastItsScreenLineAndMovesOnWhenTheCameraScrolls)
{
    m_template.m_speed = 2.5f;
    makeScreen(0.0f);
    EXPECT_EQ(speedAt(1.0f, 0.0f), 2.5f) << "on screen, left of the right edge";
    EXPECT_EQ(speedAt(1.0f, 1000.0f), 0.0f) << "past the right edge";
    EXPECT_EQ(speedAt(0.0f, 0.0f), 0.0f) << "right of the left edge";
    EXPECT_EQ(speedAt(0.0f, -1000.0f), 2.5f);
    EXPECT_EQ(speedAt(0.5f, -0.5f), 2.5f);
    EXPECT_EQ(speedAt(0.5f, 0.5f), 0.0f);
    View::m_mainView->getCamera()->setPosition(Vec3d(1000.0f, 0.0f, 10.0f));
    EXPECT_EQ(speedAt(1.0f, 1000.0f), 2.5f) << "the camera moved on";
}

class TorchlightTest : public ItemWorldTest::ItemWorld
{
protected:
    // A torch with a generic detector, far-detection offset (3, 1) and three
    // attached actors set in place of spawned ones.
    LKF_Torchlight* makeTorch(bool lightOn)
    {
        registerItemEvents<LKF_EventActivateTorchLight, LKF_EventOccludeFarTorchLight>();
        Actor* actor = addActor(0.0f, 0.0f);
        m_detector = add<GenericDetectorComponent>(actor);
        auto* torch = add<LKF_Torchlight>(actor);
        torch->m_lightOn = lightOn;
        torch->m_farDetectionOffset = Vec3d(3.0f, 1.0f, 0.0f);
        torch->m_lightOffset = Vec3d(0.5f, 0.25f, 0.0f);
        m_light = addActor(0.0f, 0.0f);
        m_cone = addActor(0.0f, 0.0f);
        m_far = addActor(0.0f, 0.0f);
        torch->m_light = ActorRef(m_light->getRef());
        torch->m_cone = ActorRef(m_cone->getRef());
        torch->m_farDetection = ActorRef(m_far->getRef());
        torch->onFinalizeLoad();
        return torch;
    }
    void TearDown() override
    {
        for (Actor* actor : {m_light, m_cone, m_far})
        {
            if (actor != nullptr && actor->getParentBind() != nullptr)
                actor->setParentBind(nullptr, false);
        }
        ItemWorld::TearDown();
    }
    static void occlude(Actor* actor, bool occluded)
    {
        LKF_EventOccludeFarTorchLight event;
        event.setOcclude(occluded);
        actor->onEvent(&event);
    }

    GenericDetectorComponent* m_detector = nullptr;
    Actor* m_light = nullptr;
    Actor* m_cone = nullptr;
    Actor* m_far = nullptr;
};

TEST_F(TorchlightTest, SwitchingOnEnablesTheTorchAndOnlyTheAttachedActorsOfALitTorch)
{
    for (bool lightOn : {false, true})
    {
        LKF_Torchlight* torch = makeTorch(lightOn);
        LKF_EventActivateTorchLight on;
        on.setLightOn(true);
        torch->getActor()->onEvent(&on);
        EXPECT_TRUE(torch->getActor()->isEnabled()) << lightOn;
        EXPECT_EQ(m_light->isEnabled(), lightOn);
        EXPECT_EQ(m_cone->isEnabled(), lightOn);
        EXPECT_EQ(m_far->isEnabled(), lightOn) << "far detection started with lightOn";
        torch->ActivateTorchLight(false);
        for (const Actor* actor : {torch->getActor(), m_light, m_cone, m_far})
            EXPECT_FALSE(actor->isEnabled()) << lightOn;
    }
}

TEST_F(TorchlightTest, OcclusionDisablesAndEmptiesTheFarDetectionAndUnoccludingRestoresIt)
{
    LKF_Torchlight* torch = makeTorch(true);
    ASSERT_TRUE(torch->isFarDetectionOn());
    m_detector->m_actorsInside.push_back(ActorRef(m_light->getRef()));
    occlude(torch->getActor(), true);
    EXPECT_FALSE(m_far->isEnabled());
    EXPECT_TRUE(m_detector->isDisabled());
    EXPECT_TRUE(m_detector->getActorsInside().empty());
    occlude(torch->getActor(), true);
    occlude(torch->getActor(), false);
    EXPECT_TRUE(m_far->isEnabled());
    EXPECT_FALSE(m_detector->isDisabled());

    // Re-enabled only when the actor had been disabled.
    occlude(torch->getActor(), true);
    m_far->setEnabled(true);
    m_detector->m_disabled = true;
    occlude(torch->getActor(), false);
    EXPECT_TRUE(m_detector->isDisabled());
}

TEST_F(TorchlightTest, BindingMirrorsTheDetectionShapesOfAFlippedTorchButNotItsReach)
{
    for (bool flipped : {false, true})
    {
        LKF_Torchlight* torch = makeTorch(true);
        torch->getActor()->setIsFlipped(flipped);
        torch->bindElementsLight();
        EXPECT_EQ(m_detector->m_instanceOffset, Vec2d(flipped ? -3.0f : 3.0f, 1.0f));
        ASSERT_NE(m_far->getParentBind(), nullptr);
        EXPECT_EQ(m_far->getParentBind()->m_localPos, Vec3d(3.0f, 1.0f, 0.0f)) << "the bind mirrors by itself";
        ASSERT_NE(m_light->getParentBind(), nullptr);
        EXPECT_EQ(m_light->getParentBind()->m_localPos, Vec3d(0.5f, 0.25f, 0.0f));
        EXPECT_FLOAT_EQ(torch->getDistanceDetection(), m_far->getAABB().getWidth() * 0.5f + 3.0f) << flipped;
    }
}

TEST_F(TorchlightTest, WithoutDetectionTheTorchForgetsItsDetector)
{
    registerItemEvents<LKF_EventActivateTorchLight, LKF_EventOccludeFarTorchLight>();
    Actor* actor = addActor(0.0f, 0.0f);
    auto* detector = add<GenericDetectorComponent>(actor);
    auto* torch = add<LKF_Torchlight>(actor);
    torch->m_detectionEnabled = false;
    torch->onFinalizeLoad();
    EXPECT_TRUE(detector->isDisabled());
    detector->m_disabled = false;
    torch->ActivateFarDetection(true);
    torch->ActivateFarDetection(false);
    EXPECT_FALSE(detector->isDisabled()) << "forgotten";
    EXPECT_FLOAT_EQ(torch->getDistanceDetection(), 0.0f);
    torch->Update(Step);
    EXPECT_TRUE(torch->needsBind()) << "without a light actor nothing is ever bound";
}
} // namespace
