#include "AudioFixture.h"

#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLUT.h"
#include "cook/LevelCooker.h"
#include "cook/SoundPackageWriter.h"
#include "core/archive/ArchiveMemory.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/picking/Pickable.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundConfig.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>

using namespace ZOR;
using namespace ZOR::SoundEngine;

namespace
{
std::vector<u8> bytesOf(const std::string& text)
{
    return std::vector<u8>(text.begin(), text.end());
}

// The sound data of the session: an intro package with the global and the
// configuration's banks, a common package, and episode 1 with its English
// voice package.
class SessionReplay : public ZOR::Test::AudioFixture
{
protected:
    // The game's factories the cook handed the engine go with the case.
    ~SessionReplay() override { Cook::releaseGameFactories(); }

    void writePackage(const std::string& name, const Cook::SoundPackage& package)
    {
        std::string error;
        const std::vector<u8> bytes = Cook::writeSoundPackage(package, error);
        ASSERT_FALSE(bytes.empty()) << error;
        writeFile(name, bytes);
    }

    void writeSoundData()
    {
        for (const char* folder : {"Sound", "Sound/WwisePackage", "Sound/WwisePackage/iOS"})
            ASSERT_EQ(mkdir((m_root + folder).c_str(), 0755), 0);
        const std::string platform = "Sound/WwisePackage/iOS/";
        Cook::SoundPackage intro;
        intro.banks = {{GetIDFromString("bootstrap"), 0, bytesOf("global bank")},
                       {GetIDFromString("config"), 0, bytesOf("configuration bank")}};
        writePackage(platform + "Intro.pck", intro);
        Cook::SoundPackage common;
        common.banks = {{GetIDFromString("common"), 0, bytesOf("common bank")}};
        writePackage(platform + "Common.pck", common);
        Cook::SoundPackage episode;
        episode.languages = {{"English(US)", 1}, {"French(France)", 2}};
        episode.banks = {{GetIDFromString("level1"), 0, bytesOf("level bank")}};
        writePackage(platform + "Ep1.pck", episode);
        Cook::SoundPackage voices = episode;
        voices.banks = {{GetIDFromString("voices"), 1, bytesOf("english voices")}};
        writePackage(platform + "Ep1_English(US).pck", voices);
    }
};

// Designer GUIDs and the ids the configuration gives them.
struct Item
{
    const char* guid;
    u32 id;
    AudioTypeID type;
};
const Item kItems[] = {
    {"footstep", 0x1001, 0},   {"music_main", 0x1002, 0},     {"stinger", 0x1003, 0},    {"pause_all", 0x1004, 0},
    {"resume_all", 0x1005, 0}, {"loading_closed", 0x1006, 0}, {"map_closed", 0x1007, 0}, {"surface", 0x2001, 2},
    {"grass", 0x2002, 3},      {"level_state", 0x3001, 4},    {"combat", 0x3002, 5},     {"speed", 0x4001, 1},
    {"reverb_bus", 0x5001, 6}, {"reverb_fx", 0x5002, 7},
};

TEST_F(SessionReplay, SixtyFramesMatchTheGoldenJournal)
{
    writeSoundData();
    Adapter_WWISE audio;
    audio.init(false);
    ASSERT_TRUE(audio.isRunning());
    // The configuration, cooked from its description through the template
    // path and read as the template database reads it: items, engine
    // events, default effects, listener offset and its bank.
    std::string items;
    for (const Item& item : kItems)
    {
        items += std::string(items.empty() ? "" : ", ") + "{\"GUID\": \"" + item.guid +
                 "\", \"middlewareId\": " + std::to_string(item.id) + ", \"type\": " + std::to_string(item.type) + "}";
    }
    const std::string description =
        R"({"templates": [{"path": "sound/config.tpl", "template": {"class": "SoundConfig_Template", "items": [)" +
        items + R"(], "banks": ["config.bnk"], "engineEvents": [{"GUID": "pause_all", "slot": 3},
          {"GUID": "resume_all", "slot": 10}, {"GUID": "map_closed", "slot": 14},
          {"GUID": "loading_closed", "slot": 15}, {"GUID": "footstep", "slot": 23}],
          "defaultAuxBusEffects": [{"busGUID": "reverb_bus", "effectGUID": "reverb_fx", "slot": 0}],
          "listenerZOffset": -5}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "sound config", level, error)) << error;
    ASSERT_EQ(level.files.size(), 1u);
    ArchiveMemory cooked(level.files[0].bytes.data(), static_cast<i32>(level.files[0].bytes.size()));
    std::unique_ptr<SoundConfig_Template> config(static_cast<SoundConfig_Template*>(TemplateDatabase::readTemplate(
        cooked, Path("sound/config.tpl"), TemplateDatabase::classInfoOf<SoundConfig_Template>(), nullptr)));
    ASSERT_NE(config, nullptr);
    // The configuration reaches the adapter as the engine's audio adapter.
    struct AsTheAdapter
    {
        explicit AsTheAdapter(Adapter_AudioMiddleware* audio) : previous(Singletons::m_this->m_audioAdapter)
        {
            Singletons::m_this->m_audioAdapter = audio;
        }
        ~AsTheAdapter() { Singletons::m_this->m_audioAdapter = previous; }
        Adapter_AudioMiddleware* previous;
    } asTheAdapter(&audio);
    audio.applyConfig(config.get());
    auto id = [&audio](const char* guid) { return audio.getIDFromGUID(StringID(guid)); };
    EXPECT_EQ(audio.getAudioTypeFromGUID(StringID("grass")), 3u);
    EXPECT_EQ(audio.getAudioTypeFromGUID(StringID("unknown")), 12u);

    Pickable actor;
    SoundPlayingID footstep = SoundPlayingID_Invalid;
    SoundPlayingID music = SoundPlayingID_Invalid;
    for (u32 frame = 0; frame < 60; ++frame)
    {
        actor.setPos(Vec3d(f32(frame), 1.0f, 0.0f));
        audio.setListenerPosition(Vec3d(f32(frame) * 0.5f, 0.0f, 10.0f), 0);
        switch (frame)
        {
        case 0:
            // The replayed journal is what the case compares.
            static_cast<void>(audio.loadGlobalBank());
            audio.loadPackage(1);
            break;
        case 2:
            EXPECT_TRUE(audio.isGlobalBankLoaded());
            // The replayed journal is what the case compares.
            static_cast<void>(audio.loadSyncBank("level1", reinterpret_cast<const WWiseSoundBank*>(uPtr(0x1e1))));
            audio.signal(0);
            break;
        case 5:
            footstep = audio.play(
                AudioPlayRequest(id("footstep"), actor.getRef(), true, MetronomeType_None, 0, StringID(), false));
            EXPECT_NE(footstep, SoundPlayingID_Invalid);
            break;
        case 8:
            audio.setState(id("level_state"), id("combat"));
            audio.setRtpc(id("surface"), id("grass"), actor.getRef());
            audio.setRtpc(id("speed"), 3.5f, actor.getRef());
            audio.setRtpc(id("speed"), 1.0f, ObjectRef());
            break;
        case 12:
            Stage::endEvent(footstep);
            break;
        case 13:
            EXPECT_TRUE(audio.isPlaying(footstep)); // ended in this frame's render
            break;
        case 14:
            EXPECT_FALSE(audio.isPlaying(footstep));
            break;
        case 20:
            music = audio.play(
                AudioPlayRequest(id("music_main"), ObjectRef(), false, MetronomeType_Default, 0, StringID(), false));
            audio.play(
                AudioPlayRequest(id("stinger"), ObjectRef(), false, MetronomeType_Default, 2, StringID(), false));
            break;
        case 24:
            Stage::sendMusicSync(music, Callback_MusicSyncBeat, 0.5f, 2.0f);
            break;
        case 26:
            EXPECT_EQ(audio.getPendingRequestCount(), 1u);
            Stage::sendMusicSync(music, Callback_MusicSyncBar, 0.5f, 2.0f);
            break;
        case 27:
            EXPECT_EQ(audio.getPendingRequestCount(), 0u);
            break;
        case 40:
            audio.pauseImmediate(8);
            break;
        case 41:
            audio.resumeImmediate(8);
            break;
        case 50:
            Stage::endAllEvents();
            audio.signal(8);
            break;
        default:
            break;
        }
        audio.update(1.0f / 60.0f);
    }
    audio.unloadBank("level1", reinterpret_cast<const WWiseSoundBank*>(uPtr(0x1e1)));
    audio.fastDestroy();

    // The actor's game-object id is its handle: named, not numbered.
    const std::string actorId = std::to_string(actor.getRef().getValue());
    std::ostringstream actual;
    for (std::string line : Stage::journal())
    {
        for (size_t at = line.find(actorId); at != std::string::npos; at = line.find(actorId))
            line.replace(at, actorId.size(), "ACTOR");
        actual << line << "\n";
    }
    const std::string goldenPath = ZOR::Test::testDataFolder() + "/audio/session_replay.journal";
    std::ifstream golden(goldenPath);
    std::stringstream expected;
    expected << golden.rdbuf();
    if (std::getenv("ZOR_WRITE_GOLDEN"))
        std::ofstream(goldenPath) << actual.str();
    // Report the first line that differs.
    std::istringstream a(actual.str()), e(expected.str());
    std::string lineA, lineE;
    u32 number = 1;
    while (std::getline(e, lineE))
    {
        ASSERT_TRUE(std::getline(a, lineA)) << "journal ends before golden line " << number << ": " << lineE;
        ASSERT_EQ(lineA, lineE) << "line " << number;
        ++number;
    }
    EXPECT_FALSE(std::getline(a, lineA)) << "journal goes on past the golden one: " << lineA;
}
} // namespace
