// Rope attachments and hooks: how a pull at a bone turns the attached actor
// and pushes its movement, the list of attachments the hooks search, and the
// hook's search, approach and hold.

#include "../trigger/TriggerTestSupport.h"

#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/Rope/RopeAttachmentComponent.h"
#include "gameplay/Components/Misc/Rope/RopeHookComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
struct RopeAttachWorldHolder
{
    std::unique_ptr<PhysWorld> m_world;
    // The bones' producer: it owns the records the directories point to.
    std::vector<std::unique_ptr<ProceduralBone>> m_boneRecords;
};

class RopeAttachmentTest : public RopeAttachWorldHolder, public TriggerWorld
{
protected:
    RopeAttachmentTest()
    {
        m_world = std::make_unique<PhysWorld>();
        registerPlatformComponents(m_components, m_componentTemplates);
        registerEventClass<EventAddForceBone>(m_events);
        registerEventClass<EventAddForce>(m_events);
        if (m_components.getClassInfo(ProceduralBoneComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<ProceduralBoneComponent>(ProceduralBoneComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(ProceduralBoneComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<ProceduralBoneComponent_Template>(
                ProceduralBoneComponent_Template::GetClassCRCStatic());
        if (m_components.getClassInfo(StickToPolylinePhysComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<StickToPolylinePhysComponent>(
                StickToPolylinePhysComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(StickToPolylinePhysComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<StickToPolylinePhysComponent_Template>(
                StickToPolylinePhysComponent_Template::GetClassCRCStatic());
    }
    ~RopeAttachmentTest() override { RopeAttachmentComponent::s_attachments.clear(); }

    // An attachment at pos with procedural bones at the given offsets (named
    // "b0", "b1", ...), with or without a movement component.
    Recorder* attachment(const char* name, const Vec2d& pos, std::vector<Vec2d> bones, bool withMovement = true)
    {
        std::vector<ActorComponent_Template*> templates{new RopeAttachmentComponent_Template()};
        std::vector<ActorComponent*> instance{new RopeAttachmentComponent()};
        if (!bones.empty())
        {
            templates.push_back(new ProceduralBoneComponent_Template());
            instance.push_back(new ProceduralBoneComponent());
        }
        if (withMovement)
        {
            templates.push_back(new StickToPolylinePhysComponent_Template());
            instance.push_back(new StickToPolylinePhysComponent());
        }
        Recorder* a = owner(name, std::move(templates), std::move(instance));
        a->setPos(Vec3d(pos.x, pos.y, 0.0f));
        if (auto* directory = a->GetComponent<ProceduralBoneComponent>())
        {
            for (u32 i = 0; i < bones.size(); ++i)
            {
                Transform3d frame;
                frame.m_pos = Vec3d(pos.x + bones[i].x, pos.y + bones[i].y, 0.0f);
                m_boneRecords.push_back(
                    std::make_unique<ProceduralBone>(StringID(("b" + std::to_string(i)).c_str()), frame));
                directory->registerBone(m_boneRecords.back().get());
            }
        }
        a->onBecomeActive();
        return a;
    }

    static void pull(Actor* target, const char* bone, const Vec2d& force)
    {
        EventAddForceBone event;
        if (bone != nullptr)
            event.setBoneName(StringID(bone));
        event.setForce(force);
        target->onEvent(&event);
    }

    // Destroyed as the world destroys an actor, and deleted.
    void destroyActor(Actor* a)
    {
        if (a->getScene() != nullptr)
        {
            m_scene.unregisterPickable(a, false);
            m_scene.processUnregisterPending(false);
        }
        m_actors.erase(std::find(m_actors.begin(), m_actors.end(), a));
        a->onDestroy(false);
        delete a;
    }

    Recorder* hook(const Vec2d& pos)
    {
        Recorder* a = owner("hook", {new RopeHookComponent_Template(), new StickToPolylinePhysComponent_Template()},
                            {new RopeHookComponent(), new StickToPolylinePhysComponent()});
        a->setPos(Vec3d(pos.x, pos.y, 0.0f));
        a->onBecomeActive();
        return a;
    }
};

TEST_F(RopeAttachmentTest, APullTurnsTheActorByItsLeverAndPushesItsMovementByTheShareAlongTheBone)
{
    struct Case
    {
        const char* what;
        const char* bone;
        Vec2d force;
        f32 angularSpeed; // after one update of dt 0.5 with damping 0.5
        Vec2d passed;
    };
    // The bone "b0" lies 2 to the right of the actor.
    const Case cases[] = {
        {"along the lever: no turn, all of it", "b0", Vec2d(3.0f, 0.0f), 0.0f, Vec2d(3.0f, 0.0f)},
        {"across the lever: turn, none of it", "b0", Vec2d(0.0f, 4.0f), 2.0f * 4.0f * 0.5f * 0.5f, Vec2d(0.0f, 0.0f)},
        {"no bone: moves without turning", nullptr, Vec2d(0.0f, 4.0f), 0.0f, Vec2d(0.0f, 4.0f)},
        {"unknown bone: dropped", "nobone", Vec2d(0.0f, 4.0f), 0.0f, Vec2d(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Recorder* a = attachment("pulled", Vec2d(1.0f, 1.0f), {Vec2d(2.0f, 0.0f)});
        auto* component = a->GetComponent<RopeAttachmentComponent>();
        component->m_angularDamping = 0.5f;
        pull(a, c.bone, c.force);
        EXPECT_EQ(component->getPendingForceCount(), 1u);
        component->Update(0.5f);
        EXPECT_EQ(component->getPendingForceCount(), 0u);
        EXPECT_NEAR(component->getAngularSpeed(), c.angularSpeed, 1e-5f);
        const Vec2d got = a->GetComponent<StickToPolylinePhysComponent>()->getForce();
        EXPECT_NEAR(got.x, c.passed.x, 1e-5f);
        EXPECT_NEAR(got.y, c.passed.y, 1e-5f);
    }
}

TEST_F(RopeAttachmentTest, DampingIsOncePerFrameAndPullsWithoutBonesAreDroppedNotKept)
{
    Recorder* a = attachment("spun", Vec2d(0.0f, 0.0f), {Vec2d(1.0f, 0.0f)}, false);
    auto* component = a->GetComponent<RopeAttachmentComponent>();
    component->m_angularDamping = 0.5f;
    pull(a, "b0", Vec2d(0.0f, 2.0f));
    component->Update(1.0f); // (0 + 2 × 1) × 0.5
    EXPECT_NEAR(component->getAngularSpeed(), 1.0f, 1e-6f);
    component->Update(0.001f); // a short frame damps as much as a long one
    EXPECT_NEAR(component->getAngularSpeed(), 0.5f, 1e-6f);

    Recorder* bare = attachment("bare", Vec2d(5.0f, 0.0f), {}, false);
    auto* bareComponent = bare->GetComponent<RopeAttachmentComponent>();
    for (int i = 0; i < 3; ++i)
        pull(bare, "b0", Vec2d(0.0f, 1.0f));
    bareComponent->Update(0.1f);
    EXPECT_EQ(bareComponent->getPendingForceCount(), 0u);
    EXPECT_NEAR(bare->getAngle(), 0.0f, 1e-6f);
    StringID bone;
    f32 best = 100.0f;
    EXPECT_FALSE(bareComponent->getClosestAttachment(Vec2d(5.0f, 0.0f), best, bone));
    EXPECT_EQ(bareComponent->getAttachmentPos(StringID("b0")), Vec2d(5.0f, 0.0f));
}

TEST_F(RopeAttachmentTest, TheListHoldsActiveAttachmentsOnceAndForgetsDestroyedOnes)
{
    Recorder* a = attachment("listed", Vec2d(0.0f, 0.0f), {Vec2d(0.0f, 0.0f)});
    a->onBecomeActive();
    ASSERT_EQ(RopeAttachmentComponent::s_attachments.size(), 1u);
    EXPECT_EQ(RopeAttachmentComponent::s_attachments[0].getValue(), a->getRef().getValue());
    a->onBecomeInactive();
    EXPECT_EQ(RopeAttachmentComponent::s_attachments.size(), 0u);
    a->onBecomeActive();
    // Destroyed while active: the list must not keep a reference to it.
    destroyActor(a);
    EXPECT_EQ(RopeAttachmentComponent::s_attachments.size(), 0u);
}

TEST_F(RopeAttachmentTest, TheHookFindsTheNearestBoneInReachAtItsDepthOnly)
{
    Recorder* h = hook(Vec2d(0.0f, 0.0f));
    auto* component = h->GetComponent<RopeHookComponent>();
    Recorder* far = attachment("far", Vec2d(2.01f, 0.0f), {Vec2d(0.0f, 0.0f)});
    Recorder* deep = attachment("deep", Vec2d(0.5f, 0.0f), {Vec2d(0.0f, 0.0f)});
    deep->setDepth(3.0f);
    component->updateHookTarget();
    EXPECT_FALSE(component->getTarget().isValid()) << "just outside the radius, or at another depth";

    Recorder* near = attachment("near", Vec2d(1.0f, 0.0f), {Vec2d(0.8f, 0.0f), Vec2d(0.2f, 0.5f)});
    attachment("less near", Vec2d(-1.5f, 0.0f), {Vec2d(0.0f, 0.0f)});
    component->updateHookTarget();
    EXPECT_EQ(component->getTarget().getValue(), near->getRef().getValue());
    EXPECT_EQ(component->getTargetBone(), StringID("b1"));
    (void)far;
}

TEST_F(RopeAttachmentTest, TheHookApproachesSnapsHoldsAndFallsBackWhenTheTargetGoes)
{
    Recorder* h = hook(Vec2d(0.0f, 0.0f));
    auto* component = h->GetComponent<RopeHookComponent>();
    Recorder* target = attachment("target", Vec2d(1.0f, 0.0f), {Vec2d(0.0f, 0.0f)});
    component->setState(RopeHookComponent::State_Hooking);
    // The hook's place: the bone minus hookOffset (0, -1) → (1, 1).
    component->Update(0.1f);
    EXPECT_NEAR(h->get2DPos().x, 0.3f, 1e-5f);
    EXPECT_NEAR(h->get2DPos().y, 0.3f, 1e-5f);
    EXPECT_EQ(component->getState(), u32(RopeHookComponent::State_Hooking));
    for (int i = 0; i < 20 && component->getState() != RopeHookComponent::State_Hooked; ++i)
        component->Update(0.1f);
    ASSERT_EQ(component->getState(), u32(RopeHookComponent::State_Hooked));
    EXPECT_NEAR(h->get2DPos().x, 1.0f, 1e-6f);
    EXPECT_NEAR(h->get2DPos().y, 1.0f, 1e-6f);
    EXPECT_TRUE(target->GetComponent<RopeAttachmentComponent>()->isHooked());

    // Hooked: the rope's pulls go on to the target, at its bone.
    pull(h, "rope", Vec2d(0.0f, 5.0f));
    EXPECT_EQ(target->GetComponent<RopeAttachmentComponent>()->getPendingForceCount(), 1u);

    // The target leaves: back to free with the movement on.
    target->onBecomeInactive();
    component->Update(0.1f);
    EXPECT_EQ(component->getState(), u32(RopeHookComponent::State_Free));
    EXPECT_TRUE(component->areForcesEnabled());
    EXPECT_FALSE(h->GetComponent<StickToPolylinePhysComponent>()->getDisabled());
}

// The hook's offset is turned with its target: a target turned by -pi/2
// holds the hook at bone + R(-pi/2)(0, 1) = bone + (1, 0), at its angle.
TEST_F(RopeAttachmentTest, AHookedHookSitsAtItsOffsetTurnedWithTheTarget)
{
    Recorder* h = hook(Vec2d(0.0f, 0.0f));
    auto* component = h->GetComponent<RopeHookComponent>();
    Recorder* target = attachment("turned", Vec2d(1.0f, 0.0f), {Vec2d(0.0f, 0.0f)});
    target->setAngle(-1.5707964f);
    component->setState(RopeHookComponent::State_Hooked);
    component->Update(0.1f);
    ASSERT_EQ(component->getState(), u32(RopeHookComponent::State_Hooked));
    EXPECT_NEAR(h->get2DPos().x, 2.0f, 1e-5f);
    EXPECT_NEAR(h->get2DPos().y, 0.0f, 1e-5f);
    EXPECT_NEAR(h->getAngle(), -1.5707964f, 1e-6f);
}

TEST_F(RopeAttachmentTest, AFreeHookPassesTheSumOfItsPullsToItsMovement)
{
    Recorder* h = hook(Vec2d(0.0f, 0.0f));
    auto* component = h->GetComponent<RopeHookComponent>();
    pull(h, nullptr, Vec2d(1.0f, 0.0f));
    pull(h, nullptr, Vec2d(0.0f, 1.0f));
    component->Update(0.1f);
    const Vec2d got = h->GetComponent<StickToPolylinePhysComponent>()->getForce();
    EXPECT_NEAR(got.x, 1.0f, 1e-6f);
    EXPECT_NEAR(got.y, 1.0f, 1e-6f);
    EXPECT_NEAR(component->getForceAngle(), 0.78539816f, 1e-5f);
}
} // namespace
