#include "EngineHooksScope.h"
#include "NullAudioMiddleware.h"
#include "engine/hooks/SequenceEventHooks.h"

#include "core/object/ObjectFactory.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/Actor.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/ExecuteLUA_evt.h"
#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"
#include "engine/sequenceplayer/seq_events/PlaySound_evt.h"
#include "engine/sequenceplayer/seq_events/PlayStory_evt.h"
#include "engine/sequenceplayer/seq_events/PlayTextBanner_evt.h"
#include "engine/sequenceplayer/seq_events/PlayText_evt.h"
#include "engine/sequenceplayer/seq_events/PlayWwise_evt.h"
#include "engine/sequenceplayer/seq_events/RedirectPatchBank_evt.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/SoundDescriptor.h"

#include "EngineObjects.h"
#include "SequenceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace ZOR
{
namespace SequenceSoundTextTests
{
using namespace SequenceTest;

std::vector<std::string> g_audioLog;

// An audio adapter that knows two sounds, hands out playing ids from 100
// and logs what it is asked, with the sequence frame.
class SequenceAudio : public NullAudioMiddleware
{
public:
    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override
    {
        if (guid == StringID("guid.voice"))
            return 11;
        if (guid == StringID("guid.music"))
            return 12;
        return 0;
    }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        requests.push_back(request);
        const SoundPlayingID id = SoundPlayingID(next++);
        playing.insert(id);
        log("play " + std::to_string(request.soundId) + " as " + std::to_string(u32(id)));
        return id;
    }
    void stop(SoundPlayingID id) override
    {
        playing.erase(id);
        log("stop " + std::to_string(u32(id)));
    }
    void pause(SoundPlayingID id) override { log("pause " + std::to_string(u32(id))); }
    void resume(SoundPlayingID id) override { log("resume " + std::to_string(u32(id))); }
    bool isPlaying(SoundPlayingID id) const override { return playing.count(id) != 0; }

    void log(const std::string& what)
    {
        g_audioLog.push_back((player != nullptr ? std::to_string(player->getCurrentFrame()) + " " : "") + what);
    }
    SequencePlayerComponent* player = nullptr;
    u32 next = 100;
    std::vector<AudioPlayRequest> requests;
    std::set<SoundPlayingID> playing;
};

class SequenceSoundTextRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousAudio = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &m_audio;
        g_audioLog.clear();
    }
    void TearDown() override
    {
        delete m_actor;
        m_actor = nullptr;
        Singletons::m_this->m_audioAdapter = m_previousAudio;
    }
    template <typename T>
    T* add(T* event, i32 start, i32 duration, u32 track = 1)
    {
        if constexpr (std::is_base_of_v<SequenceEventWithActor_Template, T>)
            event->m_actorId = StringID("myself");
        return addEvent(m_sequence, event, start, duration, track);
    }
    // The player on an actor that also has a sound component with the sound
    // "voice".
    void load()
    {
        m_sequence.updateHierarchy();
        m_actor = new Actor();
        m_sound = new SoundComponent();
        SoundDescriptor_Template voice;
        voice.m_name = StringID("voice");
        voice.m_soundGUID = StringID("guid.voice");
        m_sound->m_extraSounds.push_back(voice);
        m_sound->m_extraSounds[0].onTemplateLoaded();
        m_actor->addComponent(m_sound);
        m_sound->setActor(m_actor);
        m_sound->onActorLoaded(Pickable::HotReloadType_None);
        m_player = attachPlayer(m_actor, m_sequence);
        m_audio.player = m_player;
    }
    void control(EventSequenceControl::Command command) { sendControl(m_actor, command); }
    void run(u32 updates) { runUpdates(m_player, updates); }
    std::vector<std::string> takeLog() { return takeLines(g_audioLog); }

    ZOR::Test::EngineHooksScope m_engineHooks;
    EngineObjects m_engine{false};
    SequenceAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
    ScopedSequenceKinds<PlaySound_evtTemplate, PlayWwise_evtTemplate, PlayText_evtTemplate, PlayTextBanner_evtTemplate,
                        PlayStory_evtTemplate, RedirectPatchBank_evtTemplate, ExecuteLUA_evtTemplate,
                        PlayLoop_evtTemplate>
        m_kinds;
    SequenceEventScope m_eventScope;
    SequencePlayerComponent_Template m_sequence;
    Actor* m_actor = nullptr;
    SoundComponent* m_sound = nullptr;
    SequencePlayerComponent* m_player = nullptr;
};

// A sound event plays the actor's sound named by its file for its window;
// a jump asking for silence stops it. A middleware sound posted once per
// run follows the sequence's pause and resume, is not posted again when a
// loop comes back, plays on past its window, is posted again after a new
// start and is stopped when the sequence stops before its end while its
// event is active.
TEST_F(SequenceSoundTextRun, SoundsFollowTheirWindowsAndTheSequence)
{
    add(new PlaySound_evtTemplate(), 2, 4)->m_soundPath = Path("sounds/voice.wav");
    PlayWwise_evtTemplate* music = add(new PlayWwise_evtTemplate(), 2, 2, 2);
    music->m_soundEventGuid = StringID("guid.music");
    music->m_oncePerRun = true;
    music->m_syncPlayAt = 3;
    add(new PlayLoop_evtTemplate(), 0, 10, 3);
    add(new ExecuteLUA_evtTemplate(), 0, 20, 4);
    load();
    control(EventSequenceControl::Command_Play);
    run(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"2 play 11 as 100", "2 play 12 as 101"}));
    ASSERT_EQ(m_audio.requests.size(), 2u);
    EXPECT_EQ(m_audio.requests[1].object, m_actor->getRef());
    EXPECT_TRUE(m_audio.requests[1].playOption);
    EXPECT_EQ(m_audio.requests[1].playAt, 3u);
    EXPECT_FALSE(m_audio.requests[1].trackPlayPosition) << "no subtitles";

    control(EventSequenceControl::Command_ChangeState);
    EventTrigger on;
    on.setActivated(true);
    m_actor->onEvent(&on);
    run(2); // frames 3..6
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"2 pause 101", "2 resume 101", "6 stop 100"}))
        << "the sound leaves at 6; the music plays on past 4";

    run(3); // frames 7..10: the loop goes back to 0, the music is not posted again
    m_player->setCurrentFrame(3, false, true, true, false);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"2 play 11 as 102", "3 stop 102"}))
        << "the second pass plays the sound only; the jump silences it";

    control(EventSequenceControl::Command_Stop);
    EXPECT_TRUE(takeLog().empty()) << "the music of the first pass is no longer followed once its event left";
    control(EventSequenceControl::Command_Play);
    run(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"2 play 11 as 103", "2 play 12 as 104"})) << "posted again";
    control(EventSequenceControl::Command_Stop);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"2 stop 104", "2 stop 103"})) << "stopped before its end";
}

// Without play-to-end the music stops when its event leaves; with it a
// sequence that reaches its last frame lets the music play on.
TEST_F(SequenceSoundTextRun, MusicPlaysToTheEndOnlyWhenAsked)
{
    PlayWwise_evtTemplate* shortMusic = add(new PlayWwise_evtTemplate(), 1, 2);
    shortMusic->m_soundEventGuid = StringID("guid.music");
    shortMusic->m_playToEnd = false;
    shortMusic->m_subtitleId = LocalisationId(0);
    PlayWwise_evtTemplate* longMusic = add(new PlayWwise_evtTemplate(), 3, 3, 2);
    longMusic->m_soundEventGuid = StringID("guid.music");
    longMusic->m_subtitleId = LocalisationId(55);
    load();
    control(EventSequenceControl::Command_Play);
    run(3);
    EXPECT_EQ(m_player->getState(), u32(SequencePlayerComponent::State_Stopped));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"1 play 12 as 100", "3 stop 100", "3 play 12 as 101"}));
    ASSERT_EQ(m_audio.requests.size(), 2u);
    EXPECT_FALSE(m_audio.requests[0].trackPlayPosition) << "subtitle id 0: none";
    EXPECT_TRUE(m_audio.requests[1].trackPlayPosition) << "a play with subtitles";
}

std::vector<std::string> g_dialogLog;

// Text events: the pace of typing for the window and the text, the line
// said through the dialogue hooks, and the typing sound repeated while the
// event is active.
TEST_F(SequenceSoundTextRun, TextsAreTypedOverTheirWindowWithTheirSound)
{
    struct Case
    {
        i32 frames;
        f32 charDelay;
        u32 length;
        f32 delay, remain;
    };
    const Case cases[] = {{120, -1.0f, 20, 0.05f, 1.0f}, {600, -1.0f, 20, 0.1f, 8.0f},  {60, -1.0f, 20, 0.0f, 1.0f},
                          {30, 0.2f, 5, 0.0f, 1.0f},     {120, 0.02f, 10, 0.02f, 1.8f}, {120, -1.0f, 0, 0.1f, 2.0f}};
    for (const Case& c : cases)
    {
        f32 delay = -1.0f;
        f32 remain = -1.0f;
        PlayText_evt::computeTiming(static_cast<f32>(c.frames) / 60.0f, c.charDelay, c.length, delay, remain);
        EXPECT_FLOAT_EQ(delay, c.delay) << c.frames << " frames, " << c.length << " characters";
        EXPECT_FLOAT_EQ(remain, c.remain) << c.frames << " frames, " << c.length << " characters";
    }

    SequenceEventHooks hooks;
    hooks.setBalloonOffset = [](Actor*, const Vec2d& offset)
    { g_dialogLog.push_back("offset " + std::to_string(offset.y)); };
    hooks.getTypingSound = [](Actor*, u32 style, StringID& sound, f32& interval) -> bool
    {
        sound = StringID("voice");
        interval = 0.1f;
        return style == 2;
    };
    hooks.say = [](Actor* actor, Actor* sender, f32 delay, f32 remain, const String8& text, u32 style, f32 size)
    {
        g_dialogLog.push_back(std::string("say ") + text.cStr() + " " + std::to_string(delay) + " " +
                              std::to_string(remain) + " " + std::to_string(style) + " " + std::to_string(size) +
                              (actor == sender ? " self" : ""));
    };
    setSequenceEventHooks(hooks);
    PlayText_evtTemplate* text = add(new PlayText_evtTemplate(), 1, 20);
    text->m_text = String8("Hello");
    text->m_styleIndex = 2;
    text->m_textSize = 1.5f;
    text->m_balloonOffset = Vec2d(0.0f, 2.0f);
    add(new PlayText_evtTemplate(), 30, 1, 2)->m_text = String8("quiet"); // no typing sound for style 0
    load();
    g_dialogLog.clear();
    control(EventSequenceControl::Command_Play);
    run(7); // frames 1..14
    EXPECT_EQ(g_dialogLog,
              (std::vector<std::string>{"offset 2.000000", "say Hello 0.000000 1.000000 2 1.500000 self"}));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"1 play 11 as 100", "6 play 11 as 101", "12 play 11 as 102"}))
        << "at activation, 5 frames later, then every 6";
    run(4); // frames 15..22: the text leaves at 21
    const std::vector<std::string> log = takeLog();
    EXPECT_EQ(log, (std::vector<std::string>{"18 play 11 as 103", "21 stop 100", "21 stop 101", "21 stop 102",
                                             "21 stop 103"}))
        << "every sound of the component stops";
}

// The banner line in each pick mode, with the C library's generator seeded;
// a banner with nothing to pick yields the invalid line instead of dividing
// by zero or picking for ever.
TEST(SequenceTextBanner, PicksItsLineInEachMode)
{
    PlayTextBanner_evtTemplate banner;
    PlayTextBanner_evt event(nullptr, &banner);
    auto pick = [&](u32 mode, std::vector<u32> ids)
    {
        banner.m_pickMode = mode;
        for (u32 i = 0; i < PlayTextBanner_evtTemplate::LineCount; ++i)
            banner.m_lineIds[i] = i < ids.size() ? ids[i] : 0;
    };
    std::srand(7);
    PlayTextBanner_evt::m_lastLineId = 0;
    PlayTextBanner_evt::m_playState = 0;

    pick(0, {5, 6});
    EXPECT_EQ(event.getLineId(), 5u);
    pick(9, {5, 6});
    EXPECT_EQ(event.getLineId(), LocalisationId::InvalidId);

    pick(1, {5, 6});
    u32 last = 0;
    for (u32 i = 0; i < 10; ++i)
    {
        const u32 id = event.getLineId();
        EXPECT_TRUE(id == 5u || id == 6u);
        EXPECT_NE(id, last) << "never twice in a row";
        last = id;
    }
    pick(1, {last});
    EXPECT_EQ(event.getLineId(), LocalisationId::InvalidId) << "only the line shown last";
    pick(1, {});
    EXPECT_EQ(event.getLineId(), LocalisationId::InvalidId) << "no line";
    pick(2, {});
    EXPECT_EQ(event.getLineId(), LocalisationId::InvalidId) << "no line";
    pick(2, {8});
    EXPECT_EQ(event.getLineId(), 8u);
    EXPECT_EQ(PlayTextBanner_evt::m_lastLineId, last) << "mode 2 leaves the last line";

    pick(3, {1, 2, 3});
    for (u32 round = 0; round < 3; ++round)
    {
        std::set<u32> shown;
        for (u32 i = 0; i < 3; ++i)
            shown.insert(event.getLineId());
        EXPECT_EQ(shown, (std::set<u32>{1, 2, 3})) << "each once per round";
    }
    PlayTextBanner_evt::m_playState = 0;
    pick(3, {4, 36});
    for (u32 i = 0; i < 4; ++i)
    {
        const u32 id = event.getLineId();
        EXPECT_TRUE(id == 4u || id == 36u);
        EXPECT_EQ(PlayTextBanner_evt::m_playState, 1u << 4) << "36 shares the bit of 4: each pick starts over";
    }
    pick(3, {});
    EXPECT_EQ(event.getLineId(), LocalisationId::InvalidId) << "no line: one retry, then nothing";
    EXPECT_EQ(PlayTextBanner_evt::m_playState, 0u);
}

std::vector<std::string> g_bannerLog;

// A banner shows its line while active and hides it when it leaves;
// story, patch-bank and script events only come and go.
TEST_F(SequenceSoundTextRun, BannersShowWhileActiveAndDataEventsDoNothing)
{
    SequenceEventHooks hooks;
    hooks.showBanner = [](LocalisationId id, i32 pad)
    { g_bannerLog.push_back("show " + std::to_string(id.m_id) + " " + std::to_string(pad)); };
    hooks.hideBanner = []() { g_bannerLog.push_back("hide"); };
    setSequenceEventHooks(hooks);
    add(new PlayTextBanner_evtTemplate(), 2, 3)->m_lineIds[0] = 77;
    add(new PlayStory_evtTemplate(), 1, 5, 2);
    add(new RedirectPatchBank_evtTemplate(), 1, 5, 3);
    add(new ExecuteLUA_evtTemplate(), 1, 5, 4);
    load();
    g_bannerLog.clear();
    control(EventSequenceControl::Command_Play);
    run(2);
    EXPECT_EQ(g_bannerLog, (std::vector<std::string>{"show 77 -1"}));
    EXPECT_EQ(m_player->getActiveEvents().size(), 4u);
    run(1);
    EXPECT_EQ(g_bannerLog, (std::vector<std::string>{"show 77 -1", "hide"}));
    EXPECT_TRUE(takeLog().empty());
}

} // namespace SequenceSoundTextTests
} // namespace ZOR
