// The effect controller: its template load, the handles and instances of its
// plays, the once and stop lists, the collection of finished instances, the
// default and trigger effects and the events it answers; and the feedback
// names the effect banks read through the hook the gameplay layer installs.

#include "../../engine/components/ComponentTestSupport.h"
#include "../../engine/particles/ParticleTestSupport.h"
#include "NullAudioMiddleware.h"

#include "GameplayHooksScope.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
TEST(FXControllerHook, TheBankReadsTheControllersFeedbackNames)
{
    const ZOR::Test::GameplayHooksScope scope;
    hooks::clearEngineHooks();
    gameplay::installEngineHooks();
    const auto hook = actorComponentHooks().fxControllerFeedbackNames;
    ASSERT_EQ(hook, &collectFxControllerFeedbackNames);

    Actor_Template withController;
    auto* controller = new FXControllerComponent_Template();
    controller->m_feedbackTags.push_back(StringID("hit"));
    controller->m_feedbackTags.push_back(StringID("land"));
    withController.m_componentTemplates.push_back(new FxBankComponent_Template());
    withController.m_componentTemplates.push_back(controller);
    vector<StringID> names;
    hook(withController, names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], StringID("hit"));
    EXPECT_EQ(names[1], StringID("land"));

    Actor_Template without;
    without.m_componentTemplates.push_back(new FxBankComponent_Template());
    names.clear();
    hook(without, names);
    EXPECT_TRUE(names.empty());
}
} // namespace
} // namespace ZOR

namespace ZOR::componentstest
{
namespace
{
constexpr u32 NoFx = FXControllerComponent::InvalidHandle;

// Sounds start for every descriptor with a GUID and play until the test
// ends them (or the controller stops them).
class FxControllerAudio : public NullAudioMiddleware
{
public:
    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override { return guid.isValid() ? 0x51u : 0u; }
    SoundPlayingID play(const AudioPlayRequest&) override
    {
        const SoundPlayingID id = SoundPlayingID(100 + ++m_plays);
        m_playing.insert(id);
        return id;
    }
    void stop(SoundPlayingID id) override
    {
        ++m_stops;
        m_playing.erase(id);
    }
    bool isPlaying(SoundPlayingID id) const override { return m_playing.count(id) != 0; }
    bool playInstanceAfterDestroy(SoundPlayingID id) override { return m_outliving.count(id) != 0; }

    u32 m_plays = 0;
    // Sounds started to outlive their owner.
    std::set<SoundPlayingID> m_outliving;
    u32 m_stops = 0;
    std::set<SoundPlayingID> m_playing;
};

// The shared particle generators for the tests whose effects start: the
// bank's effects give theirs back before the pool goes, however the test
// ends.
struct ParticlePool
{
    ParticlePool() : ready(ZOR_ParticleGenerator::initPool()) {}
    ~ParticlePool()
    {
        if (bank != nullptr)
            bank->onBecomeInactive();
        ZOR_ParticleGenerator::freePool();
    }
    ParticlePool(const ParticlePool&) = delete;
    ParticlePool& operator=(const ParticlePool&) = delete;
    bool ready;
    FxBankComponent* bank = nullptr;
};

// An endless particle effect "spark".
FxDescriptor_Template sparkEffect()
{
    FxDescriptor_Template spark;
    spark.m_name = StringID("spark");
    ParticleGeneratorParameters& p = spark.m_particleGenerator.getParameters();
    p.m_maxParticles = 10;
    p.m_phases.push_back(ZOR::Test::phaseOf(1.0f));
    p.m_emitInterval = 0.1f;
    p.m_emitAtStart = true;
    return spark;
}

struct FxControlSpec
{
    const char* name;
    std::vector<const char*> sounds;
    bool singleInstance = false;
    bool oncePerAnim = false;
    bool stopOnAnimChange = false;
    bool keepSoundsOnStop = false;
    std::vector<const char*> fluids = {};
};

class FxControllerTest : public ComponentWorld
{
protected:
    FxControllerTest()
    {
        m_components.RegisterObject<FXControllerComponent>(FXControllerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<FXControllerComponent_Template>(
            FXControllerComponent_Template::GetClassCRCStatic());
        m_events.RegisterObject<EventPlayFX>(EventPlayFX::GetClassCRCStatic());
        m_events.RegisterObject<EventQueryIsPlayingFX>(EventQueryIsPlayingFX::GetClassCRCStatic());
        m_events.RegisterObject<GamePlayFXEvent>(GamePlayFXEvent::GetClassCRCStatic());
        m_events.RegisterObject<AnimFXEvent>(AnimFXEvent::GetClassCRCStatic());
        m_events.RegisterObject<EventAnimChanged>(EventAnimChanged::GetClassCRCStatic());
        m_previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &m_audio;
    }
    ~FxControllerTest() override { Singletons::m_this->m_audioAdapter = m_previousAudio; }

    // An actor with a sound component holding the sounds "s1".."s3" (and a
    // sound "mute" that never starts: it has no GUID) and a controller with
    // the controls; extra component templates come first.
    FXControllerComponent* load(const std::vector<FxControlSpec>& controls, StringID defaultFx = StringID(),
                                StringID triggerFx = StringID(), std::vector<ActorComponent_Template*> extra = {})
    {
        auto* sounds = new SoundComponent_Template();
        for (const char* name : {"s1", "s2", "s3", "mute"})
        {
            SoundDescriptor_Template sound;
            sound.m_name = StringID(name);
            if (std::string(name) != "mute")
                sound.m_soundGUID = StringID((std::string("guid.") + name).c_str());
            sounds->m_soundList.push_back(sound);
        }
        auto* fx = new FXControllerComponent_Template();
        for (const FxControlSpec& spec : controls)
        {
            FXControl control;
            control.m_name = spec.name != nullptr ? StringID(spec.name) : StringID(StringID::InvalidId);
            for (const char* sound : spec.sounds)
                control.m_soundNames.push_back(StringID(sound));
            for (const char* fluid : spec.fluids)
                control.m_fluidNames.push_back(StringID(fluid));
            control.m_singleInstance = spec.singleInstance;
            control.m_oncePerAnim = spec.oncePerAnim;
            control.m_stopOnAnimChange = spec.stopOnAnimChange;
            control.m_keepSoundsOnStop = spec.keepSoundsOnStop;
            fx->m_controls.push_back(control);
        }
        fx->m_defaultFx = defaultFx;
        fx->m_triggerFx = triggerFx;
        extra.push_back(sounds);
        extra.push_back(fx);
        const std::string path = freshTemplatePath("fxcontroller");
        cookTemplate(path.c_str(), extra);
        m_actor = loadActor(path.c_str());
        FXControllerComponent* controller = m_actor->GetComponent<FXControllerComponent>();
        EXPECT_NE(controller, nullptr);
        return controller;
    }

    // Ends every sound, as the sound engine does when they run out.
    void endSounds() { m_audio.m_playing.clear(); }

    u32 countOf(const FXControllerComponent& fx, const char* name) const
    {
        u32 n = 0;
        for (u32 i = 0; i < fx.getInstanceCount(); ++i)
            n += fx.getInstanceAt(i).m_control->m_name == StringID(name) ? 1u : 0u;
        return n;
    }

    static bool holds(const vector<StringID>& names, const char* name)
    {
        return names.find(StringID(name)) != vector<StringID>::InvalidIndex;
    }

    FxControllerAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
    TestActor* m_actor = nullptr;
};

TEST_F(FxControllerTest, TemplateLoadKeepsTheFirstOfEachNameAndDropsUnnamedControls)
{
    FXControllerComponent* fx = load({{"a", {"s1"}}, {nullptr, {"s2"}}, {"a", {"s3"}}, {"b", {"s2"}}});
    const auto* tpl = static_cast<const FXControllerComponent_Template*>(fx->getTemplate());
    ASSERT_EQ(tpl->m_controls.size(), 2u);
    EXPECT_EQ(tpl->m_controls[0].m_name, StringID("a"));
    EXPECT_EQ(tpl->m_controls[1].m_name, StringID("b"));
    ASSERT_NE(tpl->findControl(StringID("a")), nullptr);
    EXPECT_EQ(tpl->findControl(StringID("a"))->m_soundNames[0], StringID("s1"));
    EXPECT_EQ(tpl->findControl(StringID("a"))->getContentFlags(), FXControl::Content_Sound);
}

TEST_F(FxControllerTest, TemplateLoadSpreadsTheBankEffectDepthsAtEachLoad)
{
    // Bank effects "e0" (offset z 0.5, depth 2) and "e1" (offset z 0, depth
    // 0); control "a" names e1 then e0, control "b" names e1 again.
    auto* bank = new FxBankComponent_Template();
    for (const char* name : {"e0", "e1"})
    {
        FxDescriptor_Template descriptor;
        descriptor.m_name = StringID(name);
        bank->m_fxList.push_back(descriptor);
    }
    bank->m_fxList[0].m_particleGenerator.getParameters().m_offset = Vec3d(0.0f, 0.0f, 0.5f);
    bank->m_fxList[0].m_particleGenerator.getParameters().m_depthOffset = 2.0f;
    auto* fxTemplate = new FXControllerComponent_Template();
    FXControl a;
    a.m_name = StringID("a");
    a.m_fxNames.push_back(StringID("e1"));
    a.m_fxNames.push_back(StringID("e0"));
    FXControl b;
    b.m_name = StringID("b");
    b.m_fxNames.push_back(StringID("e1"));
    fxTemplate->m_controls.push_back(a);
    fxTemplate->m_controls.push_back(b);
    cookTemplate("world/depths.tpl", {bank, fxTemplate});
    TestActor* actor = loadActor("world/depths.tpl");
    FxBankComponent* loadedBank = actor->GetComponent<FxBankComponent>();
    auto* controllerTpl =
        const_cast<FXControllerComponent_Template*>(static_cast<const FXControllerComponent_Template*>(
            actor->GetComponent<FXControllerComponent>()->getTemplate()));
    ASSERT_NE(loadedBank, nullptr);
    const FxBankComponent_Template* bankTpl = loadedBank->getBankTemplate();
    auto depth = [&](u32 i) { return bankTpl->m_fxList[i].m_particleGenerator.getParameters().m_depthOffset; };
    // In the order met: e1 (k 0), e0 (k 1), e1 again (k 2).
    const f32 e0 = 2.0f - 0.5f + 0.001f;
    const f32 e1 = (0.0f + 0.0f) + 0.002f;
    EXPECT_FLOAT_EQ(depth(0), e0);
    EXPECT_FLOAT_EQ(depth(1), e1);
    // The controller's template loaded again while the bank's stays: each
    // load moves the depths from where they stand.
    controllerTpl->onTemplateLoaded(false);
    EXPECT_FLOAT_EQ(depth(0), e0 - 0.5f + 0.001f);
    EXPECT_FLOAT_EQ(depth(1), (e1 + 0.0f) + 0.002f);
}

TEST_F(FxControllerTest, TwoControllersOfOneActorTemplateBothMoveTheBankEffectDepths)
{
    // Bank effects e0 (offset z 0.5, depth 2), e1 (offset z 0.25, depth 1)
    // and e2 (offset z 0, depth 3). The first controller names e0 then e2,
    // the second e1 then e0: each counts its own spread from 0.
    auto* bank = new FxBankComponent_Template();
    const struct
    {
        const char* name;
        f32 z, depth;
    } effects[] = {{"e0", 0.5f, 2.0f}, {"e1", 0.25f, 1.0f}, {"e2", 0.0f, 3.0f}};
    for (const auto& effect : effects)
    {
        FxDescriptor_Template descriptor;
        descriptor.m_name = StringID(effect.name);
        descriptor.m_particleGenerator.getParameters().m_offset = Vec3d(0.0f, 0.0f, effect.z);
        descriptor.m_particleGenerator.getParameters().m_depthOffset = effect.depth;
        bank->m_fxList.push_back(descriptor);
    }
    auto controller = [](const char* control, std::initializer_list<const char*> names)
    {
        auto* fxTemplate = new FXControllerComponent_Template();
        FXControl c;
        c.m_name = StringID(control);
        for (const char* name : names)
            c.m_fxNames.push_back(StringID(name));
        fxTemplate->m_controls.push_back(c);
        return fxTemplate;
    };
    cookTemplate("world/twocontrollers.tpl", {bank, controller("a", {"e0", "e2"}), controller("b", {"e1", "e0"})});
    TestActor* actor = loadActor("world/twocontrollers.tpl");
    FxBankComponent* loadedBank = actor->GetComponent<FxBankComponent>();
    ASSERT_NE(loadedBank, nullptr);
    const FxBankComponent_Template* bankTpl = loadedBank->getBankTemplate();
    auto depth = [&](u32 i) { return bankTpl->m_fxList[i].m_particleGenerator.getParameters().m_depthOffset; };
    const f32 e0First = 2.0f - 0.5f + 0.0f;
    EXPECT_FLOAT_EQ(depth(0), e0First - 0.5f + 0.001f) << "moved by both controllers";
    EXPECT_FLOAT_EQ(depth(1), 1.0f - 0.25f + 0.0f);
    EXPECT_FLOAT_EQ(depth(2), 3.0f - 0.0f + 0.001f) << "the first controller's move stays";
}

TEST_F(FxControllerTest, HandlesAreSequentialNeverReusedAndSurviveRemovals)
{
    FXControllerComponent* fx = load({{"a", {"s1"}}, {"b", {"s2"}}, {"silent", {"mute"}}, {"none", {}}});
    const u32 h0 = fx->playFX(StringID("a"));
    const u32 h1 = fx->playFX(StringID("b"));
    const u32 h2 = fx->playFX(StringID("a"));
    EXPECT_EQ(h0, 0u);
    EXPECT_EQ(h1, 1u);
    EXPECT_EQ(h2, 2u);
    // Nothing starts: -1, no instance left, yet the handle is used up.
    EXPECT_EQ(fx->playFX(StringID("silent")), NoFx);
    EXPECT_EQ(fx->playFX(StringID("none")), NoFx);
    EXPECT_EQ(fx->playFX(StringID("unknown")), NoFx);
    EXPECT_EQ(fx->playFX(StringID(StringID::InvalidId)), NoFx);
    EXPECT_EQ(fx->getInstanceCount(), 3u);
    EXPECT_FALSE(fx->isPlayingFromHandle(NoFx));

    // The first instance is stopped and collected: the last one moves into
    // its slot, and both remaining handles still reach their instances.
    fx->stopFXFromHandle(h0, false, false);
    fx->Update(0.0f);
    ASSERT_EQ(fx->getInstanceCount(), 2u);
    EXPECT_FALSE(fx->isPlayingFromHandle(h0));
    EXPECT_TRUE(fx->isPlayingFromHandle(h1));
    EXPECT_TRUE(fx->isPlayingFromHandle(h2));
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(h2)).m_control->m_name, StringID("a"));
    fx->stopFXFromHandle(h1, false, false);
    EXPECT_FALSE(fx->isPlayingFromHandle(h1));
    EXPECT_TRUE(fx->isPlayingFromHandle(h2));
    EXPECT_EQ(fx->playFX(StringID("b")), 5u);
    // Stale and -1 handles do nothing.
    fx->stopFXFromHandle(h0, true, true);
    fx->setFXPosFromHandle(NoFx, Vec3d(1.0f, 2.0f, 3.0f), true);
    fx->attachToBoneFromHandle(h0, 2);
    EXPECT_TRUE(fx->keepAlive());
    endSounds();
    fx->Update(0.0f);
    EXPECT_EQ(fx->getInstanceCount(), 0u);
    EXPECT_FALSE(fx->keepAlive());

    // At the end of the count the handle that means "no effect" is skipped.
    fx->setNextHandle(0xFFFFFFFEu);
    EXPECT_EQ(fx->playFX(StringID("a")), 0xFFFFFFFEu);
    EXPECT_EQ(fx->playFX(StringID("a")), 0u);
    EXPECT_EQ(fx->getInstanceCount(), 2u);
}

// A play hands the control's placement flags and bone-angle mode to the FX
// bank as they are, with no bone and the effect's resources taken as the
// actor's own; without a bone or the base-point flag the effect sits at the
// actor's position.
TEST_F(FxControllerTest, PlaysHandTheControlsFlagsToTheBank)
{
    ZOR::Test::ParticleAdapter adapter;
    ParticlePool pool;
    ASSERT_TRUE(pool.ready);
    auto* bankTemplate = new FxBankComponent_Template();
    bankTemplate->m_fxList.push_back(sparkEffect());
    FXControllerComponent* fx = load({}, StringID(), StringID(), {bankTemplate});
    auto* tpl = const_cast<FXControllerComponent_Template*>(
        static_cast<const FXControllerComponent_Template*>(fx->getTemplate()));
    FXControl control;
    control.m_name = StringID("burst");
    control.m_fxNames.push_back(StringID("spark"));
    control.m_useActorBase = false;
    control.m_speedLinked = false;
    control.m_alwaysSetAngle = true;
    control.m_followAlpha = false;
    control.m_boneAngleMode = FXControl::BoneAngle_Start;
    tpl->m_controls.push_back(control);
    tpl->onTemplateLoaded(false);
    FxBankComponent* bank = m_actor->GetComponent<FxBankComponent>();
    ASSERT_NE(bank, nullptr);
    pool.bank = bank;

    const u32 h = fx->playFX(StringID("burst"));
    ASSERT_NE(h, NoFx);
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(h)).m_playMode, i32(FXPlayMode_Actor));
    ASSERT_EQ(bank->getInstances().size(), 1u);
    const FxBankComponent::FxInstance& played = bank->getInstances()[0];
    EXPECT_EQ(played.name, StringID("spark"));
    EXPECT_FALSE(played.useActorBase);
    EXPECT_FALSE(played.speedFromPhysics);
    EXPECT_TRUE(played.applyAngle);
    EXPECT_FALSE(played.useComponentAlpha);
    EXPECT_EQ(played.angleMode, 2);
    EXPECT_EQ(played.boneIndex, -1);
    EXPECT_TRUE(played.skipResources);
    EXPECT_TRUE(fx->isPlayingFromHandle(h));
}

TEST_F(FxControllerTest, SingleInstanceRefusesWhileOneExistsAndItsNameStaysRecorded)
{
    FXControllerComponent* fx = load({{"one", {"s1"}, true}, {"quiet", {"mute"}, true}});
    const u32 first = fx->playFX(StringID("one"));
    ASSERT_NE(first, NoFx);
    EXPECT_TRUE(holds(fx->getOnceNames(), "one"));
    EXPECT_EQ(fx->playFX(StringID("one")), NoFx);
    EXPECT_EQ(countOf(*fx, "one"), 1u);
    endSounds();
    fx->Update(0.0f);
    EXPECT_EQ(fx->getInstanceCount(), 0u);
    EXPECT_TRUE(holds(fx->getOnceNames(), "one"));
    EXPECT_NE(fx->playFX(StringID("one")), NoFx);
    // A failed play leaves its name recorded.
    EXPECT_EQ(fx->playFX(StringID("quiet")), NoFx);
    EXPECT_TRUE(holds(fx->getOnceNames(), "quiet"));
}

TEST_F(FxControllerTest, AnimationBoundPlaysFollowTheOnceAndStopLists)
{
    FXControllerComponent* fx =
        load({{"step", {"s1"}, false, true, true}, {"dud", {"mute"}, false, true, false}, {"free", {"s2"}}});
    auto marker = [&](const char* name, u32 action, const char* anim)
    {
        AnimFXEvent event;
        event.m_name = StringID(name);
        event.m_fxAction = action;
        event.m_subAnimName = StringID(anim);
        m_actor->onEvent(&event);
    };
    marker("step", 1, "run");
    ASSERT_EQ(countOf(*fx, "step"), 1u);
    ASSERT_EQ(fx->getStopList().size(), 1u);
    EXPECT_EQ(fx->getStopList()[0].m_anim, StringID("run"));
    marker("step", 1, "run"); // once per animation: refused
    EXPECT_EQ(countOf(*fx, "step"), 1u);
    // Without an animation id neither flag applies.
    EXPECT_NE(fx->playFX(StringID("step")), NoFx);
    EXPECT_EQ(countOf(*fx, "step"), 2u);
    // A failed once-per-animation play keeps its name: later plays are
    // refused until the name leaves the list.
    marker("dud", 1, "run");
    EXPECT_TRUE(holds(fx->getOnceNames(), "dud"));

    EventAnimChanged other;
    other.setAnim(StringID("walk"));
    m_actor->onEvent(&other);
    fx->Update(0.0f);
    EXPECT_EQ(countOf(*fx, "step"), 2u);
    EventAnimChanged changed;
    changed.setAnim(StringID("run"));
    m_actor->onEvent(&changed);
    fx->Update(0.0f); // stopped on this update, collected on the next
    EXPECT_TRUE(fx->getStopList().empty());
    EXPECT_FALSE(holds(fx->getOnceNames(), "step"));
    fx->Update(0.0f);
    EXPECT_EQ(countOf(*fx, "step"), 1u);
    marker("step", 1, "run");
    EXPECT_EQ(countOf(*fx, "step"), 2u);
    // stopAllFX stops the animation-bound instance and its name leaves the
    // once list.
    fx->stopAllFX(true, false, false);
    EXPECT_TRUE(fx->getStopList().empty());
    EXPECT_FALSE(holds(fx->getOnceNames(), "step"));
    EXPECT_TRUE(holds(fx->getOnceNames(), "dud"));
    fx->Update(0.0f);
    EXPECT_EQ(countOf(*fx, "step"), 0u);
    // Action 0 stops every instance of the name and forgets their stop-list
    // entries, but the name stays recorded: a new play for the animation is
    // refused until the resources are unloaded.
    marker("step", 1, "run");
    marker("step", 0, "run");
    fx->Update(0.0f);
    EXPECT_EQ(countOf(*fx, "step"), 0u);
    EXPECT_TRUE(fx->getStopList().empty());
    marker("step", 1, "run");
    EXPECT_EQ(countOf(*fx, "step"), 0u);
    fx->onUnloadResources();
    EXPECT_TRUE(fx->getOnceNames().empty());
    marker("step", 1, "run");
    EXPECT_EQ(countOf(*fx, "step"), 1u);
}

TEST_F(FxControllerTest, FluidSlotsNeverStartNorKeepAnInstancePlaying)
{
    // An actor that draws something: its first graphic component stands for
    // the fluid bank.
    FXControllerComponent* fx = load({{"fluid", {}, false, false, false, false, {"water"}},
                                      {"splash", {"s1"}, false, false, false, false, {"water"}}},
                                     StringID(), StringID(), {new FxBankComponent_Template()});
    EXPECT_EQ(fx->playFX(StringID("fluid")), NoFx);
    const u32 splash = fx->playFX(StringID("splash"));
    ASSERT_NE(splash, NoFx);
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(splash)).m_fluidSlots.size(), 1u);
    fx->Update(0.0f);
    EXPECT_TRUE(fx->keepAlive());
    endSounds();
    fx->Update(0.0f);
    EXPECT_EQ(fx->getInstanceCount(), 0u);
    EXPECT_FALSE(fx->keepAlive());
}

TEST_F(FxControllerTest, StoppingKeepsTheSoundsOfControlsThatAskForIt)
{
    FXControllerComponent* fx = load({{"keep", {"s1"}, false, false, false, true}, {"drop", {"s2"}}, {"echo", {"s3"}}});
    const u32 keep = fx->playFX(StringID("keep"));
    const u32 drop = fx->playFX(StringID("drop"));
    const u32 echo = fx->playFX(StringID("echo"));
    ASSERT_EQ(fx->getInstanceCount(), 3u);
    const SoundPlayingID echoSound = fx->getInstanceAt(fx->findInstance(echo)).m_soundIds[0];
    m_audio.m_outliving.insert(echoSound);
    fx->stopFXFromHandle(keep, false, false);
    fx->stopFXFromHandle(drop, false, false);
    fx->stopFXFromHandle(echo, false, false);
    // The kept sound and the one that outlives its owner play on.
    EXPECT_EQ(m_audio.m_playing.size(), 2u);
    EXPECT_EQ(m_audio.m_playing.count(echoSound), 1u);
    fx->Update(0.0f);
    EXPECT_TRUE(fx->isPlayingFromHandle(keep));
    EXPECT_EQ(fx->findInstance(drop), NoFx);
    endSounds();
    fx->Update(0.0f);
    EXPECT_EQ(fx->getInstanceCount(), 0u);
}

TEST_F(FxControllerTest, DefaultAndTriggerEffectsFollowActivityTriggersAndDeath)
{
    FXControllerComponent* fx = load({{"idle", {"s1"}}, {"alarm", {"s2"}}}, StringID("idle"), StringID("alarm"));
    fx->setDefaultFxEnabled(false);
    fx->onBecomeActive();
    EXPECT_EQ(fx->getDefaultHandle(), NoFx);
    fx->setDefaultFxEnabled(true);
    fx->onBecomeActive();
    EXPECT_NE(fx->getDefaultHandle(), NoFx);

    EventTrigger on;
    on.setActivated(true);
    m_actor->onEvent(&on);
    EXPECT_EQ(fx->getTriggerHandle(), NoFx); // starts on the next update
    fx->Update(0.0f);
    const u32 alarm = fx->getTriggerHandle();
    ASSERT_NE(alarm, NoFx);
    EventTrigger off;
    m_actor->onEvent(&off);
    EXPECT_EQ(fx->getTriggerHandle(), NoFx);
    EXPECT_FALSE(fx->isPlayingFromHandle(alarm));

    // A die that leaves the event's flag clear stops everything and keeps
    // the default and trigger effects from starting again.
    EventDie die;
    m_actor->onEvent(&die);
    EXPECT_TRUE(fx->isDead());
    EXPECT_TRUE(m_audio.m_playing.empty());
    fx->Update(0.0f);
    EXPECT_EQ(fx->getInstanceCount(), 0u);
    m_actor->onEvent(&on);
    fx->Update(0.0f);
    fx->onBecomeActive();
    EXPECT_EQ(fx->getInstanceCount(), 0u);
    EXPECT_NE(fx->playFX(StringID("idle")), NoFx); // direct plays still work
    // With the flag set the controller is not dead.
    EventDie blocking;
    blocking.setBlockNew(true);
    m_actor->onEvent(&blocking);
    EXPECT_FALSE(fx->isDead());
    fx->Update(0.0f);
    EXPECT_NE(fx->getTriggerHandle(), NoFx);
    fx->onBecomeInactive();
    EXPECT_EQ(fx->getTriggerHandle(), NoFx);
    EXPECT_EQ(fx->getDefaultHandle(), NoFx);
    EXPECT_TRUE(m_audio.m_playing.empty());
}

TEST_F(FxControllerTest, PlayEventsAnswerTheirHandleAndStopWhatTheyStarted)
{
    FXControllerComponent* fx = load({{"a", {"s1"}}, {"b", {"s2"}}});
    EventPlayFX play;
    play.setFxName(StringID("a"));
    m_actor->onEvent(&play);
    const u32 first = play.getFxHandle();
    ASSERT_NE(first, NoFx);
    EXPECT_EQ(play.getFxController(), fx);
    EXPECT_EQ(play.getFxActor(), m_actor->getRef());
    m_actor->onEvent(&play);
    const u32 second = play.getFxHandle();
    EXPECT_NE(second, first);
    play.setPlay(false);
    m_actor->onEvent(&play); // stops the second only
    EXPECT_TRUE(fx->isPlayingFromHandle(first));
    EXPECT_FALSE(fx->isPlayingFromHandle(second));
    m_actor->onEvent(&play);
    play.setFxHandle(NoFx); // -1: every instance of the name
    m_actor->onEvent(&play);
    EXPECT_FALSE(fx->isPlayingFromHandle(first));

    // Placement: a play event with a position puts the effect there at the
    // actor's depth; a move with its own depth and a bone attachment follow.
    EventPlayFX placed;
    placed.setFxName(StringID("b"));
    placed.setUsePos(true);
    placed.setFxPos(Vec3d(1.0f, 2.0f, 3.0f));
    m_actor->onEvent(&placed);
    const u32 at = fx->findInstance(placed.getFxHandle());
    ASSERT_NE(at, NoFx);
    EXPECT_EQ(fx->getInstanceAt(at).m_playMode, i32(FXPlayMode_Position));
    fx->setFXPosFromHandle(placed.getFxHandle(), Vec3d(1.0f, 2.0f, 3.0f), false);
    EXPECT_EQ(fx->getInstanceAt(at).m_playMode, i32(FXPlayMode_PositionAndDepth));
    fx->attachToBoneFromHandle(placed.getFxHandle(), NoFx); // no bone: unchanged
    EXPECT_EQ(fx->getInstanceAt(at).m_playMode, i32(FXPlayMode_PositionAndDepth));
    AnimFXEvent marker;
    marker.m_name = StringID("b");
    marker.m_boneIndex = 4;
    m_actor->onEvent(&marker);
    EXPECT_EQ(fx->getInstanceAt(fx->getInstanceCount() - 1).m_playMode, i32(FXPlayMode_Bone));
    placed.setPlay(false);
    placed.setFxHandle(NoFx);
    m_actor->onEvent(&placed); // stops every "b"
    fx->Update(0.0f);
    EXPECT_EQ(countOf(*fx, "b"), 0u);

    EventPlayFX unknown;
    unknown.setFxName(StringID("zzz"));
    m_actor->onEvent(&unknown);
    EXPECT_EQ(unknown.getFxHandle(), NoFx);

    // The material event (no material known: the direct play; the largest
    // float leaves angle and position alone).
    GamePlayFXEvent material;
    material.setFxId(StringID("b"));
    fx->onEvent(&material);
    EXPECT_EQ(countOf(*fx, "b"), 1u);

    EventQueryIsPlayingFX query;
    fx->Update(0.0f);
    m_actor->onEvent(&query);
    EXPECT_TRUE(query.getIsPlaying());
    endSounds();
    fx->Update(0.0f);
    EventQueryIsPlayingFX after;
    m_actor->onEvent(&after);
    EXPECT_FALSE(after.getIsPlaying());
}

// The feedback configuration picks the control from the actor's tags, the
// action and the other side's tags; its sounds play with the configuration's
// descriptors.
class FxControllerFeedbackTest : public FxControllerTest
{
protected:
    FxControllerFeedbackTest()
    {
        SoundDescriptor_Template thud;
        thud.m_name = StringID("thud");
        thud.m_soundGUID = StringID("guid.thud");
        m_config.m_soundTemplates.push_back(thud);
        m_config.m_soundTemplates[0].onTemplateLoaded();
        feedback("hero", "mud", "land", "landMud", {"thud"});
        feedback("hero", "mud", "slip", "slipMud", {"ghost"}); // no descriptor
        feedback("hero", "crate", "bump", "bumpCrate", {"thud"});
        m_manager.initWithConfig(&m_config);
        m_previousManager = Singletons::m_this->m_feedbackFXManager;
        Singletons::m_this->m_feedbackFXManager = &m_manager;
        m_material.setFxIds(tags({"mud", "ground"}));
    }
    ~FxControllerFeedbackTest() override { Singletons::m_this->m_feedbackFXManager = m_previousManager; }

    void feedback(const char* actor, const char* target, const char* action, const char* name,
                  std::initializer_list<const char*> sounds)
    {
        FXControl& control =
            m_config.m_feedbackTable[StringID(actor)].m_actions[StringID(target)].m_controls[StringID(action)];
        control.m_name = StringID(name);
        for (const char* sound : sounds)
            control.m_soundNames.push_back(StringID(sound));
    }
    static vector<StringID> tags(std::initializer_list<const char*> names)
    {
        vector<StringID> out;
        for (const char* name : names)
            out.push_back(StringID(name));
        return out;
    }
    // A controller whose actor's tags are {"hero", "any"}, with its own
    // controls "land" and "jump".
    FXControllerComponent* loadHero()
    {
        FXControllerComponent* fx = load({{"land", {"s1"}}, {"jump", {"s2"}}});
        auto* tpl = const_cast<FXControllerComponent_Template*>(
            static_cast<const FXControllerComponent_Template*>(fx->getTemplate()));
        tpl->m_feedbackTags = tags({"hero", "any"});
        return fx;
    }

    FeedbackFXManager_Template m_config;
    FeedbackFXManager m_manager;
    FeedbackFXManager* m_previousManager = nullptr;
    GameMaterial_Template m_material;
};

TEST_F(FxControllerFeedbackTest, MaterialPlaysTakeTheFeedbackControlOrFallBackToTheirOwn)
{
    FXControllerComponent* fx = loadHero();
    const u32 land = fx->playMaterialFX(StringID("land"), &m_material);
    ASSERT_NE(land, NoFx);
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(land)).m_control->m_name, StringID("landMud"));
    EXPECT_EQ(m_audio.m_plays, 1u);
    // No feedback for the action: the controller's own control.
    const u32 jump = fx->playMaterialFX(StringID("jump"), &m_material);
    ASSERT_NE(jump, NoFx);
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(jump)).m_control->m_name, StringID("jump"));
    // No material and no current material: the direct play.
    const u32 plain = fx->playMaterialFX(StringID("land"), nullptr);
    EXPECT_EQ(fx->getInstanceAt(fx->findInstance(plain)).m_control->m_name, StringID("land"));
    // A match with nothing playable still gives a handle; the next update
    // takes the instance away.
    const u32 slip = fx->playMaterialFX(StringID("slip"), &m_material);
    ASSERT_NE(slip, NoFx);
    EXPECT_TRUE(fx->getInstanceAt(fx->findInstance(slip)).m_soundIds.empty());
    fx->Update(0.0f);
    EXPECT_EQ(fx->findInstance(slip), NoFx);
    EXPECT_NE(fx->findInstance(land), NoFx);
}

// A feedback effect counts as the actor's own resources when its control
// names no category or one of the actor's tags before the last; its bone is
// 0 on an actor without animation.
TEST_F(FxControllerFeedbackTest, FeedbackEffectsKnowWhoseResourcesTheyUse)
{
    ZOR::Test::ParticleAdapter adapter;
    ParticlePool pool;
    ASSERT_TRUE(pool.ready);
    m_config.m_fxTemplates.push_back(sparkEffect());
    struct Case
    {
        const char* action;
        const char* category;
        bool resourcesReady;
    };
    // The actor's tags are {"hero", "any"}.
    const Case cases[] = {
        {"hitNone", nullptr, true},
        {"hitHero", "hero", true},
        {"hitAny", "any", false},
        {"hitMud", "mud", false},
    };
    for (const Case& c : cases)
    {
        FXControl& control =
            m_config.m_feedbackTable[StringID("hero")].m_actions[StringID("mud")].m_controls[StringID(c.action)];
        control.m_name = StringID(c.action);
        control.m_fxNames.push_back(StringID("spark"));
        if (c.category != nullptr)
            control.m_ownerTag = StringID(c.category);
    }
    m_manager.initWithConfig(&m_config);
    FXControllerComponent* fx = load({{"idle", {"s1"}}}, StringID(), StringID(), {new FxBankComponent_Template()});
    auto* tpl = const_cast<FXControllerComponent_Template*>(
        static_cast<const FXControllerComponent_Template*>(fx->getTemplate()));
    tpl->m_feedbackTags = tags({"hero", "any"});
    pool.bank = m_actor->GetComponent<FxBankComponent>();
    ASSERT_NE(pool.bank, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        const u32 before = pool.bank->getInstances().size();
        EXPECT_NE(fx->playMaterialFX(StringID(c.action), &m_material), NoFx);
        ASSERT_EQ(pool.bank->getInstances().size(), before + 1);
        const FxBankComponent::FxInstance& played = pool.bank->getInstances()[before];
        EXPECT_EQ(played.skipResources, c.resourcesReady);
        EXPECT_EQ(played.boneIndex, 0);
    }
}

TEST_F(FxControllerFeedbackTest, FeedbackBetweenActorsNeedsTwoLiveControllers)
{
    FXControllerComponent* hero = loadHero();
    TestActor* heroActor = m_actor;
    FXControllerComponent* crate = load({{"idle", {"s1"}}});
    auto* crateTpl = const_cast<FXControllerComponent_Template*>(
        static_cast<const FXControllerComponent_Template*>(crate->getTemplate()));
    crateTpl->m_feedbackTags = tags({"crate", "thing"});
    TestActor* crateActor = m_actor;
    cookTemplate("world/bare.tpl", {});
    TestActor* bare = loadActor("world/bare.tpl");

    const StringID bump("bump");
    const StringID noAnim(StringID::InvalidId);
    const u32 h = crate->playFeedback(heroActor->getRef(), bump, crateActor->getRef(), noAnim);
    ASSERT_NE(h, NoFx);
    EXPECT_EQ(crate->getInstanceAt(crate->findInstance(h)).m_control->m_name, StringID("bumpCrate"));
    EXPECT_EQ(hero->getInstanceCount(), 0u);
    EXPECT_EQ(crate->playFeedback(ObjectRef(), bump, crateActor->getRef(), noAnim), NoFx);
    EXPECT_EQ(crate->playFeedback(heroActor->getRef(), noAnim, crateActor->getRef(), noAnim), NoFx);
    EXPECT_EQ(crate->playFeedback(heroActor->getRef(), bump, bare->getRef(), noAnim), NoFx);
    EXPECT_EQ(crate->playFeedback(heroActor->getRef(), StringID("land"), crateActor->getRef(), noAnim), NoFx);
}
} // namespace
} // namespace ZOR::componentstest
