#pragma once

#include "core/types.h"

#include <cstring>

// The registration lists of the game interface's fill steps. Each list names,
// for one factory filled by one step, every class in registration order; the
// step registers the classes of the list that exist, in that order, and the
// registry census (tests) checks each registered record against its row.

namespace ZOR
{
struct RegistryClassRow
{
    const char* m_name;      // class name, as GetClassNameStatic returns it
    const char* m_chain;     // ids the class-id test accepts besides its own, nearest first, space separated
    u32 m_classId;           // class id of the name
    u32 m_alignment;         // record alignment
    const char* m_subsystem; // owning subsystem
};

struct RegistryManifest
{
    const char* m_fillFunction; // GameInterface member that fills the factory ("initFactories" for its own step)
    const char* m_factory;      // factory name
    u32 m_step;                 // step of initFactories
    const RegistryClassRow* m_rows;
    u32 m_count;
};

// Every list, in the order of the initFactories steps.
const RegistryManifest* getRegistryManifests(u32& count);
// The list of one fill function and factory, or null.
const RegistryManifest* findRegistryManifest(const char* fillFunction, const char* factory);
// The same among the count lists given.
const RegistryManifest* findManifestIn(const RegistryManifest* lists, u32 count, const char* fillFunction,
                                       const char* factory);

inline bool equalNames(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}
} // namespace ZOR
