// The animation players: the weight switch (weight, triggers, a chosen
// event, follow-ups, the lock, death), the event-driven player (trigger
// mode, strong hits, hold, pause, toggle, checkpoint restore) and the
// trigger player; the angle range trigger and the arena door.

#include "../../engine/components/ComponentTestSupport.h"

#include "GameplayHooksScope.h"
#include "NullAudioMiddleware.h"
#include "SkeletalRig.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/AngleRangeTriggerComponent.h"
#include "gameplay/Components/Misc/AnimTriggeredComponent.h"
#include "gameplay/Components/Misc/ArenaDoorComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnEventReceiveComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnTriggerComponent.h"
#include "gameplay/Components/Misc/PlayAnimOnWeightChangeComponent.h"
#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// A linked child that counts the events it gets, by class.
class AnimPlayersChild : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        m_received.push_back(event->GetObjectClassCRC());
        TestActor::onEvent(event);
    }
    u32 count(u32 classId) const
    {
        u32 n = 0;
        for (u32 id : m_received)
            n += id == classId ? 1u : 0u;
        return n;
    }
    std::vector<u32> m_received;
};

class AnimPlayersTest : public ComponentWorld
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    AnimPlayersTest()
    {
        registerAnimPlayerComponents(m_components, m_componentTemplates);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
        m_events.RegisterObject<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic());
        setLinkComponentHooks(makeLinkComponentHooks());
        EventDelayHandler::create();
        m_child = new AnimPlayersChild();
        m_actors.push_back(m_child);
        m_child->setUserFriendly(String8("door"));
        m_child->setScene(&m_scene);
        m_scene.registerPickable(m_child);
        // Short sub-animations that play once, and looping ones.
        for (const char* name : {"idle", "on", "after_on", "off", "after_off", "hit", "loop"})
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}};
            track.lastFrame = 5; // 0.1 s
            m_rig.addTrack(track);
        }
    }
    ~AnimPlayersTest() override { EventDelayHandler::destroy(); }

    // An actor holding the component template, an animation component with
    // the rig (every sub-animation but "idle" and "loop" plays once) and a
    // link to the child "door".
    TestActor* load(ActorComponent_Template* tpl, std::vector<ActorComponent_Template*> extra = {})
    {
        const std::string path = freshTemplatePath("player");
        extra.insert(extra.begin(), {new AnimLightComponent_Template(), new LinkComponent_Template()});
        extra.push_back(tpl);
        cookTemplate(path.c_str(), extra);
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8("door")));
        TestActor* actor = loadActor(path.c_str(), {link});
        m_anim = actor->GetComponent<AnimLightComponent>();
        EXPECT_NE(m_anim, nullptr);
        if (m_anim != nullptr)
        {
            m_rig.attach(*m_anim);
            SubAnimSet& set = m_anim->getSubAnimSet();
            for (u32 i = 0; i < set.getSubAnimCount(); ++i)
            {
                auto* sub = const_cast<SubAnim_Template*>(set.getSubAnimAt(static_cast<i32>(i))->getTemplate());
                sub->m_loop = sub->m_name == StringID("idle") || sub->m_name == StringID("loop");
            }
        }
        return actor;
    }

    // One frame: the animation, then the component.
    void frame(ActorComponent* component, f32 dt = 1.0f / 30.0f)
    {
        m_anim->Update(dt);
        component->Update(dt);
    }

    StringID lastAnim() const { return m_anim->getLastAnimSet(); }

    static void stick(Actor* on, f32 weight)
    {
        EventStickOnPolyline event;
        event.setIsSticked(weight > 0.0f);
        event.setWeight(weight > 0.0f ? weight : -weight);
        on->onEvent(&event);
    }
    static void trigger(Actor* on, bool activated)
    {
        EventTrigger event;
        event.setActivated(activated);
        on->onEvent(&event);
    }
    static void signal(Actor* on, const char* id)
    {
        EventGeneric event;
        event.setId(StringID(id));
        on->onEvent(&event);
    }

    test::SkeletalRig m_rig{{"root"}};
    AnimLightComponent* m_anim = nullptr;
    AnimPlayersChild* m_child = nullptr;
};

PlayAnimOnWeightChangeComponent_Template* weightSwitch(f32 threshold)
{
    auto* tpl = new PlayAnimOnWeightChangeComponent_Template();
    tpl->m_onAnim = StringID("on");
    tpl->m_offAnim = StringID("off");
    tpl->m_weightThreshold = threshold;
    tpl->m_onSentEvent = new EventTrigger();
    tpl->m_offSentEvent = new EventGeneric();
    return tpl;
}
} // namespace

// ---- weight switch

// Each frame's net weight change is added to the total first and, when the
// total is at or above the threshold, switches on or off by its sign; each
// switch plays its animation and tells the linked child.
TEST_F(AnimPlayersTest, WeightSwitchesByTheSignOfTheFramesNetChangeAtTheThreshold)
{
    struct Frame
    {
        std::vector<f32> changes;
        const char* anim; // last requested animation after the frame
        u32 onCount, onEvents, offEvents;
    };
    struct Case
    {
        const char* name;
        f32 threshold;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"threshold 0: land, leave", 0.0f, {{{1.0f}, "on", 1, 1, 0}, {{-1.0f}, "off", 1, 1, 1}}},
        {"threshold 2: two arrive, one leaves",
         2.0f,
         {{{1.0f}, "idle", 0, 0, 0}, {{1.0f}, "on", 1, 1, 0}, {{-1.0f}, "on", 1, 1, 0}}},
        {"threshold 2: a departure that leaves 2 switches off",
         2.0f,
         {{{1.0f, 1.0f, 1.0f}, "on", 1, 1, 0}, {{-1.0f}, "off", 1, 1, 1}}},
        {"changes within a frame are summed", 0.0f, {{{1.0f, -1.0f}, "idle", 0, 0, 0}, {{2.0f, -1.0f}, "on", 1, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_child->m_received.clear();
        TestActor* actor = load(weightSwitch(c.threshold));
        auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
        ASSERT_NE(weight, nullptr);
        m_anim->setAnim(StringID("idle"));
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Frame& f = c.frames[i];
            for (f32 w : f.changes)
                stick(actor, w);
            frame(weight);
            EXPECT_EQ(lastAnim(), StringID(f.anim));
            EXPECT_EQ(weight->getOnCount(), f.onCount);
            EXPECT_EQ(m_child->count(EventTrigger::GetClassCRCStatic()), f.onEvents);
            EXPECT_EQ(m_child->count(EventGeneric::GetClassCRCStatic()), f.offEvents);
        }
    }
}

// The total weight and the number of switch-ons are published, by their
// ids, as inputs of the blend tree (first input of each id) and of the
// sound component (float and unsigned).
TEST_F(AnimPlayersTest, WeightAndOnCountFeedTheBlendTreeAndSoundInputs)
{
    const StringID weightInput(PlayAnimOnWeightChangeComponent::TotalWeightInput);
    const StringID countInput(PlayAnimOnWeightChangeComponent::OnCountInput);
    auto* animated = new AnimatedComponent_Template();
    animated->m_inputDescs.push_back(InputDesc(StringID("other"), InputType_Float));
    animated->m_inputDescs.push_back(InputDesc(weightInput, InputType_Float));
    animated->m_inputDescs.push_back(InputDesc(countInput, InputType_U32));
    animated->m_inputDescs.push_back(InputDesc(weightInput, InputType_Float));
    auto* sounds = new SoundComponent_Template();
    WwiseInputDesc weightSound;
    weightSound.m_name = weightInput;
    weightSound.m_kind = AudioRtpcType_ObjectRtpc;
    WwiseInputDesc countSound;
    countSound.m_name = countInput;
    countSound.m_kind = AudioRtpcType_ObjectSwitch;
    sounds->m_soundInputs.push_back(weightSound);
    sounds->m_soundInputs.push_back(countSound);
    const std::string path = freshTemplatePath("scale");
    cookTemplate(path.c_str(), {animated, sounds, weightSwitch(0.0f)});
    TestActor* actor = loadActor(path.c_str());
    auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
    auto* tree = actor->GetComponent<AnimatedComponent>();
    auto* sound = actor->GetComponent<SoundComponent>();
    ASSERT_NE(weight, nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(tree->getInputs().size(), 4u);

    const struct
    {
        f32 change;
        f32 total;
        u32 onCount;
    } steps[] = {{1.5f, 1.5f, 1}, {0.75f, 2.25f, 2}, {-2.25f, 0.0f, 2}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.total);
        stick(actor, step.change);
        weight->Update(1.0f / 30.0f);
        EXPECT_EQ(tree->getInputs()[0].getValueF32(), 0.0f);
        EXPECT_EQ(tree->getInputs()[1].getValueF32(), step.total);
        EXPECT_EQ(tree->getInputs()[2].getValueU32(), step.onCount);
        EXPECT_EQ(tree->getInputs()[3].getValueF32(), 0.0f) << "only the first of its id";
        EXPECT_EQ(sound->getInput(0)->getValueF32(), step.total);
        EXPECT_EQ(sound->getInput(1)->getValueU32(), step.onCount);
    }
}

// Triggers and the chosen event class switch too; hanging weighs like
// standing; death freezes everything; deactivation forgets the weight but
// not the count.
TEST_F(AnimPlayersTest, TriggersEventsHangingDeathAndDeactivation)
{
    auto* tpl = weightSwitch(0.0f);
    tpl->m_switchOnEvent = new EventReset();
    TestActor* actor = load(tpl);
    auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
    ASSERT_NE(weight, nullptr);
    trigger(actor, true);
    EXPECT_EQ(lastAnim(), StringID("on"));
    trigger(actor, false);
    EXPECT_EQ(lastAnim(), StringID("off"));
    EventReset reset;
    actor->onEvent(&reset);
    EXPECT_EQ(lastAnim(), StringID("on"));
    EXPECT_EQ(weight->getOnCount(), 2u);

    EventHanging hang;
    hang.setIsHanging(true);
    hang.setWeight(3.0f);
    actor->onEvent(&hang);
    frame(weight);
    EXPECT_EQ(weight->getTotalWeight(), 3.0f);
    EXPECT_EQ(weight->getOnCount(), 3u);

    weight->onBecomeInactive();
    EXPECT_EQ(weight->getTotalWeight(), 0.0f);
    EXPECT_EQ(weight->getOnCount(), 3u);

    EventDead dead;
    actor->onEvent(&dead);
    EXPECT_TRUE(weight->isDead());
    stick(actor, 1.0f);
    trigger(actor, true);
    frame(weight);
    EXPECT_EQ(weight->getOnCount(), 3u);
    EXPECT_EQ(weight->getTotalWeight(), 0.0f);
}

// A switch-on with a follow-up plays it once the on animation ends (the off
// check waits a frame); with the lock, nothing moves until a deactivating
// trigger clears the wait, then the held weight change applies.
TEST_F(AnimPlayersTest, FollowUpsAndTheLockWhileOn)
{
    for (bool lock : {false, true})
    {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        auto* tpl = weightSwitch(0.0f);
        tpl->m_afterOnAnim = StringID("after_on");
        tpl->m_afterOffAnim = StringID("after_off");
        tpl->m_lockWhileOn = lock;
        TestActor* actor = load(tpl);
        auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
        ASSERT_NE(weight, nullptr);
        trigger(actor, true);
        EXPECT_TRUE(weight->isWaitingOnAnimEnd());
        stick(actor, 5.0f);
        for (int i = 0; i < 10; ++i)
            frame(weight);
        if (!lock)
        {
            EXPECT_FALSE(weight->isWaitingOnAnimEnd());
            EXPECT_EQ(weight->getTotalWeight(), 5.0f);
            EXPECT_EQ(weight->getOnCount(), 2u) << "the weight switched on again";
            continue;
        }
        EXPECT_TRUE(weight->isWaitingOnAnimEnd());
        EXPECT_EQ(weight->getTotalWeight(), 0.0f) << "locked: no weight applied";
        EXPECT_EQ(lastAnim(), StringID("on"));
        trigger(actor, false);
        EXPECT_EQ(lastAnim(), StringID("off"));
        EXPECT_FALSE(weight->isWaitingOnAnimEnd());
        frame(weight);
        EXPECT_EQ(weight->getTotalWeight(), 5.0f);
        EXPECT_EQ(lastAnim(), StringID("on"));
        EXPECT_EQ(weight->getOnCount(), 2u);
    }
}

TEST_F(AnimPlayersTest, TheOnAnimationEndsIntoItsFollowUp)
{
    auto* tpl = weightSwitch(0.0f);
    tpl->m_afterOnAnim = StringID("after_on");
    tpl->m_afterOffAnim = StringID("after_off");
    TestActor* actor = load(tpl);
    auto* weight = actor->GetComponent<PlayAnimOnWeightChangeComponent>();
    ASSERT_NE(weight, nullptr);
    stick(actor, 1.0f);
    frame(weight);
    EXPECT_EQ(lastAnim(), StringID("on"));
    u32 frames = 0;
    while (lastAnim() == StringID("on") && frames < 30)
    {
        frame(weight);
        ++frames;
    }
    EXPECT_EQ(lastAnim(), StringID("after_on"));
    EXPECT_GE(frames, 3u) << "not before the on animation ends";
    stick(actor, -1.0f);
    frame(weight);
    EXPECT_EQ(lastAnim(), StringID("off"));
    for (int i = 0; i < 30 && lastAnim() == StringID("off"); ++i)
        frame(weight);
    EXPECT_EQ(lastAnim(), StringID("after_off"));
}

// ---- event-driven player

PlayAnimOnEventReceiveComponent_Template* eventPlayer(std::vector<Event*> triggers)
{
    auto* tpl = new PlayAnimOnEventReceiveComponent_Template();
    for (Event* event : triggers)
        tpl->m_triggerEvents.push_back(event);
    tpl->m_idleAnim = StringID("idle");
    tpl->m_triggeredAnim = StringID("hit");
    return tpl;
}

// Only the listed classes (and classes derived from them) trigger; with
// strong hits only, a hit counts only at level 2.
TEST_F(AnimPlayersTest, EventPlayerTriggersOnItsClassesAndStrongHits)
{
    struct Case
    {
        const char* name;
        u32 hitLevel; // 0: send a trigger event instead of a hit
        bool triggers;
    };
    const Case cases[] = {
        {"a level 1 hit", 1, false},
        {"a level 2 hit", 2, true},
        {"another listed class", 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* tpl = eventPlayer({new HitStim(), new EventTrigger()});
        tpl->m_strongHitsOnly = true;
        TestActor* actor = load(tpl);
        auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(lastAnim(), StringID("idle"));
        if (c.hitLevel != 0)
        {
            HitStim hit;
            hit.setHitLevel(c.hitLevel);
            actor->onEvent(&hit);
        }
        else
        {
            trigger(actor, true);
        }
        frame(player);
        EXPECT_EQ(player->isPlaying(), c.triggers);
        EXPECT_EQ(lastAnim(), StringID(c.triggers ? "hit" : "idle"));
    }
    // An unlisted class does nothing.
    TestActor* actor = load(eventPlayer({new EventTrigger()}));
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    EventReset reset;
    actor->onEvent(&reset);
    frame(player);
    EXPECT_FALSE(player->isPlaying());
}

// The played animation returns to idle when it ends and tells the child;
// held, it stays and ignores triggers, and a checkpoint load with restore
// shows its last frame.
TEST_F(AnimPlayersTest, EventPlayerReturnsHoldsAndRestores)
{
    for (bool hold : {false, true})
    {
        SCOPED_TRACE(hold ? "held" : "returns");
        m_child->m_received.clear();
        auto* tpl = eventPlayer({new EventTrigger()});
        tpl->m_holdAfterPlay = hold;
        tpl->m_restoreOnCheckpoint = true;
        tpl->m_finishedEvent = new EventReset();
        TestActor* actor = load(tpl);
        auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
        ASSERT_NE(player, nullptr);
        trigger(actor, true);
        frame(player);
        ASSERT_TRUE(player->isPlaying());
        for (int i = 0; i < 30; ++i)
            frame(player);
        EXPECT_GE(m_child->count(EventReset::GetClassCRCStatic()), 1u);
        if (!hold)
        {
            EXPECT_FALSE(player->isPlaying());
            EXPECT_FALSE(player->isInPlayedState());
            EXPECT_EQ(lastAnim(), StringID("idle"));
            continue;
        }
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(player->isInPlayedState());
        EXPECT_EQ(lastAnim(), StringID("hit"));
        trigger(actor, true);
        EXPECT_FALSE(player->isTriggerRequested()) << "ignored while held";

        m_anim->setAnim(StringID("idle"));
        m_anim->Update(1.0f / 30.0f);
        player->onCheckpointLoaded();
        EXPECT_EQ(m_anim->getAnimsPlayingName(0), StringID("hit"));
        EXPECT_TRUE(m_anim->isSubAnimFinished()) << "shown at its last frame";
    }
}

// Paused when done: the actor stops at the end and stays stopped after a
// checkpoint load; the component ignores every later trigger.
TEST_F(AnimPlayersTest, EventPlayerPausesTheActorForGood)
{
    auto* tpl = eventPlayer({new EventTrigger()});
    tpl->m_pauseActorWhenDone = true;
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    trigger(actor, true);
    for (int i = 0; i < 30; ++i)
        frame(player);
    EXPECT_TRUE(player->isDoneAndPaused());
    EXPECT_FALSE(actor->isRunning());
    actor->setIsRunning(true);
    player->onCheckpointLoaded();
    EXPECT_FALSE(actor->isRunning());
    trigger(actor, true);
    EXPECT_FALSE(player->isTriggerRequested());
}

// Paused when done, but only once the actor's effects are over: until
// then the actor keeps running and the child is told again every frame.
TEST_F(AnimPlayersTest, EventPlayerWaitsForItsEffectsBeforePausing)
{
    // A sound that plays until the test ends it.
    class RingingAudio : public NullAudioMiddleware
    {
    public:
        bool isRunning() const override { return true; }
        u32 getIDFromGUID(const StringID& guid) const override { return guid.isValid() ? 0x51u : 0u; }
        SoundPlayingID play(const AudioPlayRequest&) override
        {
            m_ringing = true;
            return SoundPlayingID(101);
        }
        bool isPlaying(SoundPlayingID) const override { return m_ringing; }
        bool m_ringing = false;
    } audio;
    Adapter_AudioMiddleware* previousAudio = Singletons::m_this->m_audioAdapter;
    Singletons::m_this->m_audioAdapter = &audio;
    m_components.RegisterObject<FXControllerComponent>(FXControllerComponent::GetClassCRCStatic());
    m_componentTemplates.RegisterObject<FXControllerComponent_Template>(
        FXControllerComponent_Template::GetClassCRCStatic());
    auto* sounds = new SoundComponent_Template();
    SoundDescriptor_Template bell;
    bell.m_name = StringID("bell");
    bell.m_soundGUID = StringID("guid.bell");
    sounds->m_soundList.push_back(bell);
    auto* effects = new FXControllerComponent_Template();
    FXControl ring;
    ring.m_name = StringID("ring");
    ring.m_soundNames.push_back(StringID("bell"));
    effects->m_controls.push_back(ring);

    auto* tpl = eventPlayer({new EventTrigger()});
    tpl->m_pauseActorWhenDone = true;
    tpl->m_finishedEvent = new EventReset();
    TestActor* actor = load(tpl, {sounds, effects});
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    auto* fx = actor->GetComponent<FXControllerComponent>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->playFX(StringID("ring")), FXControllerComponent::InvalidHandle);
    m_child->m_received.clear();
    trigger(actor, true);
    // 0.1 s of animation: over well within 10 frames.
    for (int i = 0; i < 10; ++i)
    {
        frame(player);
        fx->Update(1.0f / 30.0f);
    }
    const u32 told = m_child->count(EventReset::GetClassCRCStatic());
    EXPECT_GE(told, 2u) << "told again on every frame the effect holds it";
    EXPECT_TRUE(actor->isRunning());
    EXPECT_FALSE(player->isDoneAndPaused());
    EXPECT_TRUE(player->isPlaying());
    frame(player);
    EXPECT_EQ(m_child->count(EventReset::GetClassCRCStatic()), told + 1);

    audio.m_ringing = false;
    fx->Update(1.0f / 30.0f);
    frame(player);
    EXPECT_FALSE(actor->isRunning());
    EXPECT_TRUE(player->isDoneAndPaused());
    actor->setIsRunning(true);
    player->onCheckpointLoaded();
    EXPECT_FALSE(actor->isRunning()) << "still paused after a checkpoint load";
    Singletons::m_this->m_audioAdapter = previousAudio;
}

// The toggle: "ON" while closed opens, a second "ON" does nothing, "OFF"
// closes; letter case does not matter.
TEST_F(AnimPlayersTest, EventPlayerToggleOpensAndCloses)
{
    auto* tpl = eventPlayer({new EventGeneric()});
    tpl->m_toggleMode = true;
    tpl->m_triggeredAnim = StringID("on");
    tpl->m_afterAnim = StringID("off");
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "nothing before a signal";
    signal(actor, "ON");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("on"));
    EXPECT_FALSE(player->isArmed()) << "open";
    m_anim->setAnim(StringID("idle"));
    signal(actor, "on");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "already open";
    signal(actor, "OFF");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("off"));
    EXPECT_TRUE(player->isArmed());
    signal(actor, "open");
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("on"));
}

// Re-arming from the marker: a trigger disarms until the marker comes.
TEST_F(AnimPlayersTest, EventPlayerRearmsOnItsMarker)
{
    auto* tpl = eventPlayer({new EventTrigger()});
    tpl->m_rearmOnMarker = true;
    TestActor* actor = load(tpl);
    auto* player = actor->GetComponent<PlayAnimOnEventReceiveComponent>();
    ASSERT_NE(player, nullptr);
    trigger(actor, true);
    frame(player);
    EXPECT_FALSE(player->isArmed());
    m_anim->setAnim(StringID("idle"));
    trigger(actor, true);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("idle")) << "disarmed";
    AnimGameplayEvent other;
    other.m_name = StringID("step");
    actor->onEvent(&other);
    EXPECT_FALSE(player->isArmed());
    AnimGameplayEvent marker;
    marker.m_name = StringID(PlayAnimOnEventReceiveComponent::RearmMarker);
    actor->onEvent(&marker);
    EXPECT_TRUE(player->isArmed());
    EXPECT_FALSE(player->isTriggerRequested()) << "the remembered trigger is dropped";
    trigger(actor, true);
    frame(player);
    EXPECT_EQ(lastAnim(), StringID("hit"));
}

// ---- trigger and detector players

TEST_F(AnimPlayersTest, TriggerPlayerAnswersTriggersOrOpenAndCloseOnly)
{
    for (bool generic : {false, true})
    {
        SCOPED_TRACE(generic ? "generic signals" : "triggers");
        auto* tpl = new PlayAnimOnTriggerComponent_Template();
        tpl->m_activateAnim = StringID("on");
        tpl->m_deactivateAnim = StringID("off");
        tpl->m_useGenericEvent = generic;
        TestActor* actor = load(tpl);
        m_anim->setAnim(StringID("idle"));
        trigger(actor, true);
        EXPECT_EQ(lastAnim(), StringID(generic ? "idle" : "on"));
        trigger(actor, false);
        EXPECT_EQ(lastAnim(), StringID(generic ? "idle" : "off"));
        m_anim->setAnim(StringID("idle"));
        signal(actor, "ON");
        EXPECT_EQ(lastAnim(), StringID("idle"));
        signal(actor, "open");
        EXPECT_EQ(lastAnim(), StringID(generic ? "on" : "idle"));
        signal(actor, "Close");
        EXPECT_EQ(lastAnim(), StringID(generic ? "off" : "idle"));
    }
}

// The detector player follows its detector's occupancy, one request per
// change; it starts empty, so an occupied first update switches at once.
TEST_F(AnimPlayersTest, DetectorPlayerFollowsItsDetector)
{
    if (m_componentTemplates.getClassInfo(DetectorComponent_Template::GetClassCRCStatic()) == nullptr)
    {
        m_components.RegisterObject<DetectorComponent>(DetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<DetectorComponent_Template>(
            DetectorComponent_Template::GetClassCRCStatic());
    }
    auto* tpl = new AnimTriggeredComponent_Template();
    tpl->m_occupiedAnim = StringID("on");
    tpl->m_emptyAnim = StringID("off");
    const std::string path = freshTemplatePath("detected");
    cookTemplate(path.c_str(), {new AnimatedComponent_Template(), new DetectorComponent_Template(), tpl});
    TestActor* actor = loadActor(path.c_str());
    auto* animated = actor->GetComponent<AnimatedComponent>();
    auto* detector = actor->GetComponent<DetectorComponent>();
    auto* player = actor->GetComponent<AnimTriggeredComponent>();
    ASSERT_TRUE(animated != nullptr && detector != nullptr && player != nullptr);
    EXPECT_EQ(animated->getAnimToSet(), StringID("off")) << "requested at load";
    detector->m_actorsInside.push_back(ActorRef(m_child->getRef()));
    player->Update(0.1f);
    EXPECT_TRUE(player->wasOccupied());
    EXPECT_EQ(animated->getAnimToSet(), StringID("on"));
    animated->setAnim(StringID("idle"));
    player->Update(0.1f);
    EXPECT_EQ(animated->getAnimToSet(), StringID("idle")) << "no change, no request";
    detector->m_actorsInside.clear();
    player->Update(0.1f);
    EXPECT_EQ(animated->getAnimToSet(), StringID("off"));
}

// ---- angle range trigger and arena door

namespace
{
class AngleArenaTest : public AnimPlayersTest
{
protected:
    AngleArenaTest() { registerAngleAndArenaComponents(m_components, m_componentTemplates); }

    // A placed actor with the trigger (range lo to hi, default margin and
    // mode unless given), at the angle, linked to the child "door".
    AngleRangeTriggerComponent*
    angleTrigger(f32 lo, f32 hi, f32 angle,
                 AngleRangeTriggerComponent::InitialEventMode mode = AngleRangeTriggerComponent::InitialExit)
    {
        const std::string path = freshTemplatePath("angle");
        cookTemplate(path.c_str(), {new LinkComponent_Template(), new AngleRangeTriggerComponent_Template()});
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8("door")));
        auto* trigger = new AngleRangeTriggerComponent();
        trigger->m_minAngle = Angle(lo);
        trigger->m_maxAngle = Angle(hi);
        trigger->m_initialEventMode = mode;
        TestActor* actor = loadActor(path.c_str(), {link, trigger});
        actor->setAngle(angle);
        m_angleActor = actor;
        return actor->GetComponent<AngleRangeTriggerComponent>();
    }

    TestActor* m_angleActor = nullptr;
};

// An enemy whose death the test decides.
class AngleArenaEnemy : public TestActor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventQueryIsDead::GetClassCRCStatic()))
            static_cast<EventQueryIsDead*>(event)->setIsDead(m_dead);
        TestActor::onEvent(event);
    }
    bool m_dead = false;
};
} // namespace

// The Part's walk through the range 0 to pi with a 10 degree margin, a start
// outside, and a range across 0 whose first test uses the raw bounds.
TEST_F(AngleArenaTest, AngleRangeFiresAtTheBordersWithHysteresis)
{
    const f32 pi = 3.1415927f;
    auto exits = [this] { return m_child->count(EventTrigger::GetClassCRCStatic()); };
    AngleRangeTriggerComponent* trigger = angleTrigger(0.0f, pi, pi / 2.0f);
    ASSERT_NE(trigger, nullptr);
    trigger->Update(0.1f);
    EXPECT_EQ(trigger->getState(), AngleRangeTriggerComponent::State_Inside);
    EXPECT_EQ(exits(), 0u) << "an inside start is not announced by default";
    struct Step
    {
        f32 angle;
        AngleRangeTriggerComponent::State state;
        u32 events;
    };
    const Step steps[] = {
        {pi + 0.1f, AngleRangeTriggerComponent::State_Inside, 0},  // within the margin
        {pi + 0.2f, AngleRangeTriggerComponent::State_Outside, 1}, // exit
        {pi - 0.1f, AngleRangeTriggerComponent::State_Outside, 1}, // within the margin
        {pi - 0.2f, AngleRangeTriggerComponent::State_Inside, 2},  // enter
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.angle);
        m_angleActor->setAngle(s.angle);
        trigger->Update(0.1f);
        EXPECT_EQ(trigger->getState(), s.state);
        EXPECT_EQ(exits(), s.events);
    }

    m_child->m_received.clear();
    AngleRangeTriggerComponent* outside = angleTrigger(0.0f, pi, -pi / 2.0f);
    outside->Update(0.1f);
    EXPECT_EQ(outside->getState(), AngleRangeTriggerComponent::State_Outside);
    EXPECT_EQ(exits(), 1u) << "an outside start is announced by default";

    m_child->m_received.clear();
    AngleRangeTriggerComponent* acrossZero = angleTrigger(-0.5f, 0.5f, -0.18f);
    acrossZero->Update(0.1f);
    EXPECT_EQ(acrossZero->getState(), AngleRangeTriggerComponent::State_Outside) << "raw bounds first";
    acrossZero->Update(0.1f);
    EXPECT_EQ(acrossZero->getState(), AngleRangeTriggerComponent::State_Inside);
    EXPECT_EQ(exits(), 2u) << "the exit, then the enter";
}

TEST_F(AngleArenaTest, ValidationKeepsTheRangeAndMarginsSound)
{
    AngleRangeTriggerComponent trigger;
    trigger.m_minAngle = Angle(2.0f);
    trigger.m_maxAngle = Angle(1.0f);
    bool ok = false;
    trigger.validate(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(trigger.m_minAngle.ToRadians(), 1.0f);
    EXPECT_EQ(trigger.m_margin.ToRadians(), 0.0f) << "an empty range leaves no margin";
    trigger.m_maxAngle = Angle(1.2f);
    trigger.m_margin = Angle(0.5f);
    trigger.validate(ok);
    EXPECT_FLOAT_EQ(trigger.m_margin.ToRadians(), 0.1f);
}

// The door skips its first update, waits for every linked and bound enemy
// to be dead or paused, then opens for good.
TEST_F(AngleArenaTest, ArenaDoorOpensOnceEveryEnemyIsDeadOrPaused)
{
    auto* tpl = new ArenaDoorComponent_Template();
    tpl->m_openAnim = StringID("on");
    auto* linked = new AngleArenaEnemy();
    m_actors.push_back(linked);
    linked->setUserFriendly(String8("enemy"));
    linked->setScene(&m_scene);
    m_scene.registerPickable(linked);
    const std::string path = freshTemplatePath("arena");
    cookTemplate(path.c_str(), {new AnimLightComponent_Template(), new LinkComponent_Template(), tpl});
    auto* link = new LinkComponent();
    link->addChild(ObjectPath(String8("enemy")));
    link->addChild(ObjectPath(String8("nobody")));
    TestActor* actor = loadActor(path.c_str(), {link});
    auto* bound = new AngleArenaEnemy();
    m_actors.push_back(bound);
    bound->setScene(&m_scene);
    m_scene.registerPickable(bound);
    bound->createParentBind(false, actor, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, false);
    auto* door = actor->GetComponent<ArenaDoorComponent>();
    ASSERT_NE(door, nullptr);
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();

    linked->m_dead = true;
    bound->m_dead = true;
    door->Update(0.1f);
    EXPECT_FALSE(door->isOpened()) << "the first update after loading does nothing";
    linked->m_dead = false;
    door->Update(0.1f);
    EXPECT_FALSE(door->isOpened()) << "a linked enemy lives";
    linked->setIsRunning(false);
    bound->m_dead = false;
    door->Update(0.1f);
    EXPECT_FALSE(door->isOpened()) << "a bound enemy lives";
    bound->m_dead = true;
    door->Update(0.1f);
    EXPECT_TRUE(door->isOpened()) << "paused and dead";
    EXPECT_EQ(anim->getLastAnimSet(), StringID("on"));
    bound->m_dead = false;
    anim->setAnim(StringID("idle"));
    door->Update(0.1f);
    EXPECT_TRUE(door->isOpened());
    EXPECT_EQ(anim->getLastAnimSet(), StringID("idle")) << "opened for good";
    bound->unbindFromParent();
}
