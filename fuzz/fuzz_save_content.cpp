// Reads arbitrary bytes as the content of a save game (the persistent
// universe after the savegame adapter's header). A content read whole is
// written again, and that writing reads back to the same bytes.
#include "FuzzSupport.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/stats/GameStatsManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
struct Setup
{
    Setup()
    {
        String8::createThreadsData();
        registerPersistentGameDataClasses(factory);
        setPersistentGameDataFactory(&factory);
        manager = new GameManager();
        GameManager::s_instance = manager;
        manager->setMainIndexPlayer(0, 0);
        stats = new GameStatsManager();
        stats->init();
        // The seeds' statistics: two actions, no timer.
        stats->AddAction(StringID("action_a"));
        stats->AddAction(StringID("action_b"));
        LKF_GameDataManager::create();
        GameDataManager::s_instance->init();
    }
    ObjectFactory factory{"persistentGameData"};
    GameManager* manager = nullptr;
    GameStatsManager* stats = nullptr;
};

// The universe as the save writes it, without the statistics and play-time
// steps of a save.
void write(PersistentGameData_Universe& universe, ArchiveMemory& out)
{
    CSerializerObjectBinary serializer(&out, false);
    serializer.OpenGroup("CONTENT");
    universe.Serialize(&serializer, ESerialize_Data_Save);
    serializer.CloseGroup();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static Setup setup;
    if (size > 0x40000)
        return 0;
    LKF_GameDataManager* manager = LKF_GameDataManager::get();
    ArchiveMemory input(data, static_cast<i32>(size));
    if (!manager->loadUniverseFromArchive(&input))
        return 0;
    check(input.getPosition() <= static_cast<i32>(size));

    ArchiveMemory first;
    write(*manager->getUniverse(), first);
    ArchiveMemory again(first.getData(), first.getLength());
    check(manager->loadUniverseFromArchive(&again));
    check(again.getPosition() == first.getLength());
    ArchiveMemory second;
    write(*manager->getUniverse(), second);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
