#pragma once

// Every table the lower layers read from the layers above (the engine's,
// engine/hooks; the gameplay layer's onto the game, gameplay/hooks; the
// application's map loading and shell tables), saved when the scope begins
// and put back when it ends: a test installs what it needs (all of a layer's
// tables through its install function, or one entry by hand) and leaves the
// tables as the next test expects them. The platform's sound-engine table is
// the platform's own (the sound engine's adapter installs it when it listens).

#include "appFramework/MapLoadingHooks.h"
#include "appFramework/iOS/shell/ShellMain.h"
#include "engine/hooks/EngineHooks.h"
#include "gameplay/hooks/GameplayHooks.h"

namespace ZOR::Test
{
class EngineHooksScope
{
public:
    EngineHooksScope()
        : m_engine(hooks::saveEngineHooks()), m_gameplay(hooks::saveGameplayHooks()), m_mapLoading(mapLoadingHooks()),
          m_shellMain(shellMainHooks())
    {
    }
    ~EngineHooksScope()
    {
        setShellMainHooks(m_shellMain);
        setMapLoadingHooks(m_mapLoading);
        hooks::restoreGameplayHooks(m_gameplay);
        hooks::restoreEngineHooks(m_engine);
    }
    EngineHooksScope(const EngineHooksScope&) = delete;
    EngineHooksScope& operator=(const EngineHooksScope&) = delete;

private:
    hooks::EngineHookTables m_engine;
    hooks::GameplayHookTables m_gameplay;
    MapLoadingHooks m_mapLoading;
    ShellMainHooks m_shellMain;
};
} // namespace ZOR::Test
