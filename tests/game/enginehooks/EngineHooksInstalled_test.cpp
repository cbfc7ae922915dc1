// The whole program's installation: once every layer has installed its
// tables from its one install function, as the host does at start-up, no
// entry of any table the engine or the gameplay layer reads from above is
// left unset, and each layer's removal empties its own tables and no other.
#include "EngineHookEntry.h"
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
#include <tuple>
#include <vector>

namespace ZOR
{
namespace
{
using Test::installedEntries;
using Test::unsetEntries;

// A layer with a removal: the function and what it must empty.
struct RemovableLayer
{
    const char* name;
    void (*remove)();
    std::vector<std::string> (*installed)();
    std::vector<std::string> (*unset)();
};

template <class Tables>
constexpr RemovableLayer layer(const char* name, void (*remove)())
{
    return {name, remove, &installedEntries<Tables>, &unsetEntries<Tables>};
}

const RemovableLayer kRemovableLayers[] = {
    layer<LKF_HookTables>("game", &LKF_removeEngineHooks),
    layer<gameplay::LayerHookTables>("gameplay", &gameplay::removeEngineHooks),
    layer<AdapterHookTables>("adapters", &removeAdapterEngineHooks),
    layer<std::tuple<OnlineModuleHooks>>("online", &online::removeEngineHooks),
};

TEST(EngineHooksInstalled, EveryLayerInstalledLeavesNoEntryOfAnyTableUnset)
{
    const ZOR::Test::EngineHooksScope scope;
    hooks::clearEngineHooks();

    // In the host's order: the application's, the adapters', the gameplay
    // layer's, the game's and the online layer's tables.
    InitFactory::installEngineHooks();
    MXL_IOSEngine::installPlatformHooks();
    installAdapterEngineHooks();
    gameplay::installEngineHooks();
    LKF_installEngineHooks();
    online::installEngineHooks();

    EXPECT_EQ(unsetEntries<hooks::EngineHookTables>(), std::vector<std::string>{});
    EXPECT_EQ(unsetEntries<hooks::GameplayHookTables>(), std::vector<std::string>{});
    EXPECT_NE(installedEntries<hooks::EngineHookTables>(), std::vector<std::string>{});

    // Each layer's removal empties its own tables and leaves the layers not
    // yet removed whole.
    for (auto removed = std::begin(kRemovableLayers); removed != std::end(kRemovableLayers); ++removed)
    {
        removed->remove();
        EXPECT_EQ(removed->installed(), std::vector<std::string>{}) << removed->name;
        for (auto kept = removed + 1; kept != std::end(kRemovableLayers); ++kept)
            EXPECT_EQ(kept->unset(), std::vector<std::string>{}) << kept->name << " after removing " << removed->name;
    }
}
} // namespace
} // namespace ZOR
