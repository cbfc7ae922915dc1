#pragma once

// Every upward table saved (EngineHooksScope), then the given install
// functions run in order, e.g.
//     InstalledHooksScope<&online::installEngineHooks, &LKF_installEngineHooks>
// for the online layer's and the game's tables: a fixture or a test that
// runs on installed layers holds one, and the tables are as before once it
// ends. The scope is a member of its own, so it is saved before any install
// runs, whatever the order of the holder's other members.

#include "EngineHooksScope.h"

namespace ZOR::Test
{
template <auto... Install>
class InstalledHooksScope
{
public:
    InstalledHooksScope() { (Install(), ...); }
    InstalledHooksScope(const InstalledHooksScope&) = delete;
    InstalledHooksScope& operator=(const InstalledHooksScope&) = delete;

private:
    EngineHooksScope m_saved;
};
} // namespace ZOR::Test
