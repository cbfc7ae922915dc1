#pragma once

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "core/types.h"

#include <type_traits>

// Helpers of the animation archive readers and writers (included by their
// .cpp files only).

namespace ZOR::AnimArchive
{
// Writing: stores count as u32. Reading: reads it and checks that count
// records of at least minBytes each fit in the bytes left; otherwise the
// archive fails (logged, naming what) and count becomes 0. False when the
// archive has failed.
[[nodiscard]] inline bool serializeCount(ArchiveMemory& archive, u32& count, u32 minBytes, const char* what)
{
    if (!archive.isReading())
    {
        archive.serialize(count);
        return !archive.hasFailed();
    }
    count = readRecordCount(archive, minBytes, "animation archive", what);
    return !archive.hasFailed();
}

// The element of list that p points at, or null when p is not exactly one
// of its elements (a link key registered by another kind of record).
template <typename List>
inline auto elementOf(List& list, const void* p) -> decltype(list.data())
{
    using Element = std::remove_pointer_t<decltype(list.data())>;
    if (p == nullptr || list.size() == 0)
        return nullptr;
    const uPtr first = reinterpret_cast<uPtr>(list.data());
    const uPtr at = reinterpret_cast<uPtr>(p);
    if (at < first)
        return nullptr;
    const uPtr offset = at - first;
    if (offset % sizeof(Element) != 0 || offset / sizeof(Element) >= list.size())
        return nullptr;
    return list.data() + offset / sizeof(Element);
}

// The resources' extension test: the same length and the same bytes (so the
// comparison is case-sensitive); an empty extension never matches.
inline bool hasExtension(const String8& extension, const char* expected)
{
    const char* text = extension.cStr();
    u32 i = 0;
    for (; expected[i] != 0; ++i)
        if (i >= extension.getLen() || text[i] != expected[i])
            return false;
    return i > 0 && i == extension.getLen();
}

// A StringID as its u32.
template <typename Id>
inline void serializeId(ArchiveMemory& archive, Id& id)
{
    u32 value = id.getId();
    archive.serialize(value);
    id.setId(value);
}
} // namespace ZOR::AnimArchive
