// The game's cooked game-manager configuration, read from files written by
// tests/data/gamemanager/make_game_config.py, and its lookups.

#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
using Bytes = std::vector<u8>;

Bytes fixture(const char* name)
{
    std::ifstream in(Test::testDataFolder() + "/gamemanager/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<LKF_GameManagerConfig_Template> read(const Bytes& bytes)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    TemplateObj* loaded = TemplateDatabase::readTemplate(
        archive, Path("gameconfig/game.tpl"), TemplateDatabase::classInfoOf<LKF_GameManagerConfig_Template>(), nullptr);
    return std::unique_ptr<LKF_GameManagerConfig_Template>(static_cast<LKF_GameManagerConfig_Template*>(loaded));
}

bool isOpaqueBlack(const Color& color)
{
    return color.getRed() == 0.0f && color.getGreen() == 0.0f && color.getBlue() == 0.0f && color.getAlpha() == 1.0f;
}

class GameManagerConfig : public ::testing::Test
{
protected:
    void SetUp() override { String8::createThreadsData(); }
    void TearDown() override
    {
        Singletons::m_this->m_localisationManager = nullptr;
        String8::deleteThreadsData();
    }
};

TEST_F(GameManagerConfig, AConfigurationWithAllDefaultsReadsBackWithThem)
{
    const Bytes bytes = fixture("defaults.tpl");
    ASSERT_FALSE(bytes.empty());
    std::unique_ptr<LKF_GameManagerConfig_Template> config = read(bytes);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxLocalPlayers, 5u);
    EXPECT_EQ(config->maxPlayers, 10u);
    EXPECT_FLOAT_EQ(config->m_bdTapMaxDelay, 0.1f);
    EXPECT_FLOAT_EQ(config->m_bdTapMaxDistance, 20.0f);
    EXPECT_FLOAT_EQ(config->m_bdExitHintDuration, 2.5f);
    EXPECT_EQ(config->m_offerEvery, 3u);
    EXPECT_FLOAT_EQ(config->m_offerChance, 34.0f);
    EXPECT_FLOAT_EQ(config->m_offerDuration, 4.0f);
    EXPECT_FLOAT_EQ(config->m_wikiIconVisibleTime, 5.0f);
    EXPECT_TRUE(config->m_mainMenuMapPath.isEmpty());
    EXPECT_TRUE(config->m_maps.empty());
    EXPECT_TRUE(config->m_urls[10].isEmpty());
    EXPECT_EQ(config->m_startEvent, nullptr);
    // A map record's fades default to opaque black.
    const MapConfig map;
    EXPECT_TRUE(isOpaqueBlack(map.m_fadeConfig.m_fadeColor0));
    EXPECT_TRUE(isOpaqueBlack(map.m_fadeConfig.m_fadeColor3));
}

TEST_F(GameManagerConfig, TheWriterProducesTheIndependentlyWrittenLayout)
{
    LKF_GameManagerConfig_Template config;
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(LKF_GameManagerConfig_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    config.Serialize(&writer, ESerialize_Data_Load);
    const Bytes written(archive.getData(), archive.getData() + archive.getLength());
    EXPECT_EQ(written, fixture("defaults.tpl"));
}

// A loader in place reserves each record the size written before it: the
// size of the record as this build lays it out, so that the block holds it.
TEST_F(GameManagerConfig, ASizeRecordingWriterGivesTheSizeOfThisBuildsRecord)
{
    LKF_GameManagerConfig_Template config;
    ArchiveMemory archive;
    CSerializerLoadInPlace writer;
    writer.Init(&archive, false);
    config.Serialize(&writer, ESerialize_Data_Load);
    writer.close();
    ASSERT_FALSE(writer.hasFailed());
    // After the head (data version, block size): the record's size.
    ASSERT_GE(archive.getLength(), 12);
    const u8* size = archive.getData() + 8;
    const u32 written = (u32(size[0]) << 24) | (u32(size[1]) << 16) | (u32(size[2]) << 8) | u32(size[3]);
    EXPECT_EQ(written, sizeof(LKF_GameManagerConfig_Template));
}

TEST_F(GameManagerConfig, MapsEpisodesCluesAndVideosReadBack)
{
    std::unique_ptr<LKF_GameManagerConfig_Template> config = read(fixture("maps.tpl"));
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_maps.size(), 4u);
    const MapConfig& night = config->m_maps[2];
    EXPECT_EQ(night.m_tag, StringID("town"));
    EXPECT_EQ(night.m_path, Path("world/town/town_night.isc"));
    EXPECT_EQ(night.m_episode, EpisodeID_2);
    EXPECT_EQ(night.m_levelNumber, 3u);
    EXPECT_EQ(night.m_progressValue, 2u);
    EXPECT_EQ(night.m_menuIndex, 2u);
    EXPECT_TRUE(isOpaqueBlack(night.m_fadeConfig.m_fadeColor2));
    ASSERT_EQ(config->m_episodeConfigs.size(), 2u);
    EXPECT_EQ(config->m_episodeConfigs[1].m_menuSlotKey, StringID(0x36251DB5u));

    // Reading builds the tag index: the first map of a tag wins.
    const u32* town = config->findMapIndexByTag(StringID("town"));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(*town, 0u);
    EXPECT_EQ(*config->findMapIndexByTag(StringID("front")), 3u);
    EXPECT_EQ(config->findMapIndexByTag(StringID("nowhere")), nullptr);

    struct Case
    {
        u32 index;
        u32 kind;
        f32 time;
    };
    for (const Case& c : {Case{0, 0, 1.0f}, Case{0, 2, 3.0f}, Case{1, 1, 5.0f}, Case{1, 3, 0.0f}, Case{2, 0, 0.0f}})
        EXPECT_EQ(config->getClueTimeFrom(c.index, c.kind), c.time) << c.index << " " << c.kind;
    EXPECT_EQ(config->m_clueTimes[1].m_clueId, String8("clue_b"));
}

TEST_F(GameManagerConfig, AVideoVariantIsChosenByTheCurrentLanguage)
{
    std::unique_ptr<LKF_GameManagerConfig_Template> config = read(fixture("maps.tpl"));
    ASSERT_NE(config, nullptr);
    const Path fallback("videos/intro.mp4");
    LocalisationManager texts;
    Singletons::m_this->m_localisationManager = &texts;

    texts.setLanguages(ZOR_LANGUAGE_FRENCH);
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoPath(config->m_video1Localised, fallback),
              Path("videos/intro_fr.mp4"));
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoAudioTrack(config->m_video1Localised), 2);
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoVideoTrack(config->m_video1Localised), 3);

    texts.setLanguages(ZOR_LANGUAGE_ENGLISH);
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoPath(config->m_video1Localised, fallback), fallback);
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoAudioTrack(config->m_video1Localised), 0);
    EXPECT_EQ(LKF_GameManagerConfig_Template::getLocalisedVideoVideoTrack(config->m_video1Localised), 0);
}

TEST_F(GameManagerConfig, DamagedFilesAreRefused)
{
    const Bytes maps = fixture("maps.tpl");
    for (size_t keep : {size_t(3), size_t(40), maps.size() / 2, maps.size() - 1})
        EXPECT_EQ(read(Bytes(maps.begin(), maps.begin() + static_cast<std::ptrdiff_t>(keep))), nullptr) << keep;
    // A map count far beyond the bytes left.
    const Bytes huge = fixture("huge_count.tpl");
    ASSERT_FALSE(huge.empty());
    EXPECT_EQ(read(huge), nullptr);
}
} // namespace
} // namespace ZOR
