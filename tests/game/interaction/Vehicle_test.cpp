// The vehicle and the plane: pad driving on a flat floor held to the forward
// and backward speeds (flipped too), the inert vehicle without its movement
// body or camera modifier, hits up to the wreck (its own shells, hits
// without a driver and hits outside the mask doing nothing, a wreck never
// wrapping its count), the built-in cannon's cool-down on the system clock,
// the persistent block, a checkpoint repair, and a plane loaded from the
// same data driving exactly like the vehicle.

#include "CombatWorld.h"

#include "LKF/GPE/Vehicle.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/display/frieze/Frise.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/Managers/GameManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
// The process clock the vehicle reads, in milliseconds.
i64 g_vehicleClockMs = 0;
i64 readVehicleClock(void*)
{
    return g_vehicleClockMs;
}

std::vector<u8> vehicleBytes(ActorComponent& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    EXPECT_FALSE(serializer.hasFailed());
    return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
}

bool vehicleRead(const std::vector<u8>& bytes, ActorComponent& component, u32 flags)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    component.Serialize(&serializer, flags);
    return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
}

class VehicleTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        g_vehicleClockMs = 100000;
        SystemAdapter::setPerformanceClock(&readVehicleClock, 1000, nullptr);
        m_physTemplate.m_radius = 0.5f;
        // The wheels touch the floor under the actor.
        m_template.m_wheelOffsetA = Vec2d(1.0f, -0.5f);
        m_template.m_wheelOffsetB = Vec2d(-1.0f, -0.5f);
    }
    void TearDown() override
    {
        SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
        CombatWorld::TearDown();
    }

    // A vehicle standing 0.5 above the floor y = 0, with its movement body
    // and camera modifier unless told otherwise. The component is made by
    // its template, as the level loading does.
    template <typename V = LKF_Vehicle>
    V* vehicle(f32 x = 0.0f, bool withBody = true, bool withCamera = true, const LKF_Vehicle_Template* tpl = nullptr)
    {
        Actor* actor = placed(m_names[m_count++ % 4], Vec3d(x, 0.5f, 0.0f));
        if (withBody)
        {
            auto* phys = add<StickToPolylinePhysComponent>(actor, &m_physTemplate);
            phys->onActorLoaded(Pickable::HotReloadType());
        }
        if (withCamera)
            add<CameraModifierComponent>(actor);
        V* component = add<V>(actor, tpl != nullptr ? tpl : &m_template);
        return component;
    }
    template <typename V>
    static V* start(V* v)
    {
        v->onFinalizeLoad();
        v->onBecomeActive();
        return v;
    }
    void flatFloor() { ground({Vec2d(-50.0f, 0.0f), Vec2d(50.0f, 0.0f)}); }
    static LKF_EventHit hitOf(HitType type, const ObjectRef& sender)
    {
        LKF_EventHit hit;
        hit.setHitType(type);
        hit.setSender(sender);
        return hit;
    }

    LKF_Vehicle_Template m_template;
    StickToPolylinePhysComponent_Template m_physTemplate;
    const char* m_names[4] = {"car", "car2", "car3", "car4"};
    u32 m_count = 0;
};

TEST_F(VehicleTest, PadDrivingOnAFlatFloorIsHeldToTheForwardAndBackwardSpeeds)
{
    flatFloor();
    const struct
    {
        u32 action;
        bool flipped;
        f32 speed;
    } cases[] = {
        {GameActions::Right, false, 10.0f},
        {GameActions::Left, false, -4.0f},
        {GameActions::Right, true, 4.0f}, // a flipped vehicle backs up on positive throttle
        {GameActions::Left, true, -10.0f},
    };
    for (const auto& c : cases)
    {
        LKF_Vehicle* v = start(vehicle());
        v->m_speedInertia = 0.0f;
        v->getActor()->setIsFlipped(c.flipped);
        v->SetDriverInside(true);
        v->Receive(0, 1.0f, StringID(c.action));
        EXPECT_FLOAT_EQ(v->getThrottle(), c.action == GameActions::Right ? 1.0f : -1.0f);
        v->Update(0.1f);
        EXPECT_NEAR(v->getPreviousSpeed().x, c.speed, 1e-4f) << c.action << " flipped " << c.flipped;
        // Wheels resting on the floor: each ray meets it just past 1.5, a
        // hair of missing contact that presses the vehicle down.
        EXPECT_NEAR(v->getPreviousSpeed().y, 2.0f * (1.5f - 0.5f * std::sqrt(9.16f)) * v->m_airDownForce, 1e-4f);
        EXPECT_NEAR(v->getActor()->getAngle(), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(v->getThrottle(), 0.0f) << "each step consumes the throttle";
        v->SetDriverInside(false);
        m_destroyOnExit.push_back(v);
    }
}

TEST_F(VehicleTest, HeldThrottleGlidesUpToTheForwardSpeedAndTheBodyCarriesTheActor)
{
    flatFloor();
    LKF_Vehicle* v = start(vehicle());
    m_destroyOnExit.push_back(v);
    auto* phys = v->getActor()->GetComponent<StickToPolylinePhysComponent>();
    EXPECT_TRUE(phys->getDisabled()) << "parked: the body is off";
    EXPECT_TRUE(phys->getKeepActorAngle());
    v->Receive(0, 1.0f, StringID(GameActions::Right));
    EXPECT_FLOAT_EQ(v->getThrottle(), 0.0f) << "no driver: no input";

    v->SetDriverInside(true);
    EXPECT_FALSE(phys->getDisabled());
    EXPECT_TRUE(v->getActor()->GetComponent<CameraModifierComponent>()->isEnabled());
    const f32 x0 = v->getActor()->get2DPos().x;
    f32 last = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        v->Receive(0, 1.0f, StringID(GameActions::MoveX));
        v->Update(1.0f / 60.0f);
        phys->Update(1.0f / 60.0f);
        EXPECT_GE(v->getPreviousSpeed().x, last) << "speeds up steadily";
        EXPECT_LE(v->getPreviousSpeed().x, v->m_forwardSpeed);
        last = v->getPreviousSpeed().x;
    }
    EXPECT_GT(last, 9.0f);
    EXPECT_GT(v->getActor()->get2DPos().x - x0, 3.0f) << "the body moved the actor";

    // Released: the vehicle coasts and comes to rest.
    for (int i = 0; i < 300; ++i)
    {
        v->Update(1.0f / 60.0f);
        phys->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(v->getPreviousSpeed(), Vec2d(0.0f, 0.0f));
}

TEST_F(VehicleTest, BothWheelsInTheAirPushTheThrottledSpeedDown)
{
    // No floor at all: both rays miss, s = -3.
    LKF_Vehicle* v = start(vehicle());
    m_destroyOnExit.push_back(v);
    v->m_speedInertia = 0.0f;
    v->SetDriverInside(true);
    v->Receive(0, 1.0f, StringID(GameActions::Right));
    v->Update(0.1f);
    EXPECT_NEAR(v->getPreviousSpeed().x, 10.0f, 1e-4f);
    EXPECT_NEAR(v->getPreviousSpeed().y, -3.0f * v->m_airDownForce, 1e-4f);
}

TEST_F(VehicleTest, WithoutItsBodyOrItsCameraModifierTheVehicleStaysInert)
{
    flatFloor();
    const struct
    {
        bool body;
        bool camera;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases)
    {
        LKF_Vehicle* v = start(vehicle(0.0f, c.body, c.camera));
        m_destroyOnExit.push_back(v);
        EXPECT_TRUE(v->isInert());
        v->SetDriverInside(true);
        const Vec2d at = v->getActor()->get2DPos();
        v->Receive(0, 1.0f, StringID(GameActions::Right));
        v->Update(0.1f);
        v->onBecomeInactive();
        EXPECT_EQ(v->getPreviousSpeed(), Vec2d(0.0f, 0.0f));
        EXPECT_EQ(v->getActor()->get2DPos(), at);
        v->SetDriverInside(false);
    }
}

TEST_F(VehicleTest, HitsBringTheVehicleToItsWreckAndItsOwnShellsDoNoDamage)
{
    flatFloor();
    LKF_Vehicle* v = vehicle();
    v->m_hitPoints = 3;
    v->m_shellPath = Path("actors/shell.act");
    start(v);
    m_destroyOnExit.push_back(v);
    EXPECT_EQ(v->GetHitCount(), 3u);
    Actor* gunner = placed("gunner", Vec3d(10.0f, 0.0f, 0.0f));

    LKF_EventHit blast = hitOf(HitType::explosion, gunner->getRef());
    v->getActor()->onEvent(&blast);
    EXPECT_EQ(v->GetHitCount(), 3u) << "no driver: nothing happens";

    v->SetDriverInside(true);
    LKF_EventHit knock = hitOf(HitType::impact, gunner->getRef());
    v->getActor()->onEvent(&knock);
    EXPECT_EQ(v->GetHitCount(), 3u) << "outside the hit mask";

    ASSERT_TRUE(v->CanFire());
    v->Fire();
    ASSERT_EQ(v->getOwnShells().size(), 1u);
    LKF_EventHit own = hitOf(HitType::explosion, v->getOwnShells()[0]);
    v->getActor()->onEvent(&own);
    EXPECT_EQ(v->GetHitCount(), 3u) << "its own shell";

    v->getActor()->onEvent(&blast);
    v->getActor()->onEvent(&blast);
    EXPECT_EQ(v->GetHitCount(), 1u);
    EXPECT_TRUE(v->m_canDrive);
    v->getActor()->onEvent(&blast);
    EXPECT_EQ(v->GetHitCount(), 0u);
    EXPECT_FALSE(v->m_canDrive);
    EXPECT_FALSE(v->m_canAim);
    EXPECT_FALSE(v->m_weaponEnabled);
    v->getActor()->onEvent(&blast);
    EXPECT_EQ(v->GetHitCount(), 0u) << "a wreck's count does not wrap";

    // A wreck does not drive.
    v->m_speedInertia = 0.0f;
    v->Receive(0, 1.0f, StringID(GameActions::Right));
    v->Update(0.1f);
    EXPECT_NEAR(v->getPreviousSpeed().x, 0.0f, 1e-5f);

    // A checkpoint repairs it (no checkpoint links it: it stays where it is).
    const Vec2d at = v->getActor()->get2DPos();
    v->onCheckpointLoaded();
    EXPECT_EQ(v->GetHitCount(), 3u);
    EXPECT_EQ(v->getActor()->get2DPos(), at);
}

TEST_F(VehicleTest, WithoutHitPointsEveryHitIsHarmlessAndLeavingSendsNoExit)
{
    LKF_Vehicle* v = start(vehicle());
    m_destroyOnExit.push_back(v);
    v->SetDriverInside(true);
    Actor* gunner = placed("gunner", Vec3d(10.0f, 0.0f, 0.0f));
    for (HitType type : {HitType::explosion, HitType::all, HitType::impact})
    {
        LKF_EventHit hit = hitOf(type, gunner->getRef());
        v->getActor()->onEvent(&hit);
        EXPECT_EQ(v->GetHitCount(), 0u);
        EXPECT_TRUE(v->m_canDrive);
    }
    v->SetDriverInside(false);
    EXPECT_FALSE(v->isDriverInside());
}

TEST_F(VehicleTest, SwitchingTheFeedbackPiecesReachesFriezesAsWellAsActors)
{
    LKF_Vehicle* car = vehicle();
    Actor* owner = car->getActor();
    Recorder ignored;
    Actor* lamp = addLinkedChild(owner, "lamp", ignored, {}, StringID("FEEDBACK"));
    Frise plank;
    plank.setUserFriendly(String8("plank"));
    m_scene.registerPickable(&plank);
    LinkComponent::TagValue tag;
    tag.m_tag = StringID("FEEDBACK");
    tag.m_value = String8("1");
    owner->GetComponent<LinkComponent>()->addChild(ObjectPath(String8("plank"))).addTag(tag);
    car->onResourceReady();

    car->EnabledLinkedFeedbackActors(false);
    const bool lampOff = !lamp->isEnabled();
    const bool plankOff = !plank.isEnabled();
    car->EnabledLinkedFeedbackActors(true);
    const bool plankBack = plank.isEnabled();
    m_scene.unregisterPickable(&plank, false);
    m_scene.processUnregisterPending(false);
    EXPECT_TRUE(lampOff);
    EXPECT_TRUE(plankOff) << "a frieze piece is switched too";
    EXPECT_TRUE(plankBack);
}

TEST_F(VehicleTest, TheCannonWaitsForItsCooldownOnTheSystemClock)
{
    LKF_Vehicle* v = vehicle();
    EXPECT_FALSE(start(v)->CanFire()) << "no shell";
    m_destroyOnExit.push_back(v);
    v->m_shellPath = Path("actors/shell.act");
    v->onBecomeActive();
    g_vehicleClockMs = 100000;
    ASSERT_TRUE(v->CanFire());
    v->Fire();
    EXPECT_DOUBLE_EQ(v->getLastFireTime(), 100.0);
    EXPECT_EQ(pools().spawnedOf("shell").size(), 1u);
    g_vehicleClockMs = 101500;
    EXPECT_FALSE(v->CanFire());
    g_vehicleClockMs = 102001;
    EXPECT_TRUE(v->CanFire());
    v->m_weaponEnabled = false;
    EXPECT_FALSE(v->CanFire());
}

TEST_F(VehicleTest, ThePersistentBlockTravelsWithCheckpoints)
{
    LKF_Vehicle* v = vehicle();
    v->m_hitPoints = 4;
    start(v);
    m_destroyOnExit.push_back(v);
    v->SetDriverInside(true);
    Actor* gunner = placed("gunner", Vec3d(10.0f, 0.0f, 0.0f));
    LKF_EventHit blast = hitOf(HitType::explosion, gunner->getRef());
    v->getActor()->onEvent(&blast);
    v->m_forwardSpeed = 7.0f;
    v->m_canAim = false;
    const std::vector<u8> saved = vehicleBytes(*v, ESerialize_Checkpoint_Save);

    LKF_Vehicle copy;
    ASSERT_TRUE(vehicleRead(saved, copy, ESerialize_Checkpoint_Load));
    EXPECT_EQ(copy.GetHitCount(), 3u);
    EXPECT_TRUE(copy.isDriverInside());
    EXPECT_FLOAT_EQ(copy.m_forwardSpeed, 7.0f);
    EXPECT_FALSE(copy.m_canAim);
    EXPECT_EQ(copy.getHitMask(), 2u);
    EXPECT_FALSE(vehicleRead(std::vector<u8>(saved.begin(), saved.begin() + 3), copy, ESerialize_Checkpoint_Load));
}

// The stick notices a polyline's owner receives: (sender, stick) pairs.
struct StickRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* stick =
                IRTTIObject::SafeDynamicCast<EventStickOnPolyline>(event, EventStickOnPolyline::GetClassCRCStatic()))
            notices.emplace_back(stick->getSender(), stick->getIsSticked());
    }
    std::vector<std::pair<ObjectRef, bool>> notices;
};

TEST_F(VehicleTest, TheVehicleAnnouncesItselfOnceOnTheGroundItDrivesOn)
{
    Actor* bridge = placed("bridge", Vec3d(0.0f, 0.0f, 0.0f));
    ground({Vec2d(-50.0f, 0.0f), Vec2d(50.0f, 0.0f)}, bridge);
    StickRecorder recorder;
    bridge->registerEvent(EventStickOnPolyline::GetClassCRCStatic(), &recorder);
    LKF_Vehicle* v = start(vehicle());
    m_destroyOnExit.push_back(v);
    v->SetDriverInside(true);
    v->Receive(0, 1.0f, StringID(GameActions::Right));
    v->Update(0.1f);
    v->Update(0.1f);
    ASSERT_EQ(recorder.notices.size(), 1u) << "told once";
    EXPECT_EQ(recorder.notices[0].first, v->getActor()->getRef());
    EXPECT_TRUE(recorder.notices[0].second);
    EXPECT_EQ(v->getGroundOwner(), ActorRef(bridge->getRef()));

    // Lifted off the bridge: it is told the vehicle left.
    v->getActor()->set2DPos(Vec2d(0.0f, 20.0f));
    v->Update(0.1f);
    ASSERT_EQ(recorder.notices.size(), 2u);
    EXPECT_FALSE(recorder.notices[1].second);
    EXPECT_FALSE(v->getGroundOwner().isValid());
    bridge->unregisterEvent(EventStickOnPolyline::GetClassCRCStatic(), &recorder);
}

TEST_F(VehicleTest, SettingsAndThePlayerLockGovernDrivingAndAiming)
{
    flatFloor();
    LKF_Vehicle* v = start(vehicle());
    m_destroyOnExit.push_back(v);
    v->m_speedInertia = 0.0f;
    v->SetDriverInside(true);

    LKF_VehicleSettings_Evt settings;
    settings.setMoveEnabled(false);
    settings.setAimEnabled(true);
    settings.setFireEnabled(true);
    settings.setSetSpeeds(true);
    settings.setForwardSpeed(3.0f);
    settings.setBackwardSpeed(1.5f);
    v->getActor()->onEvent(&settings);
    EXPECT_FLOAT_EQ(v->m_forwardSpeed, 3.0f);
    EXPECT_FLOAT_EQ(v->m_backwardSpeed, 1.5f);
    v->Receive(0, 1.0f, StringID(GameActions::Right));
    v->Update(0.1f);
    EXPECT_NEAR(v->getPreviousSpeed().x, 0.0f, 1e-5f) << "driving is off";

    settings.setMoveEnabled(true);
    v->getActor()->onEvent(&settings);
    v->Receive(0, 1.0f, StringID(GameActions::Left));
    v->Update(0.1f);
    EXPECT_NEAR(v->getPreviousSpeed().x, -1.5f, 1e-4f);

    // The built-in aim follows CAMY within its limits.
    v->Receive(0, 20.0f, StringID(GameActions::CamY));
    EXPECT_FLOAT_EQ(v->getAimAngle(), 0.4f);
    v->Receive(0, 100.0f, StringID(GameActions::CamY));
    EXPECT_FLOAT_EQ(v->getAimAngle(), v->m_aimMax);

    // Locked, facing left: no driving; unlocked: aim and weapons back.
    LKF_EventLockPlayers lock;
    lock.setLock(true);
    lock.setFacing(LKF_EventLockPlayers::faceLeft);
    v->getActor()->onEvent(&lock);
    EXPECT_FALSE(v->m_canDrive);
    EXPECT_TRUE(v->getActor()->isFlipped());
    v->m_canAim = false;
    v->m_weaponEnabled = false;
    lock.setLock(false);
    lock.setFacing(LKF_EventLockPlayers::keep);
    v->getActor()->onEvent(&lock);
    EXPECT_TRUE(v->m_canDrive);
    EXPECT_TRUE(v->m_canAim);
    EXPECT_TRUE(v->m_weaponEnabled);
    EXPECT_TRUE(v->getActor()->isFlipped());
}

TEST_F(VehicleTest, ACheckpointWithTheDriveFlagPutsItsLinkedVehicleBack)
{
    registerItemEvents<LKF_EventMPCFlag>();
    GameManager game;
    GameManager::s_instance = &game;
    const struct
    {
        bool linked;
        bool drive;
        bool movedBack;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases)
    {
        LKF_Vehicle* v = vehicle(5.0f);
        v->m_hitPoints = 2;
        start(v);
        m_destroyOnExit.push_back(v);
        Actor* checkpoint = placed("checkpoint", Vec3d(30.0f, 2.0f, 0.0f));
        Actor* other = placed("other", Vec3d(0.0f, 0.0f, 0.0f));
        link(checkpoint, c.linked ? v->getActor() : other);
        auto* point = add<CheckpointComponent>(checkpoint);
        auto* flags = static_cast<LKF_EventMPCFlag*>(point->getOrCreateReachFlags());
        ASSERT_NE(flags, nullptr);
        flags->startInVehicle = c.drive;
        game.setCurrentCheckpoint(checkpoint);

        v->SetDriverInside(true);
        LKF_EventHit blast = hitOf(HitType::explosion, other->getRef());
        v->getActor()->onEvent(&blast);
        ASSERT_EQ(v->GetHitCount(), 1u);
        v->onCheckpointLoaded();
        EXPECT_EQ(v->GetHitCount(), 2u) << "always repaired";
        EXPECT_EQ(v->getActor()->get2DPos(), c.movedBack ? Vec2d(30.0f, 2.0f) : Vec2d(5.0f, 0.5f))
            << c.linked << " " << c.drive;
        game.setCurrentCheckpoint(nullptr);
        v->SetDriverInside(false);
    }
    GameManager::s_instance = nullptr;
}

TEST_F(VehicleTest, AHeldFingerSteersTowardsItselfOutsideTheDeadZone)
{
    flatFloor();
    const struct
    {
        f32 fingerX;
        f32 throttleSpeed; // the speed it gives (inertia off)
    } cases[] = {{10.0f, 10.0f}, {-10.0f, -4.0f}, {3.0f, 0.0f}};
    for (const auto& c : cases)
    {
        LKF_Vehicle* v = start(vehicle());
        m_destroyOnExit.push_back(v);
        v->m_speedInertia = 0.0f;
        v->SetDriverInside(true);
        TouchDataList touches;
        touches.push_back(TouchData());
        touches[0].touchId = 7;
        touches[0].state = TouchData::State_Began;
        touches[0].screenPos = Vec2d(c.fingerX, 0.0f); // no main view: the screen is the world
        v->Receive(touches);
        v->Update(0.2f);
        EXPECT_NEAR(v->getPreviousSpeed().x, 0.0f, 1e-5f) << "a tap so far";
        v->Update(0.2f);
        EXPECT_NEAR(v->getPreviousSpeed().x, c.throttleSpeed, 1e-4f) << c.fingerX;
        touches[0].state = TouchData::State_Ended;
        v->Receive(touches);
        v->Update(0.2f);
        EXPECT_NEAR(v->getPreviousSpeed().x, c.throttleSpeed * v->m_coastFactor, 1e-3f) << "let go: it coasts";
        v->SetDriverInside(false);
    }
}

TEST_F(VehicleTest, AMountedWeaponIsSpawnedBoundAndSilencesTheBuiltInCannon)
{
    LKF_Vehicle_Template armed;
    armed.m_weaponPath = Path("actors/gun.act");
    armed.m_wheelOffsetA = m_template.m_wheelOffsetA;
    armed.m_wheelOffsetB = m_template.m_wheelOffsetB;
    LKF_Vehicle* v = vehicle(0.0f, true, true, &armed);
    v->m_shellPath = Path("actors/shell.act");
    start(v);
    m_destroyOnExit.push_back(v);
    v->onResourceReady();
    ASSERT_TRUE(v->getWeaponActor().isValid());
    v->Update(0.1f);
    Actor* gun = AIUtils::getActor(v->getWeaponActor());
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(v->isWeaponBound());
    EXPECT_EQ(gun->getBoundParent(), v->getActor());
    ASSERT_TRUE(v->CanFire());
    v->Fire();
    EXPECT_TRUE(v->getOwnShells().empty()) << "the mounted weapon fires instead";

    // Without a weapon flag no weapon is spawned.
    LKF_Vehicle* bare = vehicle(4.0f, true, true, &armed);
    bare->m_hasWeapon = false;
    start(bare)->onResourceReady();
    m_destroyOnExit.push_back(bare);
    EXPECT_FALSE(bare->getWeaponActor().isValid());
}

TEST_F(VehicleTest, WhatEntersThePhantomIsRunOverOnce)
{
    flatFloor();
    LKF_Vehicle* v = vehicle();
    auto* detector = add<PhantomDetectorComponent>(v->getActor());
    start(v);
    m_destroyOnExit.push_back(v);
    Actor* walker = placed("walker", Vec3d(1.0f, 0.0f, 0.0f));
    Actor* dog = placed("dog", Vec3d(1.5f, 0.0f, 0.0f));
    HitRecorder& walkerHits = hitsOf(walker);
    HitRecorder& dogHits = hitsOf(dog);

    detector->m_actorsInside.push_back(ActorRef(walker->getRef()));
    v->Update(0.1f);
    EXPECT_TRUE(walkerHits.hits.empty()) << "no driver: nothing is run over";

    v->SetDriverInside(true);
    v->Update(0.1f);
    ASSERT_EQ(walkerHits.hits.size(), 1u);
    EXPECT_EQ(walkerHits.hits[0].type, HitType::vehicle);
    EXPECT_EQ(walkerHits.hits[0].sender, v->getActor()->getRef());
    v->Update(0.1f);
    EXPECT_EQ(walkerHits.hits.size(), 1u) << "still inside: once";

    detector->m_actorsInside.push_back(ActorRef(dog->getRef()));
    v->Update(0.1f);
    EXPECT_EQ(walkerHits.hits.size(), 1u);
    EXPECT_EQ(dogHits.hits.size(), 1u) << "only the newcomer";
}

TEST_F(VehicleTest, APlaneIsAVehicleUnderItsOwnClassName)
{
    LKF_Plane_Template planeTemplate;
    ActorComponent* made = planeTemplate.createComponent();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsClassCRC(LKF_Plane::GetClassCRCStatic()));
    EXPECT_TRUE(made->IsClassCRC(LKF_Vehicle::GetClassCRCStatic()));
    EXPECT_TRUE(made->IsClassCRC(LKF_InteractiveGenComponent::GetClassCRCStatic()));
    EXPECT_TRUE(made->IsClassCRC(ActorComponent::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<LKF_Vehicle*>(made)->getItemType(), LKF_Vehicle::ItemType_Vehicle);
    delete made;
    EXPECT_TRUE(planeTemplate.IsClassCRC(LKF_Vehicle_Template::GetClassCRCStatic()));
    EXPECT_FALSE(m_template.IsClassCRC(LKF_Plane_Template::GetClassCRCStatic()));
    ActorComponent* car = m_template.createComponent();
    EXPECT_FALSE(car->IsClassCRC(LKF_Plane::GetClassCRCStatic()));
    delete car;
}

TEST_F(VehicleTest, APlaneAndAVehicleLoadedFromTheSameDataDriveAlike)
{
    flatFloor();
    // The data: written by a tuned vehicle, read by both.
    LKF_Vehicle source;
    source.m_forwardSpeed = 6.0f;
    source.m_backwardSpeed = 2.5f;
    source.m_speedInertia = 0.5f;
    source.m_hitPoints = 2;
    source.m_useSuspension = true;
    source.m_suspensionRate = 0.5f;
    const std::vector<u8> data = vehicleBytes(source, ESerialize_Data_Save);

    LKF_Vehicle* car = vehicle<LKF_Vehicle>(0.0f);
    LKF_Plane* plane = vehicle<LKF_Plane>(0.0f);
    ASSERT_TRUE(vehicleRead(data, *car, ESerialize_Data_Load));
    ASSERT_TRUE(vehicleRead(data, *plane, ESerialize_Data_Load));
    start(car);
    start(plane);
    m_destroyOnExit.push_back(car);
    m_destroyOnExit.push_back(plane);
    EXPECT_FLOAT_EQ(plane->m_forwardSpeed, 6.0f);
    EXPECT_TRUE(plane->m_useSuspension);

    LKF_Vehicle* both[] = {car, plane};
    for (LKF_Vehicle* v : both)
        v->SetDriverInside(true);
    const u32 script[] = {GameActions::Right, GameActions::Right, 0, GameActions::Left, GameActions::Left, 0,
                          GameActions::Right};
    Actor* gunner = placed("gunner", Vec3d(10.0f, 0.0f, 0.0f));
    LKF_EventHit blast = hitOf(HitType::explosion, gunner->getRef());
    for (u32 action : script)
    {
        for (LKF_Vehicle* v : both)
        {
            if (action != 0)
                v->Receive(0, 1.0f, StringID(action));
            v->Update(1.0f / 30.0f);
            v->getActor()->GetComponent<StickToPolylinePhysComponent>()->Update(1.0f / 30.0f);
        }
        EXPECT_EQ(car->getPreviousSpeed(), plane->getPreviousSpeed());
        EXPECT_EQ(car->getActor()->get2DPos(), plane->getActor()->get2DPos());
        EXPECT_EQ(car->getActor()->getAngle(), plane->getActor()->getAngle());
    }
    EXPECT_NE(car->getPreviousSpeed(), Vec2d(0.0f, 0.0f));
    for (LKF_Vehicle* v : both)
        v->getActor()->onEvent(&blast);
    EXPECT_EQ(car->GetHitCount(), plane->GetHitCount());
    EXPECT_EQ(plane->GetHitCount(), 1u);
}
} // namespace
