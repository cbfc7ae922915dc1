#include "AudioFixture.h"

#include "../../core/file/FileTestSupport.h"
#include "BigEndianBytes.h"
#include "LogLineCapture.h"

#include "cook/LevelCooker.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundConfig.h"
#include "engine/sound/WWiseSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// The cooked bytes of the one template of the description.
std::string cook(const std::string& body)
{
    const std::string description =
        R"({"templates": [{"path": "sound/config.tpl", "template": {"class": "SoundConfig_Template", )" + body + "}}]}";
    Cook::LevelDescription level;
    std::string error;
    EXPECT_TRUE(Cook::cookLevelDescription(description, "sound config", level, error)) << error;
    if (level.files.size() != 1)
        return std::string();
    return std::string(level.files[0].bytes.begin(), level.files[0].bytes.end());
}

// Reads cooked bytes as the template database does; null when refused.
std::unique_ptr<SoundConfig_Template> read(const std::string& bytes)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    TemplateObj* loaded = TemplateDatabase::readTemplate(
        archive, Path("sound/config.tpl"), TemplateDatabase::classInfoOf<SoundConfig_Template>(), nullptr);
    return std::unique_ptr<SoundConfig_Template>(static_cast<SoundConfig_Template*>(loaded));
}

// A cooked path of a 250-character directory and a 20-character name: 270
// characters in all, more than a bank name holds.
Path longPath()
{
    const std::string directory(249, 'd');
    const std::string name = "twenty_chars_long.bn";
    BigEndianBytes bytes;
    bytes.u32be(u32(directory.size() + 1));
    bytes.data += directory + "/";
    bytes.u32be(u32(name.size()));
    bytes.data += name;
    bytes.u32be(StringID::InvalidId).u32be(0);
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data.data()), i32(bytes.data.size()));
    archive.rewindForReading();
    Path path;
    EXPECT_TRUE(path.serialize(archive));
    return path;
}

class SoundConfigTest : public ZOR::Test::AudioFixture
{
protected:
    ~SoundConfigTest() override
    {
        // The game's factories the cook handed the engine go with the case.
        Cook::releaseGameFactories();
        if (Singletons::m_this)
            Singletons::m_this->m_audioAdapter = m_previous;
    }
    Adapter_WWISE& startAsTheAdapter()
    {
        Adapter_WWISE& audio = start();
        m_previous = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = &audio;
        return audio;
    }
    ZOR::Test::LogLineCapture m_log;
    Adapter_AudioMiddleware* m_previous = nullptr;
};
} // namespace

// The cooked layout, written here by hand: the fields by position, no base
// group, an aux-bus effect element with its event part (the sender).
TEST_F(SoundConfigTest, CookedLayoutMatchesHandMadeBytes)
{
    const std::string cooked = cook(R"("items": [{"nameId": 7, "GUID": 100, "middlewareId": 4097, "type": 4}],
        "engineEvents": [{"GUID": 100, "slot": 22}],
        "defaultAuxBusEffects": [{"busGUID": 200, "effectGUID": 300, "slot": 2}],
        "listenerZOffset": -5, "stringIds": [9, 10])");
    BigEndianBytes expected;
    expected.u32be(1).u32be(SoundConfig_Template::GetClassCRCStatic()); // data version, class
    expected.u32be(1).u32be(7).u32be(100).u32be(4097).u32be(4);         // items
    expected.u32be(0);                                                  // banks
    expected.u32be(1).u32be(100).u32be(22);                             // engine events
    expected.u32be(1).u32be(ObjectRef::InvalidRef.getValue()).u32be(200).u32be(300).u32be(2);
    expected.f32be(-5.0f);
    expected.u32be(2).u32be(9).u32be(10);
    EXPECT_EQ(cooked, expected.data);

    std::unique_ptr<SoundConfig_Template> config = read(cooked);
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_defaultAuxBusEffects.size(), 1u);
    EXPECT_EQ(config->m_defaultAuxBusEffects[0].m_slot, 2u);
    EXPECT_EQ(config->m_stringIds.size(), 2u);
    // Cut short, or an element count the bytes cannot hold: refused.
    EXPECT_EQ(read(cooked.substr(0, cooked.size() - 3)), nullptr);
    std::string huge = cooked;
    huge[11] = '\x7F';
    EXPECT_EQ(read(huge), nullptr);
}

TEST_F(SoundConfigTest, AppliedConfigurationFillsTheTablesAndLoadsItsBanksInOrder)
{
    writeBank("config");
    writeBank("music");
    std::unique_ptr<SoundConfig_Template> loaded = read(cook(R"("items": [
          {"GUID": "footstep", "middlewareId": 1, "type": 0},
          {"GUID": "speed", "middlewareId": 2, "type": 1},
          {"GUID": "footstep", "middlewareId": 3, "type": 4},
          {"GUID": "pause_all", "middlewareId": 4, "type": 0},
          {"GUID": "bus", "middlewareId": 5, "type": 6},
          {"GUID": "fx", "middlewareId": 6, "type": 7}],
        "banks": ["config.bnk", "music.bnk"],
        "engineEvents": [{"GUID": "pause_all", "slot": 3}, {"GUID": "footstep", "slot": 23}],
        "defaultAuxBusEffects": [{"busGUID": "bus", "effectGUID": "fx", "slot": 1}],
        "listenerZOffset": -5)"));
    ASSERT_NE(loaded, nullptr);
    SoundConfig_Template& config = *loaded;
    Adapter_WWISE& audio = startAsTheAdapter();
    audio.applyConfig(&config);
    // The later item of a GUID wins; engine events resolve through the items.
    EXPECT_EQ(audio.getIDFromGUID(StringID("footstep")), 3u);
    EXPECT_EQ(audio.getAudioTypeFromGUID(StringID("footstep")), 4u);
    EXPECT_EQ(audio.getAudioTypeFromGUID(StringID("nothing")), 12u);
    EXPECT_EQ(audio.getEngineEvent(3), 4u);
    for (u32 slot = 0; slot < Adapter_WWISE::EngineEventCount; ++slot)
        EXPECT_EQ(audio.getEngineEvent(slot), slot == 3 ? 4u : 0u) << slot;
    EXPECT_EQ(audio.getConfigTemplate(), &config);
    EXPECT_EQ(lines("LoadBank"), (std::vector<std::string>{"LoadBank config", "LoadBank music"}));
    EXPECT_EQ(audio.getBankLoaderCount("music"), 1u);
    config.unloadConfigBank();
    EXPECT_EQ(audio.getBankLoaderCount("music"), 0u);
    audio.applyConfig(nullptr);
    EXPECT_EQ(audio.getIDFromGUID(StringID("footstep")), 0u);
    EXPECT_EQ(audio.getEngineEvent(3), 0u);
}

// A bank path longer than a bank name is skipped with a log line; the banks
// around it still load.
TEST_F(SoundConfigTest, BankPathsLongerThanABankNameAreSkippedAndLogged)
{
    writeBank("config");
    Adapter_WWISE& audio = startAsTheAdapter();
    SoundConfig_Template config;
    config.m_banks.push_back(longPath());
    config.m_banks.push_back(Path("config.bnk"));
    config.loadConfigBank();
    EXPECT_EQ(lines("LoadBank").size(), 1u);
    EXPECT_EQ(audio.getBankLoaderCount("config"), 1u);
    EXPECT_TRUE(m_log.contains("characters skipped (at most 255)"));

    m_log.clear();
    WWiseSoundBank tooLong(longPath());
    EXPECT_TRUE(tooLong.tryLoadFile());
    tooLong.flushPhysicalData();
    EXPECT_EQ(lines("LoadBank").size(), 1u);
    EXPECT_TRUE(m_log.contains("characters skipped (at most 255)"));
}

// A bank resource hands its bank to the adapter, which counts owners: two
// resources of one bank keep it until both let it go.
TEST_F(SoundConfigTest, BankResourcesShareOneEngineBank)
{
    writeBank("forest");
    Adapter_WWISE& audio = startAsTheAdapter();
    WWiseSoundBank first(Path("forest.bnk"));
    WWiseSoundBank second(Path("forest"));
    EXPECT_TRUE(first.tryLoadFile());
    EXPECT_TRUE(second.tryLoadFile());
    EXPECT_EQ(audio.getBankLoaderCount("forest"), 2u);
    EXPECT_EQ(lines("LoadBank").size(), 1u);
    first.flushPhysicalData();
    EXPECT_EQ(audio.getBankLoaderCount("forest"), 1u);
    EXPECT_TRUE(lines("UnloadBank").empty());
    second.flushPhysicalData();
    EXPECT_EQ(audio.getBankLoaderCount("forest"), 0u);
    EXPECT_EQ(lines("UnloadBank").size(), 1u);

    // A bank the sound engine cannot find, and any bank while the adapter is
    // not running, still count as loaded: nothing is held.
    WWiseSoundBank absent(Path("sound/absent.bnk"));
    EXPECT_TRUE(absent.tryLoadFile());
    EXPECT_EQ(audio.getBankLoaderCount("sound/absent"), 0u);
    absent.flushPhysicalData();
    audio.fastDestroy();
    WWiseSoundBank idle(Path("forest.bnk"));
    EXPECT_TRUE(idle.tryLoadFile());
    EXPECT_EQ(audio.getBankLoaderCount("forest"), 0u);
}

// At start-up the adapter reads the configuration the alias "soundconfig"
// names from the template database, loads its banks after the default
// package, and gives the template back when it is destroyed.
TEST_F(SoundConfigTest, InitReadsTheAliasedConfigurationAndDestroyReleasesIt)
{
    writeBank("config");
    TempFolder documents("sound_config");
    DeviceFolders::setFolders((documents / "documents/").c_str(), (documents / "support/").c_str());
    {
        FileServer server;
        server.rebuildCookDepot(Platform(Platform::IOS));
        TemplateDatabase database;
        database.addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        TemplateDatabase* previousDatabase = Singletons::m_this->m_templateDatabase;
        Singletons::m_this->m_templateDatabase = &database;
        AliasManager aliases;
        aliasSlot slot;
        slot.m_path = Path("sound/config.tpl");
        aliases.getContainer().setSlot(String8(SoundConfig_Template::Alias), slot);
        char cooked[Path::TextBufferSize];
        server.getCookedName(Path("sound/config.tpl")).toBuffer(cooked);
        writeFileText(documents / (std::string("documents/") + cooked),
                      cook(R"("items": [{"GUID": "footstep", "middlewareId": 77, "type": 0}],
                               "banks": ["config.bnk"], "engineEvents": [{"GUID": "footstep", "slot": 3}])"));

        {
            Adapter_WWISE audio;
            audio.init(false);
            ASSERT_TRUE(audio.isRunning());
            EXPECT_EQ(audio.getIDFromGUID(StringID("footstep")), 77u);
            EXPECT_EQ(audio.getEngineEvent(3), 77u);
            EXPECT_EQ(audio.getBankLoaderCount("config"), 1u);
            EXPECT_EQ(lines("LoadBank config").size(), 1u);
            ASSERT_NE(database.findTemplate(Path("sound/config.tpl")), nullptr);
            EXPECT_EQ(database.findTemplate(Path("sound/config.tpl"))->getRefCount(), 1u);
            audio.destroy();
            EXPECT_EQ(lines("UnloadBank config").size(), 1u);
            EXPECT_EQ(audio.getIDFromGUID(StringID("footstep")), 0u);
        }
        const auto* released = database.findTemplate(Path("sound/config.tpl"));
        EXPECT_TRUE(released == nullptr || released->getRefCount() == 0u);
        Singletons::m_this->m_templateDatabase = previousDatabase;
    }
    DeviceFolders::clearFolders();
}
