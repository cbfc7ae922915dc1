#pragma once

#include "core/memory/Memory.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectFactory.h"
#include "core/types.h"

#include <new>
#include <type_traits>

// Load in place: a first (writing) pass counts the bytes that every
// container, string and owned object of an object tree will need
// (SerializerMemCount); a second (reading) pass allocates one block of that
// size and hands out consecutive pieces of it in the same order
// (SerializerAlocator). Without a block, every allocation falls back to the
// ordinary heap forms.

namespace ZOR
{
class String8;

namespace SerializerDetail
{
inline u32 alignUp(u32 value, u32 alignment)
{
    if (alignment <= 1)
        return value;
    const u64 aligned = (static_cast<u64>(value) + alignment - 1) / alignment * alignment;
    return aligned > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(aligned);
}

template <typename T>
constexpr MemoryId::ZOR_ALLOCATOR_IDS objectCategory()
{
    if constexpr (requires { T::s_objectMemoryCategory; })
        return T::s_objectMemoryCategory;
    else
        return MemoryId::mId_Default;
}

// Heap creation of a fixed-class member in its category.
template <typename T>
T* newObject()
{
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return new (objectCategory<T>(), alignof(T)) T();
    else
        return new (objectCategory<T>()) T();
}
} // namespace SerializerDetail

// The byte count of the counting pass.
class SerializerMemCount
{
public:
    // Rounds the count up to a multiple of alignment (0 is taken as 1).
    void align(u32 alignment) { m_count = SerializerDetail::alignUp(m_count, alignment); }
    void add(u64 bytes)
    {
        const u64 sum = static_cast<u64>(m_count) + bytes;
        m_count = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(sum);
    }
    // Aligns, then adds count elements of size bytes.
    void addArray(u32 alignment, u64 count, u64 size)
    {
        align(alignment);
        add(count * size);
    }

    u32 get() const { return m_count; }
    void reset() { m_count = 0; }

private:
    u32 m_count = 0;
};

// The allocation cursor of the reading pass. Every piece handed out must lie
// within the block's size (the counted total); a request beyond it fails the
// allocator, which then hands out nothing more.
class SerializerAlocator
{
public:
    // Rounds the cursor up to a multiple of alignment (0 is taken as 1).
    void align(u32 alignment) { m_cursor = SerializerDetail::alignUp(m_cursor, alignment); }

    // Binds a block of size bytes (null: ordinary allocation); cursor 0.
    void setBlock(u8* block, u32 size)
    {
        m_block = block;
        m_size = block ? size : 0;
        m_cursor = 0;
        m_failed = false;
    }
    void reset() { setBlock(nullptr, 0); }
    // Forgets the block; the cursor and size stay readable.
    void detachBlock() { m_block = nullptr; }

    u8* getBlock() const { return m_block; }
    bool hasBlock() const { return m_block != nullptr; }
    u32 getCursor() const { return m_cursor; }
    u32 getSize() const { return m_size; }
    // True once a piece did not fit in the block.
    bool hasFailed() const { return m_failed; }

    // The next size bytes of the block after aligning the cursor (a piece of
    // no bytes leaves the cursor where it is), or null (and failed) when they
    // pass the block's end.
    u8* take(u64 size, u32 alignment);

    // With a block: points the string in place at length characters and a
    // terminator (length 0: empty in-place string without storage). Without
    // a block nothing is done (the string allocates when read). False when
    // the text does not fit in the block (the string is left empty).
    bool allocString8(String8& string, u32 length);

    // Sizes a vector for count elements: without a block by resize (new
    // elements default-constructed); with one, in place at the next piece of
    // the block, aligned to the element's alignment. False when the storage
    // cannot be had (the vector is then left empty).
    template <typename V>
    bool allocVector(V& vector, u32 count)
    {
        using T = typename V::value_type;
        if (!m_block)
        {
            if (vector.resize(count))
                return true;
            vector.clear();
            return false;
        }
        u8* place = take(static_cast<u64>(count) * sizeof(T), static_cast<u32>(alignof(T)));
        if (count == 0 || !place)
        {
            vector.setLoadInPlace(nullptr, 0);
            return count == 0 && !m_failed;
        }
        vector.setLoadInPlace(place, count);
        return true;
    }

    // Prepares a map for count entries: without a block nothing is done;
    // with one, the map's node storage is placed at the next piece of the
    // block (aligned to the node's alignment, 8), count nodes.
    template <typename M>
    bool allocMap(M& map, u32 count)
    {
        if (!m_block)
            return true;
        u8* place = take(static_cast<u64>(count) * M::nodeSize(), static_cast<u32>(alignof(typename M::NodeType)));
        if (count == 0 || !place)
        {
            map.setLoadInPlace(nullptr, 0);
            return count == 0 && !m_failed;
        }
        map.setLoadInPlace(place, count);
        return true;
    }

    // A new T: in the block at the next piece aligned to T's alignment, or
    // on the heap in T's category. Null when it cannot be had.
    template <typename T>
    T* allocObj()
    {
        if (!m_block)
            return SerializerDetail::newObject<T>();
        u8* place = take(sizeof(T), static_cast<u32>(alignof(T)));
        return place ? ::new (static_cast<void*>(place)) T() : nullptr;
    }

    // A new object of a registered class: in the block with the class's
    // placement creation (aligned to the class's alignment), else with its
    // creation function. Null when it cannot be had.
    template <typename Base>
    Base* allocObjFromFactory(const ObjectFactory::ClassInfo& info)
    {
        IRTTIObject* object = nullptr;
        if (!m_block)
        {
            object = info.m_createFunction ? info.m_createFunction() : nullptr;
        }
        else
        {
            u8* place = take(info.m_size, info.m_alignment);
            if (place && info.m_placementCreateFunction)
                object = info.m_placementCreateFunction(reinterpret_cast<char*>(place));
        }
        return static_cast<Base*>(object);
    }

private:
    u32 m_cursor = 0;
    u8* m_block = nullptr;
    u32 m_size = 0;
    bool m_failed = false;
};
} // namespace ZOR
