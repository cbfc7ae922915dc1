#pragma once

#include "core/error/Assert.h"

#include <atomic>
#include <type_traits>

// A layer's calls into the layers above it (the platform's into the sound
// engine's adapter, the engine's into the gameplay library, the game, the
// application and the online modules, the gameplay library's into the game,
// the application's into the host). A layer never includes the layers above
// it: it declares what it needs as a table of functions, one header per table
// in its hooks/ folder (platform/hooks, engine/hooks, gameplay/hooks,
// appFramework/hooks), and the owning layer installs the table (the install
// functions of each layer, gameplay::installEngineHooks() for one). Every
// table has one shape:
//
//     struct SomethingHooks
//     {
//         static constexpr const char* kName = "SomethingHooks";
//         void (*doIt)(int) = nullptr;          // one entry per call
//         template <class Visit>
//         void forEachEntry(Visit&& visit) const // every entry, by name
//         {
//             visit("doIt", doIt != nullptr);
//         }
//     };
//     void setSomethingHooks(const SomethingHooks& hooks); // copies; {} removes
//     const SomethingHooks& somethingHooks();
//
// over HookStorage<SomethingHooks> below. A call the system needs goes
// through ZOR_HOOK, which hands back the entry and, when it is not installed,
// logs once (naming the table and the entry) and hands back null; the caller
// then does what it does without the layer above. A call whose callee the
// system lets be absent (a program without the game's menus, say) reads the
// entry directly and says so where it does. HookTables.h works on a list of
// tables at once.

namespace ZOR::hooks
{
// Logs, once per table and entry for the life of the program, that an entry
// was called and is not installed.
void reportMissing(const char* table, const char* entry);

// How many distinct entries reportMissing has logged (for tests).
unsigned missingReportCount();

// Whether reportMissing has logged that entry of that table (for tests).
bool isReportedMissing(const char* table, const char* entry);

// The entry, or null. `reported` belongs to one call site (ZOR_HOOK makes
// one per expansion): once that site has reported its miss, a miss costs one
// relaxed load, which keeps the calls made every frame or from the loading
// thread cheap without their entry. Two threads may both pass the load; the
// report itself is still made once (reportMissing keeps the set).
template <class Table, class Fn>
Fn required(const Table& table, Fn Table::*entry, const char* entryName, std::atomic<bool>& reported)
{
    Fn fn = table.*entry;
    if (fn == nullptr && !reported.load(std::memory_order_relaxed))
    {
        reported.store(true, std::memory_order_relaxed);
        reportMissing(Table::kName, entryName);
    }
    return fn;
}

// Whether every entry of `table` is installed.
template <class Table>
bool isWhole(const Table& table)
{
    bool whole = true;
    table.forEachEntry([&whole](const char*, bool installed) { whole = whole && installed; });
    return whole;
}

// Storage of one table, for the table's set/get functions.
template <class Table>
class HookStorage
{
public:
    static void set(const Table& table) { s_table = table; }
    static const Table& get() { return s_table; }

private:
    static inline Table s_table{};
};
} // namespace ZOR::hooks

// An install function's own invariant: the table it has just filled has every
// entry (tests may install part of a table by hand; an install function never
// does).
#define ZOR_ASSERT_HOOKS_WHOLE(table)                                                                                  \
    ZOR_ASSERT_MSG(::ZOR::hooks::isWhole(table), std::remove_cvref_t<decltype(table)>::kName)

// The entry `entry` of the table `table` (an expression such as
// worldGameplayHooks()), or null after logging once that it is missing. The
// lambda gives each call site its own flag.
#define ZOR_HOOK(table, entry)                                                                                         \
    ::ZOR::hooks::required((table), &std::remove_cvref_t<decltype(table)>::entry, #entry,                              \
                           []() -> std::atomic<bool>&                                                                  \
                           {                                                                                           \
                               static std::atomic<bool> s_reported{false};                                             \
                               return s_reported;                                                                      \
                           }())
