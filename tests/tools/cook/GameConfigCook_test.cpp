// The game's game-manager configuration cooked from its description: the
// defaults give the bytes of the independently written fixture
// (tests/data/gamemanager/make_game_config.py), and described maps read back.

#include "cook/LevelCooker.h"

#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "gameplay/GameInterface.h"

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

// The engine's configuration class is found through the game interface's
// "classTemplate", even when an earlier interface holds that name in the
// list of factories (its own stays out of the list).
TEST_F(GameConfigCook, TheEngineConfigurationIsFoundThroughTheGameInterface)
{
    Cook::releaseGameFactories();
    {
        const GameInterface earlier;
        const std::vector<u8> bytes = cook(R"({"class": "GameManagerConfig_Template", "maxPlayers": 3,
            "defaultSequenceBlendTime": 0.25})");
        ASSERT_FALSE(bytes.empty());
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        std::unique_ptr<TemplateObj> object(
            TemplateDatabase::readTemplate(archive, Path("gameconfig/game.tpl"),
                                           TemplateDatabase::classInfoOf<GameManagerConfig_Template>(), nullptr));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetObjectClassCRC(), GameManagerConfig_Template::GetClassCRCStatic());
        const auto& config = static_cast<const GameManagerConfig_Template&>(*object);
        EXPECT_EQ(config.maxPlayers, 3u);
        EXPECT_EQ(config.maxLocalPlayers, 5u);
        EXPECT_EQ(config.defaultSequenceBlendTime, 0.25f);
    }
    // The next cook makes an interface whose factories are in the list.
    Cook::releaseGameFactories();
}
} // namespace

// The player character's template in an actor template: the described
// fields read back (the two touch-offset entries take the one value), the
// others keep their defaults.
TEST_F(GameConfigCook, PlayerTemplateIsCookedInsideItsActorTemplate)
{
    const std::string description = R"({"templates": [{"path": "world/player/hero.tpl", "template": {
        "class": "Actor_Template", "COMPONENTS": [{"class": "LKF_Tavish_Template", "tapDelay": 0.75,
        "walkSpeed": 4.5, "touchSelfOffset": [0.0, 1.2], "celebrationPath": "world/fx/party.act",
        "hiddenColor": [0.2, 0.3, 0.4, 1.0]}]}}]})";
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(description, "player", level, error)) << error;
    ASSERT_EQ(level.files.size(), 1u);
    ArchiveMemory archive(level.files[0].bytes.data(), static_cast<i32>(level.files[0].bytes.size()));
    std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
        archive, Path("world/player/hero.tpl"), TemplateDatabase::classInfoOf<Actor_Template>(), nullptr));
    ASSERT_NE(object, nullptr);
    const auto& actorTemplate = static_cast<const Actor_Template&>(*object);
    ASSERT_EQ(actorTemplate.getComponentTemplates().size(), 1u);
    ASSERT_TRUE(actorTemplate.getComponentTemplates()[0]->IsClassCRC(LKF_Tavish_Template::GetClassCRCStatic()));
    const auto& player = static_cast<const LKF_Tavish_Template&>(*actorTemplate.getComponentTemplates()[0]);
    EXPECT_EQ(player.m_tapDelay, 0.75f);
    EXPECT_EQ(player.m_walkSpeed, 4.5f);
    EXPECT_EQ(player.m_slowSpeed, 2.0f);
    EXPECT_EQ(player.m_touchSelfOffset, Vec2d(0.0f, 1.2f));
    EXPECT_TRUE(player.m_celebrationPath == Path("world/fx/party.act"));
    EXPECT_FLOAT_EQ(player.m_hiddenColor.m_g, 0.3f);
    EXPECT_EQ(player.m_autoReachTime, 3.0f);
}

// Every component the game registers can be described: a level names the
// game's own components (the dog, the checkpoints, the interactives, the dig
// shapes) and the gameplay library's beside the engine's, and each reads back
// as the class it was described as.
TEST_F(GameConfigCook, TheGamesComponentsCanBeDescribed)
{
    for (const char* className :
         {"DOGController_Template", "LKF_Tavish_Template", "CheckpointComponent_Template",
          "LKF_InteractiveGenComponent_Template", "HitPhantomDetectorComponent_Template",
          "QD2_DigShapeComponent_Template", "StickToPolylinePhysComponent_Template", "AnimatedComponent_Template"})
    {
        SCOPED_TRACE(className);
        const std::string description = std::string(R"({"templates": [{"path": "w/a.tpl", "template": {
            "class": "Actor_Template", "COMPONENTS": [{"class": ")") +
                                        className + R"("}]}}]})";
        Cook::LevelDescription level;
        std::string error;
        ASSERT_TRUE(Cook::cookLevelDescription(description, "component", level, error)) << error;
        ASSERT_EQ(level.files.size(), 1u);
        ArchiveMemory archive(level.files[0].bytes.data(), static_cast<i32>(level.files[0].bytes.size()));
        std::unique_ptr<TemplateObj> object(TemplateDatabase::readTemplate(
            archive, Path("w/a.tpl"), TemplateDatabase::classInfoOf<Actor_Template>(), nullptr));
        ASSERT_NE(object, nullptr);
        const auto& actorTemplate = static_cast<const Actor_Template&>(*object);
        ASSERT_EQ(actorTemplate.getComponentTemplates().size(), 1u);
        EXPECT_STREQ(actorTemplate.getComponentTemplates()[0]->GetObjectClassName(), className);
    }
}
