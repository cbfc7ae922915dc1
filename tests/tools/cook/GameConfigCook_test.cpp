// The game's game-manager configuration cooked from its description: the
// defaults give the bytes of the independently written fixture
// (tests/data/gamemanager/make_game_config.py), and described maps read back.

#include "cook/LevelCooker.h"

#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct GameConfigCook : ::testing::Test
{
    void TearDown() override { String8::deleteThreadsData(); }

    static std::vector<u8> cook(const char* templateBody)
    {
        const std::string description =
            std::string(R"({"templates": [{"path": "gameconfig/game.tpl", "template": )") + templateBody + "}]}";
        Cook::LevelDescription level;
        std::string error;
        EXPECT_TRUE(Cook::cookLevelDescription(description, "game", level, error)) << error;
        return level.files.size() == 1 ? level.files[0].bytes : std::vector<u8>();
    }
};

TEST_F(GameConfigCook, ADescriptionWithDefaultsCooksToTheReferenceBytes)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/gamemanager/defaults.tpl", std::ios::binary);
    const std::vector<u8> reference((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(cook(R"({"class": "LKF_GameManagerConfig_Template"})"), reference);
}

TEST_F(GameConfigCook, DescribedMapsReadBackThroughTheTemplateDatabase)
{
    const std::vector<u8> bytes = cook(R"({"class": "LKF_GameManagerConfig_Template",
        "mainMenuMapPath": "world/menu/mainmenu_mobile.isc", "offerEvery": 5,
        "maps": [{"tag": "town", "path": "world/town/town.isc", "episode": 2, "levelNumber": 4},
                 {"tag": "town", "path": "world/town/town_night.isc"}]})");
    ASSERT_FALSE(bytes.empty());
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    std::unique_ptr<TemplateObj> object(
        TemplateDatabase::readTemplate(archive, Path("gameconfig/game.tpl"),
                                       TemplateDatabase::classInfoOf<LKF_GameManagerConfig_Template>(), nullptr));
    ASSERT_NE(object, nullptr);
    const auto& config = static_cast<const LKF_GameManagerConfig_Template&>(*object);
    EXPECT_EQ(config.m_mainMenuMapPath, Path("world/menu/mainmenu_mobile.isc"));
    EXPECT_EQ(config.m_offerEvery, 5u);
    ASSERT_EQ(config.m_maps.size(), 2u);
    EXPECT_EQ(config.m_maps[0].m_episode, EpisodeID_2);
    EXPECT_EQ(config.m_maps[0].m_levelNumber, 4u);
    EXPECT_EQ(config.m_maps[1].m_fadeConfig.m_fadeColor1.getAlpha(), 1.0f);
    ASSERT_NE(config.findMapIndexByTag(StringID("town")), nullptr);
    EXPECT_EQ(*config.findMapIndexByTag(StringID("town")), 0u);
}
} // namespace
