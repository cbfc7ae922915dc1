#include "ComponentTestSupport.h"
#include "NullAudioMiddleware.h"

#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/UI/FeedbackFXManager.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/WwiseEvents.h"

#include "EngineHooksScope.h"
#include "engine/hooks/EngineHooks.h"
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// An audio adapter that knows a few GUIDs, hands out playing ids from 100 and
// records what the component asks of it.
class RecordingAudio : public NullAudioMiddleware
{
public:
    bool isRunning() const override { return m_running; }
    u32 getIDFromGUID(const StringID& guid) const override
    {
        auto it = m_ids.find(guid.getId());
        return it == m_ids.end() ? 0 : it->second.first;
    }
    AudioTypeID getAudioTypeFromGUID(const StringID& guid) const override
    {
        auto it = m_ids.find(guid.getId());
        return it == m_ids.end() ? 12 : it->second.second;
    }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        m_requests.push_back(request);
        if (m_refusePlay)
            return SoundPlayingID_Invalid;
        const SoundPlayingID id = SoundPlayingID(m_nextId++);
        m_playing.insert(id);
        if (!request.playOption)
            m_afterDestroy.insert(id);
        return id;
    }
    void stop(SoundPlayingID id) override
    {
        m_stopped.push_back(id);
        m_playing.erase(id);
    }
    bool isPlaying(SoundPlayingID id) const override { return m_playing.count(id) != 0; }
    bool playInstanceAfterDestroy(SoundPlayingID id) override { return m_afterDestroy.count(id) != 0; }
    void setRtpc(u32 rtpc, f32 value, ObjectRef object) override
    {
        m_sent.push_back("f " + std::to_string(rtpc) + " " + std::to_string(value) + (object.isValid() ? " obj" : ""));
    }
    void setRtpc(u32 group, u32 value, ObjectRef object) override
    {
        m_sent.push_back("u " + std::to_string(group) + " " + std::to_string(value) + (object.isValid() ? " obj" : ""));
    }
    bool getListenerPosition(Vec3d* position, int) const override
    {
        *position = m_listener;
        return true;
    }
    void onEvent(Event* event) override
    {
        m_forwarded.push_back(event->GetObjectClassCRC());
        m_forwardedSenders.push_back(event->getSender());
    }
    void know(const char* guid, u32 id, u32 type = 0) { m_ids[StringID(guid).getId()] = {id, type}; }

    bool m_running = true;
    bool m_refusePlay = false;
    std::map<u32, std::pair<u32, u32>> m_ids;
    u32 m_nextId = 100;
    std::vector<AudioPlayRequest> m_requests;
    std::set<SoundPlayingID> m_playing;
    std::set<SoundPlayingID> m_afterDestroy;
    std::vector<SoundPlayingID> m_stopped;
    std::vector<std::string> m_sent;
    std::vector<u32> m_forwarded;
    std::vector<ObjectRef> m_forwardedSenders;
    Vec3d m_listener{0.0f, 0.0f, 0.0f};
};

SoundDescriptor_Template sound(const char* name, const char* guid, bool afterDestroy = false)
{
    SoundDescriptor_Template tpl;
    tpl.m_name = StringID(name);
    tpl.m_soundGUID = StringID(guid);
    tpl.m_playAfterDestroy = afterDestroy;
    return tpl;
}

WwiseInputDesc input(const char* name, const char* guid, u32 kind, bool onObject = true)
{
    WwiseInputDesc desc;
    desc.m_name = StringID(name);
    desc.m_guid = StringID(guid);
    desc.m_kind = kind;
    desc.m_onObject = onObject;
    return desc;
}

class SoundComponentTest : public ComponentWorld
{
protected:
    SoundComponentTest()
    {
        m_previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &m_audio;
        m_events.RegisterObject<EventLoadWwiseBank>(EventLoadWwiseBank::GetClassCRCStatic());
        m_events.RegisterObject<EventUnloadWwiseBank>(EventUnloadWwiseBank::GetClassCRCStatic());
        m_events.RegisterObject<EventSetWwiseState>(EventSetWwiseState::GetClassCRCStatic());
        m_events.RegisterObject<EventSetWwiseSwitch>(EventSetWwiseSwitch::GetClassCRCStatic());
        m_events.RegisterObject<EventPlayWwiseEvent>(EventPlayWwiseEvent::GetClassCRCStatic());
        m_events.RegisterObject<SendMetronomedEvent>(SendMetronomedEvent::GetClassCRCStatic());
        m_events.RegisterObject<EventSetWwiseAuxBusEffect>(EventSetWwiseAuxBusEffect::GetClassCRCStatic());
        m_events.RegisterObject<EventResetWwiseAuxBusEffect>(EventResetWwiseAuxBusEffect::GetClassCRCStatic());
        m_audio.know("guid.step", 11);
        m_audio.know("guid.jump", 12);
        m_audio.know("guid.loop", 13);
        m_audio.know("guid.speed", 21, 1);
        m_audio.know("guid.surface", 22, 4);
        m_audio.know("guid.mood", 23, 2);
        m_audio.know("guid.grass", 31);
    }
    ~SoundComponentTest() override { Singletons::m_this->m_audioAdapter = m_previousAudio; }

    // An actor whose sound template is filled by 'fill', with instance sounds.
    SoundComponent* load(void (*fill)(SoundComponent_Template&), std::vector<SoundDescriptor_Template> extra = {})
    {
        SoundComponent_Template* tpl = new SoundComponent_Template();
        fill(*tpl);
        const std::string path = freshTemplatePath("sound");
        cookTemplate(path.c_str(), {tpl});
        SoundComponent* instance = new SoundComponent();
        for (const SoundDescriptor_Template& s : extra)
            instance->m_extraSounds.push_back(s);
        m_actor = loadActor(path.c_str(), {instance});
        return m_actor->GetComponent<SoundComponent>();
    }

    void trigger(bool activated)
    {
        EventTrigger event;
        event.setActivated(activated);
        m_actor->onEvent(&event);
    }

    RecordingAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
    ZOR::Test::EngineHooksScope m_engineHooks;
    TestActor* m_actor = nullptr;
};
} // namespace

TEST_F(SoundComponentTest, PlaySoundFindsTheLaterOfTwoSoundsOfOneNameAndRefusesWhatCannotPlay)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundList.push_back(sound("step", "guid.step"));
            tpl.m_soundList.push_back(sound("jump", "guid.jump", true));
            tpl.m_soundList.push_back(sound("ghost", "guid.unknown"));
        },
        {sound("step", "guid.loop")});
    ASSERT_NE(component, nullptr);

    const SoundPlayingID step = component->playSound(StringID("step"));
    EXPECT_EQ(u32(step), 100u);
    ASSERT_EQ(m_audio.m_requests.size(), 1u);
    // The instance sound wins the shared name; the request is the actor's.
    EXPECT_EQ(m_audio.m_requests[0].soundId, 13u);
    EXPECT_EQ(m_audio.m_requests[0].object, m_actor->getRef());
    EXPECT_TRUE(m_audio.m_requests[0].playOption);
    EXPECT_EQ(component->playSound(StringID("jump")), SoundPlayingID(101));
    EXPECT_FALSE(m_audio.m_requests[1].playOption); // plays after its owner is gone
    EXPECT_EQ(component->getWwiseGUID(StringID("step")), StringID("guid.loop"));

    // Unknown name, unresolved GUID, adapter not posting, adapter stopped.
    EXPECT_EQ(component->playSound(StringID("nothing")), SoundPlayingID_Invalid);
    EXPECT_EQ(component->playSound(StringID("ghost")), SoundPlayingID_Invalid);
    m_audio.m_refusePlay = true;
    EXPECT_EQ(component->playSound(StringID("jump")), SoundPlayingID_Invalid);
    m_audio.m_refusePlay = false;
    m_audio.m_running = false;
    EXPECT_EQ(component->playSound(StringID("jump")), SoundPlayingID_Invalid);
    m_audio.m_running = true;
    EXPECT_EQ(component->getPlayingIds().size(), 2u);

    SoundPlayingID id = step;
    component->stopSound(id);
    EXPECT_EQ(id, SoundPlayingID_Invalid);
    EXPECT_FALSE(component->isPlaying(id));
    EXPECT_TRUE(component->isPlaying());
    component->Update(0.0f);
    EXPECT_EQ(component->getPlayingIds().size(), 1u); // the stopped one is pruned

    // Released: the play-after-destroy sound keeps playing.
    m_audio.m_stopped.clear();
    component->releaseAllInstances();
    EXPECT_TRUE(m_audio.m_stopped.empty());
    EXPECT_TRUE(component->getPlayingIds().empty());
}

TEST_F(SoundComponentTest, InputsResolveByGuidTypeAndAreSentTogetherWhenOneChanges)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundInputs.push_back(input("speed", "guid.speed", AudioRtpcType_NotSet));         // -> 1
            tpl.m_soundInputs.push_back(input("surface", "guid.surface", AudioRtpcType_GlobalRtpc)); // -> 2
            tpl.m_soundInputs.push_back(input("mood", "guid.mood", AudioRtpcType_ObjectRtpc));       // -> 3
            tpl.m_soundInputs.push_back(input("global", "guid.speed", AudioRtpcType_NotSet, false)); // -> 0
            tpl.m_soundInputs.push_back(input("lost", "guid.unknown", AudioRtpcType_GlobalRtpc));    // id 0
            tpl.m_soundInputs.push_back(input("unset", "guid.unknown", AudioRtpcType_NotSet));       // disabled
        });
    const auto& targets = component->getInputTargets();
    ASSERT_EQ(targets.size(), 6u);
    const u32 expected[][2] = {{21, 1}, {22, 2}, {23, 3}, {21, 0}, {0, 0}, {0, 1}};
    for (u32 i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(targets[i].id, expected[i][0]);
        EXPECT_EQ(targets[i].kind, expected[i][1]);
    }

    // Nothing changed: nothing sent.
    component->Update(0.0f);
    EXPECT_TRUE(m_audio.m_sent.empty());

    // A float within 1e-6 of the held value changes nothing.
    setFloat(m_actor, "speed", 1.0f);
    component->Update(0.0f);
    EXPECT_EQ(m_audio.m_sent.size(), 4u);
    m_audio.m_sent.clear();
    setFloat(m_actor, "speed", 1.0000001f);
    component->Update(0.0f);
    EXPECT_TRUE(m_audio.m_sent.empty());
    // The tolerance is the held value times 1e-6, so a held value of 0 or
    // below takes every value again, even the same one, and resends.
    for (f32 value : {-2.0f, -2.0f, 0.0f, 0.0f})
    {
        SCOPED_TRACE(value);
        setFloat(m_actor, "speed", value);
        component->Update(0.0f);
        EXPECT_EQ(m_audio.m_sent.size(), 4u);
        m_audio.m_sent.clear();
    }
    setFloat(m_actor, "speed", 1.0f);

    // A u32 on a float input is stored but the input sends 0.0.
    EventSetUintInput setUint;
    setUint.setInputId(StringID("global"));
    setUint.setValue(5u);
    m_actor->onEvent(&setUint);
    setUint.setInputId(StringID("surface"));
    setUint.setValue(7u);
    m_actor->onEvent(&setUint);
    component->Update(0.0f);
    const std::vector<std::string> sent = {"f 21 1.000000 obj", "u 22 7 obj", "u 23 0", "f 21 0.000000"};
    EXPECT_EQ(m_audio.m_sent, sent);
}

TEST_F(SoundComponentTest, DistanceInputResendsEveryInputEachFrame)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundInputs.push_back(input("distance", "guid.speed", AudioRtpcType_Distance));
            tpl.m_soundInputs.push_back(input("speed", "guid.speed", AudioRtpcType_ObjectRtpc));
        });
    m_actor->setPos(Vec3d(3.0f, 4.0f, 0.0f));
    component->Update(0.0f);
    component->Update(0.0f);
    EXPECT_FLOAT_EQ(component->getInputValues()[0].getValueF32(), 5.0f);
    // Only the kind-1 input reaches the adapter, once a frame.
    EXPECT_EQ(m_audio.m_sent, (std::vector<std::string>{"f 21 0.000000 obj", "f 21 0.000000 obj"}));
}

TEST_F(SoundComponentTest, AutomaticSoundFollowsActivationTriggersAndDeath)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundList.push_back(sound("hum", "guid.loop"));
            tpl.m_autoPlaySound = StringID("hum");
        });
    component->onBecomeActive();
    const SoundPlayingID first = component->getAutoPlayId();
    EXPECT_NE(first, SoundPlayingID_Invalid);
    // A one-shot that ended keeps its slot: not restarted.
    m_audio.m_playing.clear();
    component->Update(0.0f);
    EXPECT_EQ(component->getAutoPlayId(), first);
    EXPECT_EQ(m_audio.m_requests.size(), 1u);

    // A deactivating trigger empties the slot; the next update plays it again.
    trigger(false);
    EXPECT_EQ(component->getAutoPlayId(), SoundPlayingID_Invalid);
    component->Update(0.0f);
    EXPECT_EQ(m_audio.m_requests.size(), 2u);

    // Death stops everything; activation and activating triggers do not
    // restart it, but a deactivating trigger and the next update do.
    EventDie die;
    m_actor->onEvent(&die);
    EXPECT_TRUE(component->isDead());
    EXPECT_FALSE(m_audio.m_stopped.empty());
    component->onBecomeActive();
    trigger(true);
    component->Update(0.0f);
    EXPECT_EQ(m_audio.m_requests.size(), 2u);
    trigger(false);
    component->Update(0.0f);
    EXPECT_EQ(m_audio.m_requests.size(), 3u);

    // Deactivation stops the automatic sound.
    const SoundPlayingID last = component->getAutoPlayId();
    component->onBecomeInactive();
    EXPECT_EQ(component->getAutoPlayId(), SoundPlayingID_Invalid);
    EXPECT_EQ(m_audio.m_stopped.back(), last);
}

TEST_F(SoundComponentTest, KeepSoundsPlayingLeavesEverySoundOn)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundList.push_back(sound("hum", "guid.loop"));
            tpl.m_autoPlaySound = StringID("hum");
            tpl.m_keepSoundsPlaying = true;
        });
    component->onBecomeActive();
    component->playSound(StringID("hum"));
    component->onBecomeInactive();
    component->releaseAllInstances();
    EXPECT_TRUE(m_audio.m_stopped.empty());
    EXPECT_NE(component->getAutoPlayId(), SoundPlayingID_Invalid);
}

TEST_F(SoundComponentTest, AudioEventsGoToTheAdapterAsTheActorsAndSwitchesLandOnItsObject)
{
    SoundComponent* component = load([](SoundComponent_Template& tpl) { (void)tpl; });
    ASSERT_NE(component, nullptr);
    EventPlayWwiseEvent play;
    play.setSender(ObjectRef(77));
    m_actor->onEvent(&play);
    EventSetWwiseState state;
    m_actor->onEvent(&state);
    EventLoadWwiseBank bank;
    m_actor->onEvent(&bank);
    ASSERT_EQ(m_audio.m_forwarded.size(), 3u);
    EXPECT_EQ(m_audio.m_forwarded[0], EventPlayWwiseEvent::GetClassCRCStatic());
    for (const ObjectRef& sender : m_audio.m_forwardedSenders)
        EXPECT_EQ(sender, m_actor->getRef());

    EventSetWwiseSwitch setSwitch;
    setSwitch.m_groupGUID = StringID("guid.surface");
    setSwitch.m_switchGUID = StringID("guid.grass");
    m_actor->onEvent(&setSwitch);
    EXPECT_EQ(m_audio.m_sent, (std::vector<std::string>{"u 22 31 obj"}));
    EXPECT_EQ(m_audio.m_forwarded.size(), 3u);
}

// The world update keeps the always-active set: no gameplay layer is needed.
TEST_F(SoundComponentTest, BanksKeepTheActorAlwaysActiveAndBecomeItsResources)
{
    hooks::clearEngineHooks();
    useWorldManager();
    load([](SoundComponent_Template& tpl) { tpl.m_soundBanks.push_back(Path("sound/banks/forest.bnk")); });
    EXPECT_TRUE(isAlwaysActive(m_actor));
    load([](SoundComponent_Template& tpl) { (void)tpl; });
    EXPECT_FALSE(isAlwaysActive(m_actor));
}

TEST_F(SoundComponentTest, AFeedbackTemplateStaysBoundToItsNameUntilDeactivation)
{
    FeedbackFXManager feedback;
    FeedbackFXManager* previous = Singletons::m_this->m_feedbackFXManager;
    Singletons::m_this->m_feedbackFXManager = &feedback;
    SoundComponent* component = load([](SoundComponent_Template& tpl) { (void)tpl; });
    SoundDescriptor_Template first = sound("hit", "guid.step");
    SoundDescriptor_Template second = sound("hit", "guid.jump");
    first.onTemplateLoaded();
    second.onTemplateLoaded();
    component->playSound(StringID("hit"), 0xFFFFFFFFu, &first);
    component->playSound(StringID("hit"), 0xFFFFFFFFu, &second);
    ASSERT_EQ(m_audio.m_requests.size(), 2u);
    EXPECT_EQ(m_audio.m_requests[1].soundId, 11u);
    component->onBecomeInactive();
    component->playSound(StringID("hit"), 0xFFFFFFFFu, &second);
    EXPECT_EQ(m_audio.m_requests.back().soundId, 12u);
    component->onStartDestroy(false);
    EXPECT_EQ(feedback.getDescriptorCount(m_actor), 0u);
    Singletons::m_this->m_feedbackFXManager = previous;
}

TEST_F(SoundComponentTest, MetronomeTypesOutsideTheThreeMetronomesPlayWithoutMetronome)
{
    SoundComponent* component = load(
        [](SoundComponent_Template& tpl)
        {
            const u32 types[] = {0, 2, 3, 9, 0xFFFFFFFFu};
            for (u32 i = 0; i < 5; ++i)
            {
                SoundDescriptor_Template s = sound("s", "guid.step");
                s.m_name = StringID(i + 1);
                s.m_metronomeType = types[i];
                tpl.m_soundList.push_back(s);
            }
        });
    const u32 expected[] = {0, 2, 4, 4, 4};
    for (u32 i = 0; i < 5; ++i)
    {
        component->playSound(StringID(i + 1));
        ASSERT_EQ(m_audio.m_requests.size(), i + 1);
        EXPECT_EQ(u32(m_audio.m_requests[i].metronome), expected[i]) << i;
    }
}

namespace
{
// A UI element among an actor's components.
class ActorUIElement : public ActorComponent, public UIItemInterface
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    Actor* getActor() const override { return m_actor; }
};
} // namespace

// Menu sounds play through the actor's own sound component; the alternate
// sound stands in while the actor's UI element shows in the display mask 5.
TEST_F(SoundComponentTest, MenuSoundsPlayThroughTheActorAndTakeTheAlternateInMaskFive)
{
    load(
        [](SoundComponent_Template& tpl)
        {
            tpl.m_soundList.push_back(sound("click", "guid.step"));
            tpl.m_soundList.push_back(sound("clickSplit", "guid.jump"));
        });
    UIMenuManager menus;
    auto* element = new ActorUIElement();
    element->setActor(m_actor);
    m_actor->addComponent(element);
    const struct
    {
        i32 mask;
        const char* alternate;
        u32 played; // the sound-engine id asked for
    } cases[] = {
        {0x1, "clickSplit", 11},
        {0x5, "clickSplit", 12},
        {0x5, nullptr, 11},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mask);
        element->setUIDisplayMask(c.mask, true);
        m_audio.m_requests.clear();
        const StringID alternate = c.alternate != nullptr ? StringID(c.alternate) : StringID(StringID::InvalidId);
        EXPECT_NE(menus.playSound(StringID("click"), alternate, m_actor), SoundPlayingID_Invalid);
        ASSERT_EQ(m_audio.m_requests.size(), 1u);
        EXPECT_EQ(m_audio.m_requests[0].soundId, c.played);
    }
    // Without a sound component of its own or a common menu: nothing plays.
    EXPECT_EQ(menus.playSound(StringID("click"), StringID(), nullptr), SoundPlayingID_Invalid);
}
