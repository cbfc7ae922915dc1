// The audio events as the adapter acts on them: broadcast through the event
// manager while the engine runs, each ending in the sound engine's journal;
// metronomed events delivered to the target their path names.

#include "AudioFixture.h"
#include "EngineHooksScope.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"
#include "adapters/Adapter_WWISE/AudioSDK/AudioSession_ios.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WwiseEvents.h"
#include "platform/media/AudioSession.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::SoundEngine;

namespace
{
// Counts the triggers an actor receives, with their senders.
struct TriggerLog : IEventListener
{
    void onEvent(Event* event) override { senders.push_back(event->getSender()); }
    std::vector<ObjectRef> senders;
};

// What the adapter broadcasts: custom cues (metronome, cue) and headphones.
struct BroadcastLog : IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventMusicCustomCue::GetClassCRCStatic()))
        {
            const auto* cue = static_cast<EventMusicCustomCue*>(event);
            seen.push_back("cue " + std::to_string(cue->m_metronomeType) + " " + std::to_string(cue->m_cueId.getId()));
        }
        else if (event->IsClassCRC(EventHeadphonesPlugged::GetClassCRCStatic()))
            seen.push_back("plugged");
        else if (event->IsClassCRC(EventHeadphonesUnplugged::GetClassCRCStatic()))
            seen.push_back("unplugged");
    }
    std::vector<std::string> seen;
};

class AudioEvents : public ZOR::Test::AudioFixture
{
protected:
    AudioEvents() : m_factory("events")
    {
        m_previousEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &m_events;
        m_previousFactory = getEventFactory();
        registerEngineEventClasses(m_factory);
        setEventFactory(&m_factory);
    }
    ~AudioEvents() override
    {
        m_audio.reset();
        setEventFactory(m_previousFactory);
        Singletons::m_this->m_eventManager = m_previousEvents;
    }

    Adapter_WWISE& startConfigured()
    {
        Adapter_WWISE& audio = start();
        audio.addConfigItem(StringID("state.group"), 11, 0);
        audio.addConfigItem(StringID("state.calm"), 12, 0);
        audio.addConfigItem(StringID("bus.reverb"), 21, 0);
        audio.addConfigItem(StringID("fx.room"), 22, 0);
        audio.addConfigItem(StringID("sound.step"), 31, 0);
        audio.addDefaultBusEffect(21, 0, 500);
        audio.addDefaultBusEffect(21, 2, 502);
        return audio;
    }

    // Two actors of one scene: the sender and "door", with a trigger log.
    Actor* addActor(const char* name)
    {
        Actor* actor = new Actor();
        actor->setUserFriendly(String8(name));
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        return actor;
    }

    // The player lookup a case installs is removed after it.
    ZOR::Test::EngineHooksScope m_hooks;
    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
    ObjectFactory m_factory;
    ObjectFactory* m_previousFactory = nullptr;
    Scene m_scene;
};

TEST_F(AudioEvents, BroadcastEventsEndInTheSoundEngine)
{
    Adapter_WWISE& audio = startConfigured();
    writeBank("forest");

    EventSetWwiseState state;
    state.m_groupGUID = StringID("state.group");
    state.m_stateGUID = StringID("state.calm");
    EventSetWwiseAuxBusEffect setEffect;
    setEffect.m_busGUID = StringID("bus.reverb");
    setEffect.m_effectGUID = StringID("fx.room");
    setEffect.m_slot = 1;
    EventResetWwiseAuxBusEffect resetEffect;
    resetEffect.m_busGUID = StringID("bus.reverb");
    resetEffect.m_slot = 3; // every configured slot of the bus comes back
    EventPlayWwiseEvent playStep;
    playStep.m_soundGUID = StringID("sound.step");
    EventPlayWwiseEvent playUnknown;
    playUnknown.m_soundGUID = StringID("sound.absent");
    EventSetWwiseSwitch setSwitch; // only a sound component acts on it
    setSwitch.m_groupGUID = StringID("state.group");
    setSwitch.m_switchGUID = StringID("state.calm");
    Pickable owner;
    EventLoadWwiseBank loadBank;
    loadBank.m_banks.push_back(Path("forest.bnk"));
    loadBank.setSender(owner.getRef());
    EventUnloadWwiseBank unloadBank;
    unloadBank.m_banks.push_back(Path("forest"));
    unloadBank.setSender(owner.getRef());

    const struct
    {
        Event* event;
        std::vector<std::string> journal;
    } cases[] = {
        {&state, {"SetState 11 12"}},
        {&setEffect, {"SetBusEffect 21 slot=1 effect=22"}},
        {&resetEffect, {"SetBusEffect 21 slot=0 effect=500", "SetBusEffect 21 slot=2 effect=502"}},
        {&playStep, {"PostEvent 31 obj=1 flags=0x1 -> "}},
        {&playUnknown, {}},
        {&setSwitch, {}},
        {&loadBank, {"LoadBank forest async -> "}},
        {&unloadBank, {"UnloadBank forest"}},
    };
    for (const auto& c : cases)
    {
        Stage::clearJournal();
        m_events.broadcastEvent(c.event);
        const std::vector<std::string> journal = Stage::journal();
        ASSERT_EQ(journal.size(), c.journal.size()) << c.event->GetObjectClassName();
        for (u32 i = 0; i < journal.size(); ++i)
            EXPECT_EQ(journal[i].compare(0, c.journal[i].size(), c.journal[i]), 0) << journal[i];
    }
    EXPECT_EQ(audio.getBankLoaderCount("forest"), 0u);

    // Shut down, the adapter no longer listens.
    audio.fastDestroy();
    Stage::clearJournal();
    m_events.broadcastEvent(&playStep);
    EXPECT_TRUE(Stage::journal().empty());
    EXPECT_FALSE(m_events.isEventRegistered(SendMetronomedEvent::GetClassCRCStatic(), &audio));
}

// The reset event reaches an adapter's own restoring of the bus effects.
TEST_F(AudioEvents, TheResetEventRestoresTheBusThroughTheAdaptersOwnOperation)
{
    struct Counting : Adapter_WWISE
    {
        void reInitBusEffect(u32 bus, AudioBusSlotID slot) override
        {
            restored.emplace_back(bus, slot);
            Adapter_WWISE::reInitBusEffect(bus, slot);
        }
        std::vector<std::pair<u32, AudioBusSlotID>> restored;
    } audio;
    audio.init(false);
    audio.addConfigItem(StringID("bus.reverb"), 21, 0);
    EventResetWwiseAuxBusEffect reset;
    reset.m_busGUID = StringID("bus.reverb");
    reset.m_slot = 3;
    m_events.broadcastEvent(&reset);
    EXPECT_EQ(audio.restored, (std::vector<std::pair<u32, AudioBusSlotID>>{{21, 3}}));
    audio.destroy();
}

TEST_F(AudioEvents, APlayEventPlaysOnItsSenderUntilTheOwnerGoes)
{
    Adapter_WWISE& audio = startConfigured();
    auto* owner = new Pickable();
    const u64 object = Wwise::AkGameObject::s_getAkGameObjectID(owner->getRef());
    EventPlayWwiseEvent stopped;
    stopped.m_soundGUID = StringID("sound.step");
    stopped.setSender(owner->getRef());
    EventPlayWwiseEvent outlives;
    outlives.m_soundGUID = StringID("sound.step");
    outlives.m_playAfterDestroy = true;
    outlives.setSender(owner->getRef());
    audio.onEvent(&stopped);
    audio.onEvent(&outlives);
    const std::vector<std::string> posts = lines("PostEvent 31");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NE(posts[0].find(" obj=" + std::to_string(object) + " "), std::string::npos) << posts[0];
    owner->requestDestruction();
    Stage::clearJournal();
    audio.update(0.0f);
    EXPECT_EQ(lines("StopPlayingID").size(), 1u);
    delete owner;
}

TEST_F(AudioEvents, MetronomedEventsReachTheirTargetAtTheMusicalPoint)
{
    Adapter_WWISE& audio = startConfigured();
    Actor* sender = addActor("lever");
    Actor* door = addActor("door");
    TriggerLog doorLog;
    door->registerEvent(EventTrigger::GetClassCRCStatic(), &doorLog);
    const SoundPlayingID music =
        audio.play(AudioPlayRequest(50, ObjectRef(), false, MetronomeType_1, 0, StringID(), false));
    ASSERT_NE(music, SoundPlayingID_Invalid);

    EventTrigger open;
    auto metronomed = [&](u32 type, u32 syncPoint, const char* target)
    {
        auto* event = new SendMetronomedEvent();
        event->m_metronomeType = type;
        event->m_syncPoint = syncPoint;
        event->setOnPlayEvent(&open);
        event->m_target = ObjectPath(String8(target));
        event->setSender(sender->getRef());
        return std::unique_ptr<SendMetronomedEvent>(event);
    };
    // Sync point 0: delivered at once, with the sender's actor as sender.
    audio.onEvent(metronomed(1, 0, "door").get());
    ASSERT_EQ(doorLog.senders.size(), 1u);
    EXPECT_EQ(doorLog.senders[0], sender->getRef());
    // Sync point 2: held until the next bar of metronome 1 (behind the
    // delivered one's empty request, which every notification releases).
    audio.onEvent(metronomed(1, 2, "door").get());
    EXPECT_EQ(audio.getMetronomeState(MetronomeType_1)->getPendingSendCount(), 2u);
    Stage::sendMusicSync(music, Callback_MusicSyncBeat, 0.5f, 2.0f);
    audio.update(0.0f);
    EXPECT_EQ(doorLog.senders.size(), 1u);
    Stage::sendMusicSync(music, Callback_MusicSyncBar, 0.5f, 2.0f);
    audio.update(0.0f);
    EXPECT_EQ(doorLog.senders.size(), 2u);
    // No metronome: not delivered. A path that finds nothing from the
    // sender sends it to the sender itself.
    TriggerLog leverLog;
    sender->registerEvent(EventTrigger::GetClassCRCStatic(), &leverLog);
    audio.onEvent(metronomed(4, 0, "door").get());
    audio.onEvent(metronomed(7, 0, "door").get());
    EXPECT_TRUE(leverLog.senders.empty());
    audio.onEvent(metronomed(1, 0, "window").get());
    EXPECT_EQ(doorLog.senders.size(), 2u);
    ASSERT_EQ(leverLog.senders.size(), 1u);
    EXPECT_EQ(leverLog.senders[0], sender->getRef());
    sender->unregisterEvent(EventTrigger::GetClassCRCStatic(), &leverLog);
    // A request of a metronome joins its queue whatever its sync point (the
    // one to "window" waits, empty); none joins for type 4 or 7.
    EXPECT_EQ(audio.getMetronomeState(MetronomeType_1)->getPendingSendCount(), 1u);
    EXPECT_EQ(audio.getPendingRequestCount(), 1u);

    // A path that finds nothing may name an active player.
    static Actor* s_player = nullptr;
    s_player = door;
    AudioAdapterHooks lookup;
    lookup.playerByName = [](const StringID& name) { return name == StringID("hero") ? s_player : nullptr; };
    setAudioAdapterHooks(lookup);
    audio.onEvent(metronomed(0, 0, "hero").get());
    EXPECT_EQ(doorLog.senders.size(), 3u);

    // A play event holds its event to send until the sound starts at the
    // bar, on the target.
    auto play = std::make_unique<EventPlayWwiseEvent>();
    play->m_soundGUID = StringID("sound.step");
    play->m_metronomeType = 1;
    play->m_syncPoint = 2;
    play->setOnPlayEvent(&open);
    play->m_target = ObjectPath(String8("door"));
    play->setSender(sender->getRef());
    Stage::clearJournal();
    audio.onEvent(play.get());
    EXPECT_TRUE(lines("PostEvent 31").empty());
    Stage::sendMusicSync(music, Callback_MusicSyncBar, 0.5f, 2.0f);
    audio.update(0.0f);
    EXPECT_EQ(lines("PostEvent 31").size(), 1u);
    ASSERT_EQ(doorLog.senders.size(), 4u);
    EXPECT_EQ(doorLog.senders[3], sender->getRef());
    // A play event whose target is not found still plays; its event goes
    // nowhere.
    play->m_syncPoint = 0;
    play->m_target = ObjectPath(String8("window"));
    Stage::clearJournal();
    audio.onEvent(play.get());
    EXPECT_EQ(lines("PostEvent 31").size(), 1u);
    EXPECT_EQ(doorLog.senders.size(), 4u);
    door->unregisterEvent(EventTrigger::GetClassCRCStatic(), &doorLog);
}

TEST_F(AudioEvents, CustomCuesAndHeadphonesAreBroadcast)
{
    AudioSession::reset();
    Adapter_WWISE& audio = start();
    BroadcastLog log;
    for (const u32 id : {EventMusicCustomCue::GetClassCRCStatic(), EventHeadphonesPlugged::GetClassCRCStatic(),
                         EventHeadphonesUnplugged::GetClassCRCStatic()})
        m_events.registerEvent(id, &log);
    const SoundPlayingID music =
        audio.play(AudioPlayRequest(50, ObjectRef(), false, MetronomeType_2, 0, StringID(), false));
    // Two cues and a bar in one frame: two broadcasts, in order.
    Stage::sendMusicSync(music, Callback_MusicSyncUserCue, 0.5f, 2.0f, 0.0f, "drums");
    Stage::sendMusicSync(music, Callback_MusicSyncBar, 0.5f, 2.0f);
    Stage::sendMusicSync(music, Callback_MusicSyncUserCue, 0.5f, 2.0f, 0.0f, "choir");
    audio.update(0.0f);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"cue 2 " + std::to_string(StringID("drums").getId()),
                                                  "cue 2 " + std::to_string(StringID("choir").getId())}));

    // The route's headphones: one broadcast per change, at the next update.
    log.seen.clear();
    AudioSession::postRouteChange(AudioSession::RouteChange_NewDeviceAvailable, true);
    audio.update(0.0f);
    audio.update(0.0f);
    AudioSession::postRouteChange(AudioSession::RouteChange_CategoryChange, true);
    audio.update(0.0f);
    AudioSession::postRouteChange(AudioSession::RouteChange_OldDeviceUnavailable, false);
    audio.update(0.0f);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"plugged", "unplugged"}));
    m_events.clearRegisteredEvents();
    AudioSession::reset();
    AudioSDK::AudioSession_ios::ms_headPhonesPlugged = false;
}
} // namespace
