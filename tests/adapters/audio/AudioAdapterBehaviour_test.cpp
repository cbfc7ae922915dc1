#include "AllocationCount.h"
#include "AudioFixture.h"
#include "EngineHooksScope.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_AkGameObject.h"
#include "adapters/Adapter_WWISE/Helper/WWISE_Helper.h"
#include "cook/SoundPackageWriter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/picking/Pickable.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/sound/WwiseEvents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ZOR;
using namespace ZOR::SoundEngine;
using ZOR::Test::AudioFixture;

namespace
{
using AudioAdapterStart = AudioFixture;

TEST_F(AudioAdapterStart, AFailedStartLeavesTheAdapterSilent)
{
    for (const char* call : {"MemoryMgr::Init", "StreamMgr::Create", "StreamMgr::CreateDevice", "SoundEngine::Init",
                             "MusicEngine::Init", "StreamMgr::SetCurrentLanguage"})
    {
        Stage::reset();
        Stage::failNext(call);
        Adapter_WWISE audio;
        audio.init(false);
        EXPECT_FALSE(audio.isRunning()) << call;
        // The engine was taken down again.
        EXPECT_FALSE(MemoryMgr::IsInitialized()) << call;
        EXPECT_FALSE(IsInitialized()) << call;
        // The game-object factory and its global game object exist all the
        // same; nobody waits for a bank.
        ASSERT_NE(Wwise::AkGameObjectFactory::ms_singleton, nullptr) << call;
        EXPECT_NE(Wwise::AkGameObjectFactory::ms_singleton->getAkGameObject(Wwise::AkGameObject::GlobalID), nullptr)
            << call;
        EXPECT_TRUE(audio.isGlobalBankLoaded()) << call;
        Stage::clearJournal();
        EXPECT_EQ(audio.play(AudioPlayRequest(5)), SoundPlayingID_Invalid);
        audio.setState(1, 2);
        audio.update(0.0f);
        EXPECT_TRUE(Stage::journal().empty()) << call;
        // Shutting down still lets the game objects go.
        audio.fastDestroy();
        EXPECT_EQ(Wwise::AkGameObjectFactory::ms_singleton, nullptr) << call;
    }
}

TEST_F(AudioAdapterStart, AfterFastDestroyCallsDoNothing)
{
    Adapter_WWISE& audio = start();
    EXPECT_EQ(Stage::getRegisteredPluginCount(), 20u);
    EXPECT_TRUE(Stage::isGameObjectRegistered(1));
    audio.fastDestroy();
    EXPECT_FALSE(audio.isRunning());
    EXPECT_FALSE(IsInitialized());
    EXPECT_FALSE(StreamMgr::Exists());
    Stage::clearJournal();
    EXPECT_EQ(audio.play(AudioPlayRequest(5)), SoundPlayingID_Invalid);
    audio.setRtpc(1, 0.5f, ObjectRef());
    audio.setState(1, 2);
    audio.signal(8);
    EXPECT_FALSE(audio.loadBank("music", static_cast<const SoundComponent_Template*>(nullptr)));
    EXPECT_FALSE(audio.loadPackage(2));
    audio.update(0.0f);
    audio.fastDestroy();
    EXPECT_TRUE(Stage::journal().empty());
}

// An adapter deleted without being shut down stops its engine first: left
// running, the engine would call back into the deleted adapter.
TEST_F(AudioAdapterStart, ARunningAdapterDeletedWithoutShutdownStopsTheEngine)
{
    Adapter_WWISE& audio = start();
    EXPECT_NE(audio.play(AudioPlayRequest(5)), SoundPlayingID_Invalid);
    m_audio.reset();
    EXPECT_FALSE(IsInitialized());
    EXPECT_FALSE(StreamMgr::Exists());
    EXPECT_FALSE(MemoryMgr::IsInitialized());
    EXPECT_EQ(Wwise::AkGameObjectFactory::ms_singleton, nullptr);
}

TEST_F(AudioAdapterStart, LanguagesMapBothWays)
{
    Adapter_WWISE& audio = start();
    const struct
    {
        ZOR_LANGUAGE game;
        const char* sound;
        ZOR_LANGUAGE back;
    } cases[] = {
        {ZOR_LANGUAGE_FRENCH, "French(France)", ZOR_LANGUAGE_FRENCH},
        {ZOR_LANGUAGE_SPANISH, "Spanish(Spain)", ZOR_LANGUAGE_SPANISH},
        {ZOR_LANGUAGE_RUSSIAN, "Russian", ZOR_LANGUAGE_RUSSIAN},
        {ZOR_LANGUAGE_JAPANESE, "English(US)", ZOR_LANGUAGE_ENGLISH},
        {ZOR_LANGUAGE(40), "English(US)", ZOR_LANGUAGE_ENGLISH},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(audio.setCurrentLanguage(c.game));
        EXPECT_STREQ(StreamMgr::GetCurrentLanguage(), c.sound);
        EXPECT_EQ(audio.getCurrentLanguage(), c.back);
    }
    const struct
    {
        const char* sound;
        ZOR_LANGUAGE game;
    } names[] = {{"Chinese(PRC)", ZOR_LANGUAGE_TRADITIONALCHINESE},
                 {"Turkish", ZOR_LANGUAGE_UNKNOWN},
                 {"Portuguese(Brazil)", ZOR_LANGUAGE_PORTUGUESE},
                 {"Klingon", ZOR_LANGUAGE_UNKNOWN}};
    for (const auto& n : names)
    {
        StreamMgr::SetCurrentLanguage(n.sound);
        EXPECT_EQ(audio.getCurrentLanguage(), n.game) << n.sound;
    }
    EXPECT_STREQ(Wwise::Helper::getWwiseLanguageName(38), "InvalidLanguage");
    EXPECT_STREQ(Wwise::Helper::getWwisePlatformName(13), "InvalidPlatform");
    // A refused language takes the engine down.
    Stage::failNext("StreamMgr::SetCurrentLanguage");
    EXPECT_FALSE(audio.setCurrentLanguage(ZOR_LANGUAGE_GERMAN));
    EXPECT_FALSE(IsInitialized());
}

TEST_F(AudioAdapterStart, PackagesLoadPerEpisodeInOrder)
{
    Adapter_WWISE& audio = start();
    auto opened = []
    {
        std::vector<std::string> names = lines("StreamMgr::CreateStdStream ");
        for (std::string& name : names)
            name.erase(0, std::strlen("StreamMgr::CreateStdStream "));
        Stage::clearJournal();
        return names;
    };
    EXPECT_TRUE(audio.loadPackage(1));
    EXPECT_EQ(opened(), (std::vector<std::string>{"Sound/WwisePackage/iOS/Common.pck", "Sound/WwisePackage/iOS/Ep1.pck",
                                                  "Sound/WwisePackage/iOS/Ep1_English(US).pck"}));
    EXPECT_TRUE(audio.loadPackage(2));
    EXPECT_EQ(opened(),
              (std::vector<std::string>{"Sound/WwisePackage/iOS/Common.pck", "Sound/WwisePackage/iOS/Ep1.pck",
                                        "Sound/WwisePackage/iOS/Ep1_English(US).pck",
                                        "Sound/WwisePackage/iOS/Others.pck", "/Ep2.pck", "/Ep2_English(US).pck"}))
        << "missing packages are tried again";
    EXPECT_FALSE(audio.loadPackage(2));
    EXPECT_TRUE(opened().empty());
}

// An episode package without the current language is loaded all the same
// and counts as loaded: the next episode does not load it again.
TEST_F(AudioAdapterStart, AnEpisodePackageWithoutTheLanguageIsLoadedOnce)
{
    for (const char* folder : {"Sound", "Sound/WwisePackage", "Sound/WwisePackage/iOS"})
        ASSERT_EQ(mkdir((m_root + folder).c_str(), 0755), 0);
    Cook::SoundPackage episode;
    episode.languages = {{"French(France)", 1}, {"German", 2}};
    episode.banks = {{GetIDFromString("level1"), 0, {'L', '1'}}};
    std::string error;
    const std::vector<u8> bytes = Cook::writeSoundPackage(episode, error);
    ASSERT_FALSE(bytes.empty()) << error;
    writeFile("Sound/WwisePackage/iOS/Ep1.pck", bytes);

    Adapter_WWISE& audio = start();
    EXPECT_TRUE(audio.loadPackage(1));
    Stage::clearJournal();
    EXPECT_TRUE(audio.loadPackage(2));
    std::vector<std::string> opened = lines("StreamMgr::CreateStdStream ");
    for (std::string& name : opened)
        name.erase(0, std::strlen("StreamMgr::CreateStdStream "));
    EXPECT_EQ(opened,
              (std::vector<std::string>{"Sound/WwisePackage/iOS/Others.pck", "/Ep2.pck", "/Ep2_English(US).pck"}));
}

using AudioBanks = AudioFixture;

TEST_F(AudioBanks, TheGlobalBankCompletionIsNeverLost)
{
    writeBank("bootstrap");
    for (const bool immediate : {false, true})
    {
        Stage::reset();
        Adapter_WWISE& audio = start();
        EXPECT_FALSE(audio.isGlobalBankLoaded());
        // The engine may complete the load before LoadBank returns.
        Stage::setImmediateBankCompletion(immediate);
        EXPECT_TRUE(audio.loadGlobalBank());
        EXPECT_EQ(audio.getGlobalBankId(), GetIDFromString("bootstrap"));
        audio.update(0.0f);
        EXPECT_TRUE(audio.isGlobalBankLoaded()) << "immediate " << immediate;
        EXPECT_TRUE(Stage::isBankLoaded(GetIDFromString("bootstrap")));
        m_audio.reset();
    }
}

TEST_F(AudioBanks, ABankStaysLoadedWhileAnOwnerHoldsIt)
{
    writeBank("music");
    writeBank("level");
    Adapter_WWISE& audio = start();
    const auto* first = reinterpret_cast<const SoundComponent_Template*>(uPtr(0x10));
    const auto* second = reinterpret_cast<const SoundComponent_Template*>(uPtr(0x20));
    // The engine's journal and the loader counts are what the case checks.
    static_cast<void>(audio.loadBank("music", first));
    static_cast<void>(audio.loadBank("music.bnk", second));
    audio.update(0.0f);
    EXPECT_EQ(lines("LoadBank music").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount("music"), 2u);
    EXPECT_TRUE(Stage::isBankLoaded(GetIDFromString("music")));
    audio.unloadBank("music.bnk", first);
    EXPECT_TRUE(lines("UnloadBank").empty());
    audio.unloadBank("music", second);
    EXPECT_EQ(lines("UnloadBank music").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount("music"), 0u);
    EXPECT_FALSE(Stage::isBankLoaded(GetIDFromString("music")));

    // Names longer than a bank name are refused, not cut: two such names
    // that share their first 255 bytes would otherwise be one bank.
    Stage::clearJournal();
    const std::string longName(300, 'a');
    EXPECT_FALSE(audio.loadBank(longName.c_str(), first));
    EXPECT_FALSE(audio.loadBank((longName + "b").c_str(), second));
    EXPECT_TRUE(lines("LoadBank ").empty());
    EXPECT_EQ(audio.getBankLoaderCount(longName.substr(0, 255).c_str()), 0u);
    // The bound holds for the name without its extension: a bank name of 253
    // bytes loads with its ".bnk" as it does without it.
    const std::string fullName(253, 'f');
    EXPECT_TRUE(audio.loadBank((fullName + ".bnk").c_str(), first));
    EXPECT_EQ(lines(("LoadBank " + fullName + " async").c_str()).size(), 1u);
    EXPECT_TRUE(audio.loadBank(fullName.c_str(), second));
    EXPECT_EQ(lines("LoadBank ").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount((fullName + ".bnk").c_str()), 2u);
    audio.unloadBank((fullName + ".bnk").c_str(), first);
    audio.unloadBank(fullName.c_str(), second);
    EXPECT_EQ(lines(("UnloadBank " + fullName).c_str()).size(), 1u);
    EXPECT_FALSE(audio.loadBank((longName + ".bnk").c_str(), first));

    // Spellings of one file name one bank: the first owner's unload leaves
    // it to the second.
    Stage::clearJournal();
    static_cast<void>(audio.loadBank("Sound\\Forest", first));
    static_cast<void>(audio.loadBank("sound//forest.bnk", second));
    EXPECT_EQ(lines("LoadBank ").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount("SOUND/FOREST"), 2u);
    audio.unloadBank("Sound\\Forest.bnk", first);
    EXPECT_TRUE(lines("UnloadBank").empty());
    EXPECT_EQ(audio.getBankLoaderCount("sound/forest"), 1u);
    audio.unloadBank("sound/forest", second);
    EXPECT_EQ(lines("UnloadBank").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount("sound/forest"), 0u);

    // An object that loads twice needs one unload.
    Pickable owner;
    static_cast<void>(audio.loadBank("level", owner.getRef()));
    static_cast<void>(audio.loadBank("level", owner.getRef()));
    EXPECT_EQ(audio.getBankLoaderCount("level"), 2u);
    audio.unloadBank("level", owner.getRef());
    EXPECT_EQ(audio.getBankLoaderCount("level"), 0u);

    // A resource bank that cannot be read is not recorded.
    const auto* resource = reinterpret_cast<const WWiseSoundBank*>(uPtr(0x30));
    EXPECT_FALSE(audio.loadSyncBank("absent", resource));
    EXPECT_EQ(audio.getBankLoaderCount("absent"), 0u);
    EXPECT_TRUE(audio.loadSyncBank("level", resource));
    EXPECT_EQ(Stage::getBankBytes(GetIDFromString("level")), 10u);
    // A name too long for the table is refused, not cut to another bank.
    EXPECT_FALSE(audio.loadSyncBank(std::string(300, 'm').c_str(), resource));
}

using AudioPlayback = AudioFixture;

TEST_F(AudioPlayback, EndsBeyondTheRingAreReconciledAtTheNextUpdate)
{
    Adapter_WWISE& audio = start();
    std::vector<SoundPlayingID> ids;
    for (u32 i = 0; i < 300; ++i)
        ids.push_back(audio.play(AudioPlayRequest(1000 + i)));
    Stage::endAllEvents();
    const SoundPlayingID survivor = audio.play(AudioPlayRequest(7));
    audio.update(0.0f); // the engine reports 300 ends; the ring holds 256
    EXPECT_TRUE(audio.hasEndRingOverflowed());
    audio.update(0.0f);
    EXPECT_FALSE(audio.hasEndRingOverflowed());
    for (const SoundPlayingID id : ids)
        EXPECT_FALSE(audio.isPlaying(id)) << u32(id);
    EXPECT_TRUE(audio.isPlaying(survivor));
    EXPECT_EQ(audio.getPlayRequestCount(), 1u);
}

TEST_F(AudioPlayback, MetronomeTypesBeyondTwoFollowNoMetronome)
{
    Adapter_WWISE& audio = start();
    for (const u32 type : {3u, 4u, 7u, 0xFFFFFFFFu})
    {
        Stage::clearJournal();
        const SoundPlayingID id =
            audio.play(AudioPlayRequest(9, ObjectRef(), false, MetronomeType(type), 2, StringID(), false));
        EXPECT_NE(id, SoundPlayingID_Invalid) << type;
        ASSERT_EQ(lines("PostEvent").size(), 1u) << type;
        // Posted at once with the plain end-of-event callback.
        EXPECT_NE(lines("PostEvent")[0].find("flags=0x1 "), std::string::npos) << lines("PostEvent")[0];
        Stage::endEvent(id);
        audio.update(0.0f);
        audio.update(0.0f);
        EXPECT_FALSE(audio.isPlaying(id));
    }
    EXPECT_EQ(audio.getPendingRequestCount(), 0u);
}

TEST_F(AudioPlayback, MusicNotificationsReleaseSyncedRequests)
{
    Adapter_WWISE& audio = start();
    const SoundPlayingID music =
        audio.play(AudioPlayRequest(50, ObjectRef(), false, MetronomeType_1, 0, StringID(), false));
    ASSERT_NE(music, SoundPlayingID_Invalid);
    EXPECT_EQ(audio.getMetronomeState(MetronomeType_1)->getTrackedId(), music);
    const struct
    {
        AudioSyncPlayAt playAt;
        const char* cue;
        u32 notification;
        const char* sentCue;
        bool posted;
        u32 releasedBy; // a request still waiting is released by this one
    } cases[] = {
        {2, nullptr, Callback_MusicSyncBeat, nullptr, false, Callback_MusicSyncBar},
        {2, nullptr, Callback_MusicSyncBar, nullptr, true, 0},
        {3, nullptr, Callback_MusicSyncBeat, nullptr, true, 0},
        {1, nullptr, Callback_MusicSyncGrid, nullptr, true, 0},
        {4, nullptr, Callback_MusicSyncBar, nullptr, false, Callback_MusicSyncEntry},
        {4, nullptr, Callback_MusicSyncUserCue, "Z", true, 0},
        {6, nullptr, Callback_MusicSyncExit, nullptr, false, Callback_MusicSyncEntry},
        {7, nullptr, Callback_MusicSyncExit, nullptr, true, 0},
        {5, "X", Callback_MusicSyncUserCue, "X", true, 0},
        {5, "X", Callback_MusicSyncBar, nullptr, false, Callback_MusicSyncUserCue},
    };
    for (const auto& c : cases)
    {
        Stage::clearJournal();
        const u32 before = audio.getPendingRequestCount();
        EXPECT_EQ(audio.play(AudioPlayRequest(60, ObjectRef(), false, MetronomeType_1, c.playAt,
                                              c.cue ? StringID(c.cue) : StringID(), false)),
                  SoundPlayingID_Invalid);
        Stage::sendMusicSync(music, c.notification, 0.5f, 2.0f, 0.0f, c.sentCue);
        audio.update(0.0f);
        EXPECT_EQ(lines("PostEvent 60").size(), c.posted ? 1u : 0u) << c.playAt << " " << c.notification;
        if (!c.posted)
        {
            Stage::sendMusicSync(music, c.releasedBy, 0.5f, 2.0f, 0.0f, c.cue);
            audio.update(0.0f);
            EXPECT_EQ(lines("PostEvent 60").size(), 1u) << c.playAt << " " << c.releasedBy;
        }
        EXPECT_EQ(audio.getPendingRequestCount(), before);
    }
    // A waiting request's owner has its sound game object at once.
    Pickable owner;
    EXPECT_EQ(audio.play(AudioPlayRequest(62, owner.getRef(), false, MetronomeType_1, 2, StringID(), false)),
              SoundPlayingID_Invalid);
    EXPECT_TRUE(Stage::isGameObjectRegistered(Wwise::AkGameObject::s_getAkGameObjectID(owner.getRef())));
    Stage::sendMusicSync(music, Callback_MusicSyncBar, 0.5f, 2.0f);
    audio.update(0.0f);
    ASSERT_EQ(lines("PostEvent 62").size(), 1u);
    EXPECT_EQ(lines("PostEvent 62")[0].find("PostEvent 62 obj=" +
                                            std::to_string(Wwise::AkGameObject::s_getAkGameObjectID(owner.getRef()))),
              0u);
    // A cue of another name drops the request waiting for X.
    audio.play(AudioPlayRequest(61, ObjectRef(), false, MetronomeType_1, 5, StringID("X"), false));
    Stage::clearJournal();
    Stage::sendMusicSync(music, Callback_MusicSyncUserCue, 0.5f, 2.0f, 0.0f, "Y");
    audio.update(0.0f);
    EXPECT_EQ(audio.getPendingRequestCount(), 0u);
    EXPECT_TRUE(lines("PostEvent 61").empty());
    // The music's end detaches the metronome.
    Stage::endEvent(music);
    audio.update(0.0f);
    audio.update(0.0f);
    EXPECT_EQ(audio.getMetronomeState(MetronomeType_1)->getTrackedId(), SoundPlayingID_Invalid);
}

// The tracked music's segment and latest beat drive the metronome manager:
// bars rounded to the nearest whole bar, a position exactly at a bar's end
// stays in that bar, and a new segment starts a new bar.
TEST_F(AudioPlayback, MusicTimingDrivesTheMetronomeManager)
{
    MetronomeManager metronomes;
    struct Installed
    {
        explicit Installed(MetronomeManager* manager) : previous(Singletons::m_this->m_metronomeManager)
        {
            Singletons::m_this->m_metronomeManager = manager;
        }
        ~Installed() { Singletons::m_this->m_metronomeManager = previous; }
        MetronomeManager* previous;
    } installed(&metronomes);
    Adapter_WWISE& audio = start();
    const SoundPlayingID music =
        audio.play(AudioPlayRequest(50, ObjectRef(), false, MetronomeType_2, 0, StringID(), false));
    EXPECT_NE(music, SoundPlayingID_Invalid);
    const struct
    {
        f32 beat, bar;        // the beat notification sent first (bar 0: none)
        i32 position, length; // the segment, ms
        u32 bars, beatsPerBar;
        f32 barDuration;
        u32 barInPart, barCount;
        f32 progress;
    } cases[] = {
        {0.5f, 2.0f, 4000, 8000, 4, 4, 2.0f, 1, 1, 1.0f},
        {0.0f, 0.0f, 4001, 8000, 4, 4, 2.0f, 2, 2, 0.0005f},
        {0.0f, 0.0f, 4001, 8000, 4, 4, 2.0f, 2, 2, 0.0005f},
        {0.5f, 1.5f, 100, 9000, 6, 3, 1.5f, 0, 3, 100.0f / 1500.0f},
        {0.0f, 0.0f, 1600, 9000, 6, 3, 1.5f, 1, 4, 100.0f / 1500.0f},
        // A beat of no length gives no timing: the manager keeps its own.
        {0.0f, 2.0f, 100, 8000, 6, 3, 1.5f, 1, 4, 100.0f / 1500.0f},
        // A beat too short to count in a bar: held at the largest count.
        {1.0e-12f, 2.0f, 100, 8000, 4, 4294967295u, 2.0f, 0, 5, 0.05f},
    };
    for (const auto& c : cases)
    {
        if (c.bar > 0.0f)
            Stage::sendMusicSync(music, Callback_MusicSyncBeat, c.beat, c.bar);
        Stage::setSegmentInfo(music, c.position, c.length);
        audio.update(0.0f);
        const Metronome& metronome = metronomes.getMetronome(MetronomeType_2);
        EXPECT_EQ(metronome.m_barsPerPart, c.bars) << c.position;
        EXPECT_EQ(metronome.m_beatsPerBar, c.beatsPerBar) << c.position;
        EXPECT_FLOAT_EQ(metronome.m_barDuration, c.barDuration) << c.position;
        EXPECT_EQ(metronome.m_barInPart, c.barInPart) << c.position;
        EXPECT_EQ(metronome.m_barCount, c.barCount) << c.position;
        EXPECT_FLOAT_EQ(metronome.m_barProgress, c.progress) << c.position;
    }
    // A paused metronome gets no timing.
    metronomes.pause(MetronomeType_2);
    Stage::setSegmentInfo(music, 4100, 8000);
    audio.update(0.0f);
    EXPECT_EQ(metronomes.getMetronome(MetronomeType_2).m_barInPart, 0u);
    m_audio.reset();
}

// Seeking truncates to whole milliseconds (held within the engine's range);
// the play position is known only for a sound posted with the flag and no
// event to send.
TEST_F(AudioPlayback, APlayingIdSeeksPausesAndTellsItsPosition)
{
    Adapter_WWISE& audio = start();
    const SoundPlayingID tracked =
        audio.play(AudioPlayRequest(30, ObjectRef(), false, MetronomeType_None, 0, StringID(), true));
    ASSERT_NE(tracked, SoundPlayingID_Invalid);
    const struct
    {
        f32 seek;
        i32 position;
    } seeks[] = {{1500.9f, 1500}, {-0.5f, 0}, {3.0e9f, 2147483647}, {-3.0e9f, -2147483647 - 1}};
    for (const auto& c : seeks)
    {
        audio.seek(tracked, c.seek);
        EXPECT_EQ(audio.getSourcePlayPosition(tracked), c.position) << c.seek;
    }
    AudioPlayRequest withEvent(31, ObjectRef(), false, MetronomeType_None, 0, StringID(), true);
    EventHeadphonesPlugged event;
    withEvent.setOnPlayEvent(&event);
    const SoundPlayingID untracked = audio.play(withEvent);
    EXPECT_EQ(audio.getSourcePlayPosition(untracked), -1);
    // Pause and resume act on every instance of the playing id's event.
    Stage::clearJournal();
    audio.pause(tracked);
    audio.resume(tracked);
    audio.pause(SoundPlayingID(12345)); // not recorded: nothing
    EXPECT_EQ(lines("ExecuteActionOnEvent"),
              (std::vector<std::string>{"ExecuteActionOnEvent 30 action=1 fade=0 curve=4",
                                        "ExecuteActionOnEvent 30 action=2 fade=0 curve=4"}));
}

TEST_F(AudioPlayback, PauseIdsAndSignalsPostTheirSlots)
{
    Adapter_WWISE& audio = start();
    for (u32 slot = 0; slot < Adapter_WWISE::EngineEventCount; ++slot)
        audio.setEngineEvent(slot, 100 + slot);
    audio.setEngineEvent(19, 0);
    audio.setEngineEvent(23, 999); // ignored
    const struct
    {
        const char* what;
        void (*call)(Adapter_WWISE&);
        i32 posted; // -1: nothing
    } cases[] = {
        {"pause 8", [](Adapter_WWISE& a) { a.pause(AudioPauseID(8)); }, 103},
        {"resume 8", [](Adapter_WWISE& a) { a.resume(AudioPauseID(8)); }, 110},
        {"pause 64", [](Adapter_WWISE& a) { a.pauseImmediate(AudioPauseID(64)); }, 106},
        {"pause 3", [](Adapter_WWISE& a) { a.pause(AudioPauseID(3)); }, -1},
        {"signal 0", [](Adapter_WWISE& a) { a.signal(0); }, 115},
        {"signal 1", [](Adapter_WWISE& a) { a.signal(1); }, 114},
        {"signal 2", [](Adapter_WWISE& a) { a.signal(2); }, 120},
        {"signal 6", [](Adapter_WWISE& a) { a.signal(6); }, 118},
        {"signal 9", [](Adapter_WWISE& a) { a.signal(9); }, 122},
        {"signal 4", [](Adapter_WWISE& a) { a.signal(4); }, -1},
    };
    for (const auto& c : cases)
    {
        Stage::clearJournal();
        c.call(audio);
        const std::vector<std::string> posts = lines("PostEvent");
        if (c.posted < 0)
        {
            EXPECT_TRUE(posts.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(posts.size(), 1u) << c.what;
        EXPECT_EQ(posts[0].find("PostEvent " + std::to_string(c.posted) + " obj=1 "), 0u) << posts[0];
    }
    EXPECT_EQ(audio.getEngineEvent(23), 0u);
    // Signal 1 runs an update at once; pauseImmediate renders at once.
    const u32 renders = Stage::getRenderCount();
    audio.signal(1);
    EXPECT_EQ(Stage::getRenderCount(), renders + 1);
}

TEST_F(AudioPlayback, GameObjectsFollowTheirOwnersAndGoWithThem)
{
    Adapter_WWISE& audio = start();
    auto* owner = new Pickable();
    owner->setPos(Vec3d(1.0f, 2.0f, 3.0f));
    const u64 id = Wwise::AkGameObject::s_getAkGameObjectID(owner->getRef());
    audio.setRtpc(4, 0.25f, owner->getRef());
    EXPECT_EQ(lines("RegisterGameObj").size(), 1u);
    EXPECT_NE(lines("RegisterGameObj")[0].find("\" \""), std::string::npos);
    f32 value = 0.0f;
    EXPECT_TRUE(Stage::getRTPC(4, id, value));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(lines("SetPosition").size(), 1u);

    AudioPlayRequest stopped(20, owner->getRef(), true, MetronomeType_None, 0, StringID(), false);
    AudioPlayRequest outlives(21, owner->getRef(), false, MetronomeType_None, 0, StringID(), false);
    const SoundPlayingID a = audio.play(stopped);
    const SoundPlayingID b = audio.play(outlives);
    EXPECT_FALSE(audio.playInstanceAfterDestroy(a));
    EXPECT_TRUE(audio.playInstanceAfterDestroy(b));
    // Small moves send nothing; a real move sends once.
    owner->setPos(Vec3d(1.00005f, 2.0f, 3.0f));
    Stage::clearJournal();
    audio.update(0.0f);
    EXPECT_TRUE(lines("SetPosition").empty());
    owner->setPos(Vec3d(5.0f, 2.0f, 3.0f));
    audio.update(0.0f);
    EXPECT_EQ(lines("SetPosition").size(), 1u);

    owner->requestDestruction();
    Stage::clearJournal();
    audio.update(0.0f);
    EXPECT_EQ(lines("StopPlayingID").size(), 1u);
    EXPECT_EQ(lines("StopPlayingID")[0].find("StopPlayingID " + std::to_string(u32(a)) + " fade=200"), 0u);
    EXPECT_FALSE(Stage::isGameObjectRegistered(id));
    delete owner;

    // An object without owner is placed once, at the origin: that first
    // placement counts as a move.
    Wwise::AkGameObject unowned(77, ObjectRef());
    bool alive = false, moved = false;
    unowned.updatePosition(&alive, &moved);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(moved);
    unowned.updatePosition(&alive, &moved);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(moved);
}

TEST_F(AudioPlayback, EnvironmentsGiveMovedObjectsTheirAuxSends)
{
    // Stand-in environments: the weight is looked up by the component's
    // address, the bus is 100 + its index.
    static std::vector<f32> s_weights;
    static u8 s_environments[6];
    auto weigh = [](WwiseEnvironmentComponent& environment, const Vec3d&, u32& bus)
    {
        const u32 index = u32(reinterpret_cast<u8*>(&environment) - s_environments);
        bus = 100 + index;
        return s_weights[index];
    };
    ZOR::Test::EngineHooksScope hooks;
    AudioAdapterHooks environments;
    environments.environmentValue = weigh;
    setAudioAdapterHooks(environments);
    Adapter_WWISE& audio = start();
    auto environment = [](u32 index) -> WwiseEnvironmentComponent&
    { return *reinterpret_cast<WwiseEnvironmentComponent*>(&s_environments[index]); };
    auto* owner = new Pickable();
    const u64 id = Wwise::AkGameObject::s_getAkGameObjectID(owner->getRef());
    audio.play(AudioPlayRequest(20, owner->getRef()));
    f32 x = 1.0f;
    auto sendsAfterAMove = [&]()
    {
        x += 1.0f;
        owner->setPos(Vec3d(x, 0.0f, 0.0f));
        audio.update(0.0f);
        std::vector<std::pair<u32, f32>> sends;
        for (const AuxSend& send : Stage::getAuxSends(id))
            sends.emplace_back(send.auxBusID, send.controlValue);
        return sends;
    };
    using Sends = std::vector<std::pair<u32, f32>>;
    // No environment: no sends are set.
    EXPECT_TRUE(sendsAfterAMove().empty());
    EXPECT_TRUE(lines("SetGameObjectAuxSendValues").empty());
    s_weights = {0.5f, 0.0f, 0.25f, 0.75f, 1.0f, 0.125f};
    for (u32 i = 0; i < 3; ++i)
        audio.registerEnvironment(environment(i));
    audio.registerEnvironment(environment(0)); // listed once
    EXPECT_EQ(sendsAfterAMove(), (Sends{{100, 0.5f}, {102, 0.25f}}));
    // Only the first four that weigh above 0, in registration order.
    for (u32 i = 3; i < 6; ++i)
        audio.registerEnvironment(environment(i));
    EXPECT_EQ(sendsAfterAMove(), (Sends{{100, 0.5f}, {102, 0.25f}, {103, 0.75f}, {104, 1.0f}}));
    // Nothing above 0 clears the sends; an object that does not move keeps them.
    s_weights = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(sendsAfterAMove().empty());
    s_weights[5] = 0.5f;
    Stage::clearJournal();
    audio.update(0.0f);
    EXPECT_TRUE(lines("SetGameObjectAuxSendValues").empty());
    EXPECT_EQ(sendsAfterAMove(), (Sends{{105, 0.5f}}));
    // Without environments the earlier sends stay.
    for (u32 i = 0; i < 6; ++i)
        audio.unregisterEnvironment(environment(i));
    EXPECT_EQ(sendsAfterAMove(), (Sends{{105, 0.5f}}));
    owner->requestDestruction();
    audio.update(0.0f);
    delete owner;
}

TEST_F(AudioPlayback, TheListenerFollowsTheCameraUntilPlaced)
{
    Adapter_WWISE& audio = start();
    audio.setListenerZOffset(-10.0f);
    audio.setListenerPosition(Vec3d(1, 2, 3), 1); // only listener 0 exists
    Vec3d position;
    EXPECT_FALSE(audio.getListenerPosition(&position, 1));
    audio.setListenerPosition(Vec3d(4, 5, 6), 0);
    audio.update(0.0f);
    const ListenerPosition sent = Stage::getListener();
    EXPECT_FLOAT_EQ(sent.position[0], 4.0f);
    EXPECT_FLOAT_EQ(sent.position[2], 6.0f);
    EXPECT_FLOAT_EQ(sent.front[2], 1.0f);
    audio.mute(true);
    EXPECT_FLOAT_EQ(Stage::getVolumeThreshold(), 0.0f);
    audio.mute(false);
    EXPECT_FLOAT_EQ(Stage::getVolumeThreshold(), -96.3f);
}

TEST(SoundEngineStandIn, CallbacksArriveOnItsThreadBeforeRenderAudioReturns)
{
    Stage::reset();
    ASSERT_EQ(MemoryMgr::Init(MemoryMgr::Settings{}), Result_Success);
    StreamMgr::Create(StreamMgr::Settings{});
    ASSERT_EQ(Init(InitSettings{}, PlatformInitSettings{}), Result_Success);
    ASSERT_EQ(RegisterGameObj(1, "g", 1), Result_Success);
    struct Seen
    {
        u32 ends = 0;
        bool onEngineThread = true;
    } seen;
    auto callback = [](u32 type, CallbackInfo* info)
    {
        Seen* s = static_cast<Seen*>(info->cookie);
        s->ends += type == Callback_EndOfEvent ? 1 : 0;
        s->onEngineThread = s->onEngineThread && Stage::isCallbackThread();
    };
    const PlayingID id = PostEvent(3, 1, Callback_EndOfEvent, callback, &seen);
    ASSERT_NE(id, 0u);
    Stage::endEvent(id);
    EXPECT_EQ(seen.ends, 0u);
    RenderAudio();
    EXPECT_EQ(seen.ends, 1u);
    EXPECT_TRUE(seen.onEngineThread);
    EXPECT_FALSE(Stage::isCallbackThread());
    // Injected failures and unregistered objects are refused.
    Stage::failNext("PostEvent");
    EXPECT_EQ(PostEvent(3, 1, Callback_EndOfEvent, callback, &seen), 0u);
    EXPECT_EQ(PostEvent(3, 42, Callback_EndOfEvent, callback, &seen), 0u);
    Term();
    StreamMgr::Destroy();
    MemoryMgr::Term();
    Stage::reset();
}

// A long run keeps the latest lines of the journal only, and once the
// journal is full a frame of the audio adapter's calls (the active objects
// asked for, a position, the render) allocates nothing.
TEST(SoundEngineStandIn, TheJournalKeepsTheLatestLinesWithoutAllocating)
{
    Stage::reset();
    ASSERT_EQ(MemoryMgr::Init(MemoryMgr::Settings{}), Result_Success);
    StreamMgr::Create(StreamMgr::Settings{});
    ASSERT_EQ(Init(InitSettings{}, PlatformInitSettings{}), Result_Success);
    ASSERT_EQ(RegisterGameObj(1, "g", 1), Result_Success);
    SoundPosition at{};
    std::vector<GameObjectID> active;
    active.reserve(4);
    auto frame = [&at, &active](u32 i)
    {
        Query::GetActiveGameObjects(active);
        at.position[0] = static_cast<f32>(i);
        SetPosition(1, at);
        RenderAudio();
    };
    // Two lines a frame: the journal is full after half as many frames.
    const u32 warm = static_cast<u32>(Stage::JournalCapacity);
    for (u32 i = 0; i < warm; ++i)
        frame(i);
    const u32 measured = 1000;
    {
        ZOR::Test::AllocationCount count;
        for (u32 i = warm; i < warm + measured; ++i)
            frame(i);
        EXPECT_EQ(ZOR::Test::AllocationCount::s_count, 0u);
    }
    const std::vector<std::string> journal = Stage::journal();
    ASSERT_EQ(journal.size(), Stage::JournalCapacity);
    const u32 oldest = warm + measured - static_cast<u32>(Stage::JournalCapacity) / 2;
    EXPECT_EQ(journal.front().rfind("SetPosition 1 (" + std::to_string(oldest) + ",", 0), 0u) << journal.front();
    EXPECT_EQ(journal[journal.size() - 2].rfind("SetPosition 1 (" + std::to_string(warm + measured - 1) + ",", 0), 0u)
        << journal[journal.size() - 2];
    EXPECT_EQ(journal.back(), "RenderAudio");
    Stage::clearJournal();
    EXPECT_TRUE(Stage::journal().empty());
    RenderAudio();
    EXPECT_EQ(Stage::journal(), std::vector<std::string>{"RenderAudio"});
    Term();
    StreamMgr::Destroy();
    MemoryMgr::Term();
    Stage::reset();
}
} // namespace
