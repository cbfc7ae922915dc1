#include "AnimRigTestSupport.h"

#include "core/math/Matrix44.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/SubAnimSet.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include "engine/hooks/BasicIKRendererHooks.h"
#include <cmath>
#include <memory>

namespace ZOR
{
namespace
{
// The renderer the gameplay layer would give: a plain component whose
// recompute flag the hooks write.
class TestRenderer : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    bool recompute = false;
    u32 writes = 0;
};

ActorComponent* findRenderer(const Actor* actor)
{
    for (ActorComponent* component : actor->getComponents())
        if (dynamic_cast<TestRenderer*>(component) != nullptr)
            return component;
    return nullptr;
}

void setRecompute(ActorComponent* renderer, bool recompute)
{
    static_cast<TestRenderer*>(renderer)->recompute = recompute;
    ++static_cast<TestRenderer*>(renderer)->writes;
}

// A character "root" -> "upper" -> "lower", each bone one unit long, posed
// straight along +x from the root: upper from (0, 0), lower from (1, 0) to
// (2, 0), in model space. The actor stands at (10, 5), so that world and
// model space differ.
struct IKCharacter
{
    ZOR::Test::EngineHooksScope engineHooks;

    explicit IKCharacter(bool withRenderer = true)
    {
        BasicIKRendererHooks hooks;
        hooks.find = &findRenderer;
        hooks.setRecomputeBones = &setRecompute;
        setBasicIKRendererHooks(hooks);

        rig.skeleton.setSkeleton(animrigtest::makeChain({"root", "upper", "lower"}));
        const ResourceID track = rig.addTrack(animrigtest::makeTrack({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}));

        anim = new AnimLightComponent();
        anim->setActor(&actor);
        actor.addComponent(anim);
        if (withRenderer)
        {
            renderer = new TestRenderer();
            renderer->setActor(&actor);
            actor.addComponent(renderer);
        }
        ik = new BasicIKComponent();
        ik->setActor(&actor);
        actor.addComponent(ik);
        actor.setPos(Vec3d(10.0f, 5.0f, 0.0f));

        SubAnimSet& set = anim->getSubAnimSet();
        set.m_localPackage.m_skeletonResource = ResourceID(&rig.skeleton);
        set.addSubAnimByPath(Path("rig/track0.anm"), StringID("pose"), -1, -1);
        set.getSubAnimAt(0)->getTemplate()->m_trackResource = track;
        anim->createAnimMeshScene();
        AnimInfo& info = anim->getMeshScene()->m_info;
        info.m_subAnimSet = &set;
        info.m_frameInfos = &frameInfos;
        frameInfos.emplace_back()->m_subAnimIndex = 0;
        info.SetFrame();
        anim->updateMeshMatrix();
        // Built by hand as the component's load would: it answers as loaded.
        anim->setFlag(AnimLightComponent::Flag_Loaded, true);
        ik->onActorLoaded(Pickable::HotReloadType_None);
    }

    const AnimBoneDyn& bone(u32 i) { return anim->getMeshScene()->m_info.getWorkingFrame().m_bones[i]; }
    // World position of a bone's tip.
    Vec3d tip(u32 i)
    {
        const AnimBoneDyn& b = bone(i);
        return anim->getMeshScene()->getWorldMatrix().transformPoint(
            Vec3d(b.m_pos.x + b.m_boneEnd.x, b.m_pos.y + b.m_boneEnd.y, 0.0f));
    }
    BasicIKComponent::TargetIK& addTarget(u32 boneIndex, const Vec2d& world)
    {
        BasicIKComponent::TargetIK* target = ik->getTargets().emplace_back();
        target->boneIndex = static_cast<i32>(boneIndex);
        target->target = world;
        target->enabled = true;
        return *target;
    }

    animrigtest::RigResources rig;
    AnimInfo::FrameInfoList frameInfos;
    Actor actor;
    AnimLightComponent* anim = nullptr; // the three owned by the actor
    TestRenderer* renderer = nullptr;
    BasicIKComponent* ik = nullptr;
};

void expectNear(const Vec3d& actual, const Vec2d& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}
} // namespace

TEST(BasicIKComponent, SolvedChainReachesTheTargetAndComesBackToModelSpace)
{
    IKCharacter c;
    expectNear(c.tip(2), Vec2d(12.0f, 5.0f), "posed tip");
    // Reachable: one unit right and one up of the root, the elbow at one of
    // (11, 5) or (10, 6); the bone nearer its old angle wins.
    c.addTarget(2, Vec2d(11.0f, 6.0f));
    c.ik->Update(0.016f);
    expectNear(c.tip(2), Vec2d(11.0f, 6.0f), "tip on the target");
    // The pose is in model space again: the root at the origin, y up.
    EXPECT_NEAR(c.bone(0).m_pos.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.bone(0).m_pos.y, 0.0f, 1e-4f);
    expectNear(c.tip(1), Vec2d(11.0f, 5.0f), "elbow kept nearest");
    EXPECT_TRUE(c.renderer->recompute);
    EXPECT_TRUE(c.ik->getRecomputeBones());
    EXPECT_NE(c.anim->getFlags() & AnimLightComponent::Flag_BonesTouchedSticky, 0u);

    // Out of reach: the chain lines up straight towards the point; rebuilt
    // from the root, it stays on the character.
    IKCharacter far;
    far.addTarget(2, Vec2d(10.0f, 9.0f));
    far.ik->Update(0.016f);
    expectNear(far.tip(1), Vec2d(10.0f, 6.0f), "far elbow on the line");
    expectNear(far.tip(2), Vec2d(10.0f, 7.0f), "far tip on the line");
}

TEST(BasicIKComponent, BendFlagsChooseTheElbow)
{
    // Without a constraint the elbow nearer the old angle: (11, 5). Bit 0
    // forbids the lower bone ending turned negatively against the upper one:
    // from (11, 5) the lower bone turns +90 degrees (y up), allowed; bit 1
    // forbids that and takes the other elbow, (10, 6).
    struct Case
    {
        u32 flags;
        Vec2d elbow;
    };
    for (const Case& k : {Case{0, Vec2d(11.0f, 5.0f)}, Case{1, Vec2d(11.0f, 5.0f)}, Case{2, Vec2d(10.0f, 6.0f)}})
    {
        IKCharacter c;
        c.addTarget(2, Vec2d(11.0f, 6.0f)).bendFlags = k.flags;
        c.ik->Update(0.016f);
        expectNear(c.tip(2), Vec2d(11.0f, 6.0f), "tip");
        expectNear(c.tip(1), k.elbow, "elbow");
    }
}

TEST(BasicIKComponent, RootBoneTurnsTowardsThePoint)
{
    IKCharacter c;
    c.addTarget(0, Vec2d(10.0f, 6.0f));
    c.ik->Update(0.016f);
    // A quarter turn up; the root stays at the actor.
    EXPECT_NEAR(c.bone(0).m_angle, 1.5707963f, 1e-4f);
    expectNear(c.tip(0), Vec2d(10.0f, 6.0f), "root tip");
}

TEST(BasicIKComponent, SkippedTargetsLeaveThePoseAlone)
{
    // Disabled, not found (-1), or no renderer to recompute the bones: the
    // pose is untouched and the recompute flag cleared.
    struct Case
    {
        const char* what;
        bool renderer;
        i32 boneIndex;
        bool enabled;
    };
    for (const Case& k :
         {Case{"disabled", true, 2, false}, Case{"no bone", true, -1, true}, Case{"no renderer", false, 2, true}})
    {
        IKCharacter c(k.renderer);
        BasicIKComponent::TargetIK& t = c.addTarget(2, Vec2d(11.0f, 6.0f));
        t.boneIndex = k.boneIndex;
        t.enabled = k.enabled;
        if (c.renderer != nullptr)
            c.renderer->recompute = true;
        c.ik->Update(0.016f);
        expectNear(c.tip(2), Vec2d(12.0f, 5.0f), k.what);
        EXPECT_FALSE(c.ik->getRecomputeBones()) << k.what;
        if (c.renderer != nullptr)
        {
            EXPECT_FALSE(c.renderer->recompute) << k.what;
        }
    }

    // Without an animation component nothing is read or written.
    Actor bare;
    BasicIKComponent* ik = new BasicIKComponent();
    ik->setActor(&bare);
    bare.addComponent(ik);
    ik->onActorLoaded(Pickable::HotReloadType_None);
    ik->getTargets().emplace_back()->enabled = true;
    ik->Update(0.016f);
    EXPECT_FALSE(ik->getRecomputeBones());
}

TEST(BasicIKComponent, BoneAnglesAreKeptPerBoneAndAskForARecompute)
{
    IKCharacter c;
    c.ik->setBoneAngle(StringID("upper"), 0.5f);
    c.ik->setBoneAngle(StringID("upper"), 1.0f);
    c.ik->setBoneAngle(StringID("nothing"), 2.0f);
    ASSERT_EQ(c.ik->getBoneAngles().size(), 1u);
    EXPECT_EQ(c.ik->getBoneAngles()[0].angle, 1.0f);
    c.ik->Update(0.016f);
    // The local angle moves by the wanted angle less the actor's and the
    // bone's own (0 here); the renderer rebuilds the world bones from it.
    EXPECT_NEAR(c.bone(1).m_angleLocal, 1.0f, 1e-5f);
    EXPECT_TRUE(c.renderer->recompute);
}
} // namespace ZOR
