// The whole program's installation: once every layer has installed its
// tables from its one install function, as the host does at start-up, no
// entry of any table the engine or the gameplay layer reads from above is
// left unset.
#include "EngineHooksScope.h"
#include "LKF/Basic/LKF_EngineHooks.h"
#include "adapters/AdapterEngineHooks.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "engine/hooks/EngineHooks.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/hooks/GameplayHooks.h"
#include "initFactory/InitFactory.h"
#include "online/onlineServer/OnlineEngineHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
template <class Tables>
void collectUnset(const Tables& tables, std::vector<std::string>& unset, unsigned& entries)
{
    std::apply(
        [&](const auto&... table)
        {
            (table.forEachEntry(
                 [&](const char* entry, bool installed)
                 {
                     ++entries;
                     if (!installed)
                         unset.push_back(std::string(std::remove_cvref_t<decltype(table)>::kName) + "::" + entry);
                 }),
             ...);
        },
        tables);
}

TEST(EngineHooksInstalled, EveryLayerInstalledLeavesNoEntryOfAnyTableUnset)
{
    const ZOR::Test::EngineHooksScope engine;
    const ZOR::Test::EngineHooksScope gameplayScope;
    hooks::clearEngineHooks();

    // In the host's order: the application's, the adapters', the gameplay
    // layer's, the game's and the online layer's tables.
    InitFactory::installEngineHooks();
    MXL_IOSEngine::installPlatformHooks();
    installAdapterEngineHooks();
    gameplay::installEngineHooks();
    LKF_installEngineHooks();
    online::installEngineHooks();

    std::vector<std::string> unset;
    unsigned entries = 0;
    collectUnset(hooks::saveEngineHooks(), unset, entries);
    collectUnset(hooks::saveGameplayHooks(), unset, entries);
    EXPECT_EQ(unset, std::vector<std::string>{});
    EXPECT_GT(entries, 0u);

    // Each layer's removal empties its own tables again.
    LKF_removeEngineHooks();
    gameplay::removeEngineHooks();
    EXPECT_EQ(fluidCharacterHooks().listFluid, nullptr);
    EXPECT_EQ(worldGameplayHooks().updateStims, nullptr);
}
} // namespace
} // namespace ZOR
