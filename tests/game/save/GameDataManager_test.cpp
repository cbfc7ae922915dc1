// The game data manager's level states: naming levels, building and
// committing the level state, earned items and checkpoint copies.

#include "SaveTestSupport.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using SaveTest::World;

WikiItem itemOn(const char* map, u32 id)
{
    WikiItem made;
    made.m_ids[0] = id;
    made.m_status = WikiItem::New;
    made.m_mapPath = Path(map);
    return made;
}

TEST(GameDataManager, LevelNamesComeFromTheTagOrTheBaseName)
{
    World world;
    world.data->setCurrentLevelName(Path("world/map_forest.isc"));
    EXPECT_EQ(world.data->getCurrentLevelName(), StringID("map_forest"));
    world.data->setCurrentLevelName(Path("world/cavern.isc"));
    EXPECT_EQ(world.data->getCurrentLevelName(), StringID("cavern"));
    EXPECT_FALSE(world.data->getLevelNameFromPath(Path("world/cavern.isc")).isValid());
}

TEST(GameDataManager, LevelStateBuildsFromAndCommitsToTheUniverse)
{
    World world;
    LKF_PersistentGameData_Level* record = world.universe().getGameLevel(StringID("map_a"));
    record->m_medals = 0x1;
    record->m_levelType = 0;
    world.data->prepareCurrentLevelGameData(Path("world/map_a.isc"), LKF_GameDataManager::LevelTypeUnset);
    EXPECT_EQ(world.universe().m_richProfile.m_profileState, 22u);
    EXPECT_EQ(record->m_levelType, 0u); // unset never overwrites
    EXPECT_EQ(world.data->getLevelState()->m_medals, 0x1u);
    EXPECT_EQ(world.data->getCheckpointLevelState()->m_medals, 0x1u);

    world.data->getLevelState()->m_medals = 0x3;
    world.data->getLevelState()->m_completed = true;
    world.data->commitLevelStateToPersistentUniverse();
    EXPECT_EQ(record->m_medals, 0x3u);
    EXPECT_TRUE(record->m_completed);
    EXPECT_EQ(record->m_levelType, 0u);

    world.data->prepareCurrentLevelGameData(Path("world/map_a.isc"), 2);
    EXPECT_EQ(record->m_levelType, 2u);
}

TEST(GameDataManager, WithoutCurrentLevelTheUniverseIsUntouched)
{
    World world;
    world.data->getLevelState()->m_completed = true;
    world.data->makeLevelStateFromPersistentUniverse(0);
    EXPECT_FALSE(world.data->getLevelState()->m_completed); // recreated empty
    world.data->getLevelState()->m_completed = true;
    world.data->commitLevelStateToPersistentUniverse();
    EXPECT_TRUE(world.universe().getLevels().empty());
}

TEST(GameDataManager, EarnedItemsReachUniverseAndBothStatesAndSurviveCheckpointReload)
{
    World world;
    world.data->prepareCurrentLevelGameData(Path("world/map_a.isc"), 0);
    world.data->setWikiMapEarned(itemOn("world/map_a.isc", 7));
    world.data->setCollectibleWikiMapEarned(itemOn("world/map_a.isc", 8));
    EXPECT_EQ(world.universe().getGameLevel(StringID("map_a"))->m_wikiEarned.size(), 1u);
    EXPECT_EQ(world.universe().getGameLevel(StringID("map_a"))->m_collectiblesEarned.size(), 1u);
    world.data->loadCheckpointLevelState();
    EXPECT_EQ(world.data->getLevelState()->m_wikiEarned.size(), 1u);
    EXPECT_EQ(world.data->getLevelState()->m_collectiblesEarned.size(), 1u);

    // A map without a tag records nothing anywhere.
    const size_t levels = world.universe().getLevels().size();
    world.data->setWikiMapEarned(itemOn("world/cavern.isc", 9));
    EXPECT_EQ(world.universe().getLevels().size(), levels);
    EXPECT_EQ(world.data->getLevelState()->m_wikiEarned.size(), 1u);
}

TEST(GameDataManager, ClearingCheckpointDataEmptiesEveryRecord)
{
    World world;
    world.data->prepareCurrentLevelGameData(Path("world/map_a.isc"), 0);
    LKF_PersistentGameData_Level* record = world.universe().getGameLevel(StringID("map_b"));
    record->m_lastCheckpointText = String8("cp");
    record->m_checkpointActorData.Reference(StringID("door"));
    world.data->getLevelState()->m_lastCheckpointText = String8("cp");
    world.data->clearLastCheckPointData();
    EXPECT_TRUE(record->m_lastCheckpointText.isEmpty());
    EXPECT_TRUE(record->m_checkpointActorData.empty());
    EXPECT_TRUE(world.data->getLevelState()->m_lastCheckpointText.isEmpty());
}

} // namespace
} // namespace ZOR
