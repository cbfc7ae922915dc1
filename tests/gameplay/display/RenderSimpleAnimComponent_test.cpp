#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/EngineHooksInstall.h"

#include "GameplayHooksScope.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ZOR;

namespace
{
constexpr f32 Frame = 1.0f / 60.0f;

// Notes the time steps of the EventAnimUpdated its actor receives.
class AnimUpdatedListener : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimUpdatedListener, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventAnimUpdated::GetClassCRCStatic()))
            updated.push_back(static_cast<EventAnimUpdated*>(event)->getDt());
    }
    std::vector<f32> updated;
};

class RenderSimpleAnimTest : public ::testing::Test
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    void SetUp() override
    {
        // Each case installs the gameplay layer's tables itself, or runs
        // without them; the scope puts back what other tests installed.
        gameplay::removeEngineHooks();
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        m_idServer = std::make_unique<IdServer>();
        m_events.RegisterObject<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
    }
    void TearDown() override
    {
        m_actor.reset();
        setEventFactory(m_previousEvents);
        m_idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
        String8::deleteThreadsData();
    }

    template <typename T>
    T* add()
    {
        T* component = new T();
        component->setActor(m_actor.get());
        m_actor->addComponent(component);
        return component;
    }

    // A playing character at (10, 5): "root" -> "upper" -> "lower", each
    // bone one unit long, straight along +x; the animation, the IK and the
    // renderer in update order, then loaded as an actor is.
    void makeCharacter(bool withAnimation = true)
    {
        m_actor = std::make_unique<Actor>();
        m_actor->setPos(Vec3d(10.0f, 5.0f, 0.0f));
        m_listener = add<AnimUpdatedListener>();
        m_actor->registerEvent(EventAnimUpdated::GetClassCRCStatic(), m_listener);
        m_anim = withAnimation ? add<AnimLightComponent>() : nullptr;
        m_ik = add<BasicIKComponent>();
        m_renderer = add<RenderSimpleAnimComponent>();
        m_renderer->onActorLoaded(Pickable::HotReloadType_None);
        m_ik->onActorLoaded(Pickable::HotReloadType_None);
        if (withAnimation)
        {
            test::RigTrackDesc pose;
            pose.name = "pose";
            pose.bones = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}, {{0, 1, 0, 0}}};
            pose.lastFrame = 30;
            m_rig.addTrack(pose);
            m_rig.attach(*m_anim);
        }
    }

    void update(f32 dt)
    {
        if (m_anim != nullptr)
            m_anim->Update(dt);
        m_ik->Update(dt);
        m_renderer->Update(dt);
    }

    // World position of the tip of the lower bone, as the queries answer.
    Vec2d tip() const
    {
        Vec2d pos(-999.0f, -999.0f);
        EXPECT_TRUE(m_anim->getBonePos(2, pos, true));
        return pos;
    }

    void aim(const Vec2d& world)
    {
        BasicIKComponent::TargetIK* target = m_ik->getTargets().emplace_back();
        target->boneIndex = 2;
        target->target = world;
        target->enabled = true;
    }

    std::unique_ptr<IdServer> m_idServer;
    ObjectFactory m_events{"renderSimpleAnimTestEvents"};
    ObjectFactory* m_previousEvents = nullptr;
    test::SkeletalRig m_rig{{"root", "upper", "lower"}};
    std::unique_ptr<Actor> m_actor;
    AnimUpdatedListener* m_listener = nullptr;
    AnimLightComponent* m_anim = nullptr;
    BasicIKComponent* m_ik = nullptr;
    RenderSimpleAnimComponent* m_renderer = nullptr;
};
} // namespace

// With the gameplay layer's hooks installed, the IK component finds the
// renderer; the solved pose is rebuilt by it and the target is reached in
// the pose the queries answer, frame after frame while the animation plays.
TEST_F(RenderSimpleAnimTest, AnIKTargetIsReachedThroughTheInstalledRenderer)
{
    gameplay::installEngineHooks();
    makeCharacter();
    ASSERT_TRUE(m_anim->isLoaded());
    EXPECT_NE(m_anim->getFlags() & AnimLightComponent::Flag_ForceSync, 0u);
    EXPECT_FALSE(m_renderer->getRecomputeBones());
    update(Frame);
    const Vec2d posed = tip();
    EXPECT_NEAR(posed.x, 12.0f, 1e-3f);
    EXPECT_NEAR(posed.y, 5.0f, 1e-3f);

    aim(Vec2d(11.0f, 6.0f));
    for (u32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        update(Frame);
        EXPECT_TRUE(m_renderer->getRecomputeBones());
        const Vec2d reached = tip();
        EXPECT_NEAR(reached.x, 11.0f, 1e-3f);
        EXPECT_NEAR(reached.y, 6.0f, 1e-3f);
    }
    EXPECT_EQ(m_listener->updated.size(), 4u);
    EXPECT_FLOAT_EQ(m_listener->updated.back(), Frame);

    // The target let go: the renderer stops rebuilding and the track's pose
    // comes back.
    m_ik->getTargets()[0].enabled = false;
    update(Frame);
    EXPECT_FALSE(m_renderer->getRecomputeBones());
    EXPECT_NEAR(tip().x, 12.0f, 1e-3f);
}

// Without the hooks the IK component has no renderer and leaves the pose
// alone; while the animation is still loading, or without one, the renderer
// does nothing and says nothing.
TEST_F(RenderSimpleAnimTest, NothingMovesWithoutHooksOrLoadedAnimation)
{
    makeCharacter();
    aim(Vec2d(11.0f, 6.0f));
    update(Frame);
    EXPECT_FALSE(m_renderer->getRecomputeBones());
    EXPECT_NEAR(tip().x, 12.0f, 1e-3f);
    EXPECT_EQ(m_listener->updated.size(), 1u);

    m_anim->setFlag(AnimLightComponent::Flag_Loaded, false);
    m_renderer->Update(Frame);
    EXPECT_EQ(m_listener->updated.size(), 1u);
    m_anim->setFlag(AnimLightComponent::Flag_Loaded, true);
    m_renderer->Update(Frame);
    EXPECT_EQ(m_listener->updated.size(), 2u);

    gameplay::installEngineHooks();
    makeCharacter(false);
    EXPECT_EQ(m_renderer->getAnimComponent(), nullptr);
    m_renderer->Update(Frame);
    EXPECT_TRUE(m_listener->updated.empty());
}

// A bone angle written by the IK component is only a local value: the
// renderer rebuilds the world bones from it, so the whole chain turns.
TEST_F(RenderSimpleAnimTest, TheRendererRebuildsTheBonesFromWrittenAngles)
{
    gameplay::installEngineHooks();
    makeCharacter();
    m_ik->setBoneAngle(StringID("upper"), 0.5f * MTH_PI);
    ASSERT_EQ(m_ik->getBoneAngles().size(), 1u);
    for (u32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        update(Frame);
        EXPECT_TRUE(m_renderer->getRecomputeBones());
        const Vec2d turned = tip();
        EXPECT_NEAR(turned.x, 10.0f, 1e-3f);
        EXPECT_NEAR(turned.y, 7.0f, 1e-3f);
    }
}

// Once the animation's resources are loaded, the renderer builds its patch
// buffers at once: a batch left from an earlier build is replaced by those
// of the loaded pose (none: the rig has no patches). Before the animation is
// loaded, or without one, it does nothing.
TEST_F(RenderSimpleAnimTest, LoadedResourcesBuildThePatchBuffersAtOnce)
{
    makeCharacter();
    ASSERT_TRUE(m_anim->isLoaded());
    AnimMeshScene* scene = m_anim->getMeshScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->m_draw.m_batches.emplace_back(), nullptr);
    m_renderer->onResourceLoaded();
    EXPECT_TRUE(scene->m_draw.m_batches.empty());
    EXPECT_TRUE(m_listener->updated.empty()) << "building is not an update";

    makeCharacter(false);
    m_renderer->onResourceLoaded();
    EXPECT_TRUE(m_listener->updated.empty());
}
