#pragma once

// The tables of a layer's scope saved (EngineHooksScope, GameplayHooksScope
// or AppHooksScope), then the given install functions run in order, e.g.
//     InstalledHooksScope<AppHooksScope, &online::installEngineHooks, &LKF_installEngineHooks>
// for the online layer's and the game's tables: a fixture or a test that
// runs on installed layers holds one, and the tables are as before once it
// ends. The scope is a member of its own, so it is saved before any install
// runs, whatever the order of the holder's other members.

namespace ZOR::Test
{
template <class Scope, auto... Install>
class InstalledHooksScope
{
public:
    InstalledHooksScope() { (Install(), ...); }
    InstalledHooksScope(const InstalledHooksScope&) = delete;
    InstalledHooksScope& operator=(const InstalledHooksScope&) = delete;

private:
    Scope m_saved;
};
} // namespace ZOR::Test
