// Bullets and their launcher: the force that holds a bullet's speed against
// gravity, its nose against the level's edges (never its launcher's) and
// against actors of faction 2, the hits that leave it untouched, the
// off-screen timer, the touch pull's degenerate settings, the bullet
// without physics, and a launcher that holds a pooled bullet and fires it.

#include "CombatWorld.h"
#include "SkeletalRig.h"

#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"
#include "QD2/gameplay_2/AI/Bullet/QD2_BulletLauncherComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "gameplay/AI/Actions/AIIdleAction.h"
#include "gameplay/AI/Behaviors/AIPlayActionsBehavior.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/AIManager.h"

#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"
#include "engine/hooks/WorldGameplayHooks.h"
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace ZOR
{
namespace
{
using namespace ZOR::CombatWorldTest;

const char* const k_bulletPath = "world/test/bullet.tpl";

// Hands out bullets (a physics component and a bullet of the fixture's
// template) for paths naming a bullet, else what the combat pools give.
class BulletPools : public CombatPools
{
public:
    static ActorSpawnPoolsBase* make() { return new BulletPools(); }
    Actor* spawnActor(SpawnActorInfo& info) const override
    {
        const std::string path = info.path.getBasename();
        if (path.find("bullet") == std::string::npos || !sourced.insert(path).second)
        {
            if (path.find("bullet") == std::string::npos)
                return CombatPools::spawnActor(info);
            auto* actor = new Actor();
            actors.push_back(actor);
            auto* phys = attach<PhysComponent>(actor);
            auto* bullet = attach<QD2_BulletAIComponent>(actor);
            bullet->setTemplate(s_template);
            phys->onActorLoaded(Pickable::HotReloadType_None);
            bullet->onActorLoaded(Pickable::HotReloadType_None);
            bullet->onFinalizeLoad();
            actor->registerEvent(EventGeneric::GetClassCRCStatic(), &s_opened);
            paths[actor] = path;
            spawned.push_back(actor);
            return actor;
        }
        auto* source = new Actor();
        actors.push_back(source);
        return source;
    }
    // The actors that received EventGeneric "open", in order.
    struct OpenRecorder : IEventListener
    {
        void onEvent(Event* event) override
        {
            const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic());
            if (generic != nullptr && generic->getId() == StringID("open"))
                opened.push_back(generic->getSender());
        }
        std::vector<ObjectRef> opened;
    };
    static const QD2_BulletAIComponent_Template* s_template;
    static OpenRecorder s_opened;
};
const QD2_BulletAIComponent_Template* BulletPools::s_template = nullptr;
BulletPools::OpenRecorder BulletPools::s_opened;

struct BulletPunchRecorder : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(PunchStim::GetClassCRCStatic()))
            punches.push_back(*static_cast<const PunchStim*>(event));
    }
    std::vector<PunchStim> punches;
};

// A launcher on an animated actor whose bone "muzzle" sits at (1, -2) from
// its root (BulletTest::rig fills it in).
struct RiggedLauncher
{
    // One frame: the launcher first, then its animation.
    void step()
    {
        launcher->Update(1.0f / 30.0f);
        anim->Update(1.0f / 30.0f);
    }

    AnimLightComponent_Template animTemplate;
    test::SkeletalRig rig{{"root", "muzzle"}};
    Actor* actor = nullptr;
    AnimLightComponent* anim = nullptr;
    QD2_BulletLauncherComponent* launcher = nullptr;
};

class BulletTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        registerItemEvents<PunchStim, TouchStim, QD2_EventSetDirection, QD2_EventBulletLaunch,
                           QD2_EventFlyingPlatformReaction, QD2_EventInstantKill, QD2_EventDelayKill,
                           QD2_EventShieldGlobalActivation>();
        // The bullet pools in place of the combat ones.
        Singletons::get().m_actorsManager = m_previousActors;
        m_actorsManager.reset();
        ZOR::Test::setEngineHookEntry(&WorldGameplayHooks::makeSpawnPools, &BulletPools::make);
        m_actorsManager = std::make_unique<ActorsManager>();
        Singletons::get().m_actorsManager = m_actorsManager.get();
        AIManager::create();
    }
    void TearDown() override
    {
        CombatWorld::TearDown();
        AIManager::destroy();
        BulletPools::s_template = nullptr;
        BulletPools::s_opened.opened.clear();
    }

    // A bullet template with its seven behaviours and the given speed.
    QD2_BulletAIComponent_Template& bulletTemplate(f32 speed = 4.0f)
    {
        QD2_BulletAIComponent_Template& tpl = m_templates.emplace_back();
        for (TemplateAIBehavior*& behavior : tpl.m_behaviors)
            behavior = new AIPlayActionsBehavior_Template();
        tpl.m_speed = speed;
        return tpl;
    }

    QD2_BulletAIComponent* bullet(const QD2_BulletAIComponent_Template& tpl, const Vec3d& pos, bool withPhysics = true)
    {
        Actor* actor = placed("bullet", pos);
        PhysComponent* phys = withPhysics ? add<PhysComponent>(actor, &m_physTemplate) : nullptr;
        auto* ai = add<QD2_BulletAIComponent>(actor, &tpl);
        if (phys != nullptr)
            phys->onActorLoaded(Pickable::HotReloadType_None);
        ai->onActorLoaded(Pickable::HotReloadType_None);
        ai->onFinalizeLoad();
        m_destroyOnExit.push_back(ai);
        return ai;
    }

    static PhysComponent* physOf(const QD2_BulletAIComponent* ai)
    {
        return ai->getActor()->GetComponent<PhysComponent>();
    }

    static void fire(QD2_BulletAIComponent* ai, const Actor* from, const Vec2d& dir)
    {
        QD2_EventSetDirection event;
        event.setSender(from != nullptr ? from->getRef() : ObjectRef());
        event.setDirection(dir);
        ai->getActor()->onEvent(&event);
    }

    // An actor of the faction with a phantom, whose punches are recorded.
    Actor* target(const Vec3d& pos, u32 faction)
    {
        Actor* actor = placed("target", pos);
        AIManager::s_instance->addActor(actor->getRef(), DepthRange(pos.z))->m_faction = faction;
        phantom(actor);
        actor->registerEvent(PunchStim::GetClassCRCStatic(), &m_punches.emplace_back());
        return actor;
    }

    // The launcher at (3, 1); each track plays its frames once, except
    // "idle", which loops.
    void rig(RiggedLauncher& r, const QD2_BulletLauncherComponent_Template& tpl,
             std::initializer_list<std::pair<const char*, u32>> tracks)
    {
        r.actor = placed("launcher", Vec3d(3.0f, 1.0f, 0.0f));
        r.anim = add<AnimLightComponent>(r.actor, &r.animTemplate);
        r.launcher = add<QD2_BulletLauncherComponent>(r.actor, &tpl);
        for (ActorComponent* component : r.actor->getComponents())
            component->onActorLoaded(Pickable::HotReloadType_None);
        for (const auto& [name, frames] : tracks)
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
            track.lastFrame = frames;
            r.rig.addTrack(track);
        }
        r.rig.attach(*r.anim);
        for (const auto& [name, frames] : tracks)
            if (std::string(name) != "idle")
                const_cast<SubAnim_Template*>(r.anim->getSubAnimSet().getSubAnim(StringID(name))->getTemplate())
                    ->m_loop = false;
        r.anim->Update(0.0f);
        r.launcher->onFinalizeLoad();
        r.launcher->onSceneActive();
        r.launcher->onBecomeActive();
    }

    std::deque<QD2_BulletAIComponent_Template> m_templates;
    std::deque<BulletPunchRecorder> m_punches;
    PhysComponent_Template m_physTemplate;
};

TEST_F(BulletTest, TheFlightForceReachesTheTargetSpeedAndCancelsGravity)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(4.0f);
    Actor* launcher = placed("launcher", Vec3d(-5.0f, 0.0f, 0.0f));
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    PhysComponent* phys = physOf(ai);
    fire(ai, launcher, Vec2d(0.0f, 2.0f)); // a direction of length 2: twice the speed
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_TRUE(ai->isFlying());
    EXPECT_EQ(ai->getLauncherRef(), launcher->getRef());
    EXPECT_EQ(phys->getSpeed(), Vec2d(0.0f, 8.0f));
    EXPECT_NEAR(ai->getActor()->getAngle(), 3.14159265f / 2.0f, 1e-5f);

    phys->setSpeed(Vec2d(1.0f, 7.0f));
    phys->resetForces();
    ai->Update(0.1f);
    const Vec2d g = ai->getGravity();
    ASSERT_LT(g.y, 0.0f) << "the world pulls down";
    EXPECT_NEAR(phys->getForce().x, (0.0f - 1.0f) / 0.1f - g.x, 1e-3f);
    EXPECT_NEAR(phys->getForce().y, (8.0f - 7.0f) / 0.1f - g.y, 1e-3f);

    // No step, no force; held in a launcher, no force.
    phys->resetForces();
    ai->Update(0.0f);
    EXPECT_EQ(phys->getForce(), Vec2d(0.0f, 0.0f));
    QD2_EventBulletLaunch launch;
    ai->getActor()->onEvent(&launch);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Launch));
    ai->Update(0.1f);
    EXPECT_EQ(phys->getForce(), Vec2d(0.0f, 0.0f));
}

TEST_F(BulletTest, TheNoseDiesOnALevelEdgeButNeverOnItsLaunchersOwn)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    Actor* launcher = placed("launcher", Vec3d(-5.0f, 0.0f, 0.0f));
    // The launcher's own wall right where the nose is.
    ground({Vec2d(2.0f, -3.0f), Vec2d(2.0f, 3.0f)}, launcher);
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(1.0f, 0.0f, 0.0f));
    fire(ai, launcher, Vec2d(1.0f, 0.0f));
    ai->Update(0.02f);
    EXPECT_FALSE(ai->isDying());
    EXPECT_FALSE(ai->getEnvironmentDeath());
    EXPECT_TRUE(ai->isFlying());

    // Held in a launcher, a level edge does not end it either.
    ground({Vec2d(2.5f, -3.0f), Vec2d(2.5f, 3.0f)});
    QD2_EventBulletLaunch launch;
    ai->getActor()->onEvent(&launch);
    ai->Update(0.02f);
    EXPECT_FALSE(ai->isDying());

    fire(ai, launcher, Vec2d(1.0f, 0.0f));
    ai->Update(0.02f);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Death));
    EXPECT_TRUE(ai->getEnvironmentDeath());
    EXPECT_FALSE(ai->isFlying());
    EXPECT_TRUE(physOf(ai)->getDisabled());
    EXPECT_EQ(ai->getHealth(), 0);

    // Dead, it is not fired again; back at its start and flying again, it
    // still remembers the edge.
    fire(ai, launcher, Vec2d(1.0f, 0.0f));
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Death));
    ai->resetToInitPos();
    ai->start();
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_TRUE(ai->getEnvironmentDeath());
}

TEST_F(BulletTest, AnotherActorsPolylineEndsTheFlight)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    Actor* launcher = placed("launcher", Vec3d(-5.0f, 0.0f, 0.0f));
    Actor* platform = placed("platform", Vec3d(3.0f, 0.0f, 0.0f));
    ground({Vec2d(2.0f, -3.0f), Vec2d(2.0f, 3.0f)}, platform);
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(1.0f, 0.0f, 0.0f));
    fire(ai, launcher, Vec2d(1.0f, 0.0f));
    ai->Update(0.02f);
    EXPECT_TRUE(ai->isDying());
    EXPECT_TRUE(ai->getEnvironmentDeath());
}

TEST_F(BulletTest, OnlyFactionTwoCountsAtTheNose)
{
    struct Case
    {
        const char* what;
        u32 faction;
        bool punchOnContact;
        bool dieAfterPunch;
        bool vanishOnFaction2;
        bool punchFaction2;
        size_t punches;
        QD2_BulletAIComponent::BehaviorSlot after;
    };
    const Case cases[] = {
        {"punch and die", 2u, true, true, false, false, 1u, QD2_BulletAIComponent::Bhv_Death},
        {"punch and fly on", 2u, true, false, false, false, 1u, QD2_BulletAIComponent::Bhv_Fly},
        {"vanish without a punch", 2u, true, true, true, false, 0u, QD2_BulletAIComponent::Bhv_Vanish},
        {"two punches", 2u, true, true, false, true, 2u, QD2_BulletAIComponent::Bhv_Death},
        {"no punch asked", 2u, false, true, false, false, 0u, QD2_BulletAIComponent::Bhv_Death},
        {"another faction", 3u, true, true, false, false, 0u, QD2_BulletAIComponent::Bhv_Fly},
    };
    for (const Case& c : cases)
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_punchOnContact = c.punchOnContact;
        tpl.m_dieAfterPunch = c.dieAfterPunch;
        tpl.m_vanishOnFaction2 = c.vanishOnFaction2;
        tpl.m_punchFaction2 = c.punchFaction2;
        const f32 y = f32(m_punches.size()) * 10.0f;
        Actor* launcher = placed("launcher", Vec3d(-5.0f, y, 0.0f));
        target(Vec3d(1.5f, y, 0.0f), c.faction);
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, y, 0.0f));
        fire(ai, launcher, Vec2d(1.0f, 0.0f));
        ai->Update(0.02f);
        const BulletPunchRecorder& punches = m_punches.back();
        ASSERT_EQ(punches.punches.size(), c.punches) << c.what;
        for (const PunchStim& punch : punches.punches)
        {
            EXPECT_EQ(punch.getSender(), ai->getActor()->getRef()) << c.what;
            EXPECT_EQ(punch.getHitSource(), launcher->getRef()) << c.what;
            EXPECT_EQ(punch.getHitLevel(), 1u) << c.what;
            EXPECT_EQ(punch.getPunchType(), PunchType_HurtingBounce) << c.what;
            EXPECT_EQ(punch.getDirection(), Vec2d(0.0f, 1.0f)) << c.what;
        }
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(c.after)) << c.what;
    }
}

TEST_F(BulletTest, ItsOwnLauncherOfFactionTwoNeverEndsTheFlight)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_punchOnContact = true;
    Actor* launcher = target(Vec3d(1.5f, 0.0f, 0.0f), 2u);
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    fire(ai, launcher, Vec2d(1.0f, 0.0f));
    ai->Update(0.02f);
    EXPECT_TRUE(m_punches.back().punches.empty());
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
}

TEST_F(BulletTest, HitsLeaveTheBulletUntouched)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    fire(ai, nullptr, Vec2d(1.0f, 0.0f));
    const i32 health = ai->getHealth();
    Actor* hitter = placed("hitter", Vec3d(1.0f, 0.0f, 0.0f));
    PunchStim punch;
    punch.setSender(hitter->getRef());
    punch.setHitLevel(3u);
    ai->getActor()->onEvent(&punch);
    TouchStim touch;
    touch.setSender(ai->getActor()->getRef());
    ai->getActor()->onEvent(&touch);
    EXPECT_EQ(ai->getHealth(), health);
    EXPECT_FALSE(ai->isDying());
}

TEST_F(BulletTest, NeverSeenOnScreenItGoesEightSecondsAfterLoading)
{
    CameraControllerManager::create<CameraControllerManager>(1);
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_checkOutOfScreen = true;
    tpl.m_limitedLifetime = false;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(500.0f, 500.0f, 0.0f));
    fire(ai, nullptr, Vec2d(1.0f, 0.0f));
    for (int i = 0; i < 15; ++i)
        ai->Update(0.5f);
    EXPECT_FALSE(gone(ai->getActor()));
    EXPECT_NEAR(ai->getOffScreenTimer(), 0.5f, 1e-4f);
    ai->Update(0.5f);
    // A level actor is switched off; a spawned one would be destroyed.
    EXPECT_TRUE(gone(ai->getActor()));
    EXPECT_FALSE(ai->wasSeenOnScreen());
    CameraControllerManager::destroy();
}

// The out-of-screen rule does not end the frame: a spawned bullet it destroys
// still runs out its lifetime in that frame.
TEST_F(BulletTest, TheFrameGoesOnAfterTheOutOfScreenRuleDestroysTheBullet)
{
    CameraControllerManager::create<CameraControllerManager>(1);
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_checkOutOfScreen = true;
    tpl.m_limitedLifetime = true;
    tpl.m_lifetime = 7.9f;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(500.0f, 500.0f, 0.0f));
    ai->getActor()->setStatusBits(Pickable::Status_LevelData, false);
    fire(ai, nullptr, Vec2d(1.0f, 0.0f));
    for (int i = 0; i < 15; ++i)
        ai->Update(0.5f);
    EXPECT_FALSE(gone(ai->getActor()));
    EXPECT_FALSE(ai->isDying());
    ai->Update(0.5f);
    EXPECT_TRUE(ai->getActor()->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_TRUE(ai->isDying());
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Vanish));
    CameraControllerManager::destroy();
    // The scene deletes the actor it was asked to destroy.
    m_actors.erase(std::find(m_actors.begin(), m_actors.end(), ai->getActor()));
}

TEST_F(BulletTest, DegenerateSteeringSettingsLeavePullAndTiltFinite)
{
    // A push-back band of no width (inner ratio 1).
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_blockOnActors = true;
        auto* circle = new PhysShapeCircle();
        circle->setRadius(1.0f);
        tpl.m_blockShape = circle;
        tpl.m_blockInnerRatio = 1.0f;
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        fire(ai, nullptr, Vec2d(1.0f, 0.0f));
        ai->addBlockContact(Vec2d(1.0f, 0.0f), 0.5f);
        const Vec2d force = ai->changeforceAccordingToNPC(Vec2d(10.0f, 3.0f), 0.1f);
        EXPECT_EQ(force, Vec2d(10.0f, 3.0f));
        // With a band, a blocker inside the inner radius takes all the push
        // towards it.
        tpl.m_blockInnerRatio = 0.5f;
        physOf(ai)->setSpeed(Vec2d(0.0f, 0.0f));
        EXPECT_EQ(ai->changeforceAccordingToNPC(Vec2d(10.0f, 3.0f), 0.1f), Vec2d(0.0f, 3.0f));
    }
    // Without a downward strength, without a pull distance, without a step.
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_dragForceDown = 0.0f;
        tpl.m_dragMaxDistance = 0.0f;
        tpl.m_limitedLifetime = false;
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        fire(ai, nullptr, Vec2d(1.0f, 0.0f));
        EventDRCTapped tap;
        tap.setWorldPos(Vec3d(3.0f, -2.0f, 0.0f));
        ai->getActor()->onEvent(&tap);
        EXPECT_EQ(tap.getResult(), 4u);
        EXPECT_TRUE(ai->isDragging());
        ai->Update(0.0f);
        ai->Update(0.1f);
        EXPECT_EQ(ai->getDragForce(), Vec2d(0.0f, 0.0f));
        ai->setDragForce(Vec2d(0.0f, -3.0f));
        const f32 tilt = ai->getDragAngle();
        ai->updateDragAngle(0.1f);
        EXPECT_EQ(ai->getDragAngle(), tilt);
        EXPECT_TRUE(std::isfinite(ai->getTouchSpeed()));
        const Vec2d pull = ai->computeDragForce(Vec3d(3.0f, -2.0f, 0.0f), 0.0f);
        EXPECT_TRUE(std::isfinite(pull.x) && std::isfinite(pull.y));
        physOf(ai)->resetForces();
        ai->Update(0.1f);
        EXPECT_TRUE(std::isfinite(physOf(ai)->getForce().x) && std::isfinite(physOf(ai)->getForce().y));
        EXPECT_TRUE(std::isfinite(ai->getActor()->getAngle()));
    }
}

TEST_F(BulletTest, TheFingerPullsWithAStrengthPerDirectionAndTiltsTheBullet)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(4.0f);
    tpl.m_dragForceLeft = 1.0f;
    tpl.m_dragForceRight = 2.0f;
    tpl.m_dragForceUp = 3.0f;
    tpl.m_dragForceDown = 0.5f;
    tpl.m_dragMaxDistance = 6.0f;
    tpl.m_dragRaise = 0.0f;
    tpl.m_dragForceDecay = 2.0f;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(1.0f, 1.0f, 0.0f));
    fire(ai, nullptr, Vec2d(1.0f, 0.0f));

    // Pull: the distance to the finger, capped at 6, over 6, times the
    // strength of its direction, times the speed 4. Tilt with dt 0.1 (the
    // rate 10 closes the whole gap): |q| / (0.5 * 4) * pi/4, signed by q
    // and by the pull's share along the flight.
    const struct
    {
        Vec3d finger;
        Vec2d pull;
        f32 tilt;
    } rows[] = {
        {Vec3d(4.0f, 13.0f, 0.0f), Vec2d(4.0f, 12.0f), 6.0f * 0.78539816f},
        {Vec3d(-11.0f, -2.0f, 0.0f), Vec2d(-4.0f, -1.0f), 0.5f * 0.78539816f},
        {Vec3d(-2.0f, 4.0f, 0.0f), Vec2d(-2.0f, 6.0f), -3.0f * 0.78539816f},
        {Vec3d(1.0f, 1.0f, 0.0f), Vec2d(0.0f, 0.0f), 0.0f},
    };
    for (const auto& row : rows)
    {
        const Vec2d pull = ai->computeDragForce(row.finger, 0.1f);
        EXPECT_NEAR(pull.x, row.pull.x, 1e-5f) << row.finger.x;
        EXPECT_NEAR(pull.y, row.pull.y, 1e-5f) << row.finger.x;
        ai->setDragForce(pull);
        ai->updateDragAngle(0.1f);
        EXPECT_NEAR(ai->getDragAngle(), row.tilt, 1e-5f) << row.finger.x;
    }

    // Released, the pull keeps its direction and loses 2 per second.
    ASSERT_FALSE(ai->isDragging());
    ai->setDragForce(Vec2d(3.0f, 4.0f));
    ai->updateDragForce(0.5f);
    EXPECT_NEAR(ai->getDragForce().x, 2.4f, 1e-5f);
    EXPECT_NEAR(ai->getDragForce().y, 3.2f, 1e-5f);
    ai->updateDragForce(10.0f);
    EXPECT_EQ(ai->getDragForce(), Vec2d(0.0f, 0.0f));
}

TEST_F(BulletTest, WithoutPhysicsTheBulletStaysInert)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_startOnLoad = true;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(ai->isInert());
    EXPECT_EQ(ai->getCurrentBehavior(), nullptr);
    QD2_EventBulletLaunch launch;
    ai->getActor()->onEvent(&launch);
    fire(ai, nullptr, Vec2d(0.0f, -1.0f));
    ai->Update(0.1f);
    EXPECT_EQ(ai->getCurrentBehavior(), nullptr);
    EXPECT_FALSE(ai->isFlying());
    EXPECT_EQ(ai->getDirection(), Vec2d(0.0f, -1.0f)) << "the direction is kept";
}

TEST_F(BulletTest, ALauncherHoldsAPooledBulletAndFiresItsQueueOneByOne)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(3.0f);
    tpl.m_collideWithEnvironment = false;
    BulletPools::s_template = &tpl;
    QD2_BulletLauncherComponent_Template launcherTpl;
    launcherTpl.m_bulletPath = Path(k_bulletPath);
    launcherTpl.m_launchDepthOffset = 0.5f;
    launcherTpl.m_launchSpeedFactor = 2.0f;
    Actor* actor = placed("launcher", Vec3d(3.0f, 1.0f, 0.0f));
    actor->setIsFlipped(true);
    auto* launcher = add<QD2_BulletLauncherComponent>(actor, &launcherTpl);
    launcher->onActorLoaded(Pickable::HotReloadType_None);
    launcher->onFinalizeLoad();
    launcher->onSceneActive();
    launcher->onBecomeActive();
    Actor* first = launcher->getNextBullet().getActor();
    ASSERT_NE(first, nullptr) << "one bullet ready from the pool";

    QD2_EventBulletLaunch launch;
    for (int i = 0; i < 3; ++i)
        actor->onEvent(&launch);
    EXPECT_EQ(launcher->getPendingLaunches(), 3u);

    launcher->Update(1.0f / 60.0f);
    ASSERT_EQ(launcher->getHeldBullet().getActor(), first);
    EXPECT_EQ(launcher->getState(), u32(QD2_BulletLauncherComponent::State_Launching));
    const auto* held = first->GetComponent<QD2_BulletAIComponent>();
    EXPECT_EQ(held->getCurrentBehavior(), held->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Launch));
    EXPECT_EQ(first->getPos(), Vec3d(3.0f, 1.0f, 0.5f));
    EXPECT_TRUE(first->isFlipped());
    EXPECT_TRUE(first->GetComponent<PhysComponent>()->getDisabled());
    EXPECT_NE(first->getScene(), nullptr);
    EXPECT_NE(launcher->getNextBullet().getActor(), first);

    // Held for the launch, then released to the left (flipped) at twice its
    // speed; the next launch follows.
    launcher->Update(1.0f / 60.0f);
    EXPECT_EQ(held->getCurrentBehavior(), held->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_EQ(held->getDirection(), Vec2d(-2.0f, 0.0f));
    EXPECT_EQ(held->getLauncherRef(), actor->getRef());
    EXPECT_EQ(first->GetComponent<PhysComponent>()->getSpeed(), Vec2d(-6.0f, 0.0f));
    EXPECT_FALSE(first->GetComponent<PhysComponent>()->getDisabled());
    EXPECT_FLOAT_EQ(first->getDepth(), 0.0f);
    EXPECT_EQ(launcher->getPendingLaunches(), 2u);
    ASSERT_NE(launcher->getHeldBullet().getActor(), nullptr);
    EXPECT_NE(launcher->getHeldBullet().getActor(), first);

    for (int i = 0; i < 6; ++i)
        launcher->Update(1.0f / 60.0f);
    EXPECT_EQ(launcher->getPendingLaunches(), 0u);
    EXPECT_EQ(launcher->getHeldBullet().getActor(), nullptr);
    u32 fired = 0;
    for (Actor* bullet : pools().spawnedOf("bullet"))
        fired += bullet->GetComponent<QD2_BulletAIComponent>()->isFlying() ? 1u : 0u;
    EXPECT_EQ(fired, 3u);

    // Leaving the update range drops the ready bullet and the queue.
    actor->onEvent(&launch);
    Actor* ready = launcher->getNextBullet().getActor();
    ASSERT_NE(ready, nullptr);
    launcher->onBecomeInactive();
    EXPECT_TRUE(ready->hasStatus(Pickable::Status_DestructionRequested));
    EXPECT_EQ(launcher->getPendingLaunches(), 0u);
    launcher->onStartDestroy(false);
}
TEST_F(BulletTest, ATapWakesASleepingBulletAHoldDoesNot)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_startAsleep = true;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Sleep));
    EventDRCHold hold;
    ai->getActor()->onEvent(&hold);
    EXPECT_EQ(hold.getResult(), 4u);
    EXPECT_TRUE(ai->isTouched());
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Sleep));
    EventDRCSwipeEnd end;
    ai->getActor()->onEvent(&end);
    EXPECT_FALSE(ai->isTouched());
    EXPECT_FALSE(ai->isDragging());
    EventDRCTapped tap;
    ai->getActor()->onEvent(&tap);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_TRUE(ai->isFlying());
    EXPECT_TRUE(ai->isTouched());
}

TEST_F(BulletTest, TheEndsOfItsAnimationsReachItThroughTheActionsOfItsBehaviours)
{
    // The end of the death animation sends a bullet that returns to its start
    // asleep to its appear behaviour; the marker reaches the bullet only
    // when one of its behaviours plays an action.
    for (const bool withAction : {false, true})
    {
        SCOPED_TRACE(withAction ? "an idle action in the death behaviour" : "behaviours without actions");
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_startAsleep = true;
        tpl.m_returnToStart = true;
        if (withAction)
            static_cast<AIPlayActionsBehavior_Template*>(tpl.m_behaviors[QD2_BulletAIComponent::Bhv_Death])
                ->m_actions.push_back(new AIIdleAction_Template());
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        ASSERT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Sleep));
        AnimGameplayEvent deathEnd;
        deathEnd.m_name = StringID(QD2_BulletAIComponent::Marker_DeathEnd);
        ai->getActor()->onEvent(&deathEnd);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(withAction ? QD2_BulletAIComponent::Bhv_Appear
                                                                           : QD2_BulletAIComponent::Bhv_Sleep));
    }
}

TEST_F(BulletTest, AsleepAndStartedOnLoadItFlies)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(2.0f);
    tpl.m_startAsleep = true;
    tpl.m_startOnLoad = true;
    QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_EQ(physOf(ai)->getSpeed(), Vec2d(2.0f, 0.0f)) << "along its look direction";
}

TEST_F(BulletTest, KillsByTouchAndByDelay)
{
    // A swipe's end with dieOnSwipeEnd: the death animation in the next update.
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_dieOnSwipeEnd = true;
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        fire(ai, nullptr, Vec2d(1.0f, 0.0f));
        EventDRCSwipeEnd end;
        ai->getActor()->onEvent(&end);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
        ai->Update(0.02f);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Death));
    }
    // A delayed kill without a delay of its own or the template's: the
    // death begins in the next update; with one, once it has run out. An
    // event delay of 0 takes the template's.
    const struct
    {
        f32 delay;
        f32 templateDelay;
    } kills[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 5.0f}};
    for (const auto& k : kills)
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_defaultKillDelay = k.templateDelay;
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        fire(ai, nullptr, Vec2d(1.0f, 0.0f));
        QD2_EventDelayKill kill;
        kill.setDelay(k.delay);
        ai->getActor()->onEvent(&kill);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_DelayedDeath));
        if (k.delay > 0.0f || k.templateDelay > 0.0f)
        {
            ai->Update(0.3f);
            EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_DelayedDeath))
                << k.delay << " " << k.templateDelay;
        }
        ai->Update(0.3f);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Death))
            << k.delay << " " << k.templateDelay;
    }
    // Instant kills only when the template accepts them.
    for (const bool accept : {false, true})
    {
        QD2_BulletAIComponent_Template& tpl = bulletTemplate();
        tpl.m_acceptInstantKill = accept;
        QD2_BulletAIComponent* ai = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
        fire(ai, nullptr, Vec2d(1.0f, 0.0f));
        QD2_EventInstantKill kill;
        ai->getActor()->onEvent(&kill);
        EXPECT_EQ(ai->isDying(), accept);
    }
}

TEST_F(BulletTest, OneShieldIsOutAtATime)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    tpl.m_shieldSystemUser = true;
    tpl.m_startAsleep = true;
    QD2_BulletAIComponent* a = bullet(tpl, Vec3d(0.0f, 0.0f, 0.0f));
    QD2_BulletAIComponent* b = bullet(tpl, Vec3d(0.0f, 5.0f, 0.0f));
    QD2_BulletAIComponent* c = bullet(tpl, Vec3d(0.0f, 10.0f, 0.0f));
    ASSERT_EQ(QD2_BulletAIComponent::getGlobalShieldSystemUsers().size(), 3u);
    // The others hide through their enabled flag; their running state, the
    // flag a pause clears, is left as it was.
    const auto expectShown = [&](bool shownA, bool shownB, bool shownC, const char* step)
    {
        const QD2_BulletAIComponent* shields[] = {a, b, c};
        const bool shown[] = {shownA, shownB, shownC};
        for (u32 i = 0; i < 3; ++i)
        {
            EXPECT_EQ(shields[i]->getActor()->isEnabled(), shown[i]) << step << ", shield " << i;
            EXPECT_TRUE(shields[i]->getActor()->isRunning()) << step << ", shield " << i;
        }
    };
    a->wakeUp();
    EXPECT_EQ(QD2_BulletAIComponent::getGlobalShieldSystemCurrentShield(), ActorRef(a->getActor()->getRef()));
    expectShown(true, false, false, "a woke up");
    b->wakeUp();
    EXPECT_EQ(QD2_BulletAIComponent::getGlobalShieldSystemCurrentShield(), ActorRef(b->getActor()->getRef()));
    expectShown(false, true, false, "b woke up: the previous shield hides too");
    QD2_BulletAIComponent::activateGlobalShieldSystemUsers(ActorRef(b->getActor()->getRef()), true);
    expectShown(true, true, true, "b released");
    EXPECT_FALSE(QD2_BulletAIComponent::getGlobalShieldSystemCurrentShield().isValid());
    b->wakeUp();
    QD2_BulletAIComponent::unregisterFromGlobalShieldSystem(ActorRef(b->getActor()->getRef()));
    EXPECT_EQ(QD2_BulletAIComponent::getGlobalShieldSystemUsers().size(), 2u);
    EXPECT_FALSE(QD2_BulletAIComponent::getGlobalShieldSystemCurrentShield().isValid());
}

TEST_F(BulletTest, ALauncherSendsOpenToEveryFourthBulletItPrepares)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate();
    BulletPools::s_template = &tpl;
    QD2_BulletLauncherComponent_Template launcherTpl;
    launcherTpl.m_bulletPath = Path(k_bulletPath);
    Actor* actor = placed("launcher", Vec3d(0.0f, 0.0f, 0.0f));
    auto* launcher = add<QD2_BulletLauncherComponent>(actor, &launcherTpl);
    launcher->m_sendOpenEvent = true;
    launcher->onActorLoaded(Pickable::HotReloadType_None);
    launcher->onFinalizeLoad();
    // The first, fifth and ninth receive it.
    std::vector<size_t> openedAfter;
    for (int i = 0; i < 10; ++i)
    {
        launcher->spawnBullet();
        ASSERT_NE(launcher->getNextBullet().getActor(), nullptr);
        openedAfter.push_back(BulletPools::s_opened.opened.size());
    }
    EXPECT_EQ(openedAfter, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    for (const ObjectRef& sender : BulletPools::s_opened.opened)
        EXPECT_EQ(sender, actor->getRef());
    launcher->onStartDestroy(false);
}

void setLauncher(QD2_BulletLauncherComponent_Template& tpl, const char* bone)
{
    tpl.m_bulletPath = Path(k_bulletPath);
    tpl.m_launchBone = StringID(bone);
    tpl.m_idleAnim = StringID("idle");
    tpl.m_launchAnim = StringID("launch");
}

TEST_F(BulletTest, ALauncherHoldsTheBulletAtItsBoneUntilTheLaunchAnimationEnds)
{
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(3.0f);
    tpl.m_collideWithEnvironment = false;
    BulletPools::s_template = &tpl;
    QD2_BulletLauncherComponent_Template launcherTpl;
    setLauncher(launcherTpl, "muzzle");
    RiggedLauncher rigged;
    rig(rigged, launcherTpl, {{"idle", 30u}, {"launch", 10u}});
    QD2_BulletLauncherComponent* launcher = rigged.launcher;
    Actor* actor = rigged.actor;
    AnimLightComponent* anim = rigged.anim;
    EXPECT_EQ(launcher->getState(), u32(QD2_BulletLauncherComponent::State_Idle));
    Actor* bullet = launcher->getNextBullet().getActor();
    ASSERT_NE(bullet, nullptr);
    const auto* ai = bullet->GetComponent<QD2_BulletAIComponent>();

    QD2_EventBulletLaunch launch;
    actor->onEvent(&launch);
    rigged.step();
    ASSERT_EQ(launcher->getHeldBullet().getActor(), bullet);
    u32 heldFrames = 0;
    while (launcher->getHeldBullet().getActor() == bullet && heldFrames < 100)
    {
        launcher->Update(1.0f / 30.0f);
        if (launcher->getHeldBullet().getActor() == bullet)
        {
            ++heldFrames;
            Vec2d muzzle;
            ASSERT_TRUE(anim->getBonePos(u32(anim->getBoneIndex(StringID("muzzle"))), muzzle));
            EXPECT_EQ(bullet->get2DPos(), muzzle) << heldFrames;
            EXPECT_NE(bullet->get2DPos(), actor->get2DPos()) << "the bone is off the root";
            EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Launch));
            EXPECT_TRUE(bullet->isEnabled());
        }
        anim->Update(1.0f / 30.0f);
    }
    EXPECT_GE(heldFrames, 5u) << "held while the launch plays";
    EXPECT_LT(heldFrames, 100u) << "released at its end";
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getBehaviorSlot(QD2_BulletAIComponent::Bhv_Fly));
    EXPECT_EQ(ai->getDirection(), Vec2d(1.0f, 0.0f));
    launcher->onStartDestroy(false);
}

// Becoming active enters idle: a launcher left launching or closing plays
// its idle animation; one left idle is already there and keeps what its
// animation component plays (here an animation set on it directly).
TEST_F(BulletTest, ALauncherBecomingActiveAgainPlaysItsIdleAnimation)
{
    using L = QD2_BulletLauncherComponent;
    struct Case
    {
        const char* name;
        void (*leave)(RiggedLauncher&);
        u32 stateLeft;
        const char* animAfter;
    };
    const Case cases[] = {
        {"idle", [](RiggedLauncher& r) { r.anim->setAnim(StringID("launch"), 0xFFFFFFFFu, false, 0); },
         u32(L::State_Idle), "launch"},
        {"launching",
         [](RiggedLauncher& r)
         {
             QD2_EventBulletLaunch launch;
             r.actor->onEvent(&launch);
             r.step();
         },
         u32(L::State_Launching), "idle"},
        {"closing",
         [](RiggedLauncher& r)
         {
             EventGeneric close;
             close.setId(StringID("close"));
             r.launcher->onEvent(&close);
         },
         u32(L::State_Closing), "idle"},
    };
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(3.0f);
    BulletPools::s_template = &tpl;
    QD2_BulletLauncherComponent_Template launcherTpl;
    setLauncher(launcherTpl, "muzzle");
    launcherTpl.m_closeAnim = StringID("close");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RiggedLauncher rigged;
        rig(rigged, launcherTpl, {{"idle", 30u}, {"launch", 10u}, {"close", 20u}});
        ASSERT_EQ(rigged.launcher->getState(), u32(L::State_Idle));
        EXPECT_EQ(rigged.anim->getLastAnimSet(), StringID("idle"));
        c.leave(rigged);
        ASSERT_EQ(rigged.launcher->getState(), c.stateLeft);
        rigged.launcher->onBecomeInactive();
        rigged.launcher->onBecomeActive();
        EXPECT_EQ(rigged.launcher->getState(), u32(L::State_Idle));
        EXPECT_EQ(rigged.anim->getLastAnimSet(), StringID(c.animAfter));
        rigged.launcher->onStartDestroy(false);
    }
}

TEST_F(BulletTest, ALauncherReadsTheEndOfItsCurrentAnimationAndAMissingBoneHoldsAtTheOrigin)
{
    // Two launches queued: the first ends with one pending, so the launcher
    // opens and at once launches the second from open. Until its animation
    // has run the launch from open, the current animation is the launch
    // that just ended, and its end releases the second bullet too.
    QD2_BulletAIComponent_Template& tpl = bulletTemplate(3.0f);
    tpl.m_collideWithEnvironment = false;
    BulletPools::s_template = &tpl;
    QD2_BulletLauncherComponent_Template launcherTpl;
    setLauncher(launcherTpl, "no such bone");
    launcherTpl.m_openAnim = StringID("open");
    launcherTpl.m_launchFromOpenAnim = StringID("relaunch");
    launcherTpl.m_closeAnim = StringID("close");
    RiggedLauncher rigged;
    rig(rigged, launcherTpl, {{"idle", 30u}, {"launch", 10u}, {"relaunch", 10u}, {"open", 5u}, {"close", 20u}});
    QD2_BulletLauncherComponent* launcher = rigged.launcher;
    for (int i = 0; i < 2; ++i)
    {
        QD2_EventBulletLaunch launch;
        rigged.actor->onEvent(&launch);
    }
    rigged.step();
    Actor* first = launcher->getHeldBullet().getActor();
    ASSERT_NE(first, nullptr);
    u32 heldFrames = 0;
    for (; heldFrames < 100; ++heldFrames)
    {
        launcher->Update(1.0f / 30.0f);
        if (launcher->getHeldBullet().getActor() != first)
            break;
        // The bone query fails: the held bullet sits at its default (0, 0).
        EXPECT_EQ(first->get2DPos(), Vec2d(0.0f, 0.0f));
        rigged.anim->Update(1.0f / 30.0f);
    }
    EXPECT_GE(heldFrames, 5u) << "held while the launch plays";
    ASSERT_EQ(launcher->getState(), u32(QD2_BulletLauncherComponent::State_LaunchingFromOpen));
    Actor* second = launcher->getHeldBullet().getActor();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    launcher->Update(1.0f / 30.0f);
    EXPECT_EQ(launcher->getHeldBullet().getActor(), nullptr);
    EXPECT_EQ(launcher->getState(), u32(QD2_BulletLauncherComponent::State_Open));
    launcher->onStartDestroy(false);
}

} // namespace
} // namespace ZOR
