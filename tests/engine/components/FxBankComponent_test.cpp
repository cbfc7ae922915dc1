// The effect bank on a loaded actor: effects played and stopped by handle,
// stale handles refused, the instance limit, placement on the actor, a
// point or a bone, limit inputs through the saturating count conversion, and
// the feedback effects reached through the effect controller hook.

#include "../particles/ParticleTestSupport.h"
#include "ComponentTestSupport.h"
#include "SkeletalRig.h"

#include "core/random/Seeder.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/actors/components/ParticleGeneratorComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"

#include "EngineHookEntry.h"
#include "EngineHooksScope.h"
#include "engine/hooks/ActorComponentHooks.h"
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace ZOR::componentstest
{
namespace
{
constexpr u32 Invalid = FxBankComponent::InvalidHandle;

// A description: a 10-particle effect of one 1 s phase, one particle every
// 0.1 s, emitting maxEmitted particles in all.
FxDescriptor_Template description(const char* name, u32 maxEmitted = ParticleGeneratorParameters::NoEmitLimit)
{
    FxDescriptor_Template fx;
    fx.m_name = StringID(name);
    ParticleGeneratorParameters& p = fx.m_particleGenerator.getParameters();
    p.m_maxParticles = 10;
    p.m_phases.push_back(ZOR::Test::phaseOf(1.0f));
    p.m_phaseCount = 1;
    p.m_emitInterval = 0.1f;
    p.m_emitAtStart = true;
    p.m_maxEmitted = maxEmitted;
    return fx;
}

vector<StringID> s_hookNames;
void testFeedbackNames(const Actor_Template&, vector<StringID>& names)
{
    for (const StringID& name : s_hookNames)
        names.push_back(name);
}

class FxBankTest : public ComponentWorld
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    FxBankTest()
    {
        m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
            AnimLightComponent_Template::GetClassCRCStatic());
        m_adapter = std::make_unique<ZOR::Test::ParticleAdapter>();
        EXPECT_TRUE(ZOR_ParticleGenerator::initPool());
        Seeder::getSharedSeeder().setSeed(7);
        m_previousFeedback = Singletons::m_this->m_feedbackFXManager;
        Singletons::m_this->m_feedbackFXManager = &m_feedback;
    }
    ~FxBankTest() override
    {
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        s_hookNames.clear();
        Singletons::m_this->m_feedbackFXManager = m_previousFeedback;
        ZOR_ParticleGenerator::freePool();
        m_adapter.reset();
    }

    FxBankComponent_Template* newTemplate(std::vector<FxDescriptor_Template> fx, u32 maxActive = 20)
    {
        auto* tpl = new FxBankComponent_Template();
        for (FxDescriptor_Template& d : fx)
            tpl->m_fxList.push_back(d);
        tpl->m_maxActiveFx = maxActive;
        tpl->m_inputList.push_back(InputDesc(StringID("level"), InputType_Float));
        tpl->m_inputList.push_back(InputDesc(StringID(FxBankComponent::InputBoneAlpha), InputType_Float));
        return tpl;
    }

    // The bank of a new actor at (10, 20, 3) (the template is taken), with an
    // animation component before it when withBones.
    FxBankComponent* load(FxBankComponent_Template* tpl, bool withBones = false)
    {
        const std::string path = freshTemplatePath("fxbank");
        std::vector<ActorComponent_Template*> entries;
        if (withBones)
            entries.push_back(new AnimLightComponent_Template());
        entries.push_back(tpl);
        cookTemplate(path.c_str(), entries);
        TestActor* actor = loadActor(path.c_str(), {}, false);
        actor->setPos(Vec3d(10.0f, 20.0f, 3.0f));
        FxBankComponent* bank = actor->GetComponent<FxBankComponent>();
        EXPECT_NE(bank, nullptr);
        return bank;
    }

    // playFx, the generator then drawing with a loaded texture (a generator
    // without one emits nothing).
    u32 play(FxBankComponent* bank, const char* name, const FxBankComponent::playFxParams& params = {})
    {
        const u32 handle = bank->playFx(StringID(name), params);
        if (ZOR_ParticleGenerator* generator = bank->getParticleGenerator(handle))
        {
            GFX_MATERIAL material;
            material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &m_texture);
            generator->setMaterial(material);
        }
        return handle;
    }

    std::unique_ptr<ZOR::Test::ParticleAdapter> m_adapter;
    // The characters' skeletons and tracks: they outlive the actors, which
    // the destructor deletes first.
    std::vector<std::unique_ptr<test::SkeletalRig>> m_rigs;
    ZOR::Test::LoadedTexture m_texture;
    FeedbackFXManager_Template m_feedbackConfig;
    FeedbackFXManager m_feedback;
    FeedbackFXManager* m_previousFeedback = nullptr;
};

TEST_F(FxBankTest, PlaysAndStopsByHandleAndRefusesStaleHandles)
{
    FxBankComponent* bank = load(newTemplate({description("smoke")}));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    EXPECT_EQ(play(bank, "nothing", params), Invalid);
    EXPECT_TRUE(bank->getInstances().empty());

    const u32 first = play(bank, "smoke", params);
    ASSERT_NE(first, Invalid);
    ZOR_ParticleGenerator* generator = bank->getParticleGenerator(first);
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(bank->keepAlive());
    bank->Update(0.1f);
    EXPECT_GT(generator->getAliveCount(), 0u);
    EXPECT_TRUE(bank->isPlaying(first));

    // Stopped at once: the next update removes the particles, the one after
    // ends the effect and frees its handle.
    bank->stopFxImmediate(first);
    bank->Update(0.1f);
    EXPECT_EQ(generator->getAliveCount(), 0u);
    bank->Update(0.1f);
    EXPECT_TRUE(bank->getInstances().empty());
    EXPECT_TRUE(bank->getHandles().empty());
    EXPECT_FALSE(bank->keepAlive());

    // The slot is reused with a new generation: the old handle reaches
    // nothing, whatever is asked of it.
    const u32 second = play(bank, "smoke", params);
    ASSERT_NE(second, Invalid);
    EXPECT_EQ(second & 0xFFFFu, first & 0xFFFFu);
    EXPECT_NE(second, first);
    for (u32 stale : {first, Invalid, second + 1u, second ^ 0x00010000u})
    {
        SCOPED_TRACE(stale);
        EXPECT_EQ(bank->getActiveInstanceFromHandle(stale), Invalid);
        EXPECT_EQ(bank->getParticleGenerator(stale), nullptr);
        EXPECT_FALSE(bank->isPlaying(stale));
        bank->stopFxImmediate(stale);
        bank->setFXAngle(stale, 1.0f);
    }
    EXPECT_EQ(bank->getInstances()[0].state, FxBankComponent::State_Playing);
    EXPECT_EQ(bank->getInstances()[0].extraAngle, 0.0f);
    u32 released = first;
    bank->releaseFXHandle(released);
    EXPECT_EQ(released, Invalid);
    EXPECT_NE(bank->getParticleGenerator(second), nullptr);
}

// A provider writing the "level" input, counting the bank's calls.
struct FxBankLevelProvider : IUpdateFxInputCriteria
{
    void updateFxInput() override
    {
        ++calls;
        bank->setInputValue(StringID("level"), 0.25f * static_cast<f32>(calls));
    }
    FxBankComponent* bank = nullptr;
    u32 calls = 0;
};

TEST_F(FxBankTest, TheInputProviderWritesTheInputsAtTheStartOfEachUpdate)
{
    FxBankComponent* bank = load(newTemplate({description("a")}));
    FxBankLevelProvider provider;
    provider.bank = bank;
    bank->Update(0.1f);
    EXPECT_EQ(provider.calls, 0u);
    bank->setInputUpdater(&provider);
    bank->Update(0.1f);
    bank->Update(0.1f);
    EXPECT_EQ(provider.calls, 2u);
    EXPECT_FLOAT_EQ(bank->getInputValue(StringID("level")), 0.5f);
    // An id the bank does not list is not written.
    bank->setInputValue(StringID("unknown"), 3.0f);
    EXPECT_FLOAT_EQ(bank->getInputValue(StringID("unknown")), 0.0f);
    bank->setInputUpdater(nullptr);
}

TEST_F(FxBankTest, AnEndedInstanceMakesWayForTheLastAndItsHandleFollows)
{
    FxBankComponent* bank = load(newTemplate({description("a"), description("b"), description("c")}));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    const u32 a = play(bank, "a", params);
    const u32 b = play(bank, "b", params);
    const u32 c = play(bank, "c", params);
    ZOR_ParticleGenerator* cGenerator = bank->getParticleGenerator(c);
    bank->stopFxImmediate(a);
    bank->Update(0.1f);
    bank->Update(0.1f);
    ASSERT_EQ(bank->getInstances().size(), 2u);
    EXPECT_EQ(bank->getActiveInstanceFromHandle(c), 0u);
    EXPECT_EQ(bank->getParticleGenerator(c), cGenerator);
    EXPECT_EQ(bank->getInstances()[0].name, StringID("c"));
    EXPECT_EQ(bank->getActiveInstanceFromHandle(b), 1u);
    EXPECT_EQ(bank->getParticleGenerator(a), nullptr);
    // The generator went back to the pool.
    EXPECT_EQ(ZOR_ParticleGenerator::getFreePoolEntryCount(), ZOR_ParticleGenerator::PoolSize - 3u);
}

TEST_F(FxBankTest, TheInstanceLimitLetsOneMoreRunAndIsClampedAtLoad)
{
    FxBankComponent* bank = load(newTemplate({description("smoke")}, 2));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NE(play(bank, "smoke", params), Invalid) << i;
    EXPECT_EQ(play(bank, "smoke", params), Invalid);
    EXPECT_EQ(bank->getInstances().size(), 3u);

    FxBankComponent* big = load(newTemplate({description("smoke")}, 100000));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getBankTemplate()->m_maxActiveFx, 250u);

    // An exhausted pool fails the play and leaves nothing behind.
    std::vector<ZOR_ParticleGenerator*> taken;
    i32 index = -1;
    while (ZOR_ParticleGenerator* generator = ZOR_ParticleGenerator::getGenerator(index))
        taken.push_back(generator);
    EXPECT_EQ(play(big, "smoke", params), Invalid);
    EXPECT_TRUE(big->getInstances().empty());
    EXPECT_TRUE(big->getHandles().empty());
}

TEST_F(FxBankTest, StoppingLetsFiniteEffectsRunOutAndResetEmptiesTheBank)
{
    FxBankComponent* bank = load(newTemplate({description("endless"), description("finite", 3)}));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    const u32 endless = play(bank, "endless", params);
    const u32 finite = play(bank, "finite", params);
    bank->Update(0.1f);

    bank->stopFx(finite, true);
    EXPECT_EQ(bank->getInstances()[bank->getActiveInstanceFromHandle(finite)].state, FxBankComponent::State_Playing);
    EXPECT_TRUE(bank->getParticleGenerator(finite)->isEmitting());

    EventDie die;
    bank->getActor()->onEvent(&die);
    EXPECT_EQ(bank->getInstances()[bank->getActiveInstanceFromHandle(endless)].state, FxBankComponent::State_Stopping);
    EXPECT_FALSE(bank->getParticleGenerator(endless)->isEmitting());
    EXPECT_TRUE(bank->getParticleGenerator(finite)->isEmitting());

    bank->stopFx(finite, false);
    EXPECT_FALSE(bank->getParticleGenerator(finite)->isEmitting());
    // Stopping effects stay while their particles live.
    bank->Update(0.1f);
    EXPECT_TRUE(bank->isPlaying(finite));

    EventReset reset;
    bank->getActor()->onEvent(&reset);
    EXPECT_TRUE(bank->getInstances().empty());
    EXPECT_FALSE(bank->isPlaying(endless));
}

TEST_F(FxBankTest, ADelayedEffectIsNeitherPlacedNorUpdatedButPlays)
{
    FxDescriptor_Template fx = description("late", 1);
    fx.m_randomMin = 0.5f;
    fx.m_randomMax = 0.5f;
    FxBankComponent* bank = load(newTemplate({fx}));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    params.timeScale = -3.0f;
    const u32 handle = play(bank, "late", params);
    ZOR_ParticleGenerator* generator = bank->getParticleGenerator(handle);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->getParameters().m_phaseTimeScale, 1.0f);
    bank->getActor()->setPos(Vec3d(50.0f, 0.0f, 0.0f));
    for (u32 i = 0; i < 4; ++i)
    {
        bank->Update(0.125f);
        EXPECT_TRUE(bank->isPlaying(handle)) << i;
    }
    EXPECT_EQ(generator->getTime(), 0.0f);
    EXPECT_EQ(generator->getParameters().m_position.x, 10.0f);
    bank->Update(0.125f);
    EXPECT_GT(generator->getTime(), 0.0f);
    EXPECT_EQ(generator->getParameters().m_position.x, 50.0f);
}

TEST_F(FxBankTest, PlacementByPlayMode)
{
    FxBankComponent* bank = load(newTemplate({description("smoke")}));
    ASSERT_NE(bank, nullptr);
    struct Case
    {
        i32 mode;
        Vec3d expected;
    };
    const Case cases[] = {
        {FXPlayMode_Actor, Vec3d(10.0f, 20.0f, 3.0f)},
        {FXPlayMode_Position, Vec3d(1.0f, 2.0f, 3.0f)},
        {FXPlayMode_PositionAndDepth, Vec3d(1.0f, 2.0f, 9.0f)},
        // Without an animation component the bone mode uses the actor.
        {FXPlayMode_Bone, Vec3d(10.0f, 20.0f, 3.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        FxBankComponent::playFxParams params;
        const u32 handle = play(bank, "smoke", params);
        bank->setFXPos(handle, Vec3d(1.0f, 2.0f, 9.0f), static_cast<FXPlayMode>(c.mode));
        if (c.mode == FXPlayMode_Bone)
            bank->attachToBone(handle, 0);
        bank->Update(0.1f);
        const Vec3d& at = bank->getParticleGenerator(handle)->getParameters().m_position;
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
        EXPECT_EQ(at.z, c.expected.z);
        bank->stopFxImmediate(handle);
        bank->Update(0.1f);
    }
}

// An effect on a bone of a playing character: placed at the bone's sampled
// position and angle, it follows the bone as the track moves it, turns with
// it in angle mode 1 and keeps its rotation once particles live in mode 2,
// and takes the bone's alpha as an input.
TEST_F(FxBankTest, AnEffectOnABoneFollowsAPlayingCharacter)
{
    constexpr f32 Frame = 1.0f / 60.0f;
    const f32 offset = 0.25f;
    const f32 QuarterPi = MTH_PI / 4.0f;
    const f32 HalfPi = MTH_PI / 2.0f;
    struct Case
    {
        i32 angleMode;
        bool flipped;
        bool flipBoneAngle;
    };
    const Case cases[] = {
        {FxBankComponent::AngleMode_Bone, false, true},
        {FxBankComponent::AngleMode_Bone, true, true},
        {FxBankComponent::AngleMode_Bone, true, false},
        {FxBankComponent::AngleMode_BoneUntilLive, false, false},
        {FxBankComponent::AngleMode_BoneUntilLive, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "angle mode " << c.angleMode << " flipped " << c.flipped << " flip angle " << c.flipBoneAngle);
        // The hand: at (2, 1) turned an eighth of a turn at frame 0, then at
        // (4, 3) turned a quarter from frame 4 on; alpha 102/255. A second
        // animation holds it there with alpha 178/255. (Track positions
        // have y down.)
        m_rigs.push_back(std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root", "hand"}));
        test::SkeletalRig& rig = *m_rigs.back();
        test::RigTrackDesc wave;
        wave.name = "wave";
        wave.bones = {{{0, 0, 0, 0}}, {{0, 2, -1, test::QuarterTurn / 2}, {4, 4, -3, test::QuarterTurn}}};
        wave.lastFrame = 30;
        wave.alphas = {255, 102};
        rig.addTrack(wave);
        test::RigTrackDesc hold;
        hold.name = "hold";
        hold.bones = {{{0, 0, 0, 0}}, {{0, 4, -3, test::QuarterTurn}}};
        hold.lastFrame = 30;
        hold.alphas = {255, 178};
        rig.addTrack(hold);

        FxDescriptor_Template fx = description("spark");
        fx.m_angleOffset = Angle(offset);
        fx.m_particleGenerator.getParameters().m_flipBoneAngle = c.flipBoneAngle;
        FxBankComponent* bank = load(newTemplate({fx}), true);
        ASSERT_NE(bank, nullptr);
        Actor* actor = bank->getActor();
        actor->setIsFlipped(c.flipped);
        AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
        ASSERT_NE(anim, nullptr);
        rig.attach(*anim);
        ASSERT_TRUE(anim->isSkeletonReady());
        anim->Update(0.0f);
        const i32 hand = anim->getBoneIndex(StringID("hand"));
        ASSERT_EQ(hand, 1);

        // Seen from the world: x mirrored about the actor when flipped, the
        // angle mirrored to pi - a; the offset turns against the bone unless
        // the mirrored side flips it.
        const f32 side = c.flipped ? -1.0f : 1.0f;
        auto effectAngle = [&](f32 trackAngle)
        {
            const f32 bone = c.flipped ? MTH_PI - trackAngle : trackAngle;
            return c.flipped && c.flipBoneAngle ? bone + offset : bone - offset;
        };
        auto expectAt = [&](ZOR_ParticleGenerator* generator, f32 x, f32 y, const char* when)
        {
            const Vec3d& at = generator->getParameters().m_position;
            EXPECT_NEAR(at.x, 10.0f + side * x, 1e-3f) << when;
            EXPECT_NEAR(at.y, 20.0f + y, 1e-3f) << when;
            EXPECT_FLOAT_EQ(at.z, 3.0f) << when;
        };

        FxBankComponent::playFxParams params;
        params.boneIndex = hand;
        params.angleMode = c.angleMode;
        const u32 handle = play(bank, "spark", params);
        ZOR_ParticleGenerator* generator = bank->getParticleGenerator(handle);
        ASSERT_NE(generator, nullptr);
        expectAt(generator, 2.0f, 1.0f, "at play");
        EXPECT_NEAR(generator->m_rotation, effectAngle(QuarterPi), 1e-3f);
        EXPECT_NEAR(bank->getInputValue(StringID(FxBankComponent::InputBoneAlpha)), 102.0f / 255.0f, 1e-3f);
        bank->Update(0.1f);
        ASSERT_GT(generator->getAliveCount(), 0u);

        // Four frames on, the bone moved and turned.
        anim->Update(4.0f * Frame);
        bank->Update(0.1f);
        expectAt(generator, 4.0f, 3.0f, "after four frames");
        const f32 turned = c.angleMode == FxBankComponent::AngleMode_BoneUntilLive ? QuarterPi : HalfPi;
        EXPECT_NEAR(generator->m_rotation, effectAngle(turned), 1e-3f);

        // Another animation, cut in at once: the input takes its alpha.
        ASSERT_TRUE(anim->setAnim(StringID("hold"), 0, true, 3));
        anim->Update(0.0f);
        bank->Update(0.1f);
        expectAt(generator, 4.0f, 3.0f, "holding");
        EXPECT_NEAR(bank->getInputValue(StringID(FxBankComponent::InputBoneAlpha)), 178.0f / 255.0f, 1e-3f);
    }
}

TEST_F(FxBankTest, ThePhysicsSpeedScalesTheEmissionSpeed)
{
    FxDescriptor_Template fx = description("dust");
    fx.m_particleGenerator.getParameters().m_speedMin = 2.0f;
    const std::string path = freshTemplatePath("fxbank");
    cookTemplate(path.c_str(), {new PhysComponent_Template(), newTemplate({fx})});
    Actor* actor = loadActor(path.c_str(), {}, false);
    FxBankComponent* bank = actor->GetComponent<FxBankComponent>();
    PhysComponent* phys = actor->GetComponent<PhysComponent>();
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(phys, nullptr);
    phys->setSpeed(Vec2d(3.0f, 4.0f));
    FxBankComponent::playFxParams params;
    params.speedFromPhysics = true;
    ZOR_ParticleGenerator* moving = bank->getParticleGenerator(play(bank, "dust", params));
    params.speedFromPhysics = false;
    ZOR_ParticleGenerator* still = bank->getParticleGenerator(play(bank, "dust", params));
    ASSERT_NE(moving, nullptr);
    ASSERT_NE(still, nullptr);
    bank->Update(0.1f);
    EXPECT_FLOAT_EQ(moving->getParameters().m_speedMin, 10.0f);
    EXPECT_FLOAT_EQ(still->getParameters().m_speedMin, 2.0f);
}

TEST_F(FxBankTest, LimitInputsSaturateToUnsignedCounts)
{
    struct Case
    {
        f32 output;
        u32 count;
    };
    const Case cases[] = {
        {12.7f, 12u},
        {-5.0f, 0u},
        {std::numeric_limits<f32>::quiet_NaN(), 0u},
        {1.0e10f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        FxDescriptor_Template fx = description("smoke");
        fx.m_inputs[FxDescriptor_Template::Input_MaxEmitted] = constantBinding("level", c.output);
        fx.m_inputs[FxDescriptor_Template::Input_LiveLimit] = constantBinding("level", c.output);
        FxBankComponent* bank = load(newTemplate({fx}));
        ASSERT_NE(bank, nullptr);
        FxBankComponent::playFxParams params;
        const u32 handle = play(bank, "smoke", params);
        ZOR_ParticleGenerator* generator = bank->getParticleGenerator(handle);
        ASSERT_NE(generator, nullptr);
        bank->Update(0.1f);
        EXPECT_EQ(generator->getParameters().m_maxEmitted, c.count) << "output " << c.output;
        EXPECT_EQ(generator->m_liveLimit, c.count) << "output " << c.output;
    }
}

TEST_F(FxBankTest, ANameDescribedTwicePlaysTheFirstAndDrawsWithTheLastMaterial)
{
    FxDescriptor_Template first = description("smoke", 7);
    FxDescriptor_Template second = description("smoke", 9);
    FxBankComponent* bank = load(newTemplate({first, second}));
    ASSERT_NE(bank, nullptr);
    FxBankComponent::playFxParams params;
    ZOR_ParticleGenerator* generator = bank->getParticleGenerator(play(bank, "smoke", params));
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->getParameters().m_maxEmitted, 7u);
    const GFXMaterialSerializable* material = bank->getBankTemplate()->getFxMaterial(StringID("smoke"));
    EXPECT_EQ(material, &bank->getBankTemplate()->m_fxList[1].m_material);
}

TEST_F(FxBankTest, FeedbackEffectsComeFromTheManagerThroughTheControllerHook)
{
    // The controller names the tag "spark" (and the fallback "unknown"); the
    // configuration's control owned by "spark" plays the effect "spark".
    FXControl& control =
        m_feedbackConfig.m_feedbackTable[StringID("a")].m_actions[StringID("m")].m_controls[StringID("hit")];
    control.m_ownerTag = StringID("spark");
    control.m_fxNames.push_back(StringID("spark"));
    m_feedbackConfig.m_fxTemplates.push_back(description("spark"));
    m_feedback.initWithConfig(&m_feedbackConfig);
    s_hookNames.push_back(StringID("spark"));
    s_hookNames.push_back(StringID("unknown"));
    ZOR::Test::setEngineHookEntry(&ActorComponentHooks::fxControllerFeedbackNames, &testFeedbackNames);
    FxBankComponent* bank = load(newTemplate({description("smoke")}));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(m_feedback.getUserCount(StringID("spark")), 1u);
    EXPECT_NE(bank->getBankTemplate()->getFxMaterial(StringID("spark")), nullptr);

    vector<StringID> names;
    names.push_back(StringID("spark"));
    names.push_back(StringID("unknown"));
    vector<FxDescriptor_Template*> found;
    m_feedback.acquireAdditionnalFXDescriptors(names, found);
    ASSERT_EQ(found.size(), 1u);
    m_feedback.releaseAdditionnalFXDescriptors(names);

    FxBankComponent::playFxParams params;
    params.feedbackTemplate = found[0];
    const u32 a = play(bank, "spark", params);
    const u32 b = play(bank, "spark", params);
    EXPECT_NE(a, Invalid);
    EXPECT_NE(b, Invalid);
    EXPECT_EQ(bank->getInstances()[0].descriptor, bank->getInstances()[1].descriptor);
    EXPECT_EQ(m_feedback.getDescriptorCount(bank->getActor()), 1u);

    // Leaving the world ends every effect and gives the descriptors back.
    bank->onBecomeInactive();
    EXPECT_TRUE(bank->getInstances().empty());
    EXPECT_EQ(m_feedback.getDescriptorCount(bank->getActor()), 0u);

    // Without a manager a feedback effect cannot play.
    Singletons::m_this->m_feedbackFXManager = nullptr;
    EXPECT_EQ(play(bank, "spark", params), Invalid);
}

TEST_F(FxBankTest, IdleEffectsOutsideEveryViewAreNotDrawn)
{
    FxBankComponent_Template* tpl = newTemplate({description("smoke")});
    tpl->m_cullIdleOutsideViews = true;
    FxBankComponent* bank = load(tpl);
    ASSERT_NE(bank, nullptr);
    bank->setAlpha(0.5f);
    ZOR_ParticleGenerator* generator = bank->getParticleGenerator(play(bank, "smoke"));
    ASSERT_NE(generator, nullptr);
    // The generator's box lies at the origin: the plane x > -10 of the first
    // view leaves it outside, the all-zero planes of the second keep it in.
    View* outside = View::createView("fxOutside", View::MASK_3, false, 0, nullptr);
    View* inside = View::createView("fxInside", View::MASK_4, false, 0, nullptr);
    outside->createCamera();
    inside->createCamera();
    for (u32 i = 0; i < Camera::FrustumPlaneCount; ++i)
    {
        outside->getCamera()->setFrustumPlane(i,
                                              Plane(Vec3d(i == 0 ? 1.0f : 0.0f, 0.0f, 0.0f), i == 0 ? -10.0f : 0.0f));
        inside->getCamera()->setFrustumPlane(i, Plane(Vec3d(0.0f, 0.0f, 0.0f), 0.0f));
    }
    vector<View*> none;
    vector<View*> onlyOutside;
    onlyOutside.push_back(outside);
    vector<View*> both = onlyOutside;
    both.push_back(inside);

    // Drawing sets the generator's alpha: the component's times the effect's.
    bank->batchPrimitives(none);
    bank->batchPrimitives(onlyOutside);
    EXPECT_EQ(generator->m_alpha, 1.0f);
    bank->batchPrimitives(both);
    EXPECT_EQ(generator->m_alpha, 0.5f);

    // Once particles live the effect is drawn wherever it is.
    bank->Update(0.1f);
    ASSERT_GT(generator->getAliveCount(), 0u);
    generator->m_alpha = 1.0f;
    bank->batchPrimitives(onlyOutside);
    EXPECT_EQ(generator->m_alpha, 0.5f);
    View::deleteView(outside);
    View::deleteView(inside);
}

TEST_F(FxBankTest, DataCreatesTheParticleTemplatesByClassId)
{
    struct Case
    {
        u32 id;
        std::vector<u32> bases;
    };
    const Case cases[] = {
        {0x00C61D05u, {0x71471FD2u, 0xCA5ECDC2u, 0x8DA3A87Au}},
        {0xEF03E2F5u, {0x71471FD2u, 0xCA5ECDC2u, 0x8DA3A87Au}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        ActorComponent_Template* made = m_componentTemplates.CreateObject<ActorComponent_Template>(c.id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetObjectClassCRC(), c.id);
        for (u32 base : c.bases)
            EXPECT_TRUE(made->IsClassCRC(base)) << std::hex << base;
        ActorComponent* component = made->createComponent();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetObjectClassCRC(), made->getComponentClassCRC());
        EXPECT_TRUE(component->IsClassCRC(0x804757FEu));
        delete component;
        delete made;
    }
}
} // namespace
} // namespace ZOR::componentstest
