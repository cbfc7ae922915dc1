#pragma once

#include "core/types.h"

#include <string>
#include <unordered_map>

// The user-friendly names of the pickables registered in one scene, for the
// unique-name search. Names are compared without case, as the scene's name
// lookup compares them, so each name is kept under its lower-case text with
// the number of registered pickables that bear it.
//
// The search tries the names of one base in order: the base itself
// (number 0), then "base@1", "base@2", ... For each base it has searched,
// the index remembers a number below which every name is known to be taken,
// so that naming the n-th copy of one base costs a few look-ups instead of
// trying the n names before it. Registering a name never frees one; when the
// last bearer of a numbered name leaves (or is renamed), the remembered
// number of its base falls back to it.

namespace ZOR
{
class Pickable;
class String8;

class SceneNameIndex
{
public:
    // The pickable under its current name (once per registration: a
    // pickable registered twice is counted twice).
    void add(const Pickable* pickable);
    // One registration of the pickable leaves, under the name it was
    // indexed with. Nothing for a pickable not indexed.
    void remove(const Pickable* pickable);
    // The pickable now bears another name: re-indexed under it. Nothing for
    // a pickable not indexed.
    void rename(const Pickable* pickable);
    void clear();

    // The first number n at or above `from` whose name from `base` is not
    // taken (0: `base` itself; n: `base` "@" n). `base` holds no "@".
    u32 findFreeNumber(const String8& base, u32 from) const;
    // The name of number n from `base`: `base` itself for 0, else `base`
    // "@" n, whole at any length.
    static void makeNumberedName(String8& out, const String8& base, u32 number);
    // Names looked up by findFreeNumber since the index was made: one hash
    // look-up each.
    u64 getProbeCount() const { return m_probes; }

private:
    struct Entry
    {
        std::string key;
        u32 registrations = 0;
    };
    void addKey(const std::string& key, u32 registrations);
    void removeKey(const std::string& key, u32 registrations);

    std::unordered_map<const Pickable*, Entry> m_entries;
    std::unordered_map<std::string, u32> m_bearers;
    // Per lower-case base: every number below it is taken.
    mutable std::unordered_map<std::string, u32> m_takenBelow;
    mutable u64 m_probes = 0;
};
} // namespace ZOR
