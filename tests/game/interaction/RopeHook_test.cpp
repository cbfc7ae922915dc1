// The game's rope and its hook: what the hook catches, how the caught items
// follow the rope's end, what a grab, a hit and the player's push do.

#include "../../support/NullAudioMiddleware.h"
#include "ItemWorld.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/HookComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/RopeComponent.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/events/CollisionEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Environment/SoftPlatform.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/LinkManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ZOR;

namespace
{
// The sound engine's id of a sound event, told apart from its GUID's id so
// that a GUID id played as it is shows.
u32 eventId(const char* guid)
{
    return StringID(guid).getId() + 1;
}

// Keeps the sound events played (by the sound engine's id) and where.
class PlayedSounds : public NullAudioMiddleware
{
public:
    u32 getIDFromGUID(const StringID& guid) const override { return guid.getId() + 1; }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        played.push_back({request.soundId, request.object});
        return SoundPlayingID(1);
    }
    std::vector<std::pair<u32, ObjectRef>> played;
};

class RopeHookTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_world = std::make_unique<PhysWorld>();
        registerMissing<EventReleaseRope, EventQueryRopeCut, EventTeleport, EventDRCInteract, EventStickOnPolyline,
                        EventStickOnPolylineChangeEdge, EventHanging, EventHangUpdate, EventRopeSwingImpulse,
                        EventBouncedOnPolyline, EventDisableCollision, EventGetPolylineConstrainedPosition, HitStim>();
    }
    template <typename... E>
    void registerMissing()
    {
        ((m_events.getClassInfo(E::GetClassCRCStatic()) == nullptr
              ? (void)m_events.RegisterObject<E>(E::GetClassCRCStatic())
              : (void)0),
         ...);
    }
    void TearDown() override
    {
        ItemWorld::TearDown();
        m_world.reset();
    }

    // A hook at (0, 0) catching item types 5 and 7 at an offset of (0, -0.5),
    // with a detector whose contents the test sets.
    LKF_HookComponent* hook()
    {
        Actor* a = addActor(0.0f, 0.0f);
        m_detector = add<PhantomDetectorComponent>(a);
        auto* component = add<LKF_HookComponent>(a);
        for (i32 type : {5, 7})
        {
            LKF_HookComponent::CanBeHookedItem item;
            item.m_type = type;
            component->m_hookableTypes.push_back(item);
        }
        component->m_hookOffset = Vec2d(0.0f, -0.5f);
        component->onFinalizeLoad();
        return component;
    }

    LKF_InteractiveGenComponent* item(u32 type, u32 kind)
    {
        auto* it = addItem<LKF_InteractiveGenComponent>(0.5f, 0.0f, type);
        it->setInteractKind(kind);
        add<StickToPolylinePhysComponent>(it->getActor());
        return it;
    }

    void inside(std::initializer_list<const ActorComponent*> components)
    {
        m_detector->m_actorsInside.clear();
        for (const ActorComponent* c : components)
            m_detector->m_actorsInside.push_back(refOf(c));
    }

    std::unique_ptr<PhysWorld> m_world;
    PhantomDetectorComponent* m_detector = nullptr;
};

TEST_F(RopeHookTest, TheHookCatchesFreeItemsOfItsTypesAndKindsAndHoldsThemAtItsOffset)
{
    LKF_HookComponent* h = hook();
    LKF_InteractiveGenComponent* grabbed = item(5, LKF_InteractiveGenComponent::Kind_Grab);
    LKF_InteractiveGenComponent* wrongType = item(6, LKF_InteractiveGenComponent::Kind_Grab);
    LKF_InteractiveGenComponent* wrongKind = item(7, 10);
    LKF_InteractiveGenComponent* option = item(7, LKF_InteractiveGenComponent::Kind_GrabOption);
    inside({grabbed, wrongType, wrongKind, option});
    h->Update(0.1f);
    ASSERT_EQ(h->getHookedActors().size(), 2u);
    EXPECT_EQ(h->getHookedActors()[0], refOf(grabbed));
    EXPECT_EQ(h->getHookedActors()[1], refOf(option));
    EXPECT_TRUE(h->isThereItemInPlace());
    EXPECT_TRUE(grabbed->getActor()->GetComponent<StickToPolylinePhysComponent>()->getDisabled());
    h->Update(0.1f);
    EXPECT_EQ(h->getHookedActors().size(), 2u) << "held items are not caught twice";

    // The rope's end at (2, 3) at the rope's depth 1.5 (the items lie at
    // 0), turned a quarter: the items sit at the offset turned with it, at
    // the end's depth.
    h->UpdateHookedActors(Vec3d(2.0f, 3.0f, 1.5f), 1.5707964f);
    EXPECT_NEAR(h->getActor()->get2DPos().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(h->getActor()->getDepth(), 1.5f);
    EXPECT_NEAR(grabbed->getActor()->get2DPos().x, 2.5f, 1e-5f);
    EXPECT_NEAR(grabbed->getActor()->get2DPos().y, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(grabbed->getActor()->getDepth(), 1.5f);
    EXPECT_NEAR(grabbed->getActor()->getAngle(), 1.5707964f, 1e-5f);

    // A grab takes the item off the hook (the last takes its place).
    LKF_HookEvent grab;
    grab.setSender(grabbed->getActor()->getRef());
    grab.setHooked(false);
    h->onEvent(&grab);
    ASSERT_EQ(h->getHookedActors().size(), 1u);
    EXPECT_EQ(h->getHookedActors()[0], refOf(option));
    h->clearHookedActor();
    EXPECT_FALSE(h->isThereItemInPlace());
    EXPECT_FALSE(option->getActor()->GetComponent<StickToPolylinePhysComponent>()->getDisabled());
}

TEST_F(RopeHookTest, AnItemInUseIsNotCaught)
{
    LKF_HookComponent* h = hook();
    LKF_InteractiveGenComponent* taken = item(5, LKF_InteractiveGenComponent::Kind_Grab);
    taken->setStatus(1);
    inside({taken});
    h->Update(0.1f);
    EXPECT_FALSE(h->isThereItemInPlace());
}

TEST_F(RopeHookTest, TheRopeCarriesItsHookAtItsEndAndTakesPushesFromTheHook)
{
    LKF_RopeComponent_Template tpl;
    tpl.m_useSwingPlatform = false;
    Actor* ropeActor = addActor(0.0f, 10.0f);
    auto* rope = add<LKF_RopeComponent>(ropeActor, &tpl);
    rope->m_defaultLength = 4.0f;
    LKF_HookComponent* h = hook();
    Recorder ignored;
    Actor* hookActor = addLinkedChild(ropeActor, "hook", ignored, {}, StringID("Hook"));
    auto* hookOnChild = add<LKF_HookComponent>(hookActor);
    (void)h;
    rope->onActorLoaded(Pickable::HotReloadType_None);
    rope->onFinalizeLoad();
    rope->onBecomeActive();
    ASSERT_EQ(rope->getHook(), ActorRef(hookActor->getRef()));
    rope->Update(0.02f);
    const SoftPlatform* platform = rope->getRope().getSection(0).m_platform;
    const PhysBody* end = platform->getBody(platform->getBodyCount() - 1);
    EXPECT_NEAR(hookActor->get2DPos().x, end->m_pos.x, 1e-5f);
    EXPECT_NEAR(hookActor->get2DPos().y, end->m_pos.y, 1e-5f);
    // Hanging straight down: the hook is upright.
    EXPECT_NEAR(hookActor->getAngle(), 0.0f, 1e-4f);
    (void)hookOnChild;

    // A hit from the right throws the rope left and up; the player walking
    // in from the left pushes the end right.
    for (u32 i = 0; i < platform->getBodyCount(); ++i)
        platform->getBody(i)->m_force = Vec2d(0.0f, 0.0f);
    rope->addForce(true);
    EXPECT_NEAR(platform->getBody(1)->m_force.x, -50.0f * 50.0f, 1e-2f);
    EXPECT_NEAR(platform->getBody(1)->m_force.y, 40.0f * 50.0f, 1e-2f);
    for (u32 i = 0; i < platform->getBodyCount(); ++i)
        platform->getBody(i)->m_force = Vec2d(0.0f, 0.0f);
    rope->addSoftCol(2.0f, false);
    EXPECT_NEAR(end->m_force.x, 10.0f, 1e-5f);
    EXPECT_EQ(platform->getBody(0)->m_force, Vec2d(0.0f, 0.0f));
    rope->onBecomeInactive();
}
} // namespace

namespace
{
TEST_F(RopeHookTest, AHitOnTheHookPushesItsRopeAwayFromTheAttackersSide)
{
    LKF_RopeComponent_Template tpl;
    tpl.m_useSwingPlatform = false;
    Actor* ropeActor = addActor(0.0f, 10.0f);
    auto* rope = add<LKF_RopeComponent>(ropeActor, &tpl);
    rope->m_defaultLength = 4.0f;
    Recorder ignored;
    Actor* hookActor = addLinkedChild(ropeActor, "hook", ignored, {}, StringID("Hook"));
    auto* h = add<LKF_HookComponent>(hookActor);
    LinkManager links;
    LinkManager::s_instance = &links;
    links.addLink(ropeActor->getRef(), hookActor->getRef());
    rope->onActorLoaded(Pickable::HotReloadType_None);
    rope->onFinalizeLoad();
    rope->onBecomeActive();
    h->onFinalizeLoad();
    h->onBecomeActive();
    LinkManager::s_instance = nullptr;
    ASSERT_EQ(h->getRope(), ActorRef(ropeActor->getRef()));
    rope->Update(0.02f);
    const SoftPlatform* platform = rope->getRope().getSection(0).m_platform;
    const f32 hookX = hookActor->get2DPos().x;

    // Side false from the left: every body is pushed towards +x by
    // pushSideForce 50 times pushScale 50; side true from the right.
    for (auto [attackerX, forceX] : {std::pair{hookX - 1.0f, 2500.0f}, {hookX + 1.0f, -2500.0f}})
    {
        for (u32 i = 0; i < platform->getBodyCount(); ++i)
            platform->getBody(i)->m_force = Vec2d(0.0f, 0.0f);
        Actor* attacker = addActor(attackerX, 10.0f);
        LKF_EventHit hit;
        hit.setSender(attacker->getRef());
        h->onEvent(&hit);
        EXPECT_NEAR(platform->getBody(0)->m_force.x, forceX, 1e-2f) << attackerX;
        EXPECT_NEAR(platform->getBody(platform->getBodyCount() - 1)->m_force.x, forceX, 1e-2f) << attackerX;
    }
    rope->onBecomeInactive();
}
// The catch and hit sounds are sound events played on the hook's actor,
// which needs no sound component for them.
TEST_F(RopeHookTest, TheHookPlaysItsCatchAndHitSoundsOnItsActor)
{
    PlayedSounds audio;
    LKF_RopeComponent_Template tpl;
    tpl.m_useSwingPlatform = false;
    Actor* ropeActor = addActor(0.0f, 10.0f);
    auto* rope = add<LKF_RopeComponent>(ropeActor, &tpl);
    rope->m_defaultLength = 4.0f;
    Recorder ignored;
    Actor* hookActor = addLinkedChild(ropeActor, "hook", ignored, {}, StringID("Hook"));
    m_detector = add<PhantomDetectorComponent>(hookActor);
    auto* h = add<LKF_HookComponent>(hookActor);
    LKF_HookComponent::CanBeHookedItem type;
    type.m_type = 5;
    h->m_hookableTypes.push_back(type);
    h->m_hookSound = StringID("hooked");
    h->m_hitSound = StringID("hit");
    LinkManager links;
    LinkManager::s_instance = &links;
    links.addLink(ropeActor->getRef(), hookActor->getRef());
    rope->onActorLoaded(Pickable::HotReloadType_None);
    rope->onFinalizeLoad();
    rope->onBecomeActive();
    h->onFinalizeLoad();
    h->onBecomeActive();
    LinkManager::s_instance = nullptr;

    inside({item(5, LKF_InteractiveGenComponent::Kind_Grab)});
    h->Update(0.1f);
    ASSERT_EQ(h->getHookedActors().size(), 1u);
    LKF_EventHit hit;
    hit.setSender(addActor(-1.0f, 10.0f)->getRef());
    h->onEvent(&hit);
    const ObjectRef at = hookActor->getRef();
    EXPECT_EQ(audio.played, (std::vector<std::pair<u32, ObjectRef>>{{eventId("hooked"), at}, {eventId("hit"), at}}));
    rope->onBecomeInactive();
}
} // namespace

namespace
{
// The swing sound is a sound event played on the hook's actor each time the
// rope's end turns back, while the end swings clear of the rope's owner.
TEST_F(RopeHookTest, TheRopePlaysItsSwingSoundOnTheHookAtEachTurnAwayFromItsOwner)
{
    PlayedSounds audio;
    LKF_RopeComponent_Template tpl;
    tpl.m_useSwingPlatform = false;
    Actor* ropeActor = addActor(0.0f, 10.0f);
    auto* rope = add<LKF_RopeComponent>(ropeActor, &tpl);
    rope->m_defaultLength = 4.0f;
    rope->m_swingSound = StringID("swing");
    rope->m_swingSoundMinDistance = 0.25f;
    Recorder ignored;
    Actor* hookActor = addLinkedChild(ropeActor, "hook", ignored, {}, StringID("Hook"));
    rope->onActorLoaded(Pickable::HotReloadType_None);
    rope->onFinalizeLoad();
    rope->onBecomeActive();
    PhysBody* end =
        rope->getRope().getSection(0).m_platform->getBody(rope->getRope().getSection(0).m_platform->getBodyCount() - 1);

    // The end's x and speed along x at each frame, and whether that frame
    // plays the sound. The owner stands at x = 0.
    struct Frame
    {
        f32 x;
        f32 speedX;
        bool plays;
    };
    const Frame frames[] = {
        {1.0f, 2.0f, false},    // the first speed is only taken
        {1.5f, 1.0f, false},    // same way
        {1.2f, -1.0f, true},    // turns back
        {-1.0f, -2.0f, false},  // same way
        {-1.2f, 0.5f, true},    // turns back
        {0.2f, -3.0f, false},   // closer than 0.25 to the owner: taken, no sound
        {-0.2f, 3.0f, false},   // still close
        {1.0f, 0.0f, false},    // a still end counts as moving right, like the last speed
        {0.25f, -0.5f, true},   // at the least distance itself it plays
        {0.5f, 0.000001f, true} // any speed to the right is a turn from the left
    };
    u32 expected = 0;
    for (const Frame& f : frames)
    {
        end->m_pos = Vec2d(f.x, 6.0f);
        end->m_speed = Vec2d(f.speedX, 0.0f);
        rope->Update(0.0f);
        expected += f.plays ? 1u : 0u;
        ASSERT_EQ(audio.played.size(), expected) << "end at " << f.x << " moving " << f.speedX;
    }
    for (const auto& [sound, at] : audio.played)
    {
        EXPECT_EQ(sound, eventId("swing"));
        EXPECT_EQ(at, hookActor->getRef());
    }
    rope->onBecomeInactive();
}
} // namespace
