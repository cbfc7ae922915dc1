#pragma once

// A small game for the save tests: a documents folder in a temporary home,
// the iOS savegame adapter over it, the statistics (two actions), the
// persistent-data classes, the game's data manager and game manager with a
// main player, a settable clock and a localised save name.

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"
#include "platform/files/HomeFolders.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZOR::SaveTest
{
using Bytes = std::vector<u8>;

// The clock the game data manager reads (milliseconds).
inline i64 g_clockMs = 0;
inline i64 readClock(void*)
{
    return g_clockMs;
}

// Maps whose base name starts with "map_" are tagged with their base name,
// the others by the configuration's map list.
class TaggedGameManager : public LKF_GameManager
{
public:
    // Stored as the game stores its manager.
    TaggedGameManager() { GameManager::s_instance = this; }
    StringID getMapTagFromPath(const Path& path) const override
    {
        const String8 name = path.getBasenameWithoutExtension();
        return name.strstr("map_") == name.cStr() ? StringID(name) : LKF_GameManager::getMapTagFromPath(path);
    }
};

// The universe as the save writes it: data version, then the universe
// (mode 0x80) in the group "CONTENT".
inline Bytes contentOf(PersistentGameData_Universe& universe)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary serializer(&archive, false);
        serializer.OpenGroup("CONTENT");
        universe.Serialize(&serializer, ESerialize_Data_Save);
        serializer.CloseGroup();
    }
    return Bytes(archive.getData(), archive.getData() + archive.getLength());
}

// A universe with something in every kind of field.
inline void fillUniverse(LKF_PersistentGameData_Universe& universe)
{
    LKF_PersistentGameData_Level* level = universe.getGameLevel(StringID("map_a"));
    level->m_lastCheckpointText = String8("root|checkpoint_1");
    level->m_checkpointActorData.Reference(StringID("door")) = ArchiveMemory(reinterpret_cast<const u8*>("\1\2\3"), 3);
    level->m_medals = 0x21;
    level->m_visited = true;
    WikiItem item;
    item.m_ids[0] = 77;
    item.m_status = WikiItem::Read;
    item.m_mapPath = Path("world/map_a.isc");
    level->setWikiEarned(item);
    universe.getGameLevel(StringID("map_b"))->m_completed = true;
    universe.m_cluesOpened = 4;
    universe.m_mapToContinue = Path("world/map_b.isc");
    universe.m_options.m_veteran = true;
    universe.m_options.m_reservedTexts[0] = String8("kept");
    universe.m_nodes.resize(1);
    universe.m_nodes[0].m_id = StringID("node");
    universe.m_diaries.m_characterLists.resize(2);
    universe.m_diaries.m_characterLists[1].m_pagesRead.push_back(3);
}

class World
{
public:
    // A new temporary home, or the given one (a second process's view).
    explicit World(const std::string& existingHome = std::string())
    {
        String8::createThreadsData();
        if (existingHome.empty())
        {
            char pattern[] = "/tmp/zor_gamesave_XXXXXX";
            home = mkdtemp(pattern);
            ownsHome = true;
        }
        else
        {
            home = existingHome;
        }
        HomeFolders::create(home.c_str());
        documents = home + "/Documents/";
        system = std::make_unique<SystemAdapter_iOS>();
        system->getDeviceInfo().setAppHomeDirectory(home.c_str());
        g_clockMs = 1000000;
        SystemAdapter::setPerformanceClock(&readClock, 1000, nullptr);

        registerPersistentGameDataClasses(factory);
        setPersistentGameDataFactory(&factory);

        texts.setLanguages(ZOR_LANGUAGE_ENGLISH);
        texts.localisation.texts[static_cast<u32>(texts.getTextLanguage())][1211u].text = String8("Larkfall progress");
        Singletons::m_this->m_localisationManager = &texts;
        saves.setInitialized(true);
        Singletons::m_this->m_savegameAdapter = &saves;

        stats = std::make_unique<GameStatsManager>();
        stats->init();
        stats->AddAction(StringID("action_a"));
        stats->AddAction(StringID("action_b"));

        manager = std::make_unique<TaggedGameManager>();
        manager->setMainIndexPlayer(0, 0);
        manager->setSaveAllowed(true);
        LKF_GameDataManager::create();
        data = LKF_GameDataManager::get();
        data->init();
        manager->onSaveGameInit();
    }
    ~World()
    {
        delete GameDataManager::s_instance;
        manager.reset();
        stats.reset();
        Singletons::m_this->m_savegameAdapter = nullptr;
        Singletons::m_this->m_localisationManager = nullptr;
        setPersistentGameDataFactory(nullptr);
        SystemAdapter::setPerformanceClock(nullptr, 0, nullptr);
        system.reset();
        if (ownsHome)
            std::filesystem::remove_all(home);
        String8::deleteThreadsData();
    }

    LKF_PersistentGameData_Universe& universe() { return *data->getGameUniverse(); }
    std::string slotFile(u32 slot) const { return documents + "Larkfall_" + std::to_string(slot) + ".sav"; }
    // Lists the saves and loads slot 0 into the adapter, then the game.
    bool listAndLoad()
    {
        saves.startSavegameEnumerationUpdate(0);
        if (saves.startLoad(0, 0, String8("Larkfall_0")) != Adapter_Savegame::Result_Done)
            return false;
        return manager->loadGameState();
    }

    std::string home;
    std::string documents;
    bool ownsHome = false;
    std::unique_ptr<SystemAdapter_iOS> system;
    ObjectFactory factory{"persistentGameData"};
    LocalisationManager texts;
    Adapter_Savegame_iOS saves;
    std::unique_ptr<GameStatsManager> stats;
    std::unique_ptr<TaggedGameManager> manager;
    LKF_GameDataManager* data = nullptr;
};
} // namespace ZOR::SaveTest
