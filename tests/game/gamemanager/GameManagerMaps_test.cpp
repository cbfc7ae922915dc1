// Maps and episodes of the game's manager: the map-load bookkeeping of the
// level left behind (completion, progression event, save) and the questions
// about the configured maps and episodes.

#include "GameManagerTestSupport.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"

#include <gtest/gtest.h>

namespace ZOR::GameManagerTest
{
namespace
{
class ProgressionRecorder : public Recorder
{
public:
    void onHeard(Event* event) override
    {
        const auto* progression = static_cast<const LKF_EventProgression*>(event);
        kinds.push_back(progression->getKind());
        percentages.push_back(progression->getProgress());
        levelNumbers.push_back(progression->getMapOrder());
        firstCompletions.push_back(progression->getFirstCompletion());
    }
    std::vector<i32> kinds;
    std::vector<f32> percentages;
    std::vector<u32> levelNumbers;
    std::vector<bool> firstCompletions;
};

// Six maps: a and b follow each other in episode 1, c has b's level number
// with a higher progress value, d starts episode 2, e and f are episode 3.
void addSixMaps(Game& game)
{
    game.addMap("map_a", "world/a/map_a.isc", 1, EpisodeID_1, 1);
    game.addMap("map_b", "world/b/map_b.isc", 2, EpisodeID_1, 1);
    game.addMap("map_c", "world/c/map_c.isc", 2, EpisodeID_1, 2);
    game.addMap("map_d", "world/d/map_d.isc", 3, EpisodeID_2, 1);
    game.addMap("map_e", "world/e/map_e.isc", 4, EpisodeID_3, 1);
    game.addMap("map_f", "world/f/map_f.isc", 5, EpisodeID_3, 1);
}

class GameManagerMaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addSixMaps(game);
        game.events.registerEvent(LKF_EventProgression::GetClassCRCStatic(), &progressions);
    }

    // The manager is on the map `from` with nothing recorded yet.
    void startOn(const char* from)
    {
        ASSERT_TRUE(game.manager->loadMap(Path(from)));
        game.manager->saves.clear();
        progressions = ProgressionRecorder();
    }

    Game game;
    ProgressionRecorder progressions;
};

TEST(GameManagerMapLoads, LeavingALevelBooksItsCompletionAsTheLevelNumbersAllow)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool keepCheckpointData;
        bool completed;  // the level left behind is completed and saved
        i32 progression; // the event's kind, -1 for no event
    };
    const Case cases[] = {
        {"world/a/map_a.isc", "world/b/map_b.isc", false, true, 0},     // same episode and progress value
        {"world/a/map_a.isc", "world/c/map_c.isc", false, true, 1},     // higher progress value
        {"world/b/map_b.isc", "world/d/map_d.isc", false, true, 2},     // next episode
        {"world/b/map_b.isc", "world/c/map_c.isc", false, true, -1},    // equal level numbers: no event
        {"world/b/map_b.isc", "world/a/map_a.isc", false, false, -1},   // going back
        {"world/a/map_a.isc", "world/b/map_b.isc", true, false, -1},    // restart from a checkpoint
        {"world/x/outside.isc", "world/b/map_b.isc", false, false, -1}, // from a map outside the list
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        Game fresh;
        addSixMaps(fresh);
        ProgressionRecorder heard;
        fresh.events.registerEvent(LKF_EventProgression::GetClassCRCStatic(), &heard);
        ASSERT_TRUE(fresh.manager->loadMap(Path(c.from)));
        fresh.manager->saves.clear();
        fresh.manager->setKeepCheckpointData(c.keepCheckpointData);

        ASSERT_TRUE(fresh.manager->loadMap(Path(c.to)));

        EXPECT_EQ(fresh.manager->getIsLevelCompleted(Path(c.from)), c.completed);
        EXPECT_EQ(fresh.manager->saves,
                  c.completed ? std::vector<u32>{LKF_GameManager::SaveTag_Progress} : std::vector<u32>{});
        EXPECT_EQ(fresh.universe().m_mapToContinue == Path(c.to), c.completed);
        if (c.progression < 0)
            EXPECT_TRUE(heard.kinds.empty());
        else
            EXPECT_EQ(heard.kinds, std::vector<i32>{c.progression});
        // The new level is visited in every case.
        EXPECT_TRUE(fresh.manager->getIsLevelVisited(Path(c.to)));
        EXPECT_EQ(fresh.manager->getCurrentMapPath(), Path(c.to));
        EXPECT_TRUE(fresh.manager->isMapLoadRequested());
    }
}

TEST_F(GameManagerMaps, ProgressionCarriesThePreviousLevelAndAFloatPercentage)
{
    startOn("world/a/map_a.isc");
    ASSERT_TRUE(game.manager->loadMap(Path("world/b/map_b.isc")));
    ASSERT_EQ(progressions.kinds.size(), 1u);
    // (0 completed + 1) x 100 / 6 maps, without integer division.
    EXPECT_FLOAT_EQ(progressions.percentages[0], 100.0f / 6.0f);
    EXPECT_EQ(progressions.levelNumbers[0], 1u);
    EXPECT_TRUE(progressions.firstCompletions[0]);
    EXPECT_EQ(game.universe().m_progression, 1u);

    // Finishing a level already completed: no longer a first completion,
    // and the highest progression only rises.
    game.universe().m_progression = 4;
    startOn("world/a/map_a.isc");
    ASSERT_TRUE(game.manager->loadMap(Path("world/b/map_b.isc")));
    ASSERT_EQ(progressions.firstCompletions.size(), 1u);
    EXPECT_FALSE(progressions.firstCompletions[0]);
    EXPECT_EQ(game.universe().m_progression, 4u);
}

TEST_F(GameManagerMaps, TheLastLevelToCompleteMakesTheGameComplete)
{
    for (const char* tag : {"map_b", "map_c", "map_d", "map_e", "map_f"})
        game.level(tag)->m_completed = true;
    startOn("world/a/map_a.isc");
    ASSERT_TRUE(game.manager->loadMap(Path("world/b/map_b.isc")));
    ASSERT_EQ(progressions.kinds.size(), 1u);
    EXPECT_EQ(progressions.kinds[0], LKF_EventProgression::gameCompleted);
    EXPECT_FLOAT_EQ(progressions.percentages[0], 100.0f);
    EXPECT_EQ(game.manager->getNbLevelsCompleted(), 6u);
}

TEST_F(GameManagerMaps, TheMainMenuMapIsNotRememberedAsTheLastGameplayMap)
{
    startOn("world/a/map_a.isc");
    ASSERT_TRUE(game.manager->loadMap(Path("world/menu/mainmenu_mobile.isc")));
    EXPECT_EQ(game.manager->getPreviousMapPath(), Path("world/a/map_a.isc"));
    EXPECT_EQ(game.manager->getCurrentMapPath(), Path("world/menu/mainmenu_mobile.isc"));
    EXPECT_EQ(game.manager->getCurrentMapConfig(), nullptr);
    // Leaving the main menu (no level) books nothing.
    game.manager->saves.clear();
    ASSERT_TRUE(game.manager->loadMap(Path("world/b/map_b.isc")));
    EXPECT_TRUE(game.manager->saves.empty());
    EXPECT_EQ(game.manager->getPreviousMapPath(), Path("world/b/map_b.isc"));
}

TEST_F(GameManagerMaps, MapQueriesFindTheFirstMatchingRecord)
{
    // A second map with a's tag: the tag still names the first one.
    game.addMap("map_a", "world/a2/map_a2.isc", 9, EpisodeID_4, 1);
    game.config.m_maps[1].m_menuIndex = 5;
    EXPECT_EQ(game.manager->getMapPathFromTag(StringID("map_a")), Path("world/a/map_a.isc"));
    EXPECT_TRUE(game.manager->getMapPathFromTag(StringID("unknown")).isEmpty());
    EXPECT_EQ(game.manager->getMapTagFromPath(Path("world/a2/map_a2.isc")), StringID("map_a"));
    EXPECT_EQ(game.manager->getMapTagFromPath(Path("world/x/none.isc")), StringID::Invalid);
    EXPECT_EQ(game.manager->getMapIndex(Path("world/c/map_c.isc")), 2u);
    EXPECT_EQ(game.manager->getMapIndex(Path("world/x/none.isc")), LKF_GameManager::NoMapIndex);
    EXPECT_EQ(game.manager->getMapMenuIndex(Path("world/b/map_b.isc")), 5u);
    EXPECT_EQ(game.manager->getMapMenuIndex(Path("world/x/none.isc")), LKF_GameManager::NoMapIndex);
    // A path compares whole: the same file name in another folder is
    // another map.
    EXPECT_EQ(game.manager->getMapConfig(Path("world/b/map_a.isc")), nullptr);
    EXPECT_EQ(game.manager->getMapConfigFromPath(Path()), nullptr);
    EXPECT_EQ(LKF_GameManager::getFadeConfigFromPath(Path("world/d/map_d.isc")), &game.config.m_maps[3].m_fadeConfig);
}

TEST_F(GameManagerMaps, EpisodesAreLockedUntilOneOfTheirMapsIsVisited)
{
    game.level("map_d")->m_visited = true;
    game.level("map_e")->m_visited = true;
    game.level("map_e")->m_completed = true;
    game.level("map_f")->m_completed = true;

    EXPECT_FALSE(game.manager->isThereAnUnlockedMap(EpisodeID_1));
    EXPECT_TRUE(game.manager->isThereAnUnlockedMap(EpisodeID_2));
    EXPECT_TRUE(game.manager->UI_IsLockedMap(Path("world/f/map_f.isc"))); // completed but never visited
    EXPECT_EQ(game.manager->getLastMapUnlockedByEpisode(EpisodeID_3), Path("world/e/map_e.isc"));
    EXPECT_TRUE(game.manager->getLastMapUnlockedByEpisode(EpisodeID_1).isEmpty());
    EXPECT_TRUE(game.manager->areAllLevelsCompleted(EpisodeID_3));
    EXPECT_FALSE(game.manager->areAllLevelsCompleted(EpisodeID_2));
    // An episode without maps: all completed, none unlocked.
    EXPECT_TRUE(game.manager->areAllLevelsCompleted(EpisodeID_4));
    EXPECT_FALSE(game.manager->isThereAnUnlockedMap(EpisodeID_4));
    EXPECT_EQ(game.manager->getNbLevelsVisited(), 2u);
    EXPECT_EQ(game.manager->getNbLevelsCompleted(), 2u);
    EXPECT_FALSE(LKF_GameManager::getIsLevelVisited(nullptr, Path("world/d/map_d.isc")));
    // Asking does not make records: the never-touched map has none.
    EXPECT_EQ(game.universe().getLevels().find(StringID("map_a")), game.universe().getLevels().end());
}

TEST_F(GameManagerMaps, TheEpisodeListIsBuiltFromTheConfigurationAtStartUp)
{
    EpisodeConfig first;
    first.m_episode = EpisodeID_1;
    first.m_menuSlotKey = StringID("chapter1");
    first.m_menuId = StringID("menu_ep1");
    EpisodeConfig fourth;
    fourth.m_episode = EpisodeID_4;
    fourth.m_menuSlotKey = StringID(0x36251DB5u);
    EpisodeConfig unknownKey;
    unknownKey.m_episode = EpisodeID_2;
    unknownKey.m_menuSlotKey = StringID("elsewhere");
    EpisodeConfig none; // episode 0 keeps its own entry
    none.m_menuSlotKey = StringID("chapter3");
    game.config.m_episodeConfigs.push_back(first);
    game.config.m_episodeConfigs.push_back(fourth);
    game.config.m_episodeConfigs.push_back(unknownKey);
    game.config.m_episodeConfigs.push_back(none);
    game.level("map_a")->m_visited = true;

    game.manager->init();

    const LKF_GameManager::EpisodeMap& episodes = game.manager->getEpisodes();
    ASSERT_EQ(episodes.size(), 4u);
    const LKF_GameManager::EpisodeData& zero = episodes.find(EpisodeID_None)->second;
    EXPECT_EQ(zero.m_menuSlot, 6u);
    EXPECT_EQ(zero.m_menuId, StringID(LKF_GameManager::PauseMenuId));
    EXPECT_EQ(episodes.find(EpisodeID_1)->second.m_menuSlot, 2u);
    EXPECT_EQ(episodes.find(EpisodeID_1)->second.m_menuId, StringID("menu_ep1"));
    EXPECT_FALSE(episodes.find(EpisodeID_1)->second.m_locked);
    EXPECT_EQ(episodes.find(EpisodeID_4)->second.m_menuSlot, 1u);
    EXPECT_TRUE(episodes.find(EpisodeID_4)->second.m_locked);
    EXPECT_EQ(episodes.find(EpisodeID_2)->second.m_menuSlot, 255u);
    EXPECT_EQ(game.manager->getMapThumbnailIds().size(), LKF_GameManager::MapThumbnailCount);
    EXPECT_EQ(game.manager->getMapThumbnailIds().back(), StringID("maps_thumbnails_taxi"));
    game.manager->destroyInternal();
}

TEST_F(GameManagerMaps, MissionNumbersFollowEachEpisodesOrder)
{
    struct Case
    {
        EpisodeID episode;
        u32 index;
        u32 mission;
    };
    const Case cases[] = {
        {EpisodeID_1, 4, 6}, {EpisodeID_1, 5, 4}, {EpisodeID_1, 6, 5}, {EpisodeID_2, 1, 6},    {EpisodeID_2, 2, 1},
        {EpisodeID_3, 4, 4}, {EpisodeID_4, 6, 6}, {EpisodeID_1, 7, 0}, {EpisodeID_None, 3, 0},
    };
    for (const Case& c : cases)
    {
        game.manager->setCurrentEpisode(c.episode);
        game.manager->setSelectedMissionIndex(c.index);
        EXPECT_EQ(GetMissionID(), c.mission) << "episode " << c.episode << " index " << c.index;
    }
    game.manager->setCurrentEpisodeFromMapPath(Path("world/d/map_d.isc"));
    EXPECT_EQ(game.manager->getCurrentEpisode(), EpisodeID_2);
    game.manager->setCurrentEpisodeFromMapPath(Path("world/x/none.isc"));
    EXPECT_EQ(game.manager->getCurrentEpisode(), EpisodeID_None);
}
} // namespace
} // namespace ZOR::GameManagerTest
