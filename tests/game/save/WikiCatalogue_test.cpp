// The encyclopaedia's catalogue: building it from the configuration, its
// lookups and map groups, and the statuses it takes from and gives to the
// save game.

#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "SaveTestSupport.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using SaveTest::World;

WikiMapConfig record(const char* map, u32 id, i32 kind)
{
    WikiMapConfig made;
    made.m_path = Path(map);
    made.m_wikiIndex = id;
    made.m_wikiKind = kind;
    return made;
}

std::vector<u32> oasisIds(const vector<WikiItem>& list)
{
    std::vector<u32> ids;
    for (const WikiItem& item : list)
        ids.push_back(item.getOasisId());
    return ids;
}

// Map m1 lists 102 then 101 as history and 201, 202 as collectibles; m2
// lists 101 again; 103 has no record; the history list ends with a lone id.
void configure(LKF_GameManagerConfig_Template& config)
{
    for (const WikiMapConfig& r :
         {record("world/map_m1.isc", 102, 1), record("world/map_m1.isc", 101, 1), record("world/map_m1.isc", 201, 0),
          record("world/map_m1.isc", 202, 0), record("world/map_m1.isc", 999, 0), record("world/map_m2.isc", 101, 1)})
        config.m_wikiMaps.push_back(r);
    for (u32 id : {101u, 11u, 12u, 102u, 21u, 22u, 103u, 31u, 32u, 104u})
        config.m_wikiIdListA.push_back(id);
    for (u32 id : {201u, 41u, 42u, 202u, 51u, 52u})
        config.m_wikiIdListB.push_back(id);
    const char* paths[] = {"world/map_m1.isc", "world/g1.isc",     "world/g2.isc", "world/_lkf/episode_1/e1s5/e1s5.isc",
                           "world/g4.isc",     "world/map_m2.isc", "world/g6.isc", "world/g7.isc"};
    for (const char* p : paths)
        config.m_wikiMapPaths.push_back(Path(p));
}

struct Catalogue
{
    Catalogue()
    {
        configure(config);
        wiki.buildCatalogue(config);
    }
    LKF_GameManagerConfig_Template config;
    LKF_WikiManager wiki;
};

TEST(WikiCatalogue, BuildsEntriesAndOrdersEachMapByItsRecords)
{
    Catalogue c;
    const vector<WikiItem>& all = c.wiki.getAllItems();
    EXPECT_EQ(oasisIds(all), (std::vector<u32>{101, 102, 103, 201, 202})); // the lone 104 is ignored

    const WikiItem* twice = c.wiki.getItem(101);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->m_status, WikiItem::New);
    EXPECT_TRUE(twice->m_mapPath == Path("world/map_m2.isc")); // the later record
    EXPECT_EQ(twice->m_ids[1], 11u);
    const WikiItem* orphan = c.wiki.getItem(103);
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->m_status, WikiItem::None);
    EXPECT_TRUE(orphan->m_mapPath.isEmpty());
    EXPECT_EQ(c.wiki.getItem(201)->m_status, WikiItem::Locked);
    EXPECT_TRUE(c.wiki.getItem(201)->m_isCollectible);
    EXPECT_EQ(c.wiki.getItem(999), nullptr);

    const auto* m1 = c.wiki.getMapLists(Path("world/map_m1.isc"));
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(oasisIds(m1->m_historic), (std::vector<u32>{102, 101}));
    EXPECT_EQ(m1->m_historic[0].m_ids[2], 22u); // completed by the ordering
    EXPECT_EQ(oasisIds(m1->m_collectibles), (std::vector<u32>{201, 202}));
    EXPECT_EQ(m1->m_collectibles[1].m_ids[1], 51u);
    const auto* m2 = c.wiki.getMapLists(Path("world/map_m2.isc"));
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(oasisIds(m2->m_historic), (std::vector<u32>{101}));
    EXPECT_TRUE(m2->m_collectibles.empty());
}

TEST(WikiCatalogue, IndexLookupsAndMapGroups)
{
    Catalogue c;
    const Path m1("world/map_m1.isc");
    EXPECT_EQ(c.wiki.getItemFromIndex(1, m1, true)->getOasisId(), 202u);
    EXPECT_EQ(c.wiki.getItemFromIndex(2, m1, true)->getOasisId(), 201u); // past the end: the first
    EXPECT_EQ(c.wiki.getItemFromIndex(0, Path("world/map_m2.isc"), true), nullptr);
    EXPECT_EQ(c.wiki.getItemFromIndex(0, Path("world/g1.isc"), false), nullptr); // no association here
    EXPECT_EQ(c.wiki.getIdOasisFromIndex(100000, false), 0xFFFFFFFFu);

    EXPECT_TRUE(c.wiki.searchMapAssiation(Path("world/g7.isc")) == Path("world/map_m2.isc"));
    EXPECT_TRUE(c.wiki.searchMapAssiation(Path("world/g4.isc")) == m1);
    EXPECT_TRUE(c.wiki.searchMapAssiation(Path("world/other.isc")).isEmpty());

    u32 historic = 9;
    u32 collectibles = 9;
    c.wiki.getMenuMap_WikiCount(m1, historic, collectibles);
    EXPECT_EQ(historic, 2u);
    EXPECT_EQ(collectibles, 2u);
    c.wiki.getMenuMap_WikiCount(Path("world/g2.isc"), historic, collectibles);
    EXPECT_EQ(historic, 2u);
    EXPECT_TRUE(c.wiki.getCurrentMapPath() == m1);
    c.wiki.getMenuMap_WikiCount(Path("world/_lkf/episode_1/e1s5/e1s5.isc"), historic, collectibles);
    EXPECT_EQ(historic, 0u);
    EXPECT_EQ(collectibles, 0u);
    c.wiki.getMenuMap_WikiCount(Path("world/other.isc"), historic, collectibles);
    EXPECT_EQ(historic + collectibles, 0u);
}

TEST(WikiCatalogue, SavingRecordsTheItemsOwnStatusAndSavesAtOnce)
{
    World world;
    Catalogue c;
    WikiItem page = *c.wiki.getItem(102);
    page.m_mapPath = Path("world/map_m1.isc");
    c.wiki.SaveWikiItem(page); // still New
    EXPECT_EQ(c.wiki.getItem(102)->m_status, WikiItem::Read);
    const LKF_PersistentGameData_Level* level = world.universe().getGameLevel(StringID("map_m1"));
    ASSERT_EQ(level->m_wikiEarned.size(), 1u);
    EXPECT_EQ(level->m_wikiEarned[0].m_status, WikiItem::New);
    EXPECT_EQ(world.saves.getSaveReason(), 0x80000002u);

    WikiItem found = *c.wiki.getItem(201);
    found.m_status = WikiItem::New;
    c.wiki.SaveCollectibleWikiItem(found);
    EXPECT_EQ(c.wiki.getItem(201)->m_status, WikiItem::Locked); // the navigation copies it
    ASSERT_EQ(level->m_collectiblesEarned.size(), 1u);

    u32 foundCount = 1;
    u32 total = 1;
    EXPECT_FALSE(c.wiki.AllCollectiblesAreUnlocksForThisMap(Path("world/g1.isc"), &foundCount, &total));
    EXPECT_EQ(foundCount, 2u);
    EXPECT_EQ(total, 3u);
    world.universe().getGameLevel(StringID("map_m2"));
    EXPECT_TRUE(c.wiki.AllCollectiblesAreUnlocksForThisMap(Path("world/map_m2.isc"), nullptr, nullptr));
    EXPECT_FALSE(c.wiki.AllCollectiblesAreUnlocksForThisMap(Path("world/other.isc"), &foundCount, &total));
    EXPECT_EQ(total, 3u);

    // Back from the save, then a new game.
    c.wiki.getItem(201)->m_status = WikiItem::Locked;
    c.wiki.initWikiListMapCollectibleFromSave(Path("world/map_m1.isc"));
    EXPECT_EQ(c.wiki.getItem(201)->m_status, WikiItem::New);
    WikiItem probe = *c.wiki.getItem(202);
    EXPECT_FALSE(c.wiki.setStatusCollectibleAtInit(&probe, Path("world/map_m1.isc")));
    probe = *c.wiki.getItem(201);
    probe.m_status = WikiItem::Locked;
    EXPECT_TRUE(c.wiki.setStatusCollectibleAtInit(&probe, Path("world/map_m1.isc")));
    EXPECT_EQ(probe.m_status, WikiItem::New);
    EXPECT_FALSE(c.wiki.setStatusCollectibleAtInit(nullptr, Path("world/map_m1.isc")));

    c.wiki.ClearAtNewGame();
    EXPECT_EQ(c.wiki.getItem(102)->m_status, WikiItem::New);
    EXPECT_EQ(c.wiki.getItem(201)->m_status, WikiItem::Locked);
}
// The game manager's current map, set as a map load sets it.
struct CurrentMap : LKF_GameManager
{
    static void set(LKF_GameManager& game, const Path& map) { game.*(&CurrentMap::m_currentMapPath) = map; }
};

// The maps are kept in 37 buckets by their path's id; a walk goes bucket by
// bucket, the newest map of a bucket first. Thumbnail lookups rely on it.
TEST(WikiCatalogue, MapsAreWalkedInBucketOrderNewestFirstWithinABucket)
{
    auto bucketOf = [](const std::string& path) { return Path(path.c_str()).getStringID().getId() % 37u; };
    // Two maps sharing a bucket and one in an earlier bucket.
    std::vector<std::string> shared;
    std::string earlier;
    for (u32 i = 0; shared.size() < 2 || earlier.empty(); ++i)
    {
        const std::string path = "world/bucket_" + std::to_string(i) + ".isc";
        if (shared.empty())
        {
            if (bucketOf(path) > 0)
                shared.push_back(path);
        }
        else if (shared.size() == 1 && bucketOf(path) == bucketOf(shared[0]))
            shared.push_back(path);
        else if (shared.size() == 2 && bucketOf(path) < bucketOf(shared[0]))
            earlier = path;
    }
    LKF_WikiManager wiki;
    const std::string order[] = {shared[0], shared[1], earlier};
    for (u32 i = 0; i < 3; ++i)
    {
        WikiItem item;
        item.m_ids[0] = 100 + i;
        item.m_mapPath = Path(order[i].c_str());
        wiki.addItem(item);
    }
    const LKF_WikiManager::MapListTable& table = wiki.getMapTable();
    ASSERT_EQ(table.size(), 3u);
    std::vector<u32> walked;
    for (u32 i = 0; i < table.size(); ++i)
        walked.push_back(table.at(i)->m_historic[0].getOasisId());
    EXPECT_EQ(walked, (std::vector<u32>{102, 101, 100}));
    EXPECT_EQ(table.at(3), nullptr);
}

TEST(WikiCatalogue, TheE1s5MapStandsForItsSecondPartOutsideTheArcadeSequence)
{
    World world;
    LKF_GameManagerConfig_Template config;
    configure(config);
    const Path second("world/_lkf/episode_1/e1s5/e1s5_b/e1s5_b.isc");
    config.m_wikiMaps.push_back(record("world/_lkf/episode_1/e1s5/e1s5_b/e1s5_b.isc", 103, 1));
    LKF_WikiManager wiki;
    wiki.buildCatalogue(config);
    CurrentMap::set(*world.manager, Path("world/_lkf/episode_1/e1s5/e1s5.isc"));

    Path map;
    u32 historic = 0;
    u32 collectibles = 0;
    wiki.getCurrentMap_WikiCount(map, historic, collectibles);
    EXPECT_TRUE(map == second);
    EXPECT_EQ(historic, 1u);
    EXPECT_EQ(collectibles, 0u);
    EXPECT_EQ(wiki.getIdOasisFromIndex(99999, false), 103u); // past the end: the first
    EXPECT_EQ(wiki.getIdOasisFromIndex(0, true), 0xFFFFFFFFu);

    world.manager->setArcadeSequence(true);
    map = Path();
    wiki.getCurrentMap_WikiCount(map, historic, collectibles);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(historic + collectibles, 0u);
}
} // namespace
} // namespace ZOR
