// The combat objects: a thrown object's flight over a flat floor (mirrored
// speed, rebound force, rest), its hits, the grenade's fuse and launch, the
// breakable's hit sequences, the throwable that breaks, the mine and its
// light, and the barbed wire's cuts.

#include "FxPlayRecorder.h"
#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Mine.h"
#include "LKF/GPE/MineLightComponent.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>
#include <memory>

namespace ZOR::ItemWorldTest
{
namespace
{
// Exposes the forces the physics component has been handed.
struct ForceProbe : StickToPolylinePhysComponent
{
    const Vec2d& force() const { return m_force; }
};

// Records the hits (type, sender) an actor receives.
struct HitRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* hit = IRTTIObject::SafeDynamicCast<LKF_EventHit>(event, LKF_EventHit::GetClassCRCStatic()))
        {
            types.push_back(static_cast<i32>(hit->getHitType()));
            senders.push_back(hit->getSender());
            directions.push_back(hit->getDirection());
        }
    }
    std::vector<i32> types;
    std::vector<ObjectRef> senders;
    std::vector<Vec2d> directions;
};

// An animation component that records the animations asked of it (name
// and restart flag) and answers that the last one asked is playing.
struct AnimRequests : AnimLightComponent
{
    bool setAnim(const StringID& name, u32, bool resetTime, u32) override
    {
        requests.emplace_back(name, resetTime);
        return true;
    }
    u32 getNumAnimsPlaying() const override { return requests.empty() ? 0u : 1u; }
    StringID getAnimsPlayingName(u32) const override { return requests.empty() ? StringID() : requests.back().first; }
    std::vector<std::pair<StringID, bool>> requests;
};

// Counts the broadcasts of one class.
struct Counter : IEventListener
{
    void onEvent(Event*) override { ++count; }
    u32 count = 0;
};
} // namespace

class CombatObjects : public ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        registerItemEvents<LKF_EventSound, LKF_EventFear, QD2_EventDigEnable>();
        m_previousBroadcasts = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_broadcasts;
        m_world = std::make_unique<PhysWorld>();
    }
    void TearDown() override
    {
        for (auto& line : m_polylines)
            m_world->removeEnvironmentPolyLine(line.get());
        m_polylines.clear();
        m_world.reset();
        Singletons::get().m_eventManager = m_previousBroadcasts;
        ItemWorld::TearDown();
    }

    PolyLine* floor(f32 y)
    {
        m_polylines.push_back(std::make_unique<PolyLine>());
        PolyLine* line = m_polylines.back().get();
        line->addPoint(Vec2d(-50.0f, y));
        line->addPoint(Vec2d(50.0f, y));
        line->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(line, 2, 0.0f);
        return line;
    }

    // Added after the usable item: an actor deletes its components in order,
    // and the item's destructor still looks at its siblings.
    ForceProbe* addPhysics(Actor* actor, f32 radius = 0.25f)
    {
        m_physTemplate.m_radius = radius;
        auto* phys = new ForceProbe();
        phys->setActor(actor);
        phys->setTemplate(&m_physTemplate);
        actor->addComponent(phys);
        phys->onActorLoaded(Pickable::HotReloadType());
        phys->updateCurrentGravity();
        return phys;
    }

    HitPhantomDetectorComponent* addDetector(Actor* actor) { return add<HitPhantomDetectorComponent>(actor); }

    // A target actor whose hits are recorded.
    Actor* addTarget(f32 x, f32 y, HitRecorder& recorder, f32 depth = 0.0f)
    {
        Actor* target = addActor(x, y, depth);
        target->registerEvent(LKF_EventHit::GetClassCRCStatic(), &recorder);
        return target;
    }

    static void loadItem(LKF_InteractiveGenComponent* item)
    {
        item->onFinalizeLoad();
        item->onBecomeActive();
    }

    static LKF_EventHit hitFrom(const Actor* sender, HitType type)
    {
        LKF_EventHit hit;
        if (sender != nullptr)
        {
            hit.setSender(sender->getRef());
            hit.setActivator(sender->getRef());
        }
        hit.setHitType(type);
        return hit;
    }

    EventManager m_broadcasts;
    EventManager* m_previousBroadcasts = nullptr;
    std::unique_ptr<PhysWorld> m_world;
    std::vector<std::unique_ptr<PolyLine>> m_polylines;
    StickToPolylinePhysComponent_Template m_physTemplate;
};

// ---------------------------------------------------------------- throwable

TEST_F(CombatObjects, AThrownObjectBouncesOffTheFloorWithAMirroredSpeedAndComesToRest)
{
    floor(0.0f);
    Actor* stone = addActor(0.0f, 2.0f);
    auto* throwable = add<LKF_ThrowableObject>(stone);
    ForceProbe* phys = addPhysics(stone);
    loadItem(throwable);
    Counter noises;
    m_broadcasts.registerEvent(LKF_EventSound::GetClassCRCStatic(), &noises);

    throwable->startThrow();
    EXPECT_TRUE(phys->hasFlag(StickToPolylinePhysComponent::Flag_StickDisabled));
    phys->addImpulse(Vec2d(6.0f, 4.0f));
    const f32 dt = 1.0f / 30.0f;
    bool bounced = false;
    u32 frames = 0;
    for (; frames < 600; ++frames)
    {
        const Vec2d before = throwable->getLastSpeed();
        phys->UpdateFixedDT(dt);
        const i32 blocked = throwable->getBlockedCount();
        const Vec2d mirrored = throwable->getImpactSpeed();
        throwable->Update(dt);
        if (!bounced && blocked > 0)
        {
            bounced = true;
            // Flat floor: the speed of the fall, its vertical part turned up.
            EXPECT_NEAR(mirrored.x, before.x, 1e-3f);
            EXPECT_NEAR(mirrored.y, -before.y, 1e-3f);
            ASSERT_GT(mirrored.sqrnorm(), 4.0f);
            EXPECT_NEAR(phys->getSpeed().x, mirrored.x * 0.6f, 1e-3f);
            EXPECT_NEAR(phys->getSpeed().y, mirrored.y * 0.6f, 1e-3f);
            // Rebound force: (0.8 vx, max(vy, 60 * share)), each within the
            // template's bounds.
            const Vec2d c(mirrored.x * 0.8f, mirrored.y);
            const Vec2d e = c * (1.0f / c.norm());
            EXPECT_NEAR(phys->force().x, c.x, 1e-3f);
            EXPECT_NEAR(phys->force().y, std::max(c.y, e.y * 60.0f), 1e-3f);
            EXPECT_EQ(throwable->getBounceCount(), 1);
        }
        if (bounced && throwable->getBounceCount() > 0 && throwable->isFree() &&
            !phys->hasFlag(StickToPolylinePhysComponent::Flag_StickDisabled))
            break;
    }
    ASSERT_TRUE(bounced);
    ASSERT_LT(frames, 600u) << "the object never came to rest";
    EXPECT_TRUE(throwable->isThrown()) << "it stays thrown at rest";
    EXPECT_GT(stone->get2DPos().x, 1.0f) << "it flew right";
    EXPECT_NEAR(stone->get2DPos().y, 0.25f, 0.05f) << "it lies on the floor";
    EXPECT_NEAR(std::fmod(std::fabs(stone->getAngle()), 3.14159265f), 0.0f, 1e-4f) << "laid flat";
    EXPECT_EQ(noises.count, 0u) << "no sound component: silent bounces";
    m_broadcasts.unregisterEvent(LKF_EventSound::GetClassCRCStatic(), &noises);
}

TEST_F(CombatObjects, ABlockBeforeAnyMovingUpdateIsTakenAsAFallAtSpeedFour)
{
    PolyLine* ground = floor(0.0f);
    Actor* stone = addActor(0.0f, 0.2f);
    auto* throwable = add<LKF_ThrowableObject>(stone);
    ForceProbe* phys = addPhysics(stone);
    loadItem(throwable);
    throwable->startThrow();
    // An update at rest: no moving speed recorded yet.
    throwable->Update(1.0f / 30.0f);
    EXPECT_EQ(throwable->getLastSpeed(), Vec2d(0.0f, 0.0f));
    EventBlockedByPolyline blocked;
    blocked.setPolyline(ground->getRef());
    blocked.setEdgeIndex(0);
    stone->onEvent(&blocked);
    EXPECT_EQ(throwable->getBlockedCount(), 1);
    EXPECT_NEAR(throwable->getImpactSpeed().x, 0.0f, 1e-5f);
    EXPECT_NEAR(throwable->getImpactSpeed().y, 4.0f, 1e-5f);
    throwable->collisionManagement();
    EXPECT_NEAR(phys->getSpeed().x, 0.0f, 1e-6f);
    EXPECT_NEAR(phys->getSpeed().y, 2.4f, 1e-5f);
    EXPECT_NEAR(phys->force().x, 0.0f, 1e-6f);
    EXPECT_NEAR(phys->force().y, 60.0f, 1e-4f);

    // Moving away from the edge, or a stale polyline: nothing.
    throwable->Update(0.0f);
    EventBlockedByPolyline stale;
    stale.setEdgeIndex(0);
    stone->onEvent(&stale);
    EXPECT_EQ(throwable->getBlockedCount(), 0);
}

// Off a vertical wall the speed (3, 1) mirrors to (-3, 1): the object
// leaves at (-1.8, 0.6) with the force (-2.4, 60 x 1 / 2.6), the vertical
// force raised to its minimum share. A slide on the ground is braked by the
// speed factor only once the object has bounced.
TEST_F(CombatObjects, AThrownObjectMirrorsOffAWallAndBrakesItsSlideOnlyAfterABounce)
{
    m_polylines.push_back(std::make_unique<PolyLine>());
    PolyLine* wall = m_polylines.back().get();
    wall->addPoint(Vec2d(1.0f, -5.0f));
    wall->addPoint(Vec2d(1.0f, 5.0f));
    wall->executeRecomputeData();
    Actor* stone = addActor(0.0f, 0.0f);
    auto* throwable = add<LKF_ThrowableObject>(stone);
    ForceProbe* phys = addPhysics(stone);
    loadItem(throwable);
    throwable->startThrow();

    phys->setSpeed(Vec2d(3.0f, 0.05f));
    throwable->Update(0.0f);
    EXPECT_EQ(phys->getSpeed(), Vec2d(3.0f, 0.05f)) << "no braking before a bounce";

    phys->setSpeed(Vec2d(3.0f, 1.0f));
    throwable->Update(0.0f);
    EventBlockedByPolyline blocked;
    blocked.setPolyline(wall->getRef());
    blocked.setEdgeIndex(0);
    stone->onEvent(&blocked);
    EXPECT_NEAR(throwable->getImpactSpeed().x, -3.0f, 1e-5f);
    EXPECT_NEAR(throwable->getImpactSpeed().y, 1.0f, 1e-5f);
    throwable->collisionManagement();
    EXPECT_EQ(throwable->getBounceCount(), 1);
    EXPECT_NEAR(phys->getSpeed().x, -1.8f, 1e-5f);
    EXPECT_NEAR(phys->getSpeed().y, 0.6f, 1e-5f);
    EXPECT_NEAR(phys->force().x, -2.4f, 1e-5f);
    EXPECT_NEAR(phys->force().y, 60.0f / 2.6f, 1e-4f);

    throwable->Update(0.0f); // the frame ends: the contact is forgotten
    struct Slide
    {
        Vec2d speed;
        Vec2d after;
    };
    const Slide slides[] = {{Vec2d(3.0f, 0.05f), Vec2d(1.8f, 0.03f)},
                            {Vec2d(-2.0f, -0.06f), Vec2d(-1.2f, -0.036f)},
                            {Vec2d(3.0f, 0.07f), Vec2d(3.0f, 0.07f)}};
    for (const Slide& slide : slides)
    {
        phys->setSpeed(slide.speed);
        throwable->collisionManagement();
        EXPECT_NEAR(phys->getSpeed().x, slide.after.x, 1e-6f) << slide.speed.y;
        EXPECT_NEAR(phys->getSpeed().y, slide.after.y, 1e-6f) << slide.speed.y;
    }
}

TEST_F(CombatObjects, AThrowHitsEachQualifyingActorOnceUntilGrabbedAgain)
{
    Actor* stone = addActor(0.0f, 0.0f);
    auto* throwable = add<LKF_ThrowableObject>(stone);
    HitPhantomDetectorComponent* detector = addDetector(stone);
    loadItem(throwable);
    HitRecorder nearLever, farLever, wheel, plain;
    Actor* lever1 = addTarget(0.8f, 0.0f, nearLever);
    add<LKF_Lever>(lever1);
    Actor* lever2 = addTarget(0.9f, 0.0f, farLever);
    add<LKF_Lever>(lever2);
    Actor* wheelActor = addTarget(5.0f, 0.0f, wheel);
    add<LKF_Wheel>(wheelActor);
    Actor* other = addTarget(1.0f, 0.0f, plain);
    for (Actor* actor : {lever1, lever2, wheelActor, other})
        detector->m_actorsInside.push_back(ActorRef(actor->getRef()));

    throwable->checkHit();
    EXPECT_TRUE(nearLever.types.empty()) << "not thrown: nothing is hit";
    throwable->startThrow();
    throwable->checkHit();
    throwable->checkHit();
    EXPECT_EQ(nearLever.types, std::vector<i32>{1}) << "0.64 < 0.74";
    EXPECT_TRUE(farLever.types.empty()) << "0.81 is too far for a lever";
    EXPECT_EQ(wheel.types, std::vector<i32>{1}) << "a wheel at any distance";
    EXPECT_TRUE(plain.types.empty());
    ASSERT_EQ(wheel.directions.size(), 1u);
    EXPECT_EQ(wheel.directions[0], Vec2d(5.0f, 0.0f)) << "not normalised";

    throwable->onGrab();
    throwable->startThrow();
    throwable->checkHit();
    EXPECT_EQ(wheel.types.size(), 2u) << "a new throw hits anew";
}

// A reactive background character is hit only while its hit flag is set and
// it stands within 0.05 of the object's depth, that distance included.
TEST_F(CombatObjects, AThrowHitsAReactiveCharacterOnlyNearItsDepth)
{
    struct Case
    {
        f32 depth;
        bool hittable;
        bool hit;
    };
    const Case cases[] = {
        {0.05f, true, true}, {-0.05f, true, true}, {0.06f, true, false}, {-0.0501f, true, false}, {0.0f, false, false}};
    for (const Case& c : cases)
    {
        Actor* stone = addActor(0.0f, 0.0f);
        auto* throwable = add<LKF_ThrowableObject>(stone);
        HitPhantomDetectorComponent* detector = addDetector(stone);
        loadItem(throwable);
        HitRecorder recorder;
        Actor* reactive = addTarget(2.0f, 0.0f, recorder, c.depth);
        add<LKF_Actor_Rea>(reactive)->m_hittable = c.hittable;
        detector->m_actorsInside.push_back(ActorRef(reactive->getRef()));
        throwable->startThrow();
        throwable->checkHit();
        EXPECT_EQ(recorder.types, c.hit ? std::vector<i32>{1} : std::vector<i32>{}) << c.depth << " " << c.hittable;
    }
}

TEST_F(CombatObjects, APlayersThrowFliesSmallUntilItsFirstBounceUnlessTheOptionKeepsItsSize)
{
    struct Case
    {
        const char* name;
        bool player;
        bool keepRadius;
        f32 radius;
    };
    const Case cases[] = {{"player", true, false, 0.05f},
                          {"player keeping the radius", true, true, 1.0f},
                          {"anyone else", false, false, 1.0f}};
    for (const Case& c : cases)
    {
        Actor* stone = addActor(0.0f, 5.0f);
        auto* throwable = add<LKF_ThrowableObject>(stone);
        ForceProbe* phys = addPhysics(stone);
        loadItem(throwable);
        Actor* thrower = addActor(-1.0f, 0.0f);
        if (c.player)
            add<LKF_Tavish>(thrower)->m_optKeepThrowRadius = c.keepRadius;
        throwable->startThrow();
        throwable->setThrower(ActorRef(thrower->getRef()));
        throwable->Update(1.0f / 30.0f);
        EXPECT_EQ(phys->m_radiusMultiplier, c.radius) << c.name;
    }
}

// ---------------------------------------------------------------- grenade

TEST_F(CombatObjects, AGrenadeFuseWarnsFrightensExplodesAndRemovesTheActor)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* grenade = add<LKF_Grenade>(actor);
    HitPhantomDetectorComponent* detector = addDetector(actor);
    loadItem(grenade);
    Counter fear;
    m_broadcasts.registerEvent(LKF_EventFear::GetClassCRCStatic(), &fear);
    HitRecorder victim;
    Actor* victimActor = addTarget(3.0f, 4.0f, victim);
    detector->m_actorsInside.push_back(ActorRef(victimActor->getRef()));

    grenade->startThrow();
    EXPECT_EQ(grenade->getFuseTime(), 0.0f);
    EXPECT_EQ(grenade->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
    // Frames of 0.1 s: the fear at 2 s, the explosion at 4 s, the
    // destruction at 8 s.
    struct Mark
    {
        u32 frames;
        bool fear;
        bool exploded;
        bool destroyed;
    };
    const Mark marks[] = {{19, false, false, false}, {21, true, false, false}, {39, true, false, false},
                          {41, true, true, false},   {79, true, true, false},  {81, true, true, true}};
    u32 frames = 0;
    for (const Mark& mark : marks)
    {
        for (; frames < mark.frames; ++frames)
            grenade->Update(0.1f);
        EXPECT_EQ(fear.count, mark.fear ? 1u : 0u) << mark.frames;
        EXPECT_EQ(grenade->hasExploded(), mark.exploded) << mark.frames;
        EXPECT_EQ(actor->hasStatus(Pickable::Status_DestructionRequested), mark.destroyed) << mark.frames;
    }
    EXPECT_EQ(victim.types, std::vector<i32>{2}) << "one explosion hit";
    ASSERT_EQ(victim.directions.size(), 1u);
    EXPECT_NEAR(victim.directions[0].x, 0.6f, 1e-5f);
    EXPECT_NEAR(victim.directions[0].y, 0.8f, 1e-5f);
    EXPECT_TRUE(detector->isDisabled());
    EXPECT_EQ(detector->getActorsInsideCount(), 0u);
    // At rest after the explosion it stays busy.
    grenade->EndRebound();
    EXPECT_EQ(grenade->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
    m_broadcasts.unregisterEvent(LKF_EventFear::GetClassCRCStatic(), &fear);
}

// The explosion hit points from the grenade to each actor, as a unit
// vector; an actor 0.00001 or less from the grenade's centre gets no
// direction at all.
TEST_F(CombatObjects, AGrenadeExplosionHitPointsAwayUnlessTheActorSitsOnTheGrenade)
{
    struct Case
    {
        Vec2d grenade;
        Vec2d victim;
        Vec2d direction;
    };
    const Case cases[] = {{Vec2d(0.0f, 0.0f), Vec2d(0.00001f, 0.0f), Vec2d(0.0f, 0.0f)},
                          {Vec2d(0.0f, 0.0f), Vec2d(0.0f, -0.000005f), Vec2d(0.0f, 0.0f)},
                          {Vec2d(0.0f, 0.0f), Vec2d(0.00002f, 0.0f), Vec2d(1.0f, 0.0f)},
                          {Vec2d(2.0f, 1.0f), Vec2d(-1.0f, 5.0f), Vec2d(-0.6f, 0.8f)}};
    for (const Case& c : cases)
    {
        Actor* actor = addActor(c.grenade.x, c.grenade.y);
        auto* grenade = add<LKF_Grenade>(actor);
        HitPhantomDetectorComponent* detector = addDetector(actor);
        loadItem(grenade);
        HitRecorder victim;
        Actor* victimActor = addTarget(c.victim.x, c.victim.y, victim);
        detector->m_actorsInside.push_back(ActorRef(victimActor->getRef()));
        grenade->explode();
        ASSERT_EQ(victim.directions.size(), 1u) << c.victim.x << "," << c.victim.y;
        EXPECT_NEAR(victim.directions[0].x, c.direction.x, 1e-6f) << c.victim.x << "," << c.victim.y;
        EXPECT_NEAR(victim.directions[0].y, c.direction.y, 1e-6f) << c.victim.x << "," << c.victim.y;
    }
}

// The warning animations follow the burning fuse: the first once it has
// burnt more than warning1Time, the second past warning2Time, the third past
// warning3Time (each asked once, without restarting it), then the explosion
// animation, after which no warning is asked again.
TEST_F(CombatObjects, AGrenadeFuseStepsThroughItsWarningAnimations)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* anim = add<AnimRequests>(actor);
    auto* grenade = add<LKF_Grenade>(actor);
    grenade->m_warning1Time = 0.5f;
    loadItem(grenade);
    grenade->Update(0.25f);
    EXPECT_TRUE(anim->requests.empty()) << "an unlit fuse warns of nothing";

    grenade->startThrow();
    const StringID none;
    const StringID first(LKF_Grenade::k_animWarning1);
    const StringID second(LKF_Grenade::k_animWarning2);
    const StringID third(LKF_Grenade::k_animWarning3);
    const StringID boom(LKF_Grenade::k_animExplosion);
    // Frames of 0.25 s (exact in binary): the animation playing after each,
    // up to the explosion at 4 s and past it.
    const StringID expected[] = {none,  none,  first, first, second, second, second, second, third, third,
                                 third, third, third, third, third,  boom,   boom,   boom,   boom};
    u32 frame = 0;
    for (const StringID& playing : expected)
    {
        grenade->Update(0.25f);
        ++frame;
        EXPECT_EQ(anim->getAnimsPlayingName(0), playing) << "fuse at " << 0.25f * frame;
    }
    const std::vector<std::pair<StringID, bool>> asked = {
        {first, false}, {second, false}, {third, false}, {boom, false}};
    EXPECT_EQ(anim->requests, asked);
}

TEST_F(CombatObjects, GrenadeHitsByKind)
{
    struct Case
    {
        HitType type;
        bool fromPlayer;
        bool lit;
        bool exploded;
    };
    const Case cases[] = {
        {HitType::barbedWire, false, false, false},   {HitType::hitFlag8, false, false, false},
        {HitType::playerStrike, false, false, false}, {HitType::hitFlags14, false, false, false},
        {HitType::vehicle, false, false, false},      {HitType::all, false, false, false},
        {HitType::harmless, false, true, false},      {HitType::harmlessImpact, false, true, false},
        {HitType::explosion, false, true, true},      {HitType::impact, false, true, true},
        {HitType::explosion, true, false, false},
    };
    for (const Case& c : cases)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* grenade = add<LKF_Grenade>(actor);
        HitPhantomDetectorComponent* detector = addDetector(actor);
        loadItem(grenade);
        HitRecorder hitterHits;
        Actor* hitter = addTarget(1.0f, 0.0f, hitterHits);
        if (c.fromPlayer)
            add<LKF_Tavish>(hitter);
        detector->m_actorsInside.push_back(ActorRef(hitter->getRef()));
        LKF_EventHit hit = hitFrom(hitter, c.type);
        actor->onEvent(&hit);
        const i32 type = static_cast<i32>(c.type);
        EXPECT_EQ(grenade->getFuseTime() >= 0.0f, c.lit) << type;
        EXPECT_EQ(grenade->hasExploded(), c.exploded) << type;
        if (c.exploded)
        {
            EXPECT_EQ(grenade->getFuseTime(), grenade->getFuseLimit()) << type;
            EXPECT_TRUE(hitterHits.types.empty()) << "the explosion spares the last hitter";
        }
        if (c.fromPlayer)
        {
            EXPECT_EQ(grenade->getLastHitter(), ActorRef(hitter->getRef()));
        }
        // Its own hits are ignored.
        LKF_EventHit own = hitFrom(actor, HitType::explosion);
        if (!c.exploded)
        {
            actor->onEvent(&own);
            EXPECT_FALSE(grenade->hasExploded()) << type;
        }
    }
}

TEST_F(CombatObjects, AScriptedLaunchAimsAtTheSenderAndALaunchOfNoDurationDoesNothing)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* grenade = add<LKF_Grenade>(actor);
    loadItem(grenade);
    Actor* sender = addActor(10.0f, 0.0f);
    EventGeneric launch;
    launch.setSender(sender->getRef());
    launch.setId(StringID(LKF_Grenade::k_launchEvent));
    actor->onEvent(&launch);
    EXPECT_NEAR(grenade->getLaunchSpeed().x, 10.0f / 1.3f, 1e-4f);
    EXPECT_NEAR(grenade->getLaunchSpeed().y, 0.5f * 30.0f * 1.69f / 1.3f, 1e-3f);
    EXPECT_FLOAT_EQ(grenade->getLaunchTimer(), 1.3f);
    // The arc reaches the sender: stepped in small steps to the hand-over.
    for (u32 i = 0; i < 200 && grenade->getLaunchTimer() > 0.0f; ++i)
        grenade->Update(0.01f);
    EXPECT_TRUE(grenade->isThrown());
    EXPECT_NEAR(actor->get2DPos().x, 10.0f * 1.2f / 1.3f, 0.1f);
    EXPECT_EQ(grenade->getFuseTime(), -1.0f) << "the launch's bool is false: the fuse stays out";

    // (P - X - 0.5 g T^2) / T to the float, for a sender at (3, -1).
    Actor* aimed = addActor(0.0f, 0.0f);
    auto* exact = add<LKF_Grenade>(aimed);
    loadItem(exact);
    Actor* below = addActor(3.0f, -1.0f);
    launch.setSender(below->getRef());
    aimed->onEvent(&launch);
    EXPECT_EQ(exact->getLaunchSpeed().x, 2.30769229f);
    EXPECT_EQ(exact->getLaunchSpeed().y, 18.7307682f);
    launch.setSender(sender->getRef());

    Actor* second = addActor(0.0f, 0.0f);
    auto* still = add<LKF_Grenade>(second);
    still->m_launchDuration = 0.0f;
    loadItem(still);
    second->onEvent(&launch);
    still->Update(0.1f);
    EXPECT_TRUE(std::isfinite(second->get2DPos().x) && std::isfinite(second->get2DPos().y));
    EXPECT_EQ(second->get2DPos(), Vec2d(0.0f, 0.0f));
    EXPECT_LE(still->getLaunchTimer(), 0.0f);
}

// ---------------------------------------------------------------- breakable

TEST_F(CombatObjects, ABreakableSequenceSendsItsStepsThenDestroy)
{
    Actor* wall = addActor(0.0f, 0.0f);
    auto* breakable = add<LKF_Breakable>(wall);
    Recorder own;
    wall->registerEvent(EventGeneric::GetClassCRCStatic(), &own);
    Recorder child;
    addLinkedChild(wall, "debris", child, {EventGeneric::GetClassCRCStatic()});
    LKF_BreakableSequence sequence;
    for (u32 i = 0; i < 3; ++i)
    {
        LKF_BreakableParams step;
        step.m_hitType = static_cast<i32>(HitType::explosion);
        step.m_cooldown = 0.5f;
        auto* event = new EventGeneric();
        event->setId(StringID(i == 2 ? "fall" : "shake"));
        step.m_events.push_back(event);
        sequence.m_steps.push_back(step);
    }
    breakable->getSequences().push_back(sequence);
    breakable->onFinalizeLoad();

    Actor* hitter = addActor(0.0f, 0.0f);
    LKF_EventHit hit = hitFrom(hitter, HitType::explosion);
    LKF_EventHit refused = hitFrom(hitter, HitType::impact);
    wall->onEvent(&refused);
    EXPECT_TRUE(own.ids.empty()) << "no shared bit";
    for (u32 i = 0; i < 3; ++i)
    {
        wall->onEvent(&hit);
        wall->onEvent(&hit); // within the cool-down: ignored
        breakable->Update(0.6f);
    }
    const std::vector<StringID> expected = {StringID("HIT1"), StringID("HIT2"), StringID(LKF_Breakable::k_brokenEvent)};
    EXPECT_EQ(own.ids, expected);
    EXPECT_EQ(child.ids, (std::vector<StringID>{StringID("shake"), StringID("shake"), StringID("fall")}));
    EXPECT_TRUE(breakable->isBroken());
    wall->onEvent(&hit);
    EXPECT_EQ(own.ids.size(), 3u) << "a broken object ignores hits";
    wall->unregisterEvent(EventGeneric::GetClassCRCStatic(), &own);
}

TEST_F(CombatObjects, BreakableStepsMatchHitsByBitsAndHeight)
{
    struct Case
    {
        i32 stepType;
        HitType hit;
        f32 hitterY; // NaN: no activator
        bool taken;
    };
    const f32 none = std::nanf("");
    const Case cases[] = {
        {4, HitType::playerStrike, 0.0f, true}, {8, HitType::playerStrike, 0.0f, true},
        {0, HitType::none, 0.0f, true},         {2, HitType::none, 0.0f, false},
        {-1, HitType::impact, 0.0f, true},      {4, HitType::barbedWire, -1.5f, false},
        {4, HitType::barbedWire, -1.0f, true},  {4, HitType::barbedWire, none, false},
    };
    for (const Case& c : cases)
    {
        Actor* wall = addActor(0.0f, 0.0f);
        auto* breakable = add<LKF_Breakable>(wall);
        LKF_BreakableSequence sequence;
        LKF_BreakableParams step;
        step.m_hitType = c.stepType;
        sequence.m_steps.push_back(step);
        breakable->getSequences().push_back(sequence);
        breakable->onFinalizeLoad();
        LKF_EventHit hit = hitFrom(nullptr, c.hit);
        if (!std::isnan(c.hitterY))
            hit.setActivator(addActor(0.0f, c.hitterY)->getRef());
        wall->onEvent(&hit);
        EXPECT_EQ(breakable->isBroken(), c.taken) << c.stepType << " / " << static_cast<i32>(c.hit);
    }
}

TEST_F(CombatObjects, AFlatBreakableDescriptionBecomesSequences)
{
    struct Case
    {
        i32 hitType;
        i32 hitCount;
        std::vector<std::vector<i32>> steps; // hit types per sequence
        std::vector<bool> repeat;
    };
    const Case cases[] = {
        {14, 3, {{2}, {12, 12, 12}}, {false, false}},
        {14, -2, {{2}, {12}}, {false, true}},
        {4, 0, {{4}}, {false}},
        {8, 6, {{8, 8, 8, 8, 8, 8}}, {false}},
    };
    for (const Case& c : cases)
    {
        Actor* wall = addActor(0.0f, 0.0f);
        auto* breakable = add<LKF_Breakable>(wall);
        LKF_BreakableFlatDescription flat;
        flat.m_hitType = c.hitType;
        flat.m_hitCount = c.hitCount;
        for (u32 i = 0; i < 4; ++i)
        {
            flat.m_anims[i] = StringID(100u + i);
            auto* event = new EventGeneric();
            event->setId(StringID(200u + i));
            flat.m_events[i] = event;
        }
        flat.m_finalAnim = StringID(300u);
        flat.m_finalEvent = new EventGeneric();
        breakable->convertFlatDescription(flat);
        const auto& converted = breakable->getConvertedSequences();
        ASSERT_EQ(converted.size(), c.steps.size()) << c.hitType << "/" << c.hitCount;
        for (u32 q = 0; q < converted.size(); ++q)
        {
            const LKF_BreakableSequence& sequence = converted[q];
            EXPECT_EQ(sequence.m_repeatStep, c.repeat[q]);
            ASSERT_EQ(sequence.m_steps.size(), c.steps[q].size());
            for (u32 k = 0; k < sequence.m_steps.size(); ++k)
            {
                const LKF_BreakableParams& step = sequence.m_steps[k];
                EXPECT_EQ(step.m_hitType, c.steps[q][k]);
                const bool last = k + 1 == sequence.m_steps.size();
                // The last step gets the final animation and the final
                // event; the first four others their own; the rest nothing.
                const StringID anim = last ? StringID(300u) : (k < 4 ? StringID(100u + k) : StringID());
                EXPECT_EQ(step.m_anim, anim) << k;
                EXPECT_EQ(step.m_events.size(), last || k < 4 ? 1u : 0u) << k;
                if (!last && k < 4)
                {
                    ASSERT_EQ(step.m_events.size(), 1u);
                    EXPECT_NE(step.m_events[0], flat.m_events[k]) << "a deep copy";
                    EXPECT_EQ(static_cast<EventGeneric*>(step.m_events[0])->getId(), StringID(200u + k));
                }
            }
        }
    }
}

TEST_F(CombatObjects, AFlatBreakableDescriptionSurvivesCooking)
{
    Actor* source = addActor(0.0f, 0.0f);
    auto* from = add<LKF_Breakable>(source);
    LKF_BreakableFlatDescription flat;
    flat.m_hitType = 14;
    flat.m_hitCount = 3;
    flat.m_finalAnim = StringID("collapse");
    from->convertFlatDescription(flat);
    Actor* target = addActor(0.0f, 0.0f);
    auto* to = add<LKF_Breakable>(target);
    ASSERT_TRUE(BinaryClone<LKF_Breakable>(from, to, ESerialize_Data_Save, ESerialize_Data_Load));
    to->onFinalizeLoad();
    ASSERT_EQ(to->getSequences().size(), 2u);
    EXPECT_EQ(to->getSequences()[0].m_steps.size(), 1u);
    EXPECT_EQ(to->getSequences()[1].m_steps.size(), 3u);
    EXPECT_EQ(to->getAnimDestroyedAtCheckpoint(), StringID("collapse"));
    Actor* hitter = addActor(0.0f, 0.0f);
    LKF_EventHit explosion = hitFrom(hitter, HitType::explosion);
    target->onEvent(&explosion);
    EXPECT_TRUE(to->isBroken()) << "an explosion breaks it at once";
}

TEST_F(CombatObjects, ABreakableCopiesItsCookedSequencesButNotItsCheckpointState)
{
    Actor* source = addActor(0.0f, 0.0f);
    auto* from = add<LKF_Breakable>(source);
    LKF_BreakableSequence sequence;
    LKF_BreakableParams step;
    step.m_hitType = 12;
    step.m_anim = StringID("crack");
    step.m_cooldown = 1.5f;
    step.m_cameraShake = 3;
    auto* event = new EventGeneric();
    event->setId(StringID("rubble"));
    step.m_events.push_back(event);
    sequence.m_steps.push_back(step);
    sequence.m_steps.push_back(step);
    sequence.m_repeatStep = true;
    sequence.m_stepIndex = 1;
    sequence.m_cooldownTimer = 0.7f;
    from->getSequences().push_back(sequence);
    from->m_destroyActorWhenBroken = true;

    Actor* target = addActor(0.0f, 0.0f);
    auto* to = add<LKF_Breakable>(target);
    ASSERT_TRUE(BinaryClone<LKF_Breakable>(from, to, ESerialize_Data_Save, ESerialize_Data_Load));
    ASSERT_EQ(to->getSequences().size(), 1u);
    const LKF_BreakableSequence& copy = to->getSequences()[0];
    EXPECT_TRUE(copy.m_repeatStep);
    EXPECT_EQ(copy.m_stepIndex, 0u) << "checkpoint state is not cooked data";
    EXPECT_EQ(copy.m_cooldownTimer, 0.0f);
    ASSERT_EQ(copy.m_steps.size(), 2u);
    EXPECT_EQ(copy.m_steps[1].m_hitType, 12);
    EXPECT_EQ(copy.m_steps[1].m_cooldown, 1.5f);
    EXPECT_EQ(copy.m_steps[1].m_cameraShake, 3u);
    ASSERT_EQ(copy.m_steps[1].m_events.size(), 1u);
    EXPECT_EQ(static_cast<EventGeneric*>(copy.m_steps[1].m_events[0])->getId(), StringID("rubble"));
    EXPECT_TRUE(to->m_destroyActorWhenBroken);
    EXPECT_EQ(to->getAnimDestroyedAtCheckpoint(), StringID("crack")) << "the last step's animation";

    // The forced break.
    to->onFinalizeLoad();
    EventGeneric force;
    force.setId(StringID(LKF_Breakable::k_forcedBreak));
    target->onEvent(&force);
    EXPECT_TRUE(to->isBroken());
}

// ---------------------------------------------------------------- throwable that breaks

TEST_F(CombatObjects, AThrowableThatBreaksBreaksOnAHitAndFreezesFourSecondsLater)
{
    Actor* vase = addActor(0.0f, 0.0f);
    auto* breakable = add<LKF_ThrowableAndBreakable>(vase);
    ForceProbe* phys = addPhysics(vase);
    loadItem(breakable);
    LKF_EventHit harmless = hitFrom(addActor(1.0f, 0.0f), HitType::harmless);
    vase->onEvent(&harmless);
    EXPECT_TRUE(breakable->isEnabled()) << "a harmless hit never breaks it";
    breakable->setBreakable(false);
    LKF_EventHit hit = hitFrom(addActor(1.0f, 0.0f), HitType::harmlessImpact);
    vase->onEvent(&hit);
    EXPECT_TRUE(breakable->isEnabled()) << "held by the dog";
    breakable->setBreakable(true);
    vase->onEvent(&hit);
    EXPECT_FALSE(breakable->isEnabled());
    EXPECT_TRUE(phys->getDisabled());
    EXPECT_EQ(breakable->getStatus(), LKF_InteractiveGenComponent::Status_Taken);
    EXPECT_FLOAT_EQ(breakable->getBreakTimer(), 4.0f);
    for (u32 i = 0; i < 39; ++i)
        breakable->Update(0.1f);
    EXPECT_TRUE(vase->isRunning());
    breakable->Update(0.11f);
    EXPECT_FALSE(vase->isRunning()) << "paused four seconds after breaking";
    EXPECT_EQ(breakable->getSoundAreaRadius(), 11.0f);
}

TEST_F(CombatObjects, AThrownThrowableThatBreaksBreaksAtItsFirstContactWithoutBouncing)
{
    floor(0.0f);
    Actor* vase = addActor(0.0f, 2.0f);
    auto* breakable = add<LKF_ThrowableAndBreakable>(vase);
    ForceProbe* phys = addPhysics(vase);
    loadItem(breakable);
    breakable->startThrow();
    phys->addImpulse(Vec2d(3.0f, 0.0f));
    for (u32 i = 0; i < 120 && breakable->isEnabled(); ++i)
    {
        phys->UpdateFixedDT(1.0f / 30.0f);
        breakable->Update(1.0f / 30.0f);
    }
    EXPECT_FALSE(breakable->isEnabled()) << "it broke";
    EXPECT_EQ(breakable->getBounceCount(), 0) << "no bounce before breaking";
    EXPECT_TRUE(phys->getDisabled());
    EXPECT_FALSE(breakable->isThrown());
    EXPECT_EQ(vase->getAngle(), 0.0f);
}

// ---------------------------------------------------------------- mine

TEST_F(CombatObjects, AMineIgnoresWhoeverWasInsideAtActivation)
{
    Actor* mineActor = addActor(0.0f, 0.0f);
    auto* mine = add<LKF_Mine>(mineActor);
    HitPhantomDetectorComponent* detector = addDetector(mineActor);
    HitRecorder standing, dog, newcomer, other;
    Actor* standingActor = addTarget(1.0f, 0.0f, standing);
    Actor* dogActor = addTarget(-1.0f, 0.0f, dog);
    add<DOGController>(dogActor);
    Actor* newcomerActor = addTarget(0.0f, 2.0f, newcomer);
    detector->m_actorsInside.push_back(ActorRef(standingActor->getRef()));
    mine->onFinalizeLoad();
    mine->onBecomeActive();

    mine->Update(0.1f);
    mine->Update(0.1f);
    EXPECT_FALSE(mine->isExploded()) << "already inside at activation";
    detector->m_actorsInside.push_back(ActorRef(dogActor->getRef()));
    mine->Update(0.1f);
    EXPECT_FALSE(mine->isExploded()) << "the dog never sets it off";
    // One leaves, one enters: the count is unchanged.
    detector->m_actorsInside.clear();
    detector->m_actorsInside.push_back(ActorRef(dogActor->getRef()));
    detector->m_actorsInside.push_back(ActorRef(newcomerActor->getRef()));
    mine->Update(0.1f);
    EXPECT_FALSE(mine->isExploded()) << "same count: nothing";
    detector->m_actorsInside.push_back(ActorRef(standingActor->getRef()));
    mine->Update(0.1f);
    EXPECT_TRUE(mine->isExploded());
    EXPECT_TRUE(mine->isExploding());
    EXPECT_EQ(standing.types, std::vector<i32>{2}) << "it came back in";
    EXPECT_TRUE(newcomer.types.empty());
    EXPECT_TRUE(dog.types.empty());

    // A vehicle's hit does not set a mine off; any other does, hitting no one.
    Actor* second = addActor(5.0f, 0.0f);
    auto* hitMine = add<LKF_Mine>(second);
    hitMine->onFinalizeLoad();
    LKF_EventHit vehicle = hitFrom(standingActor, HitType::vehicle);
    second->onEvent(&vehicle);
    EXPECT_FALSE(hitMine->isExploded());
    LKF_EventHit harmless = hitFrom(standingActor, HitType::harmless);
    second->onEvent(&harmless);
    EXPECT_TRUE(hitMine->isExploded());
    EXPECT_EQ(standing.types.size(), 1u);
}

// Everyone who newly enters the detector in one frame sets the mine off and
// gets an explosion hit pointing away from the mine (no direction 0.00001
// or less from its centre); the dog, another mine or a breakable object
// gets none.
TEST_F(CombatObjects, AMineHitsEveryNewcomerOfTheFrameAwayFromItsCentre)
{
    Actor* mineActor = addActor(0.0f, 0.0f);
    auto* mine = add<LKF_Mine>(mineActor);
    HitPhantomDetectorComponent* detector = addDetector(mineActor);
    HitRecorder onTop, above, crate;
    Actor* onTopActor = addTarget(0.00001f, 0.0f, onTop);
    Actor* aboveActor = addTarget(0.0f, 3.0f, above);
    Actor* crateActor = addTarget(4.0f, 0.0f, crate);
    add<LKF_Breakable>(crateActor);
    mine->onFinalizeLoad();
    mine->onBecomeActive();
    mine->Update(0.1f);
    for (Actor* actor : {crateActor, onTopActor, aboveActor})
        detector->m_actorsInside.push_back(ActorRef(actor->getRef()));
    mine->Update(0.1f);
    EXPECT_TRUE(mine->isExploded());
    EXPECT_EQ(onTop.directions, std::vector<Vec2d>{Vec2d(0.0f, 0.0f)});
    EXPECT_EQ(above.directions, std::vector<Vec2d>{Vec2d(0.0f, 1.0f)});
    EXPECT_TRUE(crate.types.empty());
    // Reactivated, a spent mine stays spent.
    mine->onBecomeActive();
    EXPECT_FALSE(mine->isExploding());
    EXPECT_TRUE(mine->isExploded());
}

TEST_F(CombatObjects, AMineLightFlashesOnEveryHitButAHarmlessOne)
{
    FxPlayRecorder audio;
    FXControllerComponent_Template fxTemplate;
    FxPlayRecorder::addControls(fxTemplate, {StringID(MineLightComponent::k_lightFx)});
    Actor* actor = addActor(0.0f, 0.0f);
    auto* light = add<MineLightComponent>(actor);
    auto* fx = add<FXControllerComponent>(actor, &fxTemplate);
    audio.addSoundComponent(*actor, {StringID(MineLightComponent::k_lightFx)});
    fx->onActorLoaded(Pickable::HotReloadType_None);
    light->onActorLoaded(Pickable::HotReloadType_None);
    LKF_EventHit harmless = hitFrom(nullptr, HitType::harmless);
    actor->onEvent(&harmless);
    EXPECT_TRUE(FxPlayRecorder::playing(*fx).empty());
    LKF_EventHit cut = hitFrom(nullptr, HitType::harmlessImpact);
    actor->onEvent(&cut);
    EXPECT_EQ(FxPlayRecorder::playing(*fx), std::vector<StringID>{StringID(MineLightComponent::k_lightFx)});
    light->onStartDestroy(false);
    fx->onStartDestroy(false);
}

// ---------------------------------------------------------------- barbed wire

TEST_F(CombatObjects, BarbedWireBreaksAfterItsDrawnCuts)
{
    Seeder::getSharedSeeder().setSeed(82);
    for (u32 round = 0; round < 12; ++round)
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* wire = add<LKF_BarbedWire>(actor);
        loadItem(wire);
        const u32 required = wire->getRequiredCuts();
        ASSERT_GE(required, 3u);
        ASSERT_LE(required, 5u);
        LKF_EventHit shake = hitFrom(nullptr, HitType::harmlessImpact);
        actor->onEvent(&shake);
        EXPECT_EQ(wire->getCuts(), 0u) << "not a cut";
        LKF_EventHit cut = hitFrom(nullptr, HitType::barbedWire);
        for (u32 i = 1; i < required; ++i)
        {
            EXPECT_FALSE(wire->getIsCloseToBreak()) << i;
            actor->onEvent(&cut);
            EXPECT_FALSE(wire->isBroken());
            // Before the last cut, the player picks its breaking animation.
            EXPECT_EQ(wire->getIsCloseToBreak(), i == required - 1) << i;
        }
        actor->onEvent(&cut);
        EXPECT_TRUE(wire->isBroken());
        EXPECT_TRUE(wire->isActivated());
        actor->onEvent(&cut);
        EXPECT_EQ(wire->getCuts(), required) << "a broken wire ignores hits";
    }
}

TEST_F(CombatObjects, BarbedWireVehiclesTwoStagesAndBoundsTheWrongWayRound)
{
    Actor* single = addActor(0.0f, 0.0f);
    auto* wire = add<LKF_BarbedWire>(single);
    Recorder child;
    addLinkedChild(single, "gate", child, {EventGeneric::GetClassCRCStatic()});
    auto* opened = new EventGeneric();
    opened->setId(StringID("opened"));
    wire->setBrokenEvent(opened);
    loadItem(wire);
    LKF_EventHit vehicle = hitFrom(nullptr, HitType::vehicle);
    single->onEvent(&vehicle);
    EXPECT_TRUE(wire->isBroken());
    EXPECT_EQ(child.ids, std::vector<StringID>{StringID("opened")});

    Actor* twoStage = addActor(3.0f, 0.0f);
    auto* stages = add<LKF_BarbedWire>(twoStage);
    stages->m_wireKind = LKF_BarbedWire::WireKind_TwoStage;
    loadItem(stages);
    twoStage->onEvent(&vehicle);
    EXPECT_FALSE(stages->isBroken()) << "a vehicle ends the first phase only";
    EXPECT_EQ(stages->getStage(), 1u);
    twoStage->onEvent(&vehicle);
    EXPECT_TRUE(stages->isBroken());

    struct Bounds
    {
        u32 min, max, required;
    };
    for (const Bounds& b : {Bounds{6, 5, 6}, Bounds{4, 3, 4}, Bounds{2, 2, 2}, Bounds{9, 0, 9}})
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* bounded = add<LKF_BarbedWire>(actor);
        bounded->m_minCuts = b.min;
        bounded->m_maxCuts = b.max;
        loadItem(bounded);
        EXPECT_EQ(bounded->getRequiredCuts(), b.required) << b.min << ".." << b.max;
    }
    // A wire needing no cut opens on the next one: it is close to breaking
    // from the start (one less than nothing does not wrap round).
    Actor* none = addActor(0.0f, 0.0f);
    auto* open = add<LKF_BarbedWire>(none);
    open->m_minCuts = 0;
    open->m_maxCuts = 0;
    loadItem(open);
    EXPECT_EQ(open->getRequiredCuts(), 0u);
    EXPECT_TRUE(open->getIsCloseToBreak());
}

// A two-stage wire is close to breaking only in its second phase, from the
// cut before the one that breaks it; a second phase needing no cut is close
// from its start.
TEST_F(CombatObjects, ATwoStageBarbedWireIsCloseToBreakingBeforeItsLastCut)
{
    for (u32 required : {0u, 1u, 3u})
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* wire = add<LKF_BarbedWire>(actor);
        wire->m_wireKind = LKF_BarbedWire::WireKind_TwoStage;
        wire->m_minCuts = required;
        wire->m_maxCuts = required;
        loadItem(wire);
        LKF_EventHit cut = hitFrom(nullptr, HitType::barbedWire);
        for (u32 cuts = 0; wire->getStage() == 0; ++cuts)
        {
            ASSERT_LE(cuts, required);
            EXPECT_FALSE(wire->getIsCloseToBreak()) << required << ": first phase, cut " << cuts;
            actor->onEvent(&cut);
        }
        for (u32 cuts = 0; !wire->isBroken(); ++cuts)
        {
            ASSERT_LE(cuts, required);
            EXPECT_EQ(wire->getIsCloseToBreak(), cuts + 1 >= required) << required << ": second phase, cut " << cuts;
            actor->onEvent(&cut);
        }
    }
}
// The animation each situation plays, by kind and stage: becoming active
// (intact or broken), a cut that does not end the phase, the cut that ends
// it, and any other hit.
TEST_F(CombatObjects, BarbedWireAnimationsByKindAndStage)
{
    enum Step
    {
        Activate,
        Cut,
        Vehicle,
        Other
    };
    struct Expected
    {
        Step step;
        u32 anim;
    };
    const std::vector<Expected> single = {
        {Activate, 0x7C442065u}, {Other, 0xB865BCD5u}, {Cut, 0x4AE1969Cu}, {Cut, 0x7E165E3Cu}, {Activate, 0xC22D2B0Du}};
    const std::vector<Expected> twoStage = {{Activate, 0x37476929u}, {Other, 0xFEB34A9Eu},    {Cut, 0x01BEF316u},
                                            {Cut, 0xB8AA87CDu},      {Activate, 0xB8AA87CDu}, {Other, 0x88B83A03u},
                                            {Cut, 0xBEB32878u},      {Vehicle, 0xE4190341u},  {Activate, 0x75C07090u}};
    for (u32 kind : {u32(LKF_BarbedWire::WireKind_SingleStage), u32(LKF_BarbedWire::WireKind_TwoStage)})
    {
        Actor* actor = addActor(0.0f, 0.0f);
        auto* anim = add<AnimRequests>(actor);
        auto* wire = add<LKF_BarbedWire>(actor);
        wire->m_wireKind = kind;
        wire->m_minCuts = 2;
        wire->m_maxCuts = 2;
        wire->onFinalizeLoad();
        u32 index = 0;
        for (const Expected& e : kind == LKF_BarbedWire::WireKind_TwoStage ? twoStage : single)
        {
            LKF_EventHit cut = hitFrom(nullptr, index % 2 == 0 ? HitType::impact : HitType::barbedWire);
            LKF_EventHit vehicle = hitFrom(nullptr, HitType::vehicle);
            LKF_EventHit other = hitFrom(nullptr, index % 2 == 0 ? HitType::hitFlag8 : HitType::harmlessImpact);
            if (e.step == Activate)
                wire->onBecomeActive();
            else
                actor->onEvent(e.step == Cut ? &cut : e.step == Vehicle ? &vehicle : &other);
            ASSERT_FALSE(anim->requests.empty());
            EXPECT_EQ(anim->requests.back().first, StringID(e.anim)) << "kind " << kind << ", step " << index;
            ++index;
        }
        EXPECT_TRUE(wire->isBroken()) << kind;
    }
}

TEST_F(CombatObjects, ABrokenBarbedWireStaysBrokenAcrossACheckpoint)
{
    Actor* actor = addActor(0.0f, 0.0f);
    auto* wire = add<LKF_BarbedWire>(actor);
    loadItem(wire);
    LKF_EventHit vehicle = hitFrom(nullptr, HitType::vehicle);
    actor->onEvent(&vehicle);
    ASSERT_TRUE(wire->isBroken());
    // Reloaded from a checkpoint that kept the broken flag.
    wire->onFinalizeLoad();
    EXPECT_FALSE(wire->isActivated());
    wire->onCheckpointLoaded();
    EXPECT_TRUE(wire->isActivated());
    EXPECT_FALSE(wire->isEnabled()) << "it can no longer be used";
    LKF_EventHit cut = hitFrom(nullptr, HitType::barbedWire);
    const u32 cuts = wire->getCuts();
    actor->onEvent(&cut);
    EXPECT_EQ(wire->getCuts(), cuts);
}
} // namespace ZOR::ItemWorldTest
