// The gameplay layer installs the engine's tables from one place: every table
// it touches is filled entry by entry, and its removal empties them again.
#include "engine/hooks/EngineHooks.h"
#include "gameplay/EngineHooksInstall.h"
#include <gtest/gtest.h>

#include "EngineHookEntry.h"
#include "GameplayHooksScope.h"

#include <set>
#include <string>
#include <vector>

namespace ZOR::Test
{
namespace
{
// The engine tables with at least one entry installed.
std::set<std::string> touchedTables()
{
    std::set<std::string> tables;
    hooks::forEachEngineHookEntry(
        [&tables](const char* table, const char*, bool installed)
        {
            if (installed)
                tables.insert(table);
        });
    return tables;
}

TEST(GameplayEngineHooks, EveryTableTheLayerInstallsIsWholeAndItsRemovalEmptiesIt)
{
    const GameplayHooksScope scope;
    hooks::clearEngineHooks();
    gameplay::installEngineHooks();

    EXPECT_EQ(unsetEntries<gameplay::LayerHookTables>(), std::vector<std::string>{});
    // Exactly these tables: the other layers' (the platform's registry
    // table, the adapters' transfers, the game's and the online layer's) are
    // theirs to install.
    EXPECT_EQ(touchedTables(),
              (std::set<std::string>{"ActorComponentHooks", "AnimationHooks", "AudioAdapterHooks",
                                     "BasicIKRendererHooks", "CameraGameplayHooks", "DlcHooks", "FriseHooks",
                                     "GameMaterialHooks", "GraphicComponentHooks", "LinkComponentHooks",
                                     "RegistryHooks", "RewardGameHooks", "SequenceEventHooks", "SequencePlayerHooks",
                                     "TRCGameManagerHooks", "WorldGameplayHooks"}));

    // Installing again changes nothing; the removal leaves no entry behind.
    const std::vector<std::string> first = installedEntries<hooks::EngineHookTables>();
    gameplay::installEngineHooks();
    EXPECT_EQ(installedEntries<hooks::EngineHookTables>(), first);
    gameplay::removeEngineHooks();
    EXPECT_EQ(installedEntries<hooks::EngineHookTables>(), std::vector<std::string>{});
}
} // namespace
} // namespace ZOR::Test
