#pragma once

#include "core/archive/ArchiveCount.h"
#include "core/memory/Memory.h"
#include "core/types.h"

#include <new>
#include <type_traits>

// Policies shared by the engine containers: element construction and
// destruction, the key ordering and equality functors, the pair and key
// extractors of the tree containers, and the archive form of one element.

namespace ZOR
{
// Copy-constructs and destroys elements in place for every container.
struct ContainerInterface
{
    template <typename T>
    static T* Construct(T* place, const T& source)
    {
        return ::new (static_cast<void*>(place)) T(source);
    }

    template <typename T>
    static void Destroy(T* p)
    {
        p->~T();
    }
};

// Policy argument carried by every container; it has no effect.
template <bool B>
struct TagMarker
{
    static constexpr bool value = B;
};

template <typename K>
struct IsLessThanFunctor
{
    bool operator()(const K& a, const K& b) const { return a < b; }
};

template <typename K>
struct IsEqualFunctor
{
    bool operator()(const K& a, const K& b) const { return a == b; }
};

template <typename A, typename B>
struct pair
{
    using first_type = A;
    using second_type = B;

    pair() : first(), second() {}
    pair(const A& a, const B& b) : first(a), second(b) {}
    template <typename C, typename D>
    pair(const pair<C, D>& other) : first(other.first), second(other.second)
    {
    }

    A first;
    B second;
};

template <typename A, typename B>
inline pair<A, B> make_pair(const A& a, const B& b)
{
    return pair<A, B>(a, b);
}

// Key extractor of maps: the key of a stored pair.
template <typename Pair>
struct Select1st
{
    const typename Pair::first_type& operator()(const Pair& p) const { return p.first; }
};

// Key extractor of sets: the value is its own key.
template <typename T>
struct IdentityFunctor
{
    const T& operator()(const T& v) const { return v; }
};

namespace Private
{
// Default-constructs elements from .. to - 1, each as a copy of a
// default-constructed value (plain types become zero).
template <typename T, typename Interface = ContainerInterface>
struct VectorConstruct
{
    static void DoIt(T* data, u64 from, u64 to)
    {
        if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>)
        {
            if (to > from)
                __builtin_memset(static_cast<void*>(data + from), 0, (to - from) * sizeof(T));
        }
        else
        {
            const T value{};
            for (u64 i = from; i < to; ++i)
                Interface::Construct(data + i, value);
        }
    }
};

// Logs a failed container allocation (the container stays as it was).
void reportAllocationFailure(const char* container, u64 elements, u64 bytes);

// Smallest number of archive bytes one element can take: a value's own size
// for numbers, one byte for anything else. Specialize for element types
// whose archive form can be empty.
template <typename T>
struct ArchiveMinBytes
{
    static constexpr u32 value = (std::is_arithmetic_v<T> || std::is_enum_v<T>) ? static_cast<u32>(sizeof(T)) : 1u;
};

// Archive form of one element: numbers through the archive's own forms,
// enumerations through their underlying type, other types through their
// serialize(archive) function.
template <typename Archive, typename T>
inline void serializeElement(Archive& archive, T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
    {
        archive.serialize(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        std::underlying_type_t<T> raw = static_cast<std::underlying_type_t<T>>(value);
        archive.serialize(raw);
        value = static_cast<T>(raw);
    }
    else if constexpr (std::is_same_v<decltype(value.serialize(archive)), bool>)
    {
        // An element that refuses its data fails the archive, so that the
        // container's own result reports it.
        if (!value.serialize(archive) && !archive.hasFailed())
            archive.setFailed("a container element refused its data");
    }
    else
    {
        value.serialize(archive);
    }
}

// Reads a u32 count of elements taking at least elementBytes each and checks
// it against the bytes left in the archive (readRecordCount). On a count that
// cannot fit, the archive is marked failed (logged) and false is returned
// with a count of 0.
template <typename Archive>
[[nodiscard]] inline bool readArchiveCount(Archive& archive, u32& count, u32 elementBytes, const char* container)
{
    count = readRecordCount(archive, elementBytes, container, "elements");
    return !archive.hasFailed();
}

// The same for elements of type T (ArchiveMinBytes).
template <typename T, typename Archive>
[[nodiscard]] inline bool readArchiveCount(Archive& archive, u32& count, const char* container)
{
    return readArchiveCount(archive, count, ArchiveMinBytes<T>::value, container);
}

inline bool addressWithin(const void* p, const void* begin, const void* end)
{
    const uPtr a = reinterpret_cast<uPtr>(p);
    return a >= reinterpret_cast<uPtr>(begin) && a < reinterpret_cast<uPtr>(end);
}
} // namespace Private
} // namespace ZOR
