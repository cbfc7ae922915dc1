#include "LKF/Wiki/LKF_WikiManager.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"

namespace ZOR
{
LKF_WikiManager* LKF_WikiManager::s_instance = nullptr;

void LKF_WikiManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_WikiManager();
}

LKF_WikiManager::stMapListWikiItem* LKF_WikiManager::MapListTable::find(const StringID& key) const
{
    if (m_buckets == nullptr)
        return nullptr;
    for (Node* node = m_buckets[key.getId() % BucketCount]; node != nullptr; node = node->m_next)
    {
        if (node->m_key == key)
            return &node->m_lists;
    }
    return nullptr;
}

LKF_WikiManager::stMapListWikiItem& LKF_WikiManager::MapListTable::findOrInsert(const StringID& key)
{
    if (stMapListWikiItem* found = find(key))
        return *found;
    if (m_buckets == nullptr)
    {
        m_buckets = new (MemoryId::mId_System) Node*[BucketCount];
        for (u32 b = 0; b < BucketCount; ++b)
            m_buckets[b] = nullptr;
    }
    Node*& head = m_buckets[key.getId() % BucketCount];
    Node* node = new (MemoryId::mId_System) Node();
    node->m_key = key;
    node->m_next = head;
    head = node;
    ++m_size;
    return node->m_lists;
}

void LKF_WikiManager::MapListTable::clear()
{
    if (m_buckets == nullptr)
        return;
    for (u32 b = 0; b < BucketCount; ++b)
    {
        for (Node* node = m_buckets[b]; node != nullptr;)
        {
            Node* next = node->m_next;
            delete node;
            node = next;
        }
    }
    delete[] m_buckets;
    m_buckets = nullptr;
    m_size = 0;
}

const LKF_WikiManager::stMapListWikiItem* LKF_WikiManager::MapListTable::at(u32 index) const
{
    if (m_buckets == nullptr)
        return nullptr;
    for (u32 b = 0; b < BucketCount; ++b)
    {
        for (const Node* node = m_buckets[b]; node != nullptr; node = node->m_next)
        {
            if (index-- == 0)
                return &node->m_lists;
        }
    }
    return nullptr;
}

namespace
{
// The e1s5 map stands for its second part unless it runs as the arcade
// sequence.
const char* const kE1s5Path = "world/_lkf/episode_1/e1s5/e1s5.isc";
const char* const kE1s5bPath = "world/_lkf/episode_1/e1s5/e1s5_b/e1s5_b.isc";
constexpr u32 kMapGroupSize = 5;
constexpr u32 kNoOasisId = 0xFFFFFFFFu;
constexpr u32 kIndexLimit = 100000;
constexpr u32 kSaveReason = 0x80000002u;

// Appends one entry per id triple of ids; every record naming its Oasis id
// files a copy (carrying only that id) under the record's map.
void addTriples(const vector<u32, MemoryId::mId_Vector>& ids, bool collectible,
                const vector<WikiMapConfig, MemoryId::mId_Vector>& records, vector<WikiItem>& all,
                LKF_WikiManager::MapListTable& maps)
{
    for (u32 k = 0; k + 2 < ids.size(); k += 3)
    {
        WikiItem item;
        item.m_ids[0] = ids[k];
        for (const WikiMapConfig& record : records)
        {
            if (record.m_wikiIndex != item.m_ids[0])
                continue;
            item.m_mapPath = record.m_path;
            item.m_status = collectible ? WikiItem::Locked : WikiItem::New;
            item.m_isCollectible = collectible;
            LKF_WikiManager::stMapListWikiItem& lists = maps.findOrInsert(record.m_path.getStringID());
            (collectible ? lists.m_collectibles : lists.m_historic).push_back(item);
        }
        item.m_ids[1] = ids[k + 1];
        item.m_ids[2] = ids[k + 2];
        all.push_back(item);
    }
    if (ids.size() % 3 != 0)
        ZOR_LOG_WARNING("encyclopaedia: %u trailing ids without a full triple are ignored", ids.size() % 3);
}
} // namespace

LKF_WikiManager::LKF_WikiManager()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (const LKF_GameManagerConfig_Template* config = game != nullptr ? game->getGameConfig() : nullptr)
        buildCatalogue(*config);
    registerEvents(true);
}

LKF_WikiManager::~LKF_WikiManager()
{
    registerEvents(false);
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_WikiManager::buildCatalogue(const LKF_GameManagerConfig_Template& config)
{
    m_allItems.clear();
    m_mapLists.clear();
    m_currentItem = nullptr;
    m_wikiMapList.clear();
    for (const Path& path : config.m_wikiMapPaths)
        m_wikiMapList.push_back(path);

    // The historical triples come from the first id list, the collectibles
    // from the second.
    addTriples(config.m_wikiIdListA, false, config.m_wikiMaps, m_allItems, m_mapLists);
    addTriples(config.m_wikiIdListB, true, config.m_wikiMaps, m_allItems, m_mapLists);

    // Each run of records of one map and kind fills that map's list of the
    // kind in order.
    u32 position = 0;
    for (u32 r = 0; r < config.m_wikiMaps.size(); ++r)
    {
        const WikiMapConfig& record = config.m_wikiMaps[r];
        if (r > 0)
        {
            const WikiMapConfig& previous = config.m_wikiMaps[r - 1];
            const bool sameRun = previous.m_path == record.m_path && previous.m_wikiKind == record.m_wikiKind;
            position = sameRun ? position + 1 : 0;
        }
        stMapListWikiItem* lists = m_mapLists.find(record.m_path.getStringID());
        if (lists == nullptr)
            continue;
        const WikiItem* entry = getItem(record.m_wikiIndex);
        if (entry == nullptr)
            continue;
        vector<WikiItem>& list = record.m_wikiKind != 0 ? lists->m_historic : lists->m_collectibles;
        if (position < list.size())
            list[position] = *entry;
    }
}

void LKF_WikiManager::addItem(const WikiItem& item)
{
    m_currentItem = nullptr; // the entries may move
    m_allItems.push_back(item);
    stMapListWikiItem& lists = m_mapLists.findOrInsert(item.m_mapPath.getStringID());
    (item.m_isCollectible ? lists.m_collectibles : lists.m_historic).push_back(item);
}

const LKF_WikiManager::stMapListWikiItem* LKF_WikiManager::getMapLists(const Path& map) const
{
    return m_mapLists.find(map.getStringID());
}

WikiItem* LKF_WikiManager::getItem(u32 id)
{
    for (WikiItem& item : m_allItems)
    {
        if (item.getOasisId() == id)
            return &item;
    }
    return nullptr;
}

WikiItem* LKF_WikiManager::getItemFromIndex(u32 index, const Path& map, bool collectible)
{
    stMapListWikiItem* found = m_mapLists.find(map.getStringID());
    if (found == nullptr)
        return nullptr;
    vector<WikiItem>& list = collectible ? found->m_collectibles : found->m_historic;
    if (list.empty())
        return nullptr;
    return &list[index < list.size() ? index : 0];
}

u32 LKF_WikiManager::getIdOasisFromIndex(u32 index, bool collectible)
{
    if (index >= kIndexLimit)
        return kNoOasisId;
    Path map;
    u32 historic = 0;
    u32 collectibles = 0;
    getCurrentMap_WikiCount(map, historic, collectibles);
    const WikiItem* item = getItemFromIndex(index, map, collectible);
    return item != nullptr ? item->getOasisId() : kNoOasisId;
}

Path LKF_WikiManager::searchMapAssiation(const Path& map) const
{
    for (u32 i = 0; i < m_wikiMapList.size(); ++i)
    {
        if (m_wikiMapList[i] == map)
            return m_wikiMapList[i - i % kMapGroupSize];
    }
    return Path();
}

const LKF_WikiManager::stMapListWikiItem* LKF_WikiManager::findMapListsWithAssociation(const Path& map,
                                                                                       Path* resolved) const
{
    if (resolved != nullptr)
        *resolved = map;
    if (const stMapListWikiItem* lists = getMapLists(map))
        return lists;
    if (map.isEmpty())
        return nullptr;
    const Path owner = searchMapAssiation(map);
    const stMapListWikiItem* lists = owner.isEmpty() ? nullptr : getMapLists(owner);
    if (lists != nullptr && resolved != nullptr)
        *resolved = owner;
    return lists;
}

void LKF_WikiManager::getCurrentMap_WikiCount(Path& map, u32& historicCount, u32& collectibleCount) const
{
    historicCount = 0;
    collectibleCount = 0;
    if (const WorldManager* worlds = WorldManager::getptr())
    {
        for (u32 w = 0; w < worlds->getWorldCount(); ++w)
        {
            const World* world = worlds->getWorldAt(w);
            if (world == nullptr)
                continue;
            for (u32 s = 0; s < world->getSceneCount(); ++s)
            {
                const Scene* scene = world->getSceneAt(s);
                if (scene == nullptr)
                    continue;
                const Path& path = scene->getPath();
                if (const stMapListWikiItem* own = getMapLists(path))
                {
                    map = path;
                    historicCount = own->m_historic.size();
                    collectibleCount = own->m_collectibles.size();
                    break; // on with the next world
                }
                if (path.isEmpty())
                    continue;
                const Path owner = searchMapAssiation(path);
                if (const stMapListWikiItem* owned = owner.isEmpty() ? nullptr : getMapLists(owner))
                {
                    map = owner;
                    historicCount = owned->m_historic.size();
                    collectibleCount = owned->m_collectibles.size();
                }
            }
        }
    }
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (!map.isEmpty() || game == nullptr || game->getCurrentMapPath().isEmpty())
        return;
    if (game->getCurrentMapPath() == Path(kE1s5Path) && !game->isArcadeSequence())
    {
        map = Path(kE1s5bPath);
        if (const stMapListWikiItem* lists = getMapLists(map))
        {
            historicCount = lists->m_historic.size();
            collectibleCount = lists->m_collectibles.size();
        }
    }
}

const WikiItem* LKF_WikiManager::getCollectibleItem(const Path& map, u32 index) const
{
    const stMapListWikiItem* found = m_mapLists.find(map.getStringID());
    if (found == nullptr || index >= found->m_collectibles.size())
        return nullptr;
    return &found->m_collectibles[index];
}

void LKF_WikiManager::getMenuMap_WikiCount(const Path& map, u32& historicCount, u32& collectibleCount)
{
    historicCount = 0;
    collectibleCount = 0;
    if (const stMapListWikiItem* own = getMapLists(map))
    {
        historicCount = own->m_historic.size();
        collectibleCount = own->m_collectibles.size();
        return;
    }
    if (map.isEmpty() || map == Path(kE1s5Path))
        return;
    const Path owner = searchMapAssiation(map);
    const stMapListWikiItem* owned = owner.isEmpty() ? nullptr : getMapLists(owner);
    if (owned == nullptr)
        return;
    m_currentMapPath = owner;
    historicCount = owned->m_historic.size();
    collectibleCount = owned->m_collectibles.size();
}

const LKF_PersistentGameData_Level* LKF_WikiManager::getSavedLevel(const Path& map)
{
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (data == nullptr)
        return nullptr;
    const StringID levelId = data->getLevelNameFromPath(map);
    LKF_PersistentGameData_Universe* universe = data->getGameUniverse();
    if (!levelId.isValid() || universe == nullptr)
        return nullptr;
    return static_cast<const LKF_PersistentGameData_Level*>(universe->getLevel(levelId));
}

void LKF_WikiManager::initWikiListMapHistoricFromSave(const Path& map)
{
    const LKF_PersistentGameData_Level* level = getSavedLevel(map);
    if (level == nullptr)
        return;
    for (const WikiItem& saved : level->m_wikiEarned)
    {
        if (WikiItem* item = getItem(saved.getOasisId()))
            item->m_status = saved.m_status;
    }
    if (m_navigation != nullptr)
        m_navigation->initThumbnailsHistoricStatusFromSave(level->m_wikiEarned);
}

void LKF_WikiManager::initWikiListMapCollectibleFromSave(const Path& map)
{
    const LKF_PersistentGameData_Level* level = getSavedLevel(map);
    if (level == nullptr)
        return;
    for (const WikiItem& saved : level->m_collectiblesEarned)
    {
        if (WikiItem* item = getItem(saved.getOasisId()))
            item->m_status = saved.m_status;
        // Both collectible strips show the saved collectible as found.
        if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
            shortcut->unlockElement(saved.getOasisId());
        if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleMenuComponent())
            shortcut->unlockElement(saved.getOasisId());
    }
    if (m_navigation != nullptr)
        m_navigation->initThumbnailsCollectibleStatusFromSave(level->m_collectiblesEarned);
}

bool LKF_WikiManager::setStatusCollectibleAtInit(WikiItem* item, const Path& map) const
{
    if (item == nullptr)
        return false;
    const LKF_PersistentGameData_Level* level = getSavedLevel(map);
    if (level == nullptr)
        return false;
    for (const WikiItem& saved : level->m_collectiblesEarned)
    {
        if (saved.getOasisId() == item->getOasisId())
        {
            item->m_status = saved.m_status;
            return true;
        }
    }
    return false;
}

void LKF_WikiManager::SaveWikiItem(const WikiItem& item)
{
    if (WikiItem* live = getItem(item.getOasisId()))
        live->m_status = WikiItem::Read;
    if (LKF_GameDataManager* data = LKF_GameDataManager::get())
        data->setWikiMapEarned(item);
    if (LKF_GameManager* game = LKF_GameManager::getInstance())
        game->saveGameState(kSaveReason, 0);
}

void LKF_WikiManager::SaveCollectibleWikiItem(const WikiItem& item)
{
    if (LKF_GameDataManager* data = LKF_GameDataManager::get())
        data->setCollectibleWikiMapEarned(item);
    LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr)
        game->saveGameState(kSaveReason, 0);
    const bool allFound =
        game != nullptr && AllCollectiblesAreUnlocksForThisMap(game->getCurrentMapPath(), nullptr, nullptr);
    if (LKF_WikiShortcutCollectible* shortcut = getShortcutCollectibleInGameComponent())
        shortcut->SetAllCollectibleAreUnlock(allFound);
}

bool LKF_WikiManager::AllCollectiblesAreUnlocksForThisMap(const Path& map, u32* found, u32* total) const
{
    Path resolved;
    const stMapListWikiItem* lists = findMapListsWithAssociation(map, &resolved);
    if (lists == nullptr)
        return false;
    const LKF_PersistentGameData_Level* level = getSavedLevel(resolved);
    if (level == nullptr)
        return false;
    const u32 saved = level->m_collectiblesEarned.size();
    const u32 count = lists->m_collectibles.size();
    if (found != nullptr)
        *found += saved;
    if (total != nullptr)
        *total += count;
    return saved >= count;
}

} // namespace ZOR
